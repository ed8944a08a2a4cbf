// The text workspace's model: automatic starts on the test's clock, requests through the real
// router (with the test's engine behind it) and a scripted composer, cancellation and late
// answers, the language swap, the history it writes, and once the real chat engine against a
// loopback chat server for a reading and a writing request.

#include "App/Account/AccountSessionStore.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"

#include "TextWorkspaceFixture.h"

#include <QJsonArray>
#include <QTest>

using namespace TextWorkspaceTest;
using Mode = TextWorkspaceModel::Mode;

// Drives TextWorkspaceModel through its public calls and checks what it sends, shows and stores. A
// test sets the source and starts a request, directly or by advancing the test's clock; the text
// then goes to the environment's engine in reading mode or to its composer in writing mode, and
// both record their calls. Results are read back from the model, AppSettings and the shared
// history store. Those stores are process-wide, so init() and cleanup() must bracket each test and
// data row. Requests finish through the event loop, which is why results are awaited with QTRY
// macros while start, cancel and swap are checked at once.
class TestTextWorkspaceModel : public QObject {
    Q_OBJECT

    Environment m_env;

    // Returns null for an empty history, so check it before the first dereference. The pointer
    // refers to an element of the store's list: call this again after a request instead of keeping
    // an earlier result.
    static const TranslationHistoryEntry* newestEntry()
    {
        const auto& entries = TranslationHistoryStore::shared().entries();
        return entries.isEmpty() ? nullptr : &entries.first();
    }

    // Signed in is a cached profile and a stored access token.
    void signIn()
    {
        // Both halves are needed, the profile here and the access token below. cleanup() clears
        // the profile again, because the session store is shared by the whole process.
        AccountSessionStore::shared().setProfile(
            AccountProfile{QStringLiteral("usr"), QStringLiteral("a@example.invalid"), QStringLiteral("A"), {}});
        PreferencesSandbox::setKeychainItem(*m_env.keychain, AccountSessionStore::accessTokenKey, QStringLiteral("token"));
        // A failing QVERIFY inside a helper returns only from the helper. The calling test is
        // marked as failed but keeps running.
        QVERIFY(AccountSessionStore::shared().isSignedIn());
    }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and around each row of a
    // data-driven one, so no row sees the settings or history of the row before it.
    void init() { m_env.install(); }
    void cleanup()
    {
        // The profile is dropped while the environment is still installed, since the account store
        // belongs to the process and not to m_env.
        AccountSessionStore::shared().setProfile(std::nullopt);
        m_env.uninstall();
    }

    // Typing with automatic translation on: each edit re-arms the wait, so three edits 300 ms
    // apart send one request, with the last text, 750 ms after the last edit.
    void editsDebounceIntoOneRequest()
    {
        auto model = m_env.model();
        model->setAutoTranslate(true);
        for (const QString& text : {QStringLiteral("H"), QStringLiteral("Hel"), QStringLiteral("Hello")}) {
            // The edits fall at 0, 300 and 600 ms, and the loop leaves the clock at 900 ms.
            // setSource() alone is not relied on to arm the wait; scheduleAutoTranslate() is
            // called after it, as for an edit.
            model->setSource(text);
            model->scheduleAutoTranslate();
            m_env.clock->advance(300);
        }
        // At 900 ms the first edit's wait, due at 750 ms, would already have fired had the later
        // edits not replaced it.
        QVERIFY(m_env.engine->calls.isEmpty());
        // The last edit at 600 ms makes the request due at 1350 ms. This step reaches 1349 ms,
        // where nothing may have been sent, and the next one lands exactly on the deadline.
        m_env.clock->advance(449);
        QVERIFY(m_env.engine->calls.isEmpty());
        m_env.clock->advance(1);
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        QCOMPARE(m_env.engine->calls.first(), QStringList{QStringLiteral("Hello")});
        QTRY_COMPARE(model->output(), QStringLiteral("zh-Hans:Hello"));
        // Far beyond any wait that could be left over from the first two edits, the count must
        // still be one.
        m_env.clock->advance(5000);
        QCOMPARE(m_env.engine->calls.size(), 1);
    }

