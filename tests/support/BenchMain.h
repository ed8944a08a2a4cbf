#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace TestSupport {

// The body of a benchmark's main(): `run` is called once from inside the event loop of an
// application of type App (so whatever the main thread does is seen as it would be in the
// product), with the data, configuration and cache folders in a temporary home so a benchmark
// never reads or writes the user's own cache or preferences. Returns what `run` returns.
template <class App>
int runBenchmark(int argc, char** argv, const std::function<int()>& run)
{
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = QDir(home.path()).filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    App app(argc, argv);
    int status = 1;
    QTimer::singleShot(0, [&status, &run] {
        status = run();
        QCoreApplication::quit();
    });
    app.exec();
    return status;
}

} // namespace TestSupport
