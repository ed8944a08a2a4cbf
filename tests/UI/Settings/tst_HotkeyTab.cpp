// The Keyboard Shortcuts tab offscreen over temporary preferences and the real hotkey registry
// (on hotkeys that register nowhere): the validator's rules in order, recording on the rows with
// their flags, restoring the defaults, and the section of registration problems.

#include "App/AppSettings.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Fakes/FakeGlobalHotkeys.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/Settings/HotkeyTab.h"
#include "UI/Shell/HotkeyField.h"

#include "SettingsFixture.h"

#include <QApplication>
#include <QTest>

// Makes the two types usable as column types in validator_data() and with QFETCH. The macro has to
// stand at global scope, before the first use of the types in a QVariant.
Q_DECLARE_METATYPE(HotkeySpec)
Q_DECLARE_METATYPE(HotkeyTab::Rules)

namespace {

// The masks carry Mac names, but commandMask is the Ctrl key here and controlMask is Super.
// Swapping cmd and ctl therefore still compiles and tests another key.
constexpr quint32 cmd = HotkeySpec::commandMask; // Ctrl
constexpr quint32 shift = HotkeySpec::shiftMask;
constexpr quint32 opt = HotkeySpec::optionMask;  // Alt
constexpr quint32 ctl = HotkeySpec::controlMask; // Super

// Key codes as HotkeySpec stores them, which are not Qt's: keyA is 0 while Qt::Key_A is 65. The
// recording tests send the Qt key and compare the stored spec with these codes.
constexpr quint32 keyA = 0;
constexpr quint32 keyW = 13;
constexpr quint32 key1 = 18;
constexpr quint32 keyReturn = 36;
constexpr quint32 keypadEnter = 76;

// Compared as whole strings, so rewording a message in the tab means changing it here as well.
const QString typing = QStringLiteral("Use Ctrl, Alt or Super in this shortcut so it does not interrupt typing.");
const QString mail = QStringLiteral("Choose a different shortcut. Gmail uses Ctrl+Enter or Super+Enter to send mail.");

// The rows' flags as the tab gives them.
const HotkeyTab::Rules global{};
// The flags are filled by position, so their order matters. The third one brings in the rule about
// sending mail: clipboardTranslation differs from this constant in that flag alone, and it accepts
// Ctrl+Enter.
const HotkeyTab::Rules inPlace{false, true, true};
const HotkeyTab::Rules clipboardTranslation{false, true, false};
// Differs from clipboardTranslation in the first flag. With these flags Ctrl+W and Ctrl+1 are
// refused as duplicates.
const HotkeyTab::Rules workbench{true, true, false};

} // namespace

// The tab is tested from two sides: accepts() is called directly with rules and a list of assigned
// hotkeys, and the rows are driven with key events up to the stored setting. HotkeyCenter and
// AppSettings are shared by the whole process, so every test builds on init() clearing both.
class tst_HotkeyTab : public QObject {
    Q_OBJECT

    std::unique_ptr<HotkeyTab> tab()
    {
        auto t = std::make_unique<HotkeyTab>(HotkeyCenter::shared(), AppSettings::shared());
        t->resize(760, 1400);
        t->show();
        // A widget has keyboard focus only while its window is the active one, and record() gives
        // a field the focus before it sends any key.
        QApplication::setActiveWindow(t.get());
        SettingsFixture::settle();
        return t;
    }

