// The Documents pane's result buttons on the real desktop backend: "Show in Files" asks the
// file manager on the session bus to show the file, and opens the folder when no file manager
// serves the bus; "open file" hands the file to its default application. The file manager is this
// test program started again with --file-manager, so it owns the name in a process of its own.

#include "Platform/Desktop.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Documents/DocumentsPane.h"

#include "support/DocumentsPaneFixture.h"
#include "support/ProgramsUnderTest.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The child process registers this name and the test process looks for it, so both sides take it
// from here.
const QString fileManagerName = QStringLiteral("org.freedesktop.FileManager1");

// Writes every URI it is asked to show, one a line, to the record file.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit RecordingFileManager(QString record)
        : m_record(std::move(record))
    {
    }

public Q_SLOTS:
    // The file is opened and closed within each call, so the lines are there for the other process
    // to read once the call returns, and appending keeps those of earlier calls. The unused
    // startup id stays because the slot's parameters make up the D-Bus signature that callers must
    // match.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        QFile file(m_record);
        if (file.open(QIODevice::Append))
            file.write((uris.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    // Both methods write the same kind of line, so the record tells which URIs arrived but not
    // which method was called.
    void ShowFolders(const QStringList& uris, const QString& startupId) { ShowItems(uris, startupId); }

private:
    QString m_record;
};

// Body of the child process. It returns 2 if the object or the name cannot be registered, and
// otherwise serves calls until it is stopped.
int runFileManager(int argc, char** argv, const QString& record)
{
    QCoreApplication app(argc, argv);
    RecordingFileManager manager(record);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name. The test clicks as soon as it sees the name, and
    // by then the object has to be there to answer.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots)
        || !bus.registerService(fileManagerName))
        return 2;
    return app.exec();
}

// Without a session bus the interface pointer is null and the answer is false. A failed query also
// gives false, the default value of the reply.
bool fileManagerRegistered()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(fileManagerName).value();
}

} // namespace

// The test functions share one pane holding one finished result and run in the order they are
// declared. The first needs a file manager on the bus, the second needs it gone again.
class TestDesktopReveal : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Record of what the default application was started with, written by the shell script made in
    // initTestCase().
    QString m_opened;
    QString m_shown;
    QString m_folder;
    DocumentsPaneTest::Environment m_env;
    // Held by pointer because the pane may be built only after the services are installed and must
    // go before they are uninstalled.
    std::unique_ptr<DocumentsPane> m_pane;

    // The lines of a record file once `count` arrived (or what came in 15 s).
    static QStringList recorded(const QString& record, int count)
    {
        QStringList lines;
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            // The whole file is read again on each pass. Skipping empty parts drops the piece
            // behind the last newline, so "a\n" counts as one line and not two.
            lines = QString::fromUtf8(TestFiles::read(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            // qWait keeps the event loop running, so work the pane has queued goes on while the
            // file is polled.
            QTest::qWait(50);
        }
        // After a timeout the short list is returned as it is, and the caller's comparison then
        // shows what did arrive.
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString config = m_root.filePath(QStringLiteral("config"));
        const QString data = m_root.filePath(QStringLiteral("data"));
        m_opened = m_root.filePath(QStringLiteral("opened.txt"));
        m_shown = m_root.filePath(QStringLiteral("shown.txt"));
        const QString recorder = m_root.filePath(QStringLiteral("recorder"));
        // Writes each argument on a line of its own. QString::arg replaces only %1, so the %s
        // meant for printf stays in the script.
        QVERIFY(TestFiles::write(recorder, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                                              .arg(m_opened)
                                              .toUtf8()));
        QVERIFY(QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Here %f survives arg() and is left for the launcher, which puts the file in its place.
        // Both MIME types are listed because the same recorder has to receive the text file and
        // the folder.
        QVERIFY(TestFiles::write(data + QStringLiteral("/applications/veltora-recorder.desktop"),
                                 QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %f\n"
                                                "MimeType=text/plain;inode/directory;\nNoDisplay=true\n")
                                     .arg(recorder)
                                     .toUtf8()));
        QVERIFY(TestFiles::write(config + QStringLiteral("/mimeapps.list"),
                                 "[Default Applications]\ntext/plain=veltora-recorder.desktop\n"
                                 "inode/directory=veltora-recorder.desktop\n"));
        // Set before the desktop service is installed and before anything is launched, since
        // started programs inherit these variables and look up the default application through
        // them.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));

        m_env.install(false);
        // Comes after the fixture's install, so that the real backend is the last
        // Platform::Desktop put in place.
        Platform::Services::install<Platform::Desktop>(std::make_shared<Platform::LinuxDesktop>());
        // A file manager already on the bus would take the calls meant for the recording one, and
        // the fallback to the folder could not be tested.
        QVERIFY2(!fileManagerRegistered(), "the test session already has a file manager");

        // A translated text file in a folder whose name needs quoting, as the pane's result.
        m_folder = m_root.filePath(QStringLiteral("my documents"));
        QVERIFY(TestFiles::write(m_folder + QStringLiteral("/Field notes.txt"), "At dawn the boats come home.\n"));
        m_pane = std::make_unique<DocumentsPane>();
        m_pane->show();
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(m_folder + QStringLiteral("/Field notes.txt"))});
        QVERIFY(m_pane->handleDrop(&drop));
        m_pane->exportButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_pane->running(), 20000);
        // A failed run leaves no output, and its error text then becomes the failure message.
        QVERIFY2(m_pane->output().has_value(), qPrintable(m_pane->error().value_or(QString())));
        QVERIFY(m_pane->revealButton()->isVisible());
    }

    void cleanupTestCase()
    {
        m_pane.reset();
        m_env.uninstall();
    }

    void revealReachesTheFileManager()
    {
        TestSupport::ProgramsUnderTest programs;
        programs.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--file-manager"), m_shown});
        // Clicking before the name is on the bus would open the folder instead, and nothing would
        // reach the record.
        QTRY_VERIFY_WITH_TIMEOUT(fileManagerRegistered(), 10000);
        m_pane->revealButton()->click();
        QCOMPARE(recorded(m_shown, 1), QStringList{QUrl::fromLocalFile(*m_pane->output()).toString()});
        programs.stopAll();
        // The next test needs the name to be free, so this one ends only when the bus has dropped
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(!fileManagerRegistered(), 10000);
    }

    void withoutFileManagerTheFolderOpens()
    {
        m_pane->revealButton()->click();
        QCOMPARE(recorded(m_opened, 1), QStringList{m_folder});
        m_pane->openFileButton()->click();
        // The record keeps growing, so the second reading still begins with the folder. The order
        // is fixed because the second click comes only after the first line has arrived.
        QCOMPARE(recorded(m_opened, 2), (QStringList{m_folder, *m_pane->output()}));
    }
};

int main(int argc, char** argv)
{
    // Decided before any application object exists, because the child makes a QCoreApplication of
    // its own and a process may have only one.
    if (argc >= 3 && qstrcmp(argv[1], "--file-manager") == 0)
        return runFileManager(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestDesktopReveal test;
    // QTEST_MAIN would do this by itself; a hand-written main has to set the source path for Qt
    // Test.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DesktopReveal.moc"
