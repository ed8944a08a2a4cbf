/*
 * Starts browsers of the Chromium family and drives them over the DevTools protocol, spoken
 * through a pair of pipes. launch ties the process and its CdpConnection together as an Instance
 * and files it in m_instances under the bundle id, where the other calls look it up. A script goes
 * from runNow to runIn, which lists the tabs, asks stateOf about them, picks one and evaluates
 * there. The map can change during any co_await, so the coroutines hold the Instance by shared_ptr
 * and compare it with the map's entry before removing that after a wait.
 */
#include "Platform/Linux/LinuxBrowserBridge.h"

#include "Platform/Linux/ApplicationIdentities.h"
#include "Platform/Linux/CdpPage.h"
#include "Platform/Linux/DesktopEntries.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"

#include <QCoro/QCoroProcess>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

using Outcome = BrowserBridge::TabRun::Outcome;

// The code stays 0 unless runIn reports a failure: 1 for a script exception, deadlineCode for a
// time-out, otherwise the protocol's own number.
BrowserBridge::TabRun outcome(Outcome kind, QString url = {}, QString message = {}, int code = 0)
{
    BrowserBridge::TabRun run;
    run.outcome = kind;
    run.url = std::move(url);
    run.message = std::move(message);
    run.code = code;
    return run;
}

// A pipe whose two ends are close-on-exec and numbered 10 or above: the child is given them as
// descriptors 3 and 4 by dup2, which clears close-on-exec only when the numbers differ
// (dup2(3, 3) would leave the flag set and the browser without its pipe).
bool highPipe(int ends[2])
{
    int raw[2];
    if (::pipe2(raw, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        // F_DUPFD_CLOEXEC takes the lowest free number from 10 up: raw ends 3 and 4 may become 10
        // and 11. The raw end is closed whether or not the copy worked.
        ends[i] = ::fcntl(raw[i], F_DUPFD_CLOEXEC, 10);
        ::close(raw[i]);
    }
    // If only one copy succeeded, it is closed here, so a caller that gets false has nothing to
    // close.
    if (ends[0] < 0 || ends[1] < 0) {
        for (int i = 0; i < 2; ++i) {
            if (ends[i] >= 0)
                ::close(ends[i]);
        }
        return false;
    }
    return true;
}

bool isWebAddress(const QString& url)
{
    return url.startsWith(QLatin1String("https://")) || url.startsWith(QLatin1String("http://"));
}

} // namespace

// One started browser. After its process finishes, ended is set but the entry stays in the map, so
// that runNow can report the end once; until then the lookups treat it as not driven.
struct LinuxBrowserBridge::Instance {
    std::unique_ptr<CdpConnection> connection;
    std::unique_ptr<QProcess> process;
    qint64 processId = 0;
    bool ended = false;
    QString focusedTarget; // the tab whose document had focus at an earlier call
    QHash<QString, std::shared_ptr<CdpPage>> pages; // attached tabs by target id

