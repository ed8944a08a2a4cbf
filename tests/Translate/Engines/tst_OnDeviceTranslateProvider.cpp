/*
 * Runs the offline translation engine against a fake translator that is installed as a platform
 * service. The tests set up the fake, start a batch, wait for its coroutine and then compare both
 * the result and what the fake recorded: status queries, sessions, calls and cancellations. They
 * cover the checks made before translating, the splitting of texts into chunks and pieces, the
 * matching of responses, deadlines and errors. The service has to be in place before a batch
 * starts, and a new fake for each row keeps the counters separate.
 */
#include "support/AwaitTask.h"
#include "support/DroppedObject.h"

#include "Platform/Fakes/FakeLanguageRecognizer.h"
#include "Platform/Fakes/FakeOnDeviceTranslation.h"
#include "Platform/Services.h"
#include "Translate/Engines/OnDeviceTranslateProvider.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Util/Async/TimeoutError.h"
#include "Util/Localization.h"

#include <QCoreApplication>
#include <QTest>

using Platform::FakeOnDeviceTranslation;
using Platform::OnDeviceTranslation;
using PairStatus = Platform::OnDeviceTranslation::PairStatus;
using Request = Platform::OnDeviceTranslationSession::Request;
using Response = Platform::OnDeviceTranslationSession::Response;
using Availability = OnDeviceTranslateProvider::AvailabilityState;

// Needed for the enum values that pairStates_data stores as table columns.
Q_DECLARE_METATYPE(PairStatus)
Q_DECLARE_METATYPE(Availability)

