// The self-test as a module the executable loads for --selftest (src/launcher.cpp): it links only
// what the checks reach, so the test starts without loading the whole application's libraries.
// The same steps as the application's entry (src/main.cpp) takes for this mode.
#include "App/Checks/CheckFrame.h"
#include "App/Checks/SelfTest.h"
#include "App/LaunchMode.h"
#include "App/LayerEvents.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"

#include <QApplication>

extern "C" Q_DECL_EXPORT int veltoraSelfTest(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine::setArguments(arguments);
    const LaunchPlan plan = LaunchPlan::choose(arguments);
    CheckFrame::routeLibraryMessagesToJournal();
    AppPaths::applyApplicationNames();
    AppPaths::removeStaleScratch();
    QApplication app(argc, argv);
    Platform::installLinuxSelfTestBackends();
    LayerEvents::install();
    if (plan.language == LaunchLanguage::Force)
        InterfaceLanguage::forceForRegression(plan.forcedLanguage);
    InterfaceLanguage::applyAtLaunch();
    return SelfTest::runCLI();
}
