/*
 * Shows the account page of the settings: a section for the signed-in or signed-out state above a
 * fixed one about credential storage. Change signals from the account store and the settings lead
 * to rebuild, which replaces the whole upper section instead of patching its widgets, so what it
 * shows is read afresh. Presses go the other way: they change the settings, the app state or the
 * store, or open a browser page, and a redraw comes back through those signals. The pointers to
 * the section's parts belong to the current section, and rebuild clears them before it builds the
 * next. Static helpers turn the raw quota numbers into the text and the bar's fraction.
 */
#include "UI/Settings/AccountTab.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/SettingsActionLine.h"
#include "UI/Settings/SettingsBrowserOpener.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkSession.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using Role = VeltoTypography::Role;
using SettingsControls::text;

namespace {

// The share of the month used, as a bar in the accent colour on a faint track.
class QuotaBar final : public QWidget {
public:
    // Expects a fraction from 0 to 1, which usedFraction guarantees by clamping; the bar does not
    // check it again.
    explicit QuotaBar(double value)
        : m_value(value)
    {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The bar draws no text, so the rounded percentage is given to screen readers: 0.256
        // becomes "26%".
        setAccessibleName(QStringLiteral("%1%").arg(qRound(value * 100)));
    }
    double value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track(rect());
        // Half the height makes the ends semicircles: a bar 6 high gets a radius of 3.
        const double radius = track.height() / 2;
        painter.setBrush(VeltoTheme::hairline().resolve(this));
        painter.drawRoundedRect(track, radius, radius);
        // At zero just the track shows. Above it the filled part is at least as wide as it is
        // high, so its round ends keep their shape: on a track 200 wide, 0.01 would give 2 and is
        // raised to 6, while 0.25 gives 50.
        if (m_value > 0) {
            painter.setBrush(VeltoTheme::accent().resolve(this));
            painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(std::max(track.height(), track.width() * m_value),
                                                                    track.height())),
                                    radius, radius);
        }
    }

private:
    double m_value;
};

// The lock on a soft accent tile.
class LockTile final : public QWidget {
public:
    LockTile() { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(VeltoTheme::accentSoft().resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
        // Converted to QRectF before center() is taken: the tile's middle is then 14, 14, where
        // the integer rectangle would give 13, 13 and shift the symbol.
        VeltoSymbols::paintAt(painter, QStringLiteral("lock.shield.fill"), QRectF(rect()).center(), 16,
                              VeltoTheme::accent().resolve(this));
    }
};

// The button comes back without a parent, so the caller has to place it where something takes
// ownership.
VeltoButton* button(bool primary, const QString& title, const QString& objectName, bool compact = true)
{
    auto* b = primary ? new VeltoButton(VeltoPrimaryButtonStyle{compact}, title)
                      : new VeltoButton(VeltoSecondaryButtonStyle{compact}, title);
    b->setObjectName(objectName);
    return b;
}

QWidget* markWithText(QWidget* textColumn)
{
    auto* line = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(line, 12);
    layout->addWidget(new VeltoMark(40), 0, Qt::AlignVCenter);
    layout->addWidget(textColumn, 1, Qt::AlignVCenter);
    return line;
}

} // namespace

