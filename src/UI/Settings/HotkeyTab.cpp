/*
 * Builds the shortcut page from one static table, in which a row ties a title to the getter,
 * setter and change signal of one AppSettings shortcut and to its rules. A recorded combination
 * passes through the callback given to the row's field: first the fixed rules in accepts(), then a
 * test grab of the combination. The field's own signal writes the setting, and the setting's
 * change signal updates the field, so a change made elsewhere shows here too. Refusals and
 * registration problems appear in two slot widgets whose contents are deleted and rebuilt as the
 * messages change.
 */
#include "UI/Settings/HotkeyTab.h"

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "Hotkey/HotkeyCenter.h"
#include "Platform/GlobalHotkeys.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "UI/Shell/HotkeyField.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Role = VeltoTypography::Role;

namespace {

// Wide enough for the longest key names this desktop writes ("Ctrl+Alt+Shift+Return").
constexpr int fieldWidth = 176;

} // namespace

// Member pointers let a single makeRow() serve every shortcut. The title is kept as the
// untranslated key and goes through L() only when the row is built.
struct HotkeyTab::Row {
    const char* title;
    HotkeySpec (AppSettings::*get)() const;
    void (AppSettings::*set)(const HotkeySpec&);
    void (AppSettings::*changed)(const HotkeySpec&);
    Rules rules;
    bool quick;
};

const QList<HotkeyTab::Row>& HotkeyTab::rowTable()
{
    // The inner braces fill Rules in declaration order: appOnly, avoidsTypingKeys, avoidsMailSend.
    // So {false, true, true} works globally but avoids typing keys and mail sending, and {} sets
    // no rule. Rows with `quick` false come first because fields() follows this order while the
    // page groups rows by section; mixing them would make the two differ.
    static const QList<Row> rows = {
        {LN("Word translation"), &AppSettings::hotkeyPanel, &AppSettings::setHotkeyPanel,
         &AppSettings::hotkeyPanelChanged, {}, false},
        {LN("Screenshot Translation/Screenshot Workbench"), &AppSettings::hotkeyRegion, &AppSettings::setHotkeyRegion,
         &AppSettings::hotkeyRegionChanged, {}, false},
        {LN("Screenshot only mentions text (pure OCR)"), &AppSettings::hotkeyRegionExtract,
         &AppSettings::setHotkeyRegionExtract, &AppSettings::hotkeyRegionExtractChanged, {}, false},
        {LN("Enter translation"), &AppSettings::hotkeyInput, &AppSettings::setHotkeyInput,
         &AppSettings::hotkeyInputChanged, {}, false},
        {LN("On-site bilingual comparison of web pages"), &AppSettings::hotkeyInject, &AppSettings::setHotkeyInject,
         &AppSettings::hotkeyInjectChanged, {}, false},
        {LN("OCR translate current window"), &AppSettings::hotkeyOCR, &AppSettings::setHotkeyOCR,
         &AppSettings::hotkeyOCRChanged, {}, false},
        {LN("Summarize current page"), &AppSettings::hotkeySummarize, &AppSettings::setHotkeySummarize,
         &AppSettings::hotkeySummarizeChanged, {}, false},
        {LN("Clipboard history"), &AppSettings::hotkeyClipboard, &AppSettings::setHotkeyClipboard,
         &AppSettings::hotkeyClipboardChanged, {}, false},
        {LN("In-place translation of input box"), &AppSettings::hotkeyInputInPlace, &AppSettings::setHotkeyInputInPlace,
         &AppSettings::hotkeyInputInPlaceChanged, {false, true, true}, true},
        {LN("Quick translation clipboard"), &AppSettings::hotkeyClipboardTranslation,
         &AppSettings::setHotkeyClipboardTranslation, &AppSettings::hotkeyClipboardTranslationChanged, {false, true, false},
         true},
        {LN("Open the full workbench (in-app)"), &AppSettings::hotkeyWorkbench, &AppSettings::setHotkeyWorkbench,
         &AppSettings::hotkeyWorkbenchChanged, {true, true, false}, true},
    };
    return rows;
}