    ~Instance()
    {
        // Closing our end first lets the browser quit by itself; the process object then only
        // collects it (or kills one that lingers).
        if (connection)
            connection->close();
        // Destroying the connection also drops the signal handlers that have it as their context,
        // so none of them runs during the waits below.
        connection.reset();
        if (process && process->state() != QProcess::NotRunning) {
            // These waits block the calling thread, for at most about 5 seconds per browser: 3000
            // ms to quit and 2000 ms after the kill.
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }
};

// Both flags stay false for a tab that gave no answer.
struct LinuxBrowserBridge::TabState {
    bool visible = false;
    bool focused = false;
};

LinuxBrowserBridge::LinuxBrowserBridge(QObject* parent)
    : BrowserBridge(parent)
{
    // The driven browsers end with the application, while its event loop still stands: our end of
    // each pipe closes, and each browser quits by itself within about a second.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_instances.clear(); });
}

LinuxBrowserBridge::~LinuxBrowserBridge() = default;

// One folder per browser under the application's own data, so a driven browser does not take over
// the profile the user normally browses with.
QString LinuxBrowserBridge::profileFolder(const QString& bundleID)
{
    return AppPaths::applicationSupportDir() + QStringLiteral("/browser-profiles/") + bundleID;
}

// The first name with a desktop entry and a usable command wins, so the order of linuxNames is the
// order of preference. No match makes launch report notInstalled.
std::optional<QStringList> LinuxBrowserBridge::browserCommand(const QString& bundleID)
{
    DesktopEntries entries;
    for (const QString& name : ApplicationIdentities::linuxNames(bundleID)) {
        if (const std::optional<DesktopEntry> entry = entries.find(name)) {
            if (std::optional<QStringList> command = entry->commandLine(); command && !command->isEmpty())
                return command;
        }
    }
    return std::nullopt;
}

// The pointer belongs to the Instance and dies with it, so callers should fetch it anew instead of
// keeping it.
CdpConnection* LinuxBrowserBridge::connection(const QString& bundleID) const
{
    const std::shared_ptr<Instance> instance = m_instances.value(bundleID);
    return instance && !instance->ended ? instance->connection.get() : nullptr;
}

qint64 LinuxBrowserBridge::drivenProcessId(const QString& bundleID) const
{
    const std::shared_ptr<Instance> instance = m_instances.value(bundleID);
    return instance && !instance->ended ? instance->processId : 0;
}

QCoro::Task<BrowserBridge::LaunchResult> LinuxBrowserBridge::launch(QString bundleID, LaunchOptions options)
{
    if (const std::shared_ptr<Instance> running = m_instances.value(bundleID); running && !running->ended)
        co_return LaunchResult::alreadyRunning;
    // Only an ended instance can still be here; dropping it runs its destructor before the new
    // process starts.
    m_instances.remove(bundleID);

    const std::optional<QStringList> command = browserCommand(bundleID);
    if (!command)
        co_return LaunchResult::notInstalled;

    // The profile holds cookies and sessions of the pages the user opens there: only the user
    // may read it.
    const QString folder = options.profileFolder.isEmpty() ? profileFolder(bundleID) : options.profileFolder;
    // mkpath also succeeds for a folder that already exists, so the permissions are set again at
    // each launch.
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        Log::warn(QStringLiteral("browser profile folder cannot be prepared: ") + folder);
        co_return LaunchResult::notStarted;
    }

    int toBrowser[2];
    int fromBrowser[2];
    if (!highPipe(toBrowser))
        co_return LaunchResult::notStarted;
    if (!highPipe(fromBrowser)) {
        ::close(toBrowser[0]);
        ::close(toBrowser[1]);
        co_return LaunchResult::notStarted;
    }

    // The desktop entry's own arguments come first, then ours, then the caller's, with the address
    // last.
    QStringList arguments = command->mid(1);
    // With the pipe switch Chromium reads commands from descriptor 3 and writes answers to
    // descriptor 4; the child process modifier below puts our pipes there.
    arguments << QStringLiteral("--remote-debugging-pipe") << QStringLiteral("--user-data-dir=") + folder
              << QStringLiteral("--no-first-run") << QStringLiteral("--no-default-browser-check");
    if (options.headless)
        arguments << QStringLiteral("--headless");
    if (::geteuid() == 0) {
        // Chromium refuses to start as root with its sandbox on.
        Log::warn(QStringLiteral("running as root: the driven browser starts without its sandbox"));
        arguments << QStringLiteral("--no-sandbox");
    }
    arguments << options.extraArguments;
    if (!options.address.isEmpty())
        arguments << options.address;

