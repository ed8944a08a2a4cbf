/*
 * Builds the general settings page section by section and keeps its controls in step with the
 * preferences. Most controls are bound both ways: a user's change goes to a setter of AppSettings,
 * and the matching changed signal updates the control, so changes made elsewhere show up too.
 * Updates from the settings must not be taken for user input, which is why signal blockers and
 * click-only signals appear throughout. The refresh methods handle controls whose state or text
 * depends on more than one value or needs converting.
 */
#include "UI/Settings/GeneralTab.h"

#include "App/AppSettings.h"
#include "App/Capsule/CapsuleDockEdge.h"
#include "App/Capsule/CapsuleStyle.h"
#include "Capture/Web/InjectStyle.h"
#include "Hotkey/HotkeySpec.h"
#include "Translate/InterfaceLanguage.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/CustomSelectionActionsEditor.h"
#include "UI/Settings/LaunchAtLoginToggle.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "Util/AppRelauncher.h"
#include "Util/Localization.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using Role = VeltoTypography::Role;
using SettingsControls::SectionRows;
using SettingsControls::text;

namespace {

constexpr int languagePickerWidth = 240;

using BoolGetter = bool (AppSettings::*)() const;
using BoolSetter = void (AppSettings::*)(bool);
using BoolSignal = void (AppSettings::*)(bool);

// A switch that writes one flag of the preferences and follows it.
VeltoSwitch* boundSwitch(AppSettings& settings, QObject* context, const QString& label, BoolGetter get, BoolSetter set,
                         BoolSignal changed)
{
    // Starts from the stored value, before any connection exists, so building the switch writes
    // nothing.
    VeltoSwitch* control = SettingsControls::switchControl(label, (settings.*get)());
    // The lambda keeps a reference to the settings, which must therefore outlive the page. The
    // member pointers are copied, so the caller's own variables may go out of scope.
    QObject::connect(control, &QAbstractButton::toggled, context, [&settings, set](bool on) { (settings.*set)(on); });
    QObject::connect(&settings, changed, control, [control](bool on) {
        // Without the blocker, setChecked() would emit toggled and send the value just received
        // back to the setter.
        const QSignalBlocker blocker(control);
        control->setChecked(on);
    });
    return control;
}

using TextGetter = QString (AppSettings::*)() const;
using TextSetter = void (AppSettings::*)(const QString&);
using TextSignal = void (AppSettings::*)(const QString&);

// A language picker over the catalogue (after "auto" when `withAutomatic`) that writes one code of
// the preferences and follows it.
QComboBox* languagePicker(AppSettings& settings, QObject* context, const QString& name, bool withAutomatic,
                          const std::function<QString(const TargetLanguage&)>& label, TextGetter get, TextSetter set,
                          TextSignal changed)
{
    QComboBox* picker = SettingsControls::picker(name, languagePickerWidth);
    {
        // The first item added to an empty combo box becomes current and emits a signal; the
        // blocker keeps that from looking like a choice.
        const QSignalBlocker blocker(picker);
        if (withAutomatic)
            picker->addItem(L("Automatic detection"), QStringLiteral("auto"));
        // Each item carries the language code as its data. Only the label differs between pickers,
        // so all of them store the same kind of value.
        for (const TargetLanguage& language : TargetLanguage::catalog())
            picker->addItem(label(language), language.code);
    }
    // Selected before onChosen() is attached, so showing the stored code cannot be reported as the
    // user's choice.
    SettingsControls::select(picker, (settings.*get)());
    SettingsControls::onChosen(picker, context, [&settings, set](const QVariant& code) { (settings.*set)(code.toString()); });
    QObject::connect(&settings, changed, picker, [picker](const QString& code) { SettingsControls::select(picker, code); });
    return picker;
}

// Wraps each string in a QVariant, the form in which the segmented control takes its values.
QVariantList rawValues(const QStringList& values)
{
    QVariantList list;
    for (const QString& value : values)
        list.append(value);
    return list;
}

// The segments appear in the order of allCases(), with the raw value standing for each case.
template <typename Enum>
QVariantList allRawValues()
{
    QStringList values;
    for (const Enum& value : Enum::allCases())
        values.append(value.rawValue());
    return rawValues(values);
}

// Turns a segment's raw value back into its case to get the title. A value that matches no case is
// shown as it is, so the segment is never blank.
template <typename Enum>
QString enumTitle(const QVariant& raw)
{
    const std::optional<Enum> value = Enum::fromRawValue(raw.toString());
    return value ? value->displayName() : raw.toString();
}

// Names the in-place hotkey as the user presses it.
QString inPlaceSubtitle(const AppSettings& settings)
{
    // %1$@ stands for the hotkey's text, which is read from the settings at each call. The text is
    // thus right only until the hotkey changes, and refreshInPlaceSubtitle() renews it.
    return Localization::format(L("Press %1$@ in a supported input box to replace its contents with the translation. "
                                  "Press Ctrl+Z in the original app to undo."),
                                {settings.hotkeyInputInPlace().nativeText()}, InterfaceLanguage::currentCode());
}

} // namespace

