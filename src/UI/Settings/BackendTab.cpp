/*
 * Builds the settings page that picks the engine mode, edits the endpoint, style and glossary, and
 * probes what the chosen model can do. Typed text goes into the drafts object, which holds it
 * until a flush, while pickers and switches write to the preferences at once and are set again by
 * their change signals. The part below the mode control is thrown away and rebuilt whenever the
 * mode changes, so the refresh methods test their widget pointers first. A test flushes the
 * drafts, runs as a coroutine that may outlive the page, and stores its report in the preferences,
 * whose signal redraws the capability card.
 */
#include "UI/Settings/BackendTab.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "Translate/Engines/ChatEndpointClient.h"
#include "Translate/Engines/OpenAICompatibleProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/CapabilityBadge.h"
#include "UI/Settings/EngineDrafts.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "Util/Async/RequestContext.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"

#include <QNetworkAccessManager>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Role = VeltoTypography::Role;
using SettingsControls::text;

namespace {

constexpr int fieldWidth = 380;
// The key field shares its row with the reveal button, so it is 30 narrower: 350 plus the row
// spacing of 6 plus the button style's 24 gives the 380 of the other fields.
constexpr int keyFieldWidth = 350;

// A single-line field that asks for `width` and gives way to a narrower window.
class EndpointField final : public QLineEdit {
public:
    explicit EndpointField(int width)
        : m_width(width)
    {
        // Preferred lets a layout shrink the field below its hint, but also stretch it; the
        // maximum width set next stops the stretching.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMaximumWidth(width);
    }
    QSize sizeHint() const override { return QSize(m_width, QLineEdit::sizeHint().height()); }
    // The least width is a third of the wanted one, in whole numbers: 380 gives 126 and 350 gives
    // 116.
    QSize minimumSizeHint() const override { return QSize(m_width / 3, QLineEdit::minimumSizeHint().height()); }

private:
    int m_width;
};

// The field is returned without a parent, so the caller has to put it into a row or layout that
// takes it over.
QLineEdit* endpointField(const QString& name, const QString& placeholder, int width)
{
    auto* field = new EndpointField(width);
    field->setAccessibleName(name);
    field->setPlaceholderText(placeholder);
    field->setFont(VeltoTypography::mono());
    return field;
}

// Lists the raw values in the order of allCases, which is the order the choices are offered in.
// The controls carry these values, and their callbacks turn them back into the enum with
// fromRawValue.
template <typename Enum>
QVariantList rawValues()
{
    QVariantList values;
    for (const Enum& value : Enum::allCases())
        values.append(value.rawValue());
    return values;
}

template <typename Enum>
QString displayName(const QVariant& raw)
{
    const std::optional<Enum> value = Enum::fromRawValue(raw.toString());
    // A raw value that matches no case is shown as it stands, so the control never has a choice
    // without a label for that reason.
    return value ? value->displayName() : raw.toString();
}

QString engineSubtitle(const EngineMode& mode)
{
    return mode.subtitle();
}

// A rounded panel in one of the theme's surfaces with a hairline edge.
class RoundedPanel final : public QWidget {
public:
    RoundedPanel(const VeltoTheme::DynamicColor& fill, double radius, double edge)
        : m_fill(fill)
        , m_radius(radius)
        , m_edge(edge)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the outline is pulled in by half the edge; otherwise
        // its outer half would fall outside the widget and be cut off. An edge of 0.75 insets each
        // side by 0.375.
        const QRectF area = QRectF(rect()).adjusted(m_edge / 2, m_edge / 2, -m_edge / 2, -m_edge / 2);
        // Colours are resolved at each paint and not kept, so a repaint uses whatever the theme
        // gives for this widget at that moment.
        painter.setBrush(m_fill.resolve(this));
        painter.setPen(QPen(VeltoTheme::hairline().resolve(this), m_edge));
        painter.drawRoundedRect(area, m_radius, m_radius);
    }

private:
    VeltoTheme::DynamicColor m_fill;
    double m_radius;
    double m_edge;
};

