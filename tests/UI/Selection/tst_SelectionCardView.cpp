// The result card's view for every kind and state of card, and its dictionary and comparison
// sections, driven through a card controller on an engine whose replies the test releases.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Platform/Services.h"
#include "Platform/SpeechSynthesizer.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Selection/DictionaryResultSection.h"
#include "UI/Selection/MultiEngineCompareSection.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Selection/SelectionCardView.h"
#include "Util/Localization.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"
#include "support/SelectionCardRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace CardFixtures;
using State = SelectionCardModel::State;

namespace {

// Uses isVisibleTo, which asks whether the widget would be visible if root were, so it gives the
// right answer for the many views here that are built without being put on screen. A null part
// counts as not shown, which lets callers pass accessors that may return nothing.
bool shown(const QWidget* widget, const QWidget* root)
{
    return widget && widget->isVisibleTo(root);
}

// "+" shown and enabled, "-" shown and disabled, "." absent, for each part in order.
QString controls(const SelectionCardView& view, const QList<QWidget*>& parts)
{
    QString out;
    // Visibility is decided first, so a hidden part yields "." whatever its enabled state.
    // isEnabledTo also looks at the parents between the part and the view, so a button inside a
    // disabled footer reads "-" even if it was not disabled itself. A pin, speaker and close group
    // with the speaker off comes out as "+-+".
    for (QWidget* part : parts)
        out += !shown(part, &view) ? QLatin1Char('.') : (part->isEnabledTo(const_cast<SelectionCardView*>(&view)) ? QLatin1Char('+') : QLatin1Char('-'));
    return out;
}

// Collects fullText(), the string before any shortening to fit, from the visible descendants of
// root. With no name given findChildren matches them regardless of object name. The root itself is
// not searched and must not be null. The list follows the order of the widget tree, and the
// heading checks rely on that.
QStringList texts(const QWidget* root, const QString& name = QString())
{
    QStringList out;
    for (const CardParts::Text* text : root->findChildren<CardParts::Text*>(name)) {
        if (text->isVisibleTo(root))
            out << text->fullText();
    }
    return out;
}

// Fills both phonetics and all four lists so that a section built from it has something to draw
// for each. The US and UK phonetics are the same on purpose of comparison: a test has to tell the
// two buttons apart by label or language, not by the sound shown.
DictionaryEntry sampleEntry()
{
    DictionaryEntry entry;
    entry.word = QStringLiteral("run");
    entry.phoneticUS = QStringLiteral("/rʌn/");
    entry.phoneticUK = QStringLiteral("/rʌn/");
    entry.definitions = {{QStringLiteral("v."), {QStringLiteral("跑"), QStringLiteral("奔"), QStringLiteral("运行")}}};
    entry.phrases = {{QStringLiteral("run out"), QStringLiteral("用完")}};
    entry.examples = {{QStringLiteral("I run every day."), QStringLiteral("我每天跑步。")}};
    entry.synonyms = {QStringLiteral("sprint"), QStringLiteral("dash")};
    entry.sourceLabel = QStringLiteral("AI dictionary");
    return entry;
}

} // namespace

// QObject has to stay the first base for moc to accept the class. The rig is a private base that
// supplies the controller, the engine and card(), and init() wires them anew before each test
// function and each data row, so no card carries over from one to the next.
class TestSelectionCardView : public QObject, CardFixtures::CardRig {
    Q_OBJECT

    std::shared_ptr<Platform::FakeSpeechService> m_speech;
    // The write target given to writable snapshots. The test keeps its own pointer so it can read
    // what was written and decide when a pending write ends.
    std::shared_ptr<FakeSession> m_session;


    // Runs the action through the controller, as the program would, and returns the resulting
    // active model. The engine does not reply on its own, so the card stays in loading until the
    // test answers or fails the call. With canWrite false the snapshot gets no session either,
    // which is how the read-only card is made.
    std::shared_ptr<SelectionCardModel> open(SelectionAction action, const QString& text = QStringLiteral("a long sentence here"),
                                             bool canWrite = true)
    {
        card().perform(snapshotOf(text, canWrite, canWrite ? m_session : nullptr), action);
        return card().activeModel();
    }

