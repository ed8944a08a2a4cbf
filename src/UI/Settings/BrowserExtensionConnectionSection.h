#pragma once

#include "Capture/Web/BrowserExtensionConnection.h"
#include "UI/DesignSystem/VeltoSettings.h"

#include <QSet>

class VeltoButton;
class VeltoText;

// The companion extension's section: for each browser it runs in, whether the browser may start
// this copy as the extension's native host, and a button that registers it. The registrations
// are read again each time the section is shown.
class BrowserExtensionConnectionSection : public VeltoSettingsSection {
    Q_OBJECT

public:
    using Browser = BrowserExtensionConnection::Browser;
    using Installation = BrowserExtensionConnection::Installation;

    explicit BrowserExtensionConnectionSection(Installation installation = Installation::current(),
                                               QWidget* parent = nullptr);

    bool isConnected(Browser browser) const { return m_connected.contains(int(browser)); }
    bool failed() const { return m_failed; }
    VeltoButton* connectButton(Browser browser) const;
    VeltoText* failureCaption() const { return m_failure; }
    // Registers the extension's host with `browser`.
    void connectBrowser(Browser browser);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readConnections();
    void refresh();

    Installation m_installation;
    QSet<int> m_connected;
    bool m_failed = false;
    QList<VeltoButton*> m_buttons;
    VeltoText* m_failure = nullptr;
};
