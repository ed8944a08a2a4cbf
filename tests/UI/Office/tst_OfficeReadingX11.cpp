// Office reading on a real desktop: LibreOffice Writer showing a document of three paragraphs,
// read through its window's own image and Tesseract, translated by the real router through a
// chat server on the loopback interface (the user's own endpoint, no key), followed through the
// real input monitor while the user types, and let go when the document closes.

#include "App/AppSettings.h"
#include "Platform/LinuxInputMonitor.h"
#include "Platform/Screens.h"
#include "Platform/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslationCache.h"
#include "UI/Office/OfficeReadingController.h"
#include "Util/Localization.h"

#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Platform;
using Phase = OfficeReadingController::Phase;
using Mode = OfficeReadingController::Mode;

namespace {

const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
const QString title = QStringLiteral("Report.docx - LibreOffice Writer");
const QStringList& paragraphs = TestSupport::LibreOffice::threeParagraphs();

QString xdotool(const QStringList& arguments)
{
    return QString::fromLatin1(TestSupport::runTool(QStringLiteral("xdotool"), arguments));
}

} // namespace

class TestOfficeReadingX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_launcher;
    LoopbackHttpServer m_server;
    std::shared_ptr<LinuxScreenGrabber> m_grabber;
    std::optional<RunningApplication> m_writer;
    QString m_window;
    std::unique_ptr<OfficeReadingController> m_reader;

    QStringList translations() const
    {
        QStringList out;
        for (const OfficeReadBlock& block : m_reader->page().blocks())
            out.append(block.translation.value_or(QString()));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(m_dir.isValid());
        const QString source = m_dir.filePath(QStringLiteral("Report.fodt"));
        QFile fodt(source);
        QVERIFY(fodt.open(QIODevice::WriteOnly));
        fodt.write(TestSupport::LibreOffice::threeParagraphDocument());
        fodt.close();
        const QStringList made = TestSupport::LibreOffice::convert({source}, QStringLiteral("docx"), m_dir.path());
        QCOMPARE(made.size(), 1);

        PreferencesSandbox::reset();
        TranslationCache::shared().clear();
        QVERIFY(m_server.listen());
        m_server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return text.toUpper(); });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();

        auto workspace = std::make_shared<LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        m_grabber = std::make_shared<LinuxScreenGrabber>();
        auto access = std::make_shared<LinuxPrivacyAccess>();
        QVERIFY(access->enableAccessibility());
        Services::install<Workspace>(workspace);
        Services::install<ScreenGrabber>(m_grabber);
        Services::install<PrivacyAccess>(access);
        Services::install<InputMonitor>(std::make_shared<LinuxInputMonitor>());
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"), [] { return L("Text recognition is not installed"); });

        QVERIFY(TestSupport::LibreOffice::startDesktop(m_launcher, m_dir.filePath(QStringLiteral("profile")), made.first()));
        m_window = TestSupport::LibreOffice::windowTitled(title);
        QVERIFY2(!m_window.isEmpty(), "LibreOffice Writer showed no window");
        const qint64 pid = xdotool({QStringLiteral("getwindowpid"), m_window}).trimmed().toLongLong();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const RunningApplication& app : workspace->runningApplications(wps)) {
                    if (app.processIdentifier == pid)
                        m_writer = app;
                }
                return m_writer.has_value();
            }(),
            10000);
        QVERIFY(TestSupport::activateWindow(m_window));
        // The page is drawn a moment after the window appears.
        QTest::qWait(1500);

        m_reader = std::make_unique<OfficeReadingController>();
        // No panels and no toolbar or card in this test: the page itself is what is followed.
        m_reader->setSurroundings({});
    }

    void cleanupTestCase()
    {
        m_reader.reset();
        if (m_writer)
            ::kill(pid_t(m_writer->processIdentifier), SIGKILL);
        m_launcher.kill();
        m_launcher.waitForFinished(5000);
        Services::clear();
    }

    // The front document's page is read and translated: three blocks, the ready status.
    void readsTheFrontDocument()
    {
        m_reader->start(Mode::page);
        QVERIFY(m_reader->isReading());
        QCOMPARE(m_reader->documentTitle(), title);
        QVERIFY(m_grabber->holdsWindow(m_window.toUInt()));
        QTRY_VERIFY_WITH_TIMEOUT(m_reader->phase() == Phase::ready || m_reader->phase() == Phase::failed, 90000);
        QVERIFY2(m_reader->phase() == Phase::ready, qPrintable(m_reader->status()));
        QCOMPARE(m_reader->page().blocks().size(), 3);
        QStringList upper;
        for (const QString& text : paragraphs)
            upper.append(text.toUpper());
        QCOMPARE(translations(), upper);
        QCOMPARE(m_reader->status(),
                 QStringLiteral("The currently visible page is ready · 3 paragraph · Hover to view the translation directly"));
        QCOMPARE(m_reader->captureCount(), 1);
    }

    // Typing in the document marks the page changed; once typing stops it is read again.
    void typingReadsThePageAgain()
    {
        QVERIFY(m_reader->isReading());
        QCOMPARE(m_reader->phase(), Phase::ready);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Note ")});
        QTRY_COMPARE_WITH_TIMEOUT(m_reader->phase(), Phase::waiting, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_reader->captureCount() >= 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_reader->phase() == Phase::ready || m_reader->phase() == Phase::failed, 90000);
        QVERIFY2(m_reader->phase() == Phase::ready, qPrintable(m_reader->status()));
        QVERIFY(m_reader->page().blocks().size() >= 3);
        QVERIFY2(m_reader->page().blocks().first().source.startsWith(QStringLiteral("Note")),
                 qPrintable(m_reader->page().blocks().first().source));
    }

    // Closing the document ends reading and lets its window go. The typing left it changed, so
    // Writer asks first; the question's window already ends the match.
    void closingTheDocumentStops()
    {
        QVERIFY(m_reader->isReading());
        const quint32 window = m_window.toUInt();
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")});
        QTRY_COMPARE_WITH_TIMEOUT(xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}).trimmed(),
                                  QStringLiteral("Save Document?"), 30000);
        // Which button of the prompt has the focus differs between sessions: the document's
        // window is closed from outside instead, as when the suite is quit without saving.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        xdotool({QStringLiteral("windowkill"), m_window});
        QTRY_VERIFY_WITH_TIMEOUT(xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Report.docx")})
                                     .trimmed()
                                     .isEmpty(),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_reader->isReading(), 10000);
        QCOMPARE(m_reader->phase(), Phase::idle);
        QCOMPARE(m_reader->status(), QStringLiteral("Document translation completed"));
        QVERIFY(!m_grabber->holdsWindow(window));
        QVERIFY(!m_reader->hasTimer());
        QVERIFY(!m_reader->hasMonitor());
    }
};

QTEST_MAIN(TestOfficeReadingX11)
#include "tst_OfficeReadingX11.moc"
