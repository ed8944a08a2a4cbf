/*
 * Moves a run's files into a new folder of mode 0700 and swaps the secret store and the network
 * session for in-process ones. Both enter functions create their folders first and redirect
 * locations last, so a failure changes no location. The private root is kept in AppPaths, from
 * where removePrivateRoot reads it back; the render folder is only returned, and removing it is up
 * to the caller.
 */
#include "App/Regression/RegressionIsolation.h"

#include "App/Regression/FixtureSession.h"

#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/AppPaths.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Text/Uuid.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace RegressionIsolation {

namespace {

bool makePrivateFolder(const QString& path, QString* error) {
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0)
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

bool enterPrivateRoot(QString* error) {
    // mkdir with 0700 fails on an existing entry, so the folder is new and the user's alone.
    const QString root = QDir::tempPath() + QStringLiteral("/veltora-regression-") + Uuid::create();
    if (!makePrivateFolder(root, error))
        return false;
    const QString temporary = root + QStringLiteral("/tmp");
    if (!makePrivateFolder(temporary, error)) {
        // AppPaths does not know this root yet, so removePrivateRoot could not find it later.
        QDir(root).removeRecursively();
        return false;
    }
    AppPaths::setPrivateRoot(root);
    qputenv("TMPDIR", QFile::encodeName(temporary));
    return true;
}

std::optional<QString> enterPrivateTemporaryFolder(QString* error) {
    const QString folder = QDir::tempPath() + QStringLiteral("/veltora-render-") + Uuid::create();
    if (!makePrivateFolder(folder, error))
        return std::nullopt;
    qputenv("TMPDIR", QFile::encodeName(folder));
    return folder;
}

void removePrivateRoot() {
    const QString root = AppPaths::privateRoot();
    // Qt takes an empty path as the working directory, whose contents would be deleted here.
    if (!root.isEmpty())
        QDir(root).removeRecursively();
}

void installSecretStore() {
    Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::MemorySecretStore>());
}

bool installRefusingNetworkSession() {
    auto* session = new FixtureSession();
    if (NetworkSession::install(session))
        return true;
    // When refused, the session still belongs to this function.
    delete session;
    return false;
}

} // namespace RegressionIsolation