    auto instance = std::make_shared<Instance>();
    instance->process = std::make_unique<QProcess>();
    QProcess* process = instance->process.get();
    process->setProgram(command->first());
    process->setArguments(arguments);
    // Nothing here reads the browser's output. Null devices keep it from piling up in the process
    // object's buffers.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    if (!options.environment.isEmpty()) {
        // setProcessEnvironment replaces the whole environment, so the caller's variables are laid
        // over a copy of ours.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
            environment.insert(it.key(), it.value());
        process->setProcessEnvironment(environment);
    }
    // Index 0 of a pipe is its read end and index 1 its write end. The browser reads toBrowser[0]
    // and writes fromBrowser[1]; we keep the opposite ends for the connection.
    const int childRead = toBrowser[0];
    const int childWrite = fromBrowser[1];
    // Runs in the child between fork and exec, where only async-signal-safe calls such as dup2 are
    // allowed. The numbers are captured by value, and the originals close at exec, leaving the
    // browser just 3 and 4.
    process->setChildProcessModifier([childRead, childWrite] {
        ::dup2(childRead, 3);
        ::dup2(childWrite, 4);
    });
    // Once the child has its copies, ours of its two ends must go: while we held the write end,
    // the pipe would never report end of file after the browser exits.
    process->start();
    ::close(childRead);
    ::close(childWrite);
    instance->connection = std::make_unique<CdpConnection>(fromBrowser[0], toBrowser[1]);
    // The instance is not in the map yet, so returning here releases the last reference and its
    // destructor cleans up.
    if (!co_await qCoro(process).waitForStarted(10000)) {
        Log::warn(QStringLiteral("the browser could not be started: ") + process->errorString());
        co_return LaunchResult::notStarted;
    }
    instance->processId = process->processId();
    // The handlers are held by objects the Instance owns. A shared_ptr captured in them would form
    // a cycle and the Instance would never be destroyed.
    const std::weak_ptr<Instance> weak = instance;
    QObject::connect(process, &QProcess::finished, instance->connection.get(), [weak] {
        if (const std::shared_ptr<Instance> ended = weak.lock()) {
            // Set before close(), so whatever the closing triggers already finds the instance
            // ended.
            ended->ended = true;
            ended->connection->close();
        }
    });
    // A page whose tab has gone must leave the cache, or pageFor would hand out a dead session for
    // it.
    QObject::connect(instance->connection.get(), &CdpConnection::eventReceived, instance->connection.get(),
                     [weak](const QString& method, const QJsonObject& params, const QString&) {
                         const std::shared_ptr<Instance> live = weak.lock();
                         if (!live)
                             return;
                         if (method == QLatin1String("Target.detachedFromTarget")
                             || method == QLatin1String("Target.targetDestroyed"))
                             live->pages.remove(params.value(QStringLiteral("targetId")).toString());
                     });
    m_instances.insert(bundleID, instance);

    // A second start on a profile in use hands its command line to the browser that holds the
    // profile and exits at once: the pipe then ends before any answer. That is no driven instance.
    try {
        co_await instance->connection->call(QStringLiteral("Browser.getVersion"), {}, {}, firstAnswerDeadline);
    } catch (const CdpError& error) {
        Log::warn(QStringLiteral("the browser did not answer: ") + error.message());
        // During the wait, stop may have taken the entry and another launch may have filled it, so
        // only our own instance is removed.
        if (m_instances.value(bundleID) == instance)
            m_instances.remove(bundleID);
        co_return LaunchResult::notStarted;
    }
    co_return LaunchResult::started;
}

QCoro::Task<void> LinuxBrowserBridge::stop(QString bundleID)
{
    // Taken out of the map first: from here on other calls see no driven browser, while this
    // reference keeps the instance alive to the end.
    const std::shared_ptr<Instance> instance = m_instances.take(bundleID);
    if (!instance)
        co_return;
    if (instance->connection->isOpen()) {
        try {
            co_await instance->connection->call(QStringLiteral("Browser.close"), {}, {}, std::chrono::milliseconds(5000));
        } catch (const CdpError&) {
            // It is ended below either way.
        }
    }
    // For a browser that did not answer Browser.close, the closed pipe is a second signal to quit.
    instance->connection->close();
    QProcess* process = instance->process.get();
    // Awaited, so the event loop keeps running. The longest course here is 13 seconds: 5000 ms for
    // the answer, 5000 ms for the exit and 3000 ms after the kill.
    if (process->state() != QProcess::NotRunning && !co_await qCoro(process).waitForFinished(5000)) {
        process->kill();
        co_await qCoro(process).waitForFinished(3000);
    }
}

QCoro::Task<QString> LinuxBrowserBridge::openTab(QString bundleID, QString address, bool newWindow)
{
    const std::shared_ptr<Instance> instance = m_instances.value(bundleID);
    // Without a live instance this throws, whereas runNow reports the same case as an outcome.
    if (!instance || instance->ended)
        throw CdpError(CdpError::Kind::closed, 0, QStringLiteral("No driven instance of %1").arg(bundleID));
    const std::shared_ptr<CdpPage> page = co_await CdpPage::open(instance->connection.get(), address, newWindow);
    // Keeping the page lets the next script run reuse its session instead of attaching again.
    instance->pages.insert(page->targetId(), page);
    co_return page->targetId();
}