    // Answers the newest engine call, so at least one call must have been made. After a retry that
    // is the rerun, not the call that failed. Where a dictionary lookup runs beside the
    // translation, pick the call by kind instead, as dictionaryInTheCard does.
    void settle(const QString& answer) { m_engine->calls.last()->answer(answer); }

private Q_SLOTS:
    // The expected labels are written in English, so the language is fixed once before the first
    // test rather than taken from the machine.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void init()
    {
        // The reset comes before the settings below; done after them, it would take away the
        // values they set.
        m_keychain = PreferencesSandbox::reset();
        // These settings live in a shared object that outlasts a single test. Setting them here
        // keeps the dictionary mode switched on by one test from adding a lookup to the next, and
        // gives the picker a known starting language.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        AppSettings::shared().setAutoDictionaryMode(false);
        AppSettings::shared().setMultiEngineCompareEnabled(false);
        wireCard();
        m_session = std::make_shared<FakeSession>();
        m_speech = std::make_shared<Platform::FakeSpeechService>();
        // The fake records what would be spoken, so the speaker tests can count and read the
        // requests without any sound.
        Platform::Services::install<Platform::SpeechService>(m_speech);
        // The clipboard is shared beyond this object, so a text left by an earlier test could
        // otherwise make a copy check pass without a copy.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // The controller is dropped before the engine it drives. Views built on card() are locals
        // of the test functions and are already gone by now.
        m_controller.reset();
        m_engine.reset();
    }

    // What each kind of card shows in its header, language row and footer, and which of those
    // controls take clicks: pin, speaker, close | picker, page-source button | retry, copy,
    // explain, compare, write row.
    void controlsByKindAndState_data()
    {
        // The three groups in the expected string follow the order given above. In "+-+|+.|.--+-"
        // the pin and close take clicks but the speaker does not; the picker is there without a
        // page-source button; retry is absent, copy and explain are disabled, compare is enabled
        // and the write row is disabled.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("header");
        QTest::newRow("translate, loading") << "translate" << "loading" << "+-+|+.|.--+-" << "Translation:character.bubble";
        QTest::newRow("translate, done") << "translate" << "done" << "+++|+.|.++++" << "Translation:character.bubble";
        // A failed card swaps copy, explain and compare for retry, while the write row stays in
        // place but disabled.
        QTest::newRow("translate, failed") << "translate" << "failed" << "+-+|+.|+...-" << "Translation:character.bubble";
        // Differs from the plain done row in its last sign: without a writable selection the write
        // row is absent, not just disabled.
        QTest::newRow("translate, read-only") << "translate-ro" << "done" << "+++|+.|.+++." << "Translation:character.bubble";
        QTest::newRow("replace, done") << "replace" << "done" << "+++|+.|.++++" << "Replace preview:arrow.triangle.2.circlepath";
        // Polish has no target language, so both places in the middle group are empty, and its
        // footer keeps copy and the write row without explain or compare.
        QTest::newRow("polish, done") << "polish" << "done" << "+++|..|.+..+" << "Polish results:sparkles";
        QTest::newRow("summarize, loading") << "summarize" << "loading" << "+-+|..|.-..." << "Summary of excerpts:text.alignleft";
        // A finished summary is ready for questions: the composer replaces its footer.
        QTest::newRow("summarize, done") << "summarize" << "done" << "+++|..|....." << "Summary of excerpts:text.alignleft";
        QTest::newRow("explain, done") << "explain" << "done" << "+++|..|....." << "Explain:questionmark.circle";
        QTest::newRow("custom, done") << "custom" << "done" << "+++|..|....." << "Ask a pirate:flag";
        QTest::newRow("page summary") << "page" << "done" << "+++|.+|....." << "Page summary:text.alignleft";
    }

