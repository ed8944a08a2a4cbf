#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <string_view>

namespace Platform {

// A service whose backend module is missing or cannot be loaded. `description()` is the
// user-facing message the service was installed with ("Text recognition is not installed");
// `detail()` says what went wrong for the log (the folders searched, the loader's error).
class BackendModuleError : public std::exception {
public:
    BackendModuleError(QString description, QString detail);

    QString description() const { return m_description; }
    QString detail() const { return m_detail; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QString m_detail;
    QByteArray m_what;
};

// Finds and loads heavy backend modules: Qt plugins named "veltora-<module>.so" (built by the
// CMake function veltora_add_backend_module), installed beside the executable. Platform::Services
// uses it for services installed with installModule; nothing else needs to call it.
namespace BackendModules {

// The environment variable that puts folders (colon-separated) before the executable's folder;
// the tests point it at the build folder.
inline constexpr const char* pathVariable = "VELTORA_BACKEND_MODULE_PATH";

// "veltora-<module>.so".
QString fileName(const QString& module);
// The folders searched, in order: those of VELTORA_BACKEND_MODULE_PATH, then the executable's.
QStringList searchPaths();

// Creates the backend of `interface` that `module` provides. The module is loaded once and
// stays loaded; the first folder that holds its file decides. Throws BackendModuleError with
// `missingMessage` when the file is in none of the folders, does not load, is no backend module
// or does not provide `interface`; a later call tries again. Never crashes on a bad file.
std::shared_ptr<void> create(const QString& module, std::string_view interface, const QString& missingMessage);

} // namespace BackendModules

} // namespace Platform
