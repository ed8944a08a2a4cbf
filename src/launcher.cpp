// The executable the desktop and the browser start. The browser starts a new process for every
// native-messaging request, and most of such a process's time went into loading and relocating
// the libraries of the whole application (widgets, X11, accessibility, speech) that the host never
// uses. So the host runs here, linked only with what it reaches, and every other mode runs the
// application, which lives in the module beside this executable (src/main.cpp).
#include "App/LaunchMode.h"
#include "Capture/BrowserExtensionHost.h"
#include "Platform/Services.h"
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

constexpr const char* moduleName = "veltora-app.so";
constexpr const char* entryName = "veltoraMain";

int runBrowserExtensionHost(int argc, char* argv[])
{
    // The same steps as the application's entry takes for this mode: the host leaves the scratch
    // folder, preferences and language alone.
    AppPaths::applyApplicationNames();
    QCoreApplication app(argc, argv);
    Platform::installLinuxHostBackends();
    return BrowserExtensionHost::run();
}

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

int runApplication(int argc, char* argv[])
{
    const std::string module = executableFolder() + '/' + moduleName;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s: cannot load the application module: %s\n", argv[0], ::dlerror());
        return 1;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryName));
    if (!entry) {
        std::fprintf(stderr, "%s: %s has no %s\n", argv[0], module.c_str(), entryName);
        return 1;
    }
    // The module stays loaded until the process ends: its objects outlive this call.
    return entry(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (LaunchPlan::choose(arguments).mode != LaunchMode::BrowserExtensionHost)
        return runApplication(argc, argv);
    CommandLine::setArguments(arguments);
    return runBrowserExtensionHost(argc, argv);
}
