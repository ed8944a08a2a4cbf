/*
 * Turns a history entry into display texts and into its stored JSON form and back. The display
 * methods accept both current and older stored values and never alter the entry, so toJson()
 * writes back the origin and language name just as they were read. toJson() assembles its text by
 * hand through the two append helpers, while fromJson() uses Qt's JSON values and checks each
 * field before accepting the entry.
 */
#include "App/History/TranslationHistoryEntry.h"

#include "Translate/InterfaceLanguage.h"

#include "Translate/TargetLanguage.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QJsonObject>

#include <charconv>

namespace {

// Names that earlier versions stored for the target language instead of a code.
const QList<std::pair<QString, QString>>& storedLanguageNames()
{
    static const QList<std::pair<QString, QString>> names{
        {QStringLiteral("简体中文"), QStringLiteral("zh-Hans")},
        {QStringLiteral("繁體中文"), QStringLiteral("zh-Hant")},
        {QStringLiteral("英语"), QStringLiteral("en")},
        {QStringLiteral("日语"), QStringLiteral("ja")},
        {QStringLiteral("韩语"), QStringLiteral("ko")},
        {QStringLiteral("法语"), QStringLiteral("fr")},
        {QStringLiteral("德语"), QStringLiteral("de")},
        {QStringLiteral("西班牙语"), QStringLiteral("es")},
        {QStringLiteral("葡萄牙语(巴西)"), QStringLiteral("pt-BR")},
        {QStringLiteral("俄语"), QStringLiteral("ru")},
        {QStringLiteral("意大利语"), QStringLiteral("it")},
        {QStringLiteral("阿拉伯语"), QStringLiteral("ar")},
        {QStringLiteral("泰语"), QStringLiteral("th")},
        {QStringLiteral("越南语"), QStringLiteral("vi")},
        {QStringLiteral("印尼语"), QStringLiteral("id")},
        {QStringLiteral("土耳其语"), QStringLiteral("tr")},
        {QStringLiteral("荷兰语"), QStringLiteral("nl")},
        {QStringLiteral("波兰语"), QStringLiteral("pl")},
    };
    return names;
}

// Appends the text as a quoted JSON string. It walks UTF-16 units, so a character outside the
// basic plane arrives as two surrogates; both pass through the default branch and are converted
// together by the single toUtf8() at the end. Converting unit by unit would break such pairs.
void appendJsonString(QByteArray& out, const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            escaped += QLatin1String("\\\"");
            break;
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'\b':
            escaped += QLatin1String("\\b");
            break;
        case u'\f':
            escaped += QLatin1String("\\f");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    escaped += QLatin1Char('"');
    out += escaped.toUtf8();
}

// The shortest decimal text that reads back as the same number, without an exponent, so the
// seconds of a file read are written back exactly as they were.
void appendJsonNumber(QByteArray& out, double value)
{
    // Fixed notation can be long: the largest double has 309 digits, and tiny ones need over 300
    // decimals. All finite values fit well within this buffer.
    char buffer[1200];
    // Without a precision argument to_chars picks the fewest digits that read back as the same
    // double: 0.1 is written as 0.1, where 17 significant digits would give 0.10000000000000001.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec == std::errc())
        out.append(buffer, result.ptr - buffer);
    else
        out += QByteArray::number(value, 'g', 17);
}

} // namespace

QString TranslationHistoryEntry::displayOrigin() const
{
    // Comparisons are exact, so "Input In Place" is never taken for "Input". Three stored
    // spellings share the in-place label.
    if (origin == QLatin1String("Selection") || origin == QStringLiteral("划词"))
        return L("Selection");
    if (origin == QLatin1String("Input In Place") || origin == QLatin1String("Triple Space")
        || origin == QStringLiteral("空格原地翻译"))
        return L("In-place translation of input box");
    if (origin == QLatin1String("Input") || origin == QStringLiteral("输入"))
        return L("Input");
    if (origin == QLatin1String("Workspace") || origin == QStringLiteral("工作台"))
        return L("Workspace");
    if (origin == QLatin1String("Writing") || origin == QStringLiteral("写作"))
        return L("Writing");
    return origin;
}

