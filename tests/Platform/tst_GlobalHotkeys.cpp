// Global hotkeys on the X server of the desktop session: real grabs, real key events through
// XTEST, and a second X client that holds a combination first.
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "support/LogCapture.h"
#include "support/OtherXClient.h"
#include "support/PreferencesSandbox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// On this desktop cmd is pressed as Ctrl and opt as Alt: {17, cmd | opt} is the chord that the
// tests send as ctrl+alt+t.
constexpr quint32 cmd = HotkeySpec::commandMask;
constexpr quint32 shift = HotkeySpec::shiftMask;
constexpr quint32 opt = HotkeySpec::optionMask;

// Alt + letter and Ctrl+Shift + letter: combinations the window manager leaves alone.
HotkeyPreferences preferences()
{
    // The first number of a pair is the application's own key code, not an X keycode;
    // KeyCodeTable::xKeyCode() translates between them. Code 17 is the T key.
    HotkeyPreferences p;
    p.panel = {17, opt};
    p.region = {15, cmd | shift};
    p.regionExtract = {14, cmd | shift};
    p.input = {34, opt};
    p.inject = {13, opt};
    p.ocr = {31, opt};
    p.summarize = {1, opt};
    p.clipboard = {9, cmd | shift};
    p.inputInPlace = {35, opt};
    p.clipboardTranslation = {8, opt};
    // Ten shortcuts are set but this one is switched off, so nine are left to register.
    p.inputInPlaceEnabled = false;
    return p;
}

// Blocks until xdotool has exited. QProcess::execute() returns a negative number if the program
// cannot start or crashes, so that counts as failure too.
bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

} // namespace