namespace {

// The code must be in the catalogue, because the optional is dereferenced without a check.
TargetLanguage language(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

// The translations joined by "|", or the message of the engine's error.
QString outcomeOf(QCoro::Task<QStringList> task)
{
    // Errors of the engine become their text, so a table can hold success and failure in a single
    // column. Other exceptions pass through and fail the test.
    try {
        return TestSupport::awaitTask(task).join(QLatin1Char('|'));
    } catch (const TranslateError& error) {
        return error.description();
    }
}

// The package name "fake-en-es" is supplied by the fake translator; the sentence around it is the
// engine's.
const QString packMissingEnEs = QStringLiteral(
    "The offline language data for English → Spanish is not installed. Install fake-en-es, or choose a configured "
    "DeepL / LLM backend.");

} // namespace

class TestOnDeviceTranslateProvider : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeOnDeviceTranslation> m_fake;

private Q_SLOTS:
    // Called before every row. The test keeps a pointer to the same fake that the engine finds
    // through Services, which is how it can steer the fake and read its counters.
    void init()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_fake = std::make_shared<FakeOnDeviceTranslation>();
        Platform::Services::install<OnDeviceTranslation>(m_fake);
    }

    // Both services are removed whether or not the test installed a recognizer or already removed
    // the translator itself, so uninstalling must work when nothing is installed. Pending events
    // are then run so that they do not spill into the next test.
    void cleanup()
    {
        Platform::Services::uninstall<OnDeviceTranslation>();
        Platform::Services::uninstall<Platform::LanguageRecognizer>();
        QCoreApplication::processEvents();
    }

    void emptyBatchAndSameLanguageAskNothing()
    {
        // With the translator unavailable an empty batch must still succeed, which shows that the
        // batch is looked at before the translator.
        m_fake->setAvailable(false);
        const OnDeviceTranslateProvider engine;
        QCOMPARE(TestSupport::awaitTask(engine.translateBatch({}, std::nullopt, language("es"), {})), QStringList());

        m_fake->setAvailable(true);
        // Source and target are equal, so the texts come back as they are, including the one made
        // of spaces. The zero counters below cover this call and the empty batch, since both use
        // the same fake.
        const QStringList texts{QStringLiteral("Hola."), QStringLiteral("  ")};
        QCOMPARE(TestSupport::awaitTask(engine.translateBatch(texts, language("es"), language("es"), {})), texts);
        QCOMPARE(m_fake->statusQueries(), 0);
        QCOMPARE(m_fake->sessionsOpened(), 0);
    }

    // What the engine says for each state of the pair, in translate and in availabilityState.
    void pairStates_data()
    {
        QTest::addColumn<bool>("translatorPresent");
        QTest::addColumn<PairStatus>("status");
        QTest::addColumn<QString>("translateOutcome");
        QTest::addColumn<Availability>("availability");
        QTest::addColumn<QString>("availabilityText");
        QTest::addColumn<QString>("pairText"); // the state's text for this pair

        // For an installed pair there is nothing to install, so the general text and the text for
        // the pair are the same.
        const QString installedText = QStringLiteral("Already downloaded and can be used directly offline");
        // "es: " is the mark the fake puts in front of a text, so it also shows which target
        // language reached the translator.
        QTest::newRow("installed") << true << PairStatus::installed << QStringLiteral("es: Hello.")
                                   << Availability::installed << installedText << installedText;
        // The general text only says that the pack is absent; the text for the pair adds the
        // package to install.
        QTest::newRow("supported, not installed")
            << true << PairStatus::supported << packMissingEnEs << Availability::supported
            << QStringLiteral("Supported, but the offline language pack has not been downloaded yet")
            << QStringLiteral("Supported, but the offline language data is not installed yet. Install fake-en-es.");
        // No package could help here, so the message points to another backend and the text for
        // the pair has nothing to add.
        QTest::newRow("unsupported")
            << true << PairStatus::unsupported
            << QStringLiteral("Fake Translator does not support English → Spanish. Please use the DeepL or LLM backend "
                              "instead.")
            << Availability::unsupported << QStringLiteral("This language pair is not supported")
            << QStringLiteral("This language pair is not supported");
        // What to install comes from the translator; the data's package brings the translator too.
        QTest::newRow("no translator on the machine")
            << false << PairStatus::installed
            << QStringLiteral("The offline translator is not installed. Install fake-en-es, or choose a configured "
                              "DeepL / LLM backend.")
            << Availability::requiresMacOS26 << QStringLiteral("Install the fake translator")
            << QStringLiteral("Install fake-en-es");
        // The translator has no package for this pair, so the advice falls back to installing the
        // translator itself. The availability is the same as in the row above, requiresMacOS26,
        // and the texts decide what the user is told.
        QTest::newRow("no translator, a pair it lacks")
            << false << PairStatus::unsupported
            << QStringLiteral("The offline translator is not installed. Install the fake translator, or choose a "
                              "configured DeepL / LLM backend.")
            << Availability::requiresMacOS26 << QStringLiteral("Install the fake translator")
            << QStringLiteral("Install the fake translator");
    }

    // Puts one state of the pair through both ways of asking: a real batch, and the static
    // availability check that a caller can make without an engine.
    void pairStates()
    {
        QFETCH(bool, translatorPresent);
        QFETCH(PairStatus, status);
        QFETCH(QString, translateOutcome);
        QFETCH(Availability, availability);
        QFETCH(QString, availabilityText);
        QFETCH(QString, pairText);

        m_fake->setAvailable(translatorPresent);
        // Set even when the translator is absent, because the advice on what to install still
        // depends on whether the pair is known.
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), status);
        const OnDeviceTranslateProvider engine;
        const QStringList texts{QStringLiteral("Hello.")};
        // This call comes first and is the one that may open a session; the count at the end shows
        // that the availability check opens none.
        QCOMPARE(outcomeOf(engine.translateBatch(texts, language("en"), language("es"), {})), translateOutcome);

        const Availability state = TestSupport::awaitTask(
            OnDeviceTranslateProvider::availabilityState(QStringLiteral("en"), QStringLiteral("es"), {}));
        QCOMPARE(state, availability);
        // The overload with one argument describes the state in general, while the one with the
        // two codes may name a package for that pair.
        QCOMPARE(OnDeviceTranslateProvider::displayName(state), availabilityText);
        QCOMPARE(OnDeviceTranslateProvider::displayName(state, QStringLiteral("en"), QStringLiteral("es")), pairText);
        // A failed check never opened a session.
        QCOMPARE(m_fake->sessionsOpened(), status == PairStatus::installed && translatorPresent ? 1 : 0);
    }

    // Checks the fixed properties of the engine, then takes the service away from under the same
    // object.
    void engineValues()
    {
        const OnDeviceTranslateProvider engine;
        QCOMPARE(engine.id(), ProviderID::apple);
        QCOMPARE(engine.displayName(), QStringLiteral("Fake Translator (offline / free)"));
        QVERIFY(!engine.requiresCredential());
        // An empty configuration is enough, in line with the engine needing no credential.
        QVERIFY(engine.isConfigured(ProviderConfig{}));

        // Without a translator service at all the engine still answers, as for a missing translator.
        Platform::Services::uninstall<OnDeviceTranslation>();
        const QStringList texts{QStringLiteral("Hello.")};
        QCOMPARE(outcomeOf(engine.translateBatch(texts, language("en"), language("es"), {})),
                 QStringLiteral("The offline translator is not installed. Install an offline translator, or choose a "
                                "configured DeepL / LLM backend."));
        // The same engine object now gives another name, so the name is looked up at each call and
        // not stored when the engine is built.
        QCOMPARE(engine.displayName(), QStringLiteral("Offline translator (offline / free)"));
    }

    // No source language is given and the fake recognizer has nothing set up. The engine has to
    // stop with its own message, and the zero status queries show that it does so before asking
    // about a pair whose source is unknown.
    void undetectedSource()
    {
        Platform::Services::install<Platform::LanguageRecognizer>(std::make_shared<Platform::FakeLanguageRecognizer>());
        const OnDeviceTranslateProvider engine;
        const QStringList texts{QStringLiteral("12345")};
        QCOMPARE(outcomeOf(engine.translateBatch(texts, std::nullopt, language("es"), {})),
                 QStringLiteral("The original language cannot be automatically recognized. Please specify the source "
                                "language manually in the settings, or use the DeepL / LLM backend instead."));
        QCOMPARE(m_fake->statusQueries(), 0);
    }

    // 450 texts are split into chunks of 200, 200 and 50, with no more than two of them in
    // progress at once.
    void chunksTwoAtATimeWithProgress()
    {
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), PairStatus::installed);
        // The delay keeps the first chunk open long enough for the second to start; without it the
        // peak of two might not be reached.
        m_fake->setDelay(std::chrono::milliseconds(20));
        QStringList texts;
        // Every text is different, so chunks put together in the wrong order would show up in the
        // first or last result.
        for (int i = 0; i < 450; ++i)
            texts.append(QStringLiteral("Line %1.").arg(i));
        QStringList labels;
        QList<double> fractions;
        RequestContext context;
        // The callback writes to local variables by reference, so they must live until the batch
        // has finished and its last report has arrived.
        context.progress = [&](double fraction, const QString& label) {
            fractions.append(fraction);
            labels.append(label);
        };

        const OnDeviceTranslateProvider engine;
        const QStringList result =
            TestSupport::awaitTask(engine.translateBatch(texts, language("en"), language("es"), context));
        // Runs events that are still queued before the progress lists are checked.
        QCoreApplication::processEvents();

        QCOMPARE(result.size(), 450);
        QCOMPARE(result.first(), QStringLiteral("es: Line 0."));
        QCOMPARE(result.last(), QStringLiteral("es: Line 449."));
        QCOMPARE(m_fake->calls().size(), 3);
        QList<int> sizes;
        // Collects the number of requests in each call; sorting them below makes the check
        // independent of the order in which the calls were recorded.
        for (const QList<Request>& call : m_fake->calls())
            sizes.append(int(call.size()));
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{50, 200, 200}));
        QCOMPARE(m_fake->peakInFlight(), 2);
        // One session per chunk, not one for the whole batch.
        QCOMPARE(m_fake->sessionsOpened(), 3);
        // Identifiers are positions in the whole batch, not in the chunk.
        const QList<Request>& last = m_fake->calls().last();
        // Two full chunks of 200 come first, so the third starts at position 400.
        QCOMPARE(last.first().clientIdentifier, QStringLiteral("400"));
        QCOMPARE(labels, (QStringList{QStringLiteral("Block 1/3"), QStringLiteral("Block 2/3"),
                                      QStringLiteral("Block 3/3")}));
        // The last report has to be exactly complete, even though the last chunk is smaller than
        // the others.
        QCOMPARE(fractions.last(), 1.0);
    }

    // A text too long for one request is cut into pieces, translated and joined again, so the
    // caller still gets one result per text.
    void longTextTravelsInPieces()
    {
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), PairStatus::installed);
        // Upper case makes it visible that each piece went through the translator. The identifier
        // is handed back unchanged so that the pieces can be put in place.
        m_fake->setTranslator([](const QList<Request>& requests) {
            QList<Response> responses;
            for (const Request& request : requests)
                responses.append({request.sourceText.toUpper(), request.clientIdentifier});
            return responses;
        });
        const QStringList texts{QString(9000, QLatin1Char('a')), QStringLiteral("b")};
        const OnDeviceTranslateProvider engine;
        const QStringList result =
            TestSupport::awaitTask(engine.translateBatch(texts, language("en"), language("es"), {}));

        // The pieces of the long text and the short text share a single call.
        QCOMPARE(m_fake->calls().size(), 1);
        QList<qsizetype> lengths;
        for (const Request& request : m_fake->calls().first())
            lengths.append(request.sourceText.size());
        // 9000 characters become 4000 + 4000 + 1000, and the final 1 is the second text, which is
        // never merged with a piece of the first.
        QCOMPARE(lengths, (QList<qsizetype>{4000, 4000, 1000, 1}));
        // The pieces are joined with nothing in between: the result has 9000 characters again.
        QCOMPARE(result, (QStringList{QString(9000, QLatin1Char('A')), QStringLiteral("B")}));
    }

    // How responses are matched to texts: by identifier, else by position, else untranslated.
    void responseMatching_data()
    {
        QTest::addColumn<QList<Response>>("responses");
        QTest::addColumn<QStringList>("expected");

        // Capital letters mark translations. Identifier "2" sends "C" to the third text although
        // it arrives first.
        QTest::newRow("by identifier, in any order")
            << QList<Response>{{QStringLiteral("C"), QStringLiteral("2")},
                               {QStringLiteral("A"), QStringLiteral("0")},
                               {QStringLiteral("B"), QStringLiteral("1")}}
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // The response without an identifier is second in the list, so it goes to the second text.
        QTest::newRow("one without identifier takes its position")
            << QList<Response>{{QStringLiteral("A"), QStringLiteral("0")},
                               {QStringLiteral("B"), std::nullopt},
                               {QStringLiteral("C"), QStringLiteral("2")}}
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // A single response covers the first text by position; the other two keep their lower-case
        // originals.
        QTest::newRow("fewer responses, no identifiers")
            << QList<Response>{{QStringLiteral("A"), std::nullopt}}
            << QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")};
        // Text 1 takes "second", the later response with its identifier. Text 0 finds no response
        // of its own and takes the one at position 0, which is "first" even though it carries
        // identifier 1. Text 2 has neither and stays "c".
        QTest::newRow("the later of two with one identifier wins")
            << QList<Response>{{QStringLiteral("first"), QStringLiteral("1")},
                               {QStringLiteral("second"), QStringLiteral("1")}}
            << QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("c")};
    }

    void responseMatching()
    {
        QFETCH(QList<Response>, responses);
        QFETCH(QStringList, expected);
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), PairStatus::installed);
        // The fake ignores the requests and returns the list from the row, so the result depends
        // on the matching alone.
        m_fake->setTranslator([responses](const QList<Request>&) { return responses; });
        const QStringList texts{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        const OnDeviceTranslateProvider engine;
        QCOMPARE(TestSupport::awaitTask(engine.translateBatch(texts, language("en"), language("es"), {})), expected);
    }

    // One chunk that runs out of time ends the whole batch: the other chunk in progress is
    // cancelled and the waiting one is not started.
    void chunkPastItsDeadlineFailsTheBatch()
    {
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), PairStatus::installed);
        // Translations in the fake now do not finish by themselves, so the deadline has to end
        // them.
        m_fake->setHang(true);
        QList<std::chrono::nanoseconds> asked;
        // The deadline is the engine's own; only the wait for it is shortened.
        const Sleeper shortDeadline = [&asked](std::chrono::nanoseconds duration, CancelToken token) {
            // The requested duration is recorded before a 30 ms sleep takes its place. The token
            // is passed on, so the shortened wait can still be cancelled.
            asked.append(duration);
            return sleepFor(std::chrono::milliseconds(30), token);
        };
        QStringList texts;
        // 401 texts make two full chunks and a third with a single text, the smallest batch that
        // leaves a chunk waiting behind the two in progress.
        for (int i = 0; i < 401; ++i)
            texts.append(QStringLiteral("t%1").arg(i));
        const OnDeviceTranslateProvider engine(shortDeadline);
        // Stays 0 if no TimeoutError arrives, and the comparison with 90 then fails.
        double seconds = 0;
        try {
            TestSupport::awaitTask(engine.translateBatch(texts, language("en"), language("es"), {}));
        } catch (const TimeoutError& error) {
            seconds = error.seconds();
        }
        // The error reports the engine's limit of 90 seconds, not the 30 ms that really passed.
        QCOMPARE(seconds, 90.0);
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first(), std::chrono::nanoseconds(std::chrono::seconds(90)));
        // Both chunks in flight were stopped; the third never started.
        QCOMPARE(m_fake->calls().size(), 2);
        QCOMPARE(m_fake->cancelledTranslations(), 2);
        QCOMPARE(m_fake->inFlight(), 0);
    }

    // A batch outlives the engine it was started on: the status queries wait, and the chunks
    // (with the deadline the engine was built with) start after the engine is gone.
    void batchOutlivesItsEngine()
    {
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), PairStatus::installed);
        // Holds the batch at its status query, so that the engine can be dropped before any chunk
        // has started.
        m_fake->setStatusDelay(std::chrono::milliseconds(20));
        int deadlines = 0;
        // Counts the deadlines and then waits for the full time asked. The translation finishes
        // long before that, so the deadline does not decide the result.
        const Sleeper deadline = [&deadlines](std::chrono::nanoseconds duration, CancelToken token) {
            ++deadlines;
            return sleepFor(duration, token);
        };
        DroppedObject<OnDeviceTranslateProvider> engine(deadline);
        const QStringList texts{QStringLiteral("Hello."), QStringLiteral("Bye.")};
        // A QCoro task starts running at once and stops at its first wait. Dropping the engine
        // between this call and the await is therefore what the test depends on.
        QCoro::Task<QStringList> task = engine->translateBatch(texts, language("en"), language("es"), {});
        engine.drop();
        QCOMPARE(TestSupport::awaitTask(task), (QStringList{QStringLiteral("es: Hello."), QStringLiteral("es: Bye.")}));
        // Two texts fit in one chunk, hence one deadline. It also shows that the sleeper given to
        // the constructor was still used after the engine was dropped.
        QCOMPARE(deadlines, 1);
    }

    // A failure inside the translator reaches the caller with its own type and is not turned into
    // a TranslateError, which the handler below would not catch.
    void translatorErrorPassesThrough()
    {
        m_fake->setStatus(QStringLiteral("en"), QStringLiteral("es"), PairStatus::installed);
        m_fake->setTranslationError(
            std::make_exception_ptr(Platform::OnDeviceTranslationError(QStringLiteral("segmentation fault"))));
        const OnDeviceTranslateProvider engine;
        const QStringList texts{QStringLiteral("Hello.")};
        // Remains empty if nothing is thrown, so a batch that wrongly succeeds fails the
        // comparison.
        QString message;
        try {
            TestSupport::awaitTask(engine.translateBatch(texts, language("en"), language("es"), {}));
        } catch (const Platform::OnDeviceTranslationError& error) {
            message = error.description();
        }
        // description() puts its own introduction before the reason given to the constructor.
        QCOMPARE(message, QStringLiteral("The offline translator failed: segmentation fault"));
    }
};

// The QCoreApplication created here supplies the event loop on which the delays, deadlines and
// awaited tasks run.
QTEST_GUILESS_MAIN(TestOnDeviceTranslateProvider)
#include "tst_OnDeviceTranslateProvider.moc"