// The badges in a line, or in a column when the line does not fit.
QWidget* badgeArrangement(const std::optional<LLMCapabilityReport>& report, bool horizontal)
{
    auto* box = new QWidget;
    // The casts are needed because a horizontal and a vertical layout pointer have no common type
    // the conditional operator could choose by itself.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(SettingsControls::row(box, 7))
                                    : static_cast<QBoxLayout*>(SettingsControls::column(box, 7));
    // Each call makes its own badges, since a widget can sit in only one layout and the line and
    // the column both exist at the same time.
    for (CapabilityBadge* badge : BackendTab::capabilityBadges(report))
        layout->addWidget(badge, 0, horizontal ? Qt::AlignVCenter : Qt::AlignLeft);
    // In a line the trailing stretch takes the spare width and keeps the badges together at the
    // left; in a column each badge is aligned left on its own.
    if (horizontal)
        layout->addStretch(1);
    return box;
}

} // namespace

// The order of construction matters: the drafts must exist before the mode section is built,
// because a custom section fills its fields from them, and the mode control must exist before the
// handler that updates it is connected.
BackendTab::BackendTab(AppSettings& settings, AccountSessionStore& account, std::shared_ptr<UiClock> clock,
                       QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_settings(settings)
    , m_account(account)
    , m_drafts(new EngineDrafts(settings, std::move(clock), true, this))
{
    setObjectName(QStringLiteral("backendTab"));
    addSection(makeEngineModeSection());

    auto* host = new QWidget;
    // This holder stays on the page for good, so a rebuilt mode section comes back in the same
    // place between the mode control and the translation style.
    m_modeHost = SettingsControls::column(host, 0);
    addSection(host);
    // This runs before the glossary editor is created, which is why showDrafts tests that pointer
    // before using it.
    rebuildModeSection();

    // 3. Translation style.
    auto* styleSection = new VeltoSettingsSection(L("Translation style"));
    m_style = SettingsControls::picker(L("Translation style"), 220);
    SettingsControls::fill(m_style, rawValues<LLMStyle>(), &displayName<LLMStyle>, m_settings.llmStyle().rawValue());
    // A choice is written to the preferences at once, without going through the drafts. A raw
    // value that matches no style is ignored.
    SettingsControls::onChosen(m_style, this, [this](const QVariant& raw) {
        if (const auto style = LLMStyle::fromRawValue(raw.toString()))
            m_settings.setLlmStyle(*style);
    });
    connect(&m_settings, &AppSettings::llmStyleChanged, m_style,
            [this](const LLMStyle& style) { SettingsControls::select(m_style, style.rawValue()); });
    styleSection->addRow(new VeltoSettingsRow(L("Translation style"), std::nullopt, m_style));
    addSection(styleSection);

    // 4. Glossary.
    auto* glossarySection = new VeltoSettingsSection(L("Glossary (valid only for LLM)"));
    auto* glossaryBox = new QWidget;
    QVBoxLayout* glossaryLayout = SettingsControls::column(glossaryBox, 8);
    glossaryLayout->addWidget(text(L("One line per line, format \"original text = translation\". Lines starting with # "
                                     "are ignored."),
                                   Role::Caption, VeltoTheme::textSecondary()));
    auto* frame = new RoundedPanel(VeltoTheme::textSurface(), 8, 1);
    QVBoxLayout* frameLayout = SettingsControls::column(frame, 0);
    // The margin equals the panel's edge of 1, so the editor does not cover the hairline drawn
    // around it.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_glossary = new QPlainTextEdit;
    m_glossary->setAccessibleName(L("Glossary (valid only for LLM)"));
    m_glossary->setFont(VeltoTypography::mono());
    m_glossary->setFrameShape(QFrame::NoFrame);
    // The viewport and the style sheet are both kept from painting a background, so that the
    // rounded panel's fill shows through with its corners intact.
    m_glossary->viewport()->setAutoFillBackground(false);
    m_glossary->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_glossary->document()->setDocumentMargin(8);
    m_glossary->setMinimumHeight(96);
    frameLayout->addWidget(m_glossary);
    glossaryLayout->addWidget(frame);
    // This signal also fires when code replaces the text, unlike textEdited on the single-line
    // fields, so showDrafts has to block it while it fills the editor.
    connect(m_glossary, &QPlainTextEdit::textChanged, this,
            [this] { m_drafts->setGlossary(m_glossary->toPlainText()); });
    glossarySection->addRow(glossaryBox);
    addSection(glossarySection);

    // Handles a mode change from either source, the segmented control or the switch button in the
    // cloud section: both only write the preference, and the page follows from here.
    connect(&m_settings, &AppSettings::engineModeChanged, this, [this](const EngineMode& mode) {
        m_engineMode->setSelection(mode.rawValue());
        m_engineSubtitle->setText(engineSubtitle(mode));
        rebuildModeSection();
    });
    // Sign-in, sign-out and the gateway change what the cloud section says.
    connect(&m_account, &AccountSessionStore::profileChanged, this, [this] {
        // Only the cloud section shows account data. Skipping the rebuild in custom mode keeps the
        // fields the user may be typing in.
        if (m_cloudSection)
            rebuildModeSection();
    });
    connect(&m_account, &AccountSessionStore::customGatewayOverrideURLChanged, this, [this] {
        if (m_cloudSection)
            rebuildModeSection();
    });
    // Whether a test may run is asked of the drafts, so each change to them can enable or disable
    // the test button.
    connect(m_drafts, &EngineDrafts::draftsChanged, this, &BackendTab::refreshTestControls);
    connect(m_drafts, &EngineDrafts::keyFailureChanged, this, &BackendTab::refreshKeyFailure);
    // The card compares the stored report with the stored address and model.
    connect(&m_settings, &AppSettings::llmCapabilityReportChanged, this, &BackendTab::refreshCapabilityCard);
    connect(&m_settings, &AppSettings::openAIBaseURLChanged, this, &BackendTab::refreshCapabilityCard);
    connect(&m_settings, &AppSettings::openAIModelChanged, this, &BackendTab::refreshCapabilityCard);
}

// The drafts object is a child of this widget, and children are deleted only after this body has
// run, so it can still be used here.
BackendTab::~BackendTab()
{
    // Whatever was typed in the last quarter second is not lost with the tab.
    if (m_drafts->hasPendingWrite())
        m_drafts->flush();
}

void BackendTab::showEvent(QShowEvent* event)
{
    VeltoSettingsPage::showEvent(event);
    // The drafts are loaded before they are shown, because showDrafts only copies what the drafts
    // hold into the fields.
    m_drafts->load();
    showDrafts();
}

void BackendTab::hideEvent(QHideEvent* event)
{
    VeltoSettingsPage::hideEvent(event);
    // Leaving the tab writes the drafts right away, so other parts of the program do not have to
    // wait for the delayed write.
    m_drafts->flush();
}

QWidget* BackendTab::makeEngineModeSection()
{
    auto* section = new VeltoSettingsSection(L("Engine mode"));
    auto* box = new QWidget;
    QVBoxLayout* layout = SettingsControls::column(box, 8);
    m_engineMode = new VeltoSegmentedControl(rawValues<EngineMode>(), m_settings.engineMode().rawValue(),
                                             &displayName<EngineMode>, false, false);
    m_engineMode->setAccessibleName(L("Engine mode"));
    // Only the preference is set here. The subtitle and the section below change when
    // engineModeChanged comes back to the handler in the constructor.
    connect(m_engineMode, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& raw) {
        if (const auto mode = EngineMode::fromRawValue(raw.toString()))
            m_settings.setEngineMode(*mode);
    });
    layout->addWidget(m_engineMode, 0, Qt::AlignLeft);
    m_engineSubtitle = text(engineSubtitle(m_settings.engineMode()), Role::Caption, VeltoTheme::textSecondary());
    m_engineSubtitle->setLineSpacing(3);
    layout->addWidget(m_engineSubtitle);
    section->addRow(box);
    return section;
}

