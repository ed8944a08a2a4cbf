// The browser rows, the extension section, the release row and the two switches offscreen: the
// rows over a stand-in browser bridge and workspace, the extension over manifests in the test's
// temporary HOME, the release row over an account service on the loopback server, the switches
// over temporary preferences.
#include "App/Account/AccountSessionStore.h"
#include "App/Account/AutomaticUpdateChecker.h"
#include "App/Account/ProductTelemetry.h"
#include "App/BuildInfo.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/BrowserExtensionConnectionSection.h"
#include "UI/Settings/BrowserSwitchRow.h"
#include "UI/Settings/SoftwareUpdateRow.h"
#include "UI/Settings/UpdateAndPrivacyToggles.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "SettingsFixture.h"
#include "support/LoopbackHttpServer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using Check = BrowserScriptAccess::Check;
using Kind = Check::Kind;
using Browser = BrowserExtensionConnection::Browser;
using Platform::FakeBrowserBridge;

// QtTest carries table values in a QVariant, so the optional check result and, below it, the
// update state must be declared as metatypes before addColumn and QFETCH name them. The macro has
// to stand at global scope, outside the anonymous namespace that follows.
Q_DECLARE_METATYPE(std::optional<Check>)
Q_DECLARE_METATYPE(AppUpdateCheckState)

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");
const QString chrome = QStringLiteral("com.google.Chrome");
constexpr qint64 drivenPid = 4242;

// Builds the expected text from the same function the row draws on, so the tests check that the
// right instructions appear, not how they are worded. The profile is dereferenced without a check,
// so pass a bundle identifier that has a row in the browser table; an unknown one would be
// undefined behaviour.
QString instructionsFor(const QString& bundleID)
{
    return BrowserScriptAccess::instructions(*BrowserProfile::profile(bundleID));
}

} // namespace

// Tests the settings rows against fakes that init() installs anew for each test and each data row.
// A test arranges the workspace and the bridge through the two shared pointers, builds a widget,
// acts on it and reads its labels. Addresses the widgets open land in m_opened instead of a
// browser.
class tst_AboutSections : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeBrowserBridge> m_bridge;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    QList<QUrl> m_opened;

    // Returns the row already shown as a window of its own, because isVisible() is false for each
    // child of a hidden parent and the visibility checks would mean nothing. The row reads the
    // installed fakes, so arrange them first, unless the test is about a change the row must
    // notice later.
    std::unique_ptr<BrowserSwitchRow> row(const QString& name, const QString& bundleID)
    {
        auto r = std::make_unique<BrowserSwitchRow>(name, bundleID);
        r->resize(700, 120);
        r->show();
        SettingsFixture::settle();
        return r;
    }

public Q_SLOTS:
    // QDesktopServices calls this by its name, so it must remain a slot. It sits among the public
    // slots because QtTest runs each private slot without arguments as a test.
    void open(const QUrl& url) { m_opened << url; }

