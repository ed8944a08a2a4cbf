// Office page capture on LibreOffice Writer: the whole capture of a page (the window's own image,
// the paper search, Tesseract, grouping), median of 10 after one warm-up; and the main-thread
// time of what the reading bar does on every tick, matchesCurrent and the frame read, median and
// slowest of 200; and the reading controller's whole tick on that window (identity, front
// application, frame, bar placement and overlay checks), likewise. Runs inside the desktop
// session (scripts/with-session).
#include "Capture/Office/OfficePageCapture.h"
#include "Platform/BackendModules.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/CaptureError.h"
#include "UI/Office/OfficeReadingController.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/BenchMain.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace Platform;

namespace {

// Takes the list by value, so sorting leaves the caller's samples in the order they were taken.
// With an even count it returns the upper of the two middle values: 10 samples give index 5, the
// sixth smallest, and 200 give index 100. The list must not be empty, since index 0 would then be
// out of range.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Goes through one Writer window in stages: write a document, install the services, open it, find
// its identity, then time captures, their parts, bare ticks and controller ticks. From the
// identity on, `status` links the stages: once it is 1, the later loops do not start and no
// figures are printed, but the clean-up at the end still runs.
int run()
{
    QTemporaryDir dir;
    // The file name is also the start of the window title searched for below, so the two must
    // change together.
    const QString document = dir.filePath(QStringLiteral("Bench.fodt"));
    QFile file(document);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QString body;
    for (int i = 0; i < 12; ++i)
        body += QStringLiteral("<text:p text:style-name=\"P1\">Paragraph %1 of the page that the reading bar "
                               "translates, long enough to wrap onto a second line of the page.</text:p>")
                    .arg(i + 1);
    file.write(TestSupport::LibreOffice::flatDocument(
        QStringLiteral("text"),
        QStringLiteral("<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
                       "<style:paragraph-properties fo:margin-bottom=\"0.2in\"/>"
                       "<style:text-properties fo:font-family=\"'DejaVu Sans'\" fo:font-size=\"12pt\"/>"
                       "</style:style></office:automatic-styles>"),
        body));
    // Closing flushes QFile's buffer, so the whole document is on disk before LibreOffice opens
    // it.
    file.close();

    // The modules lie beside the benchmarks' folder in the build.
    if (qEnvironmentVariableIsEmpty(BackendModules::pathVariable))
        qputenv(BackendModules::pathVariable,
                QFile::encodeName(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(".."))));
    auto workspace = std::make_shared<LinuxWorkspace>();
    auto grabber = std::make_shared<LinuxScreenGrabber>();
    auto access = std::make_shared<LinuxPrivacyAccess>();
    access->enableAccessibility();
    Services::install<Workspace>(workspace);
    Services::install<ScreenGrabber>(grabber);
    Services::install<PrivacyAccess>(access);
    Services::installModule<TextRecognizer>(QStringLiteral("tesseract"), [] { return L("Text recognition is not installed"); });

