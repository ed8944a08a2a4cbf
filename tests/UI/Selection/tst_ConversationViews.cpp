// The conversation under a result card: the history's bubbles and the composer's texts, buttons,
// states and notice line, driven through the card controller on an engine whose replies the test
// releases. Renders of a card with a conversation are kept for a person to look at.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/ImagePasteShortcut.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Selection/SelectionCardView.h"
#include "Util/Localization.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"
#include "support/SelectionCardRig.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QAbstractButton>
#include <QClipboard>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace CardFixtures;
using Role = ExplanationMessage::Role;
using Appearance = VeltoTheme::Appearance;

namespace {

// Makes an attachment the way a real picture becomes one, through prepared(). The white ellipse
// takes the middle 40% of the width and half of the height: at 320 by 240 it is 128 by 120,
// starting at (96, 60), with `color` left around it.
ExplanationAttachment photo(const QString& name, QColor color, QSize size = {320, 240})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.25, size.width() * 0.4, size.height() * 0.5));
    // Painting ends before the image is handed on, as the painter would otherwise still be active
    // on it.
    painter.end();
    return ExplanationAttachment::prepared(image, name);
}

} // namespace

// Tests act either on the model, to see the view follow, or on the widgets, to see the model and
// the engine's calls follow. A sent question shows up as a "continue" call, whose reply the test
// can stream in pieces before it finishes it with answer(). Most updates are checked without
// running events, so they have to happen within the call that causes them.
class TestConversationViews : public QObject, CardFixtures::CardRig {
    Q_OBJECT

    std::unique_ptr<SelectionCardView> m_view;


    // A finished card of `action` in a shown view; translate cards are explained too.
    std::shared_ptr<SelectionCardModel> open(SelectionAction action)
    {
        // The view is built while the request is still open and the answer comes afterwards, so it
        // has to follow the card from loading to finished.
        card().perform(snapshotOf(QStringLiteral("The quick brown fox jumps over the lazy dog.")), action);
        auto model = card().activeModel();
        m_view = std::make_unique<SelectionCardView>(model, card());
        m_view->resize(500, 620);
        m_view->show();
        m_engine->calls.last()->answer(action == SelectionAction::translate
                                           ? QStringLiteral("敏捷的棕色狐狸跳过了懒狗。")
                                           : QStringLiteral("A sentence that uses every letter of the alphabet."));
        // A translation alone does not bring up the composer; the explanation must be finished
        // too. callsOf() picks the explain call out from the translate call before it.
        if (action == SelectionAction::translate) {
            card().explain(model);
            m_engine->callsOf(QStringLiteral("explain"))
                .last()
                ->answer(QStringLiteral("A pangram: it holds every letter, so typists use it to test keyboards."));
        }
        // Lets pending layout and paint events run, so that tests start on settled geometry.
        QApplication::processEvents();
        return model;
    }

    // Asks the view on each use instead of keeping a pointer: there is no composer until the card
    // can take a question, and the result is null until then.
    ExplanationConversationComposer* composer() const { return m_view->composer(); }
    ExplanationConversationHistory* history() const { return m_view->conversationHistory(); }

    // isVisibleTo() looks at the hidden state of the widget and its parents below `root`, so the
    // answer does not depend on the window itself being on the screen. A null widget counts as not
    // shown.
    static bool shownIn(const QWidget* widget, const QWidget* root) { return widget && widget->isVisibleTo(root); }

private Q_SLOTS:
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void init()
    {
        m_keychain = PreferencesSandbox::reset();
        // Both options are set before the card is wired, so no test here depends on their
        // defaults.
        AppSettings::shared().setAutoDictionaryMode(false);
        AppSettings::shared().setMultiEngineCompareEnabled(false);
        wireCard();
    }

    void cleanup()
    {
        // The view refers to the controller and the controller uses the engine, so they are taken
        // down in that order.
        m_view.reset();
        m_controller.reset();
        m_engine.reset();
    }

