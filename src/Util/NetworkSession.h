#pragma once

class QNetworkAccessManager;

// The process-wide network session that the engines and account requests share, so connections
// to one endpoint are reused. It lives on the application's main thread for the life of the
// process.
namespace NetworkSession {

QNetworkAccessManager* shared();

} // namespace NetworkSession
