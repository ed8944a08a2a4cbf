#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

// The one place a key or token becomes header text. A credential is pasted by the user or comes
// from a server; a line break in it would end the "Authorization" header and start headers of
// its own choosing, so a credential with any control character is never sent.
namespace CredentialHeader {

// Whether `credential` can travel as header text: it holds no control character (C0, DEL or C1).
bool isSendable(const QString& credential);

// Sets "Authorization" to `scheme` followed by `credential`. Throws
// TranslateError::notConfigured(`notConfiguredLabel`) when the credential cannot be sent, before
// anything goes out.
void authorize(QNetworkRequest& request, const QByteArray& scheme, const QString& credential,
               const QString& notConfiguredLabel);

} // namespace CredentialHeader
