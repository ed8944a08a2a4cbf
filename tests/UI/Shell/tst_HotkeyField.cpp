// The shortcut recorder in a real window of the desktop session, with the global hotkeys
// grabbed on the X server and keys typed through XTEST.
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "Platform/Services.h"
#include "UI/Settings/HotkeyTab.h"
#include "UI/Shell/HotkeyField.h"
#include "support/OtherXClient.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Signal spies keep arguments as QVariant; this lets a recorded spec be read back with
// value<HotkeySpec>().
Q_DECLARE_METATYPE(HotkeySpec)

namespace {

// On this desktop commandMask is Ctrl and optionMask is Alt: {17, cmd | opt} is shown as
// Ctrl+Alt+T.
constexpr quint32 cmd = HotkeySpec::commandMask;
constexpr quint32 opt = HotkeySpec::optionMask;

// Blocks until xdotool exits, without running the event loop. The typed keys therefore reach the
// widgets later, while a QTRY_ macro spins the loop. A tool that can't start or crashes gives a
// negative code and so false.
bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// Goes through the window manager, as a user's switch would; --sync makes xdotool wait until the
// window is active.
bool activate(const QString& title)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--name"), title, QStringLiteral("windowactivate"),
                    QStringLiteral("--sync")});
}

} // namespace

class TestHotkeyField : public QObject {
    Q_OBJECT

    HotkeyPreferences m_prefs;
    HotkeyActions m_actions;
    int m_panelRuns = 0;
    // Counts runs of the application pass, which registers the hotkeys again when recording ends.
    int m_passes = 0;
    int m_quitTriggers = 0;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_otherWindow;
    // Both widgets belong to m_window through its layout and die with it.
    QLineEdit* m_edit = nullptr;
    HotkeyField* m_field = nullptr;

    HotkeyCenter& center() { return HotkeyCenter::shared(); }

    // Clears m_passes after recording has begun, so a later count of 1 means the pass that ended
    // this recording.
    void startRecording()
    {
        QTest::mouseClick(m_field, Qt::LeftButton);
        QVERIFY(m_field->isRecording());
        m_passes = 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::Services::install<Platform::GlobalHotkeys>(std::make_shared<Platform::LinuxGlobalHotkeys>());
        m_prefs.panel = {17, cmd | opt}; // Ctrl+Alt+T
        m_prefs.region = m_prefs.panel;  // a clash, so the pass leaves one issue
        // These combinations differ from one another and from the panel's, so the region clash
        // stays the single issue that init() expects.
        m_prefs.regionExtract = {14, opt};
        m_prefs.input = {34, opt};
        m_prefs.inject = {13, opt};
        m_prefs.ocr = {31, opt};
        m_prefs.summarize = {1, opt};
        m_prefs.clipboard = {9, opt};
        m_prefs.inputInPlace = {35, opt};
        m_prefs.clipboardTranslation = {8, opt};
        m_actions.showSelectionToolbar = [this] { ++m_panelRuns; };
        // The field runs this pass itself when recording ends. Counting here shows both a missing
        // pass and a doubled one.
        HotkeyRegistration::setApplicationPass([this] {
            ++m_passes;
            installHotkeys(center(), m_prefs, m_actions);
        });

        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("recorder window"));
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new QLineEdit; // first in the chain: it takes the focus when the window activates
        layout->addWidget(m_edit);
        m_field = new HotkeyField;
        m_field->setTitle(QStringLiteral("Word translation"));
        layout->addWidget(m_field);
        // A witness for leaks: if the recorder let Ctrl+Q through, this action would trigger and
        // raise m_quitTriggers.
        auto* quit = new QAction(m_window.get());
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        connect(quit, &QAction::triggered, this, [this] { ++m_quitTriggers; });
        m_window->addAction(quit);
        m_window->resize(320, 100);

        m_otherWindow = std::make_unique<QWidget>();
        m_otherWindow->setWindowTitle(QStringLiteral("another window"));
        m_otherWindow->setGeometry(400, 300, 200, 80);
        m_otherWindow->show();

