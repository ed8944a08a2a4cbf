/*
 * Builds selection actions, labels them for display and converts them to and from JSON. The two
 * built-in titles are shared constants: defaultActions() stores the English text as the title, and
 * displayTitle() recognises that same text later and translates it only for showing. Icons follow
 * the same pattern, with a fixed table of English labels that iconDisplayName() translates on
 * request. Reading is strict: listFromJsonData() passes each element through fromJson() and gives
 * up on the whole list at the first refusal.
 */
#include "App/CustomSelectionAction.h"

#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include <QJsonDocument>

namespace {

// These texts end up in stored actions, so rewording one means displayTitle() no longer recognises
// actions saved under the old wording unless that wording is added to its comparisons.
const char* const extractKeyPoints = LN("Extract Key Points");
const char* const explainCode = LN("Explain Code");

} // namespace

CustomSelectionAction CustomSelectionAction::make(const QString& title, const QString& icon,
                                                  const QString& prompt, bool enabled)
{
    return CustomSelectionAction{Uuid::create(), title, icon, prompt, enabled};
}

// The match is on the title alone, not on the id, so any action carrying a built-in title is shown
// translated.
QString CustomSelectionAction::displayTitle() const
{
    // Earlier versions stored the built-in actions under Chinese titles; they are still ours.
    if (title == QLatin1String(extractKeyPoints) || title == QStringLiteral("提炼要点"))
        return L(extractKeyPoints);
    if (title == QLatin1String(explainCode) || title == QStringLiteral("解释代码"))
        return L(explainCode);
    return title;
}

const QList<CustomSelectionAction>& CustomSelectionAction::defaultActions()
{
    // Titles go in untranslated. The list is built once, so a translated title would stay in the
    // language of the first call.
    static const QList<CustomSelectionAction> actions = {
        make(QString::fromLatin1(extractKeyPoints), QStringLiteral("list.bullet.rectangle"),
             QStringLiteral(
                 "Extract the main points in 3\u20135 concise bullets. Respond in the user's interface "
                 "language. Do not add an introduction.")),
        make(QString::fromLatin1(explainCode), QStringLiteral("chevron.left.forwardslash.chevron.right"),
             QStringLiteral(
                 "Explain this code or technical term clearly, including its purpose, key logic, and "
                 "possible pitfalls. Respond in the user's interface language.")),
    };
    return actions;
}

const QList<CustomSelectionAction::IconChoice>& CustomSelectionAction::iconChoices()
{
    // Labels are kept as English sources for the same reason: this table outlives a change of
    // interface language.
    static const QList<IconChoice> choices = {
        {QStringLiteral("wand.and.stars"), LN("Magic wand")},
        {QStringLiteral("list.bullet.rectangle"), LN("Bullet list")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), LN("Code")},
        {QStringLiteral("envelope"), LN("Email")},
        {QStringLiteral("lightbulb"), LN("Idea")},
        {QStringLiteral("checkmark.seal"), LN("Proofread")},
        {QStringLiteral("doc.text"), LN("Document")},
        {QStringLiteral("globe"), LN("Language")},
        {QStringLiteral("text.quote"), LN("Quote")},
        {QStringLiteral("sparkles"), LN("Star")},
    };
    return choices;
}

QString CustomSelectionAction::iconDisplayName(const QString& icon)
{
    for (const IconChoice& choice : iconChoices()) {
        if (choice.name == icon)
            return L(choice.label);
    }
    return icon;
}

QJsonObject CustomSelectionAction::toJson() const
{
    // These keys and value types must stay in step with fromJson(), which refuses an object that
    // lacks one of them.
    return QJsonObject{
        {QStringLiteral("id"), id},           {QStringLiteral("title"), title},
        {QStringLiteral("icon"), icon},       {QStringLiteral("prompt"), prompt},
        {QStringLiteral("enabled"), enabled},
    };
}

std::optional<CustomSelectionAction> CustomSelectionAction::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue icon = object.value(QLatin1String("icon"));
    const QJsonValue prompt = object.value(QLatin1String("prompt"));
    const QJsonValue enabled = object.value(QLatin1String("enabled"));
    // Types are checked before converting because toString() and toBool() turn a wrong type into
    // an empty text or false without an error. A missing key is an undefined value and fails here
    // too, as does "enabled": 1, which is a number.
    if (!id.isString() || !title.isString() || !icon.isString() || !prompt.isString() || !enabled.isBool())
        return std::nullopt;
    const QString uuid = Uuid::normalized(id.toString());
    if (uuid.isEmpty())
        return std::nullopt;
    return CustomSelectionAction{uuid, title.toString(), icon.toString(), prompt.toString(),
                                 enabled.toBool()};
}

QByteArray CustomSelectionAction::listToJsonData(const QList<CustomSelectionAction>& actions)
{
    QJsonArray array;
    for (const CustomSelectionAction& action : actions)
        array.append(action.toJson());
    // An empty list becomes "[]", which reads back as an empty list and not as a failure.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<CustomSelectionAction>> CustomSelectionAction::listFromJsonData(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Empty data is a parse error, and a document such as {} parses but is no array; both give
    // nullopt, which callers can tell from an empty list.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<CustomSelectionAction> actions;
    for (const QJsonValue& value : document.array()) {
        auto action = fromJson(value);
        if (!action)
            return std::nullopt;
        actions.append(*action);
    }
    return actions;
}
