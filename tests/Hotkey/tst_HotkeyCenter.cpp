// The hotkey registry and the registration pass over the in-memory hotkey service.
#include "App/AppState.h"
#include "App/RunSeams.h"
#include "App/Workflows/RunHandle.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/Fakes/FakeGlobalHotkeys.h"
#include "Platform/Services.h"
#include "Util/Localization.h"
#include "support/LogCapture.h"
#include "support/PreferencesSandbox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using Platform::FakeGlobalHotkeys;

// Lets pageShortcutsStartTheirRuns take a shortcut as a data column.
Q_DECLARE_METATYPE(HotkeySpec)

namespace {

// In the messages expected below, cmd with shift is written Ctrl+Shift and opt is written Alt. The
// fake's call log shows opt as the number 2048.
constexpr quint32 cmd = HotkeySpec::commandMask;
constexpr quint32 shift = HotkeySpec::shiftMask;
constexpr quint32 opt = HotkeySpec::optionMask;

// Every row on its own letter, so a registration tells which row it is by its key code.
HotkeyPreferences distinctPreferences()
{
    // The key codes alone must differ, not just the combinations with their modifiers: rowOfKey
    // looks at the code only. Change a code here and the table below has to change with it.
    HotkeyPreferences p;
    p.panel = {17, opt};                // T
    p.region = {15, cmd | shift};       // R
    p.regionExtract = {14, cmd | shift}; // E
    p.input = {34, opt};                // I
    p.inject = {13, opt};               // W
    p.ocr = {31, opt};                  // O
    p.summarize = {1, opt};             // S
    p.clipboard = {9, cmd | shift};     // V
    p.inputInPlace = {35, opt};         // P
    p.clipboardTranslation = {8, opt};  // C
    // With this row off, a pass registers nine of the ten rows; tests that need the tenth switch
    // it on themselves.
    p.inputInPlaceEnabled = false;
    return p;
}

// The way back from key code to row identifier for distinctPreferences. The regionExtract
// preference belongs to the row called regionOCRCopy, so the names here are the registry's, not
// those of the preference fields.
const QHash<quint32, QString> rowOfKey = {
    {17, QStringLiteral("panel")},   {15, QStringLiteral("region")},    {14, QStringLiteral("regionOCRCopy")},
    {34, QStringLiteral("input")},   {13, QStringLiteral("inject")},    {31, QStringLiteral("ocr")},
    {1, QStringLiteral("summarize")}, {9, QStringLiteral("clipboard")}, {35, QStringLiteral("inputInPlace")},
    {8, QStringLiteral("clipboardTranslation")},
};

// Reads what the service holds at this moment, as row name to token. Since the result is a sorted
// map, the order in which the fake lists its registrations does not matter to a comparison. A key
// code outside rowOfKey ends up under an empty name.
QMap<QString, quint32> tokensByRow(const FakeGlobalHotkeys& fake)
{
    QMap<QString, quint32> tokens;
    for (const auto& a : fake.active())
        tokens.insert(rowOfKey.value(a.keyCode), a.id.id);
    return tokens;
}

// The page workflows the run state starts, recorded with whether the run shows in the capsule.
class RecordingPages final : public PageWorkflows {
public:
    // One entry per started run, in the order of starting; a test compares the whole list, so an
    // extra run fails it as well as a missing one.
    QStringList calls;

    // The kind is part of the entry, with "auto" for none, so the test sees that the OCR shortcut
    // asks for that kind and does not leave the choice open. The co_return makes each of these
    // overrides a coroutine that ends right after recording.
    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> kind, RequestContext) override
    {
        record(QStringLiteral("translatePage(") + (kind ? kind->rawValue() : QStringLiteral("auto")) + QLatin1Char(')'), run);
        co_return;
    }
    QCoro::Task<> injectBilingual(RunHandle run, RequestContext) override
    {
        record(QStringLiteral("injectBilingual"), run);
        co_return;
    }
    QCoro::Task<> restorePage(RunHandle run, RequestContext) override
    {
        record(QStringLiteral("restorePage"), run);
        co_return;
    }
    QCoro::Task<> retranslate(RunHandle run, RequestContext) override
    {
        record(QStringLiteral("retranslate"), run);
        co_return;
    }
    QCoro::Task<> smartTranslate(RunHandle run, RequestContext) override
    {
        record(QStringLiteral("smartTranslate"), run);
        co_return;
    }
    QCoro::Task<> summarizePage(RunHandle run, RequestContext) override
    {
        record(QStringLiteral("summarizePage"), run);
        co_return;
    }

private:
    // The suffix comes from the run handle itself, so it shows how the run was started and not
    // which workflow it is.
    void record(const QString& name, const RunHandle& run)
    {
        calls.append(name + (run.presentsInCapsule() ? QStringLiteral(" in capsule") : QString()));
    }
};

