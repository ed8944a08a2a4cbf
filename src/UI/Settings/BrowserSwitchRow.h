#pragma once

#include "Capture/Web/BrowserScriptAccess.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class VeltoButton;
class VeltoText;

// One browser in the settings: whether it is installed and its pages can be scripted now, with
// the buttons that open it, open the window that runs page scripts, and check it. The
// installation is read again each time the row is shown and whenever the application becomes
// active, so a browser installed or removed meanwhile is noticed on return. The last check's
// answer lives with the row and is gone when the tab is built again.
class BrowserSwitchRow : public QWidget {
    Q_OBJECT

public:
    using Check = BrowserScriptAccess::Check;

    BrowserSwitchRow(const QString& name, const QString& bundleID, QWidget* parent = nullptr);

    // The status line and the detail under the row for these facts.
    static QString status(bool installed, bool checking, const std::optional<Check>& result);
    static std::optional<QString> detail(const QString& bundleID, const std::optional<Check>& result);

    QString status() const { return status(m_installed, m_checking, m_result); }
    std::optional<QString> detail() const { return detail(m_bundleID, m_result); }
    void refreshInstallation();
    // Checks the browser now ("Check Browser").
    void check();
    // Opens the browser window that runs page scripts, as the capsule's status card does.
    void relaunch();

    bool installed() const { return m_installed; }
    bool checking() const { return m_checking; }
    std::optional<Check> result() const { return m_result; }
    QString name() const { return m_name; }
    QString bundleID() const { return m_bundleID; }
    VeltoText* statusLabel() const { return m_status; }
    VeltoText* detailLabel() const { return m_detail; }
    QWidget* stateSymbol() const { return m_symbol; }
    VeltoButton* openButton() const { return m_open; }
    VeltoButton* relaunchButton() const { return m_relaunch; }
    VeltoButton* checkButton() const { return m_check; }

Q_SIGNALS:
    // A check, or the opening of the scripting window, ended.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    static QCoro::Task<> runCheck(QPointer<BrowserSwitchRow> self, QString bundleID);
    static QCoro::Task<> runRelaunch(QPointer<BrowserSwitchRow> self, QString bundleID);

    QString m_name;
    QString m_bundleID;
    bool m_installed = false;
    bool m_checking = false;
    // The window that runs page scripts is being opened.
    bool m_opening = false;
    std::optional<Check> m_result;
    QWidget* m_symbol = nullptr;
    VeltoText* m_status = nullptr;
    VeltoText* m_detail = nullptr;
    VeltoButton* m_open = nullptr;
    VeltoButton* m_relaunch = nullptr;
    VeltoButton* m_check = nullptr;
};
