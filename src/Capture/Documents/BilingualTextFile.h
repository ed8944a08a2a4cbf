#pragma once

#include <QByteArray>
#include <QException>
#include <QString>
#include <QStringList>

// A text document with its translation, written beside the document: each block, a line feed and
// its translation, the pairs separated by a blank line. The Documents pane and the capsule's
// dropped files both write it.
class BilingualTextFile {
public:
    // The file could not be written; nothing of it was left behind.
    class WriteError : public QException {
    public:
        WriteError(QString path, QString reason);
        QString description() const { return m_description; }
        const char* what() const noexcept override { return m_what.constData(); }
        void raise() const override { throw *this; }
        WriteError* clone() const override { return new WriteError(*this); }

    private:
        QString m_description;
        QByteArray m_what;
    };

    // "<document name without its last extension>.<languageCode>-<6 upper-case hex>.txt"; the
    // hex digits are the start of `identifier`, a new random one when it is empty.
    static QString fileName(const QString& documentName, const QString& languageCode,
                            const QString& identifier = QString());
    // One pair per block that has a translation, joined by blank lines, no line feed at the end.
    static QString content(const QStringList& blocks, const QStringList& translations);
    // Writes the file beside `documentPath` in UTF-8, in one atomic step that replaces a file of
    // that name, and returns its path. Throws WriteError.
    static QString write(const QString& documentPath, const QString& languageCode, const QStringList& blocks,
                         const QStringList& translations);
};
