// The first-run guide offscreen, on a manual clock, over temporary preferences, an account store
// of its own, a stand-in for the privacy permissions and a workbench that records being ordered
// out: the shell and its four ways out, the community import, the engine drafts, the shortcut
// tiles and the permissions step. Renders of every step in $VELTORA_TEST_ARTIFACTS.
#include "App/Account/CommunityEditionImport.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/BuildInfo.h"
#include "App/EngineMode.h"
#include "App/Permissions.h"
#include "App/RunSeams.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/PrivacyAccess.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/CommunityImportSheet.h"
#include "UI/Settings/EngineDrafts.h"
#include "UI/Settings/OnboardingView.h"
#include "Util/Localization.h"

#include "../../App/Account/AccountStoreRig.h"
#include "SettingsFixture.h"
#include "support/ElidedTitles.h"
#include "support/TestFiles.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Stands in for the workbench window. Showing it does nothing, and hiding it is counted, so a test
// can tell which way out of the guide puts the workbench away.
class RecordingWorkbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane) override {}
    void orderOut() override { ++orderedOut; }
    int orderedOut = 0;
};

// The name of the keyring item that holds the API key. The test on clearing the key uses it both
// to plant the item and to look whether it is still there.
const QString keyItem = QStringLiteral("qx.openAIKey");

} // namespace