QCoro::Task<void> LinuxBrowserBridge::activateTab(QString bundleID, QString targetId)
{
    const std::shared_ptr<Instance> instance = m_instances.value(bundleID);
    if (!instance || instance->ended)
        throw CdpError(CdpError::Kind::closed, 0, QStringLiteral("No driven instance of %1").arg(bundleID));
    const QJsonObject params{{QStringLiteral("targetId"), targetId}};
    // focusedTarget is left alone; the next runIn asks the tabs themselves which one has focus.
    co_await instance->connection->call(QStringLiteral("Target.activateTarget"), params);
}

// The instance is taken by value so that the coroutine's own copy keeps it alive across the
// attach.
QCoro::Task<std::shared_ptr<CdpPage>> LinuxBrowserBridge::pageFor(std::shared_ptr<Instance> instance, QString targetId)
{
    if (const std::shared_ptr<CdpPage> known = instance->pages.value(targetId))
        co_return known;
    const std::shared_ptr<CdpPage> page = co_await CdpPage::attach(instance->connection.get(), targetId);
    instance->pages.insert(targetId, page);
    co_return page;
}

QCoro::Task<LinuxBrowserBridge::TabState> LinuxBrowserBridge::stateOf(std::shared_ptr<CdpPage> page)
{
    // Asked in our own world, so a page cannot claim focus by replacing document.hasFocus.
    // A browser-internal page has no such world; its state is then read in its main world.
    static const QString probe = QStringLiteral("[document.visibilityState === 'visible', document.hasFocus()]");
    CdpPage::Evaluation answer;
    // The second attempt is made after the handler because co_await is not allowed inside a catch
    // block.
    bool isolated = true;
    try {
        answer = co_await page->evaluate(probe, CdpPage::World::isolated);
    } catch (const CdpError& error) {
        // Only a protocol error can mean that the isolated world is missing. A closed connection
        // or a passed deadline goes on to the caller.
        if (error.kind() != CdpError::Kind::protocol)
            throw;
        isolated = false;
    }
    if (!isolated)
        answer = co_await page->evaluate(probe, CdpPage::World::main);
    // An answer of [true, false] means visible without focus. If the array is missing or too
    // short, at() gives an undefined value and toBool() makes it false.
    const QJsonArray state = answer.value.value(QStringLiteral("value")).toArray();
    co_return TabState{state.at(0).toBool(), state.at(1).toBool()};
}

QCoro::Task<BrowserBridge::TabRun> LinuxBrowserBridge::runNow(QString bundleID, QString javaScript, bool requireWebPage)
{
    const std::shared_ptr<Instance> instance = m_instances.value(bundleID);
    if (!instance)
        co_return outcome(Outcome::notDriven);
    if (instance->ended || !instance->connection->isOpen()) {
        // Reported once as a browser that quit; afterwards the browser is simply not driven.
        m_instances.remove(bundleID);
        co_return outcome(Outcome::ended);
    }
    const TabRun run = co_await runIn(instance, javaScript, requireWebPage);
    // A new launch may have replaced the entry while the script ran; that newer instance must
    // stay.
    if (run.outcome == Outcome::ended && m_instances.value(bundleID) == instance)
        m_instances.remove(bundleID);
    co_return run;
}