private Q_SLOTS:
    // The fixture's reset comes first, as it empties the preferences and replaces services; what
    // this class needs is laid on top. English is fixed because the tests compare the displayed
    // sentences word for word.
    void init()
    {
        SettingsFixture::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_bridge = std::make_shared<FakeBrowserBridge>();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_opened.clear();
        // With a handler set, openUrl() for these two schemes calls open() on this object and
        // starts no browser. Other schemes have no handler, so a file address would never show up
        // in m_opened; for those the return value of the opening call is what counts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // QtTest runs this after a failed test too. The handlers are global to the process and point
    // at this object, and the services are global as well, so both are taken back before the next
    // init().
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        Platform::Services::uninstall<Platform::BrowserBridge>();
        Platform::Services::uninstall<Platform::Workspace>();
    }

    void manageableBrowsers()
    {
        // The lists are compared whole, so the order counts as much as the membership: a browser
        // added, dropped or moved fails here. The last entry is then checked by name too, which
        // ties the Chromium identifier to its label.
        QStringList ids;
        for (const BrowserScriptAccess::ManagedBrowser& browser : BrowserScriptAccess::manageable())
            ids << browser.bundleID;
        // Browsers that do not exist for Linux are not listed.
        QCOMPARE(ids, (QStringList{chrome, "com.microsoft.edgemac", "com.brave.Browser", chromium}));
        QCOMPARE(BrowserScriptAccess::manageable().last().name, QStringLiteral("Chromium"));
    }

    // Each row gives the three inputs of the status text and the two texts expected from them. A
    // detail of "<instructions>" is a marker that rowTexts() replaces with Chrome's instructions;
    // an empty detail means that none is expected.
    void rowTexts_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<std::optional<Check>>("result");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("detail"); // "<instructions>" for the browser's own
        const QString openPage = QStringLiteral("Open a regular webpage in this browser, then check again.");
        // The result says ready and the status must still say not installed: a missing browser
        // outranks an earlier answer.
        QTest::newRow("not installed, whatever the result")
            << false << false << std::optional<Check>(Check::of(Kind::ready)) << "Browser not installed" << "";
        QTest::newRow("checking") << true << true << std::optional<Check>() << "Checking…" << "<instructions>";
        QTest::newRow("never checked") << true << false << std::optional<Check>() << "Browser not checked" << "<instructions>";
        QTest::newRow("ready") << true << false << std::optional<Check>(Check::of(Kind::ready)) << "Browser scripting ready" << "";
        // Here the installed flag is true while the check answered that the browser is missing.
        // The flag wins, so the row falls back to not checked and shows no detail.
        QTest::newRow("not installed answer") << true << false << std::optional<Check>(Check::of(Kind::notInstalled))
                                              << "Browser not checked" << "";
        QTest::newRow("not running") << true << false << std::optional<Check>(Check::of(Kind::notRunning))
                                     << "Browser not running" << openPage;
        QTest::newRow("webpage required") << true << false << std::optional<Check>(Check::of(Kind::webpageRequired))
                                          << "Webpage required" << openPage;
        QTest::newRow("switched off") << true << false << std::optional<Check>(Check::of(Kind::switchOff))
                                      << "Browser scripting disabled" << "<instructions>";
        // This answer and the failed one below carry their own message, which must reach the
        // detail line unchanged.
        QTest::newRow("automation denied") << true << false
                                           << std::optional<Check>(Check::automationDenied(QStringLiteral("Allow it.")))
                                           << "Automation permission required" << "Allow it.";
        QTest::newRow("failed") << true << false << std::optional<Check>(Check::failed(QStringLiteral("Boom.")))
                                << "Browser check failed" << "Boom.";
    }

    void rowTexts()
    {
        QFETCH(bool, installed);
        QFETCH(bool, checking);
        QFETCH(std::optional<Check>, result);
        QFETCH(QString, status);
        QFETCH(QString, detail);
        QCOMPARE(BrowserSwitchRow::status(installed, checking, result), status);
        // detail() is not told whether the browser is installed, so the detail column has no
        // meaning for an uninstalled browser. uninstalledRowHasNoButtons() covers that case on a
        // real row, where the label must be hidden.
        if (!installed)
            return;
        const QString expected = detail == QLatin1String("<instructions>") ? instructionsFor(chrome) : detail;
        // value_or makes no detail and an empty detail equal, so the table can write both as an
        // empty string.
        QCOMPARE(BrowserSwitchRow::detail(chrome, result).value_or(QString()), expected);
        // A bundle identifier without a row of the browser table has no instructions.
        if (detail == QLatin1String("<instructions>"))
            QCOMPARE(BrowserSwitchRow::detail(QStringLiteral("org.example.Unknown"), result), std::nullopt);
    }

    // Starts with nothing installed in the fake workspace, then installs Chrome while the row is
    // on screen. The same row object must change its status and bring out its button and
    // instructions without being rebuilt.
    void uninstalledRowHasNoButtons()
    {
        auto r = row(QStringLiteral("Google Chrome"), chrome);
        QCOMPARE(r->statusLabel()->text(), QStringLiteral("Browser not installed"));
        QVERIFY(!r->openButton()->isVisible());
        QVERIFY(!r->checkButton()->isVisible());
        QVERIFY(!r->detailLabel()->isVisible());
        // Installed while the settings stay open: returning to the application shows it.
        m_workspace->setInstalled(chrome, QStringLiteral("/apps/chrome.desktop"));
        // Emits by hand the signal Qt sends when the application comes to the front, since no
        // window is switched here. Changing the fake workspace is not expected to update the row
        // by itself.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        SettingsFixture::settle();
        QCOMPARE(r->statusLabel()->text(), QStringLiteral("Browser not checked"));
        QVERIFY(r->checkButton()->isVisible());
        QCOMPARE(r->detailLabel()->text(), instructionsFor(chrome));
        QVERIFY(r->detailLabel()->isVisible());
    }

    // The three cases differ in what is running: nothing, an instance the user started, or a
    // window the bridge drives. The user's own instance counts as scripting disabled, not as not
    // running, and the check mark symbol belongs to the driven window alone.
    void checks_data()
    {
        QTest::addColumn<bool>("userInstance");
        QTest::addColumn<bool>("driven");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("nothing runs") << false << false << "Browser not running" << "circle";
        QTest::newRow("only the user's own instance") << true << false << "Browser scripting disabled" << "circle";
        QTest::newRow("the driven window") << false << true << "Browser scripting ready" << "checkmark.circle.fill";
    }

    void checks()
    {
        QFETCH(bool, userInstance);
        QFETCH(bool, driven);
        QFETCH(QString, status);
        QFETCH(QString, symbol);
        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        // A running application known to the workspace but not to the bridge. The process number
        // is arbitrary; the bundle identifier is what links it to the row.
        if (userInstance) {
            Platform::RunningApplication app;
            app.processIdentifier = 9;
            app.bundleIdentifier = chromium;
            m_workspace->addRunning(app);
        }
        if (driven)
            m_bridge->setDriven(chromium, drivenPid);
        // The ready answer is queued in all three cases, so the first two show that a waiting
        // answer is not enough: without a driven window the row must not report ready.
        m_bridge->enqueue(FakeBrowserBridge::string(BrowserScriptAccess::readyMarker));
        auto r = row(QStringLiteral("Chromium"), chromium);
        QTest::mouseClick(r->checkButton(), Qt::LeftButton);
        // The check finishes through the event loop, which QTRY_VERIFY keeps running until
        // checking() is false. The labels are read after that, because before it they may still
        // show the running state.
        QTRY_VERIFY(!r->checking());
        QCOMPARE(r->statusLabel()->text(), status);
        // The symbol is recognised by its accessible name, which holds the symbol's name, so no
        // pixels need comparing.
        QCOMPARE(r->stateSymbol()->accessibleName(), symbol);
        if (driven)
            SettingsFixture::renderBoth(r.get(), QStringLiteral("browser-row-ready"));
    }

    // Removes the browser between the start of a check and its answer. The late answer must
    // neither be stored nor bring the buttons back.
    void aBrowserRemovedDuringTheCheck()
    {
        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        m_bridge->setDriven(chromium, drivenPid);
        // Holds the answer back for 300 ms, which leaves time to read the busy state and swap the
        // workspace. An immediate answer could finish the check before the browser is gone.
        m_bridge->delay = [](const FakeBrowserBridge::Call&) { return std::chrono::milliseconds(300); };
        m_bridge->enqueue(FakeBrowserBridge::string(BrowserScriptAccess::readyMarker));
        auto r = row(QStringLiteral("Chromium"), chromium);
        r->check();
        // No events are processed between check() and these lines, so the text and the three
        // disabled buttons must be set by check() itself, before it returns.
        QCOMPARE(r->statusLabel()->text(), QStringLiteral("Checking…"));
        QVERIFY(!r->openButton()->isEnabled());
        QVERIFY(!r->checkButton()->isEnabled());
        QVERIFY(!r->relaunchButton()->isEnabled());
        // Uninstalled meanwhile: the answer is dropped with the installation.
        Platform::Services::install<Platform::Workspace>(std::make_shared<Platform::FakeWorkspace>());
        // The replacement workspace is empty, so no browser is installed in it. m_workspace still
        // points at the old one, and changes made through it would no longer reach the row.
        QTRY_VERIFY(!r->checking());
        QCOMPARE(r->statusLabel()->text(), QStringLiteral("Browser not installed"));
        // The queued answer was the ready marker, so an empty result proves that it was discarded
        // rather than merely hidden behind the status text.
        QCOMPARE(r->result(), std::nullopt);
        QVERIFY(!r->checkButton()->isVisible());
    }

    void relaunchOpensTheScriptingWindow()
    {
        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        auto r = row(QStringLiteral("Chromium"), chromium);
        QTest::mouseClick(r->relaunchButton(), Qt::LeftButton);
        // Both lists are compared whole, so a second launch or an extra tab fails the test. An
        // opened tab is recorded as the bundle identifier, a space and the address, here
        // "org.chromium.Chromium about:blank".
        QTRY_COMPARE(m_bridge->launched, QStringList{chromium});
        QTRY_COMPARE(m_bridge->openedTabs, QStringList{chromium + QStringLiteral(" about:blank")});
        // The launch and the tab are recorded while the relaunch may still be under way; the check
        // button coming back on marks its end.
        QTRY_VERIFY(r->checkButton()->isEnabled());
    }

    void extensionSection()
    {
        // A temporary directory plays the installation prefix, with an empty file at
        // bin/veltora-pro as the executable. Nothing runs it; it gives the installation a path
        // inside its prefix.
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        const QString executable = prefix.filePath(QStringLiteral("bin/veltora-pro"));
        QFile file(executable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const BrowserExtensionConnection::Installation installed{executable, prefix.path()};
        // Both browsers are connected before the section exists, so the section has to find the
        // connections on its own when it is built. Chromium is left out to show the unconnected
        // button beside them.
        BrowserExtensionConnection::connect(Browser::chrome, installed);
        BrowserExtensionConnection::connect(Browser::edge, installed);

        auto section = std::make_unique<BrowserExtensionConnectionSection>(installed);
        section->resize(700, 300);
        section->show();
        SettingsFixture::settle();
        for (const Browser browser : {Browser(Browser::chrome), Browser(Browser::edge)}) {
            QCOMPARE(section->connectButton(browser)->text(), QStringLiteral("Extension connected"));
            QVERIFY(!section->connectButton(browser)->isEnabled());
        }
        QCOMPARE(section->connectButton(Browser::chromium)->text(), QStringLiteral("Connect extension"));
        QVERIFY(!section->failureCaption()->isVisible());

        // A copy outside its installed location cannot register itself.
        const BrowserExtensionConnection::Installation elsewhere{executable, prefix.filePath(QStringLiteral("other"))};
        // The executable is the same file, but the prefix is now the sibling directory "other", so
        // bin/veltora-pro lies outside it and connecting must fail.
        auto failing = std::make_unique<BrowserExtensionConnectionSection>(elsewhere);
        failing->resize(700, 300);
        failing->show();
        SettingsFixture::settle();
        QTest::mouseClick(failing->connectButton(Browser::chromium), Qt::LeftButton);
        QVERIFY(failing->failed());
        QVERIFY(failing->failureCaption()->isVisible());
        // After a failure the button stays on so that the user can try again, and no manifest may
        // be left behind, since one would make the browser count as connected.
        QVERIFY(failing->connectButton(Browser::chromium)->isEnabled());
        QVERIFY(!QFile::exists(BrowserExtensionConnection::manifestPath(Browser::chromium)));
        QVERIFY(SettingsFixture::renderBoth(failing.get(), QStringLiteral("extension-section-failed")));

        // The installed copy connects, and the caption goes.
        section->connectBrowser(Browser::chromium);
        QVERIFY(section->isConnected(Browser::chromium));
        QVERIFY(QFile::exists(BrowserExtensionConnection::manifestPath(Browser::chromium)));
    }

    void updateSubtitles_data()
    {
        QTest::addColumn<AppUpdateCheckState>("state");
        QTest::addColumn<QString>("subtitle"); // empty: none
        QTest::newRow("up to date") << AppUpdateCheckState::upToDate("1.2.0") << "Veltora Pro v1.2.0 is up to date.";
        // The version gains a "v", so 1.3.0 reads v1.3.0. Notes follow a colon and bring their own
        // full stop; without notes the sentence ends with one.
        QTest::newRow("notes") << AppUpdateCheckState::available({"1.3.0", QUrl("https://localhost/dl"), "Faster."})
                               << "New version v1.3.0 is available: Faster.";
        QTest::newRow("no notes") << AppUpdateCheckState::available({"1.3.0", QUrl("https://localhost/dl"), ""})
                                  << "New version v1.3.0 is available.";
        QTest::newRow("failed") << AppUpdateCheckState::failed("Unable to check for updates right now.")
                                << "Unable to check for updates right now.";
        QTest::newRow("idle") << AppUpdateCheckState::idle() << "";
        QTest::newRow("checking") << AppUpdateCheckState::checking() << "";
    }

    void updateSubtitles()
    {
        QFETCH(AppUpdateCheckState, state);
        QFETCH(QString, subtitle);
        // The idle and checking states have no subtitle, which value_or turns into the empty
        // string of the table.
        QCOMPARE(SoftwareUpdateRow::statusSubtitle(state).value_or(QString()), subtitle);
    }

    // Follows one release row from its first display through a check to the download, with a
    // loopback server answering as the portal. The shared account store sits between them: the row
    // asks the store, and the reply changes the row through it.
    void updateRowFollowsTheStore()
    {
        LoopbackHttpServer portal;
        QVERIFY(portal.listen());
        // Gives the same reply to each request, whatever its path. Version 99.0.0 is above the
        // 1.2.0 set below, so the check finds a newer release; the download address is plain http
        // on another host, which matters at the end.
        portal.setHandler([](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::json(
                QJsonObject{{"version", "99.0.0"}, {"downloadUrl", "http://downloads.elsewhere.invalid/veltora.deb"},
                            {"releaseNotes", "Faster."}});
        });
        // Clearing both built-in addresses leaves the loopback server as the address to ask. The
        // override goes in before the row is built and the check starts, so both see version
        // 1.2.0.
        BuildInfo info = BuildInfo::builtIn();
        info.accountPortalURL.clear();
        info.cloudGatewayURL.clear();
        info.shortVersion = QStringLiteral("1.2.0");
        const BuildInfo::Override bundle(info);
        AccountSessionStore& account = AccountSessionStore::shared();
        account.setCustomGatewayOverrideURL(portal.url().toString());

        SoftwareUpdateRow row(account);
        row.resize(700, 80);
        row.show();
        SettingsFixture::settle();
        // Before a check, the subtitle and the download button do not exist at all, so these test
        // for null pointers, not for hidden widgets.
        QVERIFY(!row.row()->subtitleView());
        QVERIFY(!row.downloadButton());
        QCOMPARE(row.checkButton()->text(), QStringLiteral("Check for updates"));

        QTest::mouseClick(row.checkButton(), Qt::LeftButton);
        // Read before the event loop runs again, so no reply can have been handled yet and the
        // busy text must come from the click itself.
        QCOMPARE(row.checkButton()->text(), QStringLiteral("Checking…"));
        QVERIFY(!row.checkButton()->isEnabled());
        QTRY_VERIFY(row.downloadButton());
        QCOMPARE(row.row()->subtitleView()->text(), QStringLiteral("New version v99.0.0 is available: Faster."));
        QCOMPARE(row.downloadButton()->text(), QStringLiteral("Download v99.0.0"));
        QVERIFY(row.checkButton()->isEnabled());
        QVERIFY(SettingsFixture::renderBoth(&row, QStringLiteral("update-row-available")));

        // The store kept the reply's address from going out: the portal's page opens instead.
        QTest::mouseClick(row.downloadButton(), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{portal.url(QStringLiteral("/download"))});
    }

    // The rule behind the table: https may go to another host, http must stay on this machine, and
    // a file address is refused.
    void downloadOpensOnlySafeAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https elsewhere") << QUrl("https://downloads.example.invalid/v.deb") << true;
        QTest::newRow("http to this machine") << QUrl("http://127.0.0.1:9/v.deb") << true;
        QTest::newRow("http elsewhere") << QUrl("http://downloads.example.invalid/v.deb") << false;
        QTest::newRow("a file") << QUrl("file:///usr/bin/env") << false;
    }

    void downloadOpensOnlySafeAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opened);
        QCOMPARE(AppUpdateDownload::open(url), opened);
        // The return value alone could hide an address that was opened and then reported as
        // refused, so the number of recorded addresses must agree with it.
        QCOMPARE(m_opened.size(), opened ? 1 : 0);
    }

    void switches()
    {
        UserDefaults& defaults = UserDefaults::standard();
        // With both keys gone the switches show their defaults, which are on. Showing them must
        // not write those defaults, so that an untouched setting stays distinguishable from a
        // chosen one.
        defaults.remove(AutomaticUpdateChecker::enabledKey);
        defaults.remove(ProductTelemetry::enabledKey);
        UpdateAndPrivacyToggles toggles;
        toggles.resize(700, 140);
        toggles.show();
        SettingsFixture::settle();
        QVERIFY(toggles.automaticUpdatesSwitch()->isChecked());
        QVERIFY(toggles.shareStatisticsSwitch()->isChecked());
        QVERIFY(!defaults.hasStoredValue(AutomaticUpdateChecker::enabledKey));
        // The two rows keep the section's spacing around their divider instead of touching it.
        const int firstBottom = toggles.automaticUpdatesSwitch()->mapTo(&toggles, QPoint(0, toggles.automaticUpdatesSwitch()->height())).y();
        const int secondTop = toggles.shareStatisticsSwitch()->mapTo(&toggles, QPoint()).y();
        QVERIFY2(secondTop - firstBottom >= 20, qPrintable(QString::number(secondTop - firstBottom)));

        QTest::mouseClick(toggles.shareStatisticsSwitch(), Qt::LeftButton);
        // Comparing with an optional tells a stored false from no stored value. The other key must
        // stay absent, as each switch writes its own setting alone.
        QCOMPARE(defaults.boolValue(ProductTelemetry::enabledKey), std::optional<bool>(false));
        QVERIFY(!defaults.hasStoredValue(AutomaticUpdateChecker::enabledKey));
        QTest::mouseClick(toggles.automaticUpdatesSwitch(), Qt::LeftButton);
        QCOMPARE(defaults.boolValue(AutomaticUpdateChecker::enabledKey), std::optional<bool>(false));
        QVERIFY(SettingsFixture::renderBoth(&toggles, QStringLiteral("update-privacy-switches")));

        // Stored off: shown off.
        UpdateAndPrivacyToggles again;
        QVERIFY(!again.automaticUpdatesSwitch()->isChecked());
        QVERIFY(!again.shareStatisticsSwitch()->isChecked());
    }
};

QTEST_MAIN(tst_AboutSections)
#include "tst_AboutSections.moc"
