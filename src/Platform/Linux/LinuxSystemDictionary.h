#pragma once

#include "Platform/SystemDictionary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform {

// The dictd databases installed on the machine (Debian's dict-wn puts WordNet in
// /usr/share/dictd), read straight from their files: the "<name>.index" of head words with the
// base-64 offset and length of each entry, and the entry text in "<name>.dict", or in
// "<name>.dict.dz", a gzip file in independently compressed chunks (dictzip) read at random
// with zlib. No dictionary server is needed or asked.
class LinuxSystemDictionary final : public SystemDictionary {
public:
    explicit LinuxSystemDictionary(QString directory = QStringLiteral("/usr/share/dictd"));

    // The entries of the first database (by file name) that has the word, as one sense per line.
    std::optional<QString> definition(const QString& word) const override;

    // The databases found: the paths of their index files, in the order they are asked.
    QStringList databases() const;

    // dictd's base-64 numbers ("ipj9", "HC"); -1 for anything else.
    static qint64 decodeNumber(QStringView text);
    // The bytes [offset, offset + length) of a dictzip file, or nothing when the file is not one
    // or does not reach that far.
    static std::optional<QByteArray> readDictzip(const QString& path, qint64 offset, qint64 length);
    // An entry's text with the head line dropped, wrapped lines joined back into their sense and
    // the cross-reference braces removed: one sense per line.
    static QString senses(const QString& entry, const QString& word);

private:
    QString m_directory;
};

} // namespace Platform
