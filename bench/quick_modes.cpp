// How long the print-and-exit modes take as whole processes, start to exit, against bare Qt
// programs: the browser's native-messaging host (the browser starts one per request) answering
// one frame of English text, which needs no network, against a Qt Core program that reads one
// frame and answers, twice: with English as the target (the text comes back as it is, the
// engine's module is never loaded) and with Chinese (no engine is set up: the engine's module is
// loaded and reads the settings and the keyring, and the answer is the configure-a-model reply);
// --dump-js against the same Qt Core program; and --selftest against a Qt Widgets program that
// makes one widget. The veltora-pro executable beside this benchmark, each on the offscreen
// platform, median of 20 runs after one warm run.

#include "Util/AppIdentity.h"

#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int runs = 20;

struct Command {
    QString program;
    QStringList arguments;
    QByteArray input = {};
    // The self-test ends with 1 when one of its checks fails, as the on-device one does on a
    // system without the English-Chinese pair: a finished report all the same.
    QList<int> finishedStatuses = {0};
    // Variables set for the run, over the environment's.
    QList<std::pair<QString, QString>> variables = {};
};

QByteArray hostFrame()
{
    QJsonObject request;
    request.insert(QStringLiteral("blocks"), QJsonArray{QStringLiteral("The quick brown fox jumps over the lazy dog.")});
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    const quint32 length = quint32(body.size());
    return QByteArray(reinterpret_cast<const char*>(&length), sizeof length) + body;
}

QProcessEnvironment withVariables(QProcessEnvironment environment, const Command& command)
{
    for (const auto& [name, value] : command.variables)
        environment.insert(name, value);
    return environment;
}

// The median wall time of `runs` runs in ms, or nothing when a run fails.
std::optional<double> medianMs(const Command& command, const QProcessEnvironment& environment)
{
    QList<double> samples;
    for (int i = 0; i <= runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(withVariables(environment, command));
        QElapsedTimer clock;
        clock.start();
        process.start(command.program, command.arguments);
        if (!process.waitForStarted(10000))
            return std::nullopt;
        if (!command.input.isEmpty())
            process.write(command.input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || !command.finishedStatuses.contains(process.exitCode())) {
            std::fprintf(stderr, "quick_modes: %s %s failed: %s\n", qPrintable(command.program),
                         qPrintable(command.arguments.join(QLatin1Char(' '))), process.readAllStandardError().constData());
            return std::nullopt;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        if (i > 0) // the first run warms the page cache
            samples.append(ms);
    }
    std::sort(samples.begin(), samples.end());
    return (samples.at((runs - 1) / 2) + samples.at(runs / 2)) / 2;
}

// Whether the executable knows the mode: one that does not says so and ends with status 2.
bool modeExists(const Command& command, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(withVariables(environment, command));
    process.start(command.program, command.arguments);
    process.write(command.input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return !process.readAllStandardError().contains("is not available yet");
}

int run()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString app = folder.filePath(QStringLiteral("../veltora-pro"));
    const QString bareCore = folder.filePath(QStringLiteral("bench-bare-core"));
    const QString bareWidgets = folder.filePath(QStringLiteral("bench-bare-widgets"));
    for (const QString& program : {app, bareCore, bareWidgets}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "quick_modes: needs %s\n", qPrintable(program));
            return 1;
        }
    }
    // Preferences, caches and keyring of nobody: a fresh home for every program alike.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(variable), home.path() + QLatin1Char('/') + QLatin1String(variable));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QByteArray frame = hostFrame();
    struct Pair {
        const char* name;
        Command mode;
        Command reference;
        const char* referenceName;
        double goal;
    };
    const Command bareCoreFrame{bareCore, {}, frame};
    const Command host{app, {AppIdentity::browserExtensionOrigin}, frame};
    const Command selfTest{app, {QStringLiteral("--selftest")}, {}, {0, 1}};
    const QString language = QStringLiteral("LANGUAGE");
    // The self-test's last check lists the offline translator's installed pairs by running its
    // command (a shell script that starts several programs of its own). Without the translator on
    // the search path the check answers at once, which shows what the self-test's start costs.
    const QString noTranslator = QStringLiteral("/nonexistent");
    const QList<Pair> pairs = {
        {"browser host, to English", Command{host.program, host.arguments, frame, {0}, {{language, QStringLiteral("en")}}},
         bareCoreFrame, "bare Qt Core, one frame", 2.0},
        {"browser host, to Chinese",
         Command{host.program, host.arguments, frame, {0}, {{language, QStringLiteral("zh_CN")}}}, bareCoreFrame,
         "bare Qt Core, one frame", 2.0},
        {"--dump-js", Command{app, {QStringLiteral("--dump-js")}}, bareCoreFrame, "bare Qt Core, one frame", 2.0},
        {"--selftest", selfTest, Command{bareWidgets, {}, {}}, "bare Qt Widgets", 1.3},
        {"--selftest, no translator",
         Command{selfTest.program, selfTest.arguments, {}, {0, 1}, {{QStringLiteral("PATH"), noTranslator}}},
         Command{bareWidgets, {}, {}}, "bare Qt Widgets", 1.3},
    };
    std::printf("Whole processes, start to exit, median of %d runs\n", runs);
    int status = 0;
    for (const Pair& pair : pairs) {
        if (!modeExists(pair.mode, environment)) {
            std::printf("  %-28s not a mode of this build\n", pair.name);
            continue;
        }
        const std::optional<double> mode = medianMs(pair.mode, environment);
        const std::optional<double> reference = medianMs(pair.reference, environment);
        if (!mode || !reference) {
            status = 1;
            continue;
        }
        std::printf("  %-28s %7.1f ms   %-28s %7.1f ms   %.2fx (goal <= %.1fx)\n", pair.name, *mode, pair.referenceName,
                    *reference, *mode / *reference, pair.goal);
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QCoreApplication>(argc, argv, run);
}
