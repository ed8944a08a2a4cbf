/*
 * Lists the browsers that can run the extension, each with a button that registers this
 * installation with it, and a caption that appears when registering fails. The registrations found
 * are kept in m_connected as browser numbers, filled on construction and again at each show, and a
 * successful button press adds to the same set. Both paths end in refresh(), which derives the
 * button labels, their enabled state and the caption's visibility from m_connected and m_failed.
 */
#include "UI/Settings/BrowserExtensionConnectionSection.h"

#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "Util/Localization.h"
#include "Util/Log.h"

using Role = VeltoTypography::Role;

BrowserExtensionConnectionSection::BrowserExtensionConnectionSection(Installation installation, QWidget* parent)
    : VeltoSettingsSection(L("Chrome and Edge extension"), parent)
    , m_installation(std::move(installation))
{
    setObjectName(QStringLiteral("browserExtensionSection"));
    addRow(SettingsControls::text(L("Load the Veltora Pro extension from the Veltora Pro web site into Chrome, Edge or "
                                    "Chromium, then connect it to this computer here."),
                                  Role::Caption, VeltoTheme::textSecondary()));
    for (const Browser& browser : Browser::allCases()) {
        addRow(new SettingsDivider);
        VeltoButton* button = SettingsControls::secondaryButton(L("Connect extension"));
        button->setObjectName(browser.rawValue());
        // The browser is captured by value because the click comes long after the loop's reference
        // has ended.
        connect(button, &QAbstractButton::clicked, this, [this, browser] { connectBrowser(browser); });
        // Buttons are appended in the order of allCases() and later looked up by int(browser), so
        // the enum's numbers must run from 0 in that same order.
        m_buttons.append(button);
        // Browser names are names: the same in every language.
        addRow(new VeltoSettingsRow(browser.rawValue(), std::nullopt, button));
    }
    m_failure = SettingsControls::text(
        Lf("Could not connect the extension. Install Veltora Pro in %1$@ and try again.", m_installation.prefix),
        Role::Caption, VeltoTheme::textSecondary());
    m_failure->setObjectName(QStringLiteral("extensionFailure"));
    addRow(m_failure);
    // Must stay last: it ends in refresh(), which uses the buttons and m_failure.
    readConnections();
}

VeltoButton* BrowserExtensionConnectionSection::connectButton(Browser browser) const
{
    // value() gives nullptr for a number outside the list instead of asserting.
    return m_buttons.value(int(browser));
}

void BrowserExtensionConnectionSection::showEvent(QShowEvent* event)
{
    VeltoSettingsSection::showEvent(event);
    readConnections();
}

void BrowserExtensionConnectionSection::readConnections()
{
    // Starting from an empty set lets a registration removed meanwhile drop out. m_failed is not
    // touched, so a failure caption survives the re-read.
    m_connected.clear();
    for (const Browser& browser : Browser::allCases()) {
        if (BrowserExtensionConnection::isConnected(browser, m_installation))
            m_connected.insert(int(browser));
    }
    refresh();
}

void BrowserExtensionConnectionSection::connectBrowser(Browser browser)
{
    try {
        BrowserExtensionConnection::connect(browser, m_installation);
        // Reached only when connect() did not throw, so the browser is marked without reading the
        // registrations again.
        m_connected.insert(int(browser));
        m_failed = false;
    } catch (const BrowserExtensionConnection::ConnectionError& error) {
        // The caption says what to do; the particulars go to the log.
        Log::warn(QStringLiteral("Connecting the browser extension failed: ") + QString::fromUtf8(error.what()));
        // One flag serves the whole section, and the next successful connection clears it.
        // m_connected stays as it was, so the button remains enabled for another try.
        m_failed = true;
    }
    refresh();
}

void BrowserExtensionConnectionSection::refresh()
{
    for (const Browser& browser : Browser::allCases()) {
        VeltoButton* button = m_buttons.value(int(browser));
        const bool connected = m_connected.contains(int(browser));
        button->setText(connected ? L("Extension connected") : L("Connect extension"));
        button->setEnabled(!connected);
        // The two labels differ in width, so the layout has to ask for the size hint again.
        button->updateGeometry();
    }
    m_failure->setVisible(m_failed);
}
#include "moc_BrowserExtensionConnectionSection.cpp"
