#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace TestSupport {

// The programs a desktop test starts (editors, xclip, fixtures), all ended when it ends.
class ProgramsUnderTest : public QObject {
public:
    explicit ProgramsUnderTest(QObject* parent = nullptr);
    ~ProgramsUnderTest() override;

    // Starts a program; `input`, when given, is written to it and its input closed.
    QProcess* start(const QString& program, const QStringList& args, const QByteArray& input = {});
    static void stop(QProcess* process);
    void stopAll();

    // xclip holds the clipboard, offering `html` as text/html (and TARGETS), until another client
    // takes it: the user's clipboard, which a test expects back after the product borrowed it.
    QProcess* holdClipboardAsHtml(const QByteArray& html);

private:
    QList<QProcess*> m_processes;
};

} // namespace TestSupport
