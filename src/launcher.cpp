// The executable the desktop and the browser start. The browser starts a new process for every
// native-messaging request, and most of such a process's time went into loading and relocating
// the libraries of the whole application (widgets, X11, accessibility, speech) that the host never
// uses. So the host runs here, linked only with what it reaches, and loads the engine's code (the
// network and keyring libraries) from a module of its own only for a request that needs it. The
// script dumps run here too, the self-test from a module of its own that links only what its
// checks reach (src/selftest.cpp), and every other mode runs the application, which lives in the
// module beside this executable (src/main.cpp).
#include "App/Checks/SelfTest.h"
#include "App/LaunchMode.h"
#include "App/Web/BrowserExtensionHost.h"
#include "Platform/Services.h"
#include "Translate/InterfaceLanguage.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

// The folder of this executable, from the kernel (argv[0] may be a bare name found on PATH).
std::string executableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? std::string(path, size_t(slash - path)) : std::string();
}

// The entry `entryName` of the module `moduleName` beside this executable, or nothing (and a line
// on standard error) when it cannot be loaded. The module stays loaded until the process ends: its
// objects outlive the call.
template<typename Entry>
Entry moduleEntry(const char* program, const char* moduleName, const char* entryName)
{
    const std::string module = executableFolder() + '/' + moduleName;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s: cannot load %s: %s\n", program, moduleName, ::dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryName));
    if (!entry)
        std::fprintf(stderr, "%s: %s has no %s\n", program, module.c_str(), entryName);
    return entry;
}

int runBrowserExtensionHost(int argc, char* argv[])
{
    // The same steps as the application's entry takes for this mode: the host leaves the scratch
    // folder, preferences and language alone.
    AppPaths::applyApplicationNames();
    QCoreApplication app(argc, argv);
    Platform::installLinuxLanguageBackends();
    const char* program = argv[0];
    return BrowserExtensionHost::run([program](const QStringList& blocks, const std::optional<TargetLanguage>& source,
                                               const TargetLanguage& target) {
        using Entry = void (*)(const QStringList*, const std::optional<TargetLanguage>*, const TargetLanguage*,
                               BrowserExtensionHost::Reply*);
        BrowserExtensionHost::Reply reply = BrowserExtensionHost::Reply::failure(BrowserExtensionHost::translationFailed);
        if (const auto entry = moduleEntry<Entry>(program, "veltora-hostengine.so", "veltoraHostEngine"))
            entry(&blocks, &source, &target, &reply);
        return reply;
    });
}

// The script dumps need no more than the host: the same steps as the application's entry takes
// for them, with only the backends that the interface language reads.
int runDump(int argc, char* argv[], const LaunchPlan& plan)
{
    AppPaths::applyApplicationNames();
    AppPaths::removeStaleScratch();
    QCoreApplication app(argc, argv);
    Platform::installLinuxLanguageBackends();
    if (plan.language == LaunchLanguage::Force)
        InterfaceLanguage::forceForRegression(plan.forcedLanguage);
    InterfaceLanguage::applyAtLaunch();
    return plan.mode == LaunchMode::DumpJS ? SelfTest::dumpJS() : SelfTest::dumpAppleScript();
}

// The module `moduleName` runs the process from its entry `entryName`.
int runModule(int argc, char* argv[], const char* moduleName, const char* entryName)
{
    using Entry = int (*)(int, char**);
    const auto entry = moduleEntry<Entry>(argv[0], moduleName, entryName);
    return entry ? entry(argc, argv) : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LaunchPlan plan = LaunchPlan::choose(arguments);
    switch (plan.mode) {
    case LaunchMode::BrowserExtensionHost:
        CommandLine::setArguments(arguments);
        return runBrowserExtensionHost(argc, argv);
    case LaunchMode::DumpJS:
    case LaunchMode::DumpAppleScript:
        CommandLine::setArguments(arguments);
        return runDump(argc, argv, plan);
    case LaunchMode::SelfTest:
        return runModule(argc, argv, "veltora-selftest.so", "veltoraSelfTest");
    default:
        return runModule(argc, argv, "veltora-app.so", "veltoraMain");
    }
}