        m_window->show();
        // Retried because the window manager may not know the new window yet; xdotool runs again
        // on every try.
        QTRY_VERIFY_WITH_TIMEOUT(activate(QStringLiteral("recorder window")), 10000);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(!m_field->isRecording());
    }

    // Runs before each test and each data row. It brings back the window, the focus, the Alt+A
    // spec and a full registration, whatever the previous one left behind.
    void init()
    {
        if (!m_window->isActiveWindow()) {
            QTRY_VERIFY_WITH_TIMEOUT(activate(QStringLiteral("recorder window")), 10000);
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        m_edit->setFocus();
        QVERIFY(!m_field->isRecording());
        m_field->setSpec({0, opt});
        // Also drops a callback from an earlier test, which may refer to that test's locals.
        m_field->setAccepts({});
        HotkeyRegistration::runApplicationPass();
        QCOMPARE(center().registrationIssues().size(), 1);
        QVERIFY(!center().registeredSpecs().isEmpty());
        // Zeroed last, since the pass just above has raised m_passes.
        m_panelRuns = m_passes = m_quitTriggers = 0;
    }

    // The windows go first: a field destroyed while recording runs the pass, which would register
    // the hotkeys again after unregisterAll().
    void cleanupTestCase()
    {
        m_window.reset();
        m_otherWindow.reset();
        center().unregisterAll();
    }

    void recordingHoldsTheGlobalHotkeysOffUntilItEnds()
    {
        QSignalSpy recorded(m_field, &HotkeyField::specRecorded);
        startRecording();
        QCOMPARE(m_field->labelText(), QStringLiteral("Press the shortcut key…"));
        QVERIFY(center().registeredSpecs().isEmpty());
        QCOMPARE(center().registrationIssues(), QStringList());

        // The panel's own combination reaches the field instead of starting the action.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
        QTRY_VERIFY(!m_field->isRecording());
        QCOMPARE(m_field->spec(), (HotkeySpec{17, cmd | opt}));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(m_field->labelText(), QStringLiteral("Ctrl+Alt+T"));
        QCOMPARE(m_panelRuns, 0);
        QVERIFY(!m_field->hasFocus());

        // Recording ended: the pass ran once and the hotkeys work again.
        QCOMPARE(m_passes, 1);
        QCOMPARE(center().registrationIssues().size(), 1);
        // m_prefs still holds this combination, as recording changes the field's spec and not the
        // preferences. The same keys that were recorded above now start the action.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
        QTRY_COMPARE(m_panelRuns, 1);
    }

    // The first two rows install no callback, so the field itself refuses them and nothing is
    // offered. In the third, Ctrl+Q is offered as "12|256": key code 12, then commandMask.
    void refusedCombinationsKeepRecording_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("acceptsNothing");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("plain letter") << QStringLiteral("a") << false << QStringList();
        QTest::newRow("plain Tab") << QStringLiteral("Tab") << false << QStringList();
        QTest::newRow("Ctrl+Q refused by the caller")
            << QStringLiteral("ctrl+q") << true << QStringList{QStringLiteral("12|256")};
    }

    void refusedCombinationsKeepRecording()
    {
        QFETCH(QString, keys);
        QFETCH(bool, acceptsNothing);
        QFETCH(QStringList, offered);
        QStringList asked;
        if (acceptsNothing) {
            m_field->setAccepts([&](const HotkeySpec& spec) {
                asked.append(spec.encode());
                return false;
            });
        }
        // Outside recording the window's own shortcut works, so a swallowed Ctrl+Q below is the
        // field's doing.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
        QTRY_COMPARE(m_quitTriggers, 1);

        startRecording();
        QSignalSpy refused(m_field, &HotkeyField::combinationRefused);
        QVERIFY(xdotool({QStringLiteral("key"), keys}));
        QTRY_COMPARE(refused.size(), 1);
        // xdotool presses Ctrl before Q, so a list with one entry also shows that the lone
        // modifier was not offered.
        QCOMPARE(asked, offered);
        QVERIFY(m_field->isRecording());
        // A plain Tab would normally move the focus on, which would end the recording.
        QVERIFY(m_field->hasFocus());
        QCOMPARE(m_field->spec(), (HotkeySpec{0, opt}));
        QCOMPARE(m_quitTriggers, 1);
        QCOMPARE(m_passes, 0);
        QVERIFY(center().registeredSpecs().isEmpty());
        QCOMPARE(m_edit->text(), QString());

        // Ends recording at once, so the checks below need no waiting. The pass held back through
        // the refusal runs now.
        m_field->clearFocus();
        QVERIFY(!m_field->isRecording());
        QCOMPARE(m_passes, 1);
    }

    // A combination another program holds still reaches the recorder, which holds the keyboard
    // while it records, and the settings' test grab refuses it; once the other program lets go
    // the same keys are taken.
    void aCombinationAnotherProgramHoldsIsRefused()
    {
        // Key code 40 is K, translated to the X server's own code, which fits in eight bits.
        const quint8 k = quint8(*Platform::KeyCodeTable::xKeyCode(40));
        const HotkeySpec ctrlAltK{40, cmd | opt};
        QSignalSpy recorded(m_field, &HotkeyField::specRecorded);
        QSignalSpy refused(m_field, &HotkeyField::combinationRefused);
        m_field->setAccepts([](const HotkeySpec& spec) { return !HotkeyTab::heldByAnotherProgram(spec); });
        {
            OtherXClient other;
            // Lock 2, Num Lock (Mod2) 16.
            for (const int lock : {0, 2, 16, 18})
                QCOMPARE(other.grab(k, quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | lock)), 0);
            startRecording();
            QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
            QTRY_COMPARE(refused.count(), 1);
            QCOMPARE(recorded.count(), 0);
            QVERIFY(m_field->isRecording());
        }
        // The block's end has destroyed the other client and its grabs. Recording was not
        // interrupted by the refusal, so the keys are typed again without a new click.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QTRY_COMPARE(recorded.count(), 1);
        QCOMPARE(recorded.first().first().value<HotkeySpec>(), ctrlAltK);
        QVERIFY(!m_field->isRecording());
    }

    void escapeCancels_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Shift+Escape") << QStringLiteral("shift+Escape");
    }

    // Cancelling keeps the old spec and emits no change, yet it must run the pass like any other
    // ending, or the hotkeys would stay off.
    void escapeCancels()
    {
        QFETCH(QString, keys);
        QSignalSpy changed(m_field, &HotkeyField::specChanged);
        startRecording();
        QVERIFY(xdotool({QStringLiteral("key"), keys}));
        QTRY_VERIFY(!m_field->isRecording());
        QCOMPARE(m_field->spec(), (HotkeySpec{0, opt}));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(m_field->labelText(), QStringLiteral("Alt+A"));
        QCOMPARE(m_passes, 1);
        QVERIFY(!center().registeredSpecs().isEmpty());
    }

    void losingTheWindowEndsRecordingForGood()
    {
        startRecording();
        QVERIFY(activate(QStringLiteral("another window")));
        QTRY_VERIFY(!m_field->isRecording());
        QCOMPARE(m_passes, 1);
        QVERIFY(!center().registeredSpecs().isEmpty());
        QCOMPARE(m_field->spec(), (HotkeySpec{0, opt}));

        // Coming back does not resume recording behind the user's back.
        QVERIFY(activate(QStringLiteral("recorder window")));
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // That something doesn't happen can't be polled for, so late focus events get 100 ms to
        // arrive before the check.
        QTest::qWait(100);
        QVERIFY(!m_field->isRecording());
        QCOMPARE(m_passes, 1);
    }

    void focusMovingWithinTheWindowEndsRecording()
    {
        startRecording();
        QTest::mouseClick(m_edit, Qt::LeftButton);
        QVERIFY(m_edit->hasFocus());
        QVERIFY(!m_field->isRecording());
        QCOMPARE(m_passes, 1);
        QVERIFY(!center().registeredSpecs().isEmpty());
    }

    // Uses a field of its own, since m_field must survive for the other tests. The pass has to run
    // inside the destructor: the count is read straight after delete, with no event loop in
    // between.
    void destroyedWhileRecordingRegistersAgain()
    {
        auto* field = new HotkeyField;
        m_window->layout()->addWidget(field);
        field->show();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->isRecording());
        QVERIFY(center().registeredSpecs().isEmpty());
        m_passes = 0;
        delete field;
        QCOMPARE(m_passes, 1);
        QVERIFY(!center().registeredSpecs().isEmpty());
    }

    // Assistive tools see a button whose value is the label, and its press action starts recording
    // just as a click does. The size stays at 110 by 24 even while the prompt is shown.
    void presentedAsAPressableButton()
    {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(m_field);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Word translation"));
        QCOMPARE(button->text(QAccessible::Value), QStringLiteral("Alt+A"));
        QVERIFY(button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(m_field->isRecording());
        QCOMPARE(button->text(QAccessible::Value), QStringLiteral("Press the shortcut key…"));
        QCOMPARE(m_field->sizeHint(), QSize(110, 24));
        m_field->clearFocus();
    }

    // The desktop's key names are long; the field shows the whole shortcut, never a cut one.
    void longShortcutsWidenTheField()
    {
        const HotkeySpec before = m_field->spec();
        // The label Ctrl+Alt+Shift+O needs more than 110 pixels, so the hint grows beyond the
        // text's own width. Going back to Alt+A shrinks it again: 110 is a lower limit, and the
        // wider size doesn't stick.
        m_field->setSpec(HotkeySpec{31, cmd | opt | HotkeySpec::shiftMask});
        QCOMPARE(m_field->labelText(), QStringLiteral("Ctrl+Alt+Shift+O"));
        QVERIFY(m_field->sizeHint().width() > 110);
        QVERIFY(m_field->fontMetrics().horizontalAdvance(m_field->labelText()) < m_field->sizeHint().width());
        m_field->setSpec(before);
        QCOMPARE(m_field->sizeHint(), QSize(110, 24));
    }
};

QTEST_MAIN(TestHotkeyField)
#include "tst_HotkeyField.moc"