// Replaces the section that depends on the mode. State that must survive this, such as a running
// test, its last status and whether the key is revealed, is kept in members of the tab that are
// not reset here.
void BackendTab::rebuildModeSection()
{
    if (m_modeSection) {
        // Later: the change may come from a button of the section being replaced.
        m_modeSection->hide();
        m_modeSection->deleteLater();
    }
    // These widgets belong to the old section and go with it, so the pointers are only cleared.
    // Null is also how the refresh methods know that a control is not on the page in the present
    // mode.
    m_cloudSection = nullptr;
    m_customSection = nullptr;
    m_tier = nullptr;
    m_accountLine = nullptr;
    m_cloudBanner = nullptr;
    m_byok = nullptr;
    m_baseURL = m_model = m_key = nullptr;
    m_clearKeyNote = nullptr;
    m_reveal = nullptr;
    m_keyColumn = nullptr;
    m_keyBanner = nullptr;
    m_thinking = nullptr;
    m_testButton = nullptr;
    m_status = nullptr;
    m_cardLayout = nullptr;
    m_stamp = nullptr;
    m_badges = nullptr;
    m_cardNote = nullptr;
    // Every mode other than the managed cloud gets the custom section. One of the two section
    // pointers is set and the other stays null.
    if (m_settings.engineMode() == EngineMode::managedCloud)
        m_modeSection = m_cloudSection = makeCloudSection();
    else
        m_modeSection = m_customSection = makeCustomSection();
    m_modeHost->addWidget(m_modeSection);
}