// Shows the translated name followed by the language's own name, or just one when they are the
// same. In an English interface German reads "German  Deutsch"; in a German one it reads
// "Deutsch".
QString GeneralTab::targetLanguageLabel(const TargetLanguage& language)
{
    const QString name = language.displayName();
    return name == language.localName ? name : name + QStringLiteral("  ") + language.localName;
}

// Gives whole percent, rounded down: 0.578 becomes 57.8 and reads 57%, not 58%.
QString GeneralTab::opacityText(double opacity)
{
    // A hair above the value, so that 0.57 (56.999… in binary) still reads 57 and nothing else
    // moves up.
    const double percent = std::trunc(opacity * 100 + 1e-9);
    return QString::number(qint64(percent)) + QLatin1Char('%');
}

// Remembers the language code in force when the page is built. interfaceLanguageChanged() compares
// against it to tell a real change from a repeated signal.
GeneralTab::GeneralTab(AppSettings& settings, QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_settings(settings)
    , m_shownInterfaceLanguage(settings.interfaceLanguageCode())
{
    // 1. Interface language.
    auto* interfaceSection = new VeltoSettingsSection(L("Interface language"));
    m_interfaceLanguage = SettingsControls::picker(L("Interface language"), 180);
    {
        const QSignalBlocker blocker(m_interfaceLanguage);
        m_interfaceLanguage->addItem(L("Follow system"), InterfaceLanguage::followSystem);
        // Each language is named in its own script, whatever the interface language.
        for (const InterfaceLanguage::Option& option : InterfaceLanguage::options())
            m_interfaceLanguage->addItem(option.name, option.id);
    }
    SettingsControls::select(m_interfaceLanguage, m_shownInterfaceLanguage);
    // Choosing a language only stores it. The restart follows from the settings' signal connected
    // below, so a change made elsewhere has the same effect.
    SettingsControls::onChosen(m_interfaceLanguage, this,
                               [this](const QVariant& code) { m_settings.setInterfaceLanguageCode(code.toString()); });
    connect(&m_settings, &AppSettings::interfaceLanguageCodeChanged, this, &GeneralTab::interfaceLanguageChanged);
    interfaceSection->addRow(new VeltoSettingsRow(
        L("Interface language"), L("Changing the interface language restarts Veltora Pro."), m_interfaceLanguage));
    addSection(interfaceSection);

    addLanguageSections();
    addWindowSection();
    addQuickTriggerSection();

    // 6. Custom selection actions.
    auto* actionsSection = new VeltoSettingsSection(L("Customize prompt actions for word delineation"));
    // The form starts with empty fields and this icon preselected.
    m_actions = new CustomSelectionActionsEditor(m_settings, QString(), QStringLiteral("wand.and.stars"), QString());
    actionsSection->addRow(m_actions);
    addSection(actionsSection);

    addInjectionSection();

    // 8. Starting at login.
    auto* startSection = new VeltoSettingsSection(L("Start"));
    m_launchAtLogin = new LaunchAtLoginToggle;
    startSection->addRow(m_launchAtLogin);
    addSection(startSection);
}

void GeneralTab::addLanguageSections()
{
    auto* languages = new VeltoSettingsSection(L("Language"));
    SectionRows rows(languages);
    // Used by the pickers that show the translated name alone; the target language picker shows
    // the language's own name as well.
    auto displayName = [](const TargetLanguage& language) { return language.displayName(); };
    m_target = languagePicker(m_settings, this, L("Target language"), false, &GeneralTab::targetLanguageLabel,
                              &AppSettings::targetLanguageCode, &AppSettings::setTargetLanguageCode,
                              &AppSettings::targetLanguageCodeChanged);
    rows.add(new VeltoSettingsRow(L("Target language"), std::nullopt, m_target));
    m_summary = languagePicker(m_settings, this, L("Summary language"), false, displayName,
                               &AppSettings::summaryLanguageCode, &AppSettings::setSummaryLanguageCode,
                               &AppSettings::summaryLanguageCodeChanged);
    rows.add(new VeltoSettingsRow(L("Summary language"), std::nullopt, m_summary));
    // The one picker here that offers automatic detection, since the other three name a language
    // to write in.
    m_source = languagePicker(m_settings, this, L("Source language"), true, displayName, &AppSettings::sourceLanguageCode,
                              &AppSettings::setSourceLanguageCode, &AppSettings::sourceLanguageCodeChanged);
    rows.add(new VeltoSettingsRow(L("Source language"), std::nullopt, m_source));
    addSection(languages);

    auto* writing = new VeltoSettingsSection(L("Writing and caching"));
    SectionRows writingRows(writing);
    m_writing = languagePicker(m_settings, this, L("Writing target language"), false, displayName,
                               &AppSettings::writingLanguageCode, &AppSettings::setWritingLanguageCode,
                               &AppSettings::writingLanguageCodeChanged);
    writingRows.add(new VeltoSettingsRow(L("Writing target language"), std::nullopt, m_writing));
    auto* cacheLine = new QWidget;
    QHBoxLayout* cacheLayout = SettingsControls::row(cacheLine, 8);
    m_clearCache = SettingsControls::secondaryButton(L("Clear translation cache"));
    // Every click clears again; there is nothing to confirm and nothing to report.
    connect(m_clearCache, &QAbstractButton::clicked, this, [] { TranslationCache::shared().clear(); });
    cacheLayout->addWidget(m_clearCache, 0, Qt::AlignVCenter);
    cacheLayout->addStretch(1);
    writingRows.add(cacheLine);
    addSection(writing);
}

void GeneralTab::addWindowSection()
{
    auto* section = new VeltoSettingsSection(L("Window and desktop companion"));
    SectionRows rows(section);
    rows.add(new VeltoSettingsRow(
        L("Display lightweight toolbar after selecting text"),
        L("Display after marking or keyboard expansion; click Translate, Explain or Summary to start processing. "
          "Accessibility permission is required. After closing, you can still use the shortcut key to call it up."),
        boundSwitch(m_settings, this, L("Display lightweight toolbar after selecting text"),
                    &AppSettings::showSelectionToolbar, &AppSettings::setShowSelectionToolbar,
                    &AppSettings::showSelectionToolbarChanged)));

    // refreshCapsuleControls() listens to the same flag, so this switch also decides whether the
    // two controls below it can be used.
    m_capsule = boundSwitch(m_settings, this, L("Show desktop floating portal"), &AppSettings::showCapsule,
                            &AppSettings::setShowCapsule, &AppSettings::showCapsuleChanged);
    rows.add(new VeltoSettingsRow(L("Show desktop floating portal"), std::nullopt, m_capsule));

    // The control works on raw strings, and enumTitle() supplies the visible label of each one.
    // Storing a choice therefore needs the way back through fromRawValue().
    m_style = new VeltoSegmentedControl(allRawValues<CapsuleStyle>(), m_settings.capsuleStyle().rawValue(),
                                        &enumTitle<CapsuleStyle>, true, false);
    m_style->setAccessibleName(L("Floating style"));
    connect(m_style, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        // A string that names no style gives an empty optional and is ignored, so the stored style
        // stays.
        if (const auto style = CapsuleStyle::fromRawValue(value.toString()))
            m_settings.setCapsuleStyle(*style);
    });
    rows.add(new VeltoSettingsRow(
        L("Floating style"),
        L("You can switch between \"alien pet\" or \"minimalist capsule\" adsorbed on the left/right edge of the screen "
          "(supports dragging the edge or right-clicking to switch directly)."),
        m_style));

    m_edge = new VeltoSegmentedControl(allRawValues<CapsuleDockEdge>(), m_settings.capsuleDockEdge().rawValue(),
                                       &enumTitle<CapsuleDockEdge>, true, false);
    m_edge->setAccessibleName(L("Adsorption position"));
    connect(m_edge, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        // Converted and checked in the same way as the style above.
        if (const auto edge = CapsuleDockEdge::fromRawValue(value.toString()))
            m_settings.setCapsuleDockEdge(*edge);
    });
    rows.add(new VeltoSettingsRow(L("Adsorption position"), std::nullopt, m_edge));

    rows.add(new VeltoSettingsRow(
        L("The main window will automatically open after the translation is completed"), std::nullopt,
        boundSwitch(m_settings, this, L("The main window will automatically open after the translation is completed"),
                    &AppSettings::showPanelAutomatically, &AppSettings::setShowPanelAutomatically,
                    &AppSettings::showPanelAutomaticallyChanged)));

    auto* opacityLine = new QWidget;
    QHBoxLayout* opacityLayout = SettingsControls::row(opacityLine, 12);
    m_opacity = new QSlider(Qt::Horizontal);
    m_opacity->setAccessibleName(L("Floating window opacity"));
    // A position is the opacity times sliderScale, so the range runs from half opaque to fully
    // opaque. A new slider stands at 0, and setRange() lifts it to the minimum and emits
    // valueChanged; the handler is connected further down so that this does not overwrite the
    // stored opacity.
    m_opacity->setRange(sliderScale / 2, sliderScale);
    // A single step is a hundredth of the scale, one percent, and a page step is a tenth. Were the
    // scale 1000, they would be 10 and 100 positions.
    m_opacity->setSingleStep(sliderScale / 100);
    m_opacity->setPageStep(sliderScale / 10);
    // Left empty here; refreshOpacity() fills it at the end of this method.
    m_opacityReadout = text(QString(), Role::MonoCaption, VeltoTheme::textSecondary(), false);
    // The readout keeps to the trailing edge of a fixed frame, so the slider does not move as it changes.
    auto* readoutFrame = new QWidget;
    readoutFrame->setFixedWidth(44);
    QHBoxLayout* readoutLayout = SettingsControls::row(readoutFrame, 0);
    readoutLayout->addStretch(1);
    readoutLayout->addWidget(m_opacityReadout);
    // Only the setting is written here. The readout follows when panelOpacityChanged calls
    // refreshOpacity(). The conversion to double matters, as integer division would give 0 for
    // every position below the maximum.
    connect(m_opacity, &QSlider::valueChanged, this,
            [this](int position) { m_settings.setPanelOpacity(double(position) / sliderScale); });
    opacityLayout->addWidget(text(L("Floating window opacity"), Role::Body, VeltoTheme::textPrimary(), false), 0,
                             Qt::AlignVCenter);
    opacityLayout->addWidget(m_opacity, 1, Qt::AlignVCenter);
    opacityLayout->addWidget(readoutFrame, 0, Qt::AlignVCenter);
    rows.add(opacityLine);
    addSection(section);

    // All three settings lead to one refresh, because whether the edge control is enabled depends
    // on the flag and the style together.
    connect(&m_settings, &AppSettings::showCapsuleChanged, this, &GeneralTab::refreshCapsuleControls);
    connect(&m_settings, &AppSettings::capsuleStyleChanged, this, &GeneralTab::refreshCapsuleControls);
    connect(&m_settings, &AppSettings::capsuleDockEdgeChanged, this, &GeneralTab::refreshCapsuleControls);
    connect(&m_settings, &AppSettings::panelOpacityChanged, this, &GeneralTab::refreshOpacity);
    // Run once by hand: the controls were built without their enabled state, and the slider and
    // readout without a value.
    refreshCapsuleControls();
    refreshOpacity();
}

