// Office reading on a real desktop: LibreOffice Writer showing a document the test makes, read
// through the X window focus and title, its window's own image under an xterm, the paper search
// and Tesseract; and a window classed as Calc that paints a sheet's cells.

#include "Capture/Office/OfficePageCapture.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>

using namespace Platform;
using TestSupport::awaitTask;

namespace {

// Both Writer and the sheet fixture are looked up under this one identifier, so applicationOf
// tells them apart by process id alone.
const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
const QStringList& paragraphs = TestSupport::LibreOffice::threeParagraphs();

// Allows half a point of overhang on each side, so rounding in a frame does not fail a test: an
// inner left edge at 99.6 still counts as inside an outer one at 100.
bool inside(const QRectF& inner, const QRectF& outer)
{
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

// Keeps the block order, so comparing the result with a list checks the texts, their number and
// their order at once.
QStringList sources(const QList<OfficeReadBlock>& blocks)
{
    QStringList out;
    for (const OfficeReadBlock& block : blocks)
        out.append(block.source);
    return out;
}

} // namespace

// The tests share one Writer process started in initTestCase, and Qt Test runs the slots in the
// order they are declared. matchEndsWithAnotherWindowAndTheClose closes the report window for
// good, so a test that needs that window has to stand before it. The Writer tests activate the
// window again first, because focus may have been left elsewhere.
class TestOfficeWindowX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both launches are given this same profile folder. LibreOffice passes a file to the instance
    // already running on a profile, which is how the second document ends up in the first process.
    QString m_profile;
    QString m_report;
    QString m_second;
    // Holds only the process the test launched. The one that owns the window is found separately,
    // through pidOfWindow, and kept in m_writer.
    QProcess m_launcher;
    std::shared_ptr<LinuxWorkspace> m_workspace;
    std::shared_ptr<LinuxScreenGrabber> m_grabber;
    // Empty until initTestCase has found the process behind the report window; frontDocument
    // dereferences it without a check.
    std::optional<RunningApplication> m_writer;
    // The window id as decimal text, the form the command line tools take; toUInt turns it into
    // the number that identities and frames use.
    QString m_reportWindow;

    // A failed QVERIFY returns from this helper only, and the caller carries on. Callers therefore
    // check next that the document's window has appeared.
    void startOffice(QProcess& process, const QString& file)
    {
        QVERIFY(TestSupport::LibreOffice::startDesktop(process, m_profile, file));
    }

    // Gives nothing while the workspace does not list the process yet, so callers poll it instead
    // of asking once.
    std::optional<RunningApplication> applicationOf(qint64 pid)
    {
        for (const RunningApplication& app : m_workspace->runningApplications(wps)) {
            if (app.processIdentifier == pid)
                return app;
        }
        return std::nullopt;
    }

    // Output that is not a number becomes 0 through toLongLong, so a failed lookup shows up as a
    // process id that does not match.
    qint64 pidOfWindow(const QString& window)
    {
        return TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}).toLongLong();
    }

    // Tries up to 50 times with 100 ms between, about five seconds, since the focus and title can
    // lag behind the activation. The function returns a value, so QVERIFY, which contains a bare
    // return, cannot be used here; qFatal ends the whole run instead.
    OfficeDocumentIdentity frontDocument()
    {
        std::optional<OfficeDocumentIdentity> identity;
        for (int attempt = 0; attempt < 50 && !identity; ++attempt) {
            identity = OfficeDocumentIdentity::capture(*m_writer);
            // An identity with another title is thrown away, because a value left in place would
            // end the loop with the wrong window.
            if (!identity || identity->title != QStringLiteral("Report.docx - LibreOffice Writer")) {
                identity.reset();
                QTest::qWait(100);
            }
        }
        if (!identity)
            qFatal("Writer's document has no identity");
        return *identity;
    }

