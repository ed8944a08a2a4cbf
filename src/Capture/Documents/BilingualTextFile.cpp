/*
 * Builds a text of alternating blocks and translations and saves it in the document's own folder.
 * Writing derives the name from the document's, encodes the pairs as UTF-8 and turns any failed
 * file step into a WriteError.
 */
#include "Capture/Documents/BilingualTextFile.h"

#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

// The bytes are kept as a member because what() hands out a pointer into them; they are made from
// the description, which must therefore be declared first.
BilingualTextFile::WriteError::WriteError(QString path, QString reason)
    : m_description(Lf("The file \"%1$@\" could not be read or written (%2$@).", path, reason))
    , m_what(m_description.toUtf8())
{
}

QString BilingualTextFile::fileName(const QString& documentName, const QString& languageCode, const QString& identifier)
{
    // Only the last extension goes: archive.tar.txt keeps "archive.tar". A leading dot starts a
    // hidden name, not an extension.
    const qsizetype dot = documentName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? documentName.left(dot) : documentName;
    const QString id = identifier.isEmpty() ? Uuid::create() : identifier;
    // For "report.docx", "de" and an identifier starting "3fa9c1d2" this gives
    // "report.de-3FA9C1.txt".
    return stem + QLatin1Char('.') + languageCode + QLatin1Char('-') + id.left(6).toUpper() + QStringLiteral(".txt");
}

QString BilingualTextFile::content(const QStringList& blocks, const QStringList& translations)
{
    // The shorter list sets the number of pairs: three blocks with two translations give two
    // pairs.
    const qsizetype count = std::min(blocks.size(), translations.size());
    QStringList pairs;
    pairs.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        pairs << blocks.at(i) + QLatin1Char('\n') + translations.at(i);
    return pairs.join(QStringLiteral("\n\n"));
}

QString BilingualTextFile::write(const QString& documentPath, const QString& languageCode, const QStringList& blocks,
                                 const QStringList& translations)
{
    const QFileInfo document(documentPath);
    const QString path = QDir(document.absolutePath()).filePath(fileName(document.fileName(), languageCode));
    const QByteArray bytes = content(blocks, translations).toUtf8();
    QSaveFile file(path);
    // A short write counts as a failure too, and the target is not replaced until commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw WriteError(path, file.errorString());
    return path;
}
