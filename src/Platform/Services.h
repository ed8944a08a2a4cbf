#pragma once

#include <QtGlobal>

#include <memory>
#include <typeindex>

namespace Platform {

// The platform services in use, one instance per service interface. main() installs the Linux
// backends (installLinuxBackends); tests install the Fake... stand-ins, so no code below the
// platform layer knows which one it talks to.
//
//   Platform::Services::install<SystemLocale>(std::make_shared<FakeSystemLocale>());
//   Platform::Services::require<SystemLocale>().preferredLanguages();
class Services {
public:
    template <class Interface>
    static void install(std::shared_ptr<Interface> service)
    {
        store(std::type_index(typeid(Interface)), std::static_pointer_cast<void>(std::move(service)));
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
    static std::shared_ptr<void> lookup(std::type_index type);
    [[noreturn]] static void missing(const char* typeName);
};

// Installs the Linux backend of every service that has one.
void installLinuxBackends();

} // namespace Platform
