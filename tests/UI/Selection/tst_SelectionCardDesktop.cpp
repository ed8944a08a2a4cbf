// The result card's real panel in the desktop session, over a real editor: it appears without
// taking the focus, takes typing once clicked, and is drawn for a person to look at in light and
// dark. And the real speech engine, which must offer an English voice.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Platform/Compositor.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/SpeechSynthesizer.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionCardView.h"
#include "Util/Localization.h"
#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"
#include "support/ProgramsUnderTest.h"
#include "support/SelectionCardFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

using namespace CardFixtures;
using TestSupport::runTool;

namespace {

// The window id comes back as text and is compared as text with m_editorWindow, so both must keep
// the same form.
QString activeWindow()
{
    return QString::fromLatin1(runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}));
}

// A hand-made entry with both phonetics, two meanings, a phrase, an example and synonyms, because
// the fake engine's own dictionary answer is too thin to show those sections in a picture.
DictionaryEntry entryForApple()
{
    DictionaryEntry entry;
    entry.word = QStringLiteral("apple");
    entry.phoneticUS = QStringLiteral("/ˈæp.əl/");
    entry.phoneticUK = QStringLiteral("/ˈæp.l̩/");
    entry.definitions = {{QStringLiteral("n."), {QStringLiteral("苹果"), QStringLiteral("苹果树")}}};
    entry.phrases = {{QStringLiteral("apple pie"), QStringLiteral("苹果派")}};
    entry.examples = {{QStringLiteral("She ate an apple."), QStringLiteral("她吃了一个苹果。")}};
    entry.synonyms = {QStringLiteral("pome"), QStringLiteral("fruit")};
    entry.sourceLabel = QStringLiteral("AI dictionary");
    return entry;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and these depend on it: initTestCase
// builds one controller, panel and engine for the whole run, editorInFront opens the editor, and
// the next two cases compare the active window with it. Moved ahead of editorInFront or run alone,
// those two fail.
class TestSelectionCardDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<SelectionCardController> m_controller;
    // Shared with the controller, so that a case can find a call the card has made and answer,
    // stream or fail it. One engine serves all cases and its calls add up, which is why they are
    // picked with last().
    std::shared_ptr<FakeEngine> m_engine;
    std::shared_ptr<SelectionCardPanel> m_panel;
    // The controller gets this and m_status as raw pointers; ownership stays here, so both must
    // live longer than the controller.
    std::unique_ptr<ReadingBar> m_bar;
    std::unique_ptr<QuickActionStatus> m_status;
    std::shared_ptr<Platform::MemorySecretStore> m_keychain;
    TestSupport::ProgramsUnderTest m_programs;
    // Empty until editorInFront has found the window.
    QString m_editorWindow;

    SelectionCardController& card() { return *m_controller; }

    // Draws the panel as it is now, in both appearances, for a person to look at.
    void keepPictures(const QString& name)
    {
        VeltoFocusablePanel* panel = m_panel->panel();
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            VeltoTheme::setForcedAppearance(panel, appearance);
            // Sections made a moment ago lay themselves out over a few turns of the event loop.
            QTest::qWait(150);
            const QImage image = panel->grab().toImage();
            QVERIFY(!image.isNull());
            const QString suffix = appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark");
            // Both values go in with one arg() call, so a percent sign in the name would not be
            // taken for a placeholder. With "failed" and the dark appearance the file is
            // selection-card-failed-dark.png.
            QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("selection-card-%1-%2.png").arg(name, suffix))));
        }
        // Lifts the forced appearance, so the next picture or case does not start in dark.
        VeltoTheme::setForcedAppearance(panel, std::nullopt);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_keychain = PreferencesSandbox::reset();
        // The real compositor and screens go in, not fakes, because the cases check what the
        // window manager does with the panel. They are installed before the controller and the
        // panel are built.
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::LinuxCompositor>());
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        // With these three settings a card for a single word makes three engine calls:
        // "translate", "dictionary" and "single openAI". pictures() answers each of them.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        AppSettings::shared().setAutoDictionaryMode(true);
        AppSettings::shared().setMultiEngineCompareEnabled(true);
        m_engine = std::make_shared<FakeEngine>();
        m_bar = std::make_unique<ReadingBar>();
        m_status = std::make_unique<QuickActionStatus>();
        m_controller = std::make_unique<SelectionCardController>();
        // The panel needs the controller for its constructor and is then handed back to it as
        // presenter, so the controller has to be built first.
        m_panel = std::make_shared<SelectionCardPanel>(*m_controller);
        m_controller->setEngine(m_engine);
        m_controller->setPresenter(m_panel);
        m_controller->setReadingBar(m_bar.get());
        m_controller->setStatus(m_status.get());
    }

    void cleanupTestCase()
    {
        // Released by hand because members are destroyed in reverse order of declaration: left
        // alone, the bar and the status would go before the controller that holds raw pointers to
        // them.
        m_controller.reset();
        m_panel.reset();
        m_programs.stopAll();
    }

    void editorInFront()
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/card-XXXXXX.txt"));
        // The file object goes out of scope at the end of this case while the editor still has the
        // file open, so it must not delete the file then.
        file.setAutoRemove(false);
        QVERIFY(file.open());
        file.write("An apple a day keeps the doctor away.");
        // Closing flushes the text to disk before the editor is started to read it.
        file.close();
        // Without this option a mousepad that is already running could take over the file, and no
        // window would belong to the process started here.
        QProcess* mousepad = m_programs.start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
        m_editorWindow = TestSupport::windowOfProcess(mousepad->processId());
        QVERIFY(!m_editorWindow.isEmpty());
        QVERIFY(TestSupport::activateWindow(m_editorWindow));
    }

    // The card appears beside the pointer, on top and on every desktop, while the editor stays
    // the active window.
    void cardLeavesTheEditorActive()
    {
        QVERIFY(!m_editorWindow.isEmpty());
        // The card is placed from the pointer at the moment of perform(), so the pointer has to be
        // in place first; the next line waits until Qt sees it there.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")});
        QTRY_COMPARE(QCursor::pos(), QPoint(200, 150));

        card().perform(snapshotOf(QStringLiteral("apple"), true, std::make_shared<FakeSession>()), SelectionAction::translate);
        VeltoFocusablePanel* panel = m_panel->panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Veltora Pro word translation"));
        QCOMPARE(panel->minimumSize(), QSize(400, 260));
        // Just below and right of the pointer (Qt's space: 12 right, 8 down).
        QCOMPARE(panel->geometry().topLeft(), QPoint(212, 158));
        // geometry() leaves out any frame the window manager adds, so position and size are those
        // of the panel itself.
        QCOMPARE(panel->geometry().size(), QSize(460, 480));
        QVERIFY(m_panel->isVisible());
        // A window manager may hand over the focus a little after the window shows. Checked at
        // once, the next line could pass before the focus had a chance to move.
        QTest::qWait(300);
        QCOMPARE(activeWindow(), m_editorWindow);
        // The properties are read back from the X server, so they show the state the window really
        // has and not just the flags Qt asked for.
        const QString props = QString::fromLatin1(runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(panel->winId()),
                                                                                     QStringLiteral("_NET_WM_STATE"),
                                                                                     QStringLiteral("_NET_WM_DESKTOP")}));
        QVERIFY2(props.contains(QStringLiteral("_NET_WM_STATE_ABOVE")), qPrintable(props));
        // openbox keeps an omnipresent window on desktop 0xFFFFFFFF rather than listing it sticky.
        QVERIFY2(props.contains(QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295")), qPrintable(props));

        // The card outside clicks and application switches close, unless it is pinned.
        card().dismissIfUnpinned();
        // The comparison that the preference starts does not pin the card, so this one still
        // closes.
        QTRY_VERIFY(!panel->isVisible());
    }

    // Clicking into the card's text editor gives it the keyboard.
    void clickIntoTheEditorTakesTyping()
    {
        card().perform(snapshotOf(QStringLiteral("apple"), true, std::make_shared<FakeSession>()), SelectionAction::translate);
        // The translation has to be in before editing begins, since the typed letters are expected
        // behind it.
        m_engine->callsOf(QStringLiteral("translate")).last()->answer(QStringLiteral("苹果"));
        SelectionCardView* view = m_panel->view();
        QVERIFY(view);
        // click() runs the button's action without a mouse event reaching the window, so the check
        // of the active window below shows that opening the text editor alone does not take the
        // focus.
        view->editButton()->click();
        QPlainTextEdit* editor = view->editor();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel->panel()));
        QTRY_VERIFY(editor->isVisible());
        QTest::qWait(200);
        QCOMPARE(activeWindow(), m_editorWindow);

        // xdotool needs coordinates of the whole screen, not of the widget.
        const QPoint centre = editor->mapToGlobal(editor->rect().center());
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                                            QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY(editor->hasFocus());
        // The click leaves the caret wherever the centre of the editor falls in the text. End
        // moves it behind 苹果, so that "pie" is appended and the result is 苹果pie.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("End")});
        runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("pie")});
        // Read from the model and not from the widget, which proves that typing reaches the card's
        // data.
        QTRY_COMPARE(card().activeModel()->translation(), QStringLiteral("苹果pie"));
        card().hide();
    }

    // Pictures of the card's main faces.
    void pictures()
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")});
        card().perform(snapshotOf(QStringLiteral("apple"), true, std::make_shared<FakeSession>()), SelectionAction::translate);
        // The fake turns this answer into an entry of its own. Answering first ends the lookup,
        // and the full entry set on the next line then replaces that one.
        m_engine->callsOf(QStringLiteral("dictionary")).last()->answer(QStringLiteral("unused"));
        card().activeModel()->setDictionaryEntry(entryForApple());
        m_engine->callsOf(QStringLiteral("translate")).last()->answer(QStringLiteral("苹果"));
        m_engine->callsOf(QStringLiteral("single openAI")).last()->answer(QStringLiteral("苹果（一种水果）"));
        QVERIFY(QTest::qWaitForWindowExposed(m_panel->panel()));
        QVERIFY(m_panel->view()->dictionarySection());
        QVERIFY(m_panel->view()->comparisonSection());
        // Tall enough to show the entry and the comparison without scrolling.
        m_panel->panel()->resize(460, 790);
        keepPictures(QStringLiteral("translate-done"));

        card().perform(snapshotOf(QStringLiteral("Photosynthesis turns light into chemical energy.")), SelectionAction::explain);
        // stream() delivers part of the text and leaves the call open, so the card is still
        // running and its progress row is showing when the pictures are taken.
        m_engine->calls.last()->stream(QStringLiteral("Photosynthesis is how plants use sunlight to make sugar "));
        QVERIFY(m_panel->view()->progressRow()->isVisible());
        keepPictures(QStringLiteral("explain-streaming"));

        card().perform(snapshotOf(QStringLiteral("Another sentence to translate.")), SelectionAction::translate);
        // Only a failed card is drawn here, so the call is failed before the retry button is
        // checked.
        m_engine->callsOf(QStringLiteral("translate")).last()->fail(QStringLiteral("The translation service is not reachable."));
        QVERIFY(m_panel->view()->retryButton()->isVisible());
        keepPictures(QStringLiteral("failed"));
        card().hide();
    }

    // The real speech engine starts without a daemon and can read English.
    void realSpeechEngineHasAnEnglishVoice()
    {
        Platform::LinuxSpeechService speech;
        QVERIFY2(!speech.engineName().isEmpty(), "no speech engine started");
        QVERIFY(!speech.voices().isEmpty());
        // The engine may offer another English voice than the American one, so only the start of
        // the language code is checked.
        const std::optional<Platform::SpeechVoice> english = speech.voiceForLanguage(QStringLiteral("en-US"));
        QVERIFY(english);
        QVERIFY(english->language.startsWith(QStringLiteral("en")));
        std::unique_ptr<Platform::SpeechSynthesizer> synthesizer = speech.createSynthesizer();
        QVERIFY(synthesizer);
        // Nothing is asserted about sound: speaking and stopping at once only exercises both calls
        // on the real engine.
        synthesizer->speak(QStringLiteral("apple"), english);
        synthesizer->stop();
    }
};

// Makes a QApplication, which the widgets need, so this test has to run in a session with a
// display.
QTEST_MAIN(TestSelectionCardDesktop)
#include "tst_SelectionCardDesktop.moc"