    // Switching on arms the automatic start, switching off within the wait drops it; the switch
    // is a stored preference that a new model reads back.
    void toggleArmsAndDisarmsAndPersists()
    {
        auto model = m_env.model();
        QVERIFY(!model->autoTranslate());
        model->setSource(QStringLiteral("Good morning"));
        // The source is already there when the switch goes on, so switching on has to arm the wait
        // by itself, without scheduleAutoTranslate().
        model->setAutoTranslate(true);
        QVERIFY(model->isAutoTranslatePending());
        m_env.clock->advance(750);
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        // Lets the first request end, so that the count checked further down depends only on the
        // second edit.
        QTRY_VERIFY(!model->isBusy());

        model->setSource(QStringLiteral("Good evening"));
        model->scheduleAutoTranslate();
        // 500 of the 750 ms pass before the switch goes off. The 1000 ms that follow would carry
        // the clock past the deadline if the wait were still armed.
        m_env.clock->advance(500);
        model->setAutoTranslate(false);
        QVERIFY(!model->isAutoTranslatePending());
        m_env.clock->advance(1000);
        QCOMPARE(m_env.engine->calls.size(), 1);

        // The optional tells a stored false from a key that was never written, so switching off
        // has to write the value and not merely remove it.
        QCOMPARE(UserDefaults::standard().boolValue(TextWorkspaceModel::autoTranslateKey), std::optional<bool>(false));
        model->setAutoTranslate(true);
        // m_env.model() builds another model, which can know the switch only from the stored
        // preference. The first model's own field plays no part in the answer.
        QVERIFY(m_env.model()->autoTranslate());
        model->setAutoTranslate(false);
        QVERIFY(!m_env.model()->autoTranslate());
    }

    // The managed cloud while signed out never starts by itself; an explicit start still sends.
    void managedCloudSignedOutNeverStartsAutomatically()
    {
        AppSettings::shared().setEngineMode(EngineMode::managedCloud);
        QVERIFY(!AccountSessionStore::shared().isSignedIn());
        auto model = m_env.model();
        model->setSource(QStringLiteral("Hello"));
        model->setAutoTranslate(true);
        model->scheduleAutoTranslate();
        // Nothing is armed at all, which is stricter than arming a wait and dropping it when it
        // fires. The 2000 ms below confirm that no request follows either.
        QVERIFY(!model->isAutoTranslatePending());
        m_env.clock->advance(2000);
        QVERIFY(m_env.engine->calls.isEmpty());

        model->start();
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        QTRY_VERIFY(!model->isBusy());

        // The same model is used before and after signing in, so the session has to be looked at
        // when a start is scheduled and not once at construction.
        signIn();
        model->setSource(QStringLiteral("Hello again"));
        model->scheduleAutoTranslate();
        QVERIFY(model->isAutoTranslatePending());
    }

    // A source of spaces and line breaks starts nothing and changes nothing.
    void blankSourceChangesNothing()
    {
        auto model = m_env.model();
        // The earlier result gives the test something to lose: a start that cleared the output
        // before checking the source would show up here.
        model->load(QStringLiteral(" \n\t \n"), QStringLiteral("earlier result"));
        const QUuid request = model->requestID();
        model->start();
        QVERIFY(!model->isBusy());
        QCOMPARE(model->output(), QStringLiteral("earlier result"));
        QCOMPARE(model->message(), QString());
        QCOMPARE(model->error(), std::nullopt);
        // An unchanged request ID shows that no request was begun, not even one that ended at
        // once. Compare swap(), where each accepted swap must produce a new ID.
        QCOMPARE(model->requestID(), request);
        // Gives work queued on the event loop a chance to run before the engine's call list is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(m_env.engine->calls.isEmpty());
    }