    // Records a combination on a field as the user would: focus, Space to start, the keys.
    static void record(HotkeyField* field, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        field->setFocus();
        // A field whose combination was refused goes on recording. Another Space would then be
        // taken as the key to record, so it is sent just to start a recording.
        if (!field->isRecording())
            QTest::keyClick(field, Qt::Key_Space);
        QVERIFY(field->isRecording());
        QTest::keyClick(field, key, modifiers);
        SettingsFixture::settle();
    }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        // Registrations outlive the tab that caused them, because the center is shared. One left
        // over could refuse a combination in the next test or add an issue to its section.
        HotkeyCenter::shared().unregisterAll();
    }

    void validator_data()
    {
        QTest::addColumn<HotkeySpec>("recorded");
        QTest::addColumn<HotkeyTab::Rules>("rules");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("issue"); // empty: none

        QTest::newRow("Shift+A while typing") << HotkeySpec{keyA, shift} << inPlace << false << typing;
        QTest::newRow("Ctrl+Shift+A") << HotkeySpec{keyA, cmd | shift} << inPlace << true << QString();
        QTest::newRow("Alt+A") << HotkeySpec{keyA, opt} << inPlace << true << QString();
        QTest::newRow("Shift+A on a global row") << HotkeySpec{keyA, shift} << global << true << QString();
        QTest::newRow("Ctrl+Enter") << HotkeySpec{keyReturn, cmd} << inPlace << false << mail;
        QTest::newRow("Super+Enter") << HotkeySpec{keyReturn, ctl} << inPlace << false << mail;
        QTest::newRow("Ctrl+keypad Enter") << HotkeySpec{keypadEnter, cmd} << inPlace << false << mail;
        // The mail rule matches the modifiers exactly: Ctrl+Enter is refused, while the same key
        // with Shift added passes.
        QTest::newRow("Ctrl+Shift+Enter") << HotkeySpec{keyReturn, cmd | shift} << inPlace << true << QString();
        QTest::newRow("Ctrl+Enter on clipboard translation") << HotkeySpec{keyReturn, cmd} << clipboardTranslation << true
                                                             << QString();
        // Typing comes before mail: Shift+Enter names the typing rule.
        QTest::newRow("Shift+Enter") << HotkeySpec{keyReturn, shift} << inPlace << false << typing;
        QTest::newRow("Ctrl+W on the workbench row")
            << HotkeySpec{keyW, cmd} << workbench << false
            << QStringLiteral("Row: Ctrl+W is duplicated by another item, please modify the shortcut key.");
        QTest::newRow("Ctrl+1 on the workbench row")
            << HotkeySpec{key1, cmd} << workbench << false
            << QStringLiteral("Row: Ctrl+1 is duplicated by another item, please modify the shortcut key.");
        // No row holds Ctrl+W by default, so its refusal on the workbench row comes from that
        // row's flags and not from the list of assigned hotkeys.
        QTest::newRow("Ctrl+W on a global row") << HotkeySpec{keyW, cmd} << global << true << QString();
        // Ctrl+Alt+W is the panel's default.
        QTest::newRow("another row's shortcut")
            << HotkeySpec{keyW, cmd | opt} << inPlace << false
            << QStringLiteral("Row: Ctrl+Alt+W is duplicated by another item, please modify the shortcut key.");
    }

    void validator()
    {
        QFETCH(HotkeySpec, recorded);
        QFETCH(HotkeyTab::Rules, rules);
        QFETCH(bool, accepted);
        QFETCH(QString, issue);
        // A combination that none of the data rows records, so the exemption for a row's own
        // shortcut has no part in these verdicts. That case has its own test below.
        const HotkeySpec current{keyA, cmd | opt | shift};
        const HotkeyTab::Verdict verdict
            = HotkeyTab::accepts(recorded, QStringLiteral("Row"), current, AppSettings::shared().assignedHotkeys(), rules);
        QCOMPARE(verdict.accepted, accepted);
        // An empty issue column stands for no issue at all, so it is turned into nullopt; an
        // optional holding an empty string would not compare equal.
        QCOMPARE(verdict.issue, issue.isEmpty() ? std::nullopt : std::optional<QString>(issue));
    }

    void theRowsOwnShortcutIsAccepted()
    {
        const QList<HotkeySpec> assigned = AppSettings::shared().assignedHotkeys();
        const HotkeySpec own = AppSettings::shared().hotkeyWorkbench();
        // The shortcut must really be in the list passed to accepts(). Otherwise it would be
        // accepted for want of a duplicate, and the exemption for the row's own shortcut would go
        // untested.
        QVERIFY(assigned.contains(own));
        QCOMPARE(HotkeyTab::accepts(own, QStringLiteral("Row"), own, assigned, workbench),
                 (HotkeyTab::Verdict{true, std::nullopt}));
    }

    // Through the rows: the flags each row carries, the banner, and the stored result.
    void recordingOnTheRows()
    {
        auto t = tab();
        const QList<HotkeyField*> fields = t->fields();
        QCOMPARE(fields.size(), 11);
        // Rows are addressed by position: 0 is the panel, 8 in place, 9 clipboard translation and
        // 10 the workbench. It is the order of the key list in restoreAllDefaults(), so a new or
        // moved row shifts the indexes in both tests.
        HotkeyField* inPlaceField = fields.at(8);
        QCOMPARE(inPlaceField->title(), QStringLiteral("In-place translation of input box"));
        // The selection action carries the one name every list of actions gives it.
        QCOMPARE(fields.at(0)->title(), QStringLiteral("Word translation"));
        QVERIFY(!t->recordingIssueBanner());

        record(inPlaceField, Qt::Key_A, Qt::ShiftModifier);
        QCOMPARE(t->recordingIssue(), std::optional<QString>(typing));
        QVERIFY(t->recordingIssueBanner() && t->recordingIssueBanner()->isVisible());
        QCOMPARE(t->recordingIssueBanner()->tone(), VeltoInlineBanner::Tone::Warning);
        // A second refusal on the same row replaces the message of the first.
        record(inPlaceField, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(t->recordingIssue(), std::optional<QString>(mail));
        // Neither refused combination reached the preferences; the stored value is still the
        // factory one.
        QCOMPARE(AppSettings::shared().hotkeyInputInPlace(), AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyInputInPlace")).value());

        // The workbench row refuses a menu key; a global row takes it.
        record(fields.at(10), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(t->recordingIssue(),
                 std::optional<QString>(QStringLiteral("Open the full workbench (in-app): Ctrl+W is duplicated by another "
                                                       "item, please modify the shortcut key.")));
        record(fields.at(0), Qt::Key_W, Qt::ControlModifier);
        // An accepted recording clears the issue even though another row raised it, and the banner
        // goes with it.
        QCOMPARE(t->recordingIssue(), std::nullopt);
        QVERIFY(!t->recordingIssueBanner());
        QCOMPARE(AppSettings::shared().hotkeyPanel(), (HotkeySpec{keyW, cmd}));

        // The clipboard translation row takes Ctrl+Enter.
        record(fields.at(9), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(AppSettings::shared().hotkeyClipboardTranslation(), (HotkeySpec{keyReturn, cmd}));
    }

    // A combination another program holds is refused with the registry's own words for it, and
    // taken once that program lets go.
    void aCombinationAnotherProgramHoldsIsRefused()
    {
        // The cast gives null when the installed service is not the fake, and the check below then
        // stops the test before the pointer is used.
        auto hotkeys = std::dynamic_pointer_cast<Platform::FakeGlobalHotkeys>(
            Platform::Services::shared<Platform::GlobalHotkeys>());
        QVERIFY(hotkeys);
        constexpr quint32 keyK = 40;
        // A non-zero last argument makes the fake refuse this combination, and the 0 further down
        // lifts the refusal.
        hotkeys->setRefused(keyK, cmd | opt, 10);
        auto t = tab();
        HotkeyField* field = t->fields().at(0);
        const HotkeySpec before = AppSettings::shared().hotkeyPanel();
        record(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(t->recordingIssue(),
                 std::optional<QString>(field->title()
                                        + QStringLiteral(": Registration of Ctrl+Alt+K failed and may have been "
                                                         "occupied by other applications.")));
        QVERIFY(t->recordingIssueBanner() && t->recordingIssueBanner()->isVisible());
        QCOMPARE(AppSettings::shared().hotkeyPanel(), before);
        // The field keeps recording after the refusal, so the user can press another combination
        // at once. The second record() call therefore sends no Space.
        QVERIFY(field->isRecording());

        hotkeys->setRefused(keyK, cmd | opt, 0);
        record(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(t->recordingIssue(), std::nullopt);
        QCOMPARE(AppSettings::shared().hotkeyPanel(), (HotkeySpec{keyK, cmd | opt}));
    }

    void restoreAllDefaults()
    {
        auto t = tab();
        AppSettings::shared().setHotkeyPanel(HotkeySpec{keyA, cmd | opt});
        AppSettings::shared().setHotkeyWorkbench(HotkeySpec{key1, cmd | opt});
        // A refused recording on top of the two changed settings, so the restore has an issue to
        // clear as well as values to put back.
        record(t->fields().at(8), Qt::Key_A, Qt::ShiftModifier);
        QVERIFY(t->recordingIssueBanner());
        QCOMPARE(t->fields().at(0)->spec(), (HotkeySpec{keyA, cmd | opt}));

        t->restoreButton()->click();
        SettingsFixture::settle();
        // The order must match both assignedHotkeys() and fields(), because the loop uses one
        // index for all three. Row by row it checks the stored value and what the field displays
        // against the factory value.
        const QStringList keys{"qx.hotkeyPanel",       "qx.hotkeyRegion",    "qx.hotkeyRegionExtract", "qx.hotkeyInput",
                               "qx.hotkeyInject",      "qx.hotkeyOCR",       "qx.hotkeySummarize",     "qx.hotkeyClipboard",
                               "qx.hotkeyInputInPlace", "qx.hotkeyClipboardTranslation", "qx.hotkeyWorkbench"};
        for (int i = 0; i < keys.size(); ++i) {
            const HotkeySpec expected = AppSettings::factoryHotkey(keys.at(i)).value();
            QCOMPARE(AppSettings::shared().assignedHotkeys().at(i), expected);
            QCOMPARE(t->fields().at(i)->spec(), expected);
        }
        QCOMPARE(t->recordingIssue(), std::nullopt);
        QVERIFY(!t->recordingIssueBanner());
    }

    void registrationProblemsSection()
    {
        auto t = tab();
        QVERIFY(!t->registrationIssuesSection());
        HotkeyCenter& center = HotkeyCenter::shared();
        const HotkeySpec spec{keyA, cmd | opt};
        QVERIFY(center.registerHotkey(spec, QStringLiteral("panel"), [] {}));
        // The same combination under a second name has to fail, and this one failure is the single
        // issue the section shows below.
        QVERIFY(!center.registerHotkey(spec, QStringLiteral("region"), [] {}));
        SettingsFixture::settle();
        QVERIFY(t->registrationIssuesSection());
        QVERIFY(t->registrationIssuesSection()->isVisible());
        const auto banners = t->registrationIssuesSection()->findChildren<VeltoInlineBanner*>();
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.first()->message(), center.registrationIssues().first());
        QVERIFY(SettingsFixture::renderBoth(t.get(), QStringLiteral("settings-hotkeys-issues")));

        // Dropping the registrations drops their issues too, and the open tab has to remove the
        // section without being rebuilt.
        center.unregisterAll();
        SettingsFixture::settle();
        QVERIFY(!t->registrationIssuesSection());
    }
};

QTEST_MAIN(tst_HotkeyTab)
#include "tst_HotkeyTab.moc"