// Keeps the info records and cuts the first six characters, the length of the "[app] " prefix:
// "[app] hotkeys installed: ..." becomes "hotkeys installed: ...". Errors are left out, so tests
// that expect one search the raw records.
QStringList infoMessages(const QList<LogCapture::Record>& records)
{
    QStringList out;
    for (const auto& r : records) {
        if (r.priority == LOG_INFO)
            out.append(r.text.mid(6));
    }
    return out;
}

} // namespace

// Each test drives a center of its own over the in-memory service: installHotkeys makes a
// registration pass, press() plays a key, and the action then runs from the event loop. Only
// applicationPassReadsThePreferencesStore uses the application's shared center.
class TestHotkeyCenter : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeGlobalHotkeys> m_fake;
    std::unique_ptr<HotkeyCenter> m_center;
    // Registered shortcuts look up their hooks here when they are pressed, so this object has to
    // outlive the registrations made with it. That is why it is a member and not a temporary.
    HotkeyActions m_actions;

private Q_SLOTS:
    void init()
    {
        m_actions = HotkeyActions();
        m_fake = std::make_shared<FakeGlobalHotkeys>();
        m_center = std::make_unique<HotkeyCenter>(m_fake);
        // Drops what earlier tests logged, so that take() returns only the lines of this test.
        LogCapture::clear();
    }

    void cleanup()
    {
        // The center goes first, while the service it is registered with is still there.
        m_center.reset();
        // The language is shared by the whole process. After the zh-Hans row of
        // duplicateKeepsTheEarlierRow, later tests would otherwise get Chinese text where they
        // expect English.
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void passRegistersEveryRowAndLogsTheResults()
    {
        installHotkeys(*m_center, distinctPreferences(), m_actions);

        // The signature is the same for all registrations; what tells them apart is the other half
        // of the identifier, the token.
        const quint32 signature = 0x5158484B; // "QXHK"
        for (const auto& a : m_fake->active())
            QCOMPARE(a.id.signature, signature);
        QCOMPARE(m_center->registrationIssues(), QStringList());
        // The line names eight rows. clipboardTranslation is registered as well but not mentioned,
        // and neither is the in-place row.
        QCOMPARE(infoMessages(LogCapture::take()),
                 QStringList{QStringLiteral("hotkeys installed: panel=true inject=true ocr=true summarize=true "
                                            "region=true regionExtract=true input=true clipboard=true")});
    }

    // A token belongs to a row's identifier for as long as the center lives: it is given out at
    // the first registration and used again by later passes, even after everything was
    // unregistered.
    void tokensAreStableAndInPlaceFollowsItsSwitch()
    {
        HotkeyPreferences prefs = distinctPreferences();
        installHotkeys(*m_center, prefs, m_actions);
        // Numbered in table order without a gap: the in-place row is off and takes no token, so
        // clipboardTranslation gets 9.
        const QMap<QString, quint32> first{
            {QStringLiteral("panel"), 1},  {QStringLiteral("region"), 2},    {QStringLiteral("regionOCRCopy"), 3},
            {QStringLiteral("input"), 4},  {QStringLiteral("inject"), 5},    {QStringLiteral("ocr"), 6},
            {QStringLiteral("summarize"), 7}, {QStringLiteral("clipboard"), 8},
            {QStringLiteral("clipboardTranslation"), 9},
        };
        QCOMPARE(tokensByRow(*m_fake), first);

        // Switching in-place on: the new row gets the next token, the others keep theirs.
        prefs.inputInPlaceEnabled = true;
        installHotkeys(*m_center, prefs, m_actions);
        QMap<QString, quint32> second = first;
        // 10 and not 9, although the in-place row comes before clipboardTranslation in the table:
        // 9 was already taken in the first pass.
        second.insert(QStringLiteral("inputInPlace"), 10);
        QCOMPARE(tokensByRow(*m_fake), second);

        // Empties the service and the list of specs but keeps the tokens, as the next pass shows.
        m_center->unregisterAll();
        QVERIFY(m_fake->active().isEmpty());
        QVERIFY(m_center->registeredSpecs().isEmpty());

        // Off again: the in-place shortcut is gone, the rest come back under the same tokens.
        prefs.inputInPlaceEnabled = false;
        installHotkeys(*m_center, prefs, m_actions);
        QCOMPARE(tokensByRow(*m_fake), first);
    }

    void duplicateKeepsTheEarlierRow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("issue");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringLiteral("Screenshot translation: Ctrl+Shift+T is duplicated by another item, please "
                                              "modify the shortcut key.");
        QTest::newRow("zh-Hans") << QStringLiteral("zh-Hans") << QStringLiteral("截图翻译：Ctrl+Shift+T 与其他项目重复，请修改快捷键。");
    }

    void duplicateKeepsTheEarlierRow()
    {
        QFETCH(QString, language);
        QFETCH(QString, issue);
        // Set before the pass, so that the issue it reports is worded in the row's language.
        Localization::setCurrentLanguage(language);
        HotkeyPreferences prefs = distinctPreferences();
        // Both rows ask for the same key and modifiers. The panel row comes first in the table and
        // gets the shortcut; the region row is the one refused and named in the issue.
        prefs.panel = prefs.region = {17, cmd | shift};

        installHotkeys(*m_center, prefs, m_actions);

        QCOMPARE(m_center->registrationIssues(), QStringList{issue});
        QCOMPARE(tokensByRow(*m_fake).value(QStringLiteral("panel")), 1u);
        QVERIFY(!tokensByRow(*m_fake).contains(QStringLiteral("region")));
        // Only the clashing row is false: the pass goes on with the rows after it.
        QCOMPARE(infoMessages(LogCapture::take()),
                 QStringList{QStringLiteral("hotkeys installed: panel=true inject=true ocr=true summarize=true "
                                            "region=false regionExtract=true input=true clipboard=true")});

        // Every pass starts from nothing: with the clash resolved the issue is gone.
        prefs.region = {15, cmd | shift};
        installHotkeys(*m_center, prefs, m_actions);
        QCOMPARE(m_center->registrationIssues(), QStringList());
    }

    void refusedShortcutIsReportedAndTheRestRegister()
    {
        const HotkeyPreferences prefs = distinctPreferences();
        // Makes the fake turn down exactly this key and modifier pair with error 10, as if another
        // program held it. Unlike a duplicate, this can only be learned by asking the service.
        m_fake->setRefused(prefs.ocr.keyCode, prefs.ocr.carbonModifiers, 10);
        QSignalSpy issuesChanged(m_center.get(), &HotkeyCenter::registrationIssuesChanged);

        installHotkeys(*m_center, prefs, m_actions);

        const QString issue = QStringLiteral(
            "Whole window OCR: Registration of Alt+O failed and may have been occupied by other applications.");
        QCOMPARE(m_center->registrationIssues(), QStringList{issue});
        // One signal for the whole pass. Starting from an already empty list is no change and is
        // not announced.
        QCOMPARE(issuesChanged.size(), 1);
        // Nine rows are switched on and one was refused.
        QCOMPARE(m_fake->active().size(), 8);
        const auto records = LogCapture::take();
        // The log names the row by its identifier and gives the X error, while the issue for the
        // user above has the readable title and shortcut.
        QVERIFY(std::any_of(records.cbegin(), records.cend(), [](const LogCapture::Record& r) {
            return r.priority == LOG_ERR && r.text == QLatin1String("[app] XGrabKey failed for ocr: BadAccess (X error 10): another program holds this key");
        }));
        QCOMPARE(infoMessages(records),
                 QStringList{QStringLiteral("hotkeys installed: panel=true inject=true ocr=false summarize=true "
                                            "region=true regionExtract=true input=true clipboard=true")});

        m_center->unregisterAll();
        QCOMPARE(m_center->registrationIssues(), QStringList());
        // Clearing a list that held an issue is a change, so the second signal comes from
        // unregisterAll.
        QCOMPARE(issuesChanged.size(), 2);
    }

    void applicationPassReadsThePreferencesStore()
    {
        // The application's center is created on first use, over the installed service.
        auto fake = std::make_shared<FakeGlobalHotkeys>();
        Platform::Services::install<Platform::GlobalHotkeys>(fake);
        // Back to the shipped values, which the first pass is about; shortcuts stored earlier
        // could collide or hide a collision.
        PreferencesSandbox::reset();
        AppSettings& settings = AppSettings::shared();

        // The shipped shortcuts do not collide with one another.
        installHotkeys();
        QCOMPARE(HotkeyCenter::shared().registrationIssues(), QStringList());
        // The count follows the stored switch, so the check holds whichever way in-place is
        // shipped.
        QCOMPARE(fake->active().size(), settings.inputInPlaceEnabled() ? 10 : 9);

        const HotkeyPreferences p = distinctPreferences();
        // Every preference gets its own key code, so a setter or a row that reads the wrong one
        // shows up as a wrong name in the token map.
        settings.setHotkeyPanel(p.panel);
        settings.setHotkeyRegion(p.region);
        settings.setHotkeyRegionExtract(p.regionExtract);
        settings.setHotkeyInput(p.input);
        settings.setHotkeyInject(p.inject);
        settings.setHotkeyOCR(p.ocr);
        settings.setHotkeySummarize(p.summarize);
        settings.setHotkeyClipboard(p.clipboard);
        settings.setHotkeyInputInPlace(p.inputInPlace);
        settings.setHotkeyClipboardTranslation(p.clipboardTranslation);
        // Set apart from the shortcuts because distinctPreferences has the switch off, and this
        // pass is to cover all ten rows.
        settings.setInputInPlaceEnabled(true);
        installHotkeys();
        // Each preference went to its own row: rows get their tokens in table order.
        const QMap<QString, quint32> tokens{
            {QStringLiteral("panel"), 1},  {QStringLiteral("region"), 2},    {QStringLiteral("regionOCRCopy"), 3},
            {QStringLiteral("input"), 4},  {QStringLiteral("inject"), 5},    {QStringLiteral("ocr"), 6},
            {QStringLiteral("summarize"), 7}, {QStringLiteral("clipboard"), 8},
            {QStringLiteral("inputInPlace"), 9}, {QStringLiteral("clipboardTranslation"), 10},
        };
        // Tokens stay from the first pass, so in-place has 9 only if it was already on there. Had
        // it joined in the second pass, it would be 10 and clipboardTranslation 9, as in
        // tokensAreStableAndInPlaceFollowsItsSwitch.
        QCOMPARE(tokensByRow(*fake), tokens);

        settings.setInputInPlaceEnabled(false);
        installHotkeys();
        QVERIFY(!tokensByRow(*fake).contains(QStringLiteral("inputInPlace")));
        // The shared center is not reset by cleanup, so its registrations are taken back here.
        HotkeyCenter::shared().unregisterAll();
    }

    void registeringAnIdentifierAgainReplacesIt()
    {
        const HotkeySpec spec{17, opt};
        QVERIFY(m_center->registerHotkey(spec, QStringLiteral("panel"), [] {}));
        QVERIFY(m_center->registerHotkey(spec, QStringLiteral("panel"), [] {}));
        // Each entry reads as plus for a registration or minus for a release, then key code,
        // modifiers and token. The old registration is released before the new one is made, and
        // the token stays 1. The same shortcut under the same identifier is therefore no
        // duplicate.
        QCOMPARE(m_fake->calls(), (QStringList{QStringLiteral("+17|2048#1"), QStringLiteral("-17|2048#1"),
                                               QStringLiteral("+17|2048#1")}));
        QCOMPARE(m_center->registrationIssues(), QStringList());
        // An identifier outside the table is named by itself.
        QVERIFY(!m_center->registerHotkey(spec, QStringLiteral("custom"), [] {}));
        // The shortcut is still held by "panel", so another identifier is refused it. With no
        // title to look up, the message starts with the identifier.
        QCOMPARE(m_center->registrationIssues(),
                 QStringList{QStringLiteral("custom: Alt+T is duplicated by another item, please modify the shortcut key.")});
    }

    // A press goes through two steps: the service calls the center's handler on whatever thread it
    // likes, and the handler posts the action to the main thread's event loop. The checks between
    // the steps show that neither is skipped.
    void pressRunsTheActionLaterOnTheMainThread()
    {
        int runs = 0;
        QThread* ranOn = nullptr;
        QVERIFY(m_center->registerHotkey({17, opt}, QStringLiteral("panel"), [&] {
            ++runs;
            ranOn = QThread::currentThread();
        }));

        // Delivered on another thread, as the platform may: the handler only posts.
        std::unique_ptr<QThread> platform(QThread::create([this] { QVERIFY(m_fake->press(17, opt)); }));
        platform->start();
        // Waiting for the thread does not turn this thread's event loop, so the posted action is
        // still pending at the next line and the count must be 0.
        QVERIFY(platform->wait(5000));
        QCOMPARE(runs, 0);
        // Turns the event loop until the action has run.
        QTRY_COMPARE(runs, 1);
        QCOMPARE(ranOn, QThread::currentThread());

        // Same thread: still after the handler has returned.
        QVERIFY(m_fake->press(17, opt));
        QCOMPARE(runs, 1);
        QTRY_COMPARE(runs, 2);

        // Unregistered before the posted press is handled: nothing runs.
        QVERIFY(m_fake->press(17, opt));
        // The press above is already posted at this point. Unregistering must also stop what is
        // still on its way.
        m_center->unregisterAll();
        // Gives the posted event time to arrive. Compared at once, the count would be 2 even if
        // the action were still going to run.
        QTest::qWait(50);
        QCOMPARE(runs, 2);
    }

    // The action removes its own registration while it is running, which would destroy the running
    // closure if the center held the only copy. The string is captured by value and read after
    // unregisterAll, so it tells whether the closure is still alive.
    void anActionMayUnregisterEverything()
    {
        int runs = 0;
        const QString captured = QStringLiteral("kept alive while the action runs");
        QVERIFY(m_center->registerHotkey({17, opt}, QStringLiteral("panel"), [&, captured] {
            m_center->unregisterAll();
            QCOMPARE(captured, QStringLiteral("kept alive while the action runs"));
            ++runs;
        }));
        QVERIFY(m_fake->press(17, opt));
        QTRY_COMPARE(runs, 1);
        QVERIFY(m_fake->active().isEmpty());
    }

    void destroyingTheCenterReleasesEverything()
    {
        QVERIFY(m_center->registerHotkey({17, opt}, QStringLiteral("panel"), [] {}));
        QVERIFY(m_fake->hasPressHandler());
        // The test's own pointer keeps the fake alive, so it can be questioned after the center is
        // gone.
        m_center.reset();
        QVERIFY(m_fake->active().isEmpty());
        // A handler left behind would call into the destroyed center at the next press.
        QVERIFY(!m_fake->hasPressHandler());
    }

    void pageShortcutsStartTheirRuns_data()
    {
        QTest::addColumn<HotkeySpec>("shortcut");
        QTest::addColumn<QString>("run");
        const HotkeyPreferences prefs = distinctPreferences();
        QTest::newRow("inject") << prefs.inject << QStringLiteral("injectBilingual");
        QTest::newRow("ocr") << prefs.ocr << QStringLiteral("translatePage(ocr)");
        // Of the three, only the summary is started so that it shows in the capsule.
        QTest::newRow("summarize") << prefs.summarize << QStringLiteral("summarizePage in capsule");
    }

    void pageShortcutsStartTheirRuns()
    {
        QFETCH(HotkeySpec, shortcut);
        QFETCH(QString, run);
        auto pages = std::make_shared<RecordingPages>();
        // The shortcut actions reach the page workflows through the application's shared state, so
        // the recorder has to be put there before the press.
        AppState::shared().seams().pages = pages;
        installHotkeys(*m_center, distinctPreferences(), m_actions);

        QVERIFY(m_fake->press(shortcut.keyCode, shortcut.carbonModifiers));
        QTRY_COMPARE(pages->calls, QStringList{run});
        // The shared state lives on after this test and would keep the recorder for later ones.
        AppState::shared().seams().pages.reset();
    }

    // The features fill their hooks after the first pass: a press runs the hook in place at the
    // time of the press.
    void pressRunsTheHookInstalledAfterThePass()
    {
        const HotkeyPreferences prefs = distinctPreferences();
        // All hooks are still empty at this point. They are filled in below without a second pass.
        installHotkeys(*m_center, prefs, m_actions);
        QStringList calls;
        m_actions.showSelectionToolbar = [&] { calls.append(QStringLiteral("toolbar")); };
        m_actions.startRegionTextExtraction = [&] { calls.append(QStringLiteral("extract")); };
        // The clipboard shortcut asks this first; with false it goes on to show the panel rather
        // than hide it.
        m_actions.isClipboardPanelVisible = [] { return false; };
        m_actions.showClipboardPanel = [&] { calls.append(QStringLiteral("clipboard")); };

        // All three are pressed before the event loop turns, so the expected list also shows that
        // waiting presses run in the order they were made.
        for (const HotkeySpec& shortcut : {prefs.panel, prefs.regionExtract, prefs.clipboard})
            QVERIFY(m_fake->press(shortcut.keyCode, shortcut.carbonModifiers));
        QTRY_COMPARE(calls, (QStringList{"toolbar", "extract", "clipboard"}));
    }

    void clipboardShortcutTogglesThePanel_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("call");
        QTest::newRow("visible") << true << QStringLiteral("hide");
        QTest::newRow("hidden") << false << QStringLiteral("show");
    }

    void clipboardShortcutTogglesThePanel()
    {
        QFETCH(bool, visible);
        QFETCH(QString, call);
        QStringList calls;
        HotkeyActions actions;
        // Answers when the key is pressed. Both hooks are set in either row, so calling the wrong
        // one, or both, shows up in the list.
        actions.isClipboardPanelVisible = [&] { return visible; };
        actions.showClipboardPanel = [&] { calls.append(QStringLiteral("show")); };
        actions.hideClipboardPanel = [&] { calls.append(QStringLiteral("hide")); };
        const HotkeyPreferences prefs = distinctPreferences();
        installHotkeys(*m_center, prefs, actions);

        QVERIFY(m_fake->press(prefs.clipboard.keyCode, prefs.clipboard.carbonModifiers));
        QTRY_COMPARE(calls, QStringList{call});
    }

    void clipboardTranslationNeedsPlainText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("translated");
        // An empty format means that the clipboard is left cleared.
        QTest::newRow("nothing") << QString() << QByteArray() << QStringList();
        // Markup without a plain text version is not translated, nor is text drawn out of it.
        QTest::newRow("html only") << QStringLiteral("text/html") << QByteArray("<b>x</b>") << QStringList();
        // What counts is that the plain text format is there, not that it has content: the hook is
        // called with an empty text.
        QTest::newRow("empty text") << QStringLiteral("text/plain") << QByteArray() << QStringList{QStringLiteral("|Clipboard")};
        QTest::newRow("text") << QStringLiteral("text/plain") << QByteArray("Guten Tag")
                              << QStringList{QStringLiteral("Guten Tag|Clipboard")};
    }

    void clipboardTranslationNeedsPlainText()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, translated);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Clears what the previous row left behind, which would otherwise answer for the "nothing"
        // row.
        clipboard->clear();
        if (!format.isEmpty()) {
            // The clipboard takes ownership of the data, so it is not deleted here.
            auto* data = new QMimeData;
            data->setData(format, content);
            clipboard->setMimeData(data);
        }
        QStringList calls;
        HotkeyActions actions;
        actions.translateText = [&](const QString& text, const QString& label) {
            calls.append(text + QLatin1Char('|') + label);
        };
        const HotkeyPreferences prefs = distinctPreferences();
        installHotkeys(*m_center, prefs, actions);

        QVERIFY(m_fake->press(prefs.clipboardTranslation.keyCode, prefs.clipboardTranslation.carbonModifiers));
        // A fixed wait, because some rows expect no call. QTRY_COMPARE would find the list empty
        // at once and pass before the posted action had run.
        QTest::qWait(20);
        QCOMPARE(calls, translated);
    }
};

// Needs the full QTEST_MAIN, since the clipboard belongs to QGuiApplication.
QTEST_MAIN(TestHotkeyCenter)
#include "tst_HotkeyCenter.moc"
