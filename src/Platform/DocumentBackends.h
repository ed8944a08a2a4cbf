#pragma once

namespace Platform {

// Installs the backends that read documents (Office packages through libzip, PDF through
// Poppler), each loaded from its module the first time it is used.
void installDocumentBackends();

} // namespace Platform