// Builds the cloud section: the routing preset, an account row when there is a profile, and a
// warning with a way out when the cloud cannot be used yet.
QWidget* BackendTab::makeCloudSection()
{
    auto* section = new VeltoSettingsSection(L("Veltora Cloud"));
    m_tier = new VeltoSegmentedControl(rawValues<CloudSpeedTier>(), m_settings.cloudTier().rawValue(),
                                       &displayName<CloudSpeedTier>, true, false);
    m_tier->setAccessibleName(L("Routing preset"));
    auto* tierRow = new VeltoSettingsRow(L("Routing preset"), m_settings.cloudTier().detail(), m_tier);
    connect(m_tier, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& raw) {
        if (const auto tier = CloudSpeedTier::fromRawValue(raw.toString()))
            m_settings.setCloudTier(*tier);
    });
    connect(&m_settings, &AppSettings::cloudTierChanged, tierRow, [this, tierRow](const CloudSpeedTier& tier) {
        m_tier->setSelection(tier.rawValue());
        if (tierRow->subtitleView())
            tierRow->subtitleView()->setText(tier.detail());
    });
    section->addRow(tierRow);

    if (const std::optional<AccountProfile>& profile = m_account.profile()) {
        section->addRow(new SettingsDivider);
        m_accountLine = text(profile->email + QStringLiteral(" · ") + profile->plan().displayName(), Role::BodyMedium,
                             VeltoTheme::textSecondary(), false);
        section->addRow(new VeltoSettingsRow(L("Account"), std::nullopt, m_accountLine));
    }

    const QString gateway = m_account.effectiveGatewayBaseURL();
    // The warning is left out only when the user is signed in and a gateway is known. A missing
    // gateway is reported first: someone signed out with no gateway reads about the gateway, and
    // about signing in only once there is one.
    if (!(m_account.isSignedIn() && !gateway.isEmpty())) {
        section->addRow(new SettingsDivider);
        auto* box = new QWidget;
        QVBoxLayout* layout = SettingsControls::column(box, 10);
        const QString message =
            gateway.isEmpty()
                ? L("Cloud gateway URL is not configured in this build yet. You can switch to Custom Model (BYOK) "
                    "anytime, or enter a staging gateway URL in Settings → Account.")
                : L("Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).");
        m_cloudBanner = new VeltoInlineBanner(VeltoInlineBanner::Tone::Warning, message);
        layout->addWidget(m_cloudBanner);
        m_byok = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Switch to Custom Model (BYOK)"));
        m_byok->setObjectName(QStringLiteral("backendSwitchByokButton"));
        m_byok->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Changing the mode rebuilds the section this button sits in while its click is still
        // being handled, so the old section must not be deleted on the spot.
        connect(m_byok, &QAbstractButton::clicked, this, [this] { m_settings.setEngineMode(EngineMode::customBYOK); });
        layout->addWidget(m_byok, 0, Qt::AlignLeft);
        section->addRow(box);
    }
    return section;
}