HotkeyTab::Verdict HotkeyTab::accepts(const HotkeySpec& recorded, const QString& title, const HotkeySpec& current,
                                      const QList<HotkeySpec>& assigned, Rules rules)
{
    const quint32 mods = recorded.carbonModifiers;
    // Shift counts as harmless only beside one of these. Shift+A has the Shift bit and none of
    // them, so it is refused; Ctrl+Shift+A passes.
    const quint32 typingSafe = HotkeySpec::commandMask | HotkeySpec::optionMask | HotkeySpec::controlMask;
    if (rules.avoidsTypingKeys && (mods & HotkeySpec::shiftMask) && !(mods & typingSafe))
        return {false, L("Use Ctrl, Alt or Super in this shortcut so it does not interrupt typing.")};
    if (rules.avoidsMailSend && recorded.isMailSendShortcut())
        return {false, L("Choose a different shortcut. Gmail uses Ctrl+Enter or Super+Enter to send mail.")};
    // Must come before the search below: `assigned` includes this row's own shortcut, so recording
    // it again would otherwise be reported as a duplicate of itself. It comes after the two rules
    // above, so a current shortcut that breaks one of them is still refused.
    if (recorded == current)
        return {true, std::nullopt};
    if (assigned.contains(recorded) || (rules.appOnly && HotkeySpec::workbenchReservedKeys().contains(recorded))) {
        // The title named is that of the row being recorded, not of the row that already holds the
        // combination.
        return {false, Localization::format(L("%1$@: %2$@ is duplicated by another item, please modify the shortcut key."),
                                            {title, recorded.nativeText()}, InterfaceLanguage::currentCode())};
    }
    return {true, std::nullopt};
}

