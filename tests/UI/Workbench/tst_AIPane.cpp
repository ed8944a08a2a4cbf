// The AI pane on Qt's offscreen platform over a model of its own and the real chat engine against
// a loopback chat server: which controls each state allows, the header's count while a reply
// streams, when the list scrolls, the context counter, a very long reply inside the workbench,
// the studio's hand-over, and renders in both appearances for people to look at.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/ImagePasteShortcut.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "Util/Text/Graphemes.h"
#include "UI/Workbench/AIPane.h"
#include "UI/Workbench/MainView.h"
#include "UI/Workbench/MainWindowController.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "Util/Localization.h"
#include "support/ChatCompletionFixtures.h"
#include "support/OffscreenScreens.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using Role = ExplanationMessage::Role;
using VeltoTheme::Appearance;
namespace Chat = ChatCompletionFixtures;

namespace {

// Builds a solid 160 by 120 attachment. The colour lets two pictures in one test look different;
// the name is what the thumbnail's tooltip and the attachment's name are later compared with.
ExplanationAttachment picture(const QString& name, QColor color = Qt::darkCyan)
{
    return ExplanationAttachment::prepared(TestImages::filled({160, 120}, color), name);
}

// Lets the pane catch up with a model change before a test looks at widgets.
void settle()
{
    // Three rounds, because handling one event can post another, such as a layout request after a
    // row is built.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // processEvents() called outside a running event loop leaves deleteLater() requests
        // pending, so they are delivered by hand. Without this, replaced widgets would linger and
        // still be found by findChildren().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The server lives for the whole run, while init() and cleanup() give each test its own model and
// pane. The pane is built on the first call to pane(), so a test can put the model into a state
// first and then check what a newly built pane makes of it. Tests that need a whole window build
// their own controller and never call pane().
class tst_AIPane : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    // The pane keeps working on this object by reference, so the model has to outlive it. The
    // declaration order and cleanup() both see to that.
    std::unique_ptr<AIAssistantModel> m_model;
    std::unique_ptr<AIPane> m_pane;

    // Creates and shows the pane on the first call in a test and returns the same one afterwards.
    // The size counts only on that first call; to change it later, call resize() on the pane, as
    // renders() does.
    AIPane& pane(QSize size = {930, 620})
    {
        if (!m_pane) {
            m_pane = std::make_unique<AIPane>(*m_model, AppState::shared(), AppSettings::shared());
            m_pane->resize(size);
            m_pane->show();
            settle();
        }
        return *m_pane;
    }

    // Stores a capability report in which text works and only vision varies. It is stamped with
    // the base URL and model now in the settings, so call it after init() has stored the loopback
    // engine.
    void setVision(LLMCapabilityState vision)
    {
        LLMCapabilityReport report;
        report.baseURL = AppSettings::shared().openAIBaseURL();
        report.model = AppSettings::shared().openAIModel();
        report.text = LLMCapabilityState::supported;
        report.vision = vision;
        AppSettings::shared().setLlmCapabilityReport(report);
    }

    // A reply held after its first piece until the server is released.
    static LoopbackServer::Response heldReply(const QString& first, const QString& rest)
    {
        LoopbackServer::Response response = LoopbackServer::Response::eventStream();
        response.write(Chat::deltaEvent(first)).hold().write(Chat::deltaEvent(rest)).write(Chat::doneEvent());
        return response;
    }

    // Forces the appearance, lets the widget restyle and relayout, then grabs it and writes a PNG
    // to the artifact path. The forced appearance stays on the widget after the call.
    QImage render(QWidget& widget, const QString& name, Appearance appearance)
    {
        VeltoTheme::setForcedAppearance(&widget, appearance);
        settle();
        const QImage image = widget.grab().toImage();
        image.save(TestFiles::artifactPath(
            QStringLiteral("ai-pane-%1-%2.png").arg(name, appearance == Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark"))));
        return image;
    }

private Q_SLOTS:
    // Runs once. The fake screen service is given the list the offscreen platform reports, and a
    // pointer fixed at (640, 400), inside the 1440 by 900 screen set up in main(), so placement
    // does not depend on a real cursor.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        auto screens = std::make_shared<Platform::FakeScreens>();
        screens->list = Platform::LinuxScreens().screens();
        screens->pointer = QPointF(640, 400);
        Platform::Services::install<Platform::Screens>(screens);
    }

    // Puts the shared settings and state back to a known start before each test or data row. The
    // language is fixed to English because the tests compare visible texts literally.
    void init()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        // The engine is stored in the freshly emptied sandbox, so it must come after the reset
        // above; requests then go to the loopback server.
        QVERIFY(Chat::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();
        AppState::shared().setMainPane(AppState::MainPane::ai);
        m_server.release();
        m_model = std::make_unique<AIAssistantModel>();
    }

    void cleanup()
    {
        // Some tests end with a reply still held, such as the "sending" row and the last render.
        // Releasing it first keeps the server from carrying a hold into the next test.
        m_server.release();
        // The pane goes before the model it refers to, and settle() then runs whatever deletions
        // the two have queued.
        m_pane.reset();
        m_model.reset();
        settle();
    }

    // One row per state, one column per group of controls. In the "one image" row a picture alone,
    // with no context or draft, is enough for the actions and for sending. While sending, all
    // groups are off. Without vision the image buttons and the paste shortcut go off, but the
    // field stays usable for text.
    void whatEachStateAllows_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("field");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty") << QStringLiteral("empty") << false << false << true << false << true << true << QString();
        QTest::newRow("one image") << QStringLiteral("image") << true << true << true << false << true << true << QString();
        QTest::newRow("sending") << QStringLiteral("sending") << false << false << false << false << false << false
                                 << QString();
        QTest::newRow("vision unsupported")
            << QStringLiteral("vision") << false << false << false << false << true << false
            << QStringLiteral("The current model has failed the visual understanding test, and pictures, pasted "
                              "pictures, and screenshots are temporarily unavailable.");
    }
    // Attachments and the vision report are set before the pane exists, so those rows test its
    // initial state. The sending state needs the pane first, because it is started by a key press
    // in the field.
    void whatEachStateAllows()
    {
        QFETCH(QString, state);
        QFETCH(bool, actions);
        QFETCH(bool, send);
        QFETCH(bool, images);
        QFETCH(bool, clear);
        QFETCH(bool, field);
        QFETCH(bool, shortcut);
        QFETCH(QString, status);
        if (state == QLatin1String("image"))
            m_model->setPendingAttachments({picture(QStringLiteral("a.jpg"))});
        if (state == QLatin1String("vision"))
            setVision(LLMCapabilityState::unsupported);
        AIPane& p = pane();
        if (state == QLatin1String("sending")) {
            m_server.enqueue(heldReply(QStringLiteral("Hi"), QStringLiteral("!")));
            m_model->setDraft(QStringLiteral("Hello"));
            QTest::keyClick(p.composerField(), Qt::Key_Return);
            // Checked without spinning the event loop: pressing Return has to mark the model as
            // sending at once, not when the server answers.
            QVERIFY(m_model->sending());
            // The reply is held after "Hi", so from here on the sending state stands still and the
            // checks below cannot race with its end.
            QTRY_COMPARE(m_model->messages().last().text, QStringLiteral("Hi"));
        }
        for (VeltoButton* button : p.actionButtons())
            QCOMPARE(button->isEnabled(), actions);
        // Guards the loop above, which would pass without checking anything if the list were
        // empty.
        QCOMPARE(p.actionButtons().size(), 7);
        QCOMPARE(p.sendButton()->isEnabled(), send);
        for (VeltoButton* button : p.imageButtons())
            QCOMPARE(button->isEnabled(), images);
        QCOMPARE(p.imageButtons().first()->toolTip(),
                 state == QLatin1String("vision") ? QStringLiteral("Current model fails visual ability test")
                                                  : QStringLiteral("Select pictures from this machine, up to 4 pictures"));
        QCOMPARE(p.clearButton()->isEnabled(), clear);
        QCOMPARE(p.composerField()->isEnabled(), field);
        QCOMPARE(p.pasteShortcut()->isEnabled(), shortcut);
        QCOMPARE(p.statusLine()->isVisible(), !status.isEmpty());
        QCOMPARE(p.statusLine()->fullText(), status);
        // The expected warning comes from the capability report alone; the next check confirms
        // that no model error is set that could have supplied the status text.
        QCOMPARE(p.visionUnsupported(), state == QLatin1String("vision"));
        QVERIFY(!m_model->error());
        QCOMPARE(p.toolbarSpinner()->isVisible(), state == QLatin1String("sending"));
        QCOMPARE(p.contextToggle()->isEnabled(), state != QLatin1String("sending"));

        // Another pane on display turns the shortcut off.
        AppState::shared().setMainPane(AppState::MainPane::home);
        // No settle() in between, so the shortcut has to follow the pane change directly. The
        // check tells something new in the "empty" and "one image" rows, where the shortcut was
        // on.
        QVERIFY(!p.pasteShortcut()->isEnabled());
        // An error wins over the vision warning.
        m_model->setError(QStringLiteral("Something failed."));
        // In the vision row the same line was showing the warning a moment ago, so this proves the
        // order of precedence; in the others it shows that an error fills an empty line.
        QCOMPARE(p.statusLine()->fullText(), QStringLiteral("Something failed."));
    }

    // Follows one reply through three stages, using two holds on the server: after "First", after
    // "First and more", and complete. Each release() lets the reply pass one hold, so the test
    // decides when the next piece arrives.
    void theCountIncludesTheStreamingReplyAndTheListFollowsNewMessagesOnly()
    {
        AIPane& p = pane({930, 620});
        QVERIFY(!p.messageCount()->isVisible());
        QCOMPARE(p.conversation()->rowKeys(), QStringList{QStringLiteral("empty")});

        QList<ExplanationMessage> earlier;
        // Sixty messages, user on even and assistant on odd numbers, are enough to overflow the
        // viewport and make scrolling and lazy building observable.
        for (int i = 0; i < 60; ++i)
            earlier << ExplanationMessage::make(i % 2 ? Role::assistant : Role::user,
                                                QStringLiteral("Message %1 with a few words in it").arg(i));
        m_model->setMessages(earlier);
        settle();
        QScrollBar* bar = p.conversation()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Rows far from the viewport are not built.
        bar->setValue(0);
        settle();
        // Well under the 60 rows in the list; the exact number depends on row heights, so only an
        // upper bound is checked.
        QVERIFY(p.conversation()->builtRowCount() < 30);

        LoopbackServer::Response twiceHeld = LoopbackServer::Response::eventStream();
        twiceHeld.write(Chat::deltaEvent(QStringLiteral("First"))).hold().write(Chat::deltaEvent(QStringLiteral(" and more")));
        twiceHeld.hold().write(Chat::deltaEvent(QStringLiteral(", done."))).write(Chat::doneEvent());
        m_server.enqueue(twiceHeld);
        m_model->setDraft(QStringLiteral("A question"));
        p.sendButton()->click();
        // 60 earlier messages plus the question and the reply make 62. The reply is counted before
        // any of its text has arrived, because the events that bring it have not run yet.
        QCOMPARE(p.messageCount()->text(), QStringLiteral("62 messages"));
        QCOMPARE(p.conversation()->rowKeys().last(), QStringLiteral("sending"));
        // The list heads for the in-progress row at the bottom.
        QTRY_VERIFY(!p.conversation()->isScrolling());
        // The list was at the top before sending, so reaching the maximum shows that a new message
        // moves it down. The wait above is needed because the scroll takes time.
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(p.conversation()->builtRow(QStringLiteral("sending")));

        QTRY_COMPARE(m_model->messages().last().text, QStringLiteral("First"));
        // A fragment changes the reply's row in place; the rows around it and the position stay.
        const QString questionID = m_model->messages().at(60).id;
        const QString replyID = m_model->messages().last().id;
        // QPointer turns null when its widget is deleted. Comparing it later with the built row
        // therefore shows whether the row was kept or torn down and rebuilt.
        const QPointer<QWidget> question = p.conversation()->builtRow(questionID);
        const QPointer<QWidget> reply = p.conversation()->builtRow(replyID);
        QVERIFY(question && reply);
        const QRect questionRect = question->geometry();
        const int position = bar->value();
        m_server.release();
        QTRY_COMPARE(m_model->messages().last().text, QStringLiteral("First and more"));
        settle();
        // Same widget, new text: the row must be updated in place. A rebuilt row would have a
        // different address and fail here.
        QCOMPARE(p.conversation()->builtRow(replyID), reply.data());
        QCOMPARE(p.conversation()->builtRow(questionID), question.data());
        QCOMPARE(question->geometry(), questionRect);
        QCOMPARE(bar->value(), position);
        auto* text = reply->findChild<CardParts::StreamingText*>(QStringLiteral("aiMessageText"));
        QVERIFY(text);
        QCOMPARE(text->fullText(), QStringLiteral("First and more"));

        // The user scrolls up; the rest of the reply leaves the list where it is.
        bar->setValue(0);
        settle();
        // With the list at the top, the reply's row is out of range and has been dropped. The last
        // piece therefore arrives while no widget exists for it, and only the model and the count
        // can show it.
        QVERIFY(!p.conversation()->builtRow(replyID));
        m_server.release();
        QTRY_VERIFY(!m_model->sending());
        QCOMPARE(m_model->messages().last().text, QStringLiteral("First and more, done."));
        QCOMPARE(p.messageCount()->text(), QStringLiteral("62 messages"));
        // A scroll that should not happen cannot be waited for with QTRY, so the test gives a late
        // or animated one 300 ms to show itself before checking the position.
        QTest::qWait(300);
        QCOMPARE(bar->value(), 0);

        // A cleared conversation shows the empty state and does not scroll.
        m_model->clearConversation();
        settle();
        QCOMPARE(p.conversation()->rowKeys(), QStringList{QStringLiteral("empty")});
        QVERIFY(!p.messageCount()->isVisible());
        QVERIFY(!p.clearButton()->isEnabled());
    }

    // The question and the partial reply make two. Clearing is refused while the reply is under
    // way and allowed once it ends, although the messages are there in both cases.
    void whileTheFirstReplyStreamsTheCountIsTwo()
    {
        AIPane& p = pane();
        m_server.enqueue(heldReply(QStringLiteral("Partial"), QStringLiteral(" rest")));
        m_model->setDraft(QStringLiteral("Hello"));
        p.sendButton()->click();
        QTRY_COMPARE(m_model->messages().last().text, QStringLiteral("Partial"));
        QVERIFY(p.messageCount()->isVisible());
        QCOMPARE(p.messageCount()->text(), QStringLiteral("2 messages"));
        QVERIFY(!p.clearButton()->isEnabled());
        m_server.release();
        QTRY_VERIFY(!m_model->sending());
        QVERIFY(p.clearButton()->isEnabled());
    }

    // The counter takes the raw text and the actions look for visible content: a space, a newline
    // and a tab count as three characters, yet leave the actions off. The placeholder is hidden
    // because the editor is not truly empty.
    void aBlankContextCountsButDoesNotEnableTheActions()
    {
        m_model->loadSubject(QStringLiteral(" \n\t"));
        AIPane& p = pane();
        QCOMPARE(p.contextCounter()->text(), QStringLiteral("Context: 3 word"));
        for (VeltoButton* button : p.actionButtons())
            QVERIFY(!button->isEnabled());
        QVERIFY(!p.contextPlaceholder()->isVisible());
        // User-perceived characters: a family emoji and a letter with a combining mark count one each.
        m_model->setSubject(QStringLiteral("👨‍👩‍👧e\u0301"));
        QCOMPARE(p.contextCounter()->text(), QStringLiteral("Context: 2 word"));
        m_model->setSubject(QString());
        QCOMPARE(p.contextCounter()->text(), QStringLiteral("You can directly upload pictures to ask questions"));
        QVERIFY(p.contextPlaceholder()->isVisible());

        // Closed, a context of several lines is one line; a blank one shows the placeholder.
        m_model->setSubject(QStringLiteral("  first line\nsecond line\r\nthird  "));
        m_model->setContextExpanded(false);
        QCOMPARE(p.contextPreview()->text(), QStringLiteral("first line second line third"));
        QVERIFY(p.contextPreview()->isVisible());
        QVERIFY(!p.contextEditorFrame()->isVisible());
        m_model->setSubject(QStringLiteral("\n \n"));
        QCOMPARE(p.contextPreview()->text(), QStringLiteral("Not set, you can chat directly with pictures or questions"));

        // The toggle opens the editor again.
        p.contextToggle()->click();
        QVERIFY(m_model->contextExpanded());
        // The height may take several event loop passes to reach its final value, so it is awaited
        // instead of compared at once.
        QTRY_COMPARE(p.contextEditorFrame()->height(), AIPane::contextEditorHeight);
        QVERIFY(!p.loadCrawlButton()->isEnabled()); // no page captured
        // Typing in the editor writes the context.
        p.contextEditor()->setPlainText(QStringLiteral("typed"));
        QCOMPARE(m_model->subject(), QStringLiteral("typed"));
    }

    // Uses an in-memory pasteboard in place of the platform's. It is installed before the pane is
    // built, and the test then pastes text, nothing, too much text, and short text again.
    void pasteTextReplacesTheContext()
    {
        auto pasteboard = std::make_shared<Platform::FakePasteboard>();
        Platform::Services::install<Platform::Pasteboard>(pasteboard);
        m_model->setSubject(QStringLiteral("old"));
        // Set beforehand so that the check after the first paste proves that a successful paste
        // clears an old error.
        m_model->setError(QStringLiteral("an error"));
        AIPane& p = pane();
        pasteboard->setString(QStringLiteral("from the clipboard"));
        p.pasteTextButton()->click();
        QCOMPARE(m_model->subject(), QStringLiteral("from the clipboard"));
        QVERIFY(!m_model->error());
        pasteboard->clearContents();
        p.pasteTextButton()->click();
        // Pasting from an empty pasteboard empties the context; it does not keep the previous
        // text.
        QCOMPARE(m_model->subject(), QString());

        // Past the context's limit only the beginning is taken, and the user is told so.
        const QString huge = QStringLiteral("字a👩‍👩‍👧 ").repeated(AIAssistantModel::subjectCharacterLimit);
        pasteboard->setString(huge);
        p.pasteTextButton()->click();
        QCOMPARE(m_model->subject().size(), Graphemes::prefix(huge, AIAssistantModel::subjectCharacterLimit).size());
        QVERIFY(!Graphemes::exceeds(m_model->subject(), AIAssistantModel::subjectCharacterLimit));
        QVERIFY(m_model->error() && m_model->error()->contains(QStringLiteral("200000")));
        pasteboard->setString(QStringLiteral("short again"));
        p.pasteTextButton()->click();
        QCOMPARE(m_model->subject(), QStringLiteral("short again"));
        // The notice about the cut must not outlive it: a paste within the limit clears it.
        QVERIFY(!m_model->error());
    }

    // Two pictures with different names, so the check can tell that the clicked one went and the
    // other stayed.
    void theRemoveBadgeTakesOnePicture()
    {
        m_model->setPendingAttachments({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"), Qt::red)});
        AIPane& p = pane();
        const QList<QWidget*> thumbnails = p.pendingStrip()->findChildren<QWidget*>(QStringLiteral("aiPendingThumbnail"));
        QCOMPARE(thumbnails.size(), 2);
        QCOMPARE(thumbnails.first()->toolTip(), QStringLiteral("a.jpg"));
        // The widget is 5 pixels wider and taller than the picture it shows.
        QCOMPARE(thumbnails.first()->size(), AIPane::pendingThumbnailSize + QSize(5, 5));
        // Clicks 8 pixels in from the right and top edges, where the remove badge sits.
        QTest::mouseClick(thumbnails.first(), Qt::LeftButton, {}, QPoint(thumbnails.first()->width() - 8, 8));
        QCOMPARE(m_model->pendingAttachments().size(), 1);
        QCOMPARE(m_model->pendingAttachments().first().name, QStringLiteral("b.jpg"));
    }

    // Runs the pane inside the real window, where a long text could push up the minimum size and
    // make the window grow.
    void aVeryLongReplyLeavesTheWindowAlone()
    {
        // A failing check returns from the test at once and skips the reset at its end, so the
        // panes are also reset at the start.
        WorkbenchPanes::resetForTesting();
        // The factory builds panes on this test's model, so the messages set below reach the pane
        // in the window. The controller is local and is destroyed before cleanup() deletes that
        // model.
        WorkbenchPanes::setPaneFactory(AppState::MainPane::ai, [this](QWidget* parent) -> QWidget* {
            return new AIPane(*m_model, AppState::shared(), AppSettings::shared(), parent);
        });
        MainWindowController controller(AppState::shared(), AppSettings::shared());
        controller.setMenuBarSource([] { return nullptr; });
        controller.show(AppState::MainPane::ai);
        settle();
        QMainWindow* window = controller.window();
        QVERIFY(window);
        // Taken after settle(), so that the first layout of the window is not mistaken for growth
        // caused by the reply.
        const QRect frame = window->frameGeometry();
        QVERIFY(qobject_cast<AIPane*>(controller.mainView()->paneView()));

        QString reply;
        reply.reserve(200000);
        while (reply.size() < 200000)
            reply += QStringLiteral("A long reply that goes on and on. ");
        // The sentence has 34 characters, so the loop stops at 5883 copies, or 200022 characters;
        // this cuts it to exactly 200000.
        reply.truncate(200000);
        m_model->setMessages({ExplanationMessage::make(Role::user, QStringLiteral("Tell me everything")),
                              ExplanationMessage::make(Role::assistant, reply)});
        settle();
        QCOMPARE(window->frameGeometry(), frame);
        WorkbenchPanes::resetForTesting();
    }

    // Covers the way from the region controller through the shared model to the window. It
    // therefore works on AIAssistantModel::shared() and not on m_model, and has to tidy up that
    // shared model itself.
    void theStudioHandsItsPictureToThePane()
    {
        WorkbenchPanes::resetForTesting();
        WorkbenchPanes::setPaneFactory(AppState::MainPane::ai, &AIPane::make);
        MainWindowController controller(AppState::shared(), AppSettings::shared());
        controller.setMenuBarSource([] { return nullptr; });
        // The controller lives on the stack, so the shared pointer gets a deleter that does
        // nothing. The seam must be cleared before the controller goes out of scope, or it would
        // point at a destroyed object.
        AppState::shared().seams().workbench
            = std::shared_ptr<WorkbenchPresenter>(&controller, [](WorkbenchPresenter*) {});
        // Starts on another pane, so that ending on the AI pane proves the hand-over switched to
        // it.
        AppState::shared().setMainPane(AppState::MainPane::home);
        AIAssistantModel::shared().setPendingAttachments({picture(QStringLiteral("one")), picture(QStringLiteral("two"))});

        RegionOCRController::shared().sendImageToAI(TestImages::filled({300, 200}, Qt::blue));
        settle();
        // Two pictures were already waiting, so three means the new one is added and replaces none
        // of them.
        QCOMPARE(AIAssistantModel::shared().pendingAttachments().size(), 3);
        QCOMPARE(AppState::shared().mainPane(), AppState::MainPane::ai);
        auto* shown = qobject_cast<AIPane*>(controller.mainView()->paneView());
        QVERIFY(shown);
        QCOMPARE(shown->pendingStrip()->findChildren<QWidget*>(QStringLiteral("aiPendingThumbnail")).size(), 3);
        AppState::shared().seams().workbench.reset();
        // init() makes a new m_model but leaves the shared model as it is, so these pictures would
        // otherwise still be pending in later tests.
        AIAssistantModel::shared().setPendingAttachments({});
        WorkbenchPanes::resetForTesting();
    }

    void renders_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << int(Appearance::Light);
        QTest::newRow("dark") << int(Appearance::Dark);
    }
    // Takes one pane through four scenes, changing the model between them. The scenes build on
    // each other, so moving one changes what the later images show. Most of the judging is left to
    // people; the few checks only confirm the size and that the closed context is visible.
    void renders()
    {
        QFETCH(int, appearance);
        const Appearance look = Appearance(appearance);

        // The whole pane with four messages, the context closed.
        m_model->setSubject(QStringLiteral("The quarterly review moved to Friday because the venue was double-booked.\n"
                                           "Attendees should confirm by Wednesday."));
        m_model->setMessages({
            ExplanationMessage::make(Role::user, QStringLiteral("Please explain the meaning, tone and key context of this passage."),
                                     {picture(QStringLiteral("slide.jpg"), QColor(90, 140, 200))}),
            ExplanationMessage::make(Role::assistant,
                                     QStringLiteral("The note reschedules the review to Friday. Its tone is neutral and "
                                                    "practical; the key context is the venue conflict and the Wednesday "
                                                    "deadline for confirmations.")),
            ExplanationMessage::make(Role::user, QStringLiteral("Draft a short reply confirming attendance.")),
            ExplanationMessage::make(Role::assistant, QStringLiteral("Thanks for the update — I'll be there on Friday.")),
        });
        m_model->setContextExpanded(false);
        AIPane& p = pane({930, 850});
        const QImage full = render(p, QStringLiteral("930x850-four-messages"), look);
        // The grabbed image is measured in device pixels, hence the factor.
        QCOMPARE(full.size(), QSize(930, 850) * full.devicePixelRatio());
        QVERIFY(p.contextPreview()->isVisible());

        // 930 × 620 with the context open and two pending pictures.
        m_model->setContextExpanded(true);
        m_model->setPendingAttachments({picture(QStringLiteral("a.jpg"), QColor(220, 120, 80)), picture(QStringLiteral("b.jpg"))});
        p.resize(930, 620);
        render(p, QStringLiteral("930x620-context-open-pending"), look);

        // The vision warning, an empty conversation.
        m_model->clearConversation();
        setVision(LLMCapabilityState::unsupported);
        render(p, QStringLiteral("930x620-vision-warning"), look);

        // A reply still waiting for its first piece, and the context closed and blank.
        AppSettings::shared().setLlmCapabilityReport(std::nullopt);
        m_model->setSubject(QString());
        // The hold comes before any text, so the reply cannot progress while render() runs the
        // event loop, and the waiting state is what gets drawn.
        m_server.enqueue(LoopbackServer::Response::eventStream().hold().write(Chat::doneEvent()));
        m_model->setDraft(QStringLiteral("What does the picture show?"));
        m_model->send(std::nullopt, AppSettings::shared());
        render(p, QStringLiteral("930x620-sending-context-closed"), look);
    }
};

// The offscreen platform takes its screens when QApplication is created, so the configuration has
// to be in place before that. The folder is declared first and so outlives the application. One
// screen at 96 dpi and a pixel ratio of 1 keeps sizes and renders the same on different machines.
int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!TestSupport::useOffscreenScreens(
            folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    tst_AIPane test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AIPane.moc"