    QProcess launcher;
    // The profile lies in the temporary directory beside the document, so both go when `dir` is
    // destroyed at the end of the run.
    if (!TestSupport::LibreOffice::startDesktop(launcher, dir.filePath(QStringLiteral("profile")), document))
        return 1;
    const QString window = TestSupport::LibreOffice::windowTitled(QStringLiteral("Bench.fodt - LibreOffice Writer"));
    if (window.isEmpty()) {
        std::fprintf(stderr, "office_capture: LibreOffice showed no window\n");
        return 1;
    }
    TestSupport::activateWindow(window);
    // The process is taken from the window itself, because the one that owns it need not be the
    // one `launcher` started. The same number picks the application below and ends it in the
    // clean-up.
    const qint64 pid = TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}).toLongLong();
    std::optional<OfficeDocumentIdentity> identity;
    // Asks up to 50 times with 100 ms between, so about 5 s of waiting plus the time of the
    // queries. qWait keeps the event loop running meanwhile, which a plain sleep would not.
    for (int attempt = 0; attempt < 50 && !identity; ++attempt) {
        for (const RunningApplication& app : workspace->runningApplications(QStringLiteral("com.kingsoft.wpsoffice.mac"))) {
            if (app.processIdentifier == pid)
                identity = OfficeDocumentIdentity::capture(app);
        }
        if (!identity)
            QTest::qWait(100);
    }
    int status = 0;
    if (!identity) {
        std::fprintf(stderr, "office_capture: the document has no identity\n");
        status = 1;
    } else {
        // Held across the captures, the image timings and the bare ticks, and given back by
        // releaseWindow after them. Nothing returns in between, so a failed stage still reaches
        // the release.
        grabber->retainWindow(identity->window);
        QTest::qWait(1500);
        QList<double> captures;
        int blocks = 0;
        // Eleven rounds with the first left out give the 10 samples. `blocks` keeps the count of
        // the last round.
        for (int i = 0; i < 11 && status == 0; ++i) {
            QElapsedTimer timer;
            timer.start();
            try {
                blocks = int(TestSupport::awaitTask(OfficePageCapture::capture(*identity)).blocks.size());
            } catch (const CaptureError& error) {
                std::fprintf(stderr, "office_capture: %s\n", qPrintable(error.description()));
                // Ends the loop at its next check and keeps the figures from being printed, so the
                // time of a failed capture is never reported.
                status = 1;
            }
            if (i > 0) // the first one starts the recogniser
                captures.append(timer.nsecsElapsed() / 1e6);
        }
        // Its parts on the main thread: the window's own image at twice its size, then the paper
        // search on it (the rest is recognition and grouping).
        QList<double> shots;
        QList<double> papers;
        const QRectF frame = AccessibleText::frame(identity->window).value_or(QRectF());
        for (int i = 0; i < 10 && status == 0; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The size is cut to whole pixels after doubling: a frame 800.6 wide asks for 1601,
            // from 1601.2.
            const ScreenGrabber::ScreenImage shot
                = grabber->windowImage(identity->window, QSize(int(frame.width() * 2), int(frame.height() * 2)));
            shots.append(timer.nsecsElapsed() / 1e6);
            // Restarted so that the search is timed without the image grab before it.
            timer.restart();
            // The rectangle found is dropped, as only the time taken matters here.
            OfficePageCapture::paperRect(shot.image, frame.size());
            papers.append(timer.nsecsElapsed() / 1e6);
        }
        QList<double> ticks;
        for (int i = 0; i < 200 && status == 0; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Both calls fall under one timer, so a sample is their sum. A lost match or a missing
            // frame fails the whole run, because later samples would time a different path.
            const bool matches = identity->matchesCurrent();
            const std::optional<QRectF> frame = AccessibleText::frame(identity->window);
            ticks.append(timer.nsecsElapsed() / 1e6);
            if (!matches || !frame)
                status = 1;
        }
        grabber->releaseWindow(identity->window);

        // The controller reading the window, its page settled (read, then failed or ready), so a
        // tick reads nothing again: what every 0.08 s costs the main thread while reading runs.
        QList<double> controllerTicks;
        if (status == 0) {
            // Stands in for the real panels: showing and hiding do nothing and both queries answer
            // false, so a controller tick is timed without any drawing of the bar, tip or overlay.
            class Panels final : public OfficeReadingPanels {
            public:
                void showBar(const QRectF&, bool) override {}
                void orderOutBar() override {}
                void orderOutTip() override {}
                void orderOutOverlay() override {}
                bool barIsKeyWindow() const override { return false; }
                bool barContains(const QPointF&) const override { return false; }
                void showOverlay(const QRectF&, const QList<OfficeReadBlock>&, OfficePageLayout, bool) override {}
                void updateTip(const QPointF&) override {}
            };
            OfficeReadingController reader;
            reader.setSurroundings({});
            reader.setPanels(std::make_shared<Panels>());
            reader.start(OfficeReadingController::Mode::hover);
            // Waits at most 600 times 100 ms, one minute, with the event loop running, and leaves
            // as soon as the controller is no longer busy.
            for (int wait = 0; wait < 600 && reader.busy(); ++wait)
                QTest::qWait(100);
            // isReading is asked before each tick and outside the timer. If reading ends early the
            // loop leaves fewer than 200 samples, which the check below turns into a failure.
            for (int i = 0; i < 200 && reader.isReading(); ++i) {
                QElapsedTimer timer;
                timer.start();
                reader.tick();
                controllerTicks.append(timer.nsecsElapsed() / 1e6);
            }
            if (controllerTicks.size() != 200) {
                std::fprintf(stderr, "office_capture: reading stopped during the ticks\n");
                status = 1;
            }
            reader.stop();
        }
        // A status of 0 here means that every list is full, 10 or 200 samples each, which median
        // and the dereferenced max_element rely on.
        if (status == 0) {
            std::printf("office_capture: page capture of the Writer window, %d blocks: median %.1f ms of %lld\n", blocks,
                        median(captures), qlonglong(captures.size()));
            std::printf("office_capture: of which the window image %.1f ms and the paper search %.1f ms (medians)\n",
                        median(shots), median(papers));
            std::printf("office_capture: tick (matchesCurrent + frame): median %.3f ms, slowest %.3f ms of %lld\n",
                        median(ticks), *std::max_element(ticks.cbegin(), ticks.cend()), qlonglong(ticks.size()));
            std::printf("office_capture: reading controller tick: median %.3f ms, slowest %.3f ms of %lld\n",
                        median(controllerTicks), *std::max_element(controllerTicks.cbegin(), controllerTicks.cend()),
                        qlonglong(controllerTicks.size()));
        }
    }
    ::kill(pid_t(pid), SIGKILL);
    launcher.kill();
    // Waits for the launcher to be gone before its QProcess and the temporary directory are
    // destroyed.
    launcher.waitForFinished(5000);
    // Empties the registry on success and failure alike; the local pointers keep their three
    // services alive until the function returns.
    Services::clear();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QApplication>(argc, argv, run);
}