QCoro::Task<BrowserBridge::TabRun> LinuxBrowserBridge::runIn(std::shared_ptr<Instance> instance, QString javaScript,
                                                             bool requireWebPage)
{
    try {
        const QJsonObject targets = co_await instance->connection->call(QStringLiteral("Target.getTargets"));
        struct Tab {
            QString id;
            QString url;
            TabState state;
        };
        QList<Tab> tabs;
        for (const QJsonValue& value : targets.value(QStringLiteral("targetInfos")).toArray()) {
            const QJsonObject info = value.toObject();
            // The list also holds targets such as workers and extension pages; only those of type
            // page are tabs.
            if (info.value(QStringLiteral("type")).toString() == QLatin1String("page"))
                tabs.append(Tab{info.value(QStringLiteral("targetId")).toString(), info.value(QStringLiteral("url")).toString(), {}});
        }
        if (tabs.isEmpty())
            co_return outcome(Outcome::noTab);
        for (Tab& tab : tabs) {
            try {
                tab.state = co_await stateOf(co_await pageFor(instance, tab.id));
            } catch (const CdpError& error) {
                // A closed connection concerns the whole browser, so it goes to the outer handler
                // and becomes ended. Other errors concern this tab alone.
                if (error.kind() == CdpError::Kind::closed)
                    throw;
                // A tab that closes or crashes meanwhile is simply not a candidate.
                instance->pages.remove(tab.id);
            }
        }
        const auto find = [&tabs](auto&& accept) -> const Tab* {
            for (const Tab& tab : tabs) {
                if (accept(tab))
                    return &tab;
            }
            return nullptr;
        };
        // Choices in order: visible and focused, the remembered tab if visible, the first visible
        // one, the remembered tab though hidden, the first listed. Say the user is in another
        // application, A and B are visible in two windows and B is remembered: no tab has focus,
        // so the second rule picks B although A is listed first.
        const QString remembered = instance->focusedTarget;
        const Tab* chosen = find([](const Tab& t) { return t.state.visible && t.state.focused; });
        // Only real focus updates the memory; a tab picked by a fallback does not replace it.
        if (chosen)
            instance->focusedTarget = chosen->id;
        if (!chosen)
            chosen = find([&](const Tab& t) { return t.id == remembered && t.state.visible; });
        if (!chosen)
            chosen = find([](const Tab& t) { return t.state.visible; });
        if (!chosen)
            chosen = find([&](const Tab& t) { return t.id == remembered; });
        if (!chosen)
            chosen = &tabs.first();
        // A copy, so the later steps do not depend on a pointer into the list.
        const Tab tab = *chosen;
        // Addresses stay out of the log: they are the user's browsing.
        QStringList seen;
        // The chosen tab is recognised by its address in the list; as_const makes sure the loop
        // cannot detach the list and move its elements.
        for (const Tab& t : std::as_const(tabs))
            seen << QStringLiteral("%1%2%3").arg(&t == chosen ? QStringLiteral("*") : QString(),
                                                 t.state.visible ? QStringLiteral("v") : QStringLiteral("-"),
                                                 t.state.focused ? QStringLiteral("f") : QStringLiteral("-"));
        // Two tabs, the first chosen, visible and focused and the second hidden, read as "*vf --".
        Log::debug(QStringLiteral("page script tab (chosen *, visible v, focused f): ") + seen.join(QLatin1Char(' ')));
        // Checked after the choice: if the user's tab is not a web page, the script is refused and
        // does not go to some other tab.
        if (requireWebPage && !isWebAddress(tab.url))
            co_return outcome(Outcome::notWebPage, tab.url);
        const std::shared_ptr<CdpPage> page = co_await pageFor(instance, tab.id);
        // The isolated world shares the page's document but not its script variables, so the
        // page's own scripts cannot alter what this one calls.
        const CdpPage::Evaluation evaluation = co_await page->evaluate(javaScript, CdpPage::World::isolated, scriptDeadline);
        if (evaluation.exception)
            co_return outcome(Outcome::exception, tab.url, *evaluation.exception, 1);
        TabRun run = outcome(Outcome::value, tab.url);
        run.value = evaluation.value;
        co_return run;
    } catch (const CdpError& error) {
        switch (error.kind()) {
        // The caller, runNow, removes the instance from the map on this outcome.
        case CdpError::Kind::closed:
            co_return outcome(Outcome::ended);
        case CdpError::Kind::deadline:
            co_return outcome(Outcome::protocolError, {}, error.message(), TabRun::deadlineCode);
        case CdpError::Kind::protocol:
            co_return outcome(Outcome::protocolError, {}, error.message(), error.code());
        }
    }
    // Reached only for an error kind the switch does not name.
    co_return outcome(Outcome::ended);
}

} // namespace Platform
#include "moc_LinuxBrowserBridge.cpp"
