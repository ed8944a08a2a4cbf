#include "App/AppDelegate.h"
#include "App/Checks/CheckModes.h"
#include "App/LaunchHooks.h"
#include "App/LaunchMode.h"
#include "App/LayerEvents.h"
#include "App/Regression/RuntimeRegression.h"
#include "App/Render/CapsuleRenderer.h"
#include "App/Render/WorkspaceRenderer.h"
#include "App/SingleInstance.h"
#include "App/Tools/InstanceTools.h"
#include "App/Tools/OfficeCopyTool.h"
#include "App/Web/BrowserExtensionHost.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"
#include "Util/UserDefaults.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#if __has_include("Util/AppRelauncher.h")
#include "Util/AppRelauncher.h"
#define VELTORA_HAS_RELAUNCHER 1
#endif

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop normally, so shutdown work runs as on a quit.
void quitOnTerminationSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

// The application's entry, in the module the executable loads for every mode but the browser
// host (src/launcher.cpp).
extern "C" Q_DECL_EXPORT int veltoraMain(int argc, char* argv[]) {
    // Read before the application object takes out the options Qt knows.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine::setArguments(arguments);
    const LaunchPlan plan = LaunchPlan::choose(arguments);
    CheckModes::prepare(plan.mode, LaunchHooks::shared());
    // A regression run never reaches the user's files, preferences or keyring: its locations and
    // stores are set up before anything can read or write them.
    const bool regression = plan.mode == LaunchMode::Regression;
    if (regression)
        RuntimeRegression::prepareIsolatedRun();
    // The renderers draw with the user's preferences (the interface language) while the sample
    // content they set (capsule style, pane, tab) never reaches the user's files.
    if (plan.mode == LaunchMode::RenderWebToolbar || plan.mode == LaunchMode::RenderWorkspace
        || plan.mode == LaunchMode::RenderCapsule)
        UserDefaults::makeEveryDomainScratch();

    AppPaths::applyApplicationNames();
    // What a killed run left (the text and a copy of a document being rewritten) goes first; the
    // browser host, started once per message, leaves that to the application.
    if (plan.mode != LaunchMode::BrowserExtensionHost)
        AppPaths::removeStaleScratch();
    std::unique_ptr<QCoreApplication> app;
    if (launchApplication(plan.mode) == LaunchApplication::Core)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    Platform::installLinuxBackends();
    LayerEvents::install();
    if (regression)
        RuntimeRegression::installIsolatedServices();

    // The interface language is fixed before any mode shows or prints text; the browser host
    // leaves preferences and language alone.
    if (plan.language == LaunchLanguage::Force)
        InterfaceLanguage::forceForRegression(plan.forcedLanguage);
    if (plan.language != LaunchLanguage::Untouched)
        InterfaceLanguage::applyAtLaunch();

    if (plan.mode != LaunchMode::Normal) {
        LaunchHooks::shared().browserExtensionHost = [] { return BrowserExtensionHost::run(); };
        LaunchHooks::shared().regression = RuntimeRegression::runCLI;
        LaunchHooks::shared().renderWebToolbar = RuntimeRegression::renderWebToolbar;
        LaunchHooks::shared().renderCapsule = CapsuleRenderer::run;
        LaunchHooks::shared().renderWorkspace = WorkspaceRenderer::run;
        LaunchHooks::shared().officeCopy = OfficeCopyTool::runForProcess;
        LaunchHooks::shared().relaunchBrowser = InstanceTools::relaunchBrowser;
        LaunchHooks::shared().probeCapture = InstanceTools::probeCapture;
        LaunchHooks::shared().probeBrowser = InstanceTools::probeBrowser;
        return LaunchHooks::shared().run(plan);
    }

    // One running instance per user and session: a second launch (the desktop opening one of
    // our URLs, or the user starting the program again) hands its URLs over and ends.
    const QList<QUrl> urls = launchURLsFromArguments(arguments);
    SingleInstance instance;
    switch (instance.handOffOrListen(urls)) {
    case SingleInstance::Outcome::HandedOff:
        return 0;
    case SingleInstance::Outcome::Failed:
        return instance.reportFailure();
    case SingleInstance::Outcome::Primary:
        break;
    }
#ifdef VELTORA_HAS_RELAUNCHER
    // The relaunched instance must become the running one, not hand off to this one.
    AppRelauncher::setSingleInstanceLock({[&instance] { instance.release(); }, [&instance] { instance.listen(); }});
#endif

    QApplication::setQuitOnLastWindowClosed(false);
    VeltoTheme::followDesktopAppearance();
    quitOnTerminationSignals(*app);
    AppDelegate delegate;
    instance.setToolHandler(InstanceTools::handle);
    QObject::connect(&instance, &SingleInstance::urlsReceived, &delegate, [&delegate](const QList<QUrl>& received) {
        if (received.isEmpty())
            delegate.applicationShouldHandleReopen();
        else
            delegate.openURLs(received);
    });
    delegate.openURLs(urls);
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    const int status = app->exec();
#ifdef VELTORA_HAS_RELAUNCHER
    AppRelauncher::setSingleInstanceLock({});
#endif
    return status;
}