    // Walks a translate card through its stages: loading, translated, explaining and explained.
    // The composer must be missing in the first three and present in the last.
    void composerOnlyWhileTheCardCanTakeAQuestion()
    {
        card().perform(snapshotOf(QStringLiteral("fox")), SelectionAction::translate);
        auto model = card().activeModel();
        m_view = std::make_unique<SelectionCardView>(model, card());
        QVERIFY(!composer());
        m_engine->calls.last()->answer(QStringLiteral("狐狸"));
        // A finished translation is not enough; the question box belongs to an explained result.
        QVERIFY(!composer());
        // The card's explain button asks the controller.
        m_view->explainButton()->click();
        QVERIFY(model->explaining());
        // Explaining has begun, but its text has not arrived, so there is nothing to ask about
        // yet.
        QVERIFY(!composer());
        m_engine->callsOf(QStringLiteral("explain")).last()->answer(QStringLiteral("An animal."));
        QVERIFY(composer());
        QVERIFY(shownIn(history(), m_view.get()));
    }

    // One row for each kind of card. An empty copyTitle means that the composer has no copy button
    // at all, which is the case for translate.
    void textsFollowTheKindOfCard_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("copyTitle");
        QTest::addColumn<QString>("copyTooltip");
        const QString result = "You can continue to ask questions about this result, or add screenshots or pictures to "
                               "add context.";
        const QString summary = "You can continue to ask questions about this summary, or add screenshots or pictures "
                                "to add context.";
        // The action is stored as an int and turned back through SelectionAction::Value in the
        // test. QTest stores the plain literals as QString, which matches the columns.
        QTest::newRow("translate") << int(SelectionAction::translate) << result
                                   << "Continue to ask about the results of this time..." << QString() << QString();
        QTest::newRow("explain") << int(SelectionAction::explain) << result
                                 << "Continue to ask about the results of this time..." << "Copy"
                                 << "Copy explanation";
        // Here title and tooltip are the same text, while explain has a short title and a longer
        // tooltip.
        QTest::newRow("summarize") << int(SelectionAction::summarize) << summary << "Continue to ask this summary..."
                                   << "Copy summary" << "Copy summary";
    }

    void textsFollowTheKindOfCard()
    {
        QFETCH(int, action);
        QFETCH(QString, hint);
        QFETCH(QString, placeholder);
        QFETCH(QString, copyTitle);
        QFETCH(QString, copyTooltip);
        auto model = open(SelectionAction(SelectionAction::Value(action)));
        QVERIFY(composer());
        QCOMPARE(history()->heading()->fullText(), QStringLiteral("Continue the conversation"));
        QVERIFY(shownIn(history()->hint(), history()));
        QCOMPARE(history()->hint()->fullText(), hint);
        QCOMPARE(composer()->questionField()->placeholderText(), placeholder);
        if (copyTitle.isEmpty()) {
            // The button must be absent, not just hidden: composer() hands out a null pointer.
            QVERIFY(!composer()->copyButton());
        } else {
            QCOMPARE(composer()->copyButton()->currentTitle(), copyTitle);
            QCOMPARE(composer()->copyButton()->toolTip(), copyTooltip);
            composer()->copyButton()->performCopy();
            // For explain and summarize cards the explanation or summary is itself kept in
            // translation(), so that is the text the button copies.
            QCOMPARE(QGuiApplication::clipboard()->text(), model->translation());
        }
        QCOMPARE(composer()->sendButton()->toolTip(), QStringLiteral("Send a question"));
        QCOMPARE(composer()->pasteButton()->toolTip(),
                 QStringLiteral("Paste the image in the clipboard (you can also press Ctrl+V in the input box)"));

        // The first message takes the hint away.
        model->setConversation({ExplanationMessage::make(Role::user, QStringLiteral("hi"))});
        // The hint is for an empty conversation. It goes as soon as the model changes, with no
        // event loop turn between.
        QVERIFY(!shownIn(history()->hint(), history()));
    }

    // Sending needs either a picture or a draft with something besides white space. Spaces around
    // a real question do not matter, and a picture needs no text.
    void sendIsOfferedForAQuestionOrAPicture_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("canSend");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("spaces and line breaks") << " \n\t " << false << false;
        QTest::newRow("a question") << " why? " << false << true;
        QTest::newRow("a picture alone") << "" << true << true;
        QTest::newRow("both") << "why?" << true << true;
    }

    void sendIsOfferedForAQuestionOrAPicture()
    {
        QFETCH(QString, draft);
        QFETCH(bool, picture);
        QFETCH(bool, canSend);
        auto model = open(SelectionAction::explain);
        model->setConversationDraft(draft);
        if (picture)
            model->setPendingAttachments({photo(QStringLiteral("a.jpg"), Qt::darkBlue)});
        // The draft set on the model is already in the field, unchanged: the spaces of " why? "
        // are ignored when judging it, not cut away.
        QCOMPARE(composer()->questionField()->toPlainText(), draft);
        // The composer's own verdict and the state of its button are checked separately, since the
        // keyboard path below does not go through the button.
        QCOMPARE(composer()->canSend(), canSend);
        QCOMPARE(composer()->sendButton()->isEnabled(), canSend);
        // Return sends only what may be sent.
        composer()->questionField()->setFocus();
        QTest::keyClick(composer()->questionField(), Qt::Key_Return);
        // Return leads to one "continue" call when sending is allowed and to none otherwise.
        QCOMPARE(m_engine->callsOf(QStringLiteral("continue")).size(), canSend ? 1 : 0);
        // A refused Return must not change the draft either: " \n\t " stays as it is and gains no
        // further line break.
        if (!canSend)
            QCOMPARE(model->conversationDraft(), draft);
    }

    // The opposite direction to a draft set on the model: each key typed in the field ends up in
    // the model.
    void typingWritesTheDraft()
    {
        auto model = open(SelectionAction::explain);
        QTest::keyClicks(composer()->questionField(), QStringLiteral("and then?"));
        QCOMPARE(model->conversationDraft(), QStringLiteral("and then?"));
        // Shift turns Return into a line break in the draft, so no question goes to the engine.
        QTest::keyClick(composer()->questionField(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(model->conversationDraft(), QStringLiteral("and then?\n"));
        QCOMPARE(m_engine->callsOf(QStringLiteral("continue")).size(), 0);
    }

    void whileAnsweringTheComposerWaits()
    {
        auto model = open(SelectionAction::explain);
        model->setConversationDraft(QStringLiteral("why?"));
        // Checked before sending, so that the shortcut being off later is known to come from the
        // sending.
        QVERIFY(composer()->pasteShortcut()->isEnabled());
        composer()->sendButton()->click();
        QVERIFY(model->conversationSending());
        QVERIFY(!composer()->questionField()->isEnabled());
        // The row is disabled as a whole, which also disables the buttons in it; the loop below
        // still asks each control by itself.
        QVERIFY(!composer()->actionRow()->isEnabled());
        for (QWidget* control : {static_cast<QWidget*>(composer()->picturesButton()),
                                 static_cast<QWidget*>(composer()->screenshotButton()),
                                 static_cast<QWidget*>(composer()->pasteButton()),
                                 static_cast<QWidget*>(composer()->copyButton()),
                                 static_cast<QWidget*>(composer()->sendButton())})
            QVERIFY(!control->isEnabledTo(composer()) || !control->isEnabled());
        // Waiting is shown in two places, a progress row in the composer and a sending row in the
        // history. Both must be gone after the answer.
        QVERIFY(shownIn(composer()->progressRow(), composer()));
        QVERIFY(shownIn(history()->sendingRow(), history()));
        QVERIFY(!composer()->pasteShortcut()->isEnabled());
        // The question and the reply: the reply has its bubble before its first piece of text has
        // come.
        QCOMPARE(history()->bubbles().size(), 2);

        m_engine->callsOf(QStringLiteral("continue")).last()->stream(QStringLiteral("Because"));
        // The first piece is drawn at once, so the user sees the answer begin without delay.
        QCOMPARE(history()->messageText(model->conversation().last().id)->fullText(), QStringLiteral("Because"));
        // Later pieces that arrive together are drawn together.
        for (const QString& piece : {QStringLiteral(" it"), QStringLiteral(" is"), QStringLiteral(" so")})
            m_engine->callsOf(QStringLiteral("continue")).last()->stream(piece);
        // No events have run since the three pieces came, so the text still shows just the first
        // one.
        QCOMPARE(history()->messageText(model->conversation().last().id)->fullText(), QStringLiteral("Because"));
        // Once events run, the held pieces appear, and the text has grown from "Because" to the
        // full "Because it is so".
        QTRY_COMPARE(history()->messageText(model->conversation().last().id)->fullText(), QStringLiteral("Because it is so"));
        m_engine->callsOf(QStringLiteral("continue")).last()->answer(QStringLiteral("Because it is."));
        // The finished answer gives the composer back at once, without waiting for an event.
        QVERIFY(composer()->questionField()->isEnabled());
        QVERIFY(!shownIn(composer()->progressRow(), composer()));
        QVERIFY(!shownIn(history()->sendingRow(), history()));
    }

    // Guards the cost of a long conversation: a new turn must keep the widgets of earlier turns,
    // and a streamed piece must lay out its own reply and no other.
    void aNewTurnAddsOneRowAndAStreamMeasuresOnlyItsOwn()
    {
        auto model = open(SelectionAction::explain);
        model->setPendingAttachments({photo(QStringLiteral("a.png"), Qt::red), photo(QStringLiteral("b.png"), Qt::blue)});
        model->setConversationDraft(QStringLiteral("what is shown?"));
        composer()->sendButton()->click();
        m_engine->callsOf(QStringLiteral("continue")).last()->answer(QStringLiteral("Two circles."));
        // The widget pointers are kept for comparison: equal pointers later mean that the same
        // bubbles and thumbnails are still in use, not new ones that look alike.
        const QList<QWidget*> before = history()->bubbles();
        const QList<ConversationThumbnail*> pictures = history()->findChildren<ConversationThumbnail*>();
        QCOMPARE(before.size(), 2);
        QCOMPARE(pictures.size(), 2);

        // The next question keeps the earlier rows and their decoded pictures.
        model->setConversationDraft(QStringLiteral("and their colours?"));
        composer()->sendButton()->click();
        // Gives a rebuild put off to the event loop the chance to happen, so that it would be
        // noticed in the comparisons below.
        QCoreApplication::processEvents();
        const QList<QWidget*> after = history()->bubbles();
        QCOMPARE(after.size(), 4);
        // Two bubbles became four, and the first two must be the very same widgets in the same
        // order.
        QCOMPARE(after.mid(0, 2), before);
        QCOMPARE(history()->findChildren<ConversationThumbnail*>(), pictures);

        const QList<ExplanationMessage> turns = model->conversation();
        const QString reply = turns.last().id;
        QList<int> earlier;
        // Of the four turns the first three are finished; the last is the reply about to be
        // streamed, whose count is taken by itself.
        for (const ExplanationMessage& turn : turns.mid(0, 3))
            earlier.append(history()->measurements(turn.id));
        const int replyBefore = history()->measurements(reply);
        for (const QString& piece : {QStringLiteral("Red"), QStringLiteral(" and"), QStringLiteral(" blue.")}) {
            m_engine->callsOf(QStringLiteral("continue")).last()->stream(piece);
            // Pieces that arrive together are drawn together. The pause between them gives each a
            // chance to be drawn by itself, so the earlier turns could be measured needlessly
            // several times over.
            QTest::qWait(60);
        }
        QTRY_COMPARE(history()->messageText(reply)->fullText(), QStringLiteral("Red and blue."));
        // Shows that the counter does move for the streamed reply; without this, unchanged counts
        // for the other turns would prove little.
        QVERIFY(history()->measurements(reply) > replyBefore);
        for (qsizetype i = 0; i < earlier.size(); ++i)
            QCOMPARE(history()->measurements(turns[i].id), earlier[i]);
    }

    // Takes one open card through three states: pictures allowed, pictures refused by the
    // capability report, and allowed again. The composer has to follow each change of settings
    // without being rebuilt by the test.
    void visionNoticeAndButtons()
    {
        auto model = open(SelectionAction::explain);
        // The starting state: with no report of a failed test, pictures are offered and the notice
        // line is hidden.
        QVERIFY(composer()->picturesButton()->isEnabled());
        QVERIFY(!shownIn(composer()->notice(), composer()));
        QCOMPARE(composer()->picturesButton()->toolTip(),
                 QStringLiteral("Select pictures from this machine, up to 4 pictures"));

        LLMCapabilityReport report;
        // The report carries the address and model currently set, so it speaks about the model in
        // use.
        report.baseURL = AppSettings::shared().openAIBaseURL();
        report.model = AppSettings::shared().openAIModel();
        report.vision = LLMCapabilityState::unsupported;
        AppSettings::shared().setLlmCapabilityReport(report);
        // The saved report reaches the open composer directly, with no event loop turn.
        QVERIFY(composer()->visionUnsupported());
        for (VeltoButton* button :
             {composer()->picturesButton(), composer()->screenshotButton(), composer()->pasteButton()}) {
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), QStringLiteral("The current model failed the visual understanding test"));
        }
        // Ctrl+V for pictures has to go together with the paste button, or it would remain a way
        // around it.
        QVERIFY(!composer()->pasteShortcut()->isEnabled());
        QVERIFY(shownIn(composer()->notice(), composer()));
        QCOMPARE(composer()->notice()->fullText(),
                 QStringLiteral("The current model has failed the visual understanding test, and images and "
                                "screenshots are temporarily unavailable."));
        // An error of the conversation wins over the vision notice.
        model->setConversationError(QStringLiteral("Gateway timeout."));
        // The line has room for one message. The vision notice still applies at this point, yet
        // the error is the one shown.
        QCOMPARE(composer()->notice()->fullText(), QStringLiteral("Gateway timeout."));

        report.vision = LLMCapabilityState::supported;
        AppSettings::shared().setLlmCapabilityReport(report);
        // Both reasons for a notice have to go before the line hides: the report is now
        // favourable, and the error is cleared here.
        model->setConversationError(std::nullopt);
        QVERIFY(composer()->picturesButton()->isEnabled());
        QVERIFY(!shownIn(composer()->notice(), composer()));
    }

    void undecodablePictureShowsOnlyItsRemoveButton()
    {
        auto model = open(SelectionAction::explain);
        const ExplanationAttachment good = photo(QStringLiteral("good.jpg"), Qt::darkRed);
        // make() takes the bytes as they are, unlike the prepared() used by photo(), so an
        // attachment that cannot be decoded gets into the model.
        const ExplanationAttachment broken
            = ExplanationAttachment::make(QStringLiteral("broken.jpg"), QStringLiteral("image/jpeg"), "not a jpeg");
        model->setPendingAttachments({good, broken});
        QApplication::processEvents();
        QVERIFY(shownIn(composer()->chipsRow(), composer()));
        const QList<QWidget*> marks = composer()->chips();
        // chips() gives the remove buttons, one for each attachment, whether or not its picture
        // can be drawn.
        QCOMPARE(marks.size(), 2);
        const QList<ConversationThumbnail*> thumbnails = composer()->findChildren<ConversationThumbnail*>();
        QCOMPARE(thumbnails.size(), 2);
        QVERIFY(thumbnails.at(0)->hasImage() && thumbnails.at(0)->isVisibleTo(composer()));
        // The thumbnail of the broken picture exists but is hidden, so no empty frame appears
        // beside the button.
        QVERIFY(!thumbnails.at(1)->hasImage() && !thumbnails.at(1)->isVisibleTo(composer()));
        // The name sits on the button's parent, so the user can still find out which file it is.
        QCOMPARE(marks.at(1)->parentWidget()->toolTip(), QStringLiteral("broken.jpg"));
        QVERIFY(shownIn(marks.at(1), composer()));
        static_cast<QAbstractButton*>(marks.at(1))->click();
        // Removing works by the attachment that belongs to the button: the second goes and the
        // good one stays.
        QCOMPARE(model->pendingAttachments(), QList<ExplanationAttachment>({good}));
    }

    void bubblesSitByWhoWroteThem()
    {
        auto model = open(SelectionAction::explain);
        model->setConversation({
            ExplanationMessage::make(Role::user, QStringLiteral("What does it show?"),
                                     {photo(QStringLiteral("one.jpg"), Qt::darkGreen),
                                      ExplanationAttachment::make(QStringLiteral("bad.jpg"), QStringLiteral("image/jpeg"),
                                                                  "junk")}),
            ExplanationMessage::make(Role::assistant, QStringLiteral("A green field.")),
        });
        // The positions compared below exist only after the layout has run.
        QApplication::processEvents();
        const QList<QWidget*> bubbles = history()->bubbles();
        QCOMPARE(bubbles.size(), 2);
        QCOMPARE(bubbles.at(0)->objectName(), QStringLiteral("userBubble"));
        QCOMPARE(bubbles.at(1)->objectName(), QStringLiteral("assistantBubble"));
        // The point at x = width() is the bubble's right edge; mapped into the history it must
        // equal the history's width, so the question lies flush right.
        const int userRight = bubbles.at(0)->mapTo(history(), QPoint(bubbles.at(0)->width(), 0)).x();
        const int assistantLeft = bubbles.at(1)->mapTo(history(), QPoint(0, 0)).x();
        QCOMPARE(userRight, history()->width());
        QCOMPARE(assistantLeft, 0);
        // A bubble of the user also keeps at least bubbleMargin free on its left, so that the two
        // sides can be told apart.
        QVERIFY(bubbles.at(0)->mapTo(history(), QPoint(0, 0)).x() >= ExplanationConversationHistory::bubbleMargin);
        // The undecodable picture shows nothing; the good one its thumbnail with its name.
        const QList<ConversationThumbnail*> thumbnails = bubbles.at(0)->findChildren<ConversationThumbnail*>();
        // Unlike the composer, which keeps a hidden thumbnail next to the remove button, the
        // history makes none for a picture it cannot decode.
        QCOMPARE(thumbnails.size(), 1);
        QCOMPARE(thumbnails.first()->toolTip(), QStringLiteral("one.jpg"));
        // The 320 by 240 picture is drawn at a fifth of its size, which keeps its 4:3 shape.
        QCOMPARE(thumbnails.first()->size(), QSize(64, 48));
    }

    void renderOfACardWithAConversation_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }

    void renderOfACardWithAConversation()
    {
        QFETCH(Appearance, appearance);
        auto model = open(SelectionAction::explain);
        // Forced on this view, so each row gives the same picture whatever theme the desktop uses.
        VeltoTheme::setForcedAppearance(m_view.get(), appearance);
        m_view->resize(500, 620);
        // The turns cover what a reader should see: a question with a wide and a tall picture, a
        // question with text alone, and replies long enough to wrap.
        model->setConversation({
            ExplanationMessage::make(Role::user, QStringLiteral("What is this keyboard in the photo?"),
                                     {photo(QStringLiteral("keyboard.jpg"), QColor(90, 90, 100)),
                                      photo(QStringLiteral("keys.jpg"), QColor(150, 60, 60), {240, 320})}),
            ExplanationMessage::make(Role::assistant,
                                     QStringLiteral("It is a mechanical keyboard with a US layout; the pangram is a "
                                                    "quick way to try every key on it.")),
            ExplanationMessage::make(Role::user, QStringLiteral("Is there a pangram in Chinese?")),
            ExplanationMessage::make(Role::assistant, QStringLiteral("Not in the same sense: Chinese is not written "
                                                                      "with an alphabet.")),
        });
        model->setPendingAttachments({photo(QStringLiteral("sign.jpg"), QColor(200, 120, 40)),
                                      photo(QStringLiteral("street.jpg"), QColor(40, 120, 200), {200, 300})});
        model->setConversationDraft(QStringLiteral("And what about this sign?"));
        // The scroll range depends on the height of the new bubbles, so the layout has to run
        // before the maximum is read.
        QApplication::processEvents();
        // Scrolled to the end, where the conversation is.
        if (QScrollBar* bar = m_view->body()->verticalScrollBar())
            bar->setValue(bar->maximum());
        // Lets the view take its scrolled position before it is drawn into the image.
        QApplication::processEvents();
        const QImage image = m_view->grab().toImage();
        const QString name = QStringLiteral("conversation-card-%1.png")
                                 .arg(appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // Light and dark are saved under different names, so the second row does not overwrite the
        // first.
        QVERIFY(image.save(TestFiles::artifactPath(name)));
        QCOMPARE(history()->bubbles().size(), 4);
        QCOMPARE(composer()->chips().size(), 2);
        // The question box is drawn on the text surface of its appearance.
        const QPoint inBox = composer()->questionBox()->mapTo(m_view.get(), QPoint(4, composer()->questionBox()->height() / 2));
        // The theme colour has one value for each appearance; it is resolved for the forced one,
        // not for the application's.
        const QColor surface = VeltoTheme::textSurface().resolve(appearance);
        // The point is in logical pixels, the image in device pixels. At a ratio of 2 the point
        // (4, 30) is found at (8, 60); without the factor the sample could fall outside the box.
        const QColor drawn = image.pixelColor(inBox * image.devicePixelRatio());
        // Lightness runs from 0 to 255. A difference below 40 allows for blending, yet still tells
        // a dark surface from a light one.
        QVERIFY2(std::abs(drawn.lightness() - surface.lightness()) < 40,
                 qPrintable(QStringLiteral("%1 vs %2").arg(drawn.name(), surface.name())));
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates before it runs the private slots as tests.
QTEST_MAIN(TestConversationViews)
#include "tst_ConversationViews.moc"
