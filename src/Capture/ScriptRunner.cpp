/*
 * Runs scripts through the platform's script host and reduces each outcome to text or a thrown
 * ScriptRunError. run() moves to the main thread where needed and leaves the work to runNow(),
 * which checks creation first, then failure, then the result. The application queries go to the
 * workspace service, and frontmostApp() falls back on the tracker when the front application does
 * not qualify.
 */
#include "Capture/ScriptRunner.h"

#include "Capture/LastActiveAppTracker.h"
#include "Platform/ScriptHost.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"

#include <QCoreApplication>
#include <QThread>

#include <limits>

namespace {

qint32 errorNumber(const QVariant& number)
{
    // Only an integer counts; anything else (missing, text, a fraction) is reported as -1.
    switch (number.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return number.toInt();
    case QMetaType::LongLong:
    case QMetaType::Long: {
        const qint64 value = number.toLongLong();
        // The range is checked before narrowing: 3000000000 becomes -1 here, where a plain cast
        // would wrap it to -1294967296 and look like a real error number.
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
            return qint32(value);
        return -1;
    }
    default:
        return -1;
    }
}

QString resultText(const Platform::ScriptHost::Result& result)
{
    using Type = Platform::ScriptHost::Result::Type;
    // Text takes precedence over the typed value. A result of another type without text gives an
    // empty string, not an error.
    if (result.text)
        return *result.text;
    if (result.type == Type::integer32)
        return QString::number(result.integer);
    if (result.type == Type::boolean)
        return result.boolean ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

} // namespace

QString ScriptRunner::runNow(const QString& source)
{
    Platform::ScriptHost* host = Platform::Services::get<Platform::ScriptHost>();
    const Platform::ScriptHost::Outcome outcome = host ? host->execute(source) : Platform::ScriptHost::Outcome{};
    if (!outcome.created)
        throw ScriptRunError::executionFailed(L("Unable to compile script"), -1);
    if (outcome.failure) {
        const QVariant& message = outcome.failure->message;
        // A failure whose message is not a string is still reported, with "unknown" in its place.
        const QString text = message.typeId() == QMetaType::QString ? message.toString() : QStringLiteral("unknown");
        throw ScriptRunError::executionFailed(text, errorNumber(outcome.failure->number));
    }
    return outcome.result ? resultText(*outcome.result) : QString();
}

QCoro::Task<QString> ScriptRunner::run(QString source)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the thread that makes it would deadlock, so the main thread runs
    // the script directly.
    if (!app || QThread::currentThread() == app->thread())
        co_return runNow(source);
    // From another thread the script still runs on the main thread, one at a time with every
    // other script; the error crosses back as a value.
    QString result;
    std::exception_ptr failure;
    // The lambda can write to the locals by reference because this call returns only after it has
    // run. It catches everything, since exceptions must not pass through Qt's event dispatch.
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                result = runNow(source);
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

std::optional<Platform::RunningApplication> ScriptRunner::frontmostApp()
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front =
        workspace ? workspace->frontmostApplication() : std::nullopt;
    // An application without a bundle identifier cannot be matched against the family, so it
    // counts as a foreign one.
    if (front && (!front->bundleIdentifier || !ProductIdentity::familyBundleIDs.contains(*front->bundleIdentifier)))
        return front;
    const std::optional<Platform::RunningApplication> last = LastActiveAppTracker::shared().last();
    if (!last)
        return std::nullopt;
    if (!last->bundleIdentifier)
        return last;
    // The recorded application is tested again, so a family member is not returned whatever the
    // tracker holds.
    if (ProductIdentity::familyBundleIDs.contains(*last->bundleIdentifier))
        return std::nullopt;
    return last;
}

bool ScriptRunner::isRunning(const QString& bundleID)
{
    Platform::Workspace* workspace = Platform::Services::get<Platform::Workspace>();
    if (!workspace)
        return false;
    const QList<Platform::RunningApplication> instances = workspace->runningApplications(bundleID);
    // The list may still name an instance that has ended, so each is asked; an empty list gives
    // false.
    return std::any_of(instances.cbegin(), instances.cend(),
                       [workspace](const Platform::RunningApplication& app) { return !workspace->isTerminated(app); });
}
