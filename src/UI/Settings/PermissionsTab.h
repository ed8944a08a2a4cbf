#pragma once

#include "App/Checks/SelfTest.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/Settings/CommunityImportSheet.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AccountSessionStore;
struct BuildInfo;

class QHBoxLayout;
class QVBoxLayout;
class VeltoButton;
class VeltoInlineBanner;
class VeltoText;

// The settings' last tab: the self-test, the privacy permissions with their repair, the browsers'
// scripting state, the companion extension, and what identifies this installation. Nothing here
// watches the system's permissions: the rows are read again every 2 s while the tab is shown, and
// at once after a repair, and updated in place (focus and scroll position stay). What the tab shows
// (the last self-test, the repair's message) lives with it and is gone when the pane builds it
// anew.
class PermissionsTab : public VeltoSettingsPage {
    Q_OBJECT

public:
    static constexpr qint64 tickMs = 2000;

    // What the tab runs; tests replace parts of it.
    struct Seams {
        // The self-test (SelfTest::runAll(false)).
        std::function<QCoro::Task<QList<SelfTest::Line>>()> runSelfTest;
        // The repair of the permission records, run off the main thread; its message for the user
        // (Permissions::resetStaleTCCPermissions).
        std::function<QString()> resetPermissions;
        // The time source of the 2 s refresh (the system clock).
        std::shared_ptr<UiClock> clock;
    };

    explicit PermissionsTab(AccountSessionStore& account, Seams seams = {}, QWidget* parent = nullptr);
    ~PermissionsTab() override;

    // The build's version and number, or "1.0" and "1" when it names none.
    static QString version(const BuildInfo& info);
    static QString build(const BuildInfo& info);
    // Whether the application runs from a place where the system does not keep its permissions:
    // a translocated copy, or an application bundle outside the applications folder. An
    // executable that is no bundle never warns.
    static bool locationWarns(const QString& path);

    int permissionTick() const { return m_permissionTick; }
    bool testing() const { return m_testing; }
    bool resettingPermissions() const { return m_resettingPermissions; }
    std::optional<QString> resetStatus() const { return m_resetStatus; }
    QList<SelfTest::Line> report() const { return m_report; }

    // The self-test and the repair, as their buttons run them.
    void runSelfTest();
    void resetOldPermissions();
    // Opens the community import sheet, as the About section's button does.
    void showCommunityImport();
    CommunityImportSheet* communityImportSheet() const { return m_sheet; }

    // The views the tests look at.
    QWidget* permissionRows() const { return m_rows; }
    VeltoButton* selfTestButton() const { return m_selfTestButton; }
    QWidget* reportBox() const { return m_reportBox; }
    VeltoInlineBanner* communityBanner() const { return m_communityBanner; }
    VeltoButton* importButton() const { return m_importButton; }
    VeltoText* versionText() const { return m_version; }
    VeltoText* buildText() const { return m_build; }
    VeltoText* pathText() const { return m_path; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QCoro::Task<> runSelfTestTask(QPointer<PermissionsTab> self);

    VeltoSettingsSection* makeSelfTestSection();
    VeltoSettingsSection* makePermissionsSection();
    VeltoSettingsSection* makeBrowsersSection();
    VeltoSettingsSection* makeAboutSection(AccountSessionStore& account);
    // One permission's row: its state symbol, its name, what it is for, and the button that opens
    // the desktop's settings for it where the desktop has such a page.
    struct PermissionRow {
        QWidget* row = nullptr;
        QWidget* symbol = nullptr;
        QHBoxLayout* symbolLayout = nullptr;
        VeltoText* detail = nullptr;
        VeltoButton* button = nullptr;
    };
    PermissionRow permissionRow(const QString& name, std::function<void()> action);
    // `granted` empty: the permission has no meaning here.
    static void showPermission(PermissionRow& views, const QString& detail, std::optional<bool> granted,
                               bool canOpenSettings);
    // Reads the permissions again and updates the rows and the repair offer in place.
    void refreshRows();
    void rebuildReport();
    void refreshCommunityBanner();
    void refreshSelfTestButton();
    void tick();
    void scheduleTick();

    Seams m_seams;
    int m_permissionTick = 0;
    QList<SelfTest::Line> m_report;
    bool m_testing = false;
    bool m_resettingPermissions = false;
    std::optional<QString> m_resetStatus;

    std::shared_ptr<UiClock::Pending> m_pendingTick;
    QPointer<CommunityImportSheet> m_sheet;
    VeltoButton* m_selfTestButton = nullptr;
    QVBoxLayout* m_reportHolder = nullptr;
    QWidget* m_reportBox = nullptr;
    QWidget* m_rows = nullptr;
    PermissionRow m_automationRow;
    PermissionRow m_accessibilityRow;
    PermissionRow m_screenRow;
    QWidget* m_repairDivider = nullptr;
    QWidget* m_repairBanner = nullptr;
    VeltoButton* m_resetButton = nullptr;
    VeltoButton* m_turnOnButton = nullptr;
    VeltoButton* m_resetLink = nullptr;
    VeltoText* m_resetStatusText = nullptr;
    QVBoxLayout* m_bannerHolder = nullptr;
    VeltoInlineBanner* m_communityBanner = nullptr;
    VeltoButton* m_importButton = nullptr;
    VeltoText* m_version = nullptr;
    VeltoText* m_build = nullptr;
    VeltoText* m_path = nullptr;
};
