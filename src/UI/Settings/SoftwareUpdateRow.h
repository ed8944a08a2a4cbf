#pragma once

#include "App/Account/AppUpdateInfo.h"

#include <QWidget>

#include <optional>

class AccountSessionStore;
class QVBoxLayout;
class VeltoButton;
class VeltoSettingsRow;

// The About section's release row: how the last release check went, a button that downloads an
// available release, and one that checks now. The state is the account store's; the row follows
// every change of it.
class SoftwareUpdateRow : public QWidget {
    Q_OBJECT

public:
    explicit SoftwareUpdateRow(AccountSessionStore& account, QWidget* parent = nullptr);

    // The subtitle for a state; none while idle or checking.
    static std::optional<QString> statusSubtitle(const AppUpdateCheckState& state);

    VeltoSettingsRow* row() const { return m_row; }
    // The download button, while a release is available.
    VeltoButton* downloadButton() const { return m_download; }
    VeltoButton* checkButton() const { return m_check; }

private:
    void rebuild();

    AccountSessionStore& m_account;
    QVBoxLayout* m_layout;
    VeltoSettingsRow* m_row = nullptr;
    VeltoButton* m_download = nullptr;
    VeltoButton* m_check = nullptr;
};
