/*
 * Brings up a real Writer window together with the application's settings and services, so a test
 * can read from the screen and have the text translated locally. start() writes a flat document,
 * converts it to docx, sets up the endpoint and services, then opens the file and records the
 * window and its process. Its checks return at the first failure, so later members may still be
 * unset; stop() is written to follow even then.
 */
#pragma once

// LibreOffice Writer on the test's desktop, showing a document of three paragraphs under the
// office identity the reading follows, with a chat server on the loopback interface as the
// user's own endpoint (each text comes back in capitals) and the desktop services installed.

#include "App/AppSettings.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslationCache.h"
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

namespace TestSupport {

class OfficeWriterDesktop {
public:
    static inline const QString identity = QStringLiteral("com.kingsoft.wpsoffice.mac");
    // The window is searched for by this exact title, so it has to match the file name that
    // start() converts.
    static inline const QString title = QStringLiteral("Report.docx - LibreOffice Writer");

    QTemporaryDir dir;
    QProcess launcher;
    LoopbackHttpServer server;
    std::shared_ptr<Platform::LinuxScreenGrabber> grabber;
    // Empty until the window's process has been found among the running applications; stop() kills
    // only a process recorded here.
    std::optional<Platform::RunningApplication> writer;
    QString window;

    // Call from initTestCase; a failure is recorded on the running test (QTest::currentTestFailed).
    void start()
    {
        using namespace Platform;
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("Report.fodt"));
        QFile fodt(source);
        QVERIFY(fodt.open(QIODevice::WriteOnly));
        fodt.write(LibreOffice::threeParagraphDocument());
        // Closing flushes the text to disk before soffice, a separate process, reads it.
        fodt.close();
        const QStringList made = LibreOffice::convert({source}, QStringLiteral("docx"), dir.path());
        QCOMPARE(made.size(), 1);

        PreferencesSandbox::reset();
        TranslationCache::shared().clear();
        QVERIFY(server.listen());
        server.setHandler([](const LoopbackServer::Request& request) {
            // The reply is the request's own text in capitals, so a test can work out the expected
            // translation from the paragraphs.
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return text.toUpper(); });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(server.url(QStringLiteral("/v1"))));
        AppSettings::resetForTesting();

        auto workspace = std::make_shared<LinuxWorkspace>();
        QVERIFY(workspace->isAvailable());
        grabber = std::make_shared<LinuxScreenGrabber>();
        auto access = std::make_shared<LinuxPrivacyAccess>();
        QVERIFY(access->enableAccessibility());
        Services::install<Workspace>(workspace);
        Services::install<ScreenGrabber>(grabber);
        Services::install<PrivacyAccess>(access);
        Services::install<InputMonitor>(std::make_shared<LinuxInputMonitor>());
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"),
                                                [] { return L("Text recognition is not installed"); });

        QVERIFY(LibreOffice::startDesktop(launcher, dir.filePath(QStringLiteral("profile")), made.first()));
        window = LibreOffice::windowTitled(title);
        QVERIFY2(!window.isEmpty(), "LibreOffice Writer showed no window");
        // The process is taken from the window and not from the launcher, because soffice may run
        // the office itself as a child with another id.
        const qint64 pid = QString::fromLatin1(runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}))
                               .trimmed()
                               .toLongLong();
        // The lambda runs again on each try, for up to ten seconds, until the workspace lists an
        // application with this identity and the window's process id. Matching both keeps out
        // another instance under the same identity.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const RunningApplication& app : workspace->runningApplications(identity)) {
                    if (app.processIdentifier == pid)
                        writer = app;
                }
                return writer.has_value();
            }(),
            10000);
        QVERIFY(activateWindow(window));
        // The page is drawn a moment after the window appears.
        QTest::qWait(1500);
    }

    void stop()
    {
        // SIGKILL ends Writer at once, with no question about unsaved changes that could hold up
        // the end of the test.
        if (writer)
            ::kill(pid_t(writer->processIdentifier), SIGKILL);
        // The launcher is ended separately, as it may be a different process from the one that
        // owns the window.
        launcher.kill();
        launcher.waitForFinished(5000);
        Platform::Services::clear();
    }
};

} // namespace TestSupport
