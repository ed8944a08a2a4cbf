// Office reading on a real desktop: LibreOffice Writer showing a document of three paragraphs,
// read through its window's own image and Tesseract, translated by the real router through a
// chat server on the loopback interface (the user's own endpoint, no key), followed through the
// real input monitor while the user types, and let go when the document closes.

#include "App/AppSettings.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslationCache.h"
#include "UI/Office/OfficeReadingController.h"
#include "Util/Localization.h"

#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"
#include "support/LoopbackHttpServer.h"
#include "support/OfficeWriterDesktop.h"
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

const QString& title = TestSupport::OfficeWriterDesktop::title;
const QStringList& paragraphs = TestSupport::LibreOffice::threeParagraphs();

QString xdotool(const QStringList& arguments)
{
    return QString::fromLatin1(TestSupport::runTool(QStringLiteral("xdotool"), arguments));
}

} // namespace

class TestOfficeReadingX11 : public QObject {
    Q_OBJECT

    TestSupport::OfficeWriterDesktop m_desktop;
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
        m_desktop.start();
        if (QTest::currentTestFailed())
            return;

        m_reader = std::make_unique<OfficeReadingController>();
        // No panels and no toolbar or card in this test: the page itself is what is followed.
        m_reader->setSurroundings({});
    }

    void cleanupTestCase()
    {
        m_reader.reset();
        m_desktop.stop();
    }

    // The front document's page is read and translated: three blocks, the ready status.
    void readsTheFrontDocument()
    {
        m_reader->start(Mode::page);
        QVERIFY(m_reader->isReading());
        QCOMPARE(m_reader->documentTitle(), title);
        QVERIFY(m_desktop.grabber->holdsWindow(m_desktop.window.toUInt()));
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
        const quint32 window = m_desktop.window.toUInt();
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")});
        QTRY_COMPARE_WITH_TIMEOUT(xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}).trimmed(),
                                  QStringLiteral("Save Document?"), 30000);
        // Which button of the prompt has the focus differs between sessions: the document's
        // window is closed from outside instead, as when the suite is quit without saving.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        xdotool({QStringLiteral("windowkill"), m_desktop.window});
        QTRY_VERIFY_WITH_TIMEOUT(xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Report.docx")})
                                     .trimmed()
                                     .isEmpty(),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_reader->isReading(), 10000);
        QCOMPARE(m_reader->phase(), Phase::idle);
        QCOMPARE(m_reader->status(), QStringLiteral("Document translation completed"));
        QVERIFY(!m_desktop.grabber->holdsWindow(window));
        QVERIFY(!m_reader->hasTimer());
        QVERIFY(!m_reader->hasMonitor());
    }
};

QTEST_MAIN(TestOfficeReadingX11)
#include "tst_OfficeReadingX11.moc"
