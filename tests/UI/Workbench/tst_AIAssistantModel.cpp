// The AI assistant's model on the real chat engine, against a loopback chat server that streams
// its answers as server-sent events; the file chooser and the screenshot are answered by the test.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Translate/CaptureError.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "support/ChatCompletionFixtures.h"
#include "support/PreferencesSandbox.h"
#include "support/RecordingPresenters.h"
#include "support/TestImages.h"

#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using Role = ExplanationMessage::Role;
using Action = AIAssistantModel::Action;
namespace Chat = ChatCompletionFixtures;

namespace {

// Goes through the same preparation as a user's picture, so the attachment holds real image data
// and not just a name.
ExplanationAttachment picture(const QString& name)
{
    return ExplanationAttachment::prepared(TestImages::filled({40, 30}, Qt::darkCyan), name);
}

// Flattens a conversation to one line per message, so that a single comparison checks roles, texts
// and order. A role other than user is labelled "assistant: ".
QStringList turns(const QList<ExplanationMessage>& messages)
{
    QStringList out;
    for (const ExplanationMessage& message : messages)
        out << (message.role == Role::user ? QStringLiteral("user: ") : QStringLiteral("assistant: ")) + message.text;
    return out;
}

// Keeps the order of the list, so comparisons also check that attachments were not rearranged.
QStringList names(const QList<ExplanationAttachment>& attachments)
{
    QStringList out;
    for (const ExplanationAttachment& attachment : attachments)
        out << attachment.name;
    return out;
}

// The text parts and the number of images of one request message.
struct SentMessage {
    QString role;
    QString text;
    int images = 0;
};

// Reads the messages of a chat request body in order. Content may be a plain string or an array of
// parts; for an array the texts are joined and the image_url parts counted, so a text part "Why?"
// followed by one picture gives text "Why?" and images 1.
QList<SentMessage> sentMessages(const QJsonObject& body)
{
    QList<SentMessage> out;
    for (const QJsonValue& value : body.value(QLatin1String("messages")).toArray()) {
        const QJsonObject message = value.toObject();
        SentMessage sent{message.value(QLatin1String("role")).toString(), QString(), 0};
        const QJsonValue content = message.value(QLatin1String("content"));
        if (content.isString()) {
            sent.text = content.toString();
        } else {
            for (const QJsonValue& part : content.toArray()) {
                const QJsonObject object = part.toObject();
                if (object.value(QLatin1String("type")).toString() == QLatin1String("image_url"))
                    ++sent.images;
                else
                    sent.text += object.value(QLatin1String("text")).toString();
            }
        }
        out.append(sent);
    }
    return out;
}

// Writes window calls to one list, so a test can check their order as well as their presence.
class RecordingWorkbench final : public WorkbenchPresenter {
public:
    void show(AppState::MainPane pane) override { events << QStringLiteral("show %1").arg(int(pane)); }
    void orderOut() override { events << QStringLiteral("orderOut"); }
    void bringBackKeyAndActive() override { events << QStringLiteral("bringBack"); }
    QStringList events;
};

} // namespace

