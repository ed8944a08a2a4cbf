// The card's explanation, its follow-up conversation and the pictures that go with a question, on
// an engine whose replies the test releases and with the file chooser and the screenshot answered
// by the test.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Translate/CaptureError.h"
#include "UI/Selection/SelectionCardController.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"
#include "support/SelectionCardRig.h"
#include "support/TestImages.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace CardFixtures;
using Role = ExplanationMessage::Role;
using State = SelectionCardModel::State;

using TestImages::png;

namespace {

// The bytes are only the text "jpeg " plus the name, so picture("a.jpg") holds "jpeg a.jpg" under
// a JPEG type. That is enough where a test compares names or whole attachments. A test that
// decodes a picture has to start from png() data instead.
ExplanationAttachment picture(const QString& name)
{
    return ExplanationAttachment::make(name, QStringLiteral("image/jpeg"), QByteArray("jpeg ") + name.toUtf8());
}

// Flattens a conversation into one string per message, so a single comparison covers order,
// speaker and text. A message whose role is not user is printed as "assistant: ", and a reply
// still waiting for text shows as "assistant: " with nothing after it.
QStringList roles(const QList<ExplanationMessage>& messages)
{
    QStringList out;
    for (const ExplanationMessage& message : messages)
        out << (message.role == Role::user ? QStringLiteral("user: ") : QStringLiteral("assistant: ")) + message.text;
    return out;
}

// Order is kept, so comparing the result also checks the order in which pictures were added.
QStringList names(const QList<ExplanationAttachment>& attachments)
{
    QStringList out;
    for (const ExplanationAttachment& attachment : attachments)
        out << attachment.name;
    return out;
}

// Takes the base URL and model from the settings at the moment of the call, so the report
// describes the model in use. A test that wants a report about a different model changes `model`
// on the result afterwards.
LLMCapabilityReport reportWithVision(LLMCapabilityState vision)
{
    LLMCapabilityReport report;
    report.baseURL = AppSettings::shared().openAIBaseURL();
    report.model = AppSettings::shared().openAIModel();
    report.text = LLMCapabilityState::supported;
    report.vision = vision;
    return report;
}

} // namespace

// A card's request appears in m_engine as a Reply that does nothing until the test calls stream(),
// answer() or fail() on it. Because of that, a test can stop between any two steps and look at the
// model. The engine, controller, panel and bar come from the inherited rig, and init() sets them
// up again before each test function.
class TestSelectionCardConversation : public QObject, CardFixtures::CardRig {
    Q_OBJECT

    QTemporaryDir m_files;

    // What the desktop seams were asked, and the answers the test gives.
    QStringList m_desktop;
    // The callback of the latest chooser request; calling it with paths plays the user's choice.
    // It is empty until the controller opens the chooser, and calling an empty std::function
    // throws, so a request that never reached the chooser cannot pass unnoticed.
    std::function<void(QStringList)> m_chosen;
    // Takes an optional picture and an exception pointer: a picture with nullptr for success,
    // std::nullopt with an exception for a failure or for a user who gave up.
    SelectionCardController::ConversationImageSources::ScreenshotCompletion m_screenshot;


    // Writes into the temporary directory and returns the full path. A name used twice overwrites
    // the earlier file, so names must differ within one test. QVERIFY cannot be used here because
    // it returns without a value, hence qFatal. The file is flushed and closed when `out` goes out
    // of scope, before the caller gets the path.
    QString file(const QString& name, const QByteArray& data)
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A finished card of `action`; a translate card is also explained, so it can be asked about.
    std::shared_ptr<SelectionCardModel> readyCard(SelectionAction action = SelectionAction::translate)
    {
        // perform() has to issue its request before it returns, since calls.last() is read
        // straight after it. The returned shared pointer keeps the model alive, so a test can
        // still inspect this card after another one has replaced it.
        card().perform(snapshotOf(QStringLiteral("The quick fox"), true), action);
        auto model = card().activeModel();
        m_engine->calls.last()->answer(QStringLiteral("answer of the card"));
        if (action == SelectionAction::translate || action == SelectionAction::replace
            || action == SelectionAction::polish) {
            // Replace and polish cards go this way too. Their main answer is not a base for a
            // conversation, so they need an explanation before a question is accepted. Afterwards
            // the translation is "answer of the card" and the base answer is "the explanation".
            // Explain and summarize cards skip this, because their main answer is the base.
            card().explain(model);
            m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("the explanation"));
        }
        return model;
    }

    // Returns null while no question has reached the engine, which lets a test check that nothing
    // was sent. The Reply is shared, so a test can hold on to it and answer it after it was
    // cancelled or its card replaced.
    std::shared_ptr<Reply> lastQuestion() const
    {
        const auto calls = m_engine->callsOf(QStringLiteral("continue"));
        return calls.isEmpty() ? nullptr : calls.last();
    }

