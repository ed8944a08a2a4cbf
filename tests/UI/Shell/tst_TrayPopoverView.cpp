// The tray popover's view, opened through the real delegate and status item, offscreen: the
// engine line, hotkeys that redraw while it is open, the overlay switch, and that every control
// closes the popover before its action runs (quick actions after the hand-back to the user's
// application, which a fake workspace and a manual clock script). Renders it in both appearances.

#include "App/Account/CloudSpeedTier.h"
#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/EngineMode.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/LastActiveAppTracker.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Fakes/FakeGlobalHotkeys.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Shell/TrayIconController.h"
#include "UI/Shell/TrayPopoverView.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include "QuietDelegateServices.h"
#include "support/ElidedTitles.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using Platform::RunningApplication;

namespace {

class Workbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane pane) override { shown.append(pane); }
    QList<AppState::MainPane> shown;
};

// Page runs that only note how they were asked for.
class NotingWorkflows final : public PageWorkflows {
public:
    QCoro::Task<> translatePage(RunHandle run, std::optional<CaptureKind> forceKind, RequestContext) override
    {
        run.begin();
        translations.append(forceKind);
        run.finish();
        co_return;
    }
    QCoro::Task<> injectBilingual(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> restorePage(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> retranslate(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> smartTranslate(RunHandle, RequestContext) override { co_return; }
    QCoro::Task<> summarizePage(RunHandle, RequestContext) override { co_return; }
    QList<std::optional<CaptureKind>> translations;
};


const RunningApplication browser = [] {
    RunningApplication a;
    a.processIdentifier = 501;
    a.bundleIdentifier = QStringLiteral("org.chromium.Chromium");
    a.localizedName = QStringLiteral("Chromium");
    return a;
}();

} // namespace

class tst_TrayPopoverView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppDelegate> m_delegate;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    std::shared_ptr<ManualUiClock> m_clock;
    std::shared_ptr<Workbench> m_workbench;
    std::shared_ptr<NotingWorkflows> m_pages;

    TrayIconController* statusItem() const { return m_delegate->statusItem(); }

    TrayPopoverView* openPopover()
    {
        statusItem()->leftClick();
        if (!statusItem()->isPopoverShown())
            return nullptr;
        return statusItem()->popover()->findChild<TrayPopoverView*>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::Services::install<Platform::GlobalHotkeys>(std::make_shared<Platform::FakeGlobalHotkeys>());
    }

    void init()
    {
        PreferencesSandbox::reset();
        AppSettings::shared().setHasCompletedOnboarding(true);
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        m_workspace->setFrontmost(browser);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        auto access = std::make_shared<Platform::FakePrivacyAccess>();
        access->accessibilityTrusted = true;
        Platform::Services::install<Platform::PrivacyAccess>(access);
        LastActiveAppTracker::shared().resetForTesting();
        m_clock = std::make_shared<ManualUiClock>();
        VeltoActions::setClockForTesting(m_clock);
        m_workbench = std::make_shared<Workbench>();
        m_pages = std::make_shared<NotingWorkflows>();
        AppState& state = AppState::shared();
        state.seams().workbench = m_workbench;
        state.seams().pages = m_pages;
        state.setMainPane(AppState::MainPane::ai);
        state.setShowOnboarding(false);
        m_delegate = std::make_unique<AppDelegate>(quietDelegateServices());
        m_delegate->applicationDidFinishLaunching();
        m_workbench->shown.clear();
    }

    void cleanup()
    {
        m_delegate.reset();
        GlobalOverlayController::shared().stop();
        VeltoActions::setClockForTesting(nullptr);
        VeltoActions::features() = {};
        AppState::shared().seams() = {};
        QCoreApplication::processEvents();
    }

    // The popover is the view, as wide as the view and as tall as its rows need.
    void popoverIsSizedByTheView()
    {
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        QWidget* popover = statusItem()->popover();
        QCOMPARE(popover->width(), TrayPopoverView::viewWidth);
        // The overlay card's texts wrap, so the height is the one for the view's width.
        QVERIFY(view->hasHeightForWidth());
        QCOMPARE(popover->height(), view->heightForWidth(TrayPopoverView::viewWidth));
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        QCOMPARE(view->geometry(), QRect(QPoint(0, 0), popover->size()));
        // Every footer row is inside the popover: nothing is cut off at the bottom.
        QWidget* exit = view->footerRows().last().button;
        QVERIFY(exit->mapTo(popover, QPoint(0, exit->height())).y() <= popover->height());
        QCOMPARE(view->quickRows().size(), 10);
        QCOMPARE(view->footerRows().size(), 4);
    }

    // The default hotkeys' long Linux key texts yield to the row titles, which show whole in
    // every interface language; the two window rows can be told apart.
    void titlesWhole_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "zh-Hans", "zh-Hant", "ja", "ko"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void titlesWhole()
    {
        QFETCH(QString, language);
        Localization::setCurrentLanguage(language);
        TrayPopoverView popover(AppState::shared(), AppSettings::shared(), GlobalOverlayController::shared());
        Localization::setCurrentLanguage(QStringLiteral("en"));
        TrayPopoverView* view = &popover;
        view->adjustSize();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(view->width(), TrayPopoverView::viewWidth);
        const QStringList cut = ElidedTitles::under(view);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        for (const TrayPopoverView::Row& row : view->quickRows() + view->footerRows()) {
            QVERIFY2(row.title->width() >= row.title->sizeHint().width(), qPrintable(row.title->text()));
            QVERIFY(row.title->geometry().right() < row.shortcut->geometry().left() || !row.shortcut->isVisible());
        }
        QCOMPARE(view->quickRows().at(1).shortcut->toolTip(), AppSettings::shared().hotkeyRegion().nativeText());
        view->grab().save(TestFiles::artifactPath(QStringLiteral("popover-") + language + QStringLiteral(".png")));
    }

    void subtitle_data()
    {
        QTest::addColumn<EngineMode>("mode");
        QTest::addColumn<QString>("model");
        QTest::addColumn<CloudSpeedTier>("tier");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("blank model") << EngineMode(EngineMode::customBYOK) << QStringLiteral("  \t\n ")
                                     << CloudSpeedTier(CloudSpeedTier::fast) << QStringLiteral("Custom model not configured");
        QTest::newRow("padded model") << EngineMode(EngineMode::customBYOK) << QStringLiteral("  qwen2.5:14b \n")
                                      << CloudSpeedTier(CloudSpeedTier::fast) << QStringLiteral("qwen2.5:14b");
        QTest::newRow("accurate tier") << EngineMode(EngineMode::managedCloud) << QStringLiteral("qwen2.5:14b")
                                       << CloudSpeedTier(CloudSpeedTier::accurate)
                                       << QStringLiteral("Veltora Cloud · Accurate");
    }

    // The bare model, not the sidebar's "Custom Model · model"; the line follows the settings
    // while the popover is open.
    void subtitle()
    {
        QFETCH(EngineMode, mode);
        QFETCH(QString, model);
        QFETCH(CloudSpeedTier, tier);
        QFETCH(QString, subtitle);
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        AppSettings& settings = AppSettings::shared();
        settings.setOpenAIModel(model);
        settings.setCloudTier(tier);
        settings.setEngineMode(mode);
        QCOMPARE(TrayPopoverView::menuSubtitle(settings), subtitle);
        QCOMPARE(view->subtitleLine()->text(), subtitle);
        if (mode == EngineMode::customBYOK && !model.trimmed().isEmpty())
            QVERIFY(subtitle != MainView::activeEngineDisplayName(settings));
    }

    // Shown as the desktop writes keys, and read again at every redraw.
    void hotkeysRedrawWhileOpen()
    {
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        AppSettings& settings = AppSettings::shared();
        const QList<TrayPopoverView::Row> rows = view->quickRows();
        QCOMPARE(rows.at(2).shortcut->text(), settings.hotkeyRegionExtract().nativeText());
        QCOMPARE(rows.at(6).shortcut->text(), settings.hotkeyOCR().nativeText());
        for (int i = 7; i < 10; ++i)
            QVERIFY(rows.at(i).shortcut->isHidden());

        // Ctrl+Shift+E: E is 14 in the stored numbering.
        settings.setHotkeyRegionExtract(HotkeySpec{14, HotkeySpec::commandMask | HotkeySpec::shiftMask});
        QCOMPARE(rows.at(2).shortcut->text(), QStringLiteral("Ctrl+Shift+E"));
        QCOMPARE(rows.at(1).shortcut->text(), settings.hotkeyRegion().nativeText());

        const QList<TrayPopoverView::Row> footer = view->footerRows();
        // The workbench key works only in our own windows: it is not shown among the global ones.
        QCOMPARE(footer.at(0).shortcut->text(), QString());
        QCOMPARE(rows.at(0).title->text(), QStringLiteral("Word translation"));
        QCOMPARE(footer.at(1).shortcut->text(), QString());
        QCOMPARE(footer.at(2).shortcut->text(), QStringLiteral("Ctrl+,"));
        QCOMPARE(footer.at(3).shortcut->text(), QStringLiteral("Ctrl+Q"));
    }

    // Row 7 names the window-recognition hotkey but runs the plain window translation, outside
    // the capsule, once the browser is in front again.
    void translateCurrentWindowRunsPanel()
    {
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        view->quickRows().at(6).button->click();
        QVERIFY(!statusItem()->isPopoverShown());
        QVERIFY(!statusItem()->hasDismissMonitors());
        QVERIFY(m_pages->translations.isEmpty());
        m_clock->advance(VeltoActions::handBackDelayMs);
        QTRY_COMPARE(m_pages->translations.size(), 1);
        QCOMPARE(m_pages->translations.first(), std::nullopt);
        // Not in the capsule: no status entry was opened for it.
        QCOMPARE(QuickActionStatus::shared().phase(), QuickActionStatus::Phase::idle);
    }

    void workbenchEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<AppState::MainPane>("pane");
        QTest::addColumn<bool>("onboarding");
        QTest::newRow("header button keeps the pane") << QStringLiteral("header") << AppState::MainPane(AppState::MainPane::ai) << false;
        QTest::newRow("Open full workbench keeps the pane") << QStringLiteral("footer 0") << AppState::MainPane(AppState::MainPane::ai) << false;
        QTest::newRow("instructions open Home with the walkthrough") << QStringLiteral("footer 1") << AppState::MainPane(AppState::MainPane::home) << true;
        QTest::newRow("settings") << QStringLiteral("footer 2") << AppState::MainPane(AppState::MainPane::settings) << false;
        QTest::newRow("documents") << QStringLiteral("row 7") << AppState::MainPane(AppState::MainPane::documents) << false;
        QTest::newRow("live subtitles") << QStringLiteral("row 8") << AppState::MainPane(AppState::MainPane::live) << false;
        QTest::newRow("AI assistant") << QStringLiteral("row 9") << AppState::MainPane(AppState::MainPane::ai) << false;
    }