void GeneralTab::addQuickTriggerSection()
{
    auto* section = new VeltoSettingsSection(L("Quick trigger and reading experience"));
    SectionRows rows(section);
    // Kept as a member because its subtitle names the hotkey and is rewritten whenever that
    // changes.
    m_inPlaceRow = new VeltoSettingsRow(
        L("In-place translation of input box"), inPlaceSubtitle(m_settings),
        boundSwitch(m_settings, this, L("In-place translation of input box"), &AppSettings::inputInPlaceEnabled,
                    &AppSettings::setInputInPlaceEnabled, &AppSettings::inputInPlaceEnabledChanged));
    rows.add(m_inPlaceRow);
    connect(&m_settings, &AppSettings::hotkeyInputInPlaceChanged, this, &GeneralTab::refreshInPlaceSubtitle);
    refreshInPlaceSubtitle();

    // One entry describes a complete row, its texts and the three AppSettings members behind the
    // switch. A further plain flag needs just another entry in the table.
    struct Flag {
        QString title;
        QString subtitle;
        BoolGetter get;
        BoolSetter set;
        BoolSignal changed;
    };
    const Flag flags[] = {
        {L("Double click Ctrl+C to quickly translate the clipboard"),
         L("Press Ctrl+C twice in succession in other applications, and the translation card will pop up immediately. "
           "You can quickly check the translation without having to constantly draw entries."),
         &AppSettings::doubleCmdCTranslateEnabled, &AppSettings::setDoubleCmdCTranslateEnabled,
         &AppSettings::doubleCmdCTranslateEnabledChanged},
        {L("Input translation shows back translation verification"),
         L("After using Alt+Enter to generate a foreign language reply, the translation will be automatically "
           "back-translated and compared to confirm that the tone and meaning are correct before inserting."),
         &AppSettings::inputBackTranslationEnabled, &AppSettings::setInputBackTranslationEnabled,
         &AppSettings::inputBackTranslationEnabledChanged},
        {L("Automatically switch to dictionary mode when selecting a word"),
         L("When you select 1-2 words or phrases, additional phonetic symbols (supporting American/British "
           "pronunciation), part-of-speech definitions, collocations, and bilingual examples are displayed."),
         &AppSettings::autoDictionaryMode, &AppSettings::setAutoDictionaryMode, &AppSettings::autoDictionaryModeChanged},
        {L("Screenshot OCR intelligently merge paragraph breaks"),
         L("Automatically merge hard line breaks and English hyphen breakers in papers/webpage screenshots, and "
           "recognize the double-column layout order."),
         &AppSettings::ocrSmartUnwrap, &AppSettings::setOcrSmartUnwrap, &AppSettings::ocrSmartUnwrapChanged},
    };
    // The table is local and ends with this method. That is enough, because boundSwitch() copies
    // the member pointers into its connections. The title doubles as the switch's label.
    for (const Flag& flag : flags) {
        rows.add(new VeltoSettingsRow(flag.title, flag.subtitle,
                                      boundSwitch(m_settings, this, flag.title, flag.get, flag.set, flag.changed)));
    }
    addSection(section);
}