private Q_SLOTS:
    // The tests compare user-visible messages with English literals, so the language is fixed once
    // before any of them runs.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void init()
    {
        // The settings are a shared singleton, and some tests store a capability report in them.
        // Resetting comes first so that the switches below and the card wired after them start
        // from a known state.
        m_keychain = PreferencesSandbox::reset();
        // With dictionary mode and engine comparison off, the tests can treat calls.last() as the
        // card's one main request.
        AppSettings::shared().setAutoDictionaryMode(false);
        AppSettings::shared().setMultiEngineCompareEnabled(false);
        // Must come before setConversationImageSources() below, which needs m_controller.
        wireCard();
        // Tests compare m_desktop as a whole list, so an entry left by an earlier test would break
        // them. The two callbacks are emptied for the same reason: an old one would still point at
        // the previous controller's work.
        m_desktop.clear();
        m_chosen = {};
        m_screenshot = {};
        SelectionCardController::ConversationImageSources sources;
        // The chooser and the screenshot only note the request and store the callback. Nothing is
        // answered until the test calls it, which leaves room to replace the card in between.
        sources.chooseFiles = [this](std::function<void(QStringList)> chosen) {
            m_desktop << QStringLiteral("chooser");
            m_chosen = std::move(chosen);
        };
        sources.captureScreenshot = [this](SelectionCardController::ConversationImageSources::ScreenshotCompletion completion) {
            m_desktop << QStringLiteral("screenshot");
            m_screenshot = std::move(completion);
        };
        // Begin and end go into the same list as the screenshot itself, so one comparison also
        // proves the order between them.
        sources.beginAttachmentCapture = [this] { m_desktop << QStringLiteral("begin capture"); };
        sources.endAttachmentCapture = [this] { m_desktop << QStringLiteral("end capture"); };
        m_controller->setConversationImageSources(sources);
    }

    void cleanup()
    {
        // The controller goes before the engine it sends its requests to, so it never outlives
        // that engine.
        m_controller.reset();
        m_engine.reset();
    }

    // ---- Readiness and the base answer

    void readinessFollowsTheExplanation()
    {
        card().perform(snapshotOf(QStringLiteral("The quick fox")), SelectionAction::translate);
        auto model = card().activeModel();
        m_engine->calls.last()->answer(QStringLiteral("敏捷的狐狸"));
        // A translation alone is nothing to talk about.
        QCOMPARE(model->conversationBaseAnswer(), QString());
        QVERIFY(!model->conversationReady());

        card().explain(model);
        auto explaining = m_engine->callsOf(QStringLiteral("explain")).last();
        // An explanation request carries the selected text as `text` and the finished translation
        // as `instruction`.
        QCOMPARE(explaining->text, QStringLiteral("The quick fox"));
        QCOMPARE(explaining->instruction, QStringLiteral("敏捷的狐狸"));
        QVERIFY(model->explaining());
        // Streamed pieces are appended: "Terms: " and "fox" give "Terms: fox". Partial text is
        // already visible in the explanation but does not make the card ready.
        explaining->stream(QStringLiteral("Terms: "));
        explaining->stream(QStringLiteral("fox"));
        QCOMPARE(model->explanation(), QStringLiteral("Terms: fox"));
        QVERIFY(!model->conversationReady());
        // The failure is written into the explanation itself, behind a prefix. A non-empty
        // explanation is therefore no sign of readiness, and conversationReady() has to tell the
        // two cases apart.
        explaining->fail(QStringLiteral("The endpoint refused."));
        QCOMPARE(model->explanation(), QStringLiteral("Explanation failed: The endpoint refused."));
        QVERIFY(!model->explaining());
        QVERIFY(!model->conversationReady());

        // Explaining again drops the failure text at once, before any reply arrives, so the
        // explanation is std::nullopt and not an empty string.
        card().explain(model);
        QCOMPARE(model->explanation(), std::nullopt);
        m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("A fox is an animal."));
        QVERIFY(model->conversationReady());
        QCOMPARE(model->conversationBaseAnswer(), QStringLiteral("A fox is an animal."));
    }

    void mainAnswerIsTheBaseOfExplainSummaryAndCustomCards_data()
    {
        // The kind is a string and not an action because a custom card is started with
        // performCustom(), outside the SelectionAction values.
        QTest::addColumn<QString>("kind");
        QTest::newRow("explain") << "explain";
        QTest::newRow("summarize") << "summarize";
        QTest::newRow("custom") << "custom";
    }

    void mainAnswerIsTheBaseOfExplainSummaryAndCustomCards()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("custom")) {
            CustomSelectionAction action;
            action.title = QStringLiteral("Haiku");
            action.prompt = QStringLiteral("Write a haiku");
            card().performCustom(snapshotOf(QStringLiteral("The quick fox")), action);
        } else {
            card().perform(snapshotOf(QStringLiteral("The quick fox")),
                           kind == QLatin1String("explain") ? SelectionAction::explain : SelectionAction::summarize);
        }
        auto model = card().activeModel();
        QVERIFY(!model->conversationReady());
        m_engine->calls.last()->answer(QStringLiteral("the main answer"));
        QVERIFY(model->conversationReady());
        // A draft is needed even though the test is about the base answer, since a blank one
        // without pictures is not sent.
        model->setConversationDraft(QStringLiteral("why?"));
        card().sendConversationMessage(model);
        QCOMPARE(lastQuestion()->initialAnswer, QStringLiteral("the main answer"));
        // These cards' answers are the base answer already: no translation travels beside it.
        QCOMPARE(lastQuestion()->translation, std::nullopt);
    }

    // ---- Sending

    void questionAndReplyStreamIntoTheConversation()
    {
        auto model = readyCard();
        // The surrounding spaces and the line break are trimmed before sending: both the message
        // shown and the instruction sent read "What is a fox?".
        model->setConversationDraft(QStringLiteral("  What is a fox?\n"));
        card().sendConversationMessage(model);
        // Sending adds two messages at once, the question and an empty assistant message that the
        // streamed reply then fills.
        QCOMPARE(roles(model->conversation()), QStringList({"user: What is a fox?", "assistant: "}));
        QCOMPARE(model->conversationDraft(), QString());
        QVERIFY(model->conversationSending());
        QVERIFY(model->isPinned());
        auto question = lastQuestion();
        QCOMPARE(question->instruction, QStringLiteral("What is a fox?"));
        QCOMPARE(question->translation, QStringLiteral("answer of the card"));
        QCOMPARE(question->initialAnswer, QStringLiteral("the explanation"));
        // The history holds only earlier turns. It is empty here although the conversation already
        // has two messages, the question and the empty reply.
        QVERIFY(question->history.isEmpty());

        question->stream(QStringLiteral("An "));
        question->stream(QStringLiteral("animal"));
        QCOMPARE(roles(model->conversation()).last(), QStringLiteral("assistant: An animal"));
        // The final answer replaces the streamed text and is not appended to it: "An animal"
        // becomes "An animal.", not both in a row.
        question->answer(QStringLiteral("An animal."));
        QCOMPARE(roles(model->conversation()), QStringList({"user: What is a fox?", "assistant: An animal."}));
        QVERIFY(!model->conversationSending());

        // The second question carries the first turn, not itself.
        model->setConversationDraft(QStringLiteral("And a wolf?"));
        card().sendConversationMessage(model);
        QCOMPARE(roles(lastQuestion()->history), QStringList({"user: What is a fox?", "assistant: An animal."}));
    }

    void translationTravelsOnlyForTranslatePolishAndReplace_data()
    {
        // The action travels as a plain int, so SelectionAction need not be known to Qt's
        // meta-type system; the test turns it back through SelectionAction::Value.
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("sent");
        QTest::newRow("translate") << int(SelectionAction::translate) << true;
        QTest::newRow("polish") << int(SelectionAction::polish) << true;
        QTest::newRow("replace") << int(SelectionAction::replace) << true;
        QTest::newRow("explain") << int(SelectionAction::explain) << false;
        QTest::newRow("summarize") << int(SelectionAction::summarize) << false;
    }

    void translationTravelsOnlyForTranslatePolishAndReplace()
    {
        QFETCH(int, action);
        QFETCH(bool, sent);
        auto model = readyCard(SelectionAction(SelectionAction::Value(action)));
        model->setConversationDraft(QStringLiteral("more"));
        card().sendConversationMessage(model);
        QVERIFY(lastQuestion());
        QCOMPARE(lastQuestion()->translation.has_value(), sent);
        if (sent)
            QCOMPARE(*lastQuestion()->translation, QStringLiteral("answer of the card"));
    }

    void picturesWithoutTextAskTheFallbackQuestion()
    {
        auto model = readyCard();
        model->setPendingAttachments({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"))});
        // The draft trims to nothing, so only the pending pictures make this a valid question. The
        // fixed sentence is used as the instruction in its place.
        model->setConversationDraft(QStringLiteral(" \n "));
        card().sendConversationMessage(model);
        QCOMPARE(lastQuestion()->instruction, QStringLiteral("Please continue to explain with pictures."));
        QCOMPARE(names(lastQuestion()->attachments), QStringList({"a.jpg", "b.jpg"}));
        // The pictures move from the pending list to the user's message, and the same ones go out
        // with the request.
        QCOMPARE(names(model->conversation().first().attachments), QStringList({"a.jpg", "b.jpg"}));
        QVERIFY(model->pendingAttachments().isEmpty());

        // A failure gives the pictures back, and the draft back empty.
        lastQuestion()->fail(QStringLiteral("Too big."));
        QCOMPARE(model->conversationDraft(), QString());
        QCOMPARE(names(model->pendingAttachments()), QStringList({"a.jpg", "b.jpg"}));
        QVERIFY(model->conversation().isEmpty());
    }

    void nothingIsSentWhenNothingMayBe()
    {
        card().perform(snapshotOf(QStringLiteral("The quick fox")), SelectionAction::translate);
        auto model = card().activeModel();
        model->setConversationDraft(QStringLiteral("too early"));
        // Each early call hits a different condition: the main answer is still loading, then there
        // is no base answer, then the draft is blank. lastQuestion() stays null until a first
        // question goes out, so the one check after them covers all three.
        card().sendConversationMessage(model); // still loading
        m_engine->calls.last()->answer(QStringLiteral("x"));
        card().sendConversationMessage(model); // no base answer
        card().explain(model);
        m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("explained"));
        model->setConversationDraft(QStringLiteral("   "));
        card().sendConversationMessage(model); // nothing to ask
        QVERIFY(!lastQuestion());
        QVERIFY(model->conversation().isEmpty());

        model->setConversationDraft(QStringLiteral("first"));
        card().sendConversationMessage(model);
        // A draft typed during an answer is refused but not lost: the engine still has one
        // question, and the text stays in the field for later.
        model->setConversationDraft(QStringLiteral("second while answering"));
        card().sendConversationMessage(model);
        QCOMPARE(m_engine->callsOf(QStringLiteral("continue")).size(), 1);
        QCOMPARE(model->conversationDraft(), QStringLiteral("second while answering"));
    }

    void failedQuestionTakesBackOnlyItsOwnTurn()
    {
        auto model = readyCard();
        model->setConversationDraft(QStringLiteral("first"));
        card().sendConversationMessage(model);
        lastQuestion()->answer(QStringLiteral("first answer"));

        const ExplanationAttachment image = picture(QStringLiteral("shot.jpg"));
        model->setPendingAttachments({image});
        // The spaces show what comes back after a failure: the trimmed text "second", not the
        // draft as it was typed.
        model->setConversationDraft(QStringLiteral(" second "));
        card().sendConversationMessage(model);
        // The half reply has to vanish together with its question, so the conversation ends where
        // the first turn ended.
        lastQuestion()->stream(QStringLiteral("half an answ"));
        lastQuestion()->fail(QStringLiteral("Gateway timeout."));
        QCOMPARE(roles(model->conversation()), QStringList({"user: first", "assistant: first answer"}));
        QCOMPARE(model->conversationDraft(), QStringLiteral("second"));
        QCOMPARE(model->pendingAttachments(), QList<ExplanationAttachment>({image}));
        QCOMPARE(model->conversationError(), QStringLiteral("Gateway timeout."));
        QVERIFY(!model->conversationSending());

        // The question is gone already (say the user asked again meanwhile): the last message is
        // an earlier turn's, and it stays.
        card().sendConversationMessage(model);
        QVERIFY(!model->conversationError());
        // At this point the list is first, first answer, second and the empty reply. Taking out
        // index 2 leaves the empty reply behind the first turn. The failure may remove that reply,
        // but a rule of "drop the last two messages" would also take "first answer".
        QList<ExplanationMessage> messages = model->conversation();
        messages.removeAt(2); // the new question
        model->setConversation(messages);
        lastQuestion()->fail(QStringLiteral("again"));
        QCOMPARE(roles(model->conversation()), QStringList({"user: first", "assistant: first answer"}));
    }

    void replyWithItsMessageGoneIsAppended()
    {
        auto model = readyCard();
        model->setConversationDraft(QStringLiteral("q"));
        card().sendConversationMessage(model);
        // Keeps the question and drops the empty reply that streaming writes into. A streamed
        // piece then finds no message and is ignored, while the final answer is appended, so a
        // complete reply is not lost.
        const QList<ExplanationMessage> withoutReply = model->conversation().mid(0, 1);
        model->setConversation(withoutReply);
        lastQuestion()->stream(QStringLiteral("dropped"));
        QCOMPARE(model->conversation().size(), 1);
        lastQuestion()->answer(QStringLiteral("whole reply"));
        QCOMPARE(roles(model->conversation()), QStringList({"user: q", "assistant: whole reply"}));
    }

    void explainStartsTheConversationAfreshAndKeepsTheDraft()
    {
        auto model = readyCard();
        model->setConversationDraft(QStringLiteral("q"));
        card().sendConversationMessage(model);
        // The failure is there to set conversationError, so that the check after explain() has
        // something to see cleared. It also puts "q" back into the draft, which the next line
        // overwrites with "kept".
        lastQuestion()->fail(QStringLiteral("boom"));
        model->setConversationDraft(QStringLiteral("kept"));
        // The failed question removed its own turn, so an old message is put in by hand to prove
        // that explain() empties the conversation.
        model->setConversation({ExplanationMessage::make(Role::user, QStringLiteral("old"))});
        const QList<ExplanationAttachment> pending{picture(QStringLiteral("p.jpg"))};
        model->setPendingAttachments(pending);

        card().explain(model);
        QVERIFY(model->conversation().isEmpty());
        QCOMPARE(model->conversationError(), std::nullopt);
        QCOMPARE(model->conversationDraft(), QStringLiteral("kept"));
        QCOMPARE(model->pendingAttachments(), pending);
    }

    // Cancelling a question being answered, by a new explanation or a retry, must leave the card
    // able to ask again; the cancelled request itself reports nothing back.
    void explainOrRetryDuringAQuestionLeavesTheCardAbleToSend_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("explain") << false;
        QTest::newRow("retry") << true;
    }

    void explainOrRetryDuringAQuestionLeavesTheCardAbleToSend()
    {
        QFETCH(bool, retry);
        auto model = readyCard();
        model->setConversationDraft(QStringLiteral("q"));
        card().sendConversationMessage(model);
        // Held so that it can be answered late, after the card has moved on.
        auto cancelled = lastQuestion();
        if (retry) {
            // A retry asks for the main answer again, and the sending flag must already be off
            // before a new explanation is requested. The explanation is then needed once more,
            // because this is a translate card.
            card().retry(model);
            m_engine->callsOf(QStringLiteral("translate")).last()->answer(QStringLiteral("again"));
            QVERIFY(!model->conversationSending());
            card().explain(model);
        } else {
            card().explain(model);
        }
        QVERIFY(cancelled->context.isCancelled());
        QVERIFY(!model->conversationSending());
        m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("new explanation"));
        QVERIFY(model->conversationReady());
        // The late answer must not reach the conversation. Without a check for cancellation it
        // would be appended, as a reply whose message is gone normally is.
        cancelled->answer(QStringLiteral("late"));
        QVERIFY(model->conversation().isEmpty());

        model->setConversationDraft(QStringLiteral("asked again"));
        card().sendConversationMessage(model);
        QVERIFY(lastQuestion() != cancelled);
        QVERIFY(model->conversationSending());
        const QString path = file(QStringLiteral("later.png"), png({20, 10}));
        // The second question is still unanswered, and pictures are refused while sending.
        // Switching the flag off by hand lets the test check that the chooser works again too.
        model->setConversationSending(false);
        card().chooseConversationImages(model);
        m_chosen({path});
        QCOMPARE(names(model->pendingAttachments()), QStringList({"later.png"}));
    }

    void replyAfterANewCardIsDropped()
    {
        auto first = readyCard();
        first->setConversationDraft(QStringLiteral("q"));
        card().sendConversationMessage(first);
        auto pending = lastQuestion();
        // Holds the question and its empty reply. The comparison at the end shows that neither the
        // streamed piece nor the final answer touched the replaced card.
        const QList<ExplanationMessage> asked = first->conversation();
        auto second = readyCard();
        pending->stream(QStringLiteral("x"));
        pending->answer(QStringLiteral("late reply"));
        QVERIFY(second->conversation().isEmpty());
        QCOMPARE(first->conversation(), asked);
    }

    // ---- Growing the panel

    void panelGrowsForTheConversation_data()
    {
        // Screen and frame are what the panel has before the question is sent, `expected` is its
        // frame afterwards.
        QTest::addColumn<QRectF>("screen");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QRectF>("expected");
        // y grows upwards: the top (y + height) stays.
        QTest::newRow("grows down to 620 and to 500 wide")
            << QRectF(0, 0, 1440, 875) << QRectF(100, 500, 460, 300) << false << QRectF(100, 180, 500, 620);
        // The height is cut to the screen's 560. With the top at 200 + 300 = 500 the bottom would
        // lie at -60, so the panel is moved up to y = 0.
        QTest::newRow("a short screen caps it")
            << QRectF(0, 0, 1280, 560) << QRectF(100, 200, 460, 300) << false << QRectF(100, 0, 500, 560);
        // At 500 wide the right edge would be 1200 + 500 = 1700, so x moves back to 1440 - 500 =
        // 940. The bottom would be 400 - 620 = -220 and is raised to 0.
        QTest::newRow("kept inside the screen")
            << QRectF(0, 0, 1440, 875) << QRectF(1200, 100, 400, 300) << false << QRectF(940, 0, 500, 620);
        // At 700 the panel is already taller than 620, and then the width is left at 460 as well.
        QTest::newRow("a taller panel keeps its frame")
            << QRectF(0, 0, 1440, 875) << QRectF(100, 100, 460, 700) << false << QRectF(100, 100, 460, 700);
        QTest::newRow("never in the reading bar")
            << QRectF(0, 0, 1440, 875) << QRectF(100, 500, 460, 300) << true << QRectF(100, 500, 460, 300);
    }

    void panelGrowsForTheConversation()
    {
        // In the first row the top is 500 + 300 = 800. A height of 620 puts the bottom at 800 -
        // 620 = 180, and the width goes from 460 to 500.
        QFETCH(QRectF, screen);
        QFETCH(QRectF, frame);
        QFETCH(bool, embedded);
        QFETCH(QRectF, expected);
        // Set before the card is made, because the card has to be opened while the bar is reading
        // to count as embedded.
        m_bar->reading = embedded;
        auto model = readyCard(SelectionAction::explain);
        QCOMPARE(card().embedded(), embedded);
        // The frame is set only once the card is ready, so growth caused by its main answer cannot
        // mix with the growth being measured.
        m_panel->screen = screen;
        m_panel->currentFrame = frame;
        m_panel->calls.clear();
        model->setConversationDraft(QStringLiteral("grow"));
        card().sendConversationMessage(model);
        QCOMPARE(m_panel->frame(), expected);
        // When the frame already fits, setFrame must not be called at all; an equal end result
        // alone would not show that.
        QCOMPARE(m_panel->calls.contains(QStringLiteral("setFrame")), expected != frame);
    }

    void explanationAndPicturesGrowThePanelToo()
    {
        card().perform(snapshotOf(QStringLiteral("fox")), SelectionAction::translate);
        auto model = card().activeModel();
        m_engine->calls.last()->answer(QStringLiteral("狐狸"));
        m_panel->screen = QRectF(0, 0, 1440, 875);
        m_panel->currentFrame = QRectF(100, 500, 460, 300);
        card().explain(model);
        // Asking for an explanation leaves the panel alone; it grows when the explanation has
        // arrived.
        QCOMPARE(m_panel->frame().height(), 300.0);
        m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("explained"));
        QCOMPARE(m_panel->frame(), QRectF(100, 180, 500, 620));

        // Set back to the small frame, so that growing again can only come from the added picture.
        m_panel->currentFrame = QRectF(100, 500, 460, 300);
        card().chooseConversationImages(model);
        m_chosen({file(QStringLiteral("one.png"), png({30, 20}))});
        QCOMPARE(m_panel->frame(), QRectF(100, 180, 500, 620));
    }

    // ---- Pictures

    void chosenFilesFillUpToFour()
    {
        auto model = readyCard();
        model->setPendingAttachments({picture(QStringLiteral("already.jpg"))});
        QStringList paths;
        // The widths differ, 41 for pic1 up to 46 for pic6, so a decoded picture can be traced to
        // its file. One picture is pending already, which leaves room for three of the six. The
        // rest are dropped without an error.
        for (int i = 1; i <= 6; ++i)
            paths << file(QStringLiteral("pic%1.png").arg(i), png({40 + i, 30}));
        card().chooseConversationImages(model);
        QCOMPARE(m_desktop, QStringList({"chooser"}));
        QVERIFY(model->isPinned());
        m_chosen(paths);
        QCOMPARE(names(model->pendingAttachments()), QStringList({"already.jpg", "pic1.png", "pic2.png", "pic3.png"}));
        QCOMPARE(model->conversationError(), std::nullopt);
        const ExplanationAttachment added = model->pendingAttachments().at(1);
        // Files are re-encoded as JPEG while keeping their name, so pic1.png holds JPEG data of
        // the original 41 by 30 pixels.
        QCOMPARE(added.mimeType, QStringLiteral("image/jpeg"));
        QCOMPARE(QImage::fromData(added.data, "JPEG").size(), QSize(41, 30));
    }

    void unreadableFilesAreNamedAndTheRestAdded()
    {
        auto model = readyCard();
        const QString good = file(QStringLiteral("good.png"), png({20, 20}));
        const QString bad = file(QStringLiteral("notes.png"), QByteArray("not an image at all"));
        // Half of a real PNG: it still begins as a valid file but cannot be decoded to the end.
        // notes.png, by contrast, has no image data at all, only the extension.
        QByteArray cut = png({300, 300});
        cut.truncate(cut.size() / 2);
        const QString truncated = file(QStringLiteral("cut.png"), cut);
        card().chooseConversationImages(model);
        // The readable file stands between two bad ones, so a failure must not stop the loop. Only
        // one message is kept, and it names cut.png, the last in the list.
        m_chosen({bad, good, truncated});
        QCOMPARE(names(model->pendingAttachments()), QStringList({"good.png"}));
        QCOMPARE(model->conversationError(), QStringLiteral("Unable to read 'cut.png': The image format cannot be read."));

        // A later success clears the message.
        card().chooseConversationImages(model);
        m_chosen({good});
        QCOMPARE(model->conversationError(), std::nullopt);
    }

    void chooserAnswerForAnotherCardIsDropped()
    {
        auto first = readyCard();
        card().chooseConversationImages(first);
        // The callback belongs to the first card. It is called after the second card has taken
        // over, and its picture must land on neither.
        auto chosen = m_chosen;
        auto second = readyCard();
        chosen({file(QStringLiteral("late.png"), png({10, 10}))});
        QVERIFY(first->pendingAttachments().isEmpty());
        QVERIFY(second->pendingAttachments().isEmpty());
    }

    void pasteTakesTheRoomLeft()
    {
        auto model = readyCard();
        QMimeData data;
        // The longer side is limited to 1600: 4000 becomes 1600, a factor of 0.4, and 3000 becomes
        // 1200, so the proportions stay.
        data.setData(QStringLiteral("image/png"), png({4000, 3000}));
        card().pasteConversationImages(model, &data);
        QCOMPARE(names(model->pendingAttachments()), QStringList({"Pasted picture.jpg"}));
        QCOMPARE(QImage::fromData(model->pendingAttachments().first().data).size(), QSize(1600, 1200));
        QVERIFY(model->isPinned());

        // Replaces the pasted picture with four others, which fills the list up to its limit.
        model->setPendingAttachments({picture(QStringLiteral("1")), picture(QStringLiteral("2")),
                                      picture(QStringLiteral("3")), picture(QStringLiteral("4"))});
        card().pasteConversationImages(model, &data);
        QCOMPARE(model->pendingAttachments().size(), 4);
        QCOMPARE(model->conversationError(), QStringLiteral("Add up to 4 images at a time."));
        // A fifth from the screen is refused the same way.
        card().captureConversationScreenshot(model);
        // The screenshot was still requested with a full list, and the limit is applied when its
        // picture arrives.
        m_screenshot(picture(QStringLiteral("Screenshot.jpg")), nullptr);
        QCOMPARE(model->pendingAttachments().size(), 4);
        QCOMPARE(model->conversationError(), QStringLiteral("Add up to 4 images at a time."));
    }

    void pasteFailuresSayWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("text only") << "text"
                                   << "There are no images in the clipboard to paste. Copy the image or take a "
                                      "screenshot and try again.";
        QTest::newRow("a file that is no image")
            << "notes" << "There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.";
        QTest::newRow("an image file that cannot be read")
            << "broken" << "Failed to paste image: The image format cannot be read.";
    }

    void pasteFailuresSayWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        auto model = readyCard();
        // The clipboard data lives on the stack and is passed by pointer. The result is checked
        // right after the call, so the paste has to finish reading it before it returns.
        QMimeData data;
        if (kind == QLatin1String("text"))
            data.setText(QStringLiteral("hello"));
        else if (kind == QLatin1String("notes"))
            data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("notes.txt"), "plain words"))});
        else
            data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("broken.jpg"), "\xff\xd8\xff broken"))});
        card().pasteConversationImages(model, &data);
        QCOMPARE(model->conversationError(), message);
        QVERIFY(model->pendingAttachments().isEmpty());
    }

    void screenshotAddsItsPictureAndBringsTheCardBack()
    {
        auto model = readyCard();
        // Removes the calls made while the card was being shown, so that the next comparison sees
        // the screenshot's own.
        m_panel->calls.clear();
        card().captureConversationScreenshot(model);
        QCOMPARE(m_desktop, QStringList({"screenshot"}));
        QCOMPARE(m_panel->calls, QStringList({"orderOut"}));
        QVERIFY(model->isPinned());
        m_screenshot(picture(QStringLiteral("Screenshot.jpg")), nullptr);
        QCOMPARE(names(model->pendingAttachments()), QStringList({"Screenshot.jpg"}));
        QCOMPARE(m_panel->calls.last(), QStringLiteral("orderFront"));

        // Refused by the screenshot service: its message; given up by the user: nothing changes.
        card().captureConversationScreenshot(model);
        // The capture error's text is shown as it is, with no prefix in front, unlike a failed
        // paste or an unreadable file.
        m_screenshot(std::nullopt, std::make_exception_ptr(CaptureError::providerUnavailable(
                                        QStringLiteral("Screenshot frame selection is already in progress."))));
        QCOMPARE(model->conversationError(), QStringLiteral("Screenshot frame selection is already in progress."));
        const auto pendingBefore = model->pendingAttachments();
        m_panel->calls.clear();
        card().captureConversationScreenshot(model);
        // Giving up is not an error: the message from the attempt before stays, neither replaced
        // nor cleared. The panel still has to come back, or the user would lose the card.
        m_screenshot(std::nullopt, std::make_exception_ptr(CancellationError()));
        QCOMPARE(model->pendingAttachments(), pendingBefore);
        QCOMPARE(model->conversationError(), QStringLiteral("Screenshot frame selection is already in progress."));
        QCOMPARE(m_panel->calls, QStringList({"orderOut", "orderFront"}));
    }

    void screenshotForAReplacedCardLeavesThePanelHidden()
    {
        auto first = readyCard();
        card().captureConversationScreenshot(first);
        auto completion = m_screenshot;
        auto second = readyCard();
        // The second card's own panel calls are cleared first. What the old completion does is
        // then visible by itself, and it must do nothing, because the panel now belongs to the
        // second card.
        m_panel->calls.clear();
        completion(picture(QStringLiteral("Screenshot.jpg")), nullptr);
        QVERIFY(first->pendingAttachments().isEmpty());
        QVERIFY(second->pendingAttachments().isEmpty());
        QVERIFY(m_panel->calls.isEmpty());
    }

    void cardInTheReadingBarStepsTheBarAside()
    {
        m_bar->reading = true;
        auto model = readyCard(SelectionAction::explain);
        QVERIFY(card().embedded());
        // Only the calls after this point matter. An embedded card is brought back with showBar on
        // the bar, where a floating one uses orderFront on the panel.
        m_bar->calls.clear();
        card().captureConversationScreenshot(model);
        // The capture must be announced before the screenshot is requested, and its end reported
        // once the picture has come in.
        QCOMPARE(m_desktop, QStringList({"begin capture", "screenshot"}));
        m_screenshot(picture(QStringLiteral("Screenshot.jpg")), nullptr);
        QCOMPARE(m_desktop.last(), QStringLiteral("end capture"));
        QCOMPARE(m_bar->calls, QStringList({"showBar"}));
        QCOMPARE(model->pendingAttachments().size(), 1);
    }

    void modelWithoutVisionRefusesPicturesButNotRemoval()
    {
        auto model = readyCard();
        const ExplanationAttachment kept = picture(QStringLiteral("kept.jpg"));
        model->setPendingAttachments({kept, picture(QStringLiteral("other.jpg"))});
        AppSettings::shared().setLlmCapabilityReport(reportWithVision(LLMCapabilityState::unsupported));
        QVERIFY(SelectionCardController::visionUnsupported());
        QMimeData data;
        data.setData(QStringLiteral("image/png"), png({10, 10}));
        for (int operation = 0; operation < 3; ++operation) {
            // Cleared in each round, so every operation has to set the refusal itself and cannot
            // pass on the message of the one before.
            model->setConversationError(std::nullopt);
            if (operation == 0)
                card().chooseConversationImages(model);
            else if (operation == 1)
                card().captureConversationScreenshot(model);
            else
                card().pasteConversationImages(model, &data);
            QCOMPARE(model->conversationError(), SelectionCardController::visionRefusedMessage());
        }
        // All three are refused before the desktop is asked, so neither the chooser nor the
        // screenshot opens for a picture the model could not use.
        QVERIFY(m_desktop.isEmpty());
        card().removeConversationAttachment(model->pendingAttachments().at(1).id, model);
        QCOMPARE(model->pendingAttachments(), QList<ExplanationAttachment>({kept}));
        // The error stays as it was: removing says nothing.
        QCOMPARE(model->conversationError(), SelectionCardController::visionRefusedMessage());

        // A report of another model, or vision unknown, allows pictures.
        AppSettings::shared().setLlmCapabilityReport(reportWithVision(LLMCapabilityState::unknown));
        QVERIFY(!SelectionCardController::visionUnsupported());
        // Says "unsupported", but for a model that is not the one in the settings, so it must have
        // no effect on the current model.
        LLMCapabilityReport other = reportWithVision(LLMCapabilityState::unsupported);
        other.model = QStringLiteral("another-model");
        AppSettings::shared().setLlmCapabilityReport(other);
        QVERIFY(!SelectionCardController::visionUnsupported());
    }

    void everyPictureOperationWaitsWhileAnswering()
    {
        auto model = readyCard();
        const ExplanationAttachment pending = picture(QStringLiteral("p.jpg"));
        model->setConversationDraft(QStringLiteral("q"));
        card().sendConversationMessage(model);
        // Set after sending, because sending moves the pending pictures into the question. The
        // question stays unanswered for the calls below.
        model->setPendingAttachments({pending});
        QMimeData data;
        data.setData(QStringLiteral("image/png"), png({10, 10}));
        card().chooseConversationImages(model);
        card().captureConversationScreenshot(model);
        card().pasteConversationImages(model, &data);
        card().removeConversationAttachment(pending.id, model);
        QVERIFY(m_desktop.isEmpty());
        QCOMPARE(model->pendingAttachments(), QList<ExplanationAttachment>({pending}));
        // Unlike the refusal for a model without vision, waiting for an answer is silent.
        QCOMPARE(model->conversationError(), std::nullopt);

        // Nor for a card that is not the active one.
        auto old = model;
        readyCard();
        // With the sending flag off, being replaced by another card is the only reason left to
        // refuse the two calls below.
        old->setConversationSending(false);
        card().pasteConversationImages(old, &data);
        card().removeConversationAttachment(pending.id, old);
        QCOMPARE(old->pendingAttachments(), QList<ExplanationAttachment>({pending}));
    }
};

// Runs the private slots as tests, with init() and cleanup() around each. The .moc include after
// it is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSelectionCardConversation)
#include "tst_SelectionCardConversation.moc"
