// The result card's runs on engines whose replies the test releases in any order: stale results
// dropped, the quick-action status, reopening, custom prompts and the write back. The panel is a
// recorder of the calls the controller makes.
#include "App/AppSettings.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/QuickActionStatus.h"
#include "Capture/Selection/SelectionWritingSession.h"
#include "Translate/CaptureError.h"
#include "Translate/TranslationCache.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Selection/SelectionCardController.h"
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/SelectionCardFixtures.h"
#include "support/SelectionCardRig.h"

#include <QTest>

using namespace CardFixtures;

// Each test starts a run through card(), then plays the engine itself: a call waits in
// m_engine->calls until the test streams, answers or fails it, so the loading state can be
// examined and overlapping runs can finish in a chosen order. Writes work the same way through the
// session's pending reply. The outcome is read from the model, the shared status, and the calls
// recorded by panel and bar. init() gives every test and data row a fresh card. The end-to-end
// test swaps in the router engine and waits on the event loop instead.
class TestSelectionCard : public QObject, CardFixtures::CardRig {
    Q_OBJECT

    QStringList m_lookups;

    // Tests keep the returned pointer, so a card's model can still be examined after another card
    // has taken its place or the controller has let it go.
    std::shared_ptr<SelectionCardModel> active() const { return m_controller->activeModel(); }
    // Returns the newest call, or null when the engine was not asked. A test that overlaps two
    // runs must keep the earlier reply before it starts the next one, since this then returns the
    // later.
    std::shared_ptr<Reply> lastCall() const { return m_engine->calls.isEmpty() ? nullptr : m_engine->calls.last(); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the cards or settings of the row before it.
    void init()
    {
        // The reset comes before the settings below, so that they are written on top of the clean
        // state. The keychain it returns is kept for the hover row, which stores and removes an
        // access token.
        m_keychain = PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        // Differs from the target language on purpose: a summary that picks the wrong one of the
        // two settings shows up as zh-Hans instead of ja.
        AppSettings::shared().setSummaryLanguageCode(QStringLiteral("ja"));
        AppSettings::shared().setAutoDictionaryMode(true);
        AppSettings::shared().setMultiEngineCompareEnabled(true);
        wireCard();
        m_lookups.clear();
        // Both lookups only note that they were started and never deliver a result. The dictionary
        // therefore stays in its loading state for as long as a test looks at it.
        m_controller->setSideLookups({[this](auto, QString word, TargetLanguage target, auto, auto) {
                                          m_lookups.append(QStringLiteral("word %1 %2").arg(word, target.code));
                                      },
                                      [this](auto) { m_lookups.append(QStringLiteral("compare")); }});
    }

    void cleanup()
    {
        // The controller goes first, while the fixture still holds the engine it was wired to.
        m_controller.reset();
        m_engine.reset();
    }

    // Follows one translation from the request to the history entry. Everything up to the answer
    // is checked while the reply is still pending, the rest right after it, with no event loop in
    // between.
    void translateCardRunsToItsResult()
    {
        auto session = std::make_shared<FakeSession>();
        // The blanks around the word are deliberate. The model keeps the selection as it was, "
        // apple ", while the dictionary lookup and the history entry below get the trimmed
        // "apple".
        card().perform(snapshotOf(QStringLiteral(" apple "), true, session), SelectionAction::translate);
        const auto model = active();
        QVERIFY(model);
        QCOMPARE(model->source(), QStringLiteral(" apple "));
        QCOMPARE(model->state(), SelectionCardModel::State::loading);
        QCOMPARE(model->targetLanguageCode(), QStringLiteral("zh-Hans"));
        QCOMPARE(model->targetDescription(), QStringLiteral("Original selection"));
        QCOMPARE(model->insertionTitle(), QStringLiteral("Insert below"));
        QCOMPARE(card().writeSession(), session);
        // The order counts: whatever the panel showed is taken away before the new card is set,
        // and the panel comes to the front last.
        QCOMPARE(m_panel->calls, QStringList({"orderOut", "show", "orderFront"}));
        QCOMPARE(m_panel->shown, model);
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::running);
        QCOMPARE(m_status->title(), SelectionAction(SelectionAction::translate).resultLabel());
        QCOMPARE(m_status->detail(), SelectionCardController::translatingDetail());
        // A single word: the dictionary and the comparison start beside the translation.
        QCOMPARE(m_lookups, QStringList({"word apple zh-Hans", "compare"}));
        QVERIFY(model->dictionaryLoading());
        QVERIFY(model->showMultiEngine());

        // The side lookups do not go through this engine, so a single word still makes exactly one
        // call.
        QCOMPARE(m_engine->calls.size(), 1);
        QCOMPARE(lastCall()->target.code, QStringLiteral("zh-Hans"));
        lastCall()->answer(QStringLiteral("苹果"), {QStringLiteral("a note")});
        QCOMPARE(model->translation(), QStringLiteral("苹果"));
        QCOMPARE(model->translationNotes(), QStringList({"a note"}));
        QCOMPARE(model->state(), SelectionCardModel::State::done);
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::ready);
        QCOMPARE(m_status->result(), QStringLiteral("苹果"));
        QCOMPARE(m_status->detail(), SelectionCardController::completedDetail());
        QCOMPARE(m_status->reopenTitle(), SelectionCardController::reopenTitle());
        // value(0) gives an empty entry when nothing was recorded, so a missing entry fails the
        // comparisons below instead of reading past the end of the list.
        const TranslationHistoryEntry newest = TranslationHistoryStore::shared().entries().value(0);
        QCOMPARE(newest.source, QStringLiteral("apple"));
        QCOMPARE(newest.translation, QStringLiteral("苹果"));
        // Despite the field's name, a card's entry holds the language code here.
        QCOMPARE(newest.targetLanguageName, QStringLiteral("zh-Hans"));
        QCOMPARE(newest.origin, QStringLiteral("Selection"));
    }

    void refusalsLeaveEverythingAlone_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("copy") << "copy";
        QTest::newRow("polish without write permission") << "polish";
        QTest::newRow("replace without write permission") << "replace";
        QTest::newRow("while the card writes back") << "writing";
        QTest::newRow("custom action while the card writes back") << "custom";
        QTest::newRow("hover card of the managed cloud, signed out") << "hover";
    }

    // Finishes a first card, records what can be observed, makes the request that must be refused,
    // and compares. The two rows about writing first start a write that stays pending, which is
    // what makes the controller refuse.
    void refusalsLeaveEverythingAlone()
    {
        QFETCH(QString, situation);
        auto session = std::make_shared<FakeSession>();
        card().perform(snapshotOf(QStringLiteral("first"), true, session), SelectionAction::translate);
        const auto first = active();
        lastCall()->answer(QStringLiteral("erste"));
        if (situation == QLatin1String("writing") || situation == QLatin1String("custom"))
            card().write(QStringLiteral("erste"), WriteBackMode::replaceSelection);
        // Taken after the write has started, because starting it already hides the panel and adds
        // a call of its own.
        const int calls = int(m_engine->calls.size());
        const QStringList panelCalls = m_panel->calls;
        const QuickActionStatus::Phase phase = m_status->phase();
        const QString result = m_status->result();

        // The false in the polish and replace rows withdraws the write permission; the true at the
        // end of the hover row asks for a hover card.
        if (situation == QLatin1String("copy"))
            card().perform(snapshotOf(QStringLiteral("second")), SelectionAction::copy);
        else if (situation == QLatin1String("polish"))
            card().perform(snapshotOf(QStringLiteral("second"), false), SelectionAction::polish);
        else if (situation == QLatin1String("replace"))
            card().perform(snapshotOf(QStringLiteral("second"), false), SelectionAction::replace);
        else if (situation == QLatin1String("writing"))
            card().perform(snapshotOf(QStringLiteral("second")), SelectionAction::explain);
        else if (situation == QLatin1String("custom"))
            card().performCustom(snapshotOf(QStringLiteral("second")),
                                 CustomSelectionAction::make(QStringLiteral("Mine"), QStringLiteral("star"),
                                                             QStringLiteral("Do it")));
        else if (situation == QLatin1String("hover"))
            card().perform(snapshotOf(QStringLiteral("second")), SelectionAction::translate, true);

        QCOMPARE(active(), first);
        QCOMPARE(int(m_engine->calls.size()), calls);
        QCOMPARE(m_panel->calls, panelCalls);
        QCOMPARE(m_status->phase(), phase);
        QCOMPARE(m_status->result(), result);
        // A refused request must not cancel the previous run's token on its way out, so the check
        // for refusal has to come before any teardown.
        QVERIFY(!card().translationTask.token.isCancelled());

        if (situation == QLatin1String("writing")) {
            // After the write, cards open again.
            session->pending->answer(QString());
            card().perform(snapshotOf(QStringLiteral("second")), SelectionAction::explain);
            QVERIFY(active() != first);
        }
        if (situation == QLatin1String("hover")) {
            // Signed in (without a running delegate: a cached profile and a stored access token),
            // the hover card opens; so it does with an engine of the user's own.
            AccountSessionStore::shared().setProfile(
                AccountProfile{QStringLiteral("usr"), QStringLiteral("a@example.invalid"), QStringLiteral("A"), {}});
            // A profile alone is not enough to count as signed in here; the stored token is the
            // other half, and taking it away below signs the user out again.
            PreferencesSandbox::setKeychainItem(*m_keychain, AccountSessionStore::accessTokenKey, QStringLiteral("token"));
            QVERIFY(AccountSessionStore::shared().isSignedIn());
            card().perform(snapshotOf(QStringLiteral("second")), SelectionAction::translate, true);
            QVERIFY(active() != first);
            QVERIFY(active()->isHover());
            // Skips the calls recorded before the refusal, so only those of the newly opened card
            // are compared.
            QCOMPARE(m_panel->calls.mid(panelCalls.size()), QStringList({"orderOut", "show hover", "orderFront"}));
            m_keychain->remove(KeyringStore::shared().service(), AccountSessionStore::accessTokenKey);
            QVERIFY(!AccountSessionStore::shared().isSignedIn());
            // The user is signed out again at this point, so the third card can only open because
            // of the engine mode.
            AppSettings::shared().setEngineMode(EngineMode::customBYOK);
            card().perform(snapshotOf(QStringLiteral("third")), SelectionAction::translate, true);
            QCOMPARE(active()->source(), QStringLiteral("third"));
        }
    }

    // Goes through three overlaps in turn: a new card over a running one, a retry over a running
    // translation, and a retry whose predecessor fails late. Each time the older reply is
    // delivered by hand although its run is over, so it is the controller that has to drop it.
    void aNewerRunNeverSeesAnOlderOne()
    {
        // Two quick performs: the first reply, its notes and its pieces arrive after the second.
        card().perform(snapshotOf(QStringLiteral("one")), SelectionAction::explain);
        const auto first = active();
        const auto firstReply = lastCall();
        // Copied by value, because the next perform gives the controller a new token and the old
        // one is needed for the comparison.
        const QUuid firstToken = *card().statusToken();
        card().perform(snapshotOf(QStringLiteral("two")), SelectionAction::explain);
        const auto second = active();
        const auto secondReply = lastCall();
        // Cancelling the context does not stop this engine from replying. The stale pieces and
        // answers below still arrive and have to be sorted out by the run they belong to.
        QVERIFY(firstReply->context.isCancelled());
        QVERIFY(!secondReply->context.isCancelled());
        QVERIFY(firstToken != *card().statusToken());

        // Pieces of one run are appended to each other: "Two " and "explained" give "Two
        // explained". The "ONE" between them belongs to the first run and must leave no trace.
        secondReply->stream(QStringLiteral("Two "));
        firstReply->stream(QStringLiteral("ONE"));
        secondReply->stream(QStringLiteral("explained"));
        QCOMPARE(second->translation(), QStringLiteral("Two explained"));
        firstReply->answer(QStringLiteral("one explained"));
        QCOMPARE(second->translation(), QStringLiteral("Two explained"));
        // The replaced card's model stays in loading for good: its late answer is written neither
        // to the new model nor to its own.
        QCOMPARE(first->state(), SelectionCardModel::State::loading);
        QCOMPARE(second->state(), SelectionCardModel::State::loading);
        secondReply->answer(QStringLiteral("Two, explained."));
        // The final answer replaces the streamed text and is not appended to it, which is why the
        // comma and the full stop appear only now.
        QCOMPARE(second->translation(), QStringLiteral("Two, explained."));
        QCOMPARE(m_status->result(), QStringLiteral("Two, explained."));

        // A retry while the translation runs: the late answer and its notes are dropped, and so is
        // a late failure.
        card().perform(snapshotOf(QStringLiteral("three")), SelectionAction::translate);
        const auto third = active();
        const auto beforeRetry = lastCall();
        // A retry keeps the same model object, so comparing models cannot tell its two runs apart.
        // The generation changes with each run and can.
        const QUuid generation = third->generation();
        third->setTargetLanguageCode(QStringLiteral("ja"));
        card().retry(third);
        QVERIFY(third->generation() != generation);
        // The language chosen on the card has also become the stored setting, which init() had
        // left at zh-Hans.
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ja"));
        const auto afterRetry = lastCall();
        QCOMPARE(afterRetry->target.code, QStringLiteral("ja"));
        beforeRetry->answer(QStringLiteral("stale"), {QStringLiteral("stale note")});
        QVERIFY(third->translation().isEmpty());
        QVERIFY(third->translationNotes().isEmpty());
        QCOMPARE(third->state(), SelectionCardModel::State::loading);
        afterRetry->answer(QStringLiteral("三"));
        QCOMPARE(third->translation(), QStringLiteral("三"));
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::ready);

        // Two retries in a row: the reply of the first is the stale one, and its failure must not
        // turn the card that is loading again into a failed one.
        card().retry(third);
        const auto failing = lastCall();
        card().retry(third);
        failing->fail(QStringLiteral("late failure"));
        QVERIFY(!third->error());
        QCOMPARE(third->state(), SelectionCardModel::State::loading);
        // The counterpart: a failure of the current run does reach both the card and the status,
        // with the same text.
        lastCall()->fail(QStringLiteral("engine down"));
        QCOMPARE(third->error(), QStringLiteral("engine down"));
        QCOMPARE(third->state(), SelectionCardModel::State::failed);
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(m_status->detail(), QStringLiteral("engine down"));
    }

    // The limit is inclusive, so 12,000 characters pass and 12,001 do not. It holds for the three
    // AI actions; translate and replace are asked for even above it.
    void aiLimitCountsCharacters_data()
    {
        QTest::addColumn<SelectionAction>("action");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("asked");
        for (SelectionAction action : {SelectionAction::explain, SelectionAction::summarize, SelectionAction::polish}) {
            QTest::addRow("%s 12,000", qPrintable(action.rawValue())) << action << 12000 << true;
            QTest::addRow("%s 12,001", qPrintable(action.rawValue())) << action << 12001 << false;
        }
        QTest::newRow("translate 12,001") << SelectionAction(SelectionAction::translate) << 12001 << true;
        QTest::newRow("replace 12,001") << SelectionAction(SelectionAction::replace) << 12001 << true;
    }

    void aiLimitCountsCharacters()
    {
        QFETCH(SelectionAction, action);
        QFETCH(int, length);
        QFETCH(bool, asked);
        // Characters of two code units each: the limit counts what the user sees.
        QString text;
        // The row with 12,000 characters builds 24,000 code units. A limit checked against
        // QString::size() would refuse it, and the row would fail.
        for (int i = 0; i < length; ++i)
            text += QStringLiteral("e\u0301");
        card().perform(snapshotOf(text), action);
        // No call at all means that the text was turned away before the engine was asked, not
        // after a reply.
        QCOMPARE(!m_engine->calls.isEmpty(), asked);
        if (asked)
            return;
        // Unlike the refusals that leave the previous card in place, a text that is too long opens
        // a card, which shows the reason as its error.
        QCOMPARE(active()->state(), SelectionCardModel::State::failed);
        QCOMPARE(active()->error(), SelectionCardController::longSelectionMessage());
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(m_status->detail(), SelectionCardController::longSelectionMessage());

        // A custom prompt is held to the same limit. The list of calls is still empty from above,
        // so it proves the refusal of this request too.
        card().performCustom(snapshotOf(text), CustomSelectionAction::make(QStringLiteral("Mine"), QStringLiteral("star"),
                                                                          QStringLiteral("Do it")));
        QVERIFY(m_engine->calls.isEmpty());
        QCOMPARE(active()->error(), SelectionCardController::longSelectionMessage());
    }

    // The status is shared with other features. When one of them begins its own entry during a
    // run, the card still gets its answer, but the entry stays running under the other title and
    // takes no result.
    void statusTakenOverStaysUntouched()
    {
        card().perform(snapshotOf(QStringLiteral("word")), SelectionAction::explain);
        m_status->begin(QStringLiteral("Page translation"), QStringLiteral("Reading page…"));
        lastCall()->answer(QStringLiteral("meaning"));
        QCOMPARE(active()->translation(), QStringLiteral("meaning"));
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::running);
        QCOMPARE(m_status->title(), QStringLiteral("Page translation"));
        QVERIFY(m_status->result().isEmpty());
    }

    // Hiding means two things. A card in the panel is only put out of sight and can return; a card
    // in the reading bar is let go, and a later reopen from the status must not bring back
    // something that no longer exists.
    void reopenAfterHide()
    {
        // In the panel: the card stays the active one, and the finished entry brings it back.
        card().perform(snapshotOf(QStringLiteral("word")), SelectionAction::translate);
        const auto model = active();
        lastCall()->answer(QStringLiteral("Wort"));
        // Pinned first, so that the check after hide() shows that hiding also releases the pin.
        model->setIsPinned(true);
        card().hide();
        QVERIFY(!model->isPinned());
        QCOMPARE(active(), model);
        QCOMPARE(m_panel->calls.last(), QStringLiteral("orderOut"));
        m_status->performReopen();
        QCOMPARE(m_panel->calls.last(), QStringLiteral("orderFront"));

        // Inside the reading bar: hiding lets the card go, and its reopen does nothing.
        m_bar->reading = true;
        // Both records are emptied so that the exact comparisons below cover the embedded card
        // alone.
        m_panel->calls.clear();
        m_lookups.clear();
        card().perform(snapshotOf(QStringLiteral("embedded")), SelectionAction::translate);
        QVERIFY(card().embedded());
        QCOMPARE(m_bar->result(), active());
        // The panel is only put away here; there is no show or orderFront, since the bar displays
        // the card.
        QCOMPARE(m_panel->calls, QStringList({"orderOut"}));
        // Inside the bar, no dictionary or comparison.
        QVERIFY(m_lookups.isEmpty());
        lastCall()->answer(QStringLiteral("eingebettet"));
        const auto embedded = active();
        // While the embedded card is still active, reopening leads to the bar and not to the
        // panel.
        m_status->performReopen();
        QCOMPARE(m_bar->calls.last(), QStringLiteral("showBar"));
        const QUuid generation = embedded->generation();
        card().hide();
        QVERIFY(!card().embedded());
        QVERIFY(!active());
        QVERIFY(!m_bar->result());
        // Letting the card go changes its generation just as a retry does, so that run is no
        // longer the current one.
        QVERIFY(embedded->generation() != generation);
        // Emptied after hide(), whose own calls would otherwise hide the answer to the question:
        // does the reopen below cause any call?
        m_bar->calls.clear();
        m_panel->calls.clear();
        m_status->performReopen();
        QVERIFY(m_bar->calls.isEmpty());
        QVERIFY(m_panel->calls.isEmpty());
    }

    // A summary in the panel tries the summary language, then the card's target, then English:
    // "zz" with "ja" gives ja, and "zz" with "yy" gives en. In the bar the summary language is not
    // consulted, so "yy" with "fr" gives en and not fr.
    void targetAndSummaryLanguages_data()
    {
        QTest::addColumn<SelectionAction>("action");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("summaryLanguage");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QString>("expected");
        using A = SelectionAction;
        QTest::newRow("translate: the card's target") << A(A::translate) << "ko" << "fr" << false << "ko";
        QTest::newRow("translate: an unknown code gives English") << A(A::translate) << "xx" << "fr" << false << "en";
        QTest::newRow("summary in the panel: summary language") << A(A::summarize) << "ko" << "fr" << false << "fr";
        QTest::newRow("summary in the panel: unknown summary language") << A(A::summarize) << "ja" << "zz" << false << "ja";
        QTest::newRow("summary in the panel: nothing known") << A(A::summarize) << "yy" << "zz" << false << "en";
        QTest::newRow("summary in the bar: the card's target") << A(A::summarize) << "ko" << "fr" << true << "ko";
        QTest::newRow("summary in the bar: unknown target") << A(A::summarize) << "yy" << "fr" << true << "en";
    }

    void targetAndSummaryLanguages()
    {
        QFETCH(SelectionAction, action);
        QFETCH(QString, target);
        QFETCH(QString, summaryLanguage);
        QFETCH(bool, embedded);
        QFETCH(QString, expected);
        // Must be set before perform, which decides between bar and panel when the card opens.
        m_bar->reading = embedded;
        AppSettings::shared().setTargetLanguageCode(target);
        AppSettings::shared().setSummaryLanguageCode(summaryLanguage);
        card().perform(snapshotOf(QStringLiteral("text")), action);
        QCOMPARE(lastCall()->target.code, expected);
        // The fallback has to be a complete language, with its name as well as its code.
        if (expected == QLatin1String("en"))
            QCOMPARE(lastCall()->target.name, QStringLiteral("English"));
    }

    // In the panel the explain instruction goes out unchanged. In the bar it is extended with the
    // display name of the target language, so only its beginning and end are compared. Polishing
    // gets no such addition, even in the bar.
    void explanationInTheBarNamesItsLanguage()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("en"));
        card().perform(snapshotOf(QStringLiteral("text")), SelectionAction::explain);
        QCOMPARE(lastCall()->instruction, SelectionCardController::explainInstruction());
        m_bar->reading = true;
        card().perform(snapshotOf(QStringLiteral("text")), SelectionAction::explain);
        QVERIFY(lastCall()->instruction.startsWith(SelectionCardController::explainInstruction() + QStringLiteral(", ")));
        QVERIFY(lastCall()->instruction.endsWith(TargetLanguage::find(QStringLiteral("en"))->displayName()));
        // Polish is refused without write permission, so the snapshot has to grant it for a call
        // to be made at all.
        card().perform(snapshotOf(QStringLiteral("text"), true), SelectionAction::polish);
        QCOMPARE(lastCall()->instruction, SelectionCardController::polishInstruction());
    }

    // A custom prompt runs as a read-only explanation under its own title and icon. The
    // surroundings are set against it: the source allows writing, a session is on offer and the
    // bar is reading, yet the card opens in the panel and holds no session.
    void customActionCard()
    {
        auto session = std::make_shared<FakeSession>();
        // Leaves a running translation with a write session behind, so the checks below also show
        // that the session does not carry over to the custom card.
        card().perform(snapshotOf(QStringLiteral("before"), true, session), SelectionAction::translate);
        const auto action = CustomSelectionAction::make(QStringLiteral("Tone check"), QStringLiteral("star"),
                                                        QStringLiteral("Check the tone"));
        m_bar->reading = true;
        card().performCustom(snapshotOf(QStringLiteral("Please send it today."), true, session), action);
        const auto model = active();
        QCOMPARE(model->operation(), SelectionAction(SelectionAction::explain));
        QVERIFY(!model->canWrite());
        QVERIFY(!card().writeSession());
        QVERIFY(!card().embedded());
        QCOMPARE(model->customActionTitle(), QStringLiteral("Tone check"));
        QCOMPARE(model->customActionIcon(), QStringLiteral("star"));
        QCOMPARE(model->customActionPrompt(), QStringLiteral("Check the tone"));
        QCOMPARE(model->insertionTitle(), SelectionCardModel::defaultInsertionTitle());
        QVERIFY(!model->readOnlyNote());
        QCOMPARE(m_status->title(), QStringLiteral("Tone check"));
        // Only the last two calls are compared, because the translation card before has recorded
        // its own.
        QCOMPARE(m_panel->calls.mid(m_panel->calls.size() - 2), QStringList({"show", "orderFront"}));
        QCOMPARE(lastCall()->instruction, QStringLiteral("Check the tone"));
        QCOMPARE(lastCall()->text, QStringLiteral("Please send it today."));

        // A retry during streaming reruns the prompt; the old pieces and answer are dropped.
        const auto first = lastCall();
        // The first piece arrives before the retry, so the empty translation below shows that the
        // retry cleared it, as well as that the later pieces were dropped.
        first->stream(QStringLiteral("Polite"));
        card().retry(model);
        QCOMPARE(lastCall()->instruction, QStringLiteral("Check the tone"));
        QCOMPARE(m_status->title(), QStringLiteral("Tone check"));
        first->stream(QStringLiteral(" and old"));
        first->answer(QStringLiteral("old answer"));
        QVERIFY(model->translation().isEmpty());
        lastCall()->stream(QStringLiteral("Friendly"));
        lastCall()->answer(QStringLiteral("Friendly and clear."));
        QCOMPARE(model->translation(), QStringLiteral("Friendly and clear."));
        // Never written back, whatever the source allows.
        card().write(model->translation(), WriteBackMode::replaceSelection);
        // The translation is finished and the snapshot's session would accept it, so it is the
        // custom card itself that keeps the write from happening.
        QCOMPARE(session->writes, 0);
    }

    // A write is accepted once, after the translation has finished. It is tried too early, twice
    // in a row, and again after success, and the session's counter must stay at one.
    void writeBack()
    {
        auto session = std::make_shared<FakeSession>();
        card().perform(snapshotOf(QStringLiteral("Hallo"), true, session), SelectionAction::translate);
        const auto model = active();
        // Still loading: refused.
        card().write(QStringLiteral("Hello"), WriteBackMode::replaceSelection);
        QCOMPARE(session->writes, 0);
        lastCall()->answer(QStringLiteral("Hello"));

        m_panel->calls.clear();
        card().write(QStringLiteral("Hello"), WriteBackMode::replaceSelection);
        // The second request comes while the first is pending. Without the refusal the text would
        // go into the document twice.
        card().write(QStringLiteral("Hello"), WriteBackMode::replaceSelection);
        QCOMPARE(session->writes, 1);
        QVERIFY(model->writing());
        // The panel and the bar's panels are out of the way during the write and return only when
        // it has ended.
        QCOMPARE(m_panel->calls, QStringList({"orderOut"}));
        QCOMPARE(m_bar->calls, QStringList({"invalidate", "orderOutPanels"}));
        // No retry while writing.
        card().retry(model);
        QCOMPARE(m_engine->calls.size(), 1);

        // An empty answer ends the write successfully; a failure goes through fail() instead.
        session->pending->answer(QString());
        QVERIFY(!model->writing());
        QVERIFY(model->didWrite());
        // The card pins itself after a successful write, without the user having done so.
        QVERIFY(model->isPinned());
        QCOMPARE(model->writeMessage(), SelectionCardController::replacedMessage());
        QCOMPARE(m_panel->calls, QStringList({"orderOut", "orderFront"}));
        // The bar's record was not emptied above, so this is its whole history: translating in the
        // panel caused no call, and the write invalidates the bar at its start and again at its
        // end.
        QCOMPARE(m_bar->calls, QStringList({"invalidate", "orderOutPanels", "invalidate", "showBar"}));
        QVERIFY(!m_bar->writing());
        // Written once: neither a second write nor a retry.
        card().write(QStringLiteral("Hello"), WriteBackMode::insertAfterSelection);
        card().retry(model);
        QCOMPARE(session->writes, 1);
        QCOMPARE(m_engine->calls.size(), 1);
    }

    // The rows differ in how far the write got. What counts afterwards is whether text may already
    // have reached the document, not whether the write was reported as a success.
    void writeFailures_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<WriteBackMode>("mode");
        QTest::newRow("refused before sending") << false << WriteBackMode::insertAfterSelection;
        QTest::newRow("not verified after sending") << true << WriteBackMode::replaceSelection;
    }

    void writeFailures()
    {
        QFETCH(bool, sent);
        QFETCH(WriteBackMode, mode);
        auto session = std::make_shared<FakeSession>();
        // Must be set before the write, which decides then whether the failing session counts as
        // having sent its text.
        session->sendsBeforeFailing = sent;
        card().perform(snapshotOf(QStringLiteral("Hallo"), true, session), SelectionAction::translate);
        const auto model = active();
        lastCall()->answer(QStringLiteral("Hello"));
        card().write(QStringLiteral("Hello!"), mode);
        // The text handed to write() is what goes out, "Hello!", and not the model's own
        // translation, "Hello".
        QCOMPARE(session->written, QStringLiteral("Hello!"));
        session->pending->fail(QStringLiteral("The input changed."));
        QVERIFY(!model->writing());
        // A write that failed after sending still counts as done, because a second attempt could
        // insert the text again. Its error says that it was sent but not verified.
        QCOMPARE(model->didWrite(), sent);
        QCOMPARE(model->error(), sent ? SelectionCardController::sentButUnverifiedMessage() + QStringLiteral("The input changed.")
                                      : QStringLiteral("The input changed."));
        QVERIFY(!model->writeMessage());
        QCOMPARE(m_panel->calls.last(), QStringLiteral("orderFront"));
        // A failure after sending forbids a second attempt and a retry; one before does not.
        card().write(QStringLiteral("Hello"), mode);
        QCOMPARE(session->writes, sent ? 1 : 2);
    }

    // The end of a write belongs to the card that started it. If that card is gone by then, the
    // result must change neither the old model nor the new card, but the bar still has to leave
    // its writing state.
    void writeAfterTheCardWasReplaced()
    {
        // A card inside the reading bar writes; the bar closes it meanwhile and a new card opens.
        m_bar->reading = true;
        auto session = std::make_shared<FakeSession>();
        card().perform(snapshotOf(QStringLiteral("Hallo"), true, session), SelectionAction::translate);
        const auto model = active();
        QVERIFY(card().embedded());
        lastCall()->answer(QStringLiteral("Hello"));
        card().write(QStringLiteral("Hello"), WriteBackMode::replaceSelection);
        QVERIFY(m_bar->writing());
        card().hide();
        // The bar stops reading so that the next card opens in the panel, where a call caused by
        // mistake would be recorded.
        m_bar->reading = false;
        auto other = std::make_shared<FakeSession>();
        // Opens although the first write is still pending: what blocks a new card is a write by
        // the active one, and that card has been let go.
        card().perform(snapshotOf(QStringLiteral("neu"), true, other), SelectionAction::translate);
        const auto newer = active();
        QVERIFY(newer != model);
        lastCall()->answer(QStringLiteral("new"));
        m_panel->calls.clear();
        m_bar->calls.clear();

        session->pending->fail(QStringLiteral("The input changed."));
        // The old model had already left its writing state, so the failure that arrives now is not
        // stored on it as an error.
        QVERIFY(!model->writing());
        QVERIFY(!model->didWrite());
        QVERIFY(!model->error());
        QVERIFY(!newer->didWrite() && !newer->writing() && !newer->error() && !newer->writeMessage());
        QVERIFY(m_panel->calls.isEmpty());
        // The bar is told the write is over, and shows itself if it still reads.
        QVERIFY(!m_bar->writing());
        QCOMPARE(m_bar->calls, QStringList({"invalidate", "showBar"}));
    }

    // Permission alone does not make a card writable. Without a session it still opens and
    // translates, but a write has no effect and the insertion title stays at its default.
    void noCardWithoutWriteSession()
    {
        card().perform(snapshotOf(QStringLiteral("Hallo"), true, nullptr), SelectionAction::translate);
        lastCall()->answer(QStringLiteral("Hello"));
        card().write(QStringLiteral("Hello"), WriteBackMode::replaceSelection);
        QVERIFY(!active()->writing());
        QCOMPARE(active()->insertionTitle(), SelectionCardModel::defaultInsertionTitle());
    }

    // With the application's router and chat engine against a loopback endpoint.
    void endToEndOnTheChatEndpoint()
    {
        // An earlier translation of the same text must not answer from the cache, or the request
        // would never reach the server.
        TranslationCache::shared().clear();
        LoopbackHttpServer server;
        // Listening comes first, since the address handed to the settings below is that of the
        // running server.
        QVERIFY(server.listen());
        AppSettings& settings = AppSettings::shared();
        settings.setEngineMode(EngineMode::customBYOK);
        settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
        settings.setOpenAIKey(QStringLiteral("sk-test"));
        settings.setSourceLanguageCode(QStringLiteral("en"));
        settings.setTargetLanguageCode(QStringLiteral("de"));
        // The side lookups are switched off so that the server sees only the card's own requests.
        settings.setAutoDictionaryMode(false);
        settings.setMultiEngineCompareEnabled(false);
        m_controller->setEngine(std::make_shared<RouterCardEngine>());

        // The server returns the text in capitals, so "GOOD MORNING" on the card shows that the
        // selection went out and the reply came back through the whole path.
        server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return text.toUpper(); });
        });
        card().perform(snapshotOf(QStringLiteral("good morning")), SelectionAction::translate);
        const auto translated = active();
        // The reply now arrives through the event loop, so the state is polled until it is done. A
        // direct comparison would still find the card loading.
        QTRY_COMPARE(translated->state(), SelectionCardModel::State::done);
        QCOMPARE(translated->translation(), QStringLiteral("GOOD MORNING"));
        const TranslationHistoryEntry newest = TranslationHistoryStore::shared().entries().value(0);
        QCOMPARE(newest.source, QStringLiteral("good morning"));
        QCOMPARE(newest.translation, QStringLiteral("GOOD MORNING"));
        QCOMPARE(newest.origin, QStringLiteral("Selection"));

        // The echo is taken away first, so that the next request gets the queued stream.
        server.setHandler({});
        // The pauses keep the pieces apart, so that they reach the card as separate events instead
        // of in one read.
        server.enqueue(LoopbackHttpServer::Response::eventStream()
                           .write(ChatCompletionFixtures::deltaEvent(QStringLiteral("Terms: ")))
                           .wait(30)
                           .write(ChatCompletionFixtures::deltaEvent(QStringLiteral("morning greeting.")))
                           .wait(30)
                           .write(ChatCompletionFixtures::deltaEvent(QStringLiteral(" Meaning: hello.")))
                           .write(ChatCompletionFixtures::doneEvent()));
        card().perform(snapshotOf(QStringLiteral("good morning")), SelectionAction::explain);
        const auto explained = active();
        QStringList seen;
        // Connecting after perform is early enough: the pieces come over the network and are not
        // handled before the loop below runs.
        connect(explained.get(), &SelectionCardModel::translationChanged, this,
                [&] { seen.append(explained->translation()); });
        QTRY_COMPARE(explained->state(), SelectionCardModel::State::done);
        // Each announcement carries the whole text so far, not just the new piece. value() returns
        // an empty string for a missing entry, so too few announcements fail here without an index
        // out of range.
        QCOMPARE(seen.value(0), QStringLiteral("Terms: "));
        QCOMPARE(seen.value(1), QStringLiteral("Terms: morning greeting."));
        QCOMPARE(seen.value(2), QStringLiteral("Terms: morning greeting. Meaning: hello."));
        QCOMPARE(explained->translation(), QStringLiteral("Terms: morning greeting. Meaning: hello."));
        const QJsonObject request = server.requests().last().json();
        QVERIFY(request.value(QStringLiteral("stream")).toBool());
        // AI answers are not recorded in the history.
        QCOMPARE(TranslationHistoryStore::shared().entries().value(0).translation, QStringLiteral("GOOD MORNING"));
    }

    // The setters signal on each call and do not compare with the old value: setting "y" twice
    // gives two signals. A listener may therefore count writes, but must not take a signal as
    // proof of a change.
    void everyWriteIsAnnounced()
    {
        SelectionCardModel model(QStringLiteral("x"), SelectionAction::translate, false);
        int translations = 0, states = 0;
        connect(&model, &SelectionCardModel::translationChanged, this, [&] { ++translations; });
        connect(&model, &SelectionCardModel::stateChanged, this, [&] { ++states; });
        model.setTranslation(QStringLiteral("y"));
        model.setTranslation(QStringLiteral("y"));
        model.setState(SelectionCardModel::State::idle);
        QCOMPARE(translations, 2);
        QCOMPARE(states, 1);
        QCOMPARE(model.targetDescription(), SelectionCardModel::defaultTargetDescription());
        QCOMPARE(model.targetLanguageCode(), QStringLiteral("zh-Hans"));
    }
};

QTEST_GUILESS_MAIN(TestSelectionCard)
#include "tst_SelectionCard.moc"
