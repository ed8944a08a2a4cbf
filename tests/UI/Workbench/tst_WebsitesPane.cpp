// The Websites pane offscreen, with temporary preferences: adding sites from what people type,
// deleting and editing rules, the list and the store kept in step with the page watcher writing
// too, the sample in its four styles, and the status line for the front application. Renders the
// pane in both appearances, wide and narrow, to PNG files in $VELTORA_TEST_ARTIFACTS.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "App/Web/WebSessionWatcher.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/NativeDOM.h"
#include "Capture/Web/SiteRule.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Workbench/WebsitesPane.h"
#include "Util/UserDefaults.h"

#include "support/AwaitTask.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

namespace {

// The exact wording of the two refusals, shared by the data table and the checks.
const QString invalid = QStringLiteral("Please enter a valid domain name or web address.");
const QString duplicate = QStringLiteral("This site has been added.");

// The defaults give a rule that is switched on, replaces the text and has no glossary, so a test
// spells out just what differs: rule("b.example", false) is the same rule switched off.
SiteRule rule(const char* domain, bool automatic = true, InjectStyle mode = InjectStyle::replace, const char* glossary = "")
{
    return SiteRule{QString::fromUtf8(domain), automatic, mode, QString::fromUtf8(glossary)};
}

// Lists the entries in the order shown, so a comparison covers order and wording together.
QStringList comboTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class tst_WebsitesPane : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

    // Builds the pane on the shared settings and monitor and shows it, since isVisible() is false
    // for everything inside a window that isn't shown. Tests that need rules or preferences at
    // opening set them before calling this.
    std::unique_ptr<WebsitesPane> pane(int width = 760)
    {
        auto p = std::make_unique<WebsitesPane>(AppSettings::shared(), TargetMonitor::shared());
        p->resize(width, 900);
        p->show();
        QCoreApplication::processEvents();
        return p;
    }

    // Puts an application in front of the pane's eyes. The window carries the same process id,
    // 4242, as the application, so the two belong together.
    void front(const QString& bundle, const QString& name, const QString& title)
    {
        Platform::RunningApplication app;
        app.processIdentifier = 4242;
        app.bundleIdentifier = bundle;
        app.localizedName = name;
        m_workspace->setFrontmost(app);
        QList<Platform::Workspace::WindowInfo> windows;
        // An empty title means no window at all, which is how the row for a browser without a
        // title is made.
        if (!title.isEmpty())
            windows.append(Platform::Workspace::WindowInfo{4242, 0, title, QRectF(0, 0, 800, 600)});
        m_workspace->setWindows(windows);
        // Makes the monitor look now, so the test doesn't depend on when its timer would fire.
        TargetMonitor::shared().tick();
    }

    // setText() replaces whatever an earlier attempt left in the field, where typed keys would add
    // to it. Return then submits it as a user would.
    void type(WebsitesPane& p, const QString& text)
    {
        p.domainField()->setText(text);
        QTest::keyClick(p.domainField(), Qt::Key_Return);
    }

private Q_SLOTS:
    // Runs before each test function and each data row. The store, the tracker and the monitor
    // belong to the whole process, so a rule or application left by one row would otherwise turn
    // up in the next.
    void init()
    {
        PreferencesSandbox::reset();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        LastActiveAppTracker::shared().resetForTesting();
        TargetMonitor::shared().resetForTesting();
    }