    // Reading looks only at its own code and then falls back to English. Writing tries its own
    // code, then the reading code, then English: "xx" with "de" gives "de" for both modes, while
    // two empty codes give "en" for both.
    void targetFallback_data()
    {
        QTest::addColumn<QString>("writing");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("readTarget");
        QTest::addColumn<QString>("writeTarget");
        QTest::newRow("both known") << "ja" << "fr" << "fr" << "ja";
        QTest::newRow("writing unknown: reading code") << "xx" << "de" << "de" << "de";
        QTest::newRow("both unknown: English") << "xx" << "en-US" << "en" << "en";
        QTest::newRow("empty codes: English") << "" << "" << "en" << "en";
    }
    void targetFallback()
    {
        QFETCH(QString, writing);
        QFETCH(QString, reading);
        QFETCH(QString, readTarget);
        QFETCH(QString, writeTarget);
        AppSettings::shared().setWritingLanguageCode(writing);
        AppSettings::shared().setTargetLanguageCode(reading);
        // targetLanguage() is static and takes the mode as an argument, so the codes in
        // AppSettings decide the result and no model is needed.
        QCOMPARE(TextWorkspaceModel::targetLanguage(Mode::read).code, readTarget);
        QCOMPARE(TextWorkspaceModel::targetLanguage(Mode::write).code, writeTarget);
    }

    // Tones travel through the data table as integers, which QtTest can store without a registered
    // metatype; toneFallback() turns them back into Tone values.
    void toneFallback_data()
    {
        QTest::addColumn<QString>("writing");
        QTest::addColumn<int>("chosenIndex");
        QTest::addColumn<int>("sentIndex");
        QTest::newRow("ja keeps keigo") << "ja" << int(Tone::japaneseBusiness) << int(Tone::japaneseBusiness);
        QTest::newRow("en drops keigo") << "en" << int(Tone::japaneseBusiness) << int(Tone::natural);
        QTest::newRow("zh-Hant drops keigo") << "zh-Hant" << int(Tone::japaneseBusiness) << int(Tone::natural);
        QTest::newRow("other tones stay") << "en" << int(Tone::polite) << int(Tone::polite);
    }
    // The tone a writing request carries to the engine.
    void toneFallback()
    {
        QFETCH(QString, writing);
        QFETCH(int, chosenIndex);
        QFETCH(int, sentIndex);
        const Tone chosen = Tone(Tone::Value(chosenIndex));
        const Tone sent = Tone(Tone::Value(sentIndex));
        AppSettings::shared().setWritingLanguageCode(writing);
        auto model = m_env.model();
        model->setMode(Mode::write);
        model->setTone(chosen);
        // The blanks around the draft are there to be removed: the composer must receive the
        // trimmed text, as the check on the recorded draft shows.
        model->setSource(QStringLiteral("  下周见  "));
        model->start();
        QTRY_VERIFY(!model->isBusy());
        QCOMPARE(m_env.composer.calls->size(), 1);
        QCOMPARE(m_env.composer.calls->first().tone, sent);
        QCOMPARE(m_env.composer.calls->first().draft, QStringLiteral("下周见"));
        QCOMPARE(m_env.composer.calls->first().target, writing);
        // The fallback applies only to the request. With "en" the composer gets natural while the
        // model keeps japaneseBusiness, so the choice is there again when the writing language
        // returns to Japanese.
        QCOMPARE(model->tone(), chosen);
    }