    // The popover and its monitors are gone before the workbench comes up.
    void workbenchEntries()
    {
        QFETCH(QString, entry);
        QFETCH(AppState::MainPane, pane);
        QFETCH(bool, onboarding);
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        QVERIFY(statusItem()->hasDismissMonitors());
        QAbstractButton* control = nullptr;
        if (entry == QStringLiteral("header"))
            control = view->workbenchButton();
        else if (entry.startsWith(QStringLiteral("footer")))
            control = view->footerRows().at(entry.section(QLatin1Char(' '), 1).toInt()).button;
        else
            control = view->quickRows().at(entry.section(QLatin1Char(' '), 1).toInt()).button;
        control->click();
        QVERIFY(!statusItem()->isPopoverShown());
        QVERIFY(!statusItem()->hasDismissMonitors());
        QCOMPARE(m_workbench->shown, QList<AppState::MainPane>{pane});
        QCOMPARE(AppState::shared().showOnboarding(), onboarding);
    }

    // The switch shows whether the overlay runs; flipping it asks for one toggle, which happens
    // after the hand-back.
    void overlaySwitch()
    {
        GlobalOverlayController& overlay = GlobalOverlayController::shared();
        overlay.start();
        QVERIFY(overlay.isRunning());
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        QVERIFY(view->overlaySwitch()->isChecked());

        QTest::mouseClick(view->overlaySwitch(), Qt::LeftButton);
        QVERIFY(!statusItem()->isPopoverShown());
        // Until the overlay stops, the switch shows that it runs.
        QVERIFY(view->overlaySwitch()->isChecked());
        QVERIFY(overlay.isRunning());
        m_clock->advance(VeltoActions::handBackDelayMs);
        QVERIFY(!overlay.isRunning());
        QVERIFY(!view->overlaySwitch()->isChecked());
        // One toggle only: later hand-backs change nothing.
        m_clock->advance(10 * VeltoActions::handBackDelayMs);
        QVERIFY(!overlay.isRunning());
    }

