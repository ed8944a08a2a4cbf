// `veltora-pro --office-reading-check` as a person runs it: LibreOffice Writer showing the fixture
// document (made here from a flat ODF file), the interface in Simplified Chinese, and the user's
// own keyless chat endpoint on the loopback interface as the configured engine. The deadline runs
// in this process, on a frame clock that jumps.
#include "App/AppSettings.h"
#include "App/Checks/CheckFrame.h"
#include "App/Checks/OfficeReadingCheck.h"
#include "UI/Office/OfficeReadingController.h"
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include "SelectionCheckRig.h"
#include "support/OfficeWriterDesktop.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QRegularExpression>

#include <cstdio>

using SelectionCheckRig::CheckRun;
using namespace Platform;

namespace {

// Writer shows the document's title followed by its own name, so the window search is built from
// the check's own fixture title and follows any change to it.
const QString windowTitle = OfficeReadingCheck::fixtureTitle + QStringLiteral(" - LibreOffice Writer");
// Differs from the Simplified Chinese the check runs in, so a target language left behind by a run
// cannot pass for the user's own.
const QString usersLanguage = QStringLiteral("ko");

// The number of entries sets the block count the page test expects. The first entry is also
// spelled out in that test, so the two must change together.
const QStringList& paragraphs()
{
    static const QStringList texts{
        QStringLiteral("Hello world, this page is read for the check."),
        QStringLiteral("The project is going well and the team is ready."),
        QStringLiteral("Please send your questions before the meeting."),
    };
    return texts;
}

QByteArray fixtureDocument()
{
    return TestSupport::LibreOffice::paragraphDocument(paragraphs());
}

// The saved target language as the preference file holds it now (another process wrote it).
QString savedTargetLanguage()
{
    // Reads the file itself, since settings already loaded in this process would not show what the
    // check's process wrote. A file that cannot be read gives an empty string, which fails the
    // comparison with the user's language.
    const std::optional<QVariantMap> values
        = UserDefaults::readDomainFileAt(AppPaths::userDefaultsFile(UserDefaults::standardDomain()));
    return values ? values->value(QStringLiteral("qx.targetLanguage")).toString() : QString();
}

// The picture holds more than one colour: something was drawn.
bool drawn(const QImage& image)
{
    // Looks at every third pixel of every third row and stops at the first one that differs from
    // the corner. The image must not be null or empty, so the caller tests its size first.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace

class OfficeReadingCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_launcher;
    LoopbackHttpServer m_chat;
    // The process that owns the Writer window, found by its process id. It is kept apart from the
    // launcher because the program started first need not be the one that shows the window.
    std::optional<RunningApplication> m_writer;
    // Empty until Writer has been started; showFixture uses it to decide whether there is anything
    // to start.
    QString m_window;

    CheckRun check(const QStringList& options)
    {
        const CheckRun run = SelectionCheckRig::runCheck(
            QStringList{QStringLiteral("--office-reading-check"), QStringLiteral("--lang"), QStringLiteral("zh-Hans")}
                + options,
            QProcessEnvironment::systemEnvironment(), 240000);
        // With noquote the quotation marks inside FIXTURE lines reach the log as they are, without
        // backslashes.
        qInfo().noquote() << run.lines.join(QLatin1Char('\n')) << '\n' << run.milliseconds << "ms";
        return run;
    }

    // The Writer window with the fixture, in front; started on first use.
    void showFixture()
    {
        // One Writer serves all the tests that need it. A failed QVERIFY in here returns from this
        // helper only, so each caller asks currentTestFailed before going on.
        if (m_window.isEmpty()) {
            const QString source = m_dir.filePath(QStringLiteral("Veltora-Office-check.fodt"));
            QFile fodt(source);
            QVERIFY(fodt.open(QIODevice::WriteOnly));
            fodt.write(fixtureDocument());
            // Closed before the conversion, so that the document is in the file and no longer in
            // QFile's buffer when LibreOffice reads it.
            fodt.close();
            const QStringList made = TestSupport::LibreOffice::convert({source}, QStringLiteral("docx"), m_dir.path());
            QCOMPARE(made.size(), 1);
            QVERIFY(TestSupport::LibreOffice::startDesktop(m_launcher, m_dir.filePath(QStringLiteral("profile")),
                                                           made.first()));
            m_window = TestSupport::LibreOffice::windowTitled(windowTitle);
            QVERIFY2(!m_window.isEmpty(), "LibreOffice Writer showed no window");
            // The tool prints the number with a line end, hence the trim. Output that is not a
            // number becomes 0, and the search below then runs into its time limit.
            const qint64 pid = QString::fromLatin1(
                                   TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), m_window}))
                                   .trimmed()
                                   .toLongLong();
            auto& workspace = Services::require<Workspace>();
            // The workspace may list the application later than its window appears, so the lookup
            // is repeated for up to 10 s. The lambda also stores the match in m_writer as it goes.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const RunningApplication& app :
                         workspace.runningApplications(TestSupport::OfficeWriterDesktop::identity)) {
                        // The identity alone could match another Writer on the same desktop. The
                        // process id picks the one started here, which matters because
                        // cleanupTestCase kills whatever is stored.
                        if (app.processIdentifier == pid)
                            m_writer = app;
                    }
                    return m_writer.has_value();
                }(),
                10000);
            // The page is drawn a moment after the window appears.
            QTest::qWait(1500);
        }
        // Done on every call, not just the first, because an earlier test may have left another
        // window in front.
        QVERIFY(TestSupport::activateWindow(m_window));
        QTest::qWait(300);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PreferencesSandbox::reset();
        // Translations kept from earlier work must not stand in for the answers of the endpoint
        // set up below.
        TranslationCache::shared().clear();
        QVERIFY(m_chat.listen());
        // The fixed prefix makes each translation predictable from its source: "Hello" comes back
        // as "译文：Hello", which the page test relies on.
        m_chat.setHandler([](const LoopbackHttpServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request,
                                                        [](const QString& line) { return QStringLiteral("译文：") + line; });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_chat.url(QStringLiteral("/v1")),
                                                            {{QStringLiteral("qx.targetLanguage"), usersLanguage}}));
        // Drops the settings object so that the deadline test, which uses AppSettings in this
        // process, starts from the language just stored.
        AppSettings::resetForTesting();
        QCOMPARE(savedTargetLanguage(), usersLanguage);

        // These services are for this process: showFixture looks up Writer through Workspace, and
        // the deadline test runs the whole check here. The other tests start the check as a
        // separate process.
        auto workspace = std::make_shared<LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        auto access = std::make_shared<LinuxPrivacyAccess>();
        QVERIFY(access->enableAccessibility());
        Services::install<Workspace>(workspace);
        Services::install<ScreenGrabber>(std::make_shared<LinuxScreenGrabber>());
        Services::install<PrivacyAccess>(access);
        Services::install<InputMonitor>(std::make_shared<LinuxInputMonitor>());
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"),
                                                [] { return L("Text recognition is not installed"); });
    }

    void cleanupTestCase()
    {
        OfficeReadingController::shared().stop();
        // SIGKILL gives Writer no chance to hold up the end of the test with a question about the
        // document. The launcher is ended separately below.
        if (m_writer)
            ::kill(pid_t(m_writer->processIdentifier), SIGKILL);
        m_launcher.kill();
        m_launcher.waitForFinished(5000);
    }

    // Before the office application runs: nothing but the fixture failure, at once.
    void withoutTheFixtureFailsAtOnce()
    {
        // Qt Test runs the slots in the order they are declared, and Writer stays open once
        // showFixture has started it. This test must therefore stay ahead of those that call it.
        const CheckRun run = check({});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral("FAIL: ") + OfficeReadingCheck::fixtureText});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.milliseconds < 15000, qPrintable(QString::number(run.milliseconds)));
        QCOMPARE(savedTargetLanguage(), usersLanguage);
    }

    void fixturePageIsReadAndShared()
    {
        // With the three fixture paragraphs the output has nine lines: 0 is the page, 1 to 3 are
        // the blocks, 4 is the hover timing, 5 and 6 are the language and refresh proofs, 7 and 8
        // are the panel and direct-selection proofs.
        showFixture();
        if (QTest::currentTestFailed())
            return;
        const QString picture = m_dir.filePath(QStringLiteral("page.png"));
        const CheckRun run
            = check({QStringLiteral("--inspect-fixture"), QStringLiteral("--render-page"), picture});
        QCOMPARE(run.errors, QByteArray());
        // Makes sure there is a first line to match; the exact length depends on the block count
        // read from it.
        QVERIFY(run.lines.size() >= 5);

        static const QRegularExpression first(
            QStringLiteral("^PASS: current visible page prepared without selecting text; (\\d+) blocks; (\\d+) ms$"));
        const QRegularExpressionMatch page = first.match(run.lines.first());
        QVERIFY2(page.hasMatch(), qPrintable(run.lines.first()));
        const int blocks = page.captured(1).toInt();
        // Compared before the count is used as an index, so a paragraph split in two or merged
        // with its neighbour fails here with both numbers shown.
        QCOMPARE(blocks, paragraphs().size());
        QVERIFY(run.lines.size() >= 1 + blocks + 3);

        // One FIXTURE line per block, in reading order: the rectangle, the quoted source and its
        // quoted translation from the endpoint.
        static const QRegularExpression fixture(QStringLiteral(
            "^FIXTURE: \\((-?\\d+\\.\\d+), (-?\\d+\\.\\d+), (\\d+\\.\\d+), (\\d+\\.\\d+)\\) \"(.*)\" -> Optional\\(\"(.*)\"\\)$"));
        for (int i = 0; i < blocks; ++i) {
            const QRegularExpressionMatch line = fixture.match(run.lines.at(1 + i));
            QVERIFY2(line.hasMatch(), qPrintable(run.lines.at(1 + i)));
            // The pattern allows a negative position but also a size of 0.0, so the width and
            // height are tested separately.
            QVERIFY(line.captured(3).toDouble() > 0 && line.captured(4).toDouble() > 0);
            // Compared with the source on the same line, not with the fixture paragraph, so a
            // character misread from the page does not count as a translation error.
            QCOMPARE(line.captured(6), QStringLiteral("译文：") + line.captured(5));
        }
        // The first block is the fixture's line; the document's caret may be read as a mark before it.
        QVERIFY2(run.lines.at(1).contains(QStringLiteral("Hello world, this page is read for the check.\" ->")),
                 qPrintable(run.lines.at(1)));

        // The optional exponent covers very short times, which may be printed in a form such as
        // 9.5e-05.
        static const QRegularExpression hover(QStringLiteral("^PASS: 2000 prepared hover lookups in \\d+\\.\\d+(e[-+]\\d+)? ms$"));
        QVERIFY2(hover.match(run.lines.at(1 + blocks)).hasMatch(), qPrintable(run.lines.at(1 + blocks)));
        QCOMPARE(run.lines.mid(2 + blocks, 2),
                 (QStringList{QStringLiteral("PASS: ") + OfficeReadingCheck::languageProof,
                              QStringLiteral("PASS: ") + OfficeReadingCheck::refreshProof}));

        // The translated page as the overlay drew it.
        QImage image(picture);
        // A missing or unreadable file gives a null image. This and the size test must come before
        // drawn, which reads the pixel at 0, 0.
        QVERIFY2(!image.isNull(), "no page picture");
        QVERIFY(image.width() > 200 && image.height() > 100);
        QVERIFY(drawn(image));
        const QString kept = TestFiles::artifactPath(QStringLiteral("office-reading-page.png"));
        // QFile::copy does not overwrite, so a picture kept from an earlier run is removed first.
        // The copy outlives the temporary directory.
        QFile::remove(kept);
        QFile::copy(picture, kept);

        QCOMPARE(savedTargetLanguage(), usersLanguage);
        // The document selection joins the reading panel: the panel and direct-selection proofs.
        QCOMPARE(run.lines.mid(4 + blocks), (QStringList{QStringLiteral("PASS: ") + OfficeReadingCheck::panelProof,
                                                          QStringLiteral("PASS: ") + OfficeReadingCheck::directProof}));
        QCOMPARE(run.status, 0);
    }

    void unwritablePictureFailsAfterTheHoverLine()
    {
        showFixture();
        if (QTest::currentTestFailed())
            return;
        // The directory does not exist, so the picture cannot be saved there. The check must
        // report that and not create the directory, which is tested at the end.
        const QString picture = m_dir.filePath(QStringLiteral("missing/page.png"));
        const CheckRun run = check({QStringLiteral("--render-page"), picture});
        QCOMPARE(run.errors, QByteArray());
        // Without the inspect option there are no FIXTURE lines, so the page, the hover timing and
        // the failure are all that is printed.
        QCOMPARE(run.lines.size(), 3);
        QVERIFY2(run.lines.at(0).startsWith(QStringLiteral("PASS: current visible page prepared")), qPrintable(run.lines.at(0)));
        QVERIFY2(run.lines.at(1).startsWith(QStringLiteral("PASS: 2000 prepared hover lookups in ")), qPrintable(run.lines.at(1)));
        QVERIFY2(run.lines.at(2).startsWith(QStringLiteral("FAIL: ")) && run.lines.at(2).contains(picture),
                 qPrintable(run.lines.at(2)));
        QCOMPARE(run.status, 1);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
        QCOMPARE(savedTargetLanguage(), usersLanguage);
    }

    // The frame's clock passes the deadline while the page is being read: the steps are left
    // waiting, and the frame itself stops reading and puts the user's language back.
    void deadlineStopsReadingAndRestoresTheLanguage()
    {
        showFixture();
        if (QTest::currentTestFailed())
            return;
        // The separate runs get their language from an option; here it has to be set directly.
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        OfficeReadingCheck::installPanels();
        OfficeReadingController& controller = OfficeReadingController::shared();
        QCOMPARE(AppSettings::shared().targetLanguageCode(), usersLanguage);

        bool late = false;
        const CheckFrame::Clock clock = [&late, &controller] {
            // Once reading has been seen, late stays true. If it followed the phase, the clock
            // would jump back as soon as the frame stopped the reading.
            late = late || controller.phase() == OfficeReadingController::Phase::reading;
            return std::chrono::steady_clock::now() + (late ? OfficeReadingCheck::deadline + std::chrono::seconds(1)
                                                            : std::chrono::seconds(0));
        };
        std::FILE* out = std::tmpfile();
        QVERIFY(out);
        const int status = CheckFrame(clock, out).run(OfficeReadingCheck::check({}));
        // Output and input on the same stream need a repositioning between them, and the reading
        // has to start at the first byte.
        std::rewind(out);
        char buffer[4096] = {};
        const size_t size = std::fread(buffer, 1, sizeof buffer - 1, out);
        std::fclose(out);
        // The whole output is compared, so a PASS line printed before the deadline would fail the
        // test as well.
        QCOMPARE(QString::fromUtf8(buffer, qsizetype(size)),
                 QStringLiteral("FAIL: ") + OfficeReadingCheck::deadlineText + QLatin1Char('\n'));
        QCOMPARE(status, 1);
        QVERIFY(late);
        QVERIFY(!controller.isReading());
        QCOMPARE(controller.phase(), OfficeReadingController::Phase::idle);
        // The language is checked twice: here as this process holds it, and then in the preference
        // file, where the next process would find it.
        QCOMPARE(AppSettings::shared().targetLanguageCode(), usersLanguage);
        QCOMPARE(savedTargetLanguage(), usersLanguage);
    }
};

QTEST_MAIN(OfficeReadingCheckTest)
#include "tst_OfficeReadingCheck.moc"