    void controlsByKindAndState()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(QString, expected);
        QFETCH(QString, header);
        std::shared_ptr<SelectionCardModel> model;
        if (kind == QLatin1String("custom")) {
            // A custom action has no raw value to look up, so it takes its own entry point. Its
            // title and icon are what the header is expected to show.
            CustomSelectionAction action;
            action.title = QStringLiteral("Ask a pirate");
            action.icon = QStringLiteral("flag");
            action.prompt = QStringLiteral("Say it like a pirate");
            card().performCustom(snapshotOf(QStringLiteral("hello")), action);
            model = card().activeModel();
        } else if (kind == QLatin1String("page")) {
            // The page card is built by hand and bypasses the controller, so no engine call
            // belongs to it. That is why its done state is set through the model further down and
            // not through settle().
            model = std::make_shared<SelectionCardModel>(QStringLiteral("The page"), SelectionAction::summarize, false);
            model->setIsPageSummary(true);
        } else {
            // Cuts the kind at the first dash, so "translate-ro" runs the action "translate" and
            // the suffix only decides whether the snapshot is writable. The value() call throws if
            // a row names an action that does not exist.
            const QString action = kind.section(QLatin1Char('-'), 0, 0);
            model = open(SelectionAction::fromRawValue(action).value(), QStringLiteral("a long sentence here"),
                         !kind.endsWith(QLatin1String("-ro")));
        }
        // "loading" has no branch here: leaving the engine call unanswered is what keeps the card
        // in that state.
        if (state == QLatin1String("done")) {
            if (kind == QLatin1String("page")) {
                model->setTranslation(QStringLiteral("The summary"));
                model->setState(State::done);
            } else {
                settle(QStringLiteral("The result"));
            }
        } else if (state == QLatin1String("failed")) {
            m_engine->calls.last()->fail(QStringLiteral("The engine is down"));
        }
        // The view is created after the model has reached its state, so this test covers what a
        // new view draws from the model. Reacting to later changes is covered by the tests that
        // build the view first.
        const SelectionCardView view(model, card());
        QCOMPARE(view.title() + QLatin1Char(':') + view.icon(), header);
        QCOMPARE(view.dragArea()->title(), view.title());
        // The lists must keep the order used in the data table, since a sign is matched to its
        // part by position alone.
        const QString got = controls(view, {view.pinButton(), view.speakerButton(), view.closeButton()}) + QLatin1Char('|')
            + controls(view, {view.targetPicker(), view.pageSourceButton()}) + QLatin1Char('|')
            + controls(view, {view.retryButton(), view.copyButton(), view.explainButton(), view.compareButton(),
                              view.writeRow()});
        QCOMPARE(got, expected);
        QCOMPARE(shown(view.replaceHint(), &view), kind == QLatin1String("replace"));
        // Expected from the model and not from the table, so the composer has to agree with
        // conversationReady() for every row.
        QCOMPARE(shown(view.composerPlace(), &view), model->conversationReady());
        // Cards that show the composer have their copy button hidden, so its title is checked just
        // for the rows where it can be seen.
        if (shown(view.copyButton(), &view))
            QCOMPARE(view.copyButton()->currentTitle(),
                     kind == QLatin1String("summarize") ? QStringLiteral("Copy summary") : QStringLiteral("Copy translation"));
    }

    // The source block: "No text selected yet", three lines until expanded; a page summary keeps
    // it behind the language-row toggle, at up to eight lines and without an expand button.
    void sourceBlock()
    {
        // An empty selection still makes a card. The expand button is present even though the
        // placeholder fits on one line.
        card().perform(snapshotOf(QString()), SelectionAction::translate);
        {
            const SelectionCardView view(card().activeModel(), card());
            QCOMPARE(view.sourceText()->fullText(), QStringLiteral("No text selected yet"));
            QVERIFY(shown(view.expandSourceButton(), &view));
        }

        auto page = std::make_shared<SelectionCardModel>(QStringLiteral("The whole page text"), SelectionAction::summarize, false);
        page->setIsPageSummary(true);
        SelectionCardView view(page, card());
        QVERIFY(!shown(view.sourceBlock(), &view));
        QVERIFY(!shown(view.resultLabel(), &view));
        QCOMPARE(view.pageSourceButton()->text(), QStringLiteral("View original text"));
        // The click flips showPageSource(), and the source block and the button's own label follow
        // at once, with no event loop turn in between.
        view.pageSourceButton()->click();
        QVERIFY(view.showPageSource());
        QVERIFY(shown(view.sourceBlock(), &view));
        QVERIFY(!shown(view.expandSourceButton(), &view));
        QCOMPARE(view.pageSourceButton()->text(), QStringLiteral("Close the original text"));

        // The limits, measured on a narrow card with a long text.
        QStringList words;
        // Two hundred words are far more than eight lines can hold at the width used below, so
        // both limits are really reached and the text has to be cut.
        for (int i = 0; i < 200; ++i)
            words << QStringLiteral("word%1").arg(i);
        auto longCard = std::make_shared<SelectionCardModel>(words.join(QLatin1Char(' ')), SelectionAction::summarize, false);
        longCard->setIsPageSummary(true);
        SelectionCardView pageView(longCard, card());
        pageView.pageSourceButton()->click();
        pageView.resize(420, 600);
        pageView.show();
        // Wrapping depends on the real width, which is settled by showing the window and laying it
        // out. The earlier checks asked just for visibility and could do without this.
        QVERIFY(QTest::qWaitForWindowExposed(&pageView));
        const QFontMetrics metrics(pageView.sourceText()->font());
        // text() is the shortened string on display and ends in an ellipsis once cut, while
        // fullText() keeps the whole. The check retries because the cut may follow the layout
        // after a few events.
        QTRY_VERIFY(pageView.sourceText()->text().endsWith(QChar(0x2026)));
        // Turns a height into a number of lines. Rounding absorbs a pixel or two of difference: a
        // height of 129 with a line spacing of 16 gives 8.06 and counts as 8.
        const int pageLines = qRound(double(pageView.sourceText()->heightForWidth(pageView.sourceText()->width()))
                                     / metrics.lineSpacing());
        QCOMPARE(pageLines, SelectionCardView::pageSummarySourceLines);

        card().perform(snapshotOf(words.join(QLatin1Char(' '))), SelectionAction::translate);
        SelectionCardView translateView(card().activeModel(), card());
        translateView.resize(420, 600);
        translateView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&translateView));
        CardParts::Text* source = translateView.sourceText();
        // Measures anew at each call, so the retrying comparison below can wait for the layout and
        // the same lambda serves after expanding. It uses the metrics taken from the page card's
        // source text and so relies on both cards using the same font there.
        auto lines = [&] { return qRound(double(source->heightForWidth(source->width())) / metrics.lineSpacing()); };
        QTRY_COMPARE(lines(), SelectionCardView::collapsedSourceLines);
        QCOMPARE(translateView.expandSourceButton()->text(), QStringLiteral("Expand the original text"));
        translateView.expandSourceButton()->click();
        // Expanded, the displayed string equals the whole source, so nothing is cut any more.
        QCOMPARE(source->text(), words.join(QLatin1Char(' ')));
        // More than eight lines shows that expanding lifts the limit altogether and does not
        // merely move to the larger page-summary limit.
        QVERIFY(lines() > 8);
        QCOMPARE(translateView.expandSourceButton()->text(), QStringLiteral("Close the original text"));
    }

    // A failure shows its message (or the fallback) and only "Try again", which reruns the card;
    // an error under a done result (a failed write) is a line of its own under the result.
    void failuresAndErrors()
    {
        const auto model = open(SelectionAction::translate);
        m_engine->calls.last()->fail(QStringLiteral("The engine is down"));
        SelectionCardView view(model, card());
        QVERIFY(shown(view.failureText(), &view));
        QCOMPARE(view.failureText()->fullText(), QStringLiteral("The engine is down"));
        QCOMPARE(view.retryButton()->text(), QStringLiteral("Try again"));
        QCOMPARE(view.retryButton()->symbol(), QStringLiteral("arrow.clockwise"));
        // The state stays failed while the message is taken away, which is what brings up the
        // fallback text. The view is already built, so this also shows that it follows the model.
        model->setError(std::nullopt);
        QCOMPARE(view.failureText()->fullText(), QStringLiteral("Translation failed, please select text again."));
        const int calls = int(m_engine->calls.size());
        // Retry makes exactly one more engine call and puts the same model back into loading; no
        // new card is opened, so the view stays attached to it.
        view.retryButton()->click();
        QCOMPARE(m_engine->calls.size(), calls + 1);
        QCOMPARE(model->state(), State::loading);
        QVERIFY(!shown(view.failureText(), &view));
        QVERIFY(shown(view.progressRow(), &view));
        QCOMPARE(view.progressText()->fullText(), QStringLiteral("Processing…"));

        // Answers the rerun. The state decides where an error goes: the same field that filled the
        // failure text in a failed card goes to the error line when the card is done, and the
        // result stays readable.
        settle(QStringLiteral("Die Antwort"));
        model->setError(QStringLiteral("The write failed"));
        QVERIFY(shown(view.resultText(), &view));
        QVERIFY(!shown(view.failureText(), &view));
        QVERIFY(shown(view.errorLine(), &view));
        QCOMPARE(view.errorLine()->fullText(), QStringLiteral("The write failed"));
    }

    // A streaming answer shows the text so far under "Generating…".
    void streamingAnswer()
    {
        const auto model = open(SelectionAction::explain);
        SelectionCardView view(model, card());
        QVERIFY(!shown(view.resultText(), &view));
        QCOMPARE(view.progressText()->fullText(), QStringLiteral("Processing…"));
        // The first piece is drawn immediately, which switches the label from "Processing…" to
        // "Generating…". Later pieces are held back, as the loop below shows.
        m_engine->calls.last()->stream(QStringLiteral("The first words"));
        QVERIFY(shown(view.resultText(), &view));
        QCOMPARE(view.resultText()->fullText(), QStringLiteral("The first words"));
        QCOMPARE(view.progressText()->fullText(), QStringLiteral("Generating…"));
        QVERIFY(!shown(view.footer(), &view));

        // A long answer: the pieces that arrive together are drawn together, appended to what
        // is shown, and the hidden editor is not filled with each of them.
        QString expected = QStringLiteral("The first words");
        // The loop never returns to the event loop, so all 400 pieces arrive together from the
        // view's side.
        for (int i = 0; i < 400; ++i) {
            const QString piece = QStringLiteral(" w%1").arg(i);
            m_engine->calls.last()->stream(piece);
            expected += piece;
        }
        // The model has the full text right away while the view still shows the first words.
        // Drawing per piece would fail the second comparison; the retrying one then lets events
        // run until the view has caught up.
        QCOMPARE(model->translation(), expected);
        QCOMPARE(view.resultText()->fullText(), QStringLiteral("The first words"));
        QTRY_COMPARE(view.resultText()->fullText(), expected);
        // Compares what the text document really holds, not just the string recorded for it, so an
        // appended piece that was lost or doubled would be noticed.
        QCOMPARE(view.resultText()->toPlainText(), expected);
        QVERIFY(view.editor()->toPlainText().isEmpty());
    }

    // The write row takes clicks only once the card is done with a result that is not blank;
    // while the write runs the whole footer is disabled and the spinner turns.
    void writeRowAndWriting()
    {
        const auto model = open(SelectionAction::translate);
        SelectionCardView view(model, card());
        QVERIFY(shown(view.writeRow(), &view));
        QVERIFY(!view.writeRow()->isEnabled());
        // The answer finishes the card, but it is made of blanks, so being done is not enough to
        // enable the write row. Replacing the text on the same card is then enough, without
        // another engine reply.
        settle(QStringLiteral("  \n "));
        QVERIFY(!view.writeRow()->isEnabled());
        model->setTranslation(QStringLiteral("Die Antwort"));
        QVERIFY(view.writeRow()->isEnabled());
        QCOMPARE(view.insertButton()->text(), QStringLiteral("Insert below"));
        QVERIFY(!shown(view.writeSpinner(), &view));

        // The session keeps the write pending until the test answers it, which holds the card in
        // writing() long enough to look at the disabled footer and the spinner.
        view.replaceButton()->click();
        QCOMPARE(m_session->writes, 1);
        QCOMPARE(m_session->written, QStringLiteral("Die Antwort"));
        QVERIFY(model->writing());
        QVERIFY(shown(view.writeSpinner(), &view));
        // isEnabled() takes the parents into account, so this holds whether the buttons or the
        // footer around them is disabled. The object name in the message tells which part failed.
        for (QWidget* part : QList<QWidget*>{view.copyButton(), view.explainButton(), view.compareButton(),
                                              view.replaceButton(), view.insertButton()})
            QVERIFY2(!part->isEnabled(), qPrintable(part->objectName()));
        QVERIFY(!view.targetPicker()->isEnabled());

        // Ending the write does not bring back the state before it: the write row and the edit
        // button are gone, the picker stays disabled, and a message takes their place, so the card
        // offers no second write.
        m_session->pending->answer(QString());
        QVERIFY(!model->writing());
        QVERIFY(!shown(view.writeSpinner(), &view));
        QVERIFY(!shown(view.writeRow(), &view));
        QVERIFY(!shown(view.editButton(), &view));
        QVERIFY(!view.targetPicker()->isEnabled());
        QVERIFY(shown(view.writeMessageRow(), &view));
        QCOMPARE(view.writeMessageText()->fullText(), SelectionCardController::replacedMessage());
    }

    // Only the user's choice of another language reruns the card, for that language.
    void targetPicker()
    {
        const auto model = open(SelectionAction::translate);
        settle(QStringLiteral("苹果"));
        SelectionCardView view(model, card());
        QComboBox* picker = view.targetPicker();
        QCOMPARE(picker->width(), SelectionCardView::pickerWidth);
        QCOMPARE(picker->count(), TargetLanguage::catalog().size());
        QCOMPARE(picker->currentData().toString(), QStringLiteral("zh-Hans"));
        const int calls = int(m_engine->calls.size());

        // Emitting activated stands in for a choice made in the list. Choosing the language
        // already set must neither call the engine nor leave the done state.
        picker->activated(picker->findData(QStringLiteral("zh-Hans")));
        QCOMPARE(m_engine->calls.size(), calls);
        QCOMPARE(model->state(), State::done);

        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so
        // the signal is sent by hand once the index has moved.
        picker->setCurrentIndex(picker->findData(QStringLiteral("ja")));
        picker->activated(picker->currentIndex());
        QCOMPARE(model->targetLanguageCode(), QStringLiteral("ja"));
        QCOMPARE(m_engine->calls.size(), calls + 1);
        QCOMPARE(m_engine->calls.last()->target.code, QStringLiteral("ja"));
        QCOMPARE(model->state(), State::loading);
    }

    // Editing the result, dragging the header and the pin button all pin the card; the pin
    // button also unpins it.
    void pinning()
    {
        const auto model = open(SelectionAction::translate);
        settle(QStringLiteral("Die Antwort"));
        SelectionCardView view(model, card());
        view.resize(460, 480);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QCOMPARE(view.pinButton()->toolTip(), QStringLiteral("Fixed result floating layer"));
        view.pinButton()->click();
        QVERIFY(model->isPinned());
        QCOMPARE(view.pinButton()->symbol(), QStringLiteral("pin.fill"));
        QCOMPARE(view.pinButton()->toolTip(), QStringLiteral("Unpin: Click outside to collapse"));
        view.pinButton()->click();
        QVERIFY(!model->isPinned());

        QCOMPARE(view.editButton()->text(), QStringLiteral("Edit translation"));
        view.editButton()->click();
        QVERIFY(model->isPinned());
        QVERIFY(shown(view.editor(), &view));
        QVERIFY(!shown(view.resultText(), &view));
        QCOMPARE(view.editButton()->text(), QStringLiteral("Complete editing"));
        // Typing reaches the model at once and does not wait for "Complete editing", so copying or
        // writing during an edit would use the new text.
        view.editor()->setPlainText(QStringLiteral("Meine Antwort"));
        QCOMPARE(model->translation(), QStringLiteral("Meine Antwort"));
        // The pin set by starting the edit is taken off first. Otherwise the next check would pass
        // on the old pin and would not show that finishing an edit pins as well.
        model->setIsPinned(false);
        view.editButton()->click();
        QVERIFY(model->isPinned());
        QVERIFY(!shown(view.editor(), &view));
        QCOMPARE(view.resultText()->fullText(), QStringLiteral("Meine Antwort"));

        // Unpinned again for the same reason, so that the drag alone has to set the pin.
        model->setIsPinned(false);
        QWidget* surface = view.dragArea()->dragView();
        const QPoint local(surface->width() / 2, surface->height() / 2);
        const QPointF start = QPointF(surface->mapToGlobal(local));
        // Works out the local position from the surface's current place for every event, because
        // the window may have moved with the drag. The global position is the fixed reference. On
        // release the button set is empty, since Qt reports the buttons still held after the
        // event.
        auto send = [surface](QEvent::Type type, Qt::MouseButtons buttons, const QPointF& global) {
            const QPointF at = global - QPointF(surface->mapToGlobal(QPoint()));
            QMouseEvent event(type, at, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, start);
        send(QEvent::MouseMove, Qt::LeftButton, start + QPointF(40, 25));
        send(QEvent::MouseButtonRelease, Qt::NoButton, start + QPointF(40, 25));
        QVERIFY(model->isPinned());
    }

    // The copy button copies the result as it is when pressed, not as it was drawn; the speaker
    // reads the result once the card is done.
    void copyAndSpeak()
    {
        const auto model = open(SelectionAction::translate);
        SelectionCardView view(model, card());
        QVERIFY(!view.speakerButton()->isEnabled());
        settle(QStringLiteral("Die Antwort"));
        // Changed after the answer was drawn, so a button that kept the text from an earlier
        // moment would copy or speak the wrong one.
        model->setTranslation(QStringLiteral("Die geänderte Antwort"));
        view.copyButton()->button()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Die geänderte Antwort"));
        QCOMPARE(view.copyButton()->currentTitle(), QStringLiteral("Copied"));

        QVERIFY(view.speakerButton()->isEnabled());
        view.speakerButton()->click();
        const QList<Platform::FakeSpeechService::Event> spoken = m_speech->spoken();
        QCOMPARE(spoken.size(), 1);
        QCOMPARE(spoken.first().text, QStringLiteral("Die geänderte Antwort"));
    }

    // The footer's comparison button shows the section and tints itself; the section's adopt
    // button makes the row's text the result.
    void comparisonInTheCard()
    {
        const auto model = open(SelectionAction::translate);
        settle(QStringLiteral("苹果"));
        SelectionCardView view(model, card());
        QVERIFY(!view.comparisonSection());
        // The section does not exist until asked for, and the second click further down takes it
        // away again, so comparisonSection() has to be fetched anew and tested for null.
        view.compareButton()->click();
        QVERIFY(view.comparisonSection());
        QVERIFY(view.compareButton()->property("tinted").toBool());
        QVERIFY(view.comparisonSection()->canAdopt());
        QWidget* row = view.comparisonSection()->row(ProviderID::openAI);
        QVERIFY(row);
        auto* adopt = row->findChild<QPushButton*>(QStringLiteral("adopt"));
        QVERIFY(adopt);
        // The row holds the same text as the result. Editing the result first makes adoption
        // visible: it has to go from "edited" back to the row's "苹果".
        model->setTranslation(QStringLiteral("edited"));
        adopt->click();
        QCOMPARE(model->translation(), QStringLiteral("苹果"));
        view.compareButton()->click();
        QVERIFY(!view.comparisonSection());
        QVERIFY(!view.compareButton()->property("tinted").toBool());
    }

    // The dictionary section follows the card: searching, then the entry; a failed lookup takes
    // it away without a word.
    void dictionaryInTheCard()
    {
        // Set before the card is opened, because the lookup starts along with it. The text is the
        // single word "apple" in place of the usual sentence.
        AppSettings::shared().setAutoDictionaryMode(true);
        const auto model = open(SelectionAction::translate, QStringLiteral("apple"));
        SelectionCardView view(model, card());
        QVERIFY(view.dictionarySection());
        QCOMPARE(texts(view.dictionarySection(), QStringLiteral("searching")),
                 QStringList{"Searching for phonetic symbols and dictionary definitions..."});
        // Selects the lookup by its kind, since the translation has a call of its own on the same
        // engine and the newest call could be either.
        m_engine->callsOf(QStringLiteral("dictionary")).last()->fail(QStringLiteral("nothing"));
        QVERIFY(!view.dictionarySection());
        QVERIFY(!shown(view.errorLine(), &view));

        // An entry set later brings the section back even after a failed lookup. The button speaks
        // the entry's word, "run", and not the selected "apple".
        model->setDictionaryEntry(sampleEntry());
        QVERIFY(view.dictionarySection());
        view.dictionarySection()->britishButton()->click();
        QCOMPARE(m_speech->spoken().size(), 1);
        QCOMPARE(m_speech->spoken().first().text, QStringLiteral("run"));
    }

    // ---- The sections on their own

    void dictionarySectionStates()
    {
        // Records what the hook is given. It is declared before the sections, which hold a hook
        // referring to it, and so outlives them.
        QList<std::pair<QString, std::optional<QString>>> spoken;
        auto hook = [&spoken](const QString& text, std::optional<QString> language) { spoken.append({text, language}); };

        const DictionaryResultSection loading(std::nullopt, true, hook);
        QVERIFY(loading.findChild<QWidget*>(QStringLiteral("searching")));
        QVERIFY(!loading.findChild<QWidget*>(QStringLiteral("sourceLabel")));

        // With neither an entry nor a lookup under way, just the section's title remains.
        const DictionaryResultSection empty(std::nullopt, false, hook);
        QVERIFY(!empty.findChild<QWidget*>(QStringLiteral("searching")));
        QVERIFY(!empty.findChild<QWidget*>(QStringLiteral("entryCard")));
        QVERIFY(!empty.findChild<QWidget*>(QStringLiteral("sourceLabel")));
        QCOMPARE(texts(&empty), QStringList{"Dictionary definition"});

        // An entry wins over the loading flag.
        const DictionaryResultSection full(sampleEntry(), true, hook);
        QVERIFY(!full.findChild<QWidget*>(QStringLiteral("searching")));
        QVERIFY(full.findChild<QWidget*>(QStringLiteral("entryCard")));
        // The source label is a container and its wording sits in a child, which is why it is read
        // through texts() with the label as root.
        QCOMPARE(texts(full.findChild<QWidget*>(QStringLiteral("sourceLabel"))), QStringList{"AI dictionary"});
        // The displayed meanings are joined with the full-width "；", while the object name checked
        // below joins the same three with a plain ";". A change to one separator does not carry
        // over to the other.
        QCOMPARE(texts(&full, QStringLiteral("meanings")), QStringList{"跑；奔；运行"});
        QCOMPARE(texts(&full, QStringLiteral("heading")),
                 QStringList({"Common combinations", "Bilingual examples", "Synonyms"}));
        QVERIFY(full.findChild<QWidget*>(QStringLiteral("definition:v.|跑;奔;运行")));
        QVERIFY(full.findChild<QWidget*>(QStringLiteral("phrase:run out")));
        QVERIFY(full.findChild<QWidget*>(QStringLiteral("example:I run every day.")));
        QCOMPARE(full.findChildren<QWidget*>(QStringLiteral("synonym")).size(), 2);
        QCOMPARE(full.usButton()->text(), QStringLiteral("US /rʌn/"));
        QCOMPARE(full.britishButton()->text(), QStringLiteral("British /rʌn/"));
        full.usButton()->click();
        full.britishButton()->click();
        QCOMPARE(spoken.size(), 2);
        QCOMPARE(spoken.at(0).first, QStringLiteral("run"));
        // The word is the same for both buttons; the language tag is what makes the two readings
        // differ.
        QCOMPARE(spoken.at(0).second, std::optional(QStringLiteral("en-US")));
        QCOMPARE(spoken.at(1).second, std::optional(QStringLiteral("en-GB")));

        // Only the British phonetic, no lists: one button, no headings.
        DictionaryEntry bare;
        bare.word = QStringLiteral("colour");
        bare.phoneticUK = QStringLiteral("/ˈkʌl.ər/");
        bare.definitions = {{QStringLiteral("n."), {QStringLiteral("颜色")}}};
        bare.sourceLabel = QStringLiteral("System dictionary");
        const DictionaryResultSection lean(bare, false, hook);
        // With no US phonetic the button is not created, so usButton() returns null and callers
        // have to test it before use.
        QVERIFY(!lean.usButton());
        QCOMPARE(lean.britishButton()->text(), QStringLiteral("British /ˈkʌl.ər/"));
        QVERIFY(texts(&lean, QStringLiteral("heading")).isEmpty());
        QVERIFY(!lean.findChild<QWidget*>(QStringLiteral("synonyms")));
    }

    void comparisonSectionRows()
    {
        // One item for each of three outcomes, with adoption allowed below, so that a missing
        // button can be put down to the row's state.
        const QList<EngineComparisonItem> items{
            {ProviderID::openAI, QStringLiteral("LLM"), EngineComparisonItem::State::done(QStringLiteral("一天一苹果"))},
            {ProviderID::deepL, QStringLiteral("DeepL"), EngineComparisonItem::State::failed(QStringLiteral("Quota used up"))},
            {ProviderID::apple, QStringLiteral("System"), EngineComparisonItem::State::loading()},
        };
        QStringList adopted;
        const MultiEngineCompareSection section(items, true, [&adopted](QString text) { adopted << text; });
        auto stateOf = [&section](ProviderID id) { return texts(section.row(id), QStringLiteral("state")); };
        QCOMPARE(stateOf(ProviderID::openAI), QStringList{"一天一苹果"});
        QCOMPARE(stateOf(ProviderID::deepL), QStringList{"Quota used up"});
        QCOMPARE(stateOf(ProviderID::apple), QStringList{"Translation in progress…"});
        // A row without an answer has nothing to adopt or copy, so both buttons are left out
        // instead of being disabled.
        for (ProviderID id : {ProviderID::deepL, ProviderID::apple}) {
            QVERIFY(!section.row(id)->findChild<QPushButton*>(QStringLiteral("adopt")));
            QVERIFY(!section.row(id)->findChild<CopyActionButton*>(QStringLiteral("copy")));
        }
        section.row(ProviderID::openAI)->findChild<QPushButton*>(QStringLiteral("adopt"))->click();
        QCOMPARE(adopted, QStringList{"一天一苹果"});
        auto* copy = section.row(ProviderID::openAI)->findChild<CopyActionButton*>(QStringLiteral("copy"));
        copy->button()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("一天一苹果"));
        QCOMPARE(copy->currentTitle(), QStringLiteral("Copied"));

        // Rows keep the order they are given.
        QLayout* column = section.layout();
        // Positions are read from the section's own layout, so the rows must stay direct items of
        // it for this comparison to mean anything.
        QVERIFY(column->indexOf(section.row(ProviderID::openAI)) < column->indexOf(section.row(ProviderID::deepL)));
        QVERIFY(column->indexOf(section.row(ProviderID::deepL)) < column->indexOf(section.row(ProviderID::apple)));

        // Turning adoption off removes that button alone; the finished answer can still be copied.
        const MultiEngineCompareSection noAdopt({items.first()}, false, [](QString) {});
        QVERIFY(!noAdopt.row(ProviderID::openAI)->findChild<QPushButton*>(QStringLiteral("adopt")));
        QVERIFY(noAdopt.row(ProviderID::openAI)->findChild<CopyActionButton*>(QStringLiteral("copy")));
        const MultiEngineCompareSection unconfigured(
            {{ProviderID::openAI, QStringLiteral("LLM"), EngineComparisonItem::State::unconfigured()}}, true, [](QString) {});
        QCOMPARE(texts(unconfigured.row(ProviderID::openAI), QStringLiteral("state")), QStringList{"Not configured"});
        // An empty list is valid and yields no rows. The pattern finds rows by the "row:" prefix
        // of their object names.
        const MultiEngineCompareSection none({}, true, [](QString) {});
        QVERIFY(none.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^row:"))).isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSelectionCardView)
#include "tst_SelectionCardView.moc"