// All tests share one backend, one center and one focused text field. A test registers shortcuts,
// has xdotool press keys, and then looks at two places: the counters or lists that the actions
// change, and the field, which shows keys that no grab took.
class TestGlobalHotkeys : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::LinuxGlobalHotkeys> m_backend;
    std::unique_ptr<HotkeyCenter> m_center;
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_edit = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_backend = std::make_shared<Platform::LinuxGlobalHotkeys>();
        m_center = std::make_unique<HotkeyCenter>(m_backend);
        // Our own window has the focus: the grabs must win over it, and a released key must
        // reach it again.
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("hotkey target"));
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new QLineEdit;
        layout->addWidget(m_edit);
        m_window->resize(300, 80);
        m_window->show();
        // The window may not be known to the window manager yet, so the search and activation are
        // repeated for up to 10 seconds until xdotool succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                                          QStringLiteral("hotkey target"), QStringLiteral("windowactivate"),
                                          QStringLiteral("--sync")}),
                                 10000);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_edit->setFocus();
    }

    void cleanup()
    {
        // Runs after each test and each data row. The grabs go, the field is emptied for the next
        // check of its text, and captured log records are dropped so that a later test sees just
        // its own.
        m_center->unregisterAll();
        m_edit->clear();
        LogCapture::clear();
    }

    void cleanupTestCase()
    {
        // The center goes before the window. The text field is a child of that window and is
        // deleted with it.
        m_center.reset();
        m_window.reset();
    }

    void pressRunsTheActionOnce_data()
    {
        QTest::addColumn<QStringList>("keys");
        const QString chord = QStringLiteral("ctrl+alt+t");
        QTest::newRow("plain") << QStringList{QStringLiteral("key"), chord};
        // X counts Num Lock and Caps Lock as modifiers, and a passive grab matches the modifier
        // state exactly, so a grab for plain Ctrl+Alt+T would miss the chord with a lock on. The
        // second press of the lock key restores the state for the rows that follow.
        QTest::newRow("num lock on") << QStringList{QStringLiteral("key"), QStringLiteral("Num_Lock"), chord,
                                                    QStringLiteral("Num_Lock")};
        QTest::newRow("caps lock on") << QStringList{QStringLiteral("key"), QStringLiteral("Caps_Lock"), chord,
                                                     QStringLiteral("Caps_Lock")};
        // The letter comes up first: once the modifiers are up, repeats are plain typing.
        QTest::newRow("held down past the repeat delay")
            << QStringList{QStringLiteral("keydown"), chord, QStringLiteral("sleep"), QStringLiteral("1.2"),
                           QStringLiteral("keyup"), QStringLiteral("t"), QStringLiteral("keyup"),
                           QStringLiteral("ctrl+alt")};
    }

    void pressRunsTheActionOnce()
    {
        QFETCH(QStringList, keys);
        int runs = 0;
        QVERIFY(m_center->registerHotkey({17, cmd | opt}, QStringLiteral("panel"), [&] { ++runs; }));

        QVERIFY(xdotool(keys));
        QTRY_COMPARE(runs, 1);
        // QTRY_COMPARE stops as soon as the count is 1. The extra 300 ms leave time for a second
        // run, from key repeat for example, to show up in the next comparison.
        QTest::qWait(300);
        QCOMPARE(runs, 1);
        // The field has the focus, so any text in it would be a key that got past the grab.
        QCOMPARE(m_edit->text(), QString());

        // And the next press runs it again.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
        QTRY_COMPARE(runs, 2);
    }

    void unregisteredKeysReachTheFocusedWindowAgain()
    {
        int runs = 0;
        // Shift+T is chosen because it types a visible letter: while grabbed it leaves the field
        // empty, and once released it must appear as "T".
        QVERIFY(m_center->registerHotkey({17, shift}, QStringLiteral("panel"), [&] { ++runs; }));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+t")}));
        QTRY_COMPARE(runs, 1);
        QCOMPARE(m_edit->text(), QString());

        m_center->unregisterAll();
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+t")}));
        QTRY_COMPARE(m_edit->text(), QStringLiteral("T"));
        // The press that typed the letter must not have run the action as well.
        QCOMPARE(runs, 1);
    }

    void combinationHeldByAnotherClientIsRefused_data()
    {
        QTest::addColumn<QList<int>>("heldLockStates");
        // Lock 2, Num Lock (Mod2) 16.
        QTest::newRow("every lock state") << QList<int>{0, 2, 16, 18};
        // The other client holds Ctrl+Alt+T in one of the four lock states (0, 2, 16 and 2 + 16 =
        // 18). One is enough for the whole shortcut to be refused, as it would otherwise work or
        // not depending on Caps Lock.
        QTest::newRow("caps lock state only") << QList<int>{2};
    }

    void combinationHeldByAnotherClientIsRefused()
    {
        QFETCH(QList<int>, heldLockStates);
        // The other client grabs by X keycode, so the application's code 17 is translated first.
        // The result is dereferenced unchecked, as this key has to be in the table.
        const quint8 t = quint8(*Platform::KeyCodeTable::xKeyCode(17));
        const quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        HotkeyPreferences prefs = preferences();
        prefs.panel = {17, cmd | opt};
        {
            // The inner block sets the lifetime of the rival client: its grabs last until the
            // closing brace.
            OtherXClient other;
            for (int lock : heldLockStates)
                QCOMPARE(other.grab(t, quint16(ctrlAlt | lock)), 0);

            // No action is assigned. Registration does not depend on that, and no key is pressed
            // while these are installed.
            const HotkeyActions unwired;
            installHotkeys(*m_center, prefs, unwired);

            QCOMPARE(m_center->registrationIssues(),
                     QStringList{QStringLiteral("Word translation: Registration of Ctrl+Alt+T failed and may have been "
                                                "occupied by other applications.")});
            // The refusal must be logged as an error with the X error's name, and the summary must
            // show the other shortcuts still being installed.
            const auto records = LogCapture::take();
            QVERIFY(std::any_of(records.cbegin(), records.cend(), [](const LogCapture::Record& r) {
                return r.priority == LOG_ERR && r.text == QLatin1String("[app] XGrabKey failed for panel: BadAccess (X error 10): another program holds this key");
            }));
            QVERIFY(std::any_of(records.cbegin(), records.cend(), [](const LogCapture::Record& r) {
                return r.text.startsWith(QLatin1String("[app] hotkeys installed: panel=false inject=true"));
            }));
            // Ten shortcuts, less the disabled inputInPlace and the refused panel, leave 8.
            QCOMPARE(m_center->registeredSpecs().size(), 8);

            // Nothing of the refused shortcut stays grabbed: the other client can take every
            // lock state that it did not hold.
            for (int lock : {0, 2, 16, 18}) {
                // With just state 2 held, the client now takes 0, 16 and 18; a grab left over from
                // the failed registration would make one of these fail. With all four held there
                // is nothing more to take.
                if (!heldLockStates.contains(lock))
                    QCOMPARE(other.grab(t, quint16(ctrlAlt | lock)), 0);
            }
        }

        // The other client is gone: the next pass gets the shortcut, and it works.
        int runs = 0;
        HotkeyActions actions;
        actions.showSelectionToolbar = [&] { ++runs; };
        // The whole installation is repeated until it reports no issue, because the X server may
        // need a moment to drop the grabs of a client that has disconnected.
        QTRY_VERIFY([&] {
            installHotkeys(*m_center, prefs, actions);
            return m_center->registrationIssues().isEmpty();
        }());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
        QTRY_COMPARE(runs, 1);
    }

    // A new user's hotkeys, as the preferences store starts: every one registers on the desktop
    // and a press of each starts its own feature and no other.
    void factoryDefaultsRegisterAndEachStartsItsFeature()
    {
        // The reset comes before the settings are read, so that values stored by earlier use do
        // not stand in for the defaults.
        PreferencesSandbox::reset();
        const HotkeyPreferences defaults = HotkeyPreferences::fromSettings(AppSettings::shared());
        QStringList started;
        HotkeyActions actions;
        // Builds an action that appends its name to the list. The name is captured as a pointer,
        // which stays valid because the callers pass string literals.
        const auto record = [&](const char* name) { return [&started, name] { started.append(QLatin1String(name)); }; };
        actions.showSelectionToolbar = record("panel");
        actions.startRegionTranslation = record("region");
        actions.startRegionTextExtraction = record("regionExtract");
        actions.startInputComposer = record("input");
        actions.runInject = record("inject");
        actions.runPanelOCR = record("ocr");
        actions.runSummarize = record("summarize");
        actions.showClipboardPanel = record("clipboard");
        actions.translateFocusedInputInPlace = record("inputInPlace");
        // This callback takes two strings, so record(), whose actions take none, does not fit. The
        // clipboard is filled below so that there is a text to translate.
        actions.translateText = [&](const QString&, const QString&) { started.append(QStringLiteral("clipboardTranslation")); };
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard text"));

        installHotkeys(*m_center, defaults, actions);
        QCOMPARE(m_center->registrationIssues(), QStringList());
        // Ten and not nine: unlike in preferences(), translation in place is switched on by
        // default.
        QCOMPARE(m_center->registeredSpecs().size(), 10);

        const QList<std::pair<QString, QString>> presses = {
            {QStringLiteral("ctrl+alt+w"), QStringLiteral("panel")},
            {QStringLiteral("ctrl+alt+x"), QStringLiteral("region")},
            {QStringLiteral("ctrl+alt+shift+x"), QStringLiteral("regionExtract")},
            {QStringLiteral("ctrl+alt+Return"), QStringLiteral("input")},
            {QStringLiteral("ctrl+alt+b"), QStringLiteral("inject")},
            {QStringLiteral("ctrl+alt+shift+o"), QStringLiteral("ocr")},
            {QStringLiteral("ctrl+alt+s"), QStringLiteral("summarize")},
            {QStringLiteral("ctrl+alt+v"), QStringLiteral("clipboard")},
            {QStringLiteral("ctrl+alt+shift+Return"), QStringLiteral("inputInPlace")},
            {QStringLiteral("ctrl+alt+shift+c"), QStringLiteral("clipboardTranslation")},
        };
        for (const auto& [chord, feature] : presses) {
            // With the list emptied before each press, the comparison with a single name fails if
            // the wrong feature starts or a second one has joined it.
            started.clear();
            QVERIFY(xdotool({QStringLiteral("key"), chord}));
            QTRY_COMPARE(started, QStringList{feature});
        }
        // Across all ten chords, no letter may have reached the focused field.
        QCOMPARE(m_edit->text(), QString());
    }
};

QTEST_MAIN(TestGlobalHotkeys)
#include "tst_GlobalHotkeys.moc"
