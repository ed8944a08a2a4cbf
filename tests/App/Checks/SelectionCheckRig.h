#pragma once

// The desktop of the selection checks' tests: the Qt fixture program under an identity of the
// tests' choosing with a range of its input selected through AT-SPI, and `veltora-pro` run as a
// script runs it while this process keeps serving its event loop (the clipboard it owns and the
// loopback chat server answer from it).
#include "Capture/Selection/WriteBackSession.h"
#include "Platform/Accessibility.h"
#include "Platform/Services.h"
#include "support/DesktopApps.h"
#include "support/DesktopWindows.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace SelectionCheckRig {

struct CheckRun {
    int status = -1;          // -1: did not end normally in time
    QStringList lines;        // standard output, without the line ends
    QByteArray errors;        // standard error
    qint64 milliseconds = 0;  // from start to end
};

inline CheckRun runCheck(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
    process.closeWriteChannel();
    loop.exec();
    CheckRun run;
    run.milliseconds = clock.elapsed();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    run.lines = out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    run.errors = process.readAllStandardError();
    return run;
}

// The fixture program in front under the window class `identity`, its first input holding
// `text`; none when its window did not come up.
inline std::optional<Platform::RunningApplication> startFixture(TestSupport::DesktopApps& desktop, QProcess*& fixture,
                                                         const QString& identity, const QString& text,
                                                         QStringList more = {})
{
    fixture = desktop.start(QStringLiteral(VELTORA_TEXT_FIXTURE),
                            more << QStringLiteral("--class") << identity << QStringLiteral("--text") << text);
    if (!fixture->waitForReadyRead(15000))
        return std::nullopt;
    return desktop.bringForward(fixture);
}

// Selects `range` (UTF-16) of the application's focused input through AT-SPI, as a person's
// selection would stand; whether the input then shows exactly that selection.
inline bool select(const Platform::RunningApplication& app, const QString& value, Platform::AccessibleTextRange range)
{
    const std::shared_ptr<WriteBackSession> session = TestSupport::DesktopApps::focusedInputShowing(app, value);
    if (!session || session->originalValue() != value)
        return false;
    Platform::Services::require<Platform::Accessibility>().setAttribute(
        session->element(), QStringLiteral("AXSelectedTextRange"), range);
    const QString expected = value.mid(range.location, range.length);
    return QTest::qWaitFor(
        [&] {
            const std::shared_ptr<WriteBackSession> now = WriteBackSession::create(app);
            return now && now->selection() == range && now->selectedText() == expected;
        },
        5000);
}

// The value the application's focused input holds now.
inline std::optional<QString> inputValue(const Platform::RunningApplication& app)
{
    const std::shared_ptr<WriteBackSession> session = WriteBackSession::create(app);
    return session ? session->originalValue() : std::nullopt;
}

} // namespace SelectionCheckRig