class tst_Onboarding : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreRig> m_rig;
    // Moves only when a test calls advance(). Text typed into the engine fields is written after a
    // delay on this clock, so without an advance it stays pending until something else writes it.
    std::shared_ptr<ManualUiClock> m_clock;
    // Shared with the installed service, so changing a field here changes what the open guide
    // finds at its next test of the permissions.
    std::shared_ptr<Platform::FakePrivacyAccess> m_access;
    std::shared_ptr<RecordingWorkbench> m_workbench;
    // Takes the addresses the guide asks to open, so that running the tests starts no browser.
    QList<QUrl> m_opened;

    AppSettings& settings() { return AppSettings::shared(); }
    AppState& state() { return AppState::shared(); }

    // Settings, permissions and the import hook have to be in place before this call, since the
    // guide reads them as it is built and shown. The guide holds references to the rig's store. It
    // is local to the test and so is destroyed before init() replaces the rig.
    std::unique_ptr<OnboardingView> guide()
    {
        auto view = std::make_unique<OnboardingView>(settings(), state(), *m_rig->store, nullptr, m_clock,
                                                     [this](const QUrl& url) { m_opened << url; });
        view->show();
        SettingsFixture::settle();
        return view;
    }

    // Finds a descendant by object name and type, and gives null when either does not match.
    // Callers mostly use the result straight away, so the warning leaves the missing name in the
    // log ahead of a crash.
    template <typename T = QWidget>
    static T* child(const QWidget* view, const QString& name)
    {
        T* found = view->findChild<T*>(name);
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    // A widget that does not exist counts as not shown, the same as a hidden one. Tests that need
    // to tell the two apart call findChild() themselves. isVisibleTo() leaves the state of the
    // guide's own window out of the answer.
    static bool shown(const QWidget* view, const QString& name)
    {
        const QWidget* w = view->findChild<QWidget*>(name);
        return w && w->isVisibleTo(view);
    }
    static QString textOf(const QWidget* view, const QString& name)
    {
        const auto* t = view->findChild<VeltoText*>(name);
        return t ? t->text() : QStringLiteral("<none>");
    }
    // Presses the button through its own click(), which does nothing on a disabled button. It
    // settles before returning, so states that last just a moment are over by then; a test that
    // wants to see one has to click the button itself.
    static void click(const QWidget* view, const QString& name)
    {
        auto* button = view->findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
        SettingsFixture::settle();
    }

    // Types over whatever the field holds.
    static void typeInto(QLineEdit* field, const QString& typed)
    {
        // Real key events make the line edit emit textEdited as typing does, which setText() would
        // not. With everything selected, the first key replaces the old text.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
    }

private Q_SLOTS:
    void init()
    {
        SettingsFixture::reset();
        m_rig = std::make_unique<AccountStoreRig>();
        m_rig->open();
        // Read again now that the rig is open. The settings hold values in memory, and this call
        // is also how the test on clearing the key makes them pick up an item planted in the rig's
        // secrets.
        settings().reloadFromDefaults();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_clock = std::make_shared<ManualUiClock>();
        m_access = std::make_shared<Platform::FakePrivacyAccess>();
        // Everything is granted to begin with. A test takes away what it needs before it calls
        // guide().
        m_access->accessibilityTrusted = true;
        m_access->screenCapture = true;
        Platform::Services::install<Platform::PrivacyAccess>(m_access);
        m_workbench = std::make_shared<RecordingWorkbench>();
        state().seams().workbench = m_workbench;
        // Set so that a test can see the guide turn it off when it is left.
        state().setShowOnboarding(true);
        OnboardingView::setCommunityImport(OnboardingView::defaultCommunityImport());
        Permissions::resetForTesting();
        m_opened.clear();
    }
    void cleanup()
    {
        state().seams().workbench.reset();
        // The import hook is static, and one test fills it with lambdas that refer to its local
        // variables. Left in place, it would be called by a later guide after those variables are
        // gone.
        OnboardingView::setCommunityImport(OnboardingView::defaultCommunityImport());
        // If this file stayed behind, the default import would find it and open its sheet over the
        // guides of later tests.
        QFile::remove(CommunityEditionImport::preferencesFile());
        SettingsFixture::settle();
    }

    // ---- The shell

    void footerAndPillsFollowTheStep()
    {
        auto view = guide();
        // As wide as drawn; as tall as the first step needs, never shorter.
        QCOMPARE(view->width(), 720);
        QVERIFY(view->height() >= 560);
        const QStringList buttons{QStringLiteral("onboardingPrevious"), QStringLiteral("onboardingNext"),
                                  QStringLiteral("onboardingFoldAway"), QStringLiteral("onboardingGetStarted")};
        // Per step: which of the four buttons are in the footer.
        const QList<QList<bool>> expected{{false, true, false, false},
                                          {true, true, false, false},
                                          {true, true, false, false},
                                          {true, false, true, true}};
        // Steps 1 to 3 are reached through the Next button, so the loop checks moving forward
        // along with the footer. Step 0 is where the guide opens and needs no click.
        for (int step = 0; step < 4; ++step) {
            if (step > 0)
                click(view.get(), QStringLiteral("onboardingNext"));
            QCOMPARE(view->step(), step);
            QVERIFY(view->findChild<QWidget*>(QStringLiteral("onboardingStep%1").arg(step)));
            for (int b = 0; b < buttons.size(); ++b)
                QVERIFY2(shown(view.get(), buttons[b]) == expected[step][b],
                         qPrintable(QStringLiteral("step %1, %2").arg(step).arg(buttons[b])));
        }
        // Any pill, in any order: no step is locked.
        click(view.get(), QStringLiteral("onboardingPill2"));
        QCOMPARE(view->step(), 2);
        click(view.get(), QStringLiteral("onboardingPrevious"));
        QCOMPARE(view->step(), 1);

        // On the permissions step: two passed, the current one, one ahead.
        using namespace VeltoTheme;
        // The arguments are the pill's step and the current step. The look holds pointers to the
        // theme's colours, and comparing addresses shows which named colour is used even where two
        // of them have the same value.
        const OnboardingView::PillLook passed0 = OnboardingView::pillLook(0, 2);
        const OnboardingView::PillLook passed1 = OnboardingView::pillLook(1, 2);
        const OnboardingView::PillLook current = OnboardingView::pillLook(2, 2);
        const OnboardingView::PillLook ahead = OnboardingView::pillLook(3, 2);
        QCOMPARE(passed0.badgeFill, &success());
        QCOMPARE(passed1.badgeFill, &success());
        QCOMPARE(current.badgeFill, &accent());
        // A null number means that the look names no colour for the digit of the current step's
        // pill.
        QVERIFY(current.semibold && current.number == nullptr);
        QCOMPARE(current.fill, &cardSurface());
        QCOMPARE(ahead.badgeFill, &hairline());
        QCOMPARE(ahead.number, &textSecondary());
        QCOMPARE(ahead.fill, &surfaceMuted());
    }

    // The last step's footer holds three buttons side by side; with the desktop's font none of
    // their labels may be cut, in any interface language.
    void footerLabelsAreWhole_data()
    {
        QTest::addColumn<QString>("language");
        // The same rows serve stepsWhole(), so a language added here is covered by both tests.
        for (const char* code : {"en", "zh-Hans", "zh-Hant", "ja", "ko"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void footerLabelsAreWhole()
    {
        QFETCH(QString, language);
        // Set before the guide is built, so that its labels are made in this language. init() goes
        // back to English for the next row.
        Localization::setCurrentLanguage(language);
        auto view = guide();
        click(view.get(), QStringLiteral("onboardingPill3"));
        QCOMPARE(view->step(), 3);
        SettingsFixture::settle();
        for (const char* name : {"onboardingPrevious", "onboardingFoldAway", "onboardingGetStarted"}) {
            auto* button = view->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY(button && button->isVisible());
            // The size hint is the width the button needs for its whole label; anything narrower
            // would cut it.
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(QString::fromLatin1(name)).arg(button->width())
                                    .arg(button->sizeHint().width())));
            // A button's geometry is relative to its parent, so it is moved by the parent's
            // position in the guide before the comparison. For example, a button 200 wide at x 500
            // in a footer at x 20 covers 520 to 719, which just fits a guide 720 wide; one pixel
            // further right would fail.
            QVERIFY(view->rect().contains(button->geometry().translated(button->parentWidget()->mapTo(view.get(), QPoint()))));
        }
    }

    // The first step shows whole without scrolling (the window grows to it), and the shortcut
    // tiles show their whole titles beside the long Linux key names.
    void stepsWhole_data() { footerLabelsAreWhole_data(); }
    void stepsWhole()
    {
        QFETCH(QString, language);
        Localization::setCurrentLanguage(language);
        auto view = guide();
        // The drawn size is a lower limit here: the guide may grow past it for a longer text, but
        // not shrink below it.
        QVERIFY(view->height() >= OnboardingView::viewSize.height());
        auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("onboardingStepScroll"));
        QVERIFY(scroll);
        // Only a screen too short for the step leaves it to scroll.
        const int screenRoom = QGuiApplication::primaryScreen()->availableGeometry().height() - 48;
        // A scroll bar maximum of 0 means that the whole step fits. Otherwise the guide must have
        // used up the screen: with 1080 available, one of 1032 or more may scroll, while one of
        // 900 may not.
        QVERIFY2(scroll->verticalScrollBar()->maximum() == 0 || view->height() >= screenRoom,
                 qPrintable(QStringLiteral("%1 more to scroll in a guide %2 high")
                                .arg(scroll->verticalScrollBar()->maximum())
                                .arg(view->height())));
        view->setStep(3);
        SettingsFixture::settle();
        const QStringList cut = ElidedTitles::under(view.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // There are eleven tiles, numbered 0 to 10. Titles that wrap are not elided, so the check
        // above could miss one that is cut off at the bottom; this loop compares heights instead.
        for (int i = 0; i < 11; ++i) {
            auto* title = child<VeltoText>(view.get(), QStringLiteral("onboardingTileTitle%1").arg(i));
            QVERIFY(title);
            // A wrapped title is whole when the tile gives it the height of all its lines.
            QVERIFY2(title->height() >= title->heightForWidth(title->width()), qPrintable(title->text()));
        }
        view->grab().save(TestFiles::artifactPath(QStringLiteral("guide-shortcuts-") + language + QStringLiteral(".png")));
    }

    void leavingButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("fromStep");
        QTest::addColumn<bool>("capsuleAfter");
        QTest::addColumn<int>("orderedOut");
        // Skipping is tried from the engine step, while the other two buttons are in the footer of
        // the last step alone. Folding away is the one exit that turns the capsule on and puts the
        // workbench away.
        QTest::newRow("skip guide") << QStringLiteral("onboardingSkip") << 1 << false << 0;
        QTest::newRow("get started") << QStringLiteral("onboardingGetStarted") << 3 << false << 0;
        QTest::newRow("fold away") << QStringLiteral("onboardingFoldAway") << 3 << true << 1;
    }
    void leavingButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, fromStep);
        QFETCH(bool, capsuleAfter);
        QFETCH(int, orderedOut);
        // Off beforehand, so that the capsule showing afterwards is the work of the button.
        settings().setShowCapsule(false);
        // The model field belongs to the custom endpoint; in cloud mode the engine step shows the
        // account row in its place.
        settings().setEngineMode(EngineMode::customBYOK);
        auto view = guide();
        view->setStep(1);
        SettingsFixture::settle();
        // The clock is not advanced after this, so the delayed write does not come due by itself.
        // The text has to be written by the guide on the way out.
        typeInto(child<QLineEdit>(view.get(), QStringLiteral("onboardingModel")), QStringLiteral("typed-model"));
        view->setStep(fromStep);
        SettingsFixture::settle();

        // One list takes the signals of both the settings and the state, so a position in it tells
        // what happened first across the two objects.
        QStringList order;
        connect(&settings(), &AppSettings::changed, this, [&order](const QString& name) { order << name; });
        connect(&state(), &AppState::showOnboardingChanged, this, [&order] { order << QStringLiteral("showOnboarding"); });
        click(view.get(), button);
        // The lambdas refer to the local list while the connections belong to the test object,
        // which lives on. They have to go before the list does.
        disconnect(&settings(), nullptr, this, nullptr);
        disconnect(&state(), nullptr, this, nullptr);

        // The drafts first, then the completion, then the flag.
        QCOMPARE(settings().openAIModel(), QStringLiteral("typed-model"));
        QVERIFY(order.indexOf(QStringLiteral("openAIModel")) < order.indexOf(QStringLiteral("hasCompletedOnboarding")));
        QVERIFY(order.indexOf(QStringLiteral("hasCompletedOnboarding")) < order.indexOf(QStringLiteral("showOnboarding")));
        QVERIFY(settings().hasCompletedOnboarding());
        QVERIFY(!state().showOnboarding());
        QVERIFY(!view->isVisible());
        QCOMPARE(settings().showCapsule(), capsuleAfter);
        QCOMPARE(m_workbench->orderedOut, orderedOut);
    }

    void aSystemCloseWritesTheDraftsAndDoesNotComplete()
    {
        settings().setEngineMode(EngineMode::customBYOK);
        QDialog sheet;
        // Here the guide is a child of a dialog, as when it is shown in a sheet. The dialog
        // deletes it, hence the plain pointer.
        auto* view = new OnboardingView(settings(), state(), *m_rig->store, &sheet, m_clock);
        sheet.show();
        SettingsFixture::settle();
        view->setStep(1);
        SettingsFixture::settle();
        typeInto(child<QLineEdit>(view, QStringLiteral("onboardingModel")), QStringLiteral("half-typed"));
        // Escape goes to the dialog, which rejects and hides itself. None of the guide's own
        // buttons takes part, so this is the way out that must leave the completion flag alone.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        SettingsFixture::settle();
        QVERIFY(!sheet.isVisible());
        // The manual clock has not moved, so it was the closing that wrote the text and not the
        // delay.
        QCOMPARE(settings().openAIModel(), QStringLiteral("half-typed"));
        QVERIFY(!settings().hasCompletedOnboarding());
    }

    // ---- Import and version

    void communityImportIsOfferedOnlyBeforeCompletion_data()
    {
        // The offer needs both conditions: the guide has not been completed, and there is data to
        // import.
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("offered");
        QTest::newRow("first run with data") << false << true << true;
        QTest::newRow("first run without data") << false << false << false;
        QTest::newRow("reopened after completion") << true << true << false;
    }
    void communityImportIsOfferedOnlyBeforeCompletion()
    {
        QFETCH(bool, completed);
        QFETCH(bool, hasData);
        QFETCH(bool, offered);
        settings().setHasCompletedOnboarding(completed);
        settings().setEngineMode(EngineMode::customBYOK);
        // Turns null by itself when the dialog is deleted, so testing this pointer below tells
        // whether a sheet exists at all.
        QPointer<QDialog> sheet;
        int asked = 0;
        // The hook is a pair: the first function says whether there is data, the second opens the
        // sheet and returns it. The comma expression counts the call and then returns hasData.
        OnboardingView::setCommunityImport({[&] { return ++asked, hasData; },
                                            [&](QWidget* parent) {
                                                sheet = new QDialog(parent);
                                                // Closing the sheet also deletes it, which is what
                                                // empties the pointer above.
                                                sheet->setAttribute(Qt::WA_DeleteOnClose);
                                                // open() returns at once. exec() would wait inside
                                                // the guide's own showing, and the test would not
                                                // get to close the sheet.
                                                sheet->open();
                                                return sheet.data();
                                            }});
        auto view = guide();
        QCOMPARE(view->step(), 0);
        QCOMPARE(bool(sheet), offered);
        QCOMPARE(view->showingCommunityImport(), offered);
        if (!offered)
            return;
        // The import brings engine settings; closing it shows them in the drafts.
        const QString before = view->drafts()->model();
        settings().setOpenAIModel(QStringLiteral("imported-model"));
        // The drafts are a copy taken earlier. They do not follow a setting that changes behind
        // them, so the guide has to load them again when the sheet closes.
        QCOMPARE(view->drafts()->model(), before);
        sheet->accept();
        SettingsFixture::settle();
        QVERIFY(!view->showingCommunityImport());
        QCOMPARE(view->drafts()->model(), QStringLiteral("imported-model"));
        // Shown again (another presentation of the same view does not happen; the offer is once).
        view->hide();
        // The first sheet has been deleted, so a sheet found after this would be a second offer.
        view->show();
        SettingsFixture::settle();
        QVERIFY(!sheet);
    }

    void theRealImportBringsItsEngineSettingsIntoTheDrafts()
    {
        // The community edition left its preferences here, with a model of the user's own.
        const QString file = CommunityEditionImport::preferencesFile();
        // The directory need not exist yet in the temporary home, and opening a file for writing
        // does not create it.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Each value is wrapped in an object that names its type, here "string". The key is the
        // one the settings use for the model.
        out.write(R"({"format": 1, "values": {"qx.openAIModel": {"string": "community-model"}}})");
        // QFile buffers its writes, so the file is closed before the guide looks at it.
        out.close();
        settings().setEngineMode(EngineMode::customBYOK);
        auto view = guide();
        // No hook is set in this test. init() has put the default one back, and it finds the file
        // just written.
        QVERIFY(view->showingCommunityImport());
        QPointer<CommunityImportSheet> sheet = view->findChild<CommunityImportSheet*>();
        QVERIFY(sheet && sheet->isVisible());
        sheet->chooseWhatToImport();
        for (int i = 0; i < int(std::size(CommunityImportCategory::rawValues)); ++i) {
            const auto category = *CommunityImportCategory::fromRawValue(
                QString::fromLatin1(CommunityImportCategory::rawValues[i]));
            // Every category is set explicitly, on or off, so the result does not depend on which
            // ones the sheet selects by default.
            sheet->setSelected(category, category == CommunityImportCategory::settings);
        }
        sheet->importSelected();
        // The import and the deletion of the sheet finish later, from the event loop, so the
        // pointer is polled until it is empty.
        QTRY_VERIFY(!sheet);
        QVERIFY(!view->showingCommunityImport());
        QCOMPARE(view->drafts()->model(), QStringLiteral("community-model"));
        view->setStep(1);
        SettingsFixture::settle();
        // The value has to go all the way: from the file into the settings, on to the drafts, and
        // from there into the field on the engine step.
        QCOMPARE(child<QLineEdit>(view.get(), QStringLiteral("onboardingModel"))->text(), QStringLiteral("community-model"));
    }

    void activationRetestsAndTheVersionFallsBack()
    {
        m_access->accessibilityTrusted = false;
        BuildInfo info = BuildInfo::builtIn();
        info.shortVersion.clear();
        // The override lasts as long as this object, which is to the end of the test. It has to
        // exist before the guide is built, because the version text comes from it. An empty
        // version shows as v1.0.0.
        BuildInfo::Override noVersion(info);
        auto view = guide();
        QCOMPARE(textOf(view.get(), QStringLiteral("onboardingVersionText")), QStringLiteral("v1.0.0"));
        QVERIFY(!view->accessibilityGranted());
        m_access->accessibilityTrusted = true;
        // Becoming inactive tests nothing; coming back does.
        QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        QVERIFY(!view->accessibilityGranted());
        // The application signal is emitted by name, since no window system here would activate
        // the application.
        QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
        QVERIFY(view->accessibilityGranted());
    }

    // ---- Engine step

    void fullConfigurationOpensTheMatchingTab_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("tab");
        // The tab is passed as an int, so the enum needs no metatype declaration to be used as a
        // column.
        QTest::newRow("custom endpoint") << true << int(AppState::SettingsTab::backend);
        QTest::newRow("cloud") << false << int(AppState::SettingsTab::account);
    }
    void fullConfigurationOpensTheMatchingTab()
    {
        QFETCH(bool, custom);
        QFETCH(int, tab);
        settings().setEngineMode(custom ? EngineMode::customBYOK : EngineMode::managedCloud);
        // The pane and the tab both start elsewhere, so the checks below show that the button
        // moved each of them.
        state().setMainPane(AppState::MainPane::home);
        state().setSettingsTab(AppState::SettingsTab::general);
        auto view = guide();
        view->setStep(1);
        SettingsFixture::settle();
        click(view.get(), QStringLiteral("onboardingFullConfiguration"));
        QVERIFY(settings().hasCompletedOnboarding());
        QVERIFY(!state().showOnboarding());
        QCOMPARE(state().mainPane(), AppState::MainPane::settings);
        QCOMPARE(int(state().settingsTab()), tab);
        // This exit completes the guide like the others but leaves the workbench in place, because
        // the settings it leads to are shown there.
        QCOMPARE(m_workbench->orderedOut, 0);
    }

    void typingWritesOnceAndReturnAtOnce()
    {
        settings().setEngineMode(EngineMode::customBYOK);
        auto view = guide();
        view->setStep(1);
        SettingsFixture::settle();
        QStringList written;
        connect(&settings(), &AppSettings::changed, this, [&written](const QString& name) { written << name; });
        auto* model = child<QLineEdit>(view.get(), QStringLiteral("onboardingModel"));
        typeInto(model, QStringLiteral("gpt"));
        // Each keystroke restarts a delay of 250 ms. "gpt" would be due at 250, but typing "-4o"
        // at 200 moves that to 450. At 449 nothing is written yet, and one more millisecond brings
        // a single write of "gpt-4o".
        m_clock->advance(200);
        // Moves the cursor to the end without selecting anything, so the next keys add to the text
        // and do not replace it.
        model->end(false);
        QTest::keyClicks(model, QStringLiteral("-4o"));
        m_clock->advance(249);
        QCOMPARE(written, QStringList());
        m_clock->advance(1);
        QCOMPARE(written, QStringList{QStringLiteral("openAIModel")});
        QCOMPARE(settings().openAIModel(), QStringLiteral("gpt-4o"));

        // Return writes at once, and the pending write then has nothing left to do.
        auto* base = child<QLineEdit>(view.get(), QStringLiteral("onboardingBaseURL"));
        typeInto(base, QStringLiteral(" http://127.0.0.1:11434/v1 "));
        QTest::keyClick(base, Qt::Key_Return);
        // The spaces around the address are stored as typed; the guide does not trim them.
        QCOMPARE(settings().openAIBaseURL(), QStringLiteral(" http://127.0.0.1:11434/v1 "));
        m_clock->advance(1000);
        QCOMPARE(written, (QStringList{QStringLiteral("openAIModel"), QStringLiteral("openAIBaseURL")}));
        // The list was declared after the guide and is destroyed before it, so a write made while
        // the guide goes away would reach a list that no longer exists.
        disconnect(&settings(), nullptr, this, nullptr);
    }

    void aClearedKeyIsRemovedWhenTheGuideCloses()
    {
        m_rig->secrets->memory.setItem(KeyringStore::shared().service(), keyItem, QByteArrayLiteral("sk-old"));
        // The settings were loaded in init(), before this item existed, so they are read again to
        // bring the planted key into memory.
        settings().reloadFromDefaults();
        settings().setEngineMode(EngineMode::customBYOK);
        auto view = guide();
        view->setStep(1);
        SettingsFixture::settle();
        auto* key = child<QLineEdit>(view.get(), QStringLiteral("onboardingAPIKey"));
        QCOMPARE(key->text(), QStringLiteral("sk-old"));
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        click(view.get(), QStringLiteral("onboardingRevealKey"));
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        key->setFocus();
        key->selectAll();
        QTest::keyClick(key, Qt::Key_Backspace);
        // Emptying the field does not remove the item at once. The removal waits like any other
        // edit, and the clock stands still here.
        QVERIFY(PreferencesSandbox::keychainItem(m_rig->secrets->memory, keyItem).has_value());
        // Closing writes the pending drafts, and an empty key is written by deleting the item, not
        // by storing an empty value.
        view->close();
        QVERIFY(!PreferencesSandbox::keychainItem(m_rig->secrets->memory, keyItem).has_value());
        QCOMPARE(settings().openAIKey(), QString());
    }

    void theCloudRowFollowsTheAccount()
    {
        settings().setEngineMode(EngineMode::managedCloud);
        auto view = guide();
        view->setStep(1);
        SettingsFixture::settle();
        QVERIFY(shown(view.get(), QStringLiteral("onboardingSignIn")));
        // Asks for the widget itself and not for its visibility: the account line does not exist
        // while signed out, and the sign-in button is gone once signed in.
        QVERIFY(!view->findChild<VeltoText*>(QStringLiteral("onboardingAccountLine")));

        AccountProfile profile = AccountStoreRig::sampleProfile();
        m_rig->storeToken(QStringLiteral("tok-1"));
        // The account changes while the guide is already open, so the row has to be replaced
        // without a change of step.
        m_rig->store->setProfile(profile);
        SettingsFixture::settle();
        QCOMPARE(textOf(view.get(), QStringLiteral("onboardingAccountLine")),
                 profile.plan().displayName() + QStringLiteral(" · ") + profile.email);
        QVERIFY(!view->findChild<QAbstractButton*>(QStringLiteral("onboardingSignIn")));

        // "Use Custom API Key" swaps in the endpoint fields, with the drafts kept.
        view->drafts()->setModel(QStringLiteral("kept"));
        // The model was set on the drafts directly, since its field is not on screen in cloud
        // mode. The field created by this click has to start from the draft and not from the
        // stored setting.
        click(view.get(), QStringLiteral("onboardingUseCustomKey"));
        QCOMPARE(settings().engineMode(), EngineMode::customBYOK);
        QCOMPARE(child<QLineEdit>(view.get(), QStringLiteral("onboardingModel"))->text(), QStringLiteral("kept"));
    }

    // ---- Shortcut tiles

    void tilesShowTheCurrentBindings()
    {
        auto view = guide();
        view->setStep(3);
        SettingsFixture::settle();
        // Tile 3 stands for two actions and joins their shortcuts with " / ".
        const QString screenshot = textOf(view.get(), QStringLiteral("onboardingTileKey3"));
        QCOMPARE(screenshot, settings().hotkeyRegion().nativeText() + QStringLiteral(" / ")
                                 + settings().hotkeyRegionExtract().nativeText());
        QCOMPARE(textOf(view.get(), QStringLiteral("onboardingTileTitle0")), QStringLiteral("Word translation"));
        QCOMPARE(textOf(view.get(), QStringLiteral("onboardingTileKey10")), QStringLiteral("Drag files to capsule"));
        // Every default hotkey has its tile, the workbench's marked as working in the application only.
        QStringList shown;
        // Tile 10 names a gesture, not a hotkey, so the loop ends at 9. Splitting at " / " makes
        // two entries of a double tile, so that each assigned hotkey can be looked up by itself.
        for (int i = 0; i < 10; ++i)
            shown << textOf(view.get(), QStringLiteral("onboardingTileKey%1").arg(i)).split(QStringLiteral(" / "));
        for (const HotkeySpec& spec : settings().assignedHotkeys())
            QVERIFY2(shown.contains(spec.nativeText()), qPrintable(spec.nativeText()));
        QCOMPARE(textOf(view.get(), QStringLiteral("onboardingTileTitle9")), QStringLiteral("Open the full workbench (in-app)"));

        HotkeySpec rebound = settings().hotkeyClipboard();
        // The key stays as it was and the modifiers alone change, to Ctrl+Alt. The tile of the
        // open guide has to show this without being visited again.
        rebound.carbonModifiers = HotkeySpec::commandMask | HotkeySpec::optionMask;
        settings().setHotkeyClipboard(rebound);
        SettingsFixture::settle();
        QCOMPARE(textOf(view.get(), QStringLiteral("onboardingTileKey2")), rebound.nativeText());
        QVERIFY(textOf(view.get(), QStringLiteral("onboardingTileKey2")).contains(QStringLiteral("Alt")));
    }

    // ---- Permissions step

    void bothGrantedShowReadyWithoutTheResetCard()
    {
        auto view = guide();
        view->setStep(2);
        SettingsFixture::settle();
        // The two rows name their widgets alike, with "Status", "Button" or "Note" after the name
        // of the row.
        for (const QString& row : {QStringLiteral("accessibility"), QStringLiteral("screenRecording")}) {
            QCOMPARE(textOf(view.get(), row + QStringLiteral("Status")), QStringLiteral("Ready"));
            auto* button = child<QAbstractButton>(view.get(), row + QStringLiteral("Button"));
            QCOMPARE(button->text(), QStringLiteral("Authorized"));
            QVERIFY(!button->isEnabled());
        }
        QVERIFY(!shown(view.get(), QStringLiteral("onboardingResetCard")));
        // Never on Linux, where the executable is no bundle.
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("onboardingRelocationWarning")));
    }

    void onlyScreenRecordingMissing()
    {
        m_access->screenCapture = false;
        auto view = guide();
        view->setStep(2);
        SettingsFixture::settle();
        // Screen recording is optional: when it is missing, its section stays folded until the
        // user opens it. The reset card appears all the same.
        QVERIFY(!view->showOptionalPermissions());
        QVERIFY(!shown(view.get(), QStringLiteral("screenRecordingButton")));
        QVERIFY(shown(view.get(), QStringLiteral("onboardingResetCard")));
        click(view.get(), QStringLiteral("onboardingOptionalPermissions"));
        QVERIFY(shown(view.get(), QStringLiteral("screenRecordingButton")));
        QCOMPARE(textOf(view.get(), QStringLiteral("screenRecordingStatus")), QStringLiteral("Pending authorization"));
        QVERIFY(child<QAbstractButton>(view.get(), QStringLiteral("screenRecordingButton"))->isEnabled());

        // Where nothing opens, the automation card says so.
        m_access->opens = false;
        click(view.get(), QStringLiteral("onboardingOpenAutomation"));
        // value(0) gives an empty address when nothing was recorded, so that case fails the
        // comparison and does not index outside the list.
        QCOMPARE(m_access->openedAddresses.value(0).toString(),
                 QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"));
        // The answer about opening may arrive later, so the note is waited for.
        QTRY_VERIFY(shown(view.get(), QStringLiteral("onboardingAutomationNote")));

        // Retest after a grant made elsewhere.
        m_access->screenCapture = true;
        // The grant changed without a signal, and this button is the user's way to have it
        // noticed. With nothing missing any more, the reset card goes too.
        click(view.get(), QStringLiteral("onboardingRetest"));
        QCOMPARE(textOf(view.get(), QStringLiteral("screenRecordingStatus")), QStringLiteral("Ready"));
        QVERIFY(!shown(view.get(), QStringLiteral("onboardingResetCard")));
    }

    // The rule looks at the path alone. A bundle passes anywhere under /Applications at the root;
    // the folder of the same name in a home directory does not count. A path that is no .app
    // bundle gives no warning, wherever it lies.
    void relocationRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("warn");
        QTest::newRow("installed") << QStringLiteral("/Applications/Veltora Pro.app") << false;
        QTest::newRow("installed subfolder") << QStringLiteral("/Applications/Tools/Veltora Pro.app") << false;
        QTest::newRow("downloads") << QStringLiteral("/home/u/Downloads/Veltora Pro.app") << true;
        QTest::newRow("home applications") << QStringLiteral("/home/u/Applications/Veltora Pro.app") << true;
        QTest::newRow("translocated") << QStringLiteral("/private/var/AppTranslocation/X/d/Veltora Pro.app") << true;
        QTest::newRow("linux executable") << QStringLiteral("/usr/local/bin/veltora-pro") << false;
    }
    void relocationRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, warn);
        QCOMPARE(OnboardingView::needsRelocationWarning(path), warn);
    }

    void desktopSwitchIsRepairedInItsOwnRow()
    {
        // Here Accessibility is the desktop's switch: its row turns it on, and no card offers stale
        // records or a restart of this application.
        m_access->grant = Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
        m_access->accessibilityTrusted = false;
        auto view = guide();
        view->setStep(2);
        SettingsFixture::settle();
        QCOMPARE(textOf(view.get(), QStringLiteral("accessibilityStatus")), QStringLiteral("Pending authorization"));
        // Accessibility is missing here and the card stays hidden all the same, unlike in the test
        // before, where a missing screen recording grant brings it up.
        QVERIFY(!shown(view.get(), QStringLiteral("onboardingResetCard")));
        QVERIFY(!shown(view.get(), QStringLiteral("accessibilityNote")));
        auto* button = child<QAbstractButton>(view.get(), QStringLiteral("accessibilityButton"));
        QCOMPARE(button->text(), QStringLiteral("Turn on accessibility"));
        QVERIFY(button->isEnabled());

        // Clicked directly and not through click(), which would settle first. The note about the
        // repair in progress and the disabled button can be seen only before the repair has
        // finished.
        button->click();
        QCOMPARE(textOf(view.get(), QStringLiteral("accessibilityNote")),
                 QStringLiteral("Turning on the desktop's accessibility..."));
        // Disabled for as long as the repair runs, so a second press cannot start another one.
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY(!view->resettingPermissions());
        QCOMPARE(m_access->enableRequests, 1);
        // The repair goes through the desktop's switch and opens no settings page on the way.
        QVERIFY(m_access->openedAddresses.isEmpty());
        QVERIFY(view->accessibilityGranted());
        QCOMPARE(textOf(view.get(), QStringLiteral("accessibilityStatus")), QStringLiteral("Ready"));
        QCOMPARE(button->text(), QStringLiteral("Authorized"));
        QCOMPARE(textOf(view.get(), QStringLiteral("accessibilityNote")),
                 QStringLiteral("The accessibility bus is on. Applications that were already open and still show "
                                "nothing must be restarted to be read."));
        QVERIFY(!shown(view.get(), QStringLiteral("onboardingResetCard")));

        // A failed repair says why in the same place, and the button stays.
        m_access->accessibilityTrusted = false;
        m_access->enableSucceeds = false;
        // The guide still believes the grant is there, and the button is disabled as "Authorized".
        // Testing again makes it notice the loss and offer the repair once more, on the same
        // button widget.
        click(view.get(), QStringLiteral("onboardingRetest"));
        QVERIFY(button->isEnabled());
        button->click();
        QTRY_VERIFY(!view->resettingPermissions());
        // Just the beginning is compared, because the message may go on with the reason for the
        // failure.
        QVERIFY(textOf(view.get(), QStringLiteral("accessibilityNote"))
                    .startsWith(QStringLiteral("The desktop's accessibility bus could not be turned on.")));
        QCOMPARE(button->text(), QStringLiteral("Turn on accessibility"));
        QVERIFY(button->isEnabled());
    }

    // ---- Renders

    void renders()
    {
        settings().setEngineMode(EngineMode::customBYOK);
        // Taken away so that the optional row is drawn in its pending state, with a button that
        // can be used.
        m_access->screenCapture = false;
        auto view = guide();
        for (int step = 0; step < 4; ++step) {
            view->setStep(step);
            // The animation between steps runs in real time and not on the manual clock, so the
            // test really waits. The extra 60 ms let it end before the picture is taken.
            QTest::qWait(OnboardingView::stepAnimationMs + 60);
            // Unfolds the optional section, so that the screen recording row is in the picture of
            // this step.
            if (step == 2)
                click(view.get(), QStringLiteral("onboardingOptionalPermissions"));
            QVERIFY(SettingsFixture::renderBoth(view.get(), QStringLiteral("onboarding-step%1").arg(step)));
        }
    }
};

// The macro's main() creates the application object before any test runs, and a widget cannot be
// built without one.
QTEST_MAIN(tst_Onboarding)
#include "tst_Onboarding.moc"
