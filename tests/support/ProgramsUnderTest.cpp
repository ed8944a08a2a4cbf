/*
 * Starts helper programs, remembers each one, and kills those still running when asked or on
 * destruction.
 */
#include "support/ProgramsUnderTest.h"

#include <QProcess>

namespace TestSupport {

ProgramsUnderTest::ProgramsUnderTest(QObject* parent)
    : QObject(parent)
{
}

ProgramsUnderTest::~ProgramsUnderTest()
{
    // Runs before QObject's destructor deletes the child processes, so the listed pointers are
    // still valid.
    stopAll();
}

QProcess* ProgramsUnderTest::start(const QString& program, const QStringList& args, const QByteArray& input)
{
    auto* process = new QProcess(this);
    process->start(program, args);
    // Null and empty differ: an empty, non-null array still closes the channel, so the program
    // sees end of input at once.
    if (!input.isNull()) {
        process->write(input);
        process->closeWriteChannel();
    }
    m_processes.append(process);
    return process;
}

void ProgramsUnderTest::stop(QProcess* process)
{
    process->kill();
    process->waitForFinished(5000);
}

void ProgramsUnderTest::stopAll()
{
    for (QProcess* process : std::as_const(m_processes)) {
        if (process->state() != QProcess::NotRunning)
            stop(process);
    }
}

QProcess* ProgramsUnderTest::holdClipboardAsHtml(const QByteArray& html)
{
    return start(QStringLiteral("xclip"),
                 {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                  QStringLiteral("text/html")},
                 html);
}

} // namespace TestSupport