private Q_SLOTS:
    // The documents come first, then the services, then Writer: the lookup of m_writer goes
    // through m_workspace, and the window can only be found once the converted file has been
    // opened.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_profile = m_dir.filePath(QStringLiteral("profile"));
        const QString source = m_dir.filePath(QStringLiteral("Report.fodt"));
        QFile fodt(source);
        QVERIFY(fodt.open(QIODevice::WriteOnly));
        fodt.write(TestSupport::LibreOffice::threeParagraphDocument());
        fodt.close();
        // Same content under another name, so the two windows differ in their titles but not in
        // their text.
        QVERIFY(QFile::copy(source, m_dir.filePath(QStringLiteral("Second.fodt"))));
        // The results are used by position: the first output is taken as the report and the second
        // as the other document, matching the order of the inputs.
        const QStringList made = TestSupport::LibreOffice::convert(
            {source, m_dir.filePath(QStringLiteral("Second.fodt"))}, QStringLiteral("docx"), m_dir.path());
        QCOMPARE(made.size(), 2);
        m_report = made.at(0);
        m_second = made.at(1);

        m_workspace = std::make_shared<LinuxWorkspace>();
        QVERIFY(m_workspace->isAvailable());
        m_grabber = std::make_shared<LinuxScreenGrabber>();
        auto access = std::make_shared<LinuxPrivacyAccess>();
        QVERIFY(access->enableAccessibility());
        Services::install<Workspace>(m_workspace);
        Services::install<ScreenGrabber>(m_grabber);
        Services::install<PrivacyAccess>(access);
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"), [] { return L("Text recognition is not installed"); });

        startOffice(m_launcher, m_report);
        m_reportWindow = TestSupport::LibreOffice::windowTitled(QStringLiteral("Report.docx - LibreOffice Writer"));
        QVERIFY2(!m_reportWindow.isEmpty(), "LibreOffice Writer showed no window");
        // Each retry assigns m_writer again, so when the wait succeeds it already holds the
        // application that was found.
        QTRY_VERIFY_WITH_TIMEOUT((m_writer = applicationOf(pidOfWindow(m_reportWindow))).has_value(), 10000);
        QVERIFY(TestSupport::activateWindow(m_reportWindow));
        // The page is drawn a moment after the window appears.
        QTest::qWait(1500);
    }

    void cleanupTestCase()
    {
        // m_writer is still empty if the set-up ended early. SIGKILL leaves Writer no chance to
        // hold up the end of the run with a dialog.
        if (m_writer)
            ::kill(pid_t(m_writer->processIdentifier), SIGKILL);
        m_launcher.kill();
        m_launcher.waitForFinished(5000);
        Services::clear();
    }

    void writerDocumentIdentity()
    {
        QVERIFY(TestSupport::activateWindow(m_reportWindow));
        const OfficeDocumentIdentity identity = frontDocument();
        QCOMPARE(identity.window, m_reportWindow.toUInt());
        QVERIFY(identity.isWPS());
        QCOMPARE(identity.titleExtension(), QStringLiteral("docx"));
        QVERIFY(identity.isWriter());
        // The identity has a window and a title but no file address here, so the extension checked
        // above has to come from the title.
        QCOMPARE(identity.documentURL, std::nullopt);
        QVERIFY(identity.matchesCurrent());
        // The frame is the client window, the same rectangle the window list gives.
        const std::optional<QRectF> frame = AccessibleText::frame(identity.window);
        QVERIFY(frame && frame->width() > 300 && frame->height() > 300);
        bool listed = false;
        // The id and the exact frame must agree in the same entry; another window of equal size
        // does not count.
        for (const Workspace::WindowInfo& info : m_workspace->onScreenWindows())
            listed = listed || (info.windowId == identity.window && info.frame == *frame);
        QVERIFY(listed);
    }

    // An xterm over the page leaves no trace in the window's image, and the page reads as its
    // three paragraphs.
    void capturesThePageUnderAnotherWindow()
    {
        QVERIFY(TestSupport::activateWindow(m_reportWindow));
        const OfficeDocumentIdentity identity = frontDocument();
        const QRectF frame = *AccessibleText::frame(identity.window);
        // The reading bar holds its window from the start.
        m_grabber->retainWindow(identity.window);
        QTest::qWait(500);

        QProcess xterm;
        // Starts the xterm 200 points left of and 100 above the middle of the window, so it lies
        // over the page: a centre of (640, 400) gives (440, 300).
        const QPoint at = frame.center().toPoint() - QPoint(200, 100);
        // Red on red makes the text vanish into the background, so a visible part of the xterm
        // counts as red below. The geometry is 60 by 15 character cells, followed by the position
        // on the screen.
        xterm.start(QStringLiteral("xterm"), {QStringLiteral("-bg"), QStringLiteral("red"), QStringLiteral("-fg"), QStringLiteral("red"),
                                              QStringLiteral("-geometry"),
                                              QStringLiteral("60x15+%1+%2").arg(at.x()).arg(at.y())});
        QVERIFY(xterm.waitForStarted(10000));
        const QString xtermWindow = TestSupport::windowOfProcess(xterm.processId());
        QVERIFY(!xtermWindow.isEmpty());
        QVERIFY(TestSupport::activateWindow(xtermWindow));
        QTest::qWait(300);
        // Writer is no longer active, but its window is still the one it gets the keyboard back to.
        QVERIFY(identity.matchesCurrent());

        const ScreenGrabber::ScreenImage shot
            = m_grabber->windowImage(identity.window, QSize(int(frame.width() * 2), int(frame.height() * 2)));
        QVERIFY2(!shot.image.isNull(), qPrintable(shot.error));
        // Where the xterm lies over the window, in the image's pixels (twice the points).
        const std::optional<QRectF> xtermFrame = m_workspace->windowFrame(xtermWindow.toUInt());
        QVERIFY(xtermFrame);
        // Clips the xterm to Writer's window and moves the origin to that window's corner. With
        // Writer at (100, 50) and the xterm at (440, 300), the overlap starts at (340, 250), which
        // is pixel (680, 500) in the doubled image.
        const QRectF over = xtermFrame->intersected(frame).translated(-frame.topLeft());
        // Without a real overlap the count of red pixels would be zero for the wrong reason.
        QVERIFY(over.width() > 100 && over.height() > 100);
        const QRect area(int(over.x() * 2), int(over.y() * 2), int(over.width() * 2), int(over.height() * 2));
        int red = 0;
        const QImage pixels = shot.image.convertToFormat(QImage::Format_RGB32);
        // Steps by two because the image has two pixels to a point, which samples each point once.
        // QRect's bottom and right are the last pixels inside, hence the <= in both loops.
        for (int y = area.top(); y <= area.bottom(); y += 2) {
            for (int x = area.left(); x <= area.right(); x += 2) {
                const QRgb p = pixels.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        }
        // Saved before the comparison, which leaves the function when it fails.
        if (red != 0)
            shot.image.save(QDir::temp().filePath(QStringLiteral("office-window-shot.png")));
        QCOMPARE(red, 0);

        OfficePageSnapshot snapshot;
        try {
            // The xterm is still up at this moment, so the page has to be read from the window's
            // own image and not from the screen.
            snapshot = awaitTask(OfficePageCapture::capture(identity));
        } catch (const CaptureError& error) {
            QFAIL(qPrintable(error.description()));
        }
        xterm.kill();
        xterm.waitForFinished(5000);
        m_grabber->releaseWindow(identity.window);

        QCOMPARE(snapshot.layout, OfficePageLayout::document);
        QVERIFY2(inside(snapshot.viewport, frame), qPrintable(QStringLiteral("viewport %1,%2 %3x%4")
                                                                  .arg(snapshot.viewport.x()).arg(snapshot.viewport.y())
                                                                  .arg(snapshot.viewport.width()).arg(snapshot.viewport.height())));
        // The paper was found: not the rectangle the search falls back to.
        QVERIFY(snapshot.viewport != OfficePageCapture::defaultPaperRect(frame.size()).translated(frame.topLeft()));
        // Equality also rules out extra blocks, such as text from Writer's menus or rulers.
        QCOMPARE(sources(snapshot.blocks), paragraphs);
        for (const OfficeReadBlock& block : std::as_const(snapshot.blocks))
            QVERIFY(inside(block.rect, snapshot.viewport));
    }

    // A window classed as Calc painting cells without grid lines: the spreadsheet layout, one
    // block per cell.
    void sheetFixtureGivesOneBlockPerCell()
    {
        QProcess fixture;
        fixture.start(QStringLiteral(VELTORA_OFFICE_SHEET_FIXTURE), {});
        QVERIFY(fixture.waitForStarted(10000));
        QByteArray output;
        // The output is collected across retries, since the word may arrive split over two reads.
        QTRY_VERIFY_WITH_TIMEOUT((output += fixture.readAllStandardOutput()).contains("ready"), 20000);
        const QString window = TestSupport::windowOfProcess(fixture.processId());
        QVERIFY(TestSupport::activateWindow(window));
        std::optional<RunningApplication> sheet;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = applicationOf(fixture.processId())).has_value(), 5000);
        const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(*sheet);
        QVERIFY(identity);
        QCOMPARE(identity->title, QStringLiteral("Sheet.xlsx - LibreOffice Calc"));
        QVERIFY(identity->isSpreadsheet());

        OfficePageSnapshot snapshot;
        try {
            snapshot = awaitTask(OfficePageCapture::capture(*identity));
        } catch (const CaptureError& error) {
            QFAIL(qPrintable(error.description()));
        }
        // Killed only after the capture, which needs the live window.
        fixture.kill();
        fixture.waitForFinished(5000);
        QCOMPARE(snapshot.layout, OfficePageLayout::spreadsheet);
        const QStringList cells{"Apple", "Orange", "Melon", "Lemon", "Grape", "Peach", "Cherry", "Plum", "Mango"};
        // Every cell is read, in reading order.
        QCOMPARE(sources(snapshot.blocks).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts), cells);
        // Stricter than the comparison above, which joins and splits the texts again: a single
        // block "Apple Orange" would pass there and fail here.
        QCOMPARE(sources(snapshot.blocks), cells);
    }

    // Another document window of the same process ends the match, coming back restores it, and
    // closing the document ends it for good.
    void matchEndsWithAnotherWindowAndTheClose()
    {
        QVERIFY(TestSupport::activateWindow(m_reportWindow));
        const OfficeDocumentIdentity identity = frontDocument();
        QVERIFY(identity.matchesCurrent());

        QProcess second;
        startOffice(second, m_second);
        const QString secondWindow = TestSupport::LibreOffice::windowTitled(QStringLiteral("Second.docx - LibreOffice Writer"));
        QVERIFY(!secondWindow.isEmpty());
        QCOMPARE(pidOfWindow(secondWindow), m_writer->processIdentifier); // one process for both
        QVERIFY(TestSupport::activateWindow(secondWindow));
        // Polled, because the change of focus reaches the identity some time after the activation.
        QTRY_VERIFY(!identity.matchesCurrent());
        QVERIFY(TestSupport::activateWindow(m_reportWindow));
        QTRY_VERIFY(identity.matchesCurrent());
        // The second window opened where the first one is: the page is still read, from the
        // document's own window.
        QCOMPARE(AccessibleText::frame(secondWindow.toUInt()), AccessibleText::frame(identity.window));
        m_grabber->retainWindow(identity.window);
        QTest::qWait(500);
        try {
            QCOMPARE(sources(awaitTask(OfficePageCapture::capture(identity)).blocks), paragraphs);
        } catch (const CaptureError& error) {
            QFAIL(qPrintable(error.description()));
        }
        m_grabber->releaseWindow(identity.window);

        // With -i the window is named by its id, and -c asks it to close as a user would, so the
        // process lives on with the second document.
        TestSupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), m_reportWindow});
        QTRY_VERIFY_WITH_TIMEOUT(!identity.matchesCurrent(), 10000);
        // Shows that the match ended because the window went away, not because the process did.
        QVERIFY(!m_workspace->isTerminated(*m_writer));
        // Gives the second launch time to end by itself; the QProcess destructor would kill it if
        // it were still running.
        second.waitForFinished(10000);
    }
};

QTEST_MAIN(TestOfficeWindowX11)
#include "tst_OfficeWindowX11.moc"
