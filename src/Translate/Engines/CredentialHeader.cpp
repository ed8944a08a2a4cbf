/*
 * Checks a credential character by character before joining it to its scheme.
 */
#include "Translate/Engines/CredentialHeader.h"

#include "Translate/TranslateError.h"

#include <algorithm>

namespace CredentialHeader {

bool isSendable(const QString& credential)
{
    return std::none_of(credential.cbegin(), credential.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

void authorize(QNetworkRequest& request, const QByteArray& scheme, const QString& credential,
               const QString& notConfiguredLabel)
{
    // The check comes before the header is set, so a refused credential leaves the request as it
    // was.
    if (!isSendable(credential))
        throw TranslateError::notConfigured(notConfiguredLabel);
    request.setRawHeader("Authorization", scheme + credential.toUtf8());
}

} // namespace CredentialHeader
