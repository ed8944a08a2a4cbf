// The settings pane offscreen: the first tab, the run state and the bar kept in step both ways,
// the bar's wide and scrolling arrangements, each tab built afresh when it is shown again, and
// renders of every tab in both appearances.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Capture/Web/SiteRule.h"
#include "Hotkey/HotkeyCenter.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/Settings/CaptureTab.h"
#include "UI/Settings/GeneralTab.h"
#include "UI/Settings/HotkeyTab.h"
#include "UI/Settings/SettingsPane.h"
#include "UI/Settings/SiteRulesEditor.h"
#include "UI/Shell/HotkeyField.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "Util/UserDefaults.h"

#include "SettingsFixture.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>

// Drives the pane through the shared run state and through its own bar, and checks that each
// follows the other. The state and the stores behind the tabs outlive a pane, so init puts them
// back before each test. A change of tab replaces the tab's widget, so the tests settle the events
// and then ask currentTab() again.
class tst_SettingsPane : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPane> pane(int width = 1000)
    {
        auto p = std::make_unique<SettingsPane>(AppSettings::shared(), AppState::shared());
        p->resize(width, 800);
        p->show();
        // Widgets can take the focus only in an active window, and the shortcut test sets it on a
        // field.
        QApplication::setActiveWindow(p.get());
        SettingsFixture::settle();
        return p;
    }

    // Goes through the run state and not the bar, so every use also checks that the pane follows
    // the state.
    static void select(AppState::SettingsTab tab)
    {
        AppState::shared().setSettingsTab(tab);
        SettingsFixture::settle();
    }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        // The hotkey centre is shared by the whole process, and registrations would otherwise last
        // into the next test.
        HotkeyCenter::shared().unregisterAll();
        AppState::shared().setSettingsTab(AppState::SettingsTab::general);
    }

    void opensOnGeneral()
    {
        auto p = pane();
        // The explicit conversion gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(p->shownTab(), AppState::SettingsTab(AppState::SettingsTab::general));
        QVERIFY(qobject_cast<GeneralTab*>(p->currentTab()));
        QCOMPARE(p->visibleTabControl()->selection().toString(), QStringLiteral("general"));
        QCOMPARE(p->visibleTabControl()->count(), 6);
        QCOMPARE(p->visibleTabControl()->titleOf(4), QStringLiteral("Keyboard shortcuts"));
    }

    void followsTheRunStateBothWays()
    {
        auto p = pane();
        select(AppState::SettingsTab::backend);
        // Both controls are checked although one is hidden, so that a change of width cannot bring
        // up an old selection.
        QCOMPARE(p->wideTabControl()->selection().toString(), QStringLiteral("backend"));
        QCOMPARE(p->narrowTabControl()->selection().toString(), QStringLiteral("backend"));
        QVERIFY(!qobject_cast<GeneralTab*>(p->currentTab()));
        QVERIFY(p->currentTab()->isVisible());

        // Segments count from zero: 3 is the fourth, the capture tab.
        p->visibleTabControl()->segment(3)->click();
        SettingsFixture::settle();
        QCOMPARE(AppState::shared().settingsTab(), AppState::SettingsTab(AppState::SettingsTab::capture));
        QVERIFY(qobject_cast<CaptureTab*>(p->currentTab()));
        // Only one tab view lives at a time.
        QCOMPARE(p->findChildren<VeltoSettingsPage*>().size(), 1);
    }

    void barScrollsWhenNarrow()
    {
        auto p = pane(1200);
        // Returns the arrangement in use; at 1200 pixels the wide one fits, and at 420 the
        // scrolling strip takes its place.
        QWidget* wide = p->tabBar()->current();
        QVERIFY(wide != p->narrowStrip());
        QCOMPARE(wide->layout()->contentsMargins(), QMargins(24, 12, 24, 12));
        QCOMPARE(p->visibleTabControl(), p->wideTabControl());

        p->resize(420, 800);
        SettingsFixture::settle();
        QCOMPARE(p->tabBar()->current(), p->narrowStrip());
        QCOMPARE(p->narrowStrip()->widget()->layout()->contentsMargins(), QMargins(20, 12, 20, 12));
        // The policy hides the scroll bar but keeps its range, which the next check reads.
        QCOMPARE(p->narrowStrip()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The strip scrolls: the control is wider than what shows of it.
        QVERIFY(p->narrowStrip()->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(p->visibleTabControl(), p->narrowTabControl());
    }

    void comingBackToShortcutsClearsTheRefusal()
    {
        auto p = pane();
        select(AppState::SettingsTab::hotkeys);
        auto* hotkeys = qobject_cast<HotkeyTab*>(p->currentTab());
        QVERIFY(hotkeys);
        HotkeyField* field = hotkeys->fields().at(8);
        field->setFocus();
        // Space starts the recording in the field, and Shift+A is then refused, which sets the
        // issue.
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_A, Qt::ShiftModifier);
        QVERIFY(hotkeys->recordingIssue());

        select(AppState::SettingsTab::general);
        select(AppState::SettingsTab::hotkeys);
        // The old tab went when another was shown, so the earlier pointer must not be used again.
        hotkeys = qobject_cast<HotkeyTab*>(p->currentTab());
        QVERIFY(hotkeys);
        QCOMPARE(hotkeys->recordingIssue(), std::nullopt);
        QVERIFY(!hotkeys->recordingIssueBanner());
    }

    void comingBackToCaptureReadsTheRules()
    {
        auto p = pane();
        select(AppState::SettingsTab::capture);
        {
            // Stored without the open tab hearing of it.
            const QSignalBlocker deaf(&UserDefaults::standard());
            QVERIFY(SiteRuleStore::setRules({SiteRule{QStringLiteral("later.example"), true, InjectStyle::hover, QString()}}));
        }
        // The open tab still has its old, empty list, so the match further down can come only from
        // the tab being built anew.
        QVERIFY(qobject_cast<CaptureTab*>(p->currentTab())->siteRules()->rules().isEmpty());
        select(AppState::SettingsTab::general);
        select(AppState::SettingsTab::capture);
        QCOMPARE(qobject_cast<CaptureTab*>(p->currentTab())->siteRules()->rules(), SiteRuleStore::rules());
    }

    void isTheWorkbenchsSettingsPane()
    {
        // Clears the registered factories, so that the check for none does not depend on what ran
        // before.
        WorkbenchPanes::resetForTesting();
        QVERIFY(!WorkbenchPanes::paneFactory(AppState::MainPane::settings));
        WorkbenchPanes::setPaneFactory(AppState::MainPane::settings, &SettingsPane::make);
        QWidget host;
        QVERIFY(qobject_cast<SettingsPane*>(WorkbenchPanes::paneFactory(AppState::MainPane::settings)(&host)));
    }

    void renders()
    {
        // Stored before the pane exists, so the capture tab shows two rules that differ in switch,
        // style and glossary.
        QVERIFY(SiteRuleStore::setRules({SiteRule{QStringLiteral("docs.example.org"), true, InjectStyle::inline_, QStringLiteral("g")},
                                         SiteRule{QStringLiteral("news.example.com"), false, InjectStyle::blockquote, QString()}}));
        auto p = pane(1000);
        for (const AppState::SettingsTab& tab : AppState::SettingsTab::allCases()) {
            select(tab);
            // The general tab gets 3400 pixels of height and the others 1300; the size is set
            // after the selection because it depends on the tab.
            p->resize(1000, tab == AppState::SettingsTab::general ? 3400 : 1300);
            SettingsFixture::settle();
            QVERIFY(SettingsFixture::renderBoth(p.get(), QStringLiteral("settings-pane-%1").arg(tab.rawValue())));
        }
        select(AppState::SettingsTab::capture);
        p->resize(600, 1300);
        SettingsFixture::settle();
        QVERIFY(SettingsFixture::renderBoth(p.get(), QStringLiteral("settings-pane-capture-narrow")));
    }
};

QTEST_MAIN(tst_SettingsPane)
#include "tst_SettingsPane.moc"