HotkeyTab::HotkeyTab(HotkeyCenter& hotkeys, AppSettings& settings, QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_hotkeys(hotkeys)
    , m_settings(settings)
{
    auto* global = new VeltoSettingsSection(L("Global shortcut keys (click the button box on the right to change)"));
    auto* quick = new VeltoSettingsSection(L("Quick shortcuts"));
    for (const Row& row : rowTable()) {
        VeltoSettingsSection* section = row.quick ? quick : global;
        section->addRow(makeRow(row));
        section->addRow(new SettingsDivider);
    }
    auto* restoreLine = new QWidget;
    QHBoxLayout* restoreLayout = SettingsControls::row(restoreLine, 8);
    m_restore = SettingsControls::secondaryButton(L("Restore all defaults"));
    connect(m_restore, &QAbstractButton::clicked, this, &HotkeyTab::restoreDefaults);
    restoreLayout->addWidget(m_restore);
    restoreLayout->addStretch(1);
    global->addRow(restoreLine);
    quick->addRow(SettingsControls::text(
        L("Click the tray icon to open the shortcut operation; right-click to open the complete workbench."),
        Role::Caption, VeltoTheme::textSecondary()));

    // Slots keep the place of what comes and goes, between the sections that stay.
    m_registrationSlot = new QWidget;
    // Gives the slot the layout that showRegistrationIssues() later reaches through layout().
    SettingsControls::column(m_registrationSlot, 0);
    m_issueSlot = new QWidget;
    SettingsControls::column(m_issueSlot, 0);
    m_issueSlot->hide();

    addSection(global);
    addSection(m_registrationSlot);
    addSection(quick);
    addSection(m_issueSlot);
    addSection(new VeltoInlineBanner(
        VeltoInlineBanner::Tone::Info,
        L("Click the shortcut key box and press a new key combination to modify it (must include at least one modifier "
          "key Ctrl / Alt / Shift / Super, press Esc to cancel recording), and the modification will take effect "
          "immediately.")));

    connect(&m_hotkeys, &HotkeyCenter::registrationIssuesChanged, this, &HotkeyTab::showRegistrationIssues);
    // The signal reports only later changes, so the present list is shown once by hand. This needs
    // the slot created above, and it also sets the slot's first visibility.
    showRegistrationIssues(m_hotkeys.registrationIssues());
}

QWidget* HotkeyTab::makeRow(const Row& row)
{
    const QString title = L(row.title);
    auto* field = new HotkeyField;
    field->setTitle(title);
    // Filled before specChanged is connected, so showing the stored value cannot write it back.
    field->setSpec((m_settings.*row.get)());
    field->setFixedSize(fieldWidth, 26);
    // The callbacks run after this function has returned, so they capture copies instead of the
    // `row` reference.
    const auto get = row.get;
    const Rules rules = row.rules;
    // Settings are read at each recording, so the comparison uses the shortcuts as they are then,
    // not as they were when the page was built.
    field->setAccepts([this, title, get, rules](const HotkeySpec& recorded) {
        Verdict verdict = accepts(recorded, title, (m_settings.*get)(), m_settings.assignedHotkeys(), rules);
        // The grab runs last, only for a combination that passed the rules and differs from the
        // row's present one.
        if (verdict.accepted && !(recorded == (m_settings.*get)()) && heldByAnotherProgram(recorded)) {
            verdict.accepted = false;
            verdict.issue = Lf("%1$@: Registration of %2$@ failed and may have been occupied by other applications.",
                               title, recorded.nativeText());
        }
        // Called for acceptance as well as refusal, so a good recording in one row clears the
        // warning left by another.
        setRecordingIssue(verdict.issue);
        return verdict.accepted;
    });
    const auto set = row.set;
    connect(field, &HotkeyField::specChanged, this, [this, set](const HotkeySpec& spec) { store(set, spec); });
    // Blocking the field's signals stops a loop in which the setting updates the field and the
    // field stores the setting again. restoreDefaults() touches no field itself and relies on this
    // connection to refresh them.
    connect(&m_settings, row.changed, field, [field](const HotkeySpec& spec) {
        const QSignalBlocker blocker(field);
        field->setSpec(spec);
    });
    m_fields.append(field);
    return new VeltoSettingsRow(title, std::nullopt, field);
}

bool HotkeyTab::heldByAnotherProgram(const HotkeySpec& spec)
{
    // A test grab: while a field records, none of our own hotkeys is registered, so a refusal
    // means another program holds the combination.
    Platform::GlobalHotkeys* hotkeys = Platform::Services::get<Platform::GlobalHotkeys>();
    // Without the service nothing can be tested, and the combination counts as free.
    if (!hotkeys)
        return false;
    constexpr quint32 probeSignature = 0x74657374; // "test"
    const Platform::GlobalHotkeys::Registration probe
        = hotkeys->registerHotKey(spec.keyCode, spec.carbonModifiers, {probeSignature, 0});
    // A successful probe now holds the combination itself, so it is released at once.
    if (probe.status == Platform::GlobalHotkeys::noError && probe.reference != 0) {
        hotkeys->unregisterHotKey(probe.reference);
        return false;
    }
    // Only a positive status counts as held elsewhere; a negative one does not block the
    // recording.
    return probe.status > 0;
}

void HotkeyTab::store(void (AppSettings::*set)(const HotkeySpec&), const HotkeySpec& spec)
{
    (m_settings.*set)(spec);
}

void HotkeyTab::restoreDefaults()
{
    m_settings.resetHotkeysToDefault();
    // Runs after the reset, so any shortcut it reads is already the default. Without a delegate
    // only the settings change.
    if (AppDelegate* delegate = AppDelegate::shared())
        delegate->installHotkeys();
    // A warning about an earlier recording no longer applies once the defaults are back.
    setRecordingIssue(std::nullopt);
}

void HotkeyTab::setRecordingIssue(std::optional<QString> issue)
{
    // The same refusal twice in a row keeps its banner. The second test compares the banner's
    // presence with the need for one, so a banner destroyed by other means is built again even if
    // the text is unchanged.
    if (issue == m_recordingIssue && (bool(m_issueBanner) == bool(issue)))
        return;
    m_recordingIssue = std::move(issue);
    // Deleting the banner also sets the QPointer to null, so recordingIssueBanner() returns
    // nullptr when no new one follows. With no banner yet, this deletes a null pointer, which does
    // nothing.
    delete m_issueBanner.data();
    m_issueSlot->setVisible(bool(m_recordingIssue));
    if (m_recordingIssue) {
        m_issueBanner = new VeltoInlineBanner(VeltoInlineBanner::Tone::Warning, *m_recordingIssue);
        m_issueSlot->layout()->addWidget(m_issueBanner);
    }
}

void HotkeyTab::showRegistrationIssues(const QStringList& issues)
{
    // The section is rebuilt from the full list each time, so the old one goes first; otherwise
    // sections would pile up in the slot.
    delete m_registrationSection.data();
    m_registrationSlot->setVisible(!issues.isEmpty());
    if (issues.isEmpty())
        return;
    m_registrationSection = new VeltoSettingsSection(L("Needs adjustment (conflicts or already occupied)"));
    for (const QString& issue : issues)
        m_registrationSection->addRow(new VeltoInlineBanner(VeltoInlineBanner::Tone::Warning, issue));
    // Adding the section to the layout makes the slot its parent, which then owns it.
    m_registrationSlot->layout()->addWidget(m_registrationSection);
}
#include "moc_HotkeyTab.cpp"
