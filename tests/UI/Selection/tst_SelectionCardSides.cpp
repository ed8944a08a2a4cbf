// The result card's side work on an engine whose replies the test releases: the engine
// comparison, the dictionary lookup, closing by itself, reading aloud, and where the card goes.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/SpeechSynthesizer.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"
#include "support/SelectionCardRig.h"

#include <QTest>

using namespace CardFixtures;
using Kind = EngineComparisonItem::State::Kind;
using State = SelectionCardModel::State;

namespace {

// The whole frame comes first and the usable part second. Name and scale are the same for each
// screen, as the placement cases vary only the two rectangles.
Platform::Screens::Screen screen(const QRectF& frame, const QRectF& visible)
{
    return {QStringLiteral("screen"), frame, visible, 1};
}

} // namespace

// The controller, the fake engine, panel and bar, card() and wireCard() come from CardRig. init()
// runs before each case and each data row, so the cases do not depend on their order and can
// compare exact numbers of calls. A call stays open until the case answers or fails it, which
// holds the card in its loading state for as long as a check needs.
class TestSelectionCardSides : public QObject, CardFixtures::CardRig {
    Q_OBJECT

    std::shared_ptr<Platform::FakeSpeechService> m_speech;

    // Hands out shared ownership, so a case can keep a card's model and look at it after another
    // card has taken its place.
    std::shared_ptr<SelectionCardModel> active() const { return m_controller->activeModel(); }

    // A translate card for `text` whose translation has arrived, when `answer` is given.
    std::shared_ptr<SelectionCardModel> translateCard(const QString& text, std::optional<QString> answer = {},
                                                      SelectionAction action = SelectionAction::translate)
    {
        card().perform(snapshotOf(text, true, std::make_shared<FakeSession>()), action);
        // last() is the call that perform() has just made. An answer may only be given with an
        // action that translates, as there would be no such call to pick otherwise.
        if (answer)
            m_engine->callsOf(QStringLiteral("translate")).last()->answer(*answer);
        return active();
    }

private Q_SLOTS:
    void init()
    {
        m_keychain = PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        AppSettings::shared().setAutoDictionaryMode(true);
        // Off by default, so that a comparison runs only where a case starts it and the counted
        // requests are its own.
        AppSettings::shared().setMultiEngineCompareEnabled(false);
        // The settings above are in place before the card is wired; a case that needs others
        // changes them before its perform().
        wireCard();
        m_speech = std::make_shared<Platform::FakeSpeechService>();
        Platform::Services::install<Platform::SpeechService>(m_speech);
    }

    void cleanup()
    {
        // The controller goes before the test lets go of the engine it works on.
        m_controller.reset();
        m_engine.reset();
    }

    // ---- Engine comparison