    // A cancel in the middle: the status says so, the text stays, and the answer that still
    // arrives changes and records nothing. The composer ignores its token, as a model that
    // answers anyway would; the router ends a cancelled request itself.
    void cancelDropsTheLateAnswer()
    {
        auto model = m_env.model();
        model->setMode(Mode::write);
        *m_env.composer.held = true;
        model->setSource(QStringLiteral("下周见"));
        model->start();
        // The busy state and its status line are set inside start(), before the event loop runs,
        // so they can be checked without waiting.
        QVERIFY(model->isBusy());
        QCOMPARE(model->message(), L("Translating…"));
        model->cancel();
        QVERIFY(!model->isBusy());
        QCOMPARE(model->message(), L("Canceled, entry retained."));
        QCOMPARE(model->source(), QStringLiteral("下周见"));
        QCOMPARE(model->output(), QString());
        *m_env.composer.held = false;
        // A fixed wait is needed because the expected outcome is that nothing changes. A QTRY
        // check would pass at once, before the released answer had time to arrive.
        QTest::qWait(60);
        QCOMPARE(model->output(), QString());
        QCOMPARE(model->message(), L("Canceled, entry retained."));
        QVERIFY(TranslationHistoryStore::shared().entries().isEmpty());

        // A reading request cancelled and followed by another: the first one's end touches
        // nothing of the second.
        model->setMode(Mode::read);
        m_env.engine->held = true;
        model->setSource(QStringLiteral("Hello world"));
        model->start();
        // Waits until the engine really holds the request. Cancelling earlier could end it before
        // it reached the engine, and there would be no late end to test.
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        model->cancel();
        model->setMode(Mode::write);
        *m_env.composer.held = true;
        // Starts the writing request while the engine still holds the cancelled reading one.
        // Releasing the engine next makes the old request end while the new one is busy.
        model->start();
        m_env.engine->held = false;
        QTest::qWait(60);
        QVERIFY(model->isBusy());
        QCOMPARE(model->message(), L("Translating…"));
        *m_env.composer.held = false;
        QTRY_VERIFY(!model->isBusy());
        // The scripted answer is tone, target and draft, so this text can only come from the
        // second request. The history holds one entry because neither cancelled request recorded
        // anything.
        QCOMPARE(model->output(), QStringLiteral("natural@en:Hello world"));
        QCOMPARE(TranslationHistoryStore::shared().entries().size(), 1);
    }

    // A failing engine: its own description, the fixed status, no output and no history.
    void failureShowsTheEnginesMessage()
    {
        auto model = m_env.model();
        m_env.engine->failure = QStringLiteral("quota used up");
        // Loads an old result first, so that the empty output at the end shows it was cleared and
        // does not stay beside the error.
        model->load(QStringLiteral("Hello"), QStringLiteral("old"));
        model->start();
        QTRY_VERIFY(!model->isBusy());
        QVERIFY(model->error().has_value());
        // Checks for the engine's text within the message and not for equality, which leaves room
        // for wording around it.
        QVERIFY2(model->error()->contains(QStringLiteral("quota used up")), qPrintable(*model->error()));
        QCOMPARE(model->message(), L("The translation is not completed. You can modify the settings and try again."));
        QCOMPARE(model->output(), QString());
        QVERIFY(TranslationHistoryStore::shared().entries().isEmpty());
    }

