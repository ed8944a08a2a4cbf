// The self-test's seven checks, its report and its results file, with a scripted front
// application, privacy access and offline translator; detection is the real recogniser.
#include "App/Checks/SelfTest.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RegressionRunner.h"
#include "App/Regression/RuntimeRegression.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeLanguageRecognizer.h"
#include "Platform/Fakes/FakeOnDeviceTranslation.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/Engines/NumberedLinePrompt.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "support/RegressionRows.h"

#include <cstdio>

using Platform::FakeOnDeviceTranslation;
using PairStatus = Platform::OnDeviceTranslation::PairStatus;
using Line = SelfTest::Line;

namespace {

// These two codes name the one language pair the translation check asks for. The fake translator
// holds a status for each pair, so a row has to set it for exactly this pair to change the check's
// answer.
const QString en = QStringLiteral("en");
const QString zhHans = QStringLiteral("zh-Hans");
// The text begins with a space because it is appended straight after a finished detail, as in
// "Granted (Run from a terminal: ...".
const QString terminalNote =
    QStringLiteral(" (Run from a terminal: these answers come from the desktop session's settings, which apply to the "
                   "app as well.)");

// Builds an application for the fake workspace to report as frontmost. The process identifier is a
// fixed filler that no test here compares; only the bundle identifier and the name show up in the
// details.
Platform::RunningApplication application(const QString& bundleID, const QString& name)
{
    Platform::RunningApplication app;
    app.processIdentifier = 4242;
    app.bundleIdentifier = bundleID;
    app.localizedName = name;
    return app;
}

// A clock the test moves; sleeps end once it has reached their end, or when they are cancelled.
struct ManualClock {
    // Simulated time starts at zero and moves only when a test assigns it. It is held by shared
    // pointer, so a sleep still pending when the test function returns keeps a valid clock.
    std::chrono::nanoseconds now{0};
};

// Polls the simulated clock every 2 ms of real time. The clock and the token are taken by value
// because a coroutine copies its parameters into its frame; a reference could dangle once the
// caller has returned.
QCoro::Task<> waitUntil(std::shared_ptr<ManualClock> clock, std::chrono::nanoseconds end, CancelToken token)
{
    while (clock->now < end)
        co_await sleepFor(std::chrono::milliseconds(2), token);
}

Sleeper manualSleeper(std::shared_ptr<ManualClock> clock)
{
    // The end is fixed when the sleep is asked for: a 25-second sleep begun at clock 0 ends at 25
    // s, and one begun at 10 s would end at 35 s. The lambda is no coroutine itself; it hands its
    // captured clock on as an argument, so the wait does not depend on the lambda staying alive.
    return [clock](std::chrono::nanoseconds duration, CancelToken token) {
        return waitUntil(clock, clock->now + duration, std::move(token));
    };
}

// What the regression suite's row of self-test checks records, run through the suite's runner.
QStringList regressionRowRecords()
{
    // Collects the matching items from all phases, so that a missing or doubled row is noticed
    // instead of the first match being taken.
    std::vector<RegressionItem> items;
    for (const RegressionPhase& phase : RuntimeRegression::order()) {
        for (const RegressionItem& item : phase.items) {
            if (item.name == QLatin1String("SelfTest checks"))
                items.push_back(item);
        }
    }
    // The message stands in for the records. As callers expect either an empty list or assertion
    // texts, a wrong number of rows makes them fail with the count in view.
    if (items.size() != 1)
        return {QStringLiteral("the suite has %1 rows of self-test checks").arg(items.size())};
    // An empty list means that the row passed, because the runner's records here are the failures.
    return TestSupport::runRegressionPhase(QStringLiteral("phase 1"), std::move(items), std::chrono::seconds(40)).recorded;
}


} // namespace

// Qt Test calls init before and cleanup after each test function, and for data-driven ones around
// each row, so every row starts from a setup in which all seven checks pass and then spoils only
// what it is about.
class TestSelfTest : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    // The fakes are kept here as well as installed as services. Both sides share one object, so a
    // test can change an answer after init and the next check sees it.
    std::shared_ptr<Platform::FakePrivacyAccess> m_privacy;
    std::shared_ptr<FakeOnDeviceTranslation> m_translator;

    // The checks are coroutines; awaiting them here lets the test slots stay ordinary functions
    // and compare plain values.
    QList<Line> runAll(bool fromTerminal) { return TestSupport::awaitTask(SelfTest::runAll(fromTerminal)); }
    Line translationLine() { return TestSupport::awaitTask(SelfTest::appleTranslationCheck()); }

