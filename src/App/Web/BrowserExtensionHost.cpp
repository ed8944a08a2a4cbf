#include "App/Web/BrowserExtensionHost.h"

#include "App/AppSettings.h"
#include "Translate/LanguageDetector.h"
#include "Util/AppIdentity.h"
#include "Util/CommandLine.h"
#include "Util/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace BrowserExtensionHost {

std::optional<Request> Request::decode(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue blocks = document.object().value(QLatin1String("blocks"));
    if (!blocks.isArray())
        return std::nullopt;
    Request request;
    for (const QJsonValue& block : blocks.toArray()) {
        if (!block.isString())
            return std::nullopt;
        request.blocks.append(block.toString());
    }
    return request;
}

bool Request::isWithinLimits() const
{
    if (blocks.isEmpty() || blocks.size() > maxBlockCount)
        return false;
    qsizetype total = 0;
    for (const QString& block : blocks) {
        if (block.isEmpty() || block.size() > maxBlockLength)
            return false;
        total += block.size();
    }
    return total <= maxTotalLength;
}

Reply Reply::success(const QStringList& translations, const QString& language)
{
    Reply reply;
    reply.translations = translations;
    reply.language = language;
    return reply;
}

Reply Reply::failure(const QString& error)
{
    Reply reply;
    reply.error = error;
    return reply;
}

QByteArray Reply::encoded() const
{
    QJsonObject object;
    if (translations)
        object.insert(QStringLiteral("translations"), QJsonArray::fromStringList(*translations));
    if (language)
        object.insert(QStringLiteral("language"), *language);
    if (error)
        object.insert(QStringLiteral("error"), *error);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> Reply::frame() const
{
    const QByteArray json = encoded();
    if (json.size() > maxReplyLength)
        return std::nullopt;
    const auto length = quint32(json.size());
    QByteArray frame(sizeof length, Qt::Uninitialized);
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(json);
    return frame;
}

namespace {

// Exactly `count` bytes of standard input, blocking until they are there; nothing when the input
// ends or fails first. The browser writes one frame and keeps the pipe open while it waits for
// the reply, so a short read only means "more to come".
std::optional<QByteArray> read(qint64 count)
{
    if (count <= 0)
        return QByteArray();
    QByteArray data;
    data.reserve(count);
    std::array<char, 16384> buffer;
    while (data.size() < count) {
        const size_t wanted = size_t(std::min<qint64>(qint64(buffer.size()), count - data.size()));
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        data.append(buffer.data(), n);
    }
    return data;
}

const TargetLanguage english{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};

// Every limit is checked before the engine is involved, and the body is never read when its
// announced length is out of bounds. The reply is built here on every path; nothing throws out.
Reply answer(const Engine& engine)
{
    const std::optional<QByteArray> header = read(sizeof(quint32));
    if (!header)
        return Reply::failure(invalidRequest);
    quint32 length = 0;
    std::memcpy(&length, header->constData(), sizeof length);
    if (length == 0 || length > maxRequestLength)
        return Reply::failure(invalidRequest);
    const std::optional<QByteArray> body = read(length);
    if (!body)
        return Reply::failure(invalidRequest);
    const std::optional<Request> request = Request::decode(*body);
    if (!request || !request->isWithinLimits())
        return Reply::failure(invalidRequest);

    // The target alone does not need the keychain; the engine settings are read only when the
    // blocks really need translating.
    const TargetLanguage target =
        TargetLanguage::find(AppSettings::storedTargetLanguageCode(UserDefaults::standard())).value_or(english);
    const std::optional<TargetLanguage> source = LanguageDetector::detect(request->blocks);
    if (source && source->code == target.code)
        return Reply::success(request->blocks, target.code);
    return engine(request->blocks, source, target);
}

// Keeps the browser's pipe on a descriptor of its own and points descriptor 1 at standard
// error, so whatever else the process prints cannot reach the browser. The protocol descriptor,
// or -1 when there is none.
int takeProtocolOutput()
{
    const int protocol = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (protocol < 0)
        return -1;
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    return protocol;
}

void writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the browser went away: nobody is left to tell
        written += n;
    }
}

} // namespace

bool isForeignOrigin(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.at(1).startsWith(QLatin1String("chrome-extension://"))
        && arguments.at(1) != AppIdentity::browserExtensionOrigin;
}

int run(const Engine& engine)
{
    // A browser that gave up on the reply closes the pipe; that must not end the process with a
    // signal instead of status 0.
    std::signal(SIGPIPE, SIG_IGN);
    const int protocol = takeProtocolOutput();
    // The preferences are read as they stand and never written back (the application may be
    // writing them at the same moment, and the browser starts one of these per message).
    UserDefaults::standard();
    UserDefaults::makeEveryDomainVolatile();

    const Reply reply = isForeignOrigin(CommandLine::arguments()) ? Reply::failure(invalidRequest) : answer(engine);

    if (protocol >= 0) {
        if (const std::optional<QByteArray> frame = reply.frame())
            writeAll(protocol, *frame);
        ::close(protocol);
    }
    return 0;
}

} // namespace BrowserExtensionHost