// Builds the form for the user's own endpoint. The fields start empty and are filled by showDrafts
// at the end, when the rows, the key field and the test button all exist.
QWidget* BackendTab::makeCustomSection()
{
    auto* section = new VeltoSettingsSection(L("LLM (OpenAI compatible: OpenAI / DeepSeek / Qwen / Kimi / Ollama…)"));
    SettingsControls::SectionRows rows(section);

    m_baseURL = endpointField(QStringLiteral("Base URL"), AppSettings::defaultOpenAIBaseURL, fieldWidth);
    m_baseURL->setObjectName(QStringLiteral("baseURLField"));
    connect(m_baseURL, &QLineEdit::textEdited, m_drafts, &EngineDrafts::setBaseURL);
    // Return writes the drafts at once instead of waiting for the delayed write.
    connect(m_baseURL, &QLineEdit::returnPressed, m_drafts, &EngineDrafts::flush);
    rows.add(new VeltoSettingsRow(QStringLiteral("Base URL"), std::nullopt, m_baseURL));
    // Plain http to another machine is allowed (a company gateway may be one), but not silently.
    m_clearKeyNote = text(L("This address is plain http:// to another machine: the key is sent unencrypted."),
                          Role::Caption, VeltoTheme::warning());
    m_clearKeyNote->setObjectName(QStringLiteral("clearKeyNote"));
    m_clearKeyNote->setVisible(false);
    rows.add(m_clearKeyNote);
    // Uses textChanged and not textEdited, so the note also follows an address that showDrafts
    // puts in. The connection is made before that first fill, so a stored plain http address
    // brings up the note straight away.
    connect(m_baseURL, &QLineEdit::textChanged, m_clearKeyNote, [this](const QString& address) {
        m_clearKeyNote->setVisible(ChatEndpointClient::sendsKeyInClear(address));
    });

    m_model = endpointField(L("Model"), QStringLiteral("gpt-4o-mini"), fieldWidth);
    m_model->setObjectName(QStringLiteral("modelField"));
    connect(m_model, &QLineEdit::textEdited, m_drafts, &EngineDrafts::setModel);
    connect(m_model, &QLineEdit::returnPressed, m_drafts, &EngineDrafts::flush);
    rows.add(new VeltoSettingsRow(L("Model"), std::nullopt, m_model));

    rows.add(makeKeyRow());

    m_thinking = SettingsControls::switchControl(L("Turn off model inference to speed up (thinking: disabled)"),
                                                 m_settings.llmDisableThinking());
    connect(m_thinking, &QAbstractButton::toggled, this, [this](bool on) { m_settings.setLlmDisableThinking(on); });
    connect(&m_settings, &AppSettings::llmDisableThinkingChanged, m_thinking, [this](bool on) {
        // Without the blocker, setChecked would emit toggled and send the value back to the
        // preferences it has just come from.
        const QSignalBlocker blocker(m_thinking);
        m_thinking->setChecked(on);
    });
    rows.add(new VeltoSettingsRow(
        L("Turn off model inference to speed up (thinking: disabled)"),
        L("According to actual measurements, the speed can be increased by about 3 times. If the endpoint used does "
          "not accept this parameter, it will be automatically removed and retried without manual shutdown."),
        m_thinking));

    rows.add(makeTestRow());
    section->addRow(makeCapabilityCard());
    showDrafts();
    return section;
}