private Q_SLOTS:
    void init()
    {
        // The expected details are English text, so the language is fixed rather than left to the
        // machine's settings.
        Localization::setCurrentLanguage(en);
        // The subjects are functions that tests may replace, and they are shared by the whole
        // process. Without the reset, one row's faulty parser or chunker would still be in place
        // for the next.
        SelfTest::resetSubjects();
        LastActiveAppTracker::shared().resetForTesting();
        // Installed anew each time because some rows put a fake recognizer in its place.
        Platform::Services::install<Platform::LanguageRecognizer>(std::make_shared<Platform::LinuxLanguageRecognizer>());
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        // An application that is not a browser, so the frontmost-app line names Accessibility/OCR
        // rather than browser scripting.
        m_workspace->setFrontmost(application(QStringLiteral("debian-xterm"), QStringLiteral("XTerm")));
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_privacy = std::make_shared<Platform::FakePrivacyAccess>();
        m_privacy->accessibilityTrusted = true;
        m_privacy->screenCapture = true;
        Platform::Services::install<Platform::PrivacyAccess>(m_privacy);
        m_translator = std::make_shared<FakeOnDeviceTranslation>();
        // With the pair installed, the check goes on to translate its sample; the other statuses
        // end it with an explanation.
        m_translator->setStatus(en, zhHans, PairStatus::installed);
        Platform::Services::install<Platform::OnDeviceTranslation>(m_translator);
    }

    void cleanup()
    {
        // Qt Test runs this after a failed row too, so replaced functions and fakes do not outlive
        // the row that set them.
        SelfTest::resetSubjects();
        Platform::Services::clear();
    }

    void allPass()
    {
        const QList<Line> lines = runAll(false);
        QCOMPARE(lines.size(), 7);
        // The order matters as well as the text: other tests pick lines by position, such as 4 for
        // Accessibility, 5 for screen recording and 6 for offline translation.
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("Language detection"), QStringLiteral("Chinese, English, and Japanese detected correctly")},
            {QStringLiteral("Chunker"), QStringLiteral("4 blocks → 7 lines → 3 requests; rejoined correctly")},
            {QStringLiteral("LLM numbered-response parser"),
             QStringLiteral("All four common response formats parsed correctly")},
            {QStringLiteral("Frontmost app detection"), QStringLiteral("XTerm (debian-xterm); using Accessibility/OCR")},
            {QStringLiteral("Accessibility permission"), QStringLiteral("Granted")},
            {QStringLiteral("Screen recording permission"), QStringLiteral("Granted")},
            {QStringLiteral("Offline translation"),
             QStringLiteral("English → Simplified Chinese: zh-Hans: Hello, this is a smoke test.")},
        };
        // A set drops duplicates, so it reaches seven entries only if no two lines share an
        // identifier.
        QSet<QUuid> ids;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].name, expected[i].first);
            QCOMPARE(lines[i].detail, expected[i].second);
            QVERIFY2(lines[i].ok, qPrintable(lines[i].name));
            QVERIFY(!lines[i].id.isNull());
            ids.insert(lines[i].id);
        }
        QCOMPARE(ids.size(), 7);
        // The one translation went through the translator, from English to Simplified Chinese.
        QCOMPARE(m_translator->calls().size(), 1);
        // The calls are a list of request lists, so this is the first request of the first call.
        QCOMPARE(m_translator->calls().first().first().sourceText, QStringLiteral("Hello, this is a smoke test."));
    }

    void failingPipelineParts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("detail");
        // The fault travels as a function and is run in the test body. Qt Test calls this data
        // function before init, so a replacement made here directly would be undone by the reset
        // there.
        QTest::addColumn<std::function<void()>>("fault");
        QTest::newRow("parser giving other lines")
            << 2 << QStringLiteral("Input “1. Hello\n2. World” parsed as Optional([\"a\", \"b\"])")
            << std::function<void()>([] {
                   // Ignores the reply and gives the same two strings, so the first sample already
                   // differs and is the one quoted in the detail.
                   SelfTest::subjects().parseNumbered = [](const QString&, int) {
                       return QStringList{QStringLiteral("a"), QStringLiteral("b")};
                   };
               });
        QTest::newRow("parser throwing")
            << 2 << QStringLiteral("Input “1. Hello\n2. World” parsed as nil") << std::function<void()>([] {
                   // Asks the real parser for three lines whatever the sample holds. The first
                   // sample has two, the parser throws, and the check reports that as nil instead
                   // of letting the exception out.
                   SelfTest::subjects().parseNumbered = [](const QString& reply, int) -> QStringList {
                       return NumberedLinePrompt::parseNumbered(reply, 3);
                   };
               });
        // The fourth reply is the first that differs; its input is cut after 30 characters, and
        // a quote inside a line is escaped.
        QTest::newRow("parser failing on the continuation line")
            << 2
            << QStringLiteral("Input “1. First line\n   continued her” parsed as "
                              "Optional([\"First line continued here\", \"Second \\\"x\\\"\"])")
            << std::function<void()>([] {
                   SelfTest::subjects().parseNumbered = [](const QString& reply, int expected) {
                       QStringList lines = NumberedLinePrompt::parseNumbered(reply, expected);
                       // Only the reply with the continuation line is altered, so the three
                       // samples before it still pass. The cut can be counted: "1. First line" is
                       // 13 characters, the line break 1, the indent 3, "continued" 9, a space 1
                       // and "her" 3, together 30.
                       if (reply.contains(QLatin1String("continued")))
                           lines.last() = QStringLiteral("Second \"x\"");
                       return lines;
                   };
               });
        QTest::newRow("detector without an answer")
            << 0 << QStringLiteral("Incorrect detections: en→nil, zh-Hans→nil, ja→nil") << std::function<void()>([] {
                   Platform::Services::install<Platform::LanguageRecognizer>(
                       std::make_shared<Platform::FakeLanguageRecognizer>());
               });
        QTest::newRow("detector taking everything for Japanese")
            << 0 << QStringLiteral("Incorrect detections: en→ja, zh-Hans→ja") << std::function<void()>([] {
                   auto recognizer = std::make_shared<Platform::FakeLanguageRecognizer>();
                   // One fixed answer for all texts: the Japanese sample is then right by chance,
                   // which is why the detail lists only the English and Chinese ones.
                   recognizer->setHypotheses({{QStringLiteral("ja"), 0.9}});
                   Platform::Services::install<Platform::LanguageRecognizer>(recognizer);
               });
        QTest::newRow("a chunk lost in packing")
            << 1 << QStringLiteral("Content was lost while splitting into chunks") << std::function<void()>([] {
                   // The real packing yields three chunks; without the last one two remain, and
                   // the check misses that chunk's text before it gets to rejoining.
                   SelfTest::subjects().chunks = [](const QStringList& texts, const Chunker::Limits& limits) {
                       QList<Chunker::Chunk> chunks = Chunker::chunks(texts, limits);
                       chunks.removeLast();
                       return chunks;
                   };
               });
        QTest::newRow("a block lost in rejoining")
            << 1 << QStringLiteral("Rejoined item count does not match: 3/4") << std::function<void()>([] {
                   SelfTest::subjects().rejoin = [](const QStringList& translated, const Chunker::Mapping& mapping,
                                                    const QString& separator) {
                       // Packing stays intact here. Dropping the first entry of the mapping leaves
                       // one block without its translation, so three of four come back and the
                       // count comparison catches it.
                       return Chunker::rejoin(translated, mapping.mid(1), separator);
                   };
               });
    }
    void failingPipelineParts()
    {
        QFETCH(int, index);
        QFETCH(QString, detail);
        QFETCH(std::function<void()>, fault);
        // Must come after init, which has set everything to pass, and before the checks run.
        fault();
        const QList<Line> lines = runAll(false);
        QCOMPARE(lines.size(), 7);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Besides the expected failure this proves isolation: a fault in one part must leave
            // the other six lines passing.
            if (i == index) {
                QVERIFY(!lines[i].ok);
                QCOMPARE(lines[i].detail, detail);
            } else {
                QVERIFY2(lines[i].ok, qPrintable(lines[i].name + QStringLiteral(": ") + lines[i].detail));
            }
        }
    }

    void frontApplication_data()
    {
        QTest::addColumn<std::optional<Platform::RunningApplication>>("front");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("detail");
        QTest::newRow("a browser: named, whether or not it takes scripts")
            << std::optional(application(QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"))) << true
            << QStringLiteral("Google Chrome (com.google.Chrome); browser scripting available (Chrome)");
        // An empty optional stands for a desktop on which no application is in front; the check
        // must fail with a message rather than read a missing value.
        QTest::newRow("no application")
            << std::optional<Platform::RunningApplication>() << false
            << QStringLiteral("Could not identify the frontmost app");
    }
    void frontApplication()
    {
        QFETCH(std::optional<Platform::RunningApplication>, front);
        QFETCH(bool, ok);
        QFETCH(QString, detail);
        m_workspace->setFrontmost(front);
        const Line line = SelfTest::frontAppCheck();
        QCOMPARE(line.ok, ok);
        QCOMPARE(line.detail, detail);
    }

    void terminalNoteOnlyOnThePermissionLinesFromATerminal()
    {
        // One permission is refused and the other left granted, so the note is seen after both
        // kinds of answer.
        m_privacy->accessibilityTrusted = false;
        const QList<Line> plain = runAll(false);
        const QList<Line> terminal = runAll(true);
        QCOMPARE(plain[4].detail, QStringLiteral("Not granted (Accessibility capture unavailable)"));
        QVERIFY(!plain[4].ok);
        QCOMPARE(terminal[4].detail, plain[4].detail + terminalNote);
        QCOMPARE(terminal[5].detail, QStringLiteral("Granted") + terminalNote);
        // The five lines that are not about permissions must read the same whichever way the
        // self-test is started.
        for (int i : {0, 1, 2, 3, 6}) {
            QCOMPARE(terminal[i].detail, plain[i].detail);
            QVERIFY(!plain[i].detail.contains(QLatin1String("terminal")));
        }
        QCOMPARE(plain[5].detail, QStringLiteral("Granted"));
        // Asked without prompting.
        QCOMPARE(m_privacy->accessibilityPrompts, 0);
        QCOMPARE(m_privacy->screenCaptureRequests, 0);
        m_privacy->screenCapture = false;
        // Called on its own, without the terminal flag, so the refusal stands without the note.
        QCOMPARE(SelfTest::screenRecordingCheck(false).detail, QStringLiteral("Not granted (OCR unavailable)"));
    }

    void offlineTranslationStates_data()
    {
        QTest::addColumn<std::function<void(FakeOnDeviceTranslation&)>>("setUp");
        // The two flags are separate because a line has three outcomes: passed, failed, and not
        // available. The last is neither ok nor failed.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("detail");
        // Only a pair no package provides is no failure: the others the user can mend.
        QTest::addColumn<bool>("failed");
        using SetUp = std::function<void(FakeOnDeviceTranslation&)>;
        // Nothing to set up, as init has already marked the pair as installed.
        QTest::newRow("installed") << SetUp([](FakeOnDeviceTranslation&) {}) << true
                                   << QStringLiteral("English → Simplified Chinese: zh-Hans: Hello, this is a smoke test.")
                                   << false;
        QTest::newRow("supported")
            << SetUp([](FakeOnDeviceTranslation& t) { t.setStatus(en, zhHans, PairStatus::supported); }) << false
            << QStringLiteral("English → Simplified Chinese: Supported, but the offline language pack has not been "
                              "downloaded yet. Install fake-en-zh-Hans, or use the DeepL or LLM backend for this pair.")
            << true;
        QTest::newRow("unsupported")
            << SetUp([](FakeOnDeviceTranslation& t) { t.setStatus(en, zhHans, PairStatus::unsupported); }) << false
            << QStringLiteral("English → Simplified Chinese: This language pair is not supported. Fake Translator has no "
                              "language data for this pair on this system; use the DeepL or LLM backend for it.")
            << false;
        QTest::newRow("no translator")
            << SetUp([](FakeOnDeviceTranslation& t) { t.setAvailable(false); }) << false
            << QStringLiteral("English → Simplified Chinese: Fake Translator is not installed. Install the fake "
                              "translator, or use the DeepL or LLM backend for this pair.")
            << true;
        QTest::newRow("empty text") << SetUp([](FakeOnDeviceTranslation& t) {
            t.setTranslator([](const QList<FakeOnDeviceTranslation::Request>& requests) {
                QList<FakeOnDeviceTranslation::Response> responses;
                // The identifier is passed back unchanged so that each response still belongs to
                // its request; only the text is empty, and that alone must make the check fail.
                for (const auto& request : requests)
                    responses.append({QString(), request.clientIdentifier});
                return responses;
            });
        }) << false << QStringLiteral("Translation returned no text") << true;
        QTest::newRow("translator error")
            << SetUp([](FakeOnDeviceTranslation& t) {
                   // The error is stored and raised by the fake during translation. The check has
                   // to turn it into a failed line, since an escaping exception would cost the
                   // report its other lines.
                   t.setTranslationError(
                       std::make_exception_ptr(Platform::OnDeviceTranslationError(QStringLiteral("mode file missing"))));
               })
            << false
            << QStringLiteral("Offline translation check failed: The offline translator failed: mode file missing")
            << true;
    }
    void offlineTranslationStates()
    {
        QFETCH(std::function<void(FakeOnDeviceTranslation&)>, setUp);
        QFETCH(bool, ok);
        QFETCH(QString, detail);
        QFETCH(bool, failed);
        setUp(*m_translator);
        const Line line = translationLine();
        QCOMPARE(line.name, QStringLiteral("Offline translation"));
        QCOMPARE(line.detail, detail);
        QCOMPARE(line.ok, ok);
        QCOMPARE(line.failed(), failed);
    }

    void offlineTranslationGivesUpAfter25Seconds()
    {
        auto clock = std::make_shared<ManualClock>();
        // Has to be in place before the check starts, so that its timeout runs on the simulated
        // clock and the test need not wait 25 real seconds.
        SelfTest::subjects().timeoutSleeper = manualSleeper(clock);
        // The translation never finishes by itself, which leaves the timeout as the only way to a
        // result.
        m_translator->setHang(true);
        std::optional<Line> line;
        // The task and the pointer are parameters, not captures, so they live in the coroutine's
        // own frame. The result is declared before the watcher and therefore outlives it.
        auto watch = [](QCoro::Task<Line> task, std::optional<Line>* out) -> QCoro::Task<> {
            *out = co_await task;
        };
        QCoro::Task<> watcher = watch(SelfTest::appleTranslationCheck(), &line);
        // The clock may move only once the check is under way. A timeout begun after the jump to
        // 24.9 s would count from there and end at 49.9 s.
        QTRY_COMPARE(m_translator->inFlight(), 1);
        clock->now = std::chrono::milliseconds(24900);
        // Fifty real milliseconds leave room for many 2 ms polls, so a timeout that was too short
        // would have shown itself by now.
        QTest::qWait(50);
        QVERIFY(!line);
        // The wait loop runs while the clock is below the end, so reaching exactly 25 s is enough.
        clock->now = std::chrono::seconds(25);
        QTRY_VERIFY(line.has_value());
        QVERIFY(!line->ok);
        QCOMPARE(line->detail, QStringLiteral("Offline translation check failed: Operation timeout (25 seconds)."));
        // Giving up must also cancel the hanging translation, not merely stop waiting for it.
        QCOMPARE(m_translator->cancelledTranslations(), 1);
    }

    void report()
    {
        // One refused permission and one unsupported pair put all three marks, passed, failed and
        // not available, into a single report.
        m_privacy->accessibilityTrusted = false;
        m_translator->setStatus(en, zhHans, PairStatus::unsupported);
        const QList<Line> lines = runAll(false);
        const QString rule(64, QChar(0x2500));
        // Each name is padded so that its detail starts 31 columns further on: "Language
        // detection" has 18 characters and 13 spaces, "LLM numbered-response parser" has 28 and 3.
        const QString expected =
            QStringLiteral("\nVeltora Pro self-test report\n") + rule +
            QStringLiteral("\n"
                           "✅ Language detection             Chinese, English, and Japanese detected correctly\n"
                           "✅ Chunker                        4 blocks → 7 lines → 3 requests; rejoined correctly\n"
                           "✅ LLM numbered-response parser   All four common response formats parsed correctly\n"
                           "✅ Frontmost app detection        XTerm (debian-xterm); using Accessibility/OCR\n"
                           "❌ Accessibility permission       Not granted (Accessibility capture unavailable)\n"
                           "✅ Screen recording permission    Granted\n"
                           "➖ Offline translation            ") +
            lines[6].detail + QLatin1Char('\n') + rule +
            QStringLiteral("\n1 checks failed; 1 not available on this system\n");
        QCOMPARE(SelfTest::report(lines), expected);

        m_privacy->accessibilityTrusted = true;
        // Only the summary is compared, as the body was checked in full above. An unavailable
        // check does not prevent "All checks passed" but is still counted after it.
        QVERIFY(SelfTest::report(runAll(false))
                    .endsWith(rule + QStringLiteral("\nAll checks passed; 1 not available on this system\n")));

        m_privacy->accessibilityTrusted = true;
        // With nothing unavailable, the summary drops its second part altogether.
        m_translator->setStatus(en, zhHans, PairStatus::installed);
        QVERIFY(SelfTest::report(runAll(false)).endsWith(rule + QStringLiteral("\nAll checks passed\n")));
    }

    void resultsFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("written");
        const QStringList withPath{QStringLiteral("--out"), QStringLiteral("results.txt")};
        QTest::newRow("--out with a path") << withPath << false << true;
        // The option has no value after it, so no file may be written and the run must still
        // finish normally.
        QTest::newRow("--out standing last") << QStringList{QStringLiteral("--out")} << false << false;
        // A folder where the file would go: unwritable even for root.
        QTest::newRow("a path that cannot be written") << withPath << true << false;
    }
    void resultsFile()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, blocked);
        QFETCH(bool, written);
        QTemporaryDir folder;
        // The path given to the option is relative, so the working folder decides where the file
        // lands; a fresh temporary folder also makes stray files easy to spot.
        QVERIFY(QDir::setCurrent(folder.path()));
        const QString path = folder.filePath(QStringLiteral("results.txt"));
        if (blocked)
            QVERIFY(QDir().mkdir(path));
        m_translator->setStatus(en, zhHans, PairStatus::unsupported);
        const QList<Line> lines = runAll(false);
        // Takes the place of standard output, so the printed report can be read back.
        std::FILE* out = std::tmpfile();
        QVERIFY(out);
        const QStringList arguments = QStringList{QStringLiteral("veltora-pro"), QStringLiteral("--selftest")} + options;
        // The missing pair alone is no failure of the run.
        QCOMPARE(SelfTest::finishCLI(lines, arguments, out), 0);
        // The printed report must be complete in all rows, including those where no results file
        // can be written.
        QCOMPARE(QString::fromUtf8(TestFiles::readAndClose(out)), SelfTest::report(lines));
        if (!written) {
            // A blocking folder must still be there, and where none was made nothing may have
            // appeared at the path.
            QCOMPARE(QFileInfo(path).isDir(), blocked);
            QVERIFY(!QFileInfo(path).isFile());
            // Hidden files are listed too, so a leftover temporary file from a failed write would
            // be found.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            return;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList fileLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Seven lines, each closed by a line break, split into eight parts, the last of them
        // empty.
        QCOMPARE(fileLines.size(), 8);
        QCOMPARE(fileLines[0], QStringLiteral("PASS Language detection: Chinese, English, and Japanese detected correctly"));
        // The unsupported pair is marked N/A in the file, in keeping with the exit status of 0
        // above.
        QCOMPARE(fileLines[6], QStringLiteral("N/A Offline translation: ") + lines[6].detail);
        QCOMPARE(fileLines[7], QString());
    }

    // The suite asserts each of its three lines; a failed one records the assertion, not the detail.
    void regressionRow()
    {
        // The unspoiled row is run first, so the records found below can come only from the two
        // faults.
        QCOMPARE(regressionRowRecords(), QStringList());
        SelfTest::subjects().chunks = [](const QStringList& texts, const Chunker::Limits& limits) {
            // Losing the first chunk breaks the chunker line and the fake recognizer breaks
            // detection, while the parser is untouched: two of the row's three assertions fail.
            return Chunker::chunks(texts, limits).mid(1);
        };
        Platform::Services::install<Platform::LanguageRecognizer>(std::make_shared<Platform::FakeLanguageRecognizer>());
        const QStringList records = regressionRowRecords();
        QCOMPARE(records.size(), 2);
        static const QRegularExpression assertion(QStringLiteral("^Expected true at line \\d+$"));
        QVERIFY2(assertion.match(records[0]).hasMatch() && assertion.match(records[1]).hasMatch(),
                 qPrintable(records.join(QLatin1Char('|'))));
        // Different texts show that two separate assertions failed, not one recorded twice.
        QVERIFY(records[0] != records[1]);
    }

    void exitStatusCountsOnlyFailures()
    {
        std::FILE* out = std::tmpfile();
        QVERIFY(out);
        // No results file is asked for here, so only the return value matters and the printed
        // report is discarded.
        QCOMPARE(SelfTest::finishCLI(runAll(false), {QStringLiteral("veltora-pro")}, out), 0);
        std::fclose(out);
        // A pair that could be installed is something to mend, so it fails the run.
        m_translator->setStatus(en, zhHans, PairStatus::supported);
        // The first temporary file is closed by now, so the second run needs one of its own.
        out = std::tmpfile();
        QVERIFY(out);
        QCOMPARE(SelfTest::finishCLI(runAll(false), {QStringLiteral("veltora-pro")}, out), 1);
        std::fclose(out);
    }
};

// Runs the tests under a core application: the awaited tasks and timers get an event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(TestSelfTest)
#include "tst_SelfTest.moc"
