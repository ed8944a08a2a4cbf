#include "App/Workflows/InPlaceBackup.h"

#include "Translate/CaptureError.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InPlaceBackup {

namespace {

const QString copyPrefix = QStringLiteral("original-");

QString recordFile()
{
    return folder() + QStringLiteral("/record.json");
}

[[noreturn]] void failCopy(const QString& reason)
{
    throw CaptureError::providerUnavailable(
        Lf("The original could not be kept for a rollback (%1$@); the document was not changed.", reason));
}

bool isOurCopy(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() == QFileInfo(folder()).absoluteFilePath() && info.fileName().startsWith(copyPrefix);
}

QJsonObject encode(const AppState::InPlaceRecord& record)
{
    QJsonArray written;
    for (const OfficeMemberDigests& member : record.written) {
        QJsonArray digests;
        for (const QByteArray& digest : member.digests)
            digests.append(QString::fromLatin1(digest.toBase64()));
        written.append(QJsonObject{{QStringLiteral("member"), member.member}, {QStringLiteral("digests"), digests}});
    }
    return QJsonObject{
        {QStringLiteral("path"), record.path},
        {QStringLiteral("ext"), record.ext},
        {QStringLiteral("sources"), QJsonArray::fromStringList(record.sources)},
        {QStringLiteral("written"), written},
        {QStringLiteral("copy"), QFileInfo(record.copy).fileName()},
        {QStringLiteral("digest"), QString::fromLatin1(record.digest.toBase64())},
    };
}

std::optional<AppState::InPlaceRecord> decode(const QJsonObject& object)
{
    AppState::InPlaceRecord record;
    record.path = object.value(QLatin1String("path")).toString();
    record.ext = object.value(QLatin1String("ext")).toString();
    for (const QJsonValue& source : object.value(QLatin1String("sources")).toArray()) {
        if (!source.isString())
            return std::nullopt;
        record.sources << source.toString();
    }
    for (const QJsonValue& value : object.value(QLatin1String("written")).toArray()) {
        OfficeMemberDigests member;
        member.member = value.toObject().value(QLatin1String("member")).toString();
        for (const QJsonValue& digest : value.toObject().value(QLatin1String("digests")).toArray())
            member.digests << QByteArray::fromBase64(digest.toString().toLatin1());
        record.written << member;
    }
    const QString copyName = object.value(QLatin1String("copy")).toString();
    record.digest = QByteArray::fromBase64(object.value(QLatin1String("digest")).toString().toLatin1());
    // Only a plain file name of our own folder: the record must not point the rollback anywhere else.
    if (record.path.isEmpty() || record.ext.isEmpty() || !copyName.startsWith(copyPrefix)
        || copyName.contains(QLatin1Char('/')))
        return std::nullopt;
    record.copy = folder() + QLatin1Char('/') + copyName;
    return record;
}

} // namespace

QString folder()
{
    return AppPaths::applicationSupportFile(QStringLiteral("in-place"));
}

QString keepCopy(const QString& document)
{
    if (!AppPaths::ensurePrivateDir(folder()))
        failCopy(L("cannot create the private folder"));
    const QFileInfo info(document);
    const QString copy = folder() + QLatin1Char('/') + copyPrefix + Uuid::create() + QLatin1Char('.') + info.suffix();
    QFile in(document);
    if (!in.open(QIODevice::ReadOnly))
        failCopy(in.errorString());
    const int fd = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        failCopy(QString::fromLocal8Bit(std::strerror(errno)));
    const auto fail = [&](int code) {
        ::close(fd);
        QFile::remove(copy);
        failCopy(QString::fromLocal8Bit(std::strerror(code)));
    };
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        qsizetype done = 0;
        while (done < chunk.size()) {
            const ssize_t n = ::write(fd, chunk.constData() + done, size_t(chunk.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(errno);
            done += n;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        ::close(fd);
        QFile::remove(copy);
        failCopy(in.errorString());
    }
    // The copy is the only way back once the document is overwritten: it must be on disk first.
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        QFile::remove(copy);
        failCopy(QString::fromLocal8Bit(std::strerror(code)));
    }
    return copy;
}

void removeCopy(const QString& copy)
{
    if (!copy.isEmpty() && isOurCopy(copy))
        QFile::remove(copy);
}

bool save(const std::optional<AppState::InPlaceRecord>& record)
{
    if (!record) {
        if (QFile::exists(recordFile()) && !QFile::remove(recordFile())) {
            Log::warn(QStringLiteral("in-place record: cannot remove %1").arg(recordFile()));
            return false;
        }
        return true;
    }
    const QByteArray json = QJsonDocument(encode(*record)).toJson(QJsonDocument::Compact);
    if (const std::optional<QString> failure = AppPaths::writePrivateFile(recordFile(), json)) {
        Log::warn(QStringLiteral("in-place record: cannot write %1: %2").arg(recordFile(), *failure));
        return false;
    }
    return true;
}

std::optional<AppState::InPlaceRecord> load()
{
    QFile file(recordFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    std::optional<AppState::InPlaceRecord> record = document.isObject() ? decode(document.object()) : std::nullopt;
    if (!record || !QFileInfo(record->copy).isFile()) {
        Log::warn(QStringLiteral("in-place record: %1 is unusable, dropped").arg(recordFile()));
        return std::nullopt;
    }
    return record;
}

void removeCopiesExcept(const std::optional<AppState::InPlaceRecord>& kept)
{
    const QDir dir(folder());
    for (const QString& name : dir.entryList({copyPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        if (!kept || QFileInfo(kept->copy).fileName() != name)
            QFile::remove(path);
    }
}

} // namespace InPlaceBackup
