#include "UI/Settings/PermissionsTab.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/CommunityEditionImport.h"
#include "App/BuildInfo.h"
#include "App/Permissions.h"
#include "Capture/Web/BrowserExtensionConnection.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/BrowserExtensionConnectionSection.h"
#include "UI/Settings/BrowserSwitchRow.h"
#include "UI/Settings/CommunityImportSheet.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "UI/Settings/SoftwareUpdateRow.h"
#include "UI/Settings/UpdateAndPrivacyToggles.h"
#include "Util/AppRelauncher.h"
#include "Util/Localization.h"

#include <QCoroFuture>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

using Role = VeltoTypography::Role;

namespace {

// A symbol drawn in a theme colour, named for assistive technologies by its symbol; its "tone"
// names the colour.
class SymbolView final : public QWidget {
public:
    SymbolView(const QString& symbol, const VeltoTheme::DynamicColor& color, const char* tone, int side)
        : m_color(color)
    {
        setFixedSize(side, side);
        setAccessibleName(symbol);
        setProperty("tone", QString::fromLatin1(tone));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VeltoSymbols::paint(painter, accessibleName(), QRectF(rect()), m_color.resolve(this));
    }

private:
    VeltoTheme::DynamicColor m_color;
};

// The self-test's lines on a muted rounded box with a hairline edge.
class ReportBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
        QPainterPath shape;
        shape.addRoundedRect(area, 10, 10);
        painter.fillPath(shape, VeltoTheme::surfaceMuted().resolve(this));
        painter.setPen(QPen(VeltoTheme::hairline().resolve(this), 0.75));
        painter.drawPath(shape);
    }
};

VeltoText* caption(const QString& text, double lineSpacing = 0)
{
    VeltoText* view = SettingsControls::text(text, Role::Caption, VeltoTheme::textSecondary());
    view->setLineSpacing(lineSpacing);
    return view;
}

QHBoxLayout* buttonLine(QWidget* host)
{
    QHBoxLayout* line = SettingsControls::row(host, 8);
    line->setAlignment(Qt::AlignVCenter);
    return line;
}

Platform::PrivacyAccess* privacy()
{
    return Platform::Services::get<Platform::PrivacyAccess>();
}

} // namespace