    void add_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("message");
        // The blanks and the line break at the ends go, then the path, the query and the fragment,
        // and the host is put in lower case: docs.example.com is all that is stored.
        QTest::newRow("mixed case with path and query") << QStringLiteral("  Docs.Example.COM/Guide/Start?lang=EN#top \n")
                                                        << QStringLiteral("docs.example.com") << QString();
        QTest::newRow("scheme, www, port and slash") << QStringLiteral("https://www.example.org:8443/")
                                                     << QStringLiteral("www.example.org") << QString();
        QTest::newRow("file transfer scheme") << QStringLiteral("ftp://files.example.net/pub/")
                                              << QStringLiteral("files.example.net") << QString();
        // A name without a dot is refused, even though it may work inside a local network.
        QTest::newRow("single label") << QStringLiteral("intranet") << QString() << invalid;
        QTest::newRow("a space") << QStringLiteral("my site.example") << QString() << invalid;
        // The host after the @ would be good by itself; the user name in front of it makes the
        // whole address invalid.
        QTest::newRow("a user name") << QStringLiteral("https://reader@example.com/") << QString() << invalid;
        QTest::newRow("garbage") << QStringLiteral("%%%::[]") << QString() << invalid;
        // Comes down to kept.example, which add() has stored beforehand. Duplicates are thus found
        // after the host is extracted, not by comparing what was typed.
        QTest::newRow("duplicate") << QStringLiteral("HTTPS://Kept.Example/other") << QString() << duplicate;
    }

    // A good address adds its host, switched on, in the current display style, and clears the
    // field and the message; a bad one leaves the field as typed and the list and store alone.
    void add()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Differs from the style of the rule already stored, so the new rule can have got hover
        // from nowhere but the preference.
        AppSettings::shared().setInjectStyle(InjectStyle::hover);
        // Switched off, blurred and with a glossary: none of the usual values, so any change to it
        // while another site is added would show.
        const QList<SiteRule> before{rule("kept.example", false, InjectStyle::blur, "g")};
        QVERIFY(SiteRuleStore::setRules(before));
        auto p = pane();
        // An earlier message is replaced or cleared.
        type(*p, QStringLiteral("nonsense"));
        // The word has no dot and is refused, which puts a message on screen for the next attempt
        // to replace or clear.
        QCOMPARE(p->messageLine()->text(), invalid);

        type(*p, typed);
        if (stored.isEmpty()) {
            QCOMPARE(p->messageLine()->text(), message);
            QVERIFY(p->messageLine()->isVisible());
            // The text stays exactly as typed, blanks and case included, so it can be corrected
            // instead of typed again.
            QCOMPARE(p->domainField()->text(), typed);
            QCOMPARE(p->rules(), before);
            QCOMPARE(SiteRuleStore::rules(), before);
            return;
        }
        // The new rule goes to the end of the list and starts without a glossary; the existing one
        // comes through unchanged.
        const QList<SiteRule> after{before.first(), SiteRule{stored, true, InjectStyle::hover, QString()}};
        QCOMPARE(p->rules(), after);
        QCOMPARE(SiteRuleStore::rules(), after);
        QCOMPARE(p->domainField()->text(), QString());
        QVERIFY(p->messageLine()->isHidden());
        QCOMPARE(p->ruleRows().size(), 2);
        QCOMPARE(p->ruleRows().last().toggle->text(), stored);
        QVERIFY(p->ruleRows().last().toggle->isChecked());
    }

    // Blank: the button is off, but Return still asks and is told.
    void returnWithABlankField()
    {
        auto p = pane();
        QVERIFY(!p->addButton()->isEnabled());
        // Spaces alone count as blank, so the button stays off.
        p->domainField()->setText(QStringLiteral("   "));
        QVERIFY(!p->addButton()->isEnabled());
        QTest::keyClick(p->domainField(), Qt::Key_Return);
        QCOMPARE(p->messageLine()->text(), invalid);
        QVERIFY(p->messageLine()->isVisible());
        // The button follows the field as it changes and adds by the same rules as Return, with
        // the style of the current preference.
        p->domainField()->setText(QStringLiteral("a.example"));
        QVERIFY(p->addButton()->isEnabled());
        QTest::mouseClick(p->addButton(), Qt::LeftButton);
        QCOMPARE(SiteRuleStore::rules(), QList<SiteRule>{rule("a.example", true, AppSettings::shared().injectStyle())});
    }

    // Every change leaves the store as the list shows and starts the watcher's timer; showing
    // the pane writes nothing.
    void changesReachTheStoreAndTheWatcher()
    {
        // The same domain is stored first and third with different styles and glossaries. An edit
        // that looked its rule up by domain would hit the first one, and the comparison further
        // down would show it.
        const QList<SiteRule> start{rule("dup.example", true, InjectStyle::blockquote), rule("b.example", false),
                                    rule("dup.example", false, InjectStyle::inline_, "second"), rule("c.example")};
        QVERIFY(SiteRuleStore::setRules(start));
        int writes = 0;
        // Other preferences report through the same signal, so just changes to the rules' key are
        // counted.
        connect(&UserDefaults::standard(), &UserDefaults::changed, this, [&writes](const QString& key) {
            writes += key == SiteRuleStore::key;
        });
        auto p = pane();
        // Opening the pane must not write the list back, even though it holds the same domain
        // twice.
        QCOMPARE(writes, 0);
        // The count is of rules, not of different sites: dup.example counts twice.
        QCOMPARE(p->countLine()->text(), QStringLiteral("4 website"));
        QVERIFY(p->emptyStateLine()->isHidden());

        // The paragraph style is offered only by the rule that holds it, and goes once changed.
        QList<WebsitesPane::RuleRow> rows = p->ruleRows();
        QCOMPARE(comboTexts(rows[0].mode), (QStringList{QStringLiteral("Translation"), QStringLiteral("Bilingual"),
                                                        QStringLiteral("Hover"), QStringLiteral("Fuzzy learning"),
                                                        QStringLiteral("Paragraph bilingual")}));
        QCOMPARE(rows[0].mode->currentText(), QStringLiteral("Paragraph bilingual"));
        // A rule with another style gets the four usual entries.
        QCOMPARE(rows[1].mode->count(), 4);
        // Sends the signal a user's pick would send, here for Bilingual. The signal doesn't move
        // the box's own selection, so the new text checked below shows that the pane has updated
        // it.
        rows[0].mode->activated(1);
        // The paragraph style is gone from the box as soon as the rule no longer holds it, so it
        // can't be picked again.
        QCOMPARE(rows[0].mode->count(), 4);
        QCOMPARE(rows[0].mode->currentText(), QStringLiteral("Bilingual"));
        QCOMPARE(SiteRuleStore::rules().at(0).mode, InjectStyle(InjectStyle::inline_));
        // The edit alone must have got the shared watcher going; nothing in this test starts it.
        QVERIFY(WebSessionWatcher::shared().timer() && WebSessionWatcher::shared().timer()->isActive());

        // The second row of a twice-stored site edits the second rule.
        QTest::mouseClick(rows[2].toggle, Qt::LeftButton);
        // The keys are added to the glossary already there, "second", and make "second terms". The
        // rows fetched before the first edit are still in use here, so an edit must keep the row
        // widgets alive.
        QTest::keyClicks(rows[2].glossary, QStringLiteral(" terms"));
        QTest::mouseClick(rows[1].toggle, Qt::LeftButton);
        // The first rule has its new style, the second is switched on, and the third is switched
        // on with the longer glossary. The fourth was not touched.
        const QList<SiteRule> edited{rule("dup.example", true, InjectStyle::inline_), rule("b.example", true),
                                     rule("dup.example", true, InjectStyle::inline_, "second terms"), rule("c.example")};
        QCOMPARE(SiteRuleStore::rules(), edited);
        QCOMPARE(p->rules(), edited);

        // Delete takes every rule of that exact domain; the others keep their order.
        QTest::mouseClick(p->ruleRows()[2].remove, Qt::LeftButton);
        // The click was on the third row, yet the first one is gone too, which leaves two of the
        // four rules.
        QCOMPARE(SiteRuleStore::rules(), (QList<SiteRule>{rule("b.example", true), rule("c.example")}));
        QCOMPARE(p->ruleRows().size(), 2);
        QCOMPARE(p->countLine()->text(), QStringLiteral("2 website"));

        // The rows are fetched anew for each click, because a deletion moves the rest up: index 0
        // is b.example the first time and c.example the second.
        QTest::mouseClick(p->ruleRows()[0].remove, Qt::LeftButton);
        QTest::mouseClick(p->ruleRows()[0].remove, Qt::LeftButton);
        QCOMPARE(SiteRuleStore::rules(), QList<SiteRule>{});
        QCOMPARE(p->countLine()->text(), QStringLiteral("0 website"));
        // With the last rule gone, the line for an empty list takes the place of the rows.
        QVERIFY(p->emptyStateLine()->isVisible());
    }

    // The note that says where in-page translation works has its window one click away; without
    // a browser to drive, the pane says so in place.
    void theNoteOpensTheBrowserWindow()
    {
        const QString chromium = QStringLiteral("org.chromium.Chromium");
        // A fake bridge records launches and opened tabs, so no real browser is started.
        auto bridge = std::make_shared<Platform::FakeBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(bridge);
        auto p = pane();
        VeltoButton* door = p->ownWindowButton();
        QVERIFY(door->isVisible());
        QCOMPARE(door->text(), QStringLiteral("Open Veltora Pro's browser window"));

        // No browser is installed in the fake workspace yet, so this attempt has to fail. The
        // answer may come later, which is why the check runs the event loop until the note
        // appears.
        door->click();
        QTRY_VERIFY(p->ownWindowNote()->isVisible());
        QCOMPARE(p->ownWindowNote()->text(), BrowserScriptAccess::ownWindowFailedMessage());
        QVERIFY(bridge->launched.isEmpty());
        // The button works again after a failure, so the user can install a browser and try once
        // more without reopening the pane.
        QVERIFY(door->isEnabled());

        m_workspace->setInstalled(chromium, QStringLiteral("/apps/chromium.desktop"));
        door->click();
        // The second attempt finds the browser, starts it once and opens a single blank tab in it.
        QTRY_COMPARE(bridge->openedTabs, QStringList{chromium + QStringLiteral(" about:blank")});
        QCOMPARE(bridge->launched, QStringList{chromium});
        QTRY_VERIFY(door->isEnabled());
        // The note of the failed attempt must not stay beside a window that did open.
        QVERIFY(!p->ownWindowNote()->isVisible());
        // init() doesn't replace the bridge, so it is removed here to keep it out of the tests
        // that follow.
        Platform::Services::uninstall<Platform::BrowserBridge>();
    }

    // The page watcher stores a site's rule from the page's switch while the pane is open: the
    // pane shows it, and a glossary typed afterwards keeps it.
    void aRuleTheWatcherStoresSurvivesAnEdit()
    {
        // A rule that is there when the pane opens. It is the one edited later, while the
        // watcher's rule is the one at risk.
        QVERIFY(SiteRuleStore::setRules({rule("docs.example.org")}));
        auto p = pane();

        const QString chromium = QStringLiteral("org.chromium.Chromium");
        const QString story = QStringLiteral("https://news.example.com/story");
        auto bridge = std::make_shared<Platform::FakeBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(bridge);
        // The process id given to the bridge is the one of the front application, so the browser
        // being driven is also the one in front.
        bridge->setDriven(chromium, 41000);
        Platform::RunningApplication browser;
        browser.processIdentifier = 41000;
        browser.bundleIdentifier = chromium;
        m_workspace->setFrontmost(browser);
        // What the page reports when it is asked: its address, and a command that switches
        // automatic translation on in the blur style. The watcher has to turn this into a rule for
        // the host, news.example.com.
        const QJsonObject reply{{QStringLiteral("url"), story}, {QStringLiteral("active"), true},
                                {QStringLiteral("cmd"), QStringLiteral("auto:on")}, {QStringLiteral("ticket"), QStringLiteral("T")},
                                {QStringLiteral("mode"), QStringLiteral("blur")}};
        // The poll gets the page's report; any other script gets a plain "ok", so the rest of the
        // watcher's round can go on.
        bridge->answer = [&](const Platform::FakeBrowserBridge::Call& call) {
            if (call.script == NativeDOM::poll())
                return Platform::FakeBrowserBridge::string(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)), story);
            return Platform::FakeBrowserBridge::string(QStringLiteral("ok"), story);
        };
        // A watcher and state of the test's own, apart from the shared ones. Each is built on the
        // one before, so they are declared in this order and destroyed in reverse.
        QuickActionStatus status;
        AppState state(status);
        WebSessionWatcher watcher(state);
        // The browser must be enabled in this watcher, as the new object knows nothing of the
        // shared one's profiles.
        watcher.insertEnabledProfile(chromium);
        // Waits for one full round of the watcher, so the rule is in the store before the next
        // check.
        TestSupport::awaitTask(watcher.tickForTesting());
        const SiteRule fromThePage = rule("news.example.com", true, InjectStyle::blur);
        QCOMPARE(SiteRuleStore::rules(), (QList<SiteRule>{rule("docs.example.org"), fromThePage}));
        // The second row has appeared in a pane that was open all along, without a click or a
        // reopening.
        QCOMPARE(p->ruleRows().size(), 2);

        // Each key stores the list. If the pane wrote back the list it had at opening, the
        // watcher's rule would be lost here.
        QTest::keyClicks(p->ruleRows()[0].glossary, QStringLiteral("API = interface"));
        QCOMPARE(SiteRuleStore::rules(), (QList<SiteRule>{rule("docs.example.org", true, InjectStyle::replace, "API = interface"),
                                                          fromThePage}));
        QCOMPARE(p->rules(), SiteRuleStore::rules());
        Platform::Services::uninstall<Platform::BrowserBridge>();
    }

    // The mode control offers four styles and writes the preference; it never offers the
    // paragraph style, even while the preference holds it.
    void modeControlAndLanguage()
    {
        // The one style the control has no segment for, set beforehand to see that the control
        // still doesn't offer it.
        AppSettings::shared().setInjectStyle(InjectStyle::blockquote);
        auto p = pane();
        VeltoSegmentedControl* control = p->modeControl();
        QCOMPARE(control->count(), 4);
        QCOMPARE(control->titleOf(3), QStringLiteral("Blurred"));
        QVERIFY(!control->options().contains(QStringLiteral("blockquote")));
        // The second segment is Bilingual, stored as inline_. Choosing it replaces the paragraph
        // style in the preference.
        control->segment(1)->click();
        QCOMPARE(AppSettings::shared().injectStyle(), InjectStyle(InjectStyle::inline_));
        QComboBox* language = p->languagePicker();
        QCOMPARE(language->parentWidget()->width(), WebsitesPane::languagePickerWidth);
        // Finds the entry by its language code, not by its label or position, so the test holds if
        // the list is reordered.
        language->activated(language->findData(QStringLiteral("ja")));
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ja"));
        // The style and language chosen here are general preferences and must not create a rule
        // for a site.
        QVERIFY(SiteRuleStore::rules().isEmpty());
    }

    // Hovering matters for two of the styles. Hover shows the translation just while the pointer
    // is there, and fuzzy lifts its blur of 5. Translation alone never shows the source, and
    // bilingual shows both sentences either way.
    void preview_data()
    {
        QTest::addColumn<int>("style"); // index in the picker
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("source");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<double>("blur");
        QTest::newRow("translation") << 0 << false << false << true << 0.0;
        QTest::newRow("translation, hovered") << 0 << true << false << true << 0.0;
        QTest::newRow("bilingual") << 1 << false << true << true << 0.0;
        QTest::newRow("bilingual, hovered") << 1 << true << true << true << 0.0;
        QTest::newRow("hover") << 2 << false << true << false << 0.0;
        QTest::newRow("hover, hovered") << 2 << true << true << true << 0.0;
        QTest::newRow("fuzzy") << 3 << false << true << true << 5.0;
        QTest::newRow("fuzzy, hovered") << 3 << true << true << true << 0.0;
    }

    void preview()
    {
        QFETCH(int, style);
        QFETCH(bool, hovered);
        QFETCH(bool, source);
        QFETCH(bool, translation);
        QFETCH(double, blur);
        // Kept for comparison: the picker in the sample is for trying styles out and must leave
        // the preference alone.
        const InjectStyle before = AppSettings::shared().injectStyle();
        auto p = pane();
        // The sample is folded when the pane opens and has to be unfolded, or the visibility
        // checks below would be false for every style.
        QVERIFY(p->previewContent()->isHidden());
        p->previewDisclosure()->click();
        QVERIFY(p->previewContent()->isVisible());
        p->previewPicker()->segment(style)->click();
        // Sets the hovered state directly, so the table doesn't depend on where the pointer is.
        // The next test covers the pointer itself.
        p->setPreviewHovered(hovered);
        QCOMPARE(p->previewSource()->isVisible(), source);
        QCOMPARE(p->previewTranslation()->isVisible(), translation);
        QCOMPARE(p->previewTranslationBlur(), blur);
        QCOMPARE(AppSettings::shared().injectStyle(), before);
        // With the translation hidden, as for hover without the pointer, there is nothing to look
        // for.
        if (translation) {
            // Drawn, blurred or not: the sentence leaves ink.
            const QImage shot = p->previewTranslation()->grab().toImage();
            int ink = 0;
            // The corner pixel serves as the background. A pixel counts as ink if it differs from
            // that and isn't nearly transparent, with an alpha above 40, so faint blur still
            // counts but an empty label gives 0.
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    ink += qAlpha(shot.pixel(x, y)) > 40 && shot.pixelColor(x, y) != shot.pixelColor(0, 0);
            // The count is printed on failure, which tells an empty picture from one just under
            // the limit.
            QVERIFY2(ink > 50, qPrintable(QString::number(ink)));
        }
    }

    // The pointer over the sample is what counts as hovering it.
    void previewFollowsThePointer()
    {
        auto p = pane();
        p->previewDisclosure()->click();
        // The hover style is used because there the visibility of the translation tells directly
        // whether the pane thinks it is hovered.
        p->previewPicker()->segment(2)->click();
        QVERIFY(!p->previewTranslation()->isVisible());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // sendEvent() delivers the event before it returns, so the result can be checked on the
        // next line without running the event loop.
        QCoreApplication::sendEvent(p->previewContent(), &enter);
        QVERIFY(p->previewTranslation()->isVisible());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(p->previewContent(), &leave);
        QVERIFY(!p->previewTranslation()->isVisible());
    }

    void statusLine_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown"); // "hint": the shortcut hint
        QTest::newRow("browser with a title") << QStringLiteral("org.chromium.Chromium") << QStringLiteral("Chromium")
                                              << QStringLiteral("Harbour news - Chromium") << QStringLiteral("Harbour news - Chromium");
        // Without a window title the line falls back to the application's name.
        QTest::newRow("browser without a title") << QStringLiteral("org.chromium.Chromium") << QStringLiteral("Chromium") << QString()
                                                 << QStringLiteral("Chromium");
        // This application has a title too, but it isn't a browser, so neither title nor name is
        // shown and the hint takes their place.
        QTest::newRow("another application") << QStringLiteral("org.gnome.TextEditor") << QStringLiteral("Text Editor")
                                             << QStringLiteral("notes.txt") << QStringLiteral("hint");
    }

    void statusLine()
    {
        QFETCH(QString, bundle);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        // The pane is opened first and the front application changed afterwards, so the line has
        // to follow the monitor and not just read it at opening.
        auto p = pane();
        front(bundle, name, title);
        if (shown == QStringLiteral("hint")) {
            // The shortcut is changed while the hint is already on screen, so the hint has to pick
            // it up. The expected text shows how this key and the two masks are written:
            // Ctrl+Alt+T.
            AppSettings::shared().setHotkeyInject(HotkeySpec{17, HotkeySpec::commandMask | HotkeySpec::optionMask});
            shown = QStringLiteral("First switch to the browser, then click Translate or use the shortcut key Ctrl+Alt+T.");
        }
        QCOMPARE(p->statusLine()->text(), shown);
    }

    // The three arrangements of the header and the two of the style row, by width.
    void layoutsByWidth()
    {
        auto p = pane(1100);
        // At 1100 pixels both take the first arrangement in their lists, and the first and third
        // action share one line.
        QCOMPARE(p->webHeader()->current(), p->webHeader()->arrangements().at(0));
        QCOMPARE(p->styleRow()->current(), p->styleRow()->arrangements().at(0));
        QCOMPARE(p->webActions().size(), 3);
        QCOMPARE(p->webActions().at(0)->y(), p->webActions().at(2)->y());

        p->resize(380, 900);
        // The new width reaches the layouts through events, so these must run before the
        // arrangements are read.
        QCoreApplication::processEvents();
        // At 380 pixels the header has gone past its second arrangement to the third, and the
        // style row to its second.
        QCOMPARE(p->webHeader()->current(), p->webHeader()->arrangements().at(2));
        QCOMPARE(p->styleRow()->current(), p->styleRow()->arrangements().at(1));
        QList<VeltoButton*> actions = p->webActions();
        QCOMPARE(actions.at(0)->y(), actions.at(1)->y());
        // The third action has moved to a line below the first. Both positions are mapped to the
        // pane, since y() is relative to the parent and the parents may differ.
        QVERIFY(actions.at(2)->mapTo(p.get(), QPoint()).y() > actions.at(0)->mapTo(p.get(), QPoint()).y());
        QVERIFY(actions.at(2)->isVisible());
    }

    void renders()
    {
        // A scene is a width with or without stored rules; its name becomes part of the file name.
        struct Scene {
            const char* name;
            int width;
            bool withRules;
        };
        for (const Scene scene : {Scene{"wide-rules", 900, true}, Scene{"narrow-empty", 560, false}, Scene{"narrow-rules", 560, true}}) {
            // init() runs once for the whole test function, so each scene has to clear the rules
            // of the one before by itself.
            PreferencesSandbox::reset();
            front(QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium"),
                  QStringLiteral("Les pêcheurs du matin — Journal du port — Chromium"));
            if (scene.withRules) {
                QVERIFY(SiteRuleStore::setRules({rule("docs.example.org", true, InjectStyle::inline_, "API = interface"),
                                                 rule("news.example.com", false, InjectStyle::blockquote)}));
            }
            auto p = pane(scene.width);
            // The helper opens the pane 900 pixels high; the extra height gives the unfolded
            // sample room in the picture.
            p->resize(scene.width, 1500);
            p->previewDisclosure()->click();
            // The fuzzy style, so the pictures show the blurred sentence.
            p->previewPicker()->segment(3)->click();
            // The scene without rules shows a refused address, so the message under the field gets
            // into a picture as well.
            if (!scene.withRules)
                type(*p, QStringLiteral("intranet"));
            // The same pane is switched from light to dark, so the two pictures of a scene differ
            // in nothing but appearance.
            for (const VeltoTheme::Appearance appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
                VeltoTheme::setForcedAppearance(p.get(), appearance);
                QCoreApplication::processEvents();
                const bool dark = appearance == VeltoTheme::Appearance::Dark;
                // Three scenes in two appearances give six files, such as
                // websites-wide-rules-dark.png. A picture that can't be written fails the test.
                QVERIFY(p->grab().save(TestFiles::artifactPath(
                    QStringLiteral("websites-%1-%2.png").arg(QLatin1String(scene.name), dark ? "dark" : "light"))));
            }
        }
    }
};

QTEST_MAIN(tst_WebsitesPane)
#include "tst_WebsitesPane.moc"
