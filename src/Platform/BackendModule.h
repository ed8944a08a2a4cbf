#pragma once

#include <QtPlugin>

#include <memory>
#include <string_view>

namespace Platform {

// What a heavy backend module (a Qt plugin built with veltora_add_backend_module) exports: a
// factory for the service interfaces it implements. The core links none of the libraries behind
// such a backend; Platform::Services loads the module the first time one of its services is asked
// for (Services::installModule).
//
// A module sees only header-only code of the core: its service interface, plain value types and
// Qt. It never links the `veltora` library, so it has no Log, no L() and no CancelToken of its own:
// it hands plain facts (error kinds, file names) back through its interface and the core turns
// them into messages.
//
// A service interface names itself for modules with a static `moduleInterface`:
//
//   class TextRecognizer {
//   public:
//       static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.TextRecognizer/1";
//       ...
//   };
//
// and the module's plugin class answers for it:
//
//   class TesseractModule : public QObject, public Platform::BackendModule {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID VELTORA_BACKEND_MODULE_IID)
//       Q_INTERFACES(Platform::BackendModule)
//   public:
//       std::shared_ptr<void> create(std::string_view interface) override
//       {
//           return provide<Platform::TextRecognizer, TesseractRecognizer>(interface);
//       }
//   };
class BackendModule {
public:
    virtual ~BackendModule() = default;

    // A new backend for the interface whose `moduleInterface` is `interface`, or null when this
    // module does not implement it. Called on the main thread; the result is kept for the life
    // of the process.
    virtual std::shared_ptr<void> create(std::string_view interface) = 0;

protected:
    // A new `Backend` when `interface` names `Interface`, else null.
    template <class Interface, class Backend>
    static std::shared_ptr<void> provide(std::string_view interface)
    {
        if (interface != Interface::moduleInterface)
            return nullptr;
        return std::static_pointer_cast<void>(std::shared_ptr<Interface>(std::make_shared<Backend>()));
    }
};

} // namespace Platform

#define VELTORA_BACKEND_MODULE_IID "com.brannic.VeltoraPro.BackendModule/1"
Q_DECLARE_INTERFACE(Platform::BackendModule, VELTORA_BACKEND_MODULE_IID)
