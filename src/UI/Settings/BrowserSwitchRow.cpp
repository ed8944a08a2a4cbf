/*
 * Builds one browser's line of state symbol, status text, buttons and detail, and runs its two
 * slow actions as coroutines. The row's facts are m_installed, m_checking, m_opening and m_result,
 * and refresh() redraws the widgets from them. check() and relaunch() each raise a busy flag and
 * start a coroutine, which lowers the flag when done, reads the installation again and emits
 * finished(). Either flag blocks both actions, so they never overlap in one row. The static
 * status() and detail() work from their arguments alone and can be used without a row.
 */
#include "UI/Settings/BrowserSwitchRow.h"

#include "Translate/BrowserProfile.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/SettingsControls.h"
#include "Util/Localization.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using Kind = BrowserScriptAccess::Check::Kind;
using Role = VeltoTypography::Role;

namespace {

// The row's state symbol: a filled check when scripting is ready, an empty circle otherwise.
class StateSymbol final : public QWidget {
public:
    StateSymbol() { setFixedSize(16, 16); }
    void setReady(bool ready)
    {
        m_ready = ready;
        // The accessible name is also the symbol name that paintEvent() draws, so the two cannot
        // drift apart. It is empty until the first call, which the row's constructor makes through
        // refreshInstallation().
        setAccessibleName(ready ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved at each paint against this widget, so nothing has to be stored
        // when the appearance changes.
        VeltoSymbols::paint(painter, accessibleName(), QRectF(rect()),
                            (m_ready ? VeltoTheme::success() : VeltoTheme::textTertiary()).resolve(this));
    }

private:
    bool m_ready = false;
};

} // namespace

BrowserSwitchRow::BrowserSwitchRow(const QString& name, const QString& bundleID, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_bundleID(bundleID)
{
    setObjectName(bundleID);
    QVBoxLayout* layout = SettingsControls::column(this, 6);
    auto* line = new QWidget;
    QHBoxLayout* lineLayout = SettingsControls::row(line, 8);
    auto* symbol = new StateSymbol;
    // Held as a plain QWidget because StateSymbol is local to this file; refresh() casts it back,
    // so nothing else may be stored here.
    m_symbol = symbol;
    lineLayout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // Browser names are names: the same in every language.
    lineLayout->addWidget(SettingsControls::text(name, Role::Body, VeltoTheme::textPrimary(), false), 0, Qt::AlignVCenter);
    // Created empty, like the detail below; the refreshInstallation() at the end of the
    // constructor fills both.
    m_status = SettingsControls::text(QString(), Role::Micro, VeltoTheme::textSecondary(), false);
    lineLayout->addWidget(m_status, 0, Qt::AlignVCenter);
    lineLayout->addStretch(1);

    m_open = SettingsControls::secondaryButton(L("Open browser"));
    m_open->setObjectName(QStringLiteral("openBrowserButton"));
    connect(m_open, &QAbstractButton::clicked, this, [this] { BrowserScriptAccess::openBrowser(m_bundleID); });
    lineLayout->addWidget(m_open, 0, Qt::AlignVCenter);
    m_relaunch = SettingsControls::secondaryButton(L("Relaunch"));
    m_relaunch->setObjectName(QStringLiteral("relaunchButton"));
    m_relaunch->setToolTip(BrowserScriptAccess::openInOwnWindowTitle());
    connect(m_relaunch, &QAbstractButton::clicked, this, &BrowserSwitchRow::relaunch);
    lineLayout->addWidget(m_relaunch, 0, Qt::AlignVCenter);
    m_check = new VeltoButton(HoverButtonStyle{}, L("Check browser"));
    m_check->setObjectName(QStringLiteral("checkBrowserButton"));
    m_check->setLabelFont(VeltoTypography::caption());
    m_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_check, &QAbstractButton::clicked, this, &BrowserSwitchRow::check);
    lineLayout->addWidget(m_check, 0, Qt::AlignVCenter);
    layout->addWidget(line);

    m_detail = SettingsControls::text(QString(), Role::Caption, VeltoTheme::textSecondary());
    layout->addWidget(m_detail);

    // With the row as context object, the connection ends when the row is destroyed, although
    // qGuiApp lives on.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshInstallation();
    });
    // Needs the widgets created above, so it has to come after them.
    refreshInstallation();
}

// The order of the tests sets the priority: a missing browser outranks a running check, and a
// running check outranks the previous answer. For example, an installed browser whose last result
// was ready shows "Checking…" while it is checked again.
QString BrowserSwitchRow::status(bool installed, bool checking, const std::optional<Check>& result)
{
    if (!installed)
        return L("Browser not installed");
    if (checking)
        return L("Checking…");
    if (!result)
        return L("Browser not checked");
    switch (result->kind) {
    case Kind::ready: return L("Browser scripting ready");
    // Reached when the check found no browser although the caller passed installed as true; it
    // then reads as if no check had been made.
    case Kind::notInstalled: return L("Browser not checked");
    case Kind::notRunning: return L("Browser not running");
    case Kind::webpageRequired: return L("Webpage required");
    case Kind::switchOff: return L("Browser scripting disabled");
    case Kind::automationDenied: return L("Automation permission required");
    case Kind::failed: break;
    }
    return L("Browser check failed");
}