    // Every quick-action row closes the popover, whatever it then does.
    void everyRowClosesThePopover()
    {
        VeltoActions::features().isClipboardPanelVisible = [] { return false; };
        VeltoActions::features().showClipboardPanel = [] {};
        for (int row = 0; row < 10; ++row) {
            TrayPopoverView* view = openPopover();
            QVERIFY2(view, qPrintable(QString::number(row)));
            view->quickRows().at(row).button->click();
            QVERIFY2(!statusItem()->isPopoverShown(), qPrintable(QString::number(row)));
            QVERIFY2(!statusItem()->hasDismissMonitors(), qPrintable(QString::number(row)));
            m_clock->advance(VeltoActions::handBackDelayMs);
            QCoreApplication::processEvents();
        }
    }

    // What a person looks at, in both appearances.
    void renders()
    {
        AppSettings::shared().setEngineMode(EngineMode::customBYOK);
        AppSettings::shared().setOpenAIModel(QStringLiteral("qwen2.5:14b-instruct"));
        GlobalOverlayController::shared().start();
        TrayPopoverView* view = openPopover();
        QVERIFY(view);
        QWidget* popover = statusItem()->popover();
        for (const VeltoTheme::Appearance appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            VeltoTheme::setForcedAppearance(popover, appearance);
            QCoreApplication::processEvents();
            const QImage image = popover->grab().toImage();
            const bool dark = appearance == VeltoTheme::Appearance::Dark;
            QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("popover-%1.png").arg(dark ? "dark" : "light"))));
            const QColor middle = image.pixelColor(image.width() / 2, image.height() - 4);
            QCOMPARE(middle.lightness() < 128, dark);
        }
    }
};

QTEST_MAIN(tst_TrayPopoverView)
#include "tst_TrayPopoverView.moc"