PermissionsTab::PermissionsTab(AccountSessionStore& account, Seams seams, QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_seams(std::move(seams))
    , m_automationStatus(L("Not tested"))
{
    setObjectName(QStringLiteral("permissionsTab"));
    if (!m_seams.runSelfTest)
        m_seams.runSelfTest = [] { return SelfTest::runAll(false); };
    if (!m_seams.resetPermissions)
        m_seams.resetPermissions = &Permissions::resetStaleTCCPermissions;
    if (!m_seams.clock)
        m_seams.clock = UiClock::system();

    addSection(makeSelfTestSection());
    addSection(makePermissionsSection());
    addSection(makeBrowsersSection());
    addSection(new BrowserExtensionConnectionSection);
    addSection(makeAboutSection(account));
}

PermissionsTab::~PermissionsTab()
{
    if (m_pendingTick)
        m_pendingTick->cancel();
}

QString PermissionsTab::version(const BuildInfo& info)
{
    return info.shortVersion.isEmpty() ? QStringLiteral("1.0") : info.shortVersion;
}

QString PermissionsTab::build(const BuildInfo& info)
{
    return info.buildVersion.isEmpty() ? QStringLiteral("1") : info.buildVersion;
}

bool PermissionsTab::locationWarns(const QString& path)
{
    if (path.contains(QLatin1String("/AppTranslocation/")))
        return true;
    return path.endsWith(QLatin1String(".app")) && !path.startsWith(QLatin1String("/Applications/"));
}

// ---- self-test

VeltoSettingsSection* PermissionsTab::makeSelfTestSection()
{
    auto* section = new VeltoSettingsSection(L("self-test"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 12);
    auto* line = new QWidget;
    QHBoxLayout* lineLayout = buttonLine(line);
    m_selfTestButton = SettingsControls::secondaryButton(L("Run self-test"));
    m_selfTestButton->setObjectName(QStringLiteral("runSelfTestButton"));
    connect(m_selfTestButton, &QAbstractButton::clicked, this, &PermissionsTab::runSelfTest);
    lineLayout->addWidget(m_selfTestButton);
    lineLayout->addStretch(1);
    column->addWidget(line);
    auto* holder = new QWidget;
    m_reportHolder = SettingsControls::column(holder, 0);
    column->addWidget(holder);
    section->addRow(content);
    rebuildReport();
    return section;
}

void PermissionsTab::runSelfTest()
{
    if (m_testing)
        return;
    m_testing = true;
    refreshSelfTestButton();
    runSelfTestTask(this);
}

QCoro::Task<> PermissionsTab::runSelfTestTask(QPointer<PermissionsTab> self)
{
    QList<SelfTest::Line> lines = co_await self->m_seams.runSelfTest();
    if (!self)
        co_return;
    self->m_report = std::move(lines);
    self->m_testing = false;
    self->refreshSelfTestButton();
    self->rebuildReport();
}

void PermissionsTab::refreshSelfTestButton()
{
    m_selfTestButton->setText(m_testing ? L("Running…") : L("Run self-test"));
    m_selfTestButton->setEnabled(!m_testing);
}

void PermissionsTab::rebuildReport()
{
    if (m_reportBox) {
        m_reportBox->hide();
        m_reportBox->deleteLater();
        m_reportBox = nullptr;
    }
    if (m_report.isEmpty())
        return;
    m_reportBox = new ReportBox;
    m_reportBox->setObjectName(QStringLiteral("selfTestReport"));
    QVBoxLayout* lines = SettingsControls::column(m_reportBox, 8);
    lines->setContentsMargins(12, 12, 12, 12);
    for (const SelfTest::Line& result : std::as_const(m_report)) {
        auto* line = new QWidget;
        line->setObjectName(result.name);
        QHBoxLayout* lineLayout = SettingsControls::row(line, 8);
        lineLayout->setAlignment(Qt::AlignTop);
        // A failed check is a warning to look at, not an error of the application.
        SymbolView* symbol = result.ok
                                 ? new SymbolView(QStringLiteral("checkmark.circle.fill"), VeltoTheme::success(), "success", 16)
                                 : new SymbolView(QStringLiteral("xmark.circle.fill"), VeltoTheme::warning(), "warning", 16);
        symbol->setObjectName(QStringLiteral("state"));
        lineLayout->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = new QWidget;
        QVBoxLayout* textLayout = SettingsControls::column(text, 2);
        textLayout->addWidget(SettingsControls::text(result.name, Role::BodyMedium, VeltoTheme::textPrimary()));
        VeltoText* detail = caption(result.detail, 2);
        textLayout->addWidget(detail);
        lineLayout->addWidget(text, 1);
        lines->addWidget(line);
    }
    m_reportHolder->addWidget(m_reportBox);
}

// ---- permissions

VeltoSettingsSection* PermissionsTab::makePermissionsSection()
{
    auto* section = new VeltoSettingsSection(L("System permissions"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 10);
    auto* holder = new QWidget;
    m_rowsHolder = SettingsControls::column(holder, 0);
    column->addWidget(holder);
    column->addWidget(new SettingsDivider);
    m_automationCaption = caption(Lf("Automated testing: %1$@", m_automationStatus));
    m_automationCaption->setObjectName(QStringLiteral("automationStatus"));
    column->addWidget(m_automationCaption);
    section->addRow(content);
    rebuildRows();
    return section;
}

QWidget* PermissionsTab::permissionRow(const QString& name, const QString& detail, std::optional<bool> granted,
                                       std::function<void()> action)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    QHBoxLayout* layout = SettingsControls::row(row, 10);
    SymbolView* symbol = !granted ? new SymbolView(QStringLiteral("questionmark.circle"), VeltoTheme::textSecondary(), "textSecondary", 18)
                         : *granted ? new SymbolView(QStringLiteral("checkmark.circle.fill"), VeltoTheme::success(), "success", 18)
                                    : new SymbolView(QStringLiteral("xmark.circle.fill"), VeltoTheme::danger(), "danger", 18);
    symbol->setObjectName(QStringLiteral("state"));
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* text = new QWidget;
    QVBoxLayout* textLayout = SettingsControls::column(text, 2);
    textLayout->addWidget(SettingsControls::text(name, Role::Body, VeltoTheme::textPrimary()));
    textLayout->addWidget(caption(detail));
    layout->addWidget(text, 1, Qt::AlignVCenter);
    VeltoButton* open = SettingsControls::secondaryButton(L("Open settings"));
    open->setObjectName(QStringLiteral("openSettingsButton"));
    connect(open, &QAbstractButton::clicked, row, [action = std::move(action)] { action(); });
    layout->addWidget(open, 0, Qt::AlignVCenter);
    return row;
}

void PermissionsTab::rebuildRows()
{
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("permissionRows"));
    m_rows->setProperty("tick", m_permissionTick);
    QVBoxLayout* rows = SettingsControls::column(m_rows, 10);

    Platform::PrivacyAccess* access = privacy();
    const bool accessibility = access && access->isAccessibilityTrusted(false);
    const bool screenRecording = access && access->screenCaptureGranted();

    rows->addWidget(permissionRow(Permissions::displayName(Permissions::SettingsPane::automation),
                                  L("Used to run page scripts in Chrome, Chromium and other browsers, to capture text "
                                    "and inject translations in place."),
                                  std::nullopt, [this] { testAutomation(); }));
    rows->addWidget(new SettingsDivider);
    rows->addWidget(permissionRow(Permissions::displayName(Permissions::SettingsPane::accessibility),
                                  L("Used to read text in any App window (universal crawl path)."), accessibility,
                                  [] { Permissions::openAuthorizationSettings(Permissions::SettingsPane::accessibility); }));
    rows->addWidget(new SettingsDivider);
    rows->addWidget(permissionRow(Permissions::displayName(Permissions::SettingsPane::screenRecording),
                                  L("Used for OCR back-up: recognize text locally after intercepting the current window."),
                                  screenRecording, [] {
                                      Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
                                  }));

    const QString path = BuildInfo::current().bundlePath;
    if (locationWarns(path)) {
        rows->addWidget(new SettingsDivider);
        auto* banner = new VeltoInlineBanner(
            VeltoInlineBanner::Tone::Warning,
            Lf("The current running location is not the installed location (%1$@), and the desktop may not keep the "
               "permissions granted to it. Please install Veltora Pro and open the installed copy.",
               path),
            std::nullopt);
        banner->setObjectName(QStringLiteral("locationWarning"));
        rows->addWidget(banner);
        auto* line = new QWidget;
        QHBoxLayout* lineLayout = buttonLine(line);
        VeltoButton* open = SettingsControls::secondaryButton(L("Open application folder"));
        connect(open, &QAbstractButton::clicked, this, [] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(BrowserExtensionConnection::Installation::current().prefix));
        });
        lineLayout->addWidget(open);
        lineLayout->addStretch(1);
        rows->addWidget(line);
    }

    const QString resetTitle = m_resettingPermissions ? L("Resetting...") : QString();
    if (!accessibility || !screenRecording) {
        rows->addWidget(new SettingsDivider);
        auto* banner = new VeltoInlineBanner(
            VeltoInlineBanner::Tone::Warning,
            L("Text in other applications can only be read while the desktop's accessibility switch is on. Click "
              "\"Turn on accessibility\" to turn it on; applications that were already open, Veltora Pro among them, "
              "read their text only after they restart: then click \"Restart the app for permissions to take "
              "effect\"."),
            std::nullopt);
        banner->setObjectName(QStringLiteral("resetBanner"));
        rows->addWidget(banner);
        auto* line = new QWidget;
        QHBoxLayout* lineLayout = buttonLine(line);
        VeltoButton* reset = SettingsControls::secondaryButton(m_resettingPermissions ? resetTitle
                                                                                      : L("Turn on accessibility"));
        reset->setObjectName(QStringLiteral("resetButton"));
        reset->setEnabled(!m_resettingPermissions);
        connect(reset, &QAbstractButton::clicked, this, &PermissionsTab::resetOldPermissions);
        lineLayout->addWidget(reset);
        auto* restart = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Restart the app for permissions to take effect"));
        restart->setObjectName(QStringLiteral("restartButton"));
        connect(restart, &QAbstractButton::clicked, this, [] { AppRelauncher::relaunch(); });
        lineLayout->addWidget(restart);
        lineLayout->addStretch(1);
        rows->addWidget(line);
    } else {
        rows->addWidget(new SettingsDivider);
        auto* link = new VeltoButton(HoverButtonStyle{},
                                     m_resettingPermissions
                                         ? resetTitle
                                         : L("If other applications cannot be read after an update, click here to "
                                             "turn the desktop's accessibility on again."));
        link->setObjectName(QStringLiteral("resetLink"));
        link->setLabelFont(VeltoTypography::caption());
        link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        link->setEnabled(!m_resettingPermissions);
        connect(link, &QAbstractButton::clicked, this, &PermissionsTab::resetOldPermissions);
        rows->addWidget(link, 0, Qt::AlignLeft);
    }

    if (m_resetStatus) {
        VeltoText* status = caption(*m_resetStatus);
        status->setObjectName(QStringLiteral("resetStatus"));
        rows->addWidget(status);
    }
    m_rowsHolder->addWidget(m_rows);
}

