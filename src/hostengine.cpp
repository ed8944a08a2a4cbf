// The browser host's engine call as a module that the executable loads only for a request that
// needs the engine (src/launcher.cpp): the network and keyring libraries behind it stay out of
// every other request. Its own symbols stay inside it (only the entry is exported), and it has
// copies of its own of the services and preferences, set up here as the executable set up its own.
#include "App/LayerEvents.h"
#include "App/Web/BrowserExtensionHost.h"
#include "Platform/Services.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void veltoraHostEngine(const QStringList* blocks, const std::optional<TargetLanguage>* source,
                                                const TargetLanguage* target, BrowserExtensionHost::Reply* reply)
{
    Platform::installLinuxHostBackends();
    LayerEvents::installTranslateReceivers();
    *reply = BrowserExtensionHost::translateWithEngine(*blocks, *source, *target);
}