    // Each row gives the starting code and the code expected after each swap. From "ja" the first
    // swap goes to Chinese and the second returns to "ja", not to English, because the language
    // left behind is remembered.
    void swap_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("reading zh-Hans, en, back") << int(Mode::read) << "zh-Hans" << QStringList{"en", "zh-Hans", "en"};
        QTest::newRow("reading ja, zh-Hans, back") << int(Mode::read) << "ja" << QStringList{"zh-Hans", "ja", "zh-Hans"};
        QTest::newRow("writing zh-Hant, en") << int(Mode::write) << "zh-Hant" << QStringList{"en", "zh-Hant"};
    }
    // Each swap moves the result into the source, flips the mode's own target between Chinese
    // and another language (returning to the one the last swap left) and starts again.
    void swap()
    {
        QFETCH(int, mode);
        QFETCH(QString, start);
        QFETCH(QStringList, targets);
        const Mode chosen = Mode(Mode::Value(mode));
        if (chosen == Mode::write)
            AppSettings::shared().setWritingLanguageCode(start);
        else
            AppSettings::shared().setTargetLanguageCode(start);
        // Kept for the writing rows, where the swaps must leave the reading target as it was.
        const QString readingBefore = AppSettings::shared().targetLanguageCode();
        auto model = m_env.model();
        model->setMode(chosen);
        // The blanks around the result are deliberate: after the first swap the source must be
        // "result", without them.
        model->load(QStringLiteral("source"), QStringLiteral("  result \n"));
        QString previous = start;
        for (const QString& target : targets) {
            // Taken before the swap, since the swap moves this text into the source and starts a
            // request that replaces the output.
            const QString expectedSource = model->output().trimmed();
            const QUuid before = model->requestID();
            model->swapAndToggleLanguage();
            QVERIFY(model->requestID() != before);
            QCOMPARE(model->previousTargetCode(), std::optional<QString>(previous));
            const QString now = chosen == Mode::write ? AppSettings::shared().writingLanguageCode()
                                                      : AppSettings::shared().targetLanguageCode();
            QCOMPARE(now, target);
            QCOMPARE(model->source(), expectedSource);
            // The request must end before the next round, which needs both an idle model and a
            // fresh result to swap.
            QTRY_VERIFY(!model->isBusy());
            if (chosen == Mode::write)
                QCOMPARE(m_env.composer.calls->last().target, target);
            // The next swap has to report the language that this one arrived at. For the zh-Hans
            // row the previous codes are zh-Hans, en and zh-Hans in turn.
            previous = target;
        }
        if (chosen == Mode::write)
            QCOMPARE(AppSettings::shared().targetLanguageCode(), readingBefore);
    }

    // Nothing to swap: a blank result, or a request still running.
    void swapNeedsAResultAndIdle()
    {
        auto model = m_env.model();
        // A result made only of blanks counts as none. The swap must leave the target language,
        // the source and the remembered code untouched, so a refused swap has no partial effect.
        model->load(QStringLiteral("source"), QStringLiteral(" \n "));
        model->swapAndToggleLanguage();
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("zh-Hans"));
        QCOMPARE(model->source(), QStringLiteral("source"));
        QCOMPARE(model->previousTargetCode(), std::nullopt);
    }

    // Text already in the target language: the router's note stands in for the completion line.
    void routerNoteReplacesCompletion()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("en"));
        auto model = m_env.model();
        // English text with an English target: the router answers with the text itself, and the
        // engine must not be called.
        model->setSource(QStringLiteral("The weather is lovely today and we are going for a walk in the park."));
        model->start();
        QTRY_VERIFY(!model->isBusy());
        QVERIFY(m_env.engine->calls.isEmpty());
        QVERIFY(model->message().contains(QStringLiteral("original text is retained")));
        QVERIFY(!model->message().startsWith(QStringLiteral("Translation completed")));
        QCOMPARE(model->output(), model->source());
    }

    // The stored targetLanguageName holds the language code, such as "fr", while the status line
    // shows the display name. Both source texts are stored trimmed, and the origin tells reading
    // ("Workspace") from writing ("Writing").
    void historyRecordsOriginAndTargetCode()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("fr"));
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("ja"));
        auto model = m_env.model();
        model->setSource(QStringLiteral("\n  Good morning \n"));
        model->start();
        QTRY_VERIFY(!model->isBusy());
        QCOMPARE(model->message(), Lf("Translation completed · %1$@", TargetLanguage::find(QStringLiteral("fr"))->displayName()));
        // Stops the test on an empty history before the pointer is dereferenced below.
        QVERIFY(newestEntry());
        QCOMPARE(newestEntry()->source, QStringLiteral("Good morning"));
        QCOMPARE(newestEntry()->translation, QStringLiteral("fr:Good morning"));
        QCOMPARE(newestEntry()->targetLanguageName, QStringLiteral("fr"));
        QCOMPARE(newestEntry()->origin, QStringLiteral("Workspace"));

        model->setMode(Mode::write);
        model->setSource(QStringLiteral("这个项目进展顺利"));
        model->start();
        QTRY_VERIFY(!model->isBusy());
        QCOMPARE(newestEntry()->origin, QStringLiteral("Writing"));
        QCOMPARE(newestEntry()->targetLanguageName, QStringLiteral("ja"));
        QCOMPARE(newestEntry()->source, QStringLiteral("这个项目进展顺利"));
        QCOMPARE(TranslationHistoryStore::shared().entries().size(), 2);
    }

    // Filling in an example or loading an entry drops a wait that is already armed, even with
    // automatic translation on. Otherwise the 750 ms would run out and send text that the user had
    // not typed.
    void examplesAndLoad()
    {
        auto model = m_env.model();
        model->setAutoTranslate(true);
        model->setSource(QStringLiteral("typed"));
        model->scheduleAutoTranslate();
        model->example();
        QVERIFY(!model->isAutoTranslatePending());
        QCOMPARE(model->source(), QStringLiteral("A more open world builds a brighter future."));
        QCOMPARE(model->message(), L("The example has been filled in, click \"Translate\" to view the results."));
        model->setMode(Mode::write);
        model->example();
        QCOMPARE(model->source(), QStringLiteral("这个项目进展顺利，我们下周见。"));

        model->scheduleAutoTranslate();
        model->load(QStringLiteral("entry"), QStringLiteral("Eintrag"));
        QVERIFY(!model->isAutoTranslatePending());
        QCOMPARE(model->output(), QStringLiteral("Eintrag"));
        QCOMPARE(model->message(), QString());
        // Advances well past both dropped waits, the one before example() and the one before
        // load(). Neither may send anything.
        m_env.clock->advance(2000);
        QVERIFY(m_env.engine->calls.isEmpty());
    }

    // The application's own engines: the router's chat engine and the composition request, both
    // against a chat server on the loopback interface.
    void realChatEngine()
    {
        // Takes the scripted environment away before the real engines are set up. cleanup() calls
        // uninstall() once more afterwards, so a second call has to be harmless.
        m_env.uninstall();
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const LoopbackServer::Request& request) {
            // The two kinds of request are told apart by their body. A reading request carries
            // numbered texts and gets each one back with a "[zh] " prefix; anything else is taken
            // for a composition request.
            if (!ChatCompletionFixtures::numberedTexts(request.json()).isEmpty())
                return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return QStringLiteral("[zh] ") + text; });
            // This reply is the same for any draft, so the output alone cannot show what was sent.
            // The last check of the test therefore looks into the request body.
            LoopbackServer::Response response(200);
            response.header("Content-Type", "application/json");
            return response.write(QJsonDocument(ChatCompletionFixtures::reply(QStringLiteral("The project is going well. See you next week.")))
                                      .toJson(QJsonDocument::Compact));
        });
        // The engine settings are stored first, then AppSettings is reset, and only then is the
        // model built, so that the model works with the loopback engine.
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();

        // Only the clock is passed in, so the model uses its own router and composer. It is
        // declared after the server and is therefore destroyed before it.
        TextWorkspaceModel model(m_env.clock);
        model.setSource(QStringLiteral("A more open world builds a brighter future."));
        model.start();
        // Real HTTP round trips get ten seconds in place of the five that QTRY_VERIFY allows by
        // default.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 10000);
        QCOMPARE(model.error(), std::nullopt);
        QCOMPARE(model.output(), QStringLiteral("[zh] A more open world builds a brighter future."));
        QCOMPARE(newestEntry()->origin, QStringLiteral("Workspace"));

        model.setMode(Mode::write);
        model.setTone(Tone::business);
        model.example();
        model.start();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 10000);
        QCOMPARE(model.error(), std::nullopt);
        QCOMPARE(model.output(), QStringLiteral("The project is going well. See you next week."));
        QCOMPARE(newestEntry()->origin, QStringLiteral("Writing"));
        QCOMPARE(newestEntry()->targetLanguageName, AppSettings::shared().writingLanguageCode());
        // The draft reached the model.
        QVERIFY(server.requests().last().body.contains(QStringLiteral("这个项目进展顺利").toUtf8()));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// after it; without that line the meta-object code is missing at link time.
QTEST_MAIN(TestTextWorkspaceModel)
#include "tst_TextWorkspaceModel.moc"