// Runs the model against a server that lives for the whole class, while init() builds a new model,
// workbench and settings before every test or data row. Requests therefore pile up on the server
// across tests, and a check that nothing was sent has to compare counts. Answers arrive through
// the event loop, which is why tests hold a response to look at a half-finished turn and release
// it to go on.
class TestAIAssistantModel : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    std::unique_ptr<AIAssistantModel> m_model;
    // Shared with the application state, through which the model reaches the workbench; the test's
    // own reference lets it read the events even after the model is gone.
    std::shared_ptr<RecordingWorkbench> m_workbench;
    // The chooser the model opened last, and the screenshot's completion.
    QPointer<QFileDialog> m_chooser;
    // Empty until the model asks for a screenshot, so testing it tells whether a capture was
    // started. The test calls it to play the outcome.
    AIAssistantModel::ImageSources::ScreenshotCompletion m_screenshot;
    QTemporaryDir m_files;

    // Must not be used once m_model has been reset, as happens in the "model gone" row.
    AIAssistantModel& model() { return *m_model; }

    // A reply streamed in `pieces`, held after the first one until release() when `hold`.
    static LoopbackServer::Response streamed(const QStringList& pieces, bool hold = false)
    {
        // With pieces "Hi" and " there" and hold set, the client gets "Hi", then nothing until the
        // server is released, then " there" and the closing event. Without pieces only the closing
        // event is written.
        LoopbackServer::Response response = LoopbackServer::Response::eventStream();
        for (int i = 0; i < pieces.size(); ++i) {
            response.write(Chat::deltaEvent(pieces.at(i)));
            if (i == 0 && hold)
                response.hold();
        }
        response.write(Chat::doneEvent());
        return response;
    }

    // Stores a capability report with the given vision result, or removes the report when there is
    // none.
    void setVision(std::optional<LLMCapabilityState> vision)
    {
        if (!vision) {
            AppSettings::shared().setLlmCapabilityReport(std::nullopt);
            return;
        }
        LLMCapabilityReport report;
        // The report carries the address and model now in the settings, so that it describes the
        // engine under test; it must be made after init() has stored that engine.
        report.baseURL = AppSettings::shared().openAIBaseURL();
        report.model = AppSettings::shared().openAIModel();
        report.text = LLMCapabilityState::supported;
        report.vision = *vision;
        AppSettings::shared().setLlmCapabilityReport(report);
    }

    // Writes a real, decodable PNG and returns its path. The folder is shared by the whole class,
    // so a repeated name overwrites the earlier file.
    QString imageFile(const QString& name)
    {
        const QString path = m_files.filePath(name);
        TestImages::filled({30, 20}, Qt::red).save(path, "PNG");
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QVERIFY(m_server.listen());
    }

    void init()
    {
        // The sandbox is emptied before the loopback engine is stored, or the engine's settings
        // would go with it.
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(Chat::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();
        // The server outlives the test, so a hold or a handler left by the previous one has to be
        // cleared before this one starts.
        m_server.release();
        m_server.setHandler({});
        m_model = std::make_unique<AIAssistantModel>();
        m_chooser.clear();
        m_screenshot = {};
        AIAssistantModel::ImageSources sources;
        // The dialog is only remembered, not shown. A test plays the user by emitting its
        // filesSelected signal.
        sources.presentChooser = [this](QFileDialog* chooser) { m_chooser = chooser; };
        sources.captureScreenshot = [this](AIAssistantModel::ImageSources::ScreenshotCompletion completion) {
            m_screenshot = std::move(completion);
        };
        m_model->setImageSources(sources);
        m_workbench = std::make_shared<RecordingWorkbench>();
        AppState::shared().seams().workbench = m_workbench;
    }

    void cleanup()
    {
        // Ends a held response before the model goes, so that it does not linger into the next
        // test.
        m_server.release();
        m_model.reset();
        // The dialog has no parent to delete it. The guarded pointer is null if it has already
        // been destroyed, which avoids a second delete.
        if (m_chooser)
            delete m_chooser.data();
        // The application state is shared between tests and must not keep this test's recorder.
        AppState::shared().seams().workbench.reset();
    }

    // Follows one turn from send to final answer, in three stages: what changes at once, what
    // shows while the stream is held, and what remains and was sent when it ends.
    void fragmentsStreamIntoTheReplyThenTheWholeAnswerReplacesThem()
    {
        model().setMessages({ExplanationMessage::make(Role::assistant, QStringLiteral("Earlier answer"))});
        model().setSubject(QStringLiteral("  The meeting moved to Friday.\n"));
        model().setDraft(QStringLiteral("  Why Friday?  \n"));
        model().setPendingAttachments({picture(QStringLiteral("board.jpg"))});
        // The final text differs from the pieces: the engine's answer is what stays.
        m_server.enqueue(streamed({QStringLiteral("Because "), QStringLiteral("of the "), QStringLiteral("holiday.")}, true));

        model().send(std::nullopt, AppSettings::shared());
        // These checks run before the event loop turns, so they cover what send() does
        // synchronously: draft and pictures are moved into the user turn, and the context editor
        // closes.
        QVERIFY(model().sending());
        QVERIFY(!model().contextExpanded());
        QVERIFY(model().draft().isEmpty());
        QVERIFY(model().pendingAttachments().isEmpty());
        // The draft is trimmed, and an empty assistant message already stands at the end to
        // receive the reply.
        QCOMPARE(turns(model().messages()), (QStringList{QStringLiteral("assistant: Earlier answer"),
                                                          QStringLiteral("user: Why Friday?"),
                                                          QStringLiteral("assistant: ")}));
        QCOMPARE(names(model().messages().at(1).attachments), QStringList{QStringLiteral("board.jpg")});

        // The server holds after the first piece, so this partial text is a stable state and not a
        // lucky moment.
        QTRY_COMPARE(model().messages().last().text, QStringLiteral("Because "));
        QVERIFY(model().sending());
        QStringList seen;
        // Connected while the stream is held, so the first piece is not recorded. The signal must
        // name the last message, the one being filled.
        connect(m_model.get(), &AIAssistantModel::messageTextChanged, this,
                [&](const QString& id) { seen << model().messages().last().text; QCOMPARE(id, model().messages().last().id); });
        m_server.release();
        QTRY_VERIFY(!model().sending());
        // Two later pieces give exactly two changes, each carrying the whole text so far. The
        // final answer equals the streamed text here and adds no third one.
        QCOMPARE(seen, (QStringList{QStringLiteral("Because of the "), QStringLiteral("Because of the holiday.")}));
        QCOMPARE(model().messages().size(), 3);
        QVERIFY(!model().error());

        // Three messages went out: the one with the trimmed context, the earlier answer and the
        // new question with its picture. The empty reply placeholder is not among them.
        const QList<SentMessage> sent = sentMessages(m_server.requests().last().json());
        QCOMPARE(sent.size(), 3);
        QVERIFY(sent.at(0).text.endsWith(QStringLiteral("Fixed context:\nThe meeting moved to Friday.")));
        QCOMPARE(sent.at(1).role, QStringLiteral("assistant"));
        QCOMPARE(sent.at(1).text, QStringLiteral("Earlier answer"));
        QCOMPARE(sent.at(2).text, QStringLiteral("Why Friday?"));
        QCOMPARE(sent.at(2).images, 1);
    }

    // The rows cover which of draft, context and pictures are enough to send, with and without an
    // action.
    void whatASendAsks_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("images");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<QString>("asked");    // empty: nothing is sent
        QTest::addColumn<QString>("error");

        // Refused without an error, unlike the action row below that has nothing to work on.
        QTest::newRow("blank draft, nothing else") << QStringLiteral(" \n ") << QString() << 0 << false << QString() << QString();
        QTest::newRow("pictures alone") << QString() << QString() << 2 << false
                                        << QStringLiteral("Please analyze these pictures and answer them in context.") << QString();
        // The context is only blanks, so it is the picture that makes the action valid.
        QTest::newRow("action, picture, no context")
            << QString() << QStringLiteral("  \n") << 1 << true
            << QStringLiteral("Please explain the meaning, tone and key context of this passage.") << QString();
        QTest::newRow("action without context or picture")
            << QStringLiteral("kept") << QStringLiteral(" \n") << 0 << true << QString()
            << QStringLiteral("Start by entering context, or add an image.");
        QTest::newRow("action with context ignores the draft")
            << QStringLiteral("a draft") << QStringLiteral("Text") << 0 << true
            << QStringLiteral("Please explain the meaning, tone and key context of this passage.") << QString();
    }
    // A row either sends nothing and leaves the input untouched, or sends one turn whose text and
    // picture count match in both the conversation and the request.
    void whatASendAsks()
    {
        QFETCH(QString, draft);
        QFETCH(QString, subject);
        QFETCH(int, images);
        QFETCH(bool, withAction);
        QFETCH(QString, asked);
        QFETCH(QString, error);
        model().setDraft(draft);
        model().setSubject(subject);
        QList<ExplanationAttachment> pending;
        for (int i = 0; i < images; ++i)
            pending << picture(QStringLiteral("p%1.jpg").arg(i));
        model().setPendingAttachments(pending);
        // A handler is used because some rows send nothing; a queued answer would stay behind
        // there and be given to a later test.
        m_server.setHandler([](const LoopbackServer::Request&) { return streamed({QStringLiteral("ok")}); });
        const qsizetype before = m_server.requests().size();

        model().send(withAction ? std::optional<Action>(Action::explain) : std::nullopt, AppSettings::shared());
        if (asked.isEmpty()) {
            QVERIFY(!model().sending());
            QVERIFY(model().messages().isEmpty());
            // A refused send returns the draft exactly as typed, blanks included, and keeps the
            // pictures.
            QCOMPARE(model().draft(), draft);
            QCOMPARE(model().pendingAttachments().size(), images);
            QCOMPARE(model().error().value_or(QString()), error);
            QVERIFY(model().contextExpanded());
            // Gives a request sent by mistake time to reach the server before the count is
            // compared.
            QTest::qWait(50);
            QCOMPARE(m_server.requests().size(), before);
            return;
        }
        QTRY_VERIFY(!model().sending());
        QCOMPARE(turns(model().messages()), (QStringList{QStringLiteral("user: ") + asked, QStringLiteral("assistant: ok")}));
        QCOMPARE(model().messages().first().attachments.size(), images);
        // An action turn does not use the draft but still empties it.
        QVERIFY(model().draft().isEmpty());
        const QList<SentMessage> sent = sentMessages(m_server.requests().last().json());
        // The user's turn is the last message of the request, since the empty reply is not sent.
        QCOMPARE(sent.last().text, asked);
        QCOMPARE(sent.last().images, images);
    }

    void aFailedTurnIsTakenBack_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::newRow("question") << false;
        QTest::newRow("action") << true;
    }
    // A server error must undo the turn: question and placeholder both leave the conversation, the
    // pictures return to the pending list in their order, and the error is shown.
    void aFailedTurnIsTakenBack()
    {
        QFETCH(bool, withAction);
        const ExplanationMessage earlier = ExplanationMessage::make(Role::assistant, QStringLiteral("Minutes"));
        model().setMessages({earlier});
        model().setSubject(QStringLiteral("Transcript"));
        model().setDraft(QStringLiteral("  What was decided?\n"));
        model().setPendingAttachments({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"))});
        // The status code 500 is what the error text is checked for below.
        m_server.enqueue(LoopbackServer::Response::text(500, "{\"error\":{\"message\":\"boom\"}}", "application/json"));

        model().send(withAction ? std::optional<Action>(Action::summarize) : std::nullopt, AppSettings::shared());
        QTRY_VERIFY(!model().sending());
        QCOMPARE(model().messages(), QList<ExplanationMessage>{earlier});
        QCOMPARE(names(model().pendingAttachments()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        // A question comes back trimmed, "What was decided?" without its blanks. An action never
        // used the draft, and what send() emptied is not restored.
        QCOMPARE(model().draft(), withAction ? QString() : QStringLiteral("What was decided?"));
        QVERIFY(model().error());
        QVERIFY2(model().error()->contains(QStringLiteral("500")), qPrintable(*model().error()));
        // The context editor closed when the turn was sent and does not reopen on failure.
        QVERIFY(!model().contextExpanded());
    }

    // Clears the conversation while half a reply is on screen, then lets the rest arrive and
    // checks that it has no effect.
    void clearingMidStreamDropsTheRestOfTheTurn()
    {
        model().setDraft(QStringLiteral("Hello"));
        m_server.enqueue(streamed({QStringLiteral("Hi"), QStringLiteral(" there")}, true));
        model().send(std::nullopt, AppSettings::shared());
        QTRY_COMPARE(model().messages().last().text, QStringLiteral("Hi"));

        model().clearConversation();
        QVERIFY(!model().sending());
        QVERIFY(model().messages().isEmpty());
        QVERIFY(model().contextExpanded());
        // The counter is connected after the clearing, so it sees only changes caused by the late
        // part of the stream.
        int changes = 0;
        connect(m_model.get(), &AIAssistantModel::messagesChanged, this, [&] { ++changes; });
        connect(m_model.get(), &AIAssistantModel::sendingChanged, this, [&] { ++changes; });
        m_server.release();
        // There is no signal to wait for when nothing should happen, so the test allows a fixed
        // time for the rest to arrive.
        QTest::qWait(200);
        QCOMPARE(changes, 0);
        QVERIFY(model().messages().isEmpty());
        QVERIFY(!model().error());

        // The next turn runs normally.
        model().setDraft(QStringLiteral("Again"));
        // Shows that the abandoned turn has left nothing behind that blocks or mixes with a new
        // one.
        m_server.enqueue(streamed({QStringLiteral("Yes")}));
        model().send(std::nullopt, AppSettings::shared());
        QTRY_VERIFY(!model().sending());
        QCOMPARE(turns(model().messages()), (QStringList{QStringLiteral("user: Again"), QStringLiteral("assistant: Yes")}));
    }

    // Loads a new context twice during one held reply: first with blank minutes, then with real
    // ones.
    void aNewContextReplacesARunningTurn()
    {
        model().setDraft(QStringLiteral("Hello"));
        model().setPendingAttachments({picture(QStringLiteral("x.jpg"))});
        m_server.enqueue(streamed({QStringLiteral("Hi"), QStringLiteral(" there")}, true));
        model().send(std::nullopt, AppSettings::shared());
        QTRY_COMPARE(model().messages().last().text, QStringLiteral("Hi"));

        // Sending has already emptied the pending list, so another picture is added to show that
        // loading drops it too.
        model().setPendingAttachments({picture(QStringLiteral("y.jpg"))});
        // The second argument is only blanks and adds no message, so the conversation ends up
        // empty.
        model().loadConversationContext(QStringLiteral("Transcript"), QStringLiteral(" \n "));
        QVERIFY(model().messages().isEmpty());
        QVERIFY(!model().sending());
        QVERIFY(model().pendingAttachments().isEmpty());
        QVERIFY(!model().contextExpanded());
        QCOMPARE(model().subject(), QStringLiteral("Transcript"));

        // Here the second argument has text; trimmed, it becomes the single opening assistant
        // message.
        model().loadConversationContext(QStringLiteral("Transcript"), QStringLiteral("\n## Minutes\n"));
        QCOMPARE(turns(model().messages()), QStringList{QStringLiteral("assistant: ## Minutes")});
        // Released only now, so that the old reply's " there" would show up in the minutes if it
        // were still being written to the last message.
        m_server.release();
        QTest::qWait(200);
        QCOMPARE(turns(model().messages()), QStringList{QStringLiteral("assistant: ## Minutes")});

        // Loading a subject keeps the conversation and opens the editor.
        model().setError(QStringLiteral("old"));
        model().loadSubject(QStringLiteral("Clipboard text"));
        QCOMPARE(model().subject(), QStringLiteral("Clipboard text"));
        QVERIFY(model().contextExpanded());
        QVERIFY(!model().error());
        QCOMPARE(model().messages().size(), 1);
    }

    // Five files are offered in each row against a limit of four pictures, so the room left
    // decides how many are taken.
    void theChooserAddsWhatFits_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<QStringList>("added");
        // One place is left of four, so only the first file is taken.
        QTest::newRow("3 pending") << 3 << QStringList{QStringLiteral("f0.png")};
        QTest::newRow("4 pending") << 4 << QStringList{};
        QTest::newRow("none pending") << 0 << QStringList{QStringLiteral("f0.png"), QStringLiteral("f1.png"),
                                                          QStringLiteral("f2.png"), QStringLiteral("f3.png")};
    }
    // Checks how the dialog is set up, then picks five files and expects the first ones that fit,
    // in their order.
    void theChooserAddsWhatFits()
    {
        QFETCH(int, pending);
        QFETCH(QStringList, added);
        QList<ExplanationAttachment> earlier;
        for (int i = 0; i < pending; ++i)
            earlier << picture(QStringLiteral("e%1.jpg").arg(i));
        model().setPendingAttachments(earlier);

        model().chooseImages();
        QVERIFY(m_chooser);
        QCOMPARE(m_chooser->windowTitle(), QStringLiteral("Add pictures to conversations"));
        QCOMPARE(m_chooser->labelText(QFileDialog::Accept), QStringLiteral("Add"));
        QCOMPARE(m_chooser->fileMode(), QFileDialog::ExistingFiles);
        QVERIFY(m_chooser->nameFilters().first().contains(QStringLiteral("*.png")));
        QVERIFY(m_chooser->nameFilters().first().contains(QStringLiteral("*.heic")));
        // Without a parent nothing else is bound to delete the dialog, which is why cleanup() does
        // so.
        QVERIFY(!m_chooser->parent());

        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << imageFile(QStringLiteral("f%1.png").arg(i));
        Q_EMIT m_chooser->filesSelected(files);
        QCOMPARE(names(model().pendingAttachments()).mid(pending), added);
        // With 3 pending, min(4, 3 + 5) is 4, as it is in the other rows.
        QCOMPARE(model().pendingAttachments().size(), std::min(4, pending + 5));
        // Surplus files are dropped silently, whereas pasting into a full list reports the limit.
        QVERIFY(!model().error());
    }

    // Picks a broken file together with a good one, then the broken one alone, because the error
    // of the first is visible only when no success follows it.
    void anUnreadableChosenFileIsNamedAndTheRestGoOn()
    {
        const QString broken = m_files.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        model().chooseImages();
        QVERIFY(m_chooser);
        // The broken file comes first on purpose: its error is set and then cleared by the good
        // file.
        Q_EMIT m_chooser->filesSelected({broken, imageFile(QStringLiteral("good.png"))});
        QCOMPARE(names(model().pendingAttachments()), QStringList{QStringLiteral("good.png")});
        // The later success clears the error, as every append does.
        QVERIFY(!model().error());
        model().chooseImages();
        Q_EMIT m_chooser->filesSelected({broken});
        QCOMPARE(model().error().value_or(QString()),
                 QStringLiteral("Unable to read 'broken.png': The image format cannot be read."));
    }

    // Only a report that says unsupported refuses pictures; a missing or undecided report lets
    // them through.
    void visionDecidesWhetherPicturesAreTaken_data()
    {
        QTest::addColumn<int>("vision"); // -1: no report
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no report") << -1 << true;
        QTest::newRow("unknown") << int(LLMCapabilityState::unknown) << true;
        QTest::newRow("supported") << int(LLMCapabilityState::supported) << true;
        QTest::newRow("unsupported") << int(LLMCapabilityState::unsupported) << false;
    }
    void visionDecidesWhetherPicturesAreTaken()
    {
        QFETCH(int, vision);
        QFETCH(bool, accepted);
        // The row's number is turned back into the enum only when it is not negative, since -1
        // stands for no report.
        setVision(vision < 0 ? std::nullopt : std::optional<LLMCapabilityState>(LLMCapabilityState::Value(vision)));
        Platform::FakePasteboard pasteboard;
        // Larger than the limit, so that scaling can be seen: 3000 by 1500 shrinks by 1600/3000 to
        // 1600 by 800.
        pasteboard.writeContents({{QStringLiteral("image/png"), TestImages::png({3000, 1500})}});

        // The three ways of adding a picture are tried in turn, since they must follow the same
        // rule.
        model().pasteImages(pasteboard);
        model().chooseImages();
        model().captureScreenshot();
        if (accepted) {
            QCOMPARE(model().pendingAttachments().size(), 1);
            QVERIFY(m_chooser);
            QVERIFY(m_screenshot);
            QVERIFY(!model().error());
            // Pasted pictures are prepared like any other: JPEG, at most 1600 pixels long.
            const ExplanationAttachment& pasted = model().pendingAttachments().first();
            QCOMPARE(pasted.mimeType, QStringLiteral("image/jpeg"));
            QCOMPARE(QImage::fromData(pasted.data).size(), QSize(1600, 800));
        } else {
            QVERIFY(model().pendingAttachments().isEmpty());
            QVERIFY(!m_chooser);
            QVERIFY(!m_screenshot);
            // A refused screenshot must not hide the workbench either, as no completion would
            // follow to bring it back.
            QVERIFY(m_workbench->events.isEmpty());
            QCOMPARE(model().error().value_or(QString()),
                     QStringLiteral("The current model fails the visual comprehension test. Please change the model in "
                                    "settings, or retest capabilities."));
        }
    }

    // Takes pasting through its three refusals: no picture on the clipboard, a picture that cannot
    // be decoded, and a full list.
    void pastingKeepsToFourAndExplainsAnEmptyClipboard()
    {
        Platform::FakePasteboard pasteboard;
        pasteboard.setString(QStringLiteral("only text"));
        model().pasteImages(pasteboard);
        QCOMPARE(model().error().value_or(QString()),
                 QStringLiteral("There are no images in the clipboard to paste. Copy the image or take a screenshot and "
                                "try again."));

        // The bytes start with the PNG signature but hold no image, so the clipboard does offer a
        // picture and the failure comes from reading it.
        pasteboard.writeContents({{QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n broken")}});
        model().pasteImages(pasteboard);
        QVERIFY(model().error().value_or(QString()).startsWith(QStringLiteral("Failed to paste image: ")));
        QVERIFY(model().pendingAttachments().isEmpty());

        model().setPendingAttachments({picture(QStringLiteral("1")), picture(QStringLiteral("2")),
                                       picture(QStringLiteral("3")), picture(QStringLiteral("4"))});
        // This picture is valid, so only the limit can be the reason for refusing it.
        pasteboard.writeContents({{QStringLiteral("image/png"), TestImages::png({20, 20})}});
        model().pasteImages(pasteboard);
        QCOMPARE(model().error().value_or(QString()), QStringLiteral("Add up to 4 images at a time."));
        QCOMPARE(model().pendingAttachments().size(), 4);
    }

    // The error column serves twice: as the text the failed capture throws and as the one the
    // model must show.
    void theScreenshotBringsTheWorkbenchBack_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("added");
        // Giving up a selection is not a failure, so no error is expected.
        QTest::newRow("cancelled") << QStringLiteral("cancel") << QString() << 0;
        QTest::newRow("failed") << QStringLiteral("fail") << QStringLiteral("Screenshot frame selection is already in progress.") << 0;
        QTest::newRow("picture") << QStringLiteral("picture") << QString() << 1;
        QTest::newRow("model gone") << QStringLiteral("gone") << QString() << 0;
    }
    // The workbench leaves the screen before the capture and must return however the capture ends,
    // so each outcome is played by hand and the two window events are compared.
    void theScreenshotBringsTheWorkbenchBack()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, error);
        QFETCH(int, added);
        model().captureScreenshot();
        QCOMPARE(m_workbench->events, QStringList{QStringLiteral("orderOut")});
        QVERIFY(m_screenshot);
        // Cancelling arrives as an exception like a failure does; the model has to tell the two
        // apart by type.
        if (outcome == QLatin1String("cancel"))
            m_screenshot(std::nullopt, std::make_exception_ptr(CancellationError()));
        else if (outcome == QLatin1String("fail"))
            m_screenshot(std::nullopt, std::make_exception_ptr(CaptureError::providerUnavailable(error)));
        else if (outcome == QLatin1String("picture"))
            m_screenshot(picture(QStringLiteral("Screenshot.jpg")), nullptr);
        else {
            // Destroys the model while a capture is pending. The completion must still bring the
            // workbench back and must not touch the model.
            m_model.reset();
            m_screenshot(picture(QStringLiteral("Screenshot.jpg")), nullptr);
        }
        QCOMPARE(m_workbench->events, (QStringList{QStringLiteral("orderOut"), QStringLiteral("bringBack")}));
        // The window events were the last thing to check in this row; the model's own state no
        // longer exists.
        if (!m_model)
            return;
        QCOMPARE(model().error().value_or(QString()), error);
        QCOMPARE(model().pendingAttachments().size(), added);
    }

    // With local-only mode on, the turn starts and is then refused by the engine, so it is taken
    // back like any failed turn: no messages, and the draft is in place again.
    void aLocalOnlyEngineRefusesTheTurn()
    {
        AppSettings::shared().setLocalOnly(true);
        const qsizetype before = m_server.requests().size();
        model().setDraft(QStringLiteral("Hello"));
        model().send(std::nullopt, AppSettings::shared());
        QTRY_VERIFY(!model().sending());
        QVERIFY(model().messages().isEmpty());
        QCOMPARE(model().draft(), QStringLiteral("Hello"));
        // The engine's own description of its refusal, as it stands.
        QVERIFY(model().error().value_or(QString()).startsWith(
            QStringLiteral("Only local mode is turned on; AI dialogue and picture understanding need to turn off "
                           "this mode to use the configured model.")));
        // The refusal has to come before any network traffic; the count is relative because
        // earlier tests have left requests on the server.
        QCOMPARE(m_server.requests().size(), before);
    }
};

// Supplies the main function and the application object, which the file dialogs need. The include
// after it brings in the meta-object code for the test class, because that class is declared in a
// source file.
QTEST_MAIN(TestAIAssistantModel)
#include "tst_AIAssistantModel.moc"
