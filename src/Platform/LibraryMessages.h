#pragma once

namespace Platform {

// Sends the messages that GLib and the libraries written on it (libatspi, GIO, ...) log to the
// process's log (the journal) instead of standard error; what GLib would drop (debug messages
// unless G_MESSAGES_DEBUG asks for them) stays dropped, and a fatal message is also written to
// standard error, since the process ends on it. GLib takes such a route only once per process:
// call before anything logs through it; later calls change nothing.
void routeGLibMessagesToJournal();

} // namespace Platform