QWidget* BackendTab::makeKeyRow()
{
    auto* keyBox = new QWidget;
    QHBoxLayout* keyLayout = SettingsControls::row(keyBox, 6);
    m_key = endpointField(QStringLiteral("API Key"),
                          QStringLiteral("sk-…") + L(" (Native interfaces such as Ollama can be left blank)"),
                          keyFieldWidth);
    m_key->setObjectName(QStringLiteral("keyField"));
    // The choice to reveal the key is kept in the tab, so a field made by a later rebuild opens in
    // the same state.
    m_key->setEchoMode(m_showAPIKey ? QLineEdit::Normal : QLineEdit::Password);
    connect(m_key, &QLineEdit::textEdited, m_drafts, &EngineDrafts::setAPIKey);
    connect(m_key, &QLineEdit::returnPressed, m_drafts, &EngineDrafts::flush);
    keyLayout->addWidget(m_key, 1);
    m_reveal = new VeltoButton(IconButtonStyle{false, 24, 6});
    m_reveal->setObjectName(QStringLiteral("revealKeyButton"));
    m_reveal->setSymbolColor(VeltoTheme::textSecondary());
    m_reveal->setLabelFont(VeltoTypography::font(Role::Caption));
    // Sets the icon, tooltip, accessible name and echo mode together from one flag, so the button
    // cannot offer to show a key that is already visible.
    auto refreshReveal = [this] {
        m_reveal->setSymbol(m_showAPIKey ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
        m_reveal->setToolTip(m_showAPIKey ? L("Hide API key") : L("Show API key"));
        m_reveal->setAccessibleName(m_reveal->toolTip());
        m_key->setEchoMode(m_showAPIKey ? QLineEdit::Normal : QLineEdit::Password);
    };
    refreshReveal();
    connect(m_reveal, &QAbstractButton::clicked, this, [this, refreshReveal] {
        m_showAPIKey = !m_showAPIKey;
        refreshReveal();
    });
    keyLayout->addWidget(m_reveal, 0, Qt::AlignVCenter);

    // The key row, and under it what the keyring said when it refused the key.
    auto* box = new QWidget;
    m_keyColumn = SettingsControls::column(box, 8);
    m_keyColumn->addWidget(new VeltoSettingsRow(
        QStringLiteral("API Key"), L("API keys are stored encrypted in the system keyring (Secret Service)."), keyBox));
    // A failure reported before this row was built is still held by the drafts, so the banner is
    // brought up here as well as on the signal.
    refreshKeyFailure();
    return box;
}

// Makes the banner match the drafts' present failure: the old one is removed in any case, and a
// new one is added only if there is a reason to show.
void BackendTab::refreshKeyFailure()
{
    // The failure signal can arrive in cloud mode, when there is no key row to put a banner in.
    if (!m_keyColumn)
        return;
    if (m_keyBanner) {
        m_keyBanner->hide();
        m_keyBanner->deleteLater();
        m_keyBanner = nullptr;
    }
    if (const std::optional<QString> reason = m_drafts->keyFailure()) {
        m_keyBanner = new VeltoInlineBanner(
            VeltoInlineBanner::Tone::Warning,
            Lf("The system keyring did not save the API key, so the key saved before stays in use: %1$@. Veltora Pro "
               "tries again at your next change.",
               *reason));
        m_keyBanner->setObjectName(QStringLiteral("keyFailureBanner"));
        m_keyColumn->addWidget(m_keyBanner);
    }
}

QWidget* BackendTab::makeTestRow()
{
    auto* box = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(box, 10);
    m_testButton = SettingsControls::secondaryButton(L("Test connection and model capabilities"));
    m_testButton->setObjectName(QStringLiteral("testButton"));
    connect(m_testButton, &QAbstractButton::clicked, this, &BackendTab::testLLM);
    layout->addWidget(m_testButton, 0, Qt::AlignVCenter);
    m_status = text(QString(), Role::Caption, VeltoTheme::textSecondary());
    // A visible status line shares the spare width with the stretch after it at 10 to 1. When it
    // is hidden, the stretch gets all of it.
    layout->addWidget(m_status, 10, Qt::AlignVCenter);
    // Keeps the button at the leading edge while there is no status line.
    layout->addStretch(1);
    // Sets the button and status from the tab's own state, so a section rebuilt during a test
    // shows that test as still running.
    refreshTestControls();
    return box;
}

QWidget* BackendTab::makeCapabilityCard()
{
    auto* card = new RoundedPanel(VeltoTheme::surfaceMuted(), 10, 0.75);
    card->setObjectName(QStringLiteral("capabilityCard"));
    m_cardLayout = SettingsControls::column(card, 8);
    m_cardLayout->setContentsMargins(12, 12, 12, 12);
    auto* header = new QWidget;
    QHBoxLayout* headerLayout = SettingsControls::row(header, 8);
    headerLayout->addWidget(text(L("Model capability (actual measurement)"), Role::Micro, VeltoTheme::textPrimary(), false));
    headerLayout->addStretch(1);
    m_stamp = text(QString(), Role::Micro, VeltoTheme::textTertiary(), false);
    headerLayout->addWidget(m_stamp);
    m_cardLayout->addWidget(header);
    m_cardNote = text(QString(), Role::Caption, VeltoTheme::textSecondary());
    m_cardNote->setLineSpacing(3);
    m_cardLayout->addWidget(m_cardNote);
    // The badges are not made here: the refresh creates them and puts them between the header and
    // the note.
    refreshCapabilityCard();
    return card;
}

void BackendTab::refreshCapabilityCard()
{
    if (!m_cardLayout)
        return;
    // Without a report the card still shows its badges, with the states of an empty report and a
    // note saying that a test is needed.
    const std::optional<LLMCapabilityReport> report = m_settings.currentLLMCapabilityReport();
    if (report) {
        const QLocale locale(InterfaceLanguage::currentCode());
        // The test time is shown in the computer's local time zone, and in the short format of the
        // interface language, not of the system.
        const QDateTime tested = report->testedAt.toDateTime().toLocalTime();
        m_stamp->setText(locale.toString(tested.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                         + locale.toString(tested.time(), QLocale::ShortFormat));
        m_cardNote->setText(L("Capabilities come from actual requests for the current interface. Hover over a failed "
                              "item to see why."));
    } else {
        m_stamp->setText(L("To be tested"));
        m_cardNote->setText(L("After clicking the button above, small requests will be used to verify each item; you "
                              "need to re-check after modifying the Base URL or model."));
    }
    // There is nothing to remove on the first refresh after a rebuild. Later the old badges are
    // hidden at once, so they take no space while they wait for deletion.
    if (m_badges) {
        m_badges->hide();
        m_badges->deleteLater();
    }
    m_badges = new FirstFitLayout;
    // The line is added first and the column second, so the column serves only where the line is
    // too wide.
    m_badges->addArrangement(badgeArrangement(report, true));
    m_badges->addArrangement(badgeArrangement(report, false));
    // Index 1 is just below the header. The note, added earlier at that index, moves down and
    // stays last.
    m_cardLayout->insertWidget(1, m_badges);
}

QList<CapabilityBadge*> BackendTab::shownBadges() const
{
    if (!m_badges || !m_badges->current())
        return {};
    // Only the arrangement in use is searched. Searching the whole layout widget would return both
    // sets, eight badges instead of four.
    return m_badges->current()->findChildren<CapabilityBadge*>();
}

QList<CapabilityBadge*> BackendTab::capabilityBadges(const std::optional<LLMCapabilityReport>& report)
{
    const LLMCapabilityReport none;
    // With no report a default one stands in, so the four badges are made in either case.
    const LLMCapabilityReport& shown = report ? *report : none;
    // Looks up the explanation stored under a capability's key; a missing entry gives no detail,
    // not an empty text.
    auto detail = [&](const char* key) -> std::optional<QString> {
        const auto found = shown.details.constFind(QLatin1String(key));
        if (found == shown.details.cend())
            return std::nullopt;
        return *found;
    };
    // The badges have no parent yet, and the caller must place them in a layout. The one for text
    // generation is given no detail.
    return {
        new CapabilityBadge(L("Text generation"), QStringLiteral("text.bubble"), shown.text, std::nullopt),
        new CapabilityBadge(L("Visual understanding"), QStringLiteral("photo"), shown.vision, detail("vision")),
        new CapabilityBadge(L("Structured output"), QStringLiteral("curlybraces"), shown.structuredOutput,
                            detail("structuredOutput")),
        new CapabilityBadge(L("Close reasoning"), QStringLiteral("bolt"), shown.thinkingDisabled,
                            detail("thinkingDisabled")),
    };
}

void BackendTab::showDrafts()
{
    if (!m_baseURL)
        return;
    // The fields show the drafts; only the user's typing reports back.
    auto show = [](QLineEdit* field, const QString& value) {
        // Setting the text of a line edit moves the cursor to the end and clears its undo history,
        // so a field that already matches is left alone.
        if (field->text() != value)
            field->setText(value);
    };
    show(m_baseURL, m_drafts->baseURL());
    show(m_model, m_drafts->model());
    show(m_key, m_drafts->apiKey());
    if (m_glossary && m_glossary->toPlainText() != m_drafts->glossary()) {
        // Replacing the text emits textChanged, which would report the loaded glossary to the
        // drafts as if the user had typed it.
        const QSignalBlocker blocker(m_glossary);
        m_glossary->setPlainText(m_drafts->glossary());
    }
    refreshTestControls();
}

bool BackendTab::llmTestAllowed() const
{
    return m_drafts->testAllowed();
}

void BackendTab::refreshTestControls()
{
    // In cloud mode there is no test button. A result that arrives then stays in the members and
    // is shown when the custom section is built again.
    if (!m_testButton)
        return;
    m_testButton->setText(m_testing ? L("Testing text, visual and interface capabilities...")
                                    : L("Test connection and model capabilities"));
    m_testButton->setEnabled(llmTestAllowed() && !m_testing);
    m_status->setVisible(m_llmStatus.has_value());
    m_status->setText(m_llmStatus.value_or(QString()));
    m_status->setColor(testStatusColor());
}

const VeltoTheme::DynamicColor& BackendTab::testStatusColor() const
{
    return m_llmFailed ? VeltoTheme::warning() : VeltoTheme::textSecondary();
}

// Starts a probe of the endpoint as it is typed now, one at a time. The previous status is cleared
// first, so an old result does not stand beside a running test.
void BackendTab::testLLM()
{
    if (m_testing)
        return;
    // The drafts are written before the probe, so the stored address and model that the card
    // compares with the report are the ones being tested.
    m_drafts->flush();
    m_testing = true;
    m_llmStatus.reset();
    m_llmFailed = false;
    refreshTestControls();
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without it. Spaces around the address, key and model are trimmed, so a pasted " sk-1 " is
    // sent as "sk-1".
    runTest(QPointer<BackendTab>(this), &m_settings, m_drafts->baseURL().trimmed(), m_drafts->apiKey().trimmed(),
            m_drafts->model().trimmed());
}

// The strings are taken by value because the coroutine goes on after testLLM has returned. The tab
// may be closed meanwhile, so it is held by a QPointer and checked after the wait; the preferences
// are a plain pointer and must outlive the probe.
QCoro::Task<> BackendTab::runTest(QPointer<BackendTab> self, AppSettings* settings, QString baseURL, QString key,
                                  QString model)
{
    std::optional<LLMCapabilityReport> report;
    QString failure;
    try {
        QCoro::Task<LLMCapabilityReport> probing =
            OpenAICompatibleProvider::probeCapabilities(baseURL, key, model, NetworkSession::shared(), RequestContext{});
        report = co_await probing;
    } catch (...) {
        // An error thrown by the probe surfaces at the co_await and is turned into text here, so
        // it reaches the status line and does not vanish with the dropped task.
        failure = localizedDescription(std::current_exception());
    }
    if (!report) {
        if (self)
            self->finishTest(failure, true);
        co_return;
    }
    // Stored whether or not the tab is still there.
    settings->setLlmCapabilityReport(*report);
    int confirmed = 0;
    // Only a supported state counts. With text and structured output supported and the other two
    // not, the status reads 2/4.
    for (const LLMCapabilityState& state : {report->text, report->vision, report->structuredOutput, report->thinkingDisabled})
        confirmed += state == LLMCapabilityState::supported ? 1 : 0;
    if (self)
        self->finishTest(Localization::format(L("The connection is normal · %1$@/4 capabilities confirmed"),
                                              {QLocale(InterfaceLanguage::currentCode()).toString(confirmed)},
                                              InterfaceLanguage::currentCode()),
                         false);
}

// Has to run at the end of each test while the tab exists, on failure too: as long as m_testing is
// set, the button stays disabled and testLLM returns at once.
void BackendTab::finishTest(const QString& status, bool failed)
{
    m_testing = false;
    m_llmFailed = failed;
    m_llmStatus = status;
    refreshTestControls();
}
#include "moc_BackendTab.cpp"