// Tries three readings of the stored text in turn and stops at the first that leads to a catalogue
// language: a code, a name from storedLanguageNames(), then a system name in any supported
// interface language. The displayed name comes from the language found, not from the stored text.
QString TranslationHistoryEntry::displayTargetLanguageName() const
{
    if (auto language = TargetLanguage::find(targetLanguageName))
        return language->displayName();
    for (const auto& [name, code] : storedLanguageNames()) {
        if (name == targetLanguageName) {
            if (auto language = TargetLanguage::find(code))
                return language->displayName();
        }
    }
    // Catches names recorded under another interface language. This compares every catalogue
    // language with every interface language, so it runs only after the cheaper lookups have
    // failed.
    for (const TargetLanguage& language : TargetLanguage::catalog()) {
        for (const QString& interfaceLanguage : InterfaceLanguage::supported()) {
            if (language.systemName(interfaceLanguage) == targetLanguageName)
                return language.displayName();
        }
    }
    return targetLanguageName;
}

QByteArray TranslationHistoryEntry::toJson() const
{
    // The keys appear in the order of these statements; a QJsonObject would sort them and choose
    // its own number format.
    QByteArray out;
    out += "{\"id\":";
    appendJsonString(out, id);
    out += ",\"source\":";
    appendJsonString(out, source);
    out += ",\"translation\":";
    appendJsonString(out, translation);
    out += ",\"targetLanguageName\":";
    appendJsonString(out, targetLanguageName);
    out += ",\"origin\":";
    appendJsonString(out, origin);
    out += ",\"createdAt\":";
    appendJsonNumber(out, createdAt.seconds());
    out += '}';
    return out;
}

std::optional<TranslationHistoryEntry> TranslationHistoryEntry::fromJson(const QJsonValue& value, QString* error)
{
    // Every refusal goes through here, so `error` may be null, and it is left untouched when the
    // entry is accepted.
    auto fail = [error](const QString& reason) -> std::optional<TranslationHistoryEntry> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!value.isObject())
        return fail(QStringLiteral("an entry is not an object"));
    const QJsonObject object = value.toObject();

    TranslationHistoryEntry entry;
    // The pointers lead into the local entry, which the loop fills field by field. A later refusal
    // discards it, so no half-filled entry reaches the caller.
    const std::pair<const char*, QString*> texts[] = {{"id", &entry.id},
                                                      {"source", &entry.source},
                                                      {"translation", &entry.translation},
                                                      {"targetLanguageName", &entry.targetLanguageName},
                                                      {"origin", &entry.origin}};
    for (const auto& [key, field] : texts) {
        const QJsonValue text = object.value(QLatin1String(key));
        // An absent key, null and a number are all refused here, but an empty string passes; only
        // the id is checked further.
        if (!text.isString())
            return fail(QStringLiteral("an entry lacks the text \"%1\"").arg(QLatin1String(key)));
        *field = text.toString();
    }
    // The entry keeps the normalised form rather than the text read. An empty result means the
    // text was no UUID.
    entry.id = Uuid::normalized(entry.id);
    if (entry.id.isEmpty())
        return fail(QStringLiteral("an entry's \"id\" is not a UUID"));
    const QJsonValue createdAt = object.value(QLatin1String("createdAt"));
    if (!createdAt.isDouble())
        return fail(QStringLiteral("an entry lacks the number \"createdAt\""));
    // Being a number is not enough: the conversion can still refuse the value, and then the whole
    // entry is refused.
    const auto created = ReferenceDate::fromStoredSeconds(createdAt.toDouble());
    if (!created)
        return fail(QStringLiteral("an entry's \"createdAt\" is not a date"));
    entry.createdAt = *created;
    return entry;
}
