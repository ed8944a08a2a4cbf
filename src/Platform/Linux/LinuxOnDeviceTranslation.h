#pragma once

#include "Platform/OnDeviceTranslation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// Apertium as the offline translator. A language pair is installed when Apertium lists a
// translation direction for it (`apertium -l`); it is supported when Debian 12 packages Apertium
// data for it (a fixed table: the package manager is never asked). Each session runs `apertium`
// once per call as a child process with an argument list, the texts on its standard input in
// Apertium's own stream format, one text per null-flushed block.
class LinuxOnDeviceTranslation final : public OnDeviceTranslation {
public:
    // `program` is the apertium command, looked up on PATH when it names no directory.
    explicit LinuxOnDeviceTranslation(QString program = QStringLiteral("apertium"));

    bool isAvailable() const override;
    QCoro::Task<PairStatus> status(QString sourceCode, QString targetCode, CancelToken token) override;
    std::shared_ptr<OnDeviceTranslationSession> makeSession(QString sourceCode, QString targetCode) override;
    QString translatorName() const override;
    QString translatorInstallInstruction() const override;
    // The Debian package of the pair's data, which also brings Apertium itself.
    QString pairInstallInstruction(const QString& sourceCode, const QString& targetCode) const override;

    // The translation directions Apertium has installed, as `apertium -l` names them.
    QCoro::Task<QStringList> installedModes(CancelToken token) const;

    // A catalogue pair for which Debian 12 ships Apertium data, and the package that brings it.
    struct PackagedPair {
        const char* source;
        const char* target;
        const char* package;
    };
    static const QList<PackagedPair>& packagedPairs();
    static bool isPackaged(const QString& sourceCode, const QString& targetCode);
    static std::optional<QString> packageOf(const QString& sourceCode, const QString& targetCode);

    // The Apertium direction names that translate a catalogue pair, best first ("eng-spa",
    // "en-es", ... ; the Brazilian variant first for "pt-BR").
    static QStringList modeCandidates(const QString& sourceCode, const QString& targetCode);
    // The best installed direction for the pair, if any.
    static std::optional<QString> installedMode(const QString& sourceCode, const QString& targetCode,
                                                const QStringList& installed);
    // The direction names in the output of `apertium -l`.
    static QStringList parseModeList(const QByteArray& output);
    // The folder `program -l` lists, when the program is Apertium's launcher script, which lists
    // the "*.mode" entries of "<data folder>/modes" (its data folder APERTIUM_DATADIR when the
    // environment sets it, its built-in default otherwise); nothing for any other program, which
    // is asked instead.
    static std::optional<QString> modesFolder(const QString& program);
    // The direction names in a modes folder, as the launcher's listing names them.
    static QStringList modesIn(const QString& folder);

    // The texts in Apertium's stream format: special characters escaped, line breaks and runs of
    // blanks kept as format blocks, an artificial sentence end after each text and at paragraph
    // breaks, and a null character after each text. Leading and trailing blanks are not sent.
    static QByteArray encodeStream(const QStringList& texts);
    // The translated texts, one per null-terminated block (the empty blocks of the final flushes
    // left out), with the format blocks turned back into text and the artificial sentence ends
    // removed. A session fails when their number is not the number of texts it sent.
    static QStringList decodeStream(const QByteArray& output);

private:
    QString m_program;
};

} // namespace Platform