void PermissionsTab::testAutomation()
{
    runAutomationTest(this);
}

QCoro::Task<> PermissionsTab::runAutomationTest(QPointer<PermissionsTab> self)
{
    // Each press awaits its own answer; the last to end sets the status.
    const std::optional<QString> failure = co_await Permissions::requestAutomation();
    if (!self)
        co_return;
    self->m_automationStatus = failure ? L("rejected") : L("Authorized");
    self->m_automationCaption->setText(Lf("Automated testing: %1$@", self->m_automationStatus));
}

void PermissionsTab::resetOldPermissions()
{
    if (m_resettingPermissions)
        return;
    m_resettingPermissions = true;
    m_resetStatus = L("Turning on the desktop's accessibility...");
    rebuildRows();
    // The repair runs child processes and waits for them: never on the main thread.
    QPointer<PermissionsTab> self(this);
    QFuture<QString> repair = QtConcurrent::run(m_seams.resetPermissions);
    repair.then(this, [self](const QString& message) {
        if (!self)
            return;
        self->m_resetStatus = message;
        self->m_resettingPermissions = false;
        ++self->m_permissionTick;
        self->rebuildRows();
    });
}

// ---- browsers

VeltoSettingsSection* PermissionsTab::makeBrowsersSection()
{
    auto* section = new VeltoSettingsSection(L("Browser Scripting Permissions"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 10);
    bool first = true;
    for (const BrowserScriptAccess::ManagedBrowser& browser : BrowserScriptAccess::manageable()) {
        if (!first)
            column->addWidget(new SettingsDivider);
        first = false;
        column->addWidget(new BrowserSwitchRow(browser.name, browser.bundleID));
    }
    column->addWidget(new SettingsDivider);
    column->addWidget(caption(L("Open the browser's window that runs page scripts, open a regular webpage in it, then "
                                "check here."),
                              3));
    section->addRow(content);
    return section;
}

// ---- about

VeltoSettingsSection* PermissionsTab::makeAboutSection(AccountSessionStore& account)
{
    auto* section = new VeltoSettingsSection(L("About"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 10);

    auto* line = new QWidget;
    QHBoxLayout* lineLayout = SettingsControls::row(line, 10);
    m_importButton = SettingsControls::secondaryButton(L("Import from community Veltora…"));
    m_importButton->setObjectName(QStringLiteral("communityImportButton"));
    connect(m_importButton, &QAbstractButton::clicked, this, &PermissionsTab::showCommunityImport);
    lineLayout->addWidget(m_importButton);
    lineLayout->addStretch(1);
    column->addWidget(line);

    auto* bannerHolder = new QWidget;
    m_bannerHolder = SettingsControls::column(bannerHolder, 0);
    column->addWidget(bannerHolder);
    refreshCommunityBanner();

    const BuildInfo info = BuildInfo::current();
    const auto valueText = [](const QString& value, Role role) {
        return SettingsControls::text(value, role, VeltoTheme::textSecondary(), false);
    };
    column->addWidget(new SettingsDivider);
    m_version = valueText(version(info), Role::Mono);
    column->addWidget(new VeltoSettingsRow(L("version"), std::nullopt, m_version));
    column->addWidget(new SettingsDivider);
    column->addWidget(new SoftwareUpdateRow(account));
    column->addWidget(new SettingsDivider);
    column->addWidget(new UpdateAndPrivacyToggles);
    column->addWidget(new SettingsDivider);
    m_build = valueText(build(info), Role::Mono);
    column->addWidget(new VeltoSettingsRow(L("build"), std::nullopt, m_build));
    column->addWidget(new SettingsDivider);
    // One line, shortened in the middle, where the two ends tell most about the place.
    m_path = valueText(info.bundlePath, Role::MonoCaption);
    m_path->setElideMode(Qt::ElideMiddle);
    // Any explicit minimum (a zero one counts as none) lets it shrink below its text.
    m_path->setMinimumWidth(1);
    m_path->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_path->setToolTip(info.bundlePath);
    // A settings row keeps its control at full width; the path takes what the title leaves.
    auto* pathRow = new QWidget;
    pathRow->setMinimumHeight(VeltoSettingsRow::minimumRowHeight);
    QHBoxLayout* pathLayout = SettingsControls::row(pathRow, 14);
    pathLayout->addWidget(SettingsControls::text(L("operating position"), Role::Body, VeltoTheme::textPrimary(), false));
    pathLayout->addStretch(1);
    pathLayout->addWidget(m_path, 0, Qt::AlignVCenter);
    column->addWidget(pathRow);
    column->addWidget(new SettingsDivider);
    column->addWidget(caption(L("API keys and session tokens are stored in the system keyring (Secret Service); "
                                "content is sent only to Veltora Cloud or the custom model endpoint you configure."),
                              3));
    section->addRow(content);
    return section;
}

void PermissionsTab::refreshCommunityBanner()
{
    const bool running = CommunityEditionImport::isCommunityRunning();
    if (running == (m_communityBanner != nullptr))
        return;
    if (m_communityBanner) {
        m_communityBanner->hide();
        m_communityBanner->deleteLater();
        m_communityBanner = nullptr;
        return;
    }
    m_communityBanner = new VeltoInlineBanner(
        VeltoInlineBanner::Tone::Info,
        L("Community Veltora is running. Global shortcuts and gestures may conflict; keep them enabled in only one "
          "edition."),
        std::nullopt);
    m_communityBanner->setObjectName(QStringLiteral("communityBanner"));
    m_bannerHolder->addWidget(m_communityBanner);
}

void PermissionsTab::showCommunityImport()
{
    if (m_sheet)
        return;
    m_sheet = CommunityImportSheet::present(this);
}

// ---- refresh

void PermissionsTab::tick()
{
    m_pendingTick.reset();
    ++m_permissionTick;
    rebuildRows();
    refreshCommunityBanner();
    scheduleTick();
}

void PermissionsTab::scheduleTick()
{
    if (m_pendingTick)
        return;
    QPointer<PermissionsTab> self(this);
    m_pendingTick = m_seams.clock->schedule(tickMs, [self] {
        if (self)
            self->tick();
    });
}

void PermissionsTab::showEvent(QShowEvent* event)
{
    VeltoSettingsPage::showEvent(event);
    refreshCommunityBanner();
    scheduleTick();
}

void PermissionsTab::hideEvent(QHideEvent* event)
{
    VeltoSettingsPage::hideEvent(event);
    if (m_pendingTick) {
        m_pendingTick->cancel();
        m_pendingTick.reset();
    }
}
#include "moc_PermissionsTab.cpp"
