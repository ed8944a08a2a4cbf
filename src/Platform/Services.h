#pragma once

#include "Platform/BackendModules.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <typeindex>

namespace Platform {

// The platform services in use, one instance per service interface. main() installs the Linux
// backends (installLinuxBackends); tests install the Fake... stand-ins, so no code below the
// platform layer knows which one it talks to.
//
//   Platform::Services::install<SystemLocale>(std::make_shared<FakeSystemLocale>());
//   Platform::Services::require<SystemLocale>().preferredLanguages();
//
// A heavy backend (one that links a large library) lives in a module loaded on first use:
//
//   Platform::Services::installModule<TextRecognizer>(QStringLiteral("tesseract"),
//                                                     [] { return L("Text recognition is not installed"); });
//
// Then get, shared and require load it the first time they are called, and throw
// BackendModuleError with that message while it cannot be loaded (see BackendModule.h).
class Services {
public:
    template <class Interface>
    static void install(std::shared_ptr<Interface> service)
    {
        store(std::type_index(typeid(Interface)), std::static_pointer_cast<void>(std::move(service)));
    }

    // Installs the backend of `Interface` that the module `module` ("veltora-<module>.so")
    // provides, to be loaded the first time the service is asked for. `missingMessage` gives the
    // user-facing error for a module that cannot be loaded; it is called at that moment, so it
    // speaks the interface language then in force. A failed load is tried again at the next call.
    template <class Interface>
    static void installModule(QString module, std::function<QString()> missingMessage)
    {
        storeLoader(std::type_index(typeid(Interface)), [module, missingMessage] {
            return BackendModules::create(module, Interface::moduleInterface, missingMessage());
        });
    }

    template <class Interface>
    static Interface* get()
    {
        return static_cast<Interface*>(lookup(std::type_index(typeid(Interface))).get());
    }

    template <class Interface>
    static std::shared_ptr<Interface> shared()
    {
        return std::static_pointer_cast<Interface>(lookup(std::type_index(typeid(Interface))));
    }

    // The installed service; a missing one is a programming error in the start-up or the test.
    // (One installed from a module that cannot be loaded throws BackendModuleError.)
    template <class Interface>
    static Interface& require()
    {
        Interface* service = get<Interface>();
        if (!service)
            missing(typeid(Interface).name());
        return *service;
    }

    template <class Interface>
    static void uninstall()
    {
        store(std::type_index(typeid(Interface)), nullptr);
    }

    // Removes every installed service (tests).
    static void clear();

private:
    static void store(std::type_index type, std::shared_ptr<void> service);
    static void storeLoader(std::type_index type, std::function<std::shared_ptr<void>()> loader);
    static std::shared_ptr<void> lookup(std::type_index type);
    [[noreturn]] static void missing(const char* typeName);
};

// Installs the Linux backend of every service that has one.
void installLinuxBackends();
// Installs only the backends the browser's native-messaging host uses (the keyring, language
// recognition and the system's locale), so that its process links and loads no others.
void installLinuxHostBackends();
// The host's backends but the keyring: all that a request needs until it reaches the engine.
void installLinuxLanguageBackends();
// The language backends, the offline translator, the workspace and the permissions: what the
// self-test's checks reach.
void installLinuxSelfTestBackends();

} // namespace Platform
