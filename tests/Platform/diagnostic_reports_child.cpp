// A process that records its crashes and hangs in the folder given, and then crashes, stalls its
// main loop, leaves it idle or keeps it busy, or delivers and prints what earlier runs left (one
// JSON payload per line).

#include "Platform/DiagnosticReports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <functional>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    Platform::LinuxDiagnosticReports reports(QString::fromLocal8Bit(argv[1]));

    reports.subscribe([&application](QList<Platform::DiagnosticPayload> payloads) {
        QMetaObject::invokeMethod(&application, [payloads] {
            for (const Platform::DiagnosticPayload& payload : payloads)
                std::printf("%s\n", payload.jsonRepresentation().constData());
            std::fflush(stdout);
        });
    });
    if (mode == QLatin1String("crash")) {
        QTimer::singleShot(100, [] { std::raise(SIGSEGV); });
    } else if (mode == QLatin1String("hang")) {
        QTimer::singleShot(100, [] { QThread::sleep(3); });
        QTimer::singleShot(700, &application, &QCoreApplication::quit);
    } else if (mode == QLatin1String("idle")) {
        QTimer::singleShot(2800, &application, &QCoreApplication::quit);
    } else if (mode == QLatin1String("busy")) {
        // Short pieces of work, each posted by the one before, so the loop never waits.
        QElapsedTimer clock;
        clock.start();
        std::function<void()> piece = [&] {
            if (clock.elapsed() >= 2800) {
                application.quit();
                return;
            }
            QElapsedTimer work;
            work.start();
            while (work.elapsed() < 2) {
            }
            QMetaObject::invokeMethod(&application, piece, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&application, piece, Qt::QueuedConnection);
        return application.exec();
    } else if (mode == QLatin1String("report")) {
        QTimer::singleShot(700, &application, &QCoreApplication::quit);
    } else {
        return 2;
    }
    return application.exec();
}