AccountTab::AccountTab(AppSettings& settings, AppState& state, AccountSessionStore& account, QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_settings(settings)
    , m_state(state)
    , m_account(account)
{
    setObjectName(QStringLiteral("accountTab"));
    auto* host = new QWidget;
    // This column stays for the life of the page and rebuild swaps the content inside it. That
    // keeps the account section above the credential section, however often it is replaced.
    m_host = SettingsControls::column(host, 0);
    addSection(host);
    addSection(makeCredentialSecurity());
    // The signals below report changes only, so the first section has to be built by hand.
    rebuild();

    // These cover state that the section is built from. A new value shown in it needs its change
    // signal connected here as well, or the page goes stale. Changes are not merged: two signals
    // in a row rebuild twice.
    connect(&m_account, &AccountSessionStore::profileChanged, this, &AccountTab::rebuild);
    connect(&m_account, &AccountSessionStore::syncingChanged, this, &AccountTab::rebuild);
    connect(&m_account, &AccountSessionStore::syncIssueChanged, this, &AccountTab::rebuild);
    connect(&m_account, &AccountSessionStore::customGatewayOverrideURLChanged, this, &AccountTab::rebuild);
    connect(&m_settings, &AppSettings::engineModeChanged, this, &AccountTab::rebuild);
}

// A remainder stated in the quota wins and is returned as it is. Otherwise it is worked out from
// the limit and stops at zero: a limit of 10000 with 2500 used leaves 7500, and with 12500 used it
// leaves 0, not -2500.
qint64 AccountTab::remainingCharacters(const AccountQuota& quota)
{
    if (quota.authoritativeRemainingCharacters)
        return *quota.authoritativeRemainingCharacters;
    return std::max<qint64>(0, quota.monthlyLimitCharacters - quota.usedCharacters);
}

// Without a limit there is nothing to divide by, so the bar stays empty. 2500 of 10000 gives 0.25,
// and 12500 of 10000 is held at 1. The stated remainder plays no part here; it affects the text
// alone.
double AccountTab::usedFraction(const AccountQuota& quota)
{
    if (quota.monthlyLimitCharacters < 1)
        return 0;
    return std::clamp(double(quota.usedCharacters) / double(quota.monthlyLimitCharacters), 0.0, 1.0);
}

// A used-up quota still shows, since the limit alone is enough. With no limit and no stated
// remainder, value_or gives 0 and the block is left out.
bool AccountTab::showsQuota(const AccountQuota& quota)
{
    return quota.monthlyLimitCharacters >= 1 || quota.authoritativeRemainingCharacters.value_or(0) >= 1;
}

QString AccountTab::quotaText(const AccountQuota& quota)
{
    // The same code picks the number format and the sentence, so the digit grouping matches the
    // language around it. In English, 7500 left of 10000 reads "7,500 / 10,000 chars remaining".
    const QString language = InterfaceLanguage::currentCode();
    const QLocale locale(language);
    return Localization::format(L("%1$@ / %2$@ chars remaining"),
                                {locale.toString(remainingCharacters(quota)), locale.toString(quota.monthlyLimitCharacters)},
                                language);
}

// Empty while signed out or when the quota block is not shown. The cast holds because m_quotaBar
// is set to a QuotaBar in makeSignedIn and to null in rebuild; assigning it another widget type
// would break it.
std::optional<double> AccountTab::quotaBarValue() const
{
    if (!m_quotaBar)
        return std::nullopt;
    return static_cast<QuotaBar*>(m_quotaBar)->value();
}

// Replaces the upper section with one made from the current state. It can be called at any time,
// including from a press on one of the section's own buttons.
void AccountTab::rebuild()
{
    if (m_section) {
        // Later: the change may come from a button of the section being replaced.
        m_section->hide();
        m_section->deleteLater();
    }
    // These point into the section that is about to be deleted. The make methods set only the
    // parts they build, so what they skip must already be null: signed out, for example, there is
    // no name, quota or banner.
    m_signedOutActions = m_syncedActions = m_issueActions = nullptr;
    m_quotaBlock = nullptr;
    m_quotaText = nullptr;
    m_quotaBar = nullptr;
    m_issueBanner = nullptr;
    m_name = nullptr;
    m_section = m_account.profile() ? makeSignedIn() : makeSignedOut();
    // The old section may still be in the column until the event loop deletes it; being hidden, it
    // takes no room beside the new one.
    m_host->addWidget(m_section);
}

QWidget* AccountTab::makeSignedOut()
{
    auto* section = new VeltoSettingsSection;
    auto* box = new QWidget;
    QVBoxLayout* layout = SettingsControls::column(box, 14);
    auto* texts = new QWidget;
    QVBoxLayout* textLayout = SettingsControls::column(texts, 3);
    textLayout->addWidget(text(L("Zero-config cloud translation"), Role::CardTitle, VeltoTheme::textPrimary()));
    VeltoText* caption = text(L("Sign in to translate through Veltora Cloud with automatic model routing. No API key "
                                "or endpoint setup is needed."),
                              Role::Caption, VeltoTheme::textSecondary());
    caption->setLineSpacing(3);
    textLayout->addWidget(caption);
    layout->addWidget(markWithText(texts));
    // The line is given a function that makes its buttons, not the buttons themselves. It captures
    // this alone, so it does not depend on locals of this method.
    m_signedOutActions = new SettingsActionLine([this] {
        VeltoButton* signIn = button(true, L("Sign in"), QStringLiteral("accountPrimaryButton"), false);
        connect(signIn, &QAbstractButton::clicked, this, &AccountTab::signIn);
        VeltoButton* byok = button(false, L("Use Custom API Key (BYOK)"), QStringLiteral("accountSecondaryButton"), false);
        connect(byok, &QAbstractButton::clicked, this, &AccountTab::useCustomModel);
        return QList<QAbstractButton*>{signIn, byok};
    });
    layout->addWidget(m_signedOutActions);
    section->addRow(box);
    return section;
}

QWidget* AccountTab::makeSignedIn()
{
    // The caller must have checked that a profile exists, as rebuild does. The reference is for
    // use during this build only: the handlers below must not capture it, because the store may
    // replace its profile before they run.
    const AccountProfile& profile = *m_account.profile();
    auto* section = new VeltoSettingsSection;

    // 1. Who is signed in.
    auto* header = new QWidget;
    QHBoxLayout* headerLayout = SettingsControls::row(header, 12);
    headerLayout->addWidget(new VeltoMark(40), 0, Qt::AlignVCenter);
    auto* names = new QWidget;
    QVBoxLayout* nameLayout = SettingsControls::column(names, 3);
    m_name = text(profile.displayName, Role::CardTitle, VeltoTheme::textPrimary(), false);
    nameLayout->addWidget(m_name);
    nameLayout->addWidget(text(profile.email, Role::Caption, VeltoTheme::textSecondary(), false));
    headerLayout->addWidget(names, 1, Qt::AlignVCenter);
    VeltoButton* signOut = button(false, L("Sign out"), QStringLiteral("signOutButton"));
    signOut->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(signOut, &QAbstractButton::clicked, this, [this] { m_account.signOut(); });
    headerLayout->addWidget(signOut, 0, Qt::AlignVCenter);
    section->addRow(header);

    // 2. The month's quota: the text says what is left, the bar what is used.
    if (showsQuota(profile.quota)) {
        section->addRow(new SettingsDivider);
        m_quotaBlock = new QWidget;
        QVBoxLayout* quotaLayout = SettingsControls::column(m_quotaBlock, 6);
        auto* line = new QWidget;
        QHBoxLayout* lineLayout = SettingsControls::row(line, 8);
        lineLayout->addWidget(text(L("Cloud translation quota"), Role::BodyMedium, VeltoTheme::textPrimary(), false));
        lineLayout->addStretch(1);
        m_quotaText = text(quotaText(profile.quota), Role::Caption, VeltoTheme::textSecondary(), false);
        lineLayout->addWidget(m_quotaText);
        quotaLayout->addWidget(line);
        m_quotaBar = new QuotaBar(usedFraction(profile.quota));
        quotaLayout->addWidget(m_quotaBar);
        section->addRow(m_quotaBlock);
    }

    // 3. What can be done with the account.
    section->addRow(new SettingsDivider);
    m_syncedActions = new SettingsActionLine([this] {
        QList<QAbstractButton*> buttons;
        // Offers the engine that is not in use. Going to the cloud changes the mode and stays on
        // this page, while useCustomModel also moves to the backend tab.
        if (m_settings.engineMode() == EngineMode::customBYOK) {
            VeltoButton* cloud = button(true, L("Use Veltora Cloud"), QStringLiteral("useCloudButton"));
            connect(cloud, &QAbstractButton::clicked, this,
                    [this] { m_settings.setEngineMode(EngineMode::managedCloud); });
            buttons << cloud;
        } else {
            VeltoButton* byok = button(false, L("Switch to Custom Model (BYOK)"), QStringLiteral("switchToCustomButton"));
            connect(byok, &QAbstractButton::clicked, this, &AccountTab::useCustomModel);
            buttons << byok;
        }
        // Refreshing needs a portal address. While a sync runs the button is disabled and
        // relabelled, which prevents a second press; the rebuild on syncingChanged brings it back.
        if (!m_account.effectivePortalBaseURL().isEmpty()) {
            VeltoButton* refresh = button(false, m_account.syncing() ? L("Syncing…") : L("Refresh status"),
                                          QStringLiteral("refreshButton"));
            refresh->setEnabled(!m_account.syncing());
            connect(refresh, &QAbstractButton::clicked, this, [this] {
                // Runs on after the tab is gone; the store shows the outcome.
                QCoro::Task<> refreshing = m_account.refreshFromCloud(NetworkSession::shared());
                // Dropping a QCoro task does not stop its coroutine, so the refresh goes on after
                // this handler returns. The macro just silences the unused-variable warning.
                Q_UNUSED(refreshing);
            });
            buttons << refresh;
        }
        if (m_account.accountPortalURL()) {
            VeltoButton* page = button(false, L("Manage account"), QStringLiteral("accountPageButton"));
            connect(page, &QAbstractButton::clicked, this, &AccountTab::openAccountPage);
            buttons << page;
        }
        return buttons;
    });
    section->addRow(m_syncedActions);

    // 4. What went wrong at the last sync, and the ways out of it.
    const AccountSyncIssue issue = m_account.syncIssue();
    // Reached only with a profile present, so an issue that remains after signing out is not shown
    // on this page.
    if (issue.kind() != AccountSyncIssue::Kind::none) {
        section->addRow(new SettingsDivider);
        // An expired session or a suspended account gets the danger tone; other kinds of issue are
        // shown as warnings.
        const bool danger = issue.kind() == AccountSyncIssue::Kind::sessionExpired
                            || issue.kind() == AccountSyncIssue::Kind::accountSuspended;
        auto* box = new QWidget;
        QVBoxLayout* layout = SettingsControls::column(box, 10);
        m_issueBanner = new VeltoInlineBanner(danger ? VeltoInlineBanner::Tone::Danger : VeltoInlineBanner::Tone::Warning,
                                              issue.message());
        layout->addWidget(m_issueBanner);
        // Each way out appears only if it can be used, so the list may be empty. Two of the
        // buttons share their object names with those in the actions above, so a name alone does
        // not tell which one is meant.
        m_issueActions = new SettingsActionLine([this] {
            QList<QAbstractButton*> buttons;
            if (m_account.signInBrowserURL(false)) {
                VeltoButton* again = button(true, L("Sign in again"), QStringLiteral("signInAgainButton"));
                connect(again, &QAbstractButton::clicked, this, &AccountTab::signIn);
                buttons << again;
            }
            if (m_account.accountPortalURL()) {
                VeltoButton* page = button(false, L("Manage account"), QStringLiteral("accountPageButton"));
                connect(page, &QAbstractButton::clicked, this, &AccountTab::openAccountPage);
                buttons << page;
            }
            if (m_settings.engineMode() != EngineMode::customBYOK) {
                VeltoButton* byok = button(false, L("Switch to Custom Model (BYOK)"), QStringLiteral("switchToCustomButton"));
                connect(byok, &QAbstractButton::clicked, this, &AccountTab::useCustomModel);
                buttons << byok;
            }
            return buttons;
        });
        layout->addWidget(m_issueActions);
        section->addRow(box);
    }
    return section;
}

// Fixed text that reads no account state, so the constructor builds it once and rebuild leaves it
// alone.
QWidget* AccountTab::makeCredentialSecurity()
{
    auto* section = new VeltoSettingsSection(L("Credential security"));
    auto* line = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(line, 12);
    // Aligned to the top so that the tile stays beside the heading when the detail text wraps over
    // several lines.
    layout->addWidget(new LockTile, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    QVBoxLayout* textLayout = SettingsControls::column(texts, 3);
    textLayout->addWidget(text(L("Encrypted in the system keyring"), Role::BodyMedium, VeltoTheme::textPrimary()));
    VeltoText* detail = text(L("Account session tokens, OpenAI-compatible API keys, and DeepL keys are stored in the "
                               "system keyring (Secret Service) instead of plaintext preference files."),
                             Role::Caption, VeltoTheme::textSecondary());
    detail->setLineSpacing(3);
    textLayout->addWidget(detail);
    layout->addWidget(texts, 1);
    section->addRow(line);
    return section;
}

void AccountTab::signIn()
{
    // The password sheet is preferred. This only sets the flag in the app state and does not
    // create the sheet itself; the browser is the fallback, and without an address the press does
    // nothing.
    if (m_account.nativePasswordSignInAvailable()) {
        m_state.setShowAccountSignIn(true);
        return;
    }
    if (const std::optional<QUrl> url = m_account.signInBrowserURL(false))
        SettingsBrowserOpener::open(*url);
}

void AccountTab::useCustomModel()
{
    // Changing the mode can rebuild the section that holds the pressed button while its click is
    // still being handled, which works because rebuild defers the deletion.
    m_settings.setEngineMode(EngineMode::customBYOK);
    m_state.setSettingsTab(AppState::SettingsTab::backend);
}

void AccountTab::openAccountPage()
{
    // Asked for again at the press, since the address may have changed or gone since the button
    // was made; with none, nothing opens.
    if (const std::optional<QUrl> url = m_account.accountPortalURL())
        SettingsBrowserOpener::open(*url);
}
#include "moc_AccountTab.cpp"
