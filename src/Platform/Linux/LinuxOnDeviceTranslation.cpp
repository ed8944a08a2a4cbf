#include "Platform/Linux/LinuxOnDeviceTranslation.h"

#include "Util/Async/ChildProcess.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace Platform {

namespace {

// The ISO 639 codes Apertium names a catalogue language by: three letters in newer pairs, two in
// older ones. A regional variant travels as a suffix of the target ("es-pt_BR").
struct LanguageForms {
    const char* code;
    QStringList sourceForms;
    QStringList targetForms;
};

const QList<LanguageForms>& languageForms()
{
    static const QList<LanguageForms> forms = {
        {"zh-Hans", {"zho", "zh"}, {"zho", "zh"}},
        {"zh-Hant", {"zho_Hant", "zh_Hant"}, {"zho_Hant", "zh_Hant"}},
        {"en", {"eng", "en"}, {"eng", "en", "eng_US", "en_US", "eng_GB", "en_GB"}},
        {"ja", {"jpn", "ja"}, {"jpn", "ja"}},
        {"ko", {"kor", "ko"}, {"kor", "ko"}},
        {"fr", {"fra", "fr"}, {"fra", "fr"}},
        {"de", {"deu", "de"}, {"deu", "de"}},
        {"es", {"spa", "es"}, {"spa", "es"}},
        {"pt-BR", {"por", "pt"}, {"por_BR", "pt_BR", "por", "pt"}},
        {"ru", {"rus", "ru"}, {"rus", "ru"}},
        {"it", {"ita", "it"}, {"ita", "it"}},
        {"ar", {"ara", "ar"}, {"ara", "ar"}},
        {"th", {"tha", "th"}, {"tha", "th"}},
        {"vi", {"vie", "vi"}, {"vie", "vi"}},
        {"id", {"ind", "id"}, {"ind", "id"}},
        {"tr", {"tur", "tr"}, {"tur", "tr"}},
        {"nl", {"nld", "nl"}, {"nld", "nl"}},
        {"pl", {"pol", "pl"}, {"pol", "pl"}},
    };
    return forms;
}

const LanguageForms* formsOf(const QString& code)
{
    for (const LanguageForms& entry : languageForms()) {
        if (code == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

bool isStreamSpecial(QChar c)
{
    switch (c.unicode()) {
    case '\\':
    case '[':
    case ']':
    case '^':
    case '$':
    case '/':
    case '@':
    case '<':
    case '>':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

// The artificial full stop that makes Apertium end a sentence, followed by an empty format block
// that marks it as ours.
const QString sentenceEnd = QStringLiteral(".[]");

void appendEscaped(QString& out, const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            qsizetype end = i;
            while (end < n && text.at(end).isSpace())
                ++end;
            const QString run = text.mid(i, end - i);
            if (run == QLatin1String(" ")) {
                out += run;
            } else {
                // Line breaks, tabs and repeated blanks are format, not text: Apertium carries a
                // block in brackets through untouched. A paragraph break also ends a sentence.
                if (run.count(QLatin1Char('\n')) >= 2)
                    out += sentenceEnd;
                out += QLatin1Char('[') + run + QLatin1Char(']');
            }
            i = end;
            continue;
        }
        if (c == QChar(0)) {
            // A null would end the block early; it carries no text.
        } else if (c == QLatin1Char('~')) {
            out += QStringLiteral("[~]");
        } else {
            if (isStreamSpecial(c))
                out += QLatin1Char('\\');
            out += c;
        }
        ++i;
    }
}

// One translated block back to text: escapes undone, format blocks opened, our sentence ends
// removed.
QString decodeBlock(const QString& block)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = block.size();
    bool lastWasPlainStop = false;
    while (i < n) {
        const QChar c = block.at(i);
        if (c == QLatin1Char('\\') && i + 1 < n) {
            out += block.at(i + 1);
            lastWasPlainStop = false;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // A format block, possibly a word-bound one ("[[...]]"), up to its unescaped close.
            QString content;
            qsizetype j = i + 1;
            int depth = 1;
            while (j < n) {
                const QChar d = block.at(j);
                if (d == QLatin1Char('\\') && j + 1 < n) {
                    content += block.at(j + 1);
                    j += 2;
                    continue;
                }
                if (d == QLatin1Char('['))
                    ++depth;
                else if (d == QLatin1Char(']') && --depth == 0)
                    break;
                content += d;
                ++j;
            }
            if (content.isEmpty() && lastWasPlainStop)
                out.chop(1);
            else if (!content.startsWith(QLatin1Char('[')))
                out += content;
            lastWasPlainStop = false;
            i = j + 1;
            continue;
        }
        out += c;
        lastWasPlainStop = c == QLatin1Char('.');
        ++i;
    }
    return out;
}

struct Edges {
    QString leading;
    QString core;
    QString trailing;
};

Edges splitEdges(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return {text.left(start), text.mid(start, end - start), text.mid(end)};
}

QString failureDetail(const ChildProcessResult& result)
{
    QString detail = QString::fromUtf8(result.standardError).trimmed();
    if (detail.isEmpty())
        detail = result.errorString;
    if (detail.isEmpty())
        detail = Lf("exit status %1$@", QString::number(result.exitCode));
    // A long error report gets shown in a status line; its first line says what went wrong.
    const qsizetype lineEnd = detail.indexOf(QLatin1Char('\n'));
    if (lineEnd > 0)
        detail = detail.left(lineEnd).trimmed();
    return detail;
}

class ApertiumSession final : public OnDeviceTranslationSession {
public:
    ApertiumSession(std::shared_ptr<const LinuxOnDeviceTranslation> owner, QString program, QString source,
                    QString target)
        : m_owner(std::move(owner))
        , m_program(std::move(program))
        , m_source(std::move(source))
        , m_target(std::move(target))
    {
    }

    QCoro::Task<> prepareTranslation(CancelToken token) override
    {
        if (m_mode)
            co_return;
        const QStringList installed = co_await m_owner->installedModes(token);
        m_mode = LinuxOnDeviceTranslation::installedMode(m_source, m_target, installed);
        if (!m_mode)
            throw OnDeviceTranslationError(
                Lf("no installed Apertium direction for %1$@ → %2$@", m_source, m_target));
    }

    QCoro::Task<QList<Response>> translations(QList<Request> requests, CancelToken token) override
    {
        co_await prepareTranslation(token);
        QList<Response> responses;
        QList<Edges> parts;
        QStringList sent;
        for (const Request& request : requests) {
            parts.append(splitEdges(request.sourceText));
            if (!parts.last().core.isEmpty())
                sent.append(parts.last().core);
        }
        QStringList translated;
        if (!sent.isEmpty()) {
            const QStringList arguments{QStringLiteral("-u"), QStringLiteral("-z"), QStringLiteral("-f"),
                                        QStringLiteral("none"), *m_mode};
            const ChildProcessResult result = co_await runChildProcess(
                m_program, arguments, LinuxOnDeviceTranslation::encodeStream(sent), token);
            if (!result.succeeded())
                throw OnDeviceTranslationError(failureDetail(result));
            translated = LinuxOnDeviceTranslation::decodeStream(result.standardOutput);
            // Blocks are matched to texts by their order alone: one block more or less would put
            // every later translation beside the wrong text.
            if (translated.size() != sent.size())
                throw OnDeviceTranslationError(Lf("Apertium returned a different number of texts than it was given (%1$@ for %2$@)",
                                                  QString::number(translated.size()), QString::number(sent.size())));
        }
        qsizetype next = 0;
        for (qsizetype i = 0; i < requests.size(); ++i) {
            const Edges& edges = parts.at(i);
            if (edges.core.isEmpty()) {
                responses.append({requests.at(i).sourceText, requests.at(i).clientIdentifier});
                continue;
            }
            responses.append(
                {edges.leading + translated.at(next).trimmed() + edges.trailing, requests.at(i).clientIdentifier});
            ++next;
        }
        co_return responses;
    }

private:
    std::shared_ptr<const LinuxOnDeviceTranslation> m_owner;
    QString m_program;
    QString m_source;
    QString m_target;
    std::optional<QString> m_mode;
};

} // namespace

OnDeviceTranslationError::OnDeviceTranslationError(QString detail)
    : m_detail(std::move(detail))
{
    m_what = description().toUtf8();
}

QString OnDeviceTranslationError::description() const
{
    return Lf("The offline translator failed: %1$@", m_detail);
}

LinuxOnDeviceTranslation::LinuxOnDeviceTranslation(QString program)
    : m_program(std::move(program))
{
}

bool LinuxOnDeviceTranslation::isAvailable() const
{
    if (m_program.contains(QLatin1Char('/')))
        return QFileInfo(m_program).isExecutable();
    return !QStandardPaths::findExecutable(m_program).isEmpty();
}

QCoro::Task<QStringList> LinuxOnDeviceTranslation::installedModes(CancelToken token) const
{
    // The launcher's listing starts half a dozen programs of its own before it reads one folder;
    // where the launcher is the script that reads it, the folder is read here.
    if (const std::optional<QString> folder = modesFolder(m_program)) {
        token.throwIfCancelled();
        co_return modesIn(*folder);
    }
    const QStringList arguments{QStringLiteral("-l")};
    const ChildProcessResult result = co_await runChildProcess(m_program, arguments, QByteArray(), token);
    if (!result.succeeded()) {
        Log::warn(QStringLiteral("apertium -l failed: ") + failureDetail(result));
        co_return QStringList();
    }
    co_return parseModeList(result.standardOutput);
}

QCoro::Task<OnDeviceTranslation::PairStatus> LinuxOnDeviceTranslation::status(QString sourceCode,
                                                                               QString targetCode,
                                                                               CancelToken token)
{
    if (!isAvailable())
        co_return PairStatus::unsupported;
    const QStringList installed = co_await installedModes(token);
    if (installedMode(sourceCode, targetCode, installed))
        co_return PairStatus::installed;
    co_return isPackaged(sourceCode, targetCode) ? PairStatus::supported : PairStatus::unsupported;
}

std::shared_ptr<OnDeviceTranslationSession> LinuxOnDeviceTranslation::makeSession(QString sourceCode,
                                                                                 QString targetCode)
{
    // The session asks for the installed directions itself; it needs only a copy of how to run
    // the translator, not this object.
    auto owner = std::make_shared<const LinuxOnDeviceTranslation>(m_program);
    return std::make_shared<ApertiumSession>(std::move(owner), m_program, std::move(sourceCode),
                                             std::move(targetCode));
}

const QList<LinuxOnDeviceTranslation::PackagedPair>& LinuxOnDeviceTranslation::packagedPairs()
{
    // Every Apertium pair in Debian 12 whose two languages are both in the catalogue.
    static const QList<PackagedPair> pairs = {
        {"en", "es", "apertium-eng-spa"},   {"es", "en", "apertium-eng-spa"},
        {"fr", "es", "apertium-fr-es"},     {"es", "fr", "apertium-fr-es"},
        {"es", "pt-BR", "apertium-es-pt"},  {"pt-BR", "es", "apertium-es-pt"},
        {"es", "it", "apertium-spa-ita"},   {"it", "es", "apertium-spa-ita"},
    };
    return pairs;
}

bool LinuxOnDeviceTranslation::isPackaged(const QString& sourceCode, const QString& targetCode)
{
    return packageOf(sourceCode, targetCode).has_value();
}

std::optional<QString> LinuxOnDeviceTranslation::packageOf(const QString& sourceCode, const QString& targetCode)
{
    for (const PackagedPair& pair : packagedPairs()) {
        if (sourceCode == QLatin1String(pair.source) && targetCode == QLatin1String(pair.target))
            return QString::fromLatin1(pair.package);
    }
    return std::nullopt;
}

QString LinuxOnDeviceTranslation::translatorName() const
{
    return QStringLiteral("Apertium");
}

QString LinuxOnDeviceTranslation::translatorInstallInstruction() const
{
    return L("Install the apertium package");
}

QString LinuxOnDeviceTranslation::pairInstallInstruction(const QString& sourceCode, const QString& targetCode) const
{
    if (const auto package = packageOf(sourceCode, targetCode))
        return Lf("Install %1$@", *package);
    return QString();
}

QStringList LinuxOnDeviceTranslation::modeCandidates(const QString& sourceCode, const QString& targetCode)
{
    const LanguageForms* source = formsOf(sourceCode);
    const LanguageForms* target = formsOf(targetCode);
    if (!source || !target || sourceCode == targetCode)
        return {};
    QStringList candidates;
    for (const QString& to : target->targetForms) {
        for (const QString& from : source->sourceForms)
            candidates.append(from + QLatin1Char('-') + to);
    }
    return candidates;
}

std::optional<QString> LinuxOnDeviceTranslation::installedMode(const QString& sourceCode, const QString& targetCode,
                                                               const QStringList& installed)
{
    for (const QString& candidate : modeCandidates(sourceCode, targetCode)) {
        if (installed.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

namespace {

// A name the listing yields that can be a direction. An empty modes folder makes the listing
// print its unexpanded pattern.
bool isModeName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char(' '));
}

} // namespace

QStringList LinuxOnDeviceTranslation::parseModeList(const QByteArray& output)
{
    QStringList modes;
    for (const QByteArray& line : output.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (isModeName(name))
            modes.append(name);
    }
    return modes;
}

std::optional<QString> LinuxOnDeviceTranslation::modesFolder(const QString& program)
{
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    QFile script(path);
    if (path.isEmpty() || !script.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The launcher is a script of some tens of kilobytes; a larger file is no script of this kind.
    const QByteArray text = script.read(1 << 20);
    if (!text.startsWith("#!") || !text.contains("for mode in \"$DATADIR\"/modes/*.mode; do"))
        return std::nullopt;
    static const QRegularExpression defaultLine(
        QStringLiteral(R"(^APERTIUM_DATADIR="\$\{APERTIUM_DATADIR:-([^"$`}]+)\}"$)"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = defaultLine.match(QString::fromUtf8(text));
    if (!match.hasMatch())
        return std::nullopt;
    // The script's own rule: the environment's folder when it names one, its default otherwise.
    QString data = qEnvironmentVariable("APERTIUM_DATADIR");
    if (data.isEmpty())
        data = match.captured(1);
    return data + QStringLiteral("/modes");
}

QStringList LinuxOnDeviceTranslation::modesIn(const QString& folder)
{
    // As the shell's pattern "*.mode" matches: every kind of entry, dangling links included (the
    // system entries), hidden ones left out, and the suffix in lower case only.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QStringList modes;
    for (const QString& entry : entries) {
        if (!entry.endsWith(QLatin1String(".mode")))
            continue;
        const QString name = entry.chopped(5).trimmed();
        if (isModeName(name))
            modes.append(name);
    }
    std::sort(modes.begin(), modes.end());
    return modes;
}

QByteArray LinuxOnDeviceTranslation::encodeStream(const QStringList& texts)
{
    QString stream;
    for (const QString& text : texts) {
        appendEscaped(stream, text);
        stream += sentenceEnd;
        stream += QChar(0);
    }
    return stream.toUtf8();
}

QStringList LinuxOnDeviceTranslation::decodeStream(const QByteArray& output)
{
    QList<QByteArray> blocks = output.split('\0');
    // Each stage of the pipeline flushes once more at the end, so empty blocks follow the last
    // translation (and the text after the last null is no block). A block of ours is never empty:
    // it carries at least the sentence end we appended.
    blocks.removeLast();
    while (!blocks.isEmpty() && blocks.last().trimmed().isEmpty())
        blocks.removeLast();
    QStringList texts;
    texts.reserve(blocks.size());
    for (const QByteArray& block : std::as_const(blocks))
        texts.append(decodeBlock(QString::fromUtf8(block)));
    return texts;
}

} // namespace Platform
