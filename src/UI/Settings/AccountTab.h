#pragma once

#include "UI/DesignSystem/VeltoSettings.h"

#include <QPointer>

#include <optional>

struct AccountQuota;
class AccountSessionStore;
class AppSettings;
class AppState;
class QVBoxLayout;
class SettingsActionLine;
class VeltoInlineBanner;
class VeltoText;

// The Account tab: who is signed in to the account service and how much of the month's cloud
// quota is left, signing in (in the application or the browser) and out, refreshing, what went
// wrong at the last sync, the account page, and the switch between the managed cloud and the
// user's own model; then where credentials are kept. All state is the account store's and the
// preferences'; the tab draws it again on every change.
class AccountTab : public VeltoSettingsPage {
    Q_OBJECT

public:
    AccountTab(AppSettings& settings, AppState& state, AccountSessionStore& account, QWidget* parent = nullptr);

    // What is left of the month's characters: the service's own count when it gave one, else the
    // limit less what was used, not below 0.
    static qint64 remainingCharacters(const AccountQuota& quota);
    // The share of the limit used, from 0 to 1 (0 without a limit).
    static double usedFraction(const AccountQuota& quota);
    // Whether the quota is worth showing: a limit, or else a stated remainder, of at least 1.
    static bool showsQuota(const AccountQuota& quota);
    // "%1$@ / %2$@ chars remaining" with both counts written in the interface language.
    static QString quotaText(const AccountQuota& quota);

    // The parts shown now (nullptr when not shown).
    SettingsActionLine* signedOutActions() const { return m_signedOutActions; }
    SettingsActionLine* syncedActions() const { return m_syncedActions; }
    SettingsActionLine* issueActions() const { return m_issueActions; }
    QWidget* quotaBlock() const { return m_quotaBlock; }
    VeltoText* quotaLabel() const { return m_quotaText; }
    // The bar's filled share, when the quota block is shown.
    std::optional<double> quotaBarValue() const;
    VeltoInlineBanner* issueBanner() const { return m_issueBanner; }
    VeltoText* nameLabel() const { return m_name; }

private:
    void rebuild();
    QWidget* makeSignedOut();
    QWidget* makeSignedIn();
    QWidget* makeCredentialSecurity();
    void signIn();
    void useCustomModel();
    void openAccountPage();

    AppSettings& m_settings;
    AppState& m_state;
    AccountSessionStore& m_account;
    QVBoxLayout* m_host = nullptr;
    QPointer<QWidget> m_section;
    SettingsActionLine* m_signedOutActions = nullptr;
    SettingsActionLine* m_syncedActions = nullptr;
    SettingsActionLine* m_issueActions = nullptr;
    QWidget* m_quotaBlock = nullptr;
    VeltoText* m_quotaText = nullptr;
    QWidget* m_quotaBar = nullptr;
    VeltoInlineBanner* m_issueBanner = nullptr;
    VeltoText* m_name = nullptr;
};