// Picks the text under the row. A ready browser needs none, a denied permission or a failure
// brings its own message, and a browser without a usable page gets a hint to open one. Only
// switchOff and a missing result go on to the browser's instructions.
std::optional<QString> BrowserSwitchRow::detail(const QString& bundleID, const std::optional<Check>& result)
{
    if (result) {
        switch (result->kind) {
        case Kind::automationDenied:
        case Kind::failed: return result->message;
        case Kind::ready:
        case Kind::notInstalled: return std::nullopt;
        case Kind::notRunning:
        case Kind::webpageRequired: return L("Open a regular webpage in this browser, then check again.");
        case Kind::switchOff: break;
        }
    }
    // Switched off, or never checked: how to reach a window whose pages can be scripted.
    const std::optional<BrowserProfile> row = BrowserProfile::profile(bundleID);
    // A bundle ID without a profile has no instructions to offer.
    if (!row)
        return std::nullopt;
    return BrowserScriptAccess::instructions(*row);
}

void BrowserSwitchRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshInstallation();
}

// Forgets the last check when the browser is gone, so after a reinstall the row starts again at
// "Browser not checked" rather than with an outdated answer.
void BrowserSwitchRow::refreshInstallation()
{
    m_installed = BrowserScriptAccess::isInstalled(m_bundleID);
    if (!m_installed)
        m_result.reset();
    refresh();
}

void BrowserSwitchRow::refresh()
{
    static_cast<StateSymbol*>(m_symbol)->setReady(m_result && m_result->kind == Kind::ready);
    m_status->setText(status());
    // The casts give the list one element type, which the range loop needs to deduce it.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_open), static_cast<QAbstractButton*>(m_relaunch),
                                    static_cast<QAbstractButton*>(m_check)}) {
        button->setVisible(m_installed);
        // Both flags count for each button, so the browser cannot be opened, relaunched or checked
        // from here while an action is running.
        button->setEnabled(!m_checking && !m_opening);
    }
    const std::optional<QString> text = detail();
    m_detail->setText(text.value_or(QString()));
    m_detail->setVisible(m_installed && text && !text->isEmpty());
}

// The guard is needed besides the disabled buttons because this method is public and can be called
// directly.
void BrowserSwitchRow::check()
{
    if (m_checking || m_opening)
        return;
    // Set before the coroutine starts: a QCoro task runs at once up to its first suspension, and
    // one that finished without suspending would otherwise have its reset overwritten.
    m_checking = true;
    refresh();
    runCheck(QPointer<BrowserSwitchRow>(this), m_bundleID);
}

// Static, with the row as a QPointer and the ID by value, because the row may be destroyed while
// the probe runs. The coroutine keeps its own copies and goes on after the caller drops the task.
QCoro::Task<> BrowserSwitchRow::runCheck(QPointer<BrowserSwitchRow> self, QString bundleID)
{
    QCoro::Task<Check> probing = BrowserScriptAccess::probe(bundleID);
    const Check result = co_await probing;
    // The row went away during the probe, so there is nothing to update and no one to signal.
    if (!self)
        co_return;
    self->m_result = result;
    self->m_checking = false;
    // Comes after both assignments because its refresh() reads them. It may also drop the new
    // result if the browser is no longer installed, so result() can be empty when finished()
    // arrives.
    self->refreshInstallation();
    Q_EMIT self->finished();
}

void BrowserSwitchRow::relaunch()
{
    if (m_checking || m_opening)
        return;
    m_opening = true;
    refresh();
    runRelaunch(QPointer<BrowserSwitchRow>(this), m_bundleID);
}

// Follows the pattern of runCheck() but leaves m_result alone: opening the window does not count
// as a check, and the status keeps the last answer unless the browser has disappeared.
QCoro::Task<> BrowserSwitchRow::runRelaunch(QPointer<BrowserSwitchRow> self, QString bundleID)
{
    // The same action as the capsule's repair for a page that cannot be scripted, without a page.
    QCoro::Task<bool> opening = BrowserScriptAccess::openInOwnWindow(bundleID, std::nullopt);
    co_await opening;
    if (!self)
        co_return;
    // Lowered before the refresh below, which would otherwise leave the buttons disabled.
    self->m_opening = false;
    self->refreshInstallation();
    Q_EMIT self->finished();
}
#include "moc_BrowserSwitchRow.cpp"