    // A finished card's own result is the chat engine's row at once, with no request; a card
    // still running asks the engine, and an engine without configuration gets no task at all.
    void comparisonRowFromTheCard_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("configured");
        // The kind travels as an int, which needs no metatype registration and is printed when a
        // comparison fails.
        QTest::addColumn<int>("expectedKind");
        QTest::addColumn<int>("requests");
        QTest::newRow("done card") << true << true << int(Kind::done) << 0;
        // The row copies the card's own translation, so the missing configuration does not matter:
        // it is done, with no request.
        QTest::newRow("done card, engine unconfigured") << true << false << int(Kind::done) << 0;
        QTest::newRow("running card") << false << true << int(Kind::loading) << 1;
        // Here there is no result to copy and no engine to ask, so the row says unconfigured at
        // once instead of loading for ever.
        QTest::newRow("running card, engine unconfigured") << false << false << int(Kind::unconfigured) << 0;
    }

    void comparisonRowFromTheCard()
    {
        QFETCH(bool, finished);
        QFETCH(bool, configured);
        QFETCH(int, expectedKind);
        QFETCH(int, requests);
        if (!configured)
            m_engine->unconfigured = {ProviderID::openAI};
        // A missing answer leaves the translation open, and that is what makes the card a running
        // one when the comparison is switched on.
        const auto model = translateCard(QStringLiteral("an apple a day"),
                                         finished ? std::optional(QStringLiteral("一天一苹果")) : std::nullopt);
        card().toggleMultiEngineCompare(model);
        QVERIFY(model->showMultiEngine());
        // Switching the comparison on by hand also pins the card, so a click elsewhere does not
        // close it.
        QVERIFY(model->isPinned());
        QCOMPARE(model->engineComparisons().size(), 1);
        const EngineComparisonItem row = model->engineComparisons().first();
        QCOMPARE(row.id, ProviderID(ProviderID::openAI));
        QCOMPARE(row.displayName, QStringLiteral("LLM"));
        QCOMPARE(int(row.state.kind()), expectedKind);
        if (finished)
            QCOMPARE(row.state.text(), QStringLiteral("一天一苹果"));
        QCOMPARE(m_engine->callsOf(QStringLiteral("single openAI")).size(), requests);
        // The task slot is filled only when a request was really sent; a row that was settled at
        // once leaves it empty.
        QCOMPARE(card().compareTask.task.has_value(), requests > 0);
    }

    // The row takes the engine's answer or its failure; hiding and showing it again runs nothing.
    void comparisonRowFinishesOnce()
    {
        const auto model = translateCard(QStringLiteral("an apple a day"));
        card().toggleMultiEngineCompare(model);
        // The list is taken while its one call is open, and the failure below is sent through that
        // same call.
        const auto single = m_engine->callsOf(QStringLiteral("single openAI"));
        QCOMPARE(single.size(), 1);
        QCOMPARE(single.first()->text, QStringLiteral("an apple a day"));
        QCOMPARE(single.first()->target.code, QStringLiteral("zh-Hans"));
        single.first()->fail(QStringLiteral("The engine is down"));
        QCOMPARE(model->engineComparisons().first().state, EngineComparisonItem::State::failed("The engine is down"));

        // This toggle hides the section and keeps its row. The next one shows the same row again,
        // still failed, and the count stays at one request: a failed row is not asked again just
        // by being shown.
        card().toggleMultiEngineCompare(model);
        QVERIFY(!model->showMultiEngine());
        card().toggleMultiEngineCompare(model);
        QVERIFY(model->showMultiEngine());
        QCOMPARE(m_engine->callsOf(QStringLiteral("single openAI")).size(), 1);
        QCOMPARE(model->engineComparisons().first().state.kind(), Kind::failed);
    }

    // A new target (a retry) rebuilds the row for it; the old run's late answer is dropped.
    void newTargetRebuildsTheRow()
    {
        // The translation is never answered in this case, so both runs have to ask the engine and
        // cannot copy a finished result.
        const auto model = translateCard(QStringLiteral("an apple a day"));
        card().toggleMultiEngineCompare(model);
        const auto first = m_engine->callsOf(QStringLiteral("single openAI")).first();
        // Setting the code only changes the model; it is retry() that starts the new runs.
        model->setTargetLanguageCode(QStringLiteral("ja"));
        card().retry(model);
        const auto rebuilt = m_engine->callsOf(QStringLiteral("single openAI"));
        QCOMPARE(rebuilt.size(), 2);
        QCOMPARE(rebuilt.last()->target.code, QStringLiteral("ja"));
        QVERIFY(first->context.isCancelled());
        // Answered although it was cancelled, as a slow engine might do. The row now belongs to
        // the second request, so it must stay loading and not show "stale".
        first->answer(QStringLiteral("stale"));
        QCOMPARE(model->engineComparisons().first().state.kind(), Kind::loading);
        rebuilt.last()->answer(QStringLiteral("一日一個のりんご"));
        QCOMPARE(model->engineComparisons().first().state,
                 EngineComparisonItem::State::done(QStringLiteral("一日一個のりんご")));
    }

    // The comparison starts by itself with the preference on, and not for a card in the bar.
    void automaticComparison()
    {
        AppSettings::shared().setMultiEngineCompareEnabled(true);
        const auto model = translateCard(QStringLiteral("an apple a day"));
        QVERIFY(model->showMultiEngine());
        QCOMPARE(m_engine->callsOf(QStringLiteral("single openAI")).size(), 1);

        // The bar is set to reading before perform(), because that is when the card is put in the
        // bar or in the panel.
        m_bar->reading = true;
        translateCard(QStringLiteral("another sentence here"));
        QVERIFY(card().embedded());
        QVERIFY(!active()->showMultiEngine());
        // Still the one request of the first card: the embedded card added none although the
        // preference is on.
        QCOMPARE(m_engine->callsOf(QStringLiteral("single openAI")).size(), 1);
    }

    // The situation is a key that adoptRules() turns into steps. "loading" has no branch there, as
    // it is the state perform() leaves behind; a misspelt key would therefore run as a loading
    // card without notice.
    void adoptRules_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("loading card") << "loading" << true;
        QTest::newRow("failed card") << "failed" << true;
        QTest::newRow("written card") << "written" << false;
        QTest::newRow("writing card") << "writing" << false;
        QTest::newRow("not the active card") << "replaced" << false;
    }

    // Adopting makes the row's text the result of a done, pinned card; never while or after a
    // write, never on a card that is no longer active.
    void adoptRules()
    {
        QFETCH(QString, situation);
        QFETCH(bool, adopted);
        // Kept by the case, because finishing the write later goes through this session's pending
        // call.
        auto session = std::make_shared<FakeSession>();
        card().perform(snapshotOf(QStringLiteral("an apple a day"), true, session), SelectionAction::translate);
        const auto model = active();
        const auto translating = m_engine->callsOf(QStringLiteral("translate")).last();
        if (situation == QLatin1String("failed")) {
            translating->fail(QStringLiteral("no"));
        } else if (situation == QLatin1String("written") || situation == QLatin1String("writing")) {
            // The card needs a result before it can be written back, so the translation is
            // answered first.
            translating->answer(QStringLiteral("first"));
            card().write(QStringLiteral("first"), WriteBackMode::replaceSelection);
            // Both situations start the same write. "written" also lets it finish, while "writing"
            // leaves it open, so adopting is tried during the write and after it.
            if (situation == QLatin1String("written"))
                session->pending->answer(QString());
        } else if (situation == QLatin1String("replaced")) {
            // A second card becomes the active one, while the model still points to the first, on
            // which adopting is then tried.
            card().perform(snapshotOf(QStringLiteral("something else")), SelectionAction::translate);
        }
        // Taken after the situation is set up, so a refused adoption can be checked as changing
        // neither text nor state. For "written", for example, the text must still be "first".
        const QString before = model->translation();
        const State stateBefore = model->state();
        // In the loading situation the translation is still open here, and adopting makes the card
        // done without waiting for it.
        card().adoptComparison(QStringLiteral("adopted text"), model);
        QCOMPARE(model->translation(), adopted ? QStringLiteral("adopted text") : before);
        QCOMPARE(model->state(), adopted ? State::done : stateBefore);
        if (adopted)
            QVERIFY(model->isPinned());
    }

    // The toggle and the run change nothing on a card that is not the active one, or that does
    // not translate.
    void comparisonOnlyForTheActiveTranslateCard()
    {
        // Finished and then replaced by the second card, so only its not being active can stop the
        // toggle.
        const auto old = translateCard(QStringLiteral("first card"), QStringLiteral("erste"));
        translateCard(QStringLiteral("second card"));
        card().toggleMultiEngineCompare(old);
        QVERIFY(!old->showMultiEngine());
        QVERIFY(old->engineComparisons().isEmpty());

        card().perform(snapshotOf(QStringLiteral("explain me")), SelectionAction::explain);
        // Calls the run directly and not through the toggle, so the run is shown to check the kind
        // of card for itself.
        card().runMultiEngineCompare(active());
        QVERIFY(active()->engineComparisons().isEmpty());
    }

    // ---- Dictionary

    void lookupStartsOnlyForWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("looksUp");
        // Blanks and line ends around the word are trimmed, and the engine is asked for "apple".
        // Inside the text a line break rules the lookup out, as a later row shows.
        QTest::newRow("a word") << " apple\n" << "" << true;
        QTest::newRow("preference off") << "apple" << "off" << false;
        QTest::newRow("card in the reading bar") << "apple" << "embedded" << false;
        QTest::newRow("explain card") << "apple" << "explain" << false;
        QTest::newRow("a sentence") << "I like apples very much" << "" << false;
        QTest::newRow("a line break") << "apple\npie" << "" << false;
        QTest::newRow("a web address") << "https://example.com" << "" << false;
        QTest::newRow("a mail address") << "me@example.com" << "" << false;
        // One full stop is enough to rule out a word that would otherwise be looked up.
        QTest::newRow("punctuation") << "apple." << "" << false;
    }

    void lookupStartsOnlyForWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, situation);
        QFETCH(bool, looksUp);
        if (situation == QLatin1String("off"))
            AppSettings::shared().setAutoDictionaryMode(false);
        // Like the preference above, this has to be set before perform(), which decides there and
        // then whether a lookup starts.
        m_bar->reading = situation == QLatin1String("embedded");
        const SelectionAction action
            = situation == QLatin1String("explain") ? SelectionAction::explain : SelectionAction::translate;
        card().perform(snapshotOf(text), action);
        const auto lookups = m_engine->callsOf(QStringLiteral("dictionary"));
        QCOMPARE(lookups.size(), looksUp ? 1 : 0);
        // The loading flag must agree with the request: set without one, it would never be
        // cleared, as no answer would come.
        QCOMPARE(active()->dictionaryLoading(), looksUp);
        if (looksUp) {
            QCOMPARE(lookups.first()->text, QStringLiteral("apple"));
            QCOMPARE(lookups.first()->target.code, QStringLiteral("zh-Hans"));
        }
    }

    // An entry arrives; a failure ends the loading without a section or a message; a retry looks
    // up again for the new target and drops the old answer.
    void lookupOutcomes()
    {
        const auto model = translateCard(QStringLiteral("apple"), QStringLiteral("苹果"));
        // The fake wraps the answer in an entry, where it becomes the single meaning of the first
        // definition.
        m_engine->callsOf(QStringLiteral("dictionary")).last()->answer(QStringLiteral("a fruit"));
        QVERIFY(!model->dictionaryLoading());
        QVERIFY(model->dictionaryEntry());
        QCOMPARE(model->dictionaryEntry()->definitions.first().meanings, QStringList{"a fruit"});

        model->setTargetLanguageCode(QStringLiteral("ja"));
        card().retry(model);
        // The retry clears the old entry at once and not when the new one arrives, so no entry for
        // the former language stays on show during the lookup.
        QVERIFY(!model->dictionaryEntry());
        QVERIFY(model->dictionaryLoading());
        const auto lookups = m_engine->callsOf(QStringLiteral("dictionary"));
        QCOMPARE(lookups.size(), 2);
        QCOMPARE(lookups.last()->target.code, QStringLiteral("ja"));
        lookups.last()->fail(QStringLiteral("nothing found"));
        QVERIFY(!model->dictionaryLoading());
        QVERIFY(!model->dictionaryEntry());
        QVERIFY(!model->error());
        // The retry has started the translation again as well, and that call is still open. A
        // failed lookup leaves the state to the translation, so the card is loading and not
        // failed.
        QCOMPARE(model->state(), State::loading);

        // A late answer for a card the user has left changes nothing on the new card.
        const auto left = translateCard(QStringLiteral("pear"));
        // The call for "pear" has to be picked now; after the next card, last() would give the one
        // for "plum".
        const auto pending = m_engine->callsOf(QStringLiteral("dictionary")).last();
        translateCard(QStringLiteral("plum"));
        pending->answer(QStringLiteral("late"));
        QVERIFY(!left->dictionaryEntry());
        QVERIFY(!active()->dictionaryEntry());
        // The new card's own lookup is still open, and the late answer must not end its loading
        // either.
        QVERIFY(active()->dictionaryLoading());
    }

    // ---- Closing by itself

    void dismissIfUnpinned_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unpinned") << "unpinned" << true;
        QTest::newRow("pinned") << "pinned" << false;
        QTest::newRow("embedded") << "embedded" << false;
        // With no card at all the panel is still told to go away, so closing twice does no harm.
        QTest::newRow("no card") << "none" << true;
    }

    void dismissIfUnpinned()
    {
        QFETCH(QString, situation);
        QFETCH(bool, closes);
        m_bar->reading = situation == QLatin1String("embedded");
        if (situation != QLatin1String("none")) {
            translateCard(QStringLiteral("a pinned sentence"), QStringLiteral("done"));
            if (situation == QLatin1String("pinned"))
                active()->setIsPinned(true);
        }
        // Showing the card has already been recorded by the fakes. Clearing both lists leaves only
        // what dismissIfUnpinned() does.
        m_panel->calls.clear();
        m_bar->calls.clear();
        // Null when there is no card, so it is used further down only in situations that have one.
        const auto model = active();
        card().dismissIfUnpinned();
        // The whole list is compared, so a closing card gives exactly one orderOut and a card that
        // stays gives no panel call whatever.
        QCOMPARE(m_panel->calls, closes ? QStringList{"orderOut"} : QStringList{});
        if (situation == QLatin1String("embedded")) {
            QVERIFY(card().embedded());
            QCOMPARE(active(), model);
            QVERIFY(m_bar->calls.isEmpty());
        }
        if (situation == QLatin1String("pinned"))
            QVERIFY(model->isPinned());
    }

    // ---- Reading aloud

    // The voice of the language asked for, else of the target language, else the default voice;
    // earlier speech is cut off first, always on the card's one synthesizer.
    void speakChoosesTheVoice()
    {
        using Voice = Platform::SpeechVoice;
        const Voice us{QStringLiteral("us"), QStringLiteral("Amy"), QStringLiteral("en-US")};
        const Voice gb{QStringLiteral("gb"), QStringLiteral("Ben"), QStringLiteral("en-GB")};
        const Voice zh{QStringLiteral("zh"), QStringLiteral("Li"), QStringLiteral("zh-CN")};
        // The American voice comes first on purpose: a search that took the first English voice
        // would give Amy for en-GB, where Ben is expected.
        m_speech->availableVoices = {us, gb, zh};

        card().speak(QStringLiteral("apple"), QStringLiteral("en-GB"));
        card().speak(QStringLiteral("苹果"), std::nullopt);
        // Changed between two calls without building a new controller, so the target language has
        // to be read each time speak() is called. No voice here speaks Korean, which leads to the
        // default voice.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ko"));
        card().speak(QStringLiteral("사과"), std::nullopt);
        card().speak(QStringLiteral("apple"), QStringLiteral("en-US"));

        const QList<Platform::FakeSpeechService::Event> events = *m_speech->events;
        // Four calls of speak() give a stop and a speak each, the first one too, although nothing
        // was playing. The spoken events are therefore at the odd places: the second call, for
        // instance, is event 3.
        QCOMPARE(events.size(), 8);
        for (int i = 0; i < events.size(); ++i) {
            QCOMPARE(events.at(i).kind, i % 2 == 0 ? Platform::FakeSpeechService::Event::Stop
                                                   : Platform::FakeSpeechService::Event::Speak);
            QCOMPARE(events.at(i).synthesizer, 1);
        }
        QCOMPARE(events.at(1).text, QStringLiteral("apple"));
        QCOMPARE(events.at(1).voice, std::optional(gb));
        // No language was given here, so the target zh-Hans decides, and the zh-CN voice serves
        // it.
        QCOMPARE(events.at(3).voice, std::optional(zh));
        QCOMPARE(events.at(5).text, QStringLiteral("사과"));
        // An empty voice is how the default one is asked for.
        QVERIFY(!events.at(5).voice);
        QCOMPARE(events.at(7).voice, std::optional(us));
    }

    // ---- Where the card goes (y-up space)

    void placement_data()
    {
        QTest::addColumn<QList<Platform::Screens::Screen>>("screens");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("conversation");
        QTest::addColumn<QRectF>("expected");
        // The visible part is 25 lower than the frame. With y pointing up, that strip lies at the
        // top of the screen.
        const QList<Platform::Screens::Screen> laptop{screen({0, 0, 1440, 900}, {0, 0, 1440, 875})};
        const QList<Platform::Screens::Screen> small{screen({0, 0, 1000, 400}, {0, 0, 1000, 400})};
        // The wanted y (100 - 480 - 8) is raised to the visible frame's bottom.
        QTest::newRow("default card") << laptop << QPointF(100, 100) << false << false << QRectF(112, 0, 460, 480);
        // The wanted x is 1430 + 12 = 1442, but a card 460 wide has to start at 1440 - 460 = 980
        // to fit. The y needs no change: 600 - 480 - 8 = 112.
        QTest::newRow("near the right edge") << laptop << QPointF(1430, 600) << false << false
                                             << QRectF(980, 112, 460, 480);
        // The frame is only 400 high, so the card shrinks from 480 to 400 and then sits on the
        // bottom edge.
        QTest::newRow("small frame") << small << QPointF(10, 10) << false << false << QRectF(22, 0, 460, 400);
        QTest::newRow("small frame, conversation") << small << QPointF(10, 10) << false << true
                                                   << QRectF(22, 0, 500, 400);
        // The hover size is 400 by 340 and the conversation's extra width is ignored. The y
        // follows from that smaller height: 600 - 340 - 8 = 252.
        QTest::newRow("hover wins over conversation") << laptop << QPointF(500, 600) << true << true
                                                      << QRectF(512, 252, 400, 340);
        // The fallback frame stands in for a screen and the same limits apply: x 2012 is brought
        // back to 980 and the negative y is raised to 0.
        QTest::newRow("no screen") << QList<Platform::Screens::Screen>{} << QPointF(2000, -50) << false << false
                                   << QRectF(980, 0, 460, 480);
        // The limits are those of the screen that holds the pointer. Held to the first screen, x
        // could be no more than 980 instead of 1512.
        QTest::newRow("second screen under the pointer")
            << QList<Platform::Screens::Screen>{laptop.first(), screen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1055})}
            << QPointF(1500, 700) << false << false << QRectF(1512, 212, 460, 480);
        // The wanted place, -288 and -188, lies outside the first screen on both axes and is moved
        // to its corner.
        QTest::newRow("pointer off every screen: the first")
            << laptop << QPointF(-300, 300) << false << false << QRectF(0, 0, 460, 480);
    }

    void placement()
    {
        QFETCH(QList<Platform::Screens::Screen>, screens);
        QFETCH(QPointF, pointer);
        QFETCH(bool, hover);
        QFETCH(bool, conversation);
        QFETCH(QRectF, expected);
        // A static function of its arguments alone, so the screens can be made up and no panel has
        // to exist.
        const QRectF frame = SelectionCardPanel::frameNearPointer(pointer, screens, hover, conversation);
        QCOMPARE(frame, expected);
        if (screens.isEmpty())
            QVERIFY(SelectionCardPanel::fallbackVisibleFrame.contains(frame));
    }

    void clamped_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRectF>("expected");
        // The bounds reach from -1000 to 0 across and from -200 to 500 upwards. The right edge is
        // brought back to 0, giving x = -820, and the top to 500, giving y = 420; the size stays.
        QTest::newRow("moved in") << QRectF(-20, 900, 820, 80) << QRectF(-1000, -200, 1000, 700)
                                  << QRectF(-820, 420, 820, 80);
        // Larger than the bounds both ways, so moving cannot help: the size is cut to 1000 by 700.
        QTest::newRow("shrunk") << QRectF(0, 0, 1200, 800) << QRectF(0, 0, 1000, 700) << QRectF(0, 0, 1000, 700);
        QTest::newRow("already inside") << QRectF(10, 20, 30, 40) << QRectF(0, 0, 100, 100) << QRectF(10, 20, 30, 40);
    }

    void clamped()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, bounds);
        QFETCH(QRectF, expected);
        QCOMPARE(SelectionCardController::clamped(rect, bounds), expected);
    }
};

// Makes only a QCoreApplication, so these cases run without a display, and none of them may create
// a widget.
QTEST_GUILESS_MAIN(TestSelectionCardSides)
#include "tst_SelectionCardSides.moc"
