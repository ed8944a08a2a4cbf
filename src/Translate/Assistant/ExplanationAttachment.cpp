/*
 * Builds attachment records under fresh ids and writes their bytes as a data URL; Base64 is pure
 * ASCII, so the Latin-1 conversion loses nothing.
 */
#include "Translate/Assistant/ExplanationAttachment.h"

#include "Util/Text/Uuid.h"

ExplanationAttachment ExplanationAttachment::make(const QString& name, const QString& mimeType,
                                                  const QByteArray& data)
{
    return ExplanationAttachment{Uuid::create(), name, mimeType, data};
}

QString ExplanationAttachment::dataURL() const
{
    return QStringLiteral("data:") + mimeType + QStringLiteral(";base64,") + QString::fromLatin1(data.toBase64());
}
