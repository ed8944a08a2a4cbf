/*
 * Builds the page with the preferred capture method, the website rules and the two capture limits.
 * The picker and the steppers write to AppSettings as soon as they are used, and the change
 * signals of AppSettings lead back to the controls, so a value changed elsewhere shows up here
 * too. The limits appear twice, in the stepper and in the row's title, and refreshLimits() brings
 * both up to date.
 */
#include "UI/Settings/CaptureTab.h"

#include "App/AppSettings.h"
#include "Capture/CapturePreference.h"
#include "Capture/Web/SiteRule.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsStepper.h"
#include "UI/Settings/SiteRulesEditor.h"
#include "Util/Localization.h"

#include <QComboBox>

namespace {

// A limit as plain digits, never grouped: the number a person types, in every language.
QString limitTitle(const char* pattern, qint64 value)
{
    // The number is turned into a string first so that formatting for the language cannot group
    // its digits: 12000 stays "12000" in every language.
    return Localization::format(L(pattern), {QString::number(value)}, InterfaceLanguage::currentCode());
}

} // namespace

// Static and free of page state, so the constructor and refreshLimits() share one wording. In
// English, 200 gives "Maximum number of crawled paragraphs: 200".
QString CaptureTab::blocksTitle(qint64 blocks)
{
    return limitTitle(LN("Maximum number of crawled paragraphs: %1$@"), blocks);
}

QString CaptureTab::charsTitle(qint64 chars)
{
    return limitTitle(LN("Maximum number of characters captured: %1$@"), chars);
}

CaptureTab::CaptureTab(AppSettings& settings, QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_settings(settings)
{
    auto* strategy = new VeltoSettingsSection(L("Crawl strategy"));
    m_capture = SettingsControls::picker(L("Preferred method"), 210);
    QVariantList preferences;
    // The picker's items carry raw values; the function passed to fill() turns each into the name
    // shown.
    for (const CapturePreference& preference : CapturePreference::allCases())
        preferences.append(preference.rawValue());
    SettingsControls::fill(
        m_capture, preferences,
        [](const QVariant& raw) {
            // A raw value that matches no preference is shown under the name of auto_, so the
            // optional is never dereferenced empty.
            return CapturePreference::fromRawValue(raw.toString()).value_or(CapturePreference::auto_).displayName();
        },
        m_settings.capturePreference().rawValue());
    SettingsControls::onChosen(m_capture, this, [this](const QVariant& raw) {
        // An unrecognised raw value leaves the stored preference unchanged.
        if (const auto preference = CapturePreference::fromRawValue(raw.toString()))
            m_settings.setCapturePreference(*preference);
    });
    // The picker is the context object because the lambda uses it; the connection ends with the
    // picker even though the settings may live longer.
    connect(&m_settings, &AppSettings::capturePreferenceChanged, m_capture,
            [this](const CapturePreference& preference) { SettingsControls::select(m_capture, preference.rawValue()); });
    // Four lines: text layout breaks lines at line separators, not at newlines.
    const QString methods
        = L("Browser script reads the full page and supports in-page bilingual view in the browser window that "
            "Veltora Pro opens with its own profile.\nAccessibility reads visible content in any app.\nOCR captures "
            "and recognizes any window.\nIf a method fails, Veltora Pro tries script, then Accessibility, then OCR.");
    // replace() edits a string in place, so it works on a copy of the constant text.
    strategy->addRow(new VeltoSettingsRow(L("Preferred method"), QString(methods).replace(QLatin1Char('\n'), QChar::LineSeparator),
                                          m_capture));
    addSection(strategy);

    auto* rules = new VeltoSettingsSection(L("Website automatic translation rules"));
    // The editor is given the rules as stored at this moment; this page makes no connection that
    // would pass on later changes.
    m_siteRules = new SiteRulesEditor(SiteRuleStore::rules(), QString());
    rules->addRow(m_siteRules);
    addSection(rules);

    auto* limits = new VeltoSettingsSection(L("Quantity limit"));
    SettingsControls::SectionRows rows(limits);
    m_blocks = new SettingsStepper(minimumBlocks, maximumBlocks, blocksStep, m_settings.maxBlocks());
    // The row is kept as a member because its title contains the current limit and refreshLimits()
    // has to rewrite it.
    m_blocksRow = new VeltoSettingsRow(blocksTitle(m_settings.maxBlocks()), std::nullopt, m_blocks);
    rows.add(m_blocksRow);
    m_chars = new SettingsStepper(minimumChars, maximumChars, charsStep, m_settings.maxChars());
    m_charsRow = new VeltoSettingsRow(
        charsTitle(m_settings.maxChars()),
        L("The higher the upper limit, the slower and more expensive the API quota will be. If the web page is very long, "
          "it is recommended to scroll to the required position and then use accessibility functions/OCR to crawl it."),
        m_chars);
    rows.add(m_charsRow);
    addSection(limits);

    // The stepper writes only the setting. The row's title follows indirectly, when the settings
    // announce the change and refreshLimits() runs, so without the connections below the title
    // would keep the old number.
    connect(m_blocks, &SettingsStepper::valueChanged, this, [this](qint64 value) { m_settings.setMaxBlocks(value); });
    connect(m_chars, &SettingsStepper::valueChanged, this, [this](qint64 value) { m_settings.setMaxChars(value); });
    connect(&m_settings, &AppSettings::maxBlocksChanged, this, &CaptureTab::refreshLimits);
    connect(&m_settings, &AppSettings::maxCharsChanged, this, &CaptureTab::refreshLimits);
}

// Serves both change signals and therefore reads both limits from the settings instead of taking a
// value from the signal. Refreshing the limit that did not change just sets it to the value it
// already has.
void CaptureTab::refreshLimits()
{
    m_blocks->setValue(m_settings.maxBlocks());
    m_chars->setValue(m_settings.maxChars());
    m_blocksRow->titleView()->setText(blocksTitle(m_settings.maxBlocks()));
    m_charsRow->titleView()->setText(charsTitle(m_settings.maxChars()));
}
#include "moc_CaptureTab.cpp"