void GeneralTab::addInjectionSection()
{
    auto* section = new VeltoSettingsSection(L("Web page in-place comparison style"));
    auto* body = new QWidget;
    QVBoxLayout* layout = SettingsControls::column(body, 8);
    layout->addWidget(text(L("Injection method"), Role::Body, VeltoTheme::textPrimary(), false));
    // A button group is exclusive by default, so checking one option unchecks the others.
    m_injectStyle = new QButtonGroup(body);
    for (const InjectStyle& style : InjectStyle::allCases()) {
        auto* option = new QRadioButton(style.displayName());
        option->setFont(VeltoTypography::body());
        option->setChecked(style == m_settings.injectStyle());
        // The id is the style's index(), and the click handler uses it as a position in
        // allCases(). The two numberings must stay the same, or a click would store a different
        // style from the one shown.
        m_injectStyle->addButton(option, style.index());
        layout->addWidget(option);
    }
    // idClicked comes from clicks and not from setChecked(). The update from the settings below
    // thus causes no second write and needs no blocker.
    connect(m_injectStyle, &QButtonGroup::idClicked, this, [this](int index) {
        m_settings.setInjectStyle(InjectStyle::allCases().at(index));
    });
    connect(&m_settings, &AppSettings::injectStyleChanged, this, [this](const InjectStyle& style) {
        // button() returns nullptr for an id that is not in the group, and the options then stay
        // as they are.
        if (QAbstractButton* option = m_injectStyle->button(style.index()))
            option->setChecked(true);
    });
    VeltoText* note = text(L("Translation mode only updates text nodes; web page events and form states are retained when "
                             "restoring. Text growth in bilingual mode may change line wrapping."),
                           Role::Caption, VeltoTheme::textSecondary());
    note->setLineSpacing(3);
    layout->addWidget(note);
    section->addRow(body);
    addSection(section);
}

