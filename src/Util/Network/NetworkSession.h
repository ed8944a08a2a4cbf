#pragma once

class QNetworkAccessManager;

// The process-wide network session that the engines and account requests share, so connections
// to one endpoint are reused. It lives on the application's main thread for the life of the
// process.
namespace NetworkSession {

QNetworkAccessManager* shared();

// Makes `session` the shared session, for a launch mode that must answer every request itself.
// Only before anything has taken the shared session: false, and `session` unused, afterwards.
// The session is kept until the process ends.
bool install(QNetworkAccessManager* session);

} // namespace NetworkSession
