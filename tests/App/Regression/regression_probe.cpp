// A regression run whose second test hangs after making a folder, a defaults suite, a Keychain
// item in the session's keyring and a child process, all registered for clean-up, inside a
// private root. The test tst_RegressionExit ends it by the deadline or a signal and looks at
// what is left. The first registered step runs last and notes what the others left, before the
// root (where the suite's file lies) goes.
//
//   regression_probe timeout|signal <work folder>
//
// When the hanging test has made everything it writes <work>/ready: the folder, the suite's
// file, the Keychain service and the child's process id, one per line. Clean-up steps append to
// <work>/drained.
#include "App/KeyringStore.h"
#include "App/Regression/RegressionAssert.h"
#include "App/Regression/RegressionCleanup.h"
#include "App/Regression/RegressionIsolation.h"
#include "App/Regression/RegressionLog.h"
#include "App/Regression/RuntimeRegression.h"
#include "Platform/SecretStore.h"
#include "Platform/Services.h"
#include "Util/Text/Uuid.h"
#include "Util/UserDefaults.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

void append(const QString& path, const QString& line) {
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

QString presence(bool exists) {
    return exists ? QStringLiteral("1") : QStringLiteral("0");
}

QCoro::Task<> makeEverythingThenHang(QString work) {
    RegressionCleanup& cleanup = RegressionCleanup::shared();
    const QString drained = work + QStringLiteral("/drained");
    const QString folder = work + QStringLiteral("/velto-probe-") + Uuid::create();
    const QString suite = QStringLiteral("com.brannic.VeltoraPro.probe.") + Uuid::create();
    const QString service = QStringLiteral("com.brannic.VeltoraPro.probe.") + Uuid::create();
    const QString key = QStringLiteral("probe");
    const QString suiteFile = UserDefaults::suite(suite).filePath();

    // Registered first, so it runs last and sees what the other steps left.
    cleanup.addCallback(QStringLiteral("first"), [=] {
        append(drained, QStringLiteral("first folder=%1 suite=%2 keychain=%3")
                            .arg(presence(QFileInfo::exists(folder)), presence(QFileInfo::exists(suiteFile)),
                                 presence(KeyringStore(service).string(key).isFound())));
    });
    QDir().mkpath(folder);
    QFile(folder + QStringLiteral("/work.txt")).open(QIODevice::WriteOnly);
    cleanup.addFolder(folder);
    UserDefaults::setPersistentDomain({{QStringLiteral("velto.probe"), true}}, suite);
    cleanup.addDefaultsSuite(suite);
    KeyringStore(service).set(QStringLiteral("fixture-secret"), key);
    cleanup.addKeychainItem(service, key);
    auto* child = new QProcess(QCoreApplication::instance());
    child->start(QStringLiteral("sleep"), {QStringLiteral("600")});
    child->waitForStarted();
    cleanup.addProcess(child);
    cleanup.addCallback(QStringLiteral("last"), [=] { append(drained, QStringLiteral("last")); });

    QFile ready(work + QStringLiteral("/ready.part"));
    ready.open(QIODevice::WriteOnly);
    ready.write(QStringList{folder, suiteFile, service, QString::number(child->processId())}.join(QLatin1Char('\n')).toUtf8());
    ready.close();
    ready.rename(work + QStringLiteral("/ready"));

    co_await QCoro::sleepFor(1h);
    append(drained, QStringLiteral("woke up"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: regression_probe timeout|signal <work folder>\n", stderr);
        return 2;
    }
    const bool timeout = arguments.at(1) == QLatin1String("timeout");
    const QString work = arguments.at(2);
    Platform::Services::install<Platform::SecretStore>(std::make_shared<Platform::LinuxSecretStore>());
    QString error;
    if (!RegressionIsolation::enterPrivateRoot(&error)) {
        std::fputs(qPrintable(error), stderr);
        return 2;
    }

    RegressionOrder order{
        {QStringLiteral("Account, window and capture behavior"),
         {RegressionItem::plain(QStringLiteral("earlier"), [] { XCTAssertEqual(QStringLiteral("甲"), QStringLiteral("乙")); }),
          RegressionItem::async(QStringLiteral("hangs"), [work] { return makeEverythingThenHang(work); }),
          RegressionItem::plain(QStringLiteral("later"),
                                [work] { append(work + QStringLiteral("/drained"), QStringLiteral("later ran")); })}}};
    RegressionRunner::Options options;
    options.deadline = timeout ? 1s : 60s;

    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    RegressionRunner runner(std::move(order), options, RegressionLog::shared(), out, err);
    RuntimeRegression::runAndExit(runner, out, err);
}
