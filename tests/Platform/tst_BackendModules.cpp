// Heavy backends load from plugin modules on first use: found through the search path, loaded
// once, and every way a module can be missing or wrong is a clear error, never a crash.
#include "ProbeService.h"

#include "Platform/BackendModules.h"
#include "Platform/Services.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Platform::BackendModuleError;
using Platform::Services;

namespace {

// Handed to installModule as a function; the tests expect its text as the description of each load
// error.
QString missingMessage()
{
    return QStringLiteral("Probe is not installed");
}

// The variable belongs to the whole process and outlives a test function, so each test that
// requires a service sets its own path first.
void setSearchPath(const QStringList& folders)
{
    qputenv(Platform::BackendModules::pathVariable, folders.join(QLatin1Char(':')).toUtf8());
}

// The message and detail of the error the first use of ProbeService throws, or none when it loads.
std::optional<BackendModuleError> loadError()
{
    try {
        Services::require<ProbeService>();
        return std::nullopt;
    } catch (const BackendModuleError& error) {
        // The error is returned by value so that callers can check description and detail after
        // the catch block has ended.
        return error;
    }
}

} // namespace

class TestBackendModules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. Clearing drops what an earlier test loaded
    // or installed; the module is then only registered, and loading waits for the first require,
    // after the test has set its path.
    void init()
    {
        Services::clear();
        Services::installModule<ProbeService>(QStringLiteral("probe"), missingMessage);
    }

    void loadsOnFirstUseOnceAndFromTheFirstFolderThatHasIt()
    {
        QTemporaryDir empty;
        // The empty folder comes first to show that a folder without the module is passed over.
        setSearchPath({empty.path(), QStringLiteral(VELTORA_TEST_MODULES_DIR)});
        ProbeService& probe = Services::require<ProbeService>();
        QCOMPARE(probe.answer(), QStringLiteral("loaded from a module"));
        // Equal addresses prove that the second call returns the same instance and creates no
        // other.
        QCOMPARE(&Services::require<ProbeService>(), &probe);
        QCOMPARE(Services::shared<ProbeService>().get(), &probe);
    }

    void aMissingModuleIsTheServicesErrorAndIsTriedAgainLater()
    {
        QTemporaryDir empty;
        setSearchPath({empty.path()});
        const auto error = loadError();
        QVERIFY(error);
        QCOMPARE(error->description(), missingMessage());
        // The detail must help find the cause: it names the folder searched and the file expected,
        // built from "probe" as veltora-probe.so.
        QVERIFY2(error->detail().contains(empty.path()), qPrintable(error->detail()));
        QVERIFY(error->detail().contains(QStringLiteral("veltora-probe.so")));

        // The failure must not be remembered: with a good path the next require succeeds without
        // registering the module again.
        setSearchPath({empty.path(), QStringLiteral(VELTORA_TEST_MODULES_DIR)});
        QVERIFY(!loadError());
    }

    void aBrokenOrForeignFileIsAnErrorNotACrash_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not a library") << QByteArray("this is no shared object\n");
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x escape. The data is the start of an ELF header, cut off after seven bytes.
        QTest::newRow("truncated library") << QByteArray("\x7f" "ELF\x02\x01\x01", 7);
    }

    void aBrokenOrForeignFileIsAnErrorNotACrash()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("veltora-probe.so")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing writes out buffered data, so the loader meets the full contents.
        file.close();
        // The first folder holding the file decides: a broken install is reported, not skipped.
        setSearchPath({folder.path(), QStringLiteral(VELTORA_TEST_MODULES_DIR)});
        const auto error = loadError();
        QVERIFY(error);
        QCOMPARE(error->description(), missingMessage());
    }

    void aModuleThatDoesNotProvideTheInterfaceIsAnError()
    {
        setSearchPath({QStringLiteral(VELTORA_TEST_MODULES_DIR)});
        // The module file is found, but it is registered here for an interface it does not offer.
        Services::installModule<UnprovidedService>(QStringLiteral("probe"), missingMessage);
        try {
            Services::require<UnprovidedService>();
            QFAIL("no error");
        } catch (const BackendModuleError& error) {
            QCOMPARE(error.description(), missingMessage());
            QVERIFY2(error.detail().contains(QStringLiteral("does not provide")), qPrintable(error.detail()));
        }
    }

    void anInstalledInstanceWinsOverTheModule()
    {
        struct Stand : ProbeService {
            QString answer() const override { return QStringLiteral("stand-in"); }
        };
        // With no folder to search, the answer can come only from the installed instance.
        setSearchPath({});
        Services::install<ProbeService>(std::make_shared<Stand>());
        QCOMPARE(Services::require<ProbeService>().answer(), QStringLiteral("stand-in"));
    }

    // The start of every process stays light: the executable links none of the libraries that
    // belong in backend modules.
    void theExecutableLinksNoHeavyLibrary()
    {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(VELTORA_PRO_EXECUTABLE)});
        QVERIFY(readelf.waitForFinished(30000));
        const QString needed = QString::fromUtf8(readelf.readAllStandardOutput());
        // Guards the loop below: if readelf printed nothing, every "does not contain" check would
        // pass without proving anything.
        QVERIFY2(needed.contains(QStringLiteral("libQt6Core")), qPrintable(needed));
        for (const char* heavy : {"libtesseract", "liblept", "libpoppler", "libqpdf", "libzip", "libZXing", "libheif"})
            QVERIFY2(!needed.contains(QLatin1String(heavy)), heavy);
    }
};

QTEST_GUILESS_MAIN(TestBackendModules)
#include "tst_BackendModules.moc"