// Shows the new code and restarts the application if it differs from the last one handled. The
// picker is updated first, so it is right even when no restart follows.
void GeneralTab::interfaceLanguageChanged(const QString& code)
{
    SettingsControls::select(m_interfaceLanguage, code);
    if (code == m_shownInterfaceLanguage)
        return;
    // Recorded before the relaunch, so one change causes one attempt. Going from "en" to "de"
    // relaunches, and a second signal with "de" returns above. If the start failed, choosing "en"
    // again counts as a new change.
    m_shownInterfaceLanguage = code;
    // The new language takes effect in a new instance; a failed start is logged and this one
    // carries on in the old language.
    AppRelauncher::relaunch();
}

// Brings both capsule controls in line with the settings. With the capsule hidden both are
// disabled; shown in the pill style both are enabled; shown in another style only the style
// control is.
void GeneralTab::refreshCapsuleControls()
{
    const bool shown = m_settings.showCapsule();
    m_style->setSelection(m_settings.capsuleStyle().rawValue());
    m_edge->setSelection(m_settings.capsuleDockEdge().rawValue());
    m_style->setEnabled(shown);
    // Only the capsule docks at an edge; the pet roams.
    m_edge->setEnabled(shown && m_settings.capsuleStyle() == CapsuleStyle::pill);
}

// Moves the slider and the readout to the stored opacity. The readout is made from the stored
// value and not from the slider's position, so rounding to a position does not affect it.
void GeneralTab::refreshOpacity()
{
    const double opacity = m_settings.panelOpacity();
    {
        // Without the blocker the rounded or clamped position would be written back. A stored
        // opacity of 0.3, for instance, puts the handle at its left end, and the signal would
        // raise the setting to one half.
        const QSignalBlocker blocker(m_opacity);
        // Rounded to the nearest position, because a product such as 0.57 * 100 lies just below 57
        // in binary and a plain cast would give 56.
        m_opacity->setValue(int(std::lround(opacity * sliderScale)));
    }
    m_opacityReadout->setText(opacityText(opacity));
}

void GeneralTab::refreshInPlaceSubtitle()
{
    // The row may have no subtitle view, and then there is nothing to update.
    if (VeltoText* subtitle = m_inPlaceRow->subtitleView())
        subtitle->setText(inPlaceSubtitle(m_settings));
}
#include "moc_GeneralTab.cpp"
