// The Linux desktop hands files to the default application that mimeapps.list names, and
// reveals a file by opening its folder when no file manager serves the session bus.
#include "Platform/Desktop.h"

#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Checks opening and revealing without a real desktop application: initTestCase() builds a private
// XDG tree whose default handler is a shell script, and openAndReveal() asks LinuxDesktop to open
// paths and then reads what that script recorded.
class TestDesktopOpen : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_record;

    // The lines the recorder application wrote, once `count` arrived (or what came in 15 s).
    QStringList recorded(int count)
    {
        QStringList lines;
        // The handler runs as a separate process, so its lines may arrive some time after open()
        // or reveal() has returned. On a timeout the lines read so far are returned, and the
        // caller's QCOMPARE shows what is absent.
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            lines = QString::fromUtf8(TestFiles::read(m_record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            QTest::qWait(50);
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString config = m_root.filePath(QStringLiteral("config"));
        const QString data = m_root.filePath(QStringLiteral("data"));
        m_record = m_root.filePath(QStringLiteral("opened.txt"));
        const QString recorder = m_root.filePath(QStringLiteral("recorder"));
        // Only %1 is a placeholder for arg(); the %s stays for the shell's printf. The script
        // appends one line per argument, which makes a path split in two visible.
        QVERIFY(TestFiles::write(recorder, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                                              .arg(m_record).toUtf8()));
        QVERIFY(QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(TestFiles::write(data + QStringLiteral("/applications/veltora-recorder.desktop"),
                                 QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %f\n"
                                                "MimeType=text/plain;inode/directory;\nNoDisplay=true\n")
                                     .arg(recorder).toUtf8()));
        QVERIFY(TestFiles::write(config + QStringLiteral("/mimeapps.list"),
                                 "[Default Applications]\ntext/plain=veltora-recorder.desktop\n"
                                 "inode/directory=veltora-recorder.desktop\n"));
        // Set before openAndReveal() creates its LinuxDesktop, so the lookup of the default
        // application finds these files.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    }

    void openAndReveal()
    {
        const QString folder = m_root.filePath(QStringLiteral("my documents"));
        // Both names contain a space. Passed on unquoted, this path would reach the recorder as
        // three arguments, ending in "my", "documents/Report" and "copy.txt".
        const QString document = folder + QStringLiteral("/Report copy.txt");
        QVERIFY(TestFiles::write(document, "text\n"));
        Platform::LinuxDesktop desktop;
        QVERIFY(desktop.open(document));
        QCOMPARE(recorded(1), QStringList{document});
        // Nothing owns org.freedesktop.FileManager1 in the test session: the folder is opened.
        QVERIFY(desktop.reveal(document));
        // The record file is appended to, so the document from the first call is still its first
        // line.
        QCOMPARE(recorded(2), (QStringList{document, folder}));
    }
};

QTEST_MAIN(TestDesktopOpen)
#include "tst_DesktopOpen.moc"
