// Registering the native-messaging host with the browsers: where the manifests go, who may write
// them, what they hold, and when a manifest counts as ours.
#include "Capture/Web/BrowserExtensionConnection.h"
#include "Util/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace BrowserExtensionConnection;

namespace {

// Builds a small fake installation in one temporary folder, points the configuration folder at
// another, and runs the registration code against both with real files and symbolic links. The
// prefix rule and the manifest paths are checked on their own first; the connect tests then write
// through the same paths and read the result back, either as raw JSON or through isConnected.
// Fixture paths are set once in initTestCase, while the configuration folder is emptied before
// each test and each data row, so a manifest written by one row cannot satisfy the next.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile::open does not create missing parent folders. A failed mkpath is not checked here
    // because the open below then fails and the function returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A missing or unreadable file gives the same empty array as an empty one. Callers compare the
// result with non-empty content, so a manifest that was not written shows up as a mismatch.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBrowserExtensionConnection : public QObject {
    Q_OBJECT

private:
    // Holds opt/veltora (the prefix), opt/veltora-old (a sibling whose name begins with the
    // prefix's name), Downloads (a copy outside it), and the links "current" and "escaped".
    QTemporaryDir m_tree;     // a fake installation: prefix, a look-alike, links
    QTemporaryDir m_config;   // XDG_CONFIG_HOME
    QString m_prefix;
    QString m_executable;

    QString tree(const QString& relative) const { return m_tree.filePath(relative); }

    // The well-formed case: the real executable path, not a link, under its own prefix. Tests that
    // need a bad or linked executable build their own Installation.
    Installation installed() const { return Installation{m_executable, m_prefix}; }

private Q_SLOTS:
    // Runs before the _data functions, which rely on m_executable and the tree being in place when
    // they compute their rows.
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        QVERIFY(m_config.isValid());
        m_prefix = tree(QStringLiteral("opt/veltora"));
        m_executable = tree(QStringLiteral("opt/veltora/bin/veltora-pro"));
        // The content does not matter; the file only has to exist so that its path can be resolved
        // to a canonical one.
        QVERIFY(writeFile(m_executable, "#!"));
        QVERIFY(writeFile(tree(QStringLiteral("opt/veltora-old/bin/veltora-pro")), "#!"));
        QVERIFY(writeFile(tree(QStringLiteral("Downloads/veltora-pro")), "#!"));
        // QFile::link takes the target first and the link's name second: "current" points to the
        // prefix.
        QVERIFY(QFile::link(m_prefix, tree(QStringLiteral("current"))));
        QVERIFY(QFile::link(tree(QStringLiteral("Downloads/veltora-pro")),
                            tree(QStringLiteral("opt/veltora/bin/escaped"))));
    }

    // Qt Test calls this before each data row as well as each plain test. The variable is set
    // again each time because manifestFolders changes it and then unsets it for the whole process.
    void init()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Removes the folder itself along with its contents, so it has to be made again. Tests
        // that expect a browser's folder to be absent depend on this.
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
    }

    // Both columns are relative to the fake tree; the test turns them into absolute paths.
    void installPrefixRule_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << "opt/veltora/bin/veltora-pro" << "opt/veltora" << true;
        // The slash survives the conversion to an absolute path, so the rule has to cope with a
        // prefix that already ends in its separator.
        QTest::newRow("prefix with a trailing slash") << "opt/veltora/bin/veltora-pro" << "opt/veltora/" << true;
        QTest::newRow("outside") << "Downloads/veltora-pro" << "opt/veltora" << false;
        // As plain text "opt/veltora-old/..." starts with "opt/veltora", so a bare string
        // comparison would accept it; the match has to end at a folder boundary.
        QTest::newRow("same name without the separator") << "opt/veltora-old/bin/veltora-pro" << "opt/veltora"
                                                         << false;
        QTest::newRow("through a link to the prefix") << "current/bin/veltora-pro" << "opt/veltora" << true;
        QTest::newRow("prefix named through a link") << "opt/veltora/bin/veltora-pro" << "current" << true;
        // The path reads as lying under opt/veltora/bin, but the link resolves to
        // Downloads/veltora-pro, and the resolved location decides.
        QTest::newRow("link inside pointing outside") << "opt/veltora/bin/escaped" << "opt/veltora" << false;
        // Even "opt/veltora/" with its separator matches this text; only after resolving ".." does
        // it become opt/veltora-old/bin/veltora-pro.
        QTest::newRow("dot-dot out of the prefix") << "opt/veltora/../veltora-old/bin/veltora-pro" << "opt/veltora"
                                                   << false;
        // Nothing exists at this path, so it is refused although its text lies under the prefix.
        QTest::newRow("missing executable") << "opt/veltora/bin/gone" << "opt/veltora" << false;
        QTest::newRow("missing prefix") << "opt/veltora/bin/veltora-pro" << "opt/nothing" << false;
    }
    void installPrefixRule()
    {
        QFETCH(QString, executable);
        QFETCH(QString, prefix);
        QFETCH(bool, inside);
        QCOMPARE(isInsideInstallPrefix(tree(executable), tree(prefix)), inside);
    }

    void manifestFolders_data()
    {
        QTest::addColumn<Browser>("browser");
        QTest::addColumn<QString>("folder");
        QTest::newRow("chrome") << Browser(Browser::chrome) << "google-chrome";
        QTest::newRow("edge") << Browser(Browser::edge) << "microsoft-edge";
        QTest::newRow("chromium") << Browser(Browser::chromium) << "chromium";
    }
    // For chrome the first path is
    // /srv/someone/settings/google-chrome/NativeMessagingHosts/com.veltora.pro.browser.json. That
    // folder need not exist, since only the computed path is compared. Changing the variable
    // between the two calls also shows that it is read on each call, not remembered.
    void manifestFolders()
    {
        QFETCH(Browser, browser);
        QFETCH(QString, folder);
        const QString tail = QLatin1Char('/') + folder + QStringLiteral("/NativeMessagingHosts/com.veltora.pro.browser.json");

        qputenv("XDG_CONFIG_HOME", "/srv/someone/settings");
        QCOMPARE(manifestPath(browser), QStringLiteral("/srv/someone/settings") + tail);
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(manifestPath(browser), QDir::homePath() + QStringLiteral("/.config") + tail);
    }

    void browsersInOrder()
    {
        QCOMPARE(Browser::allCases(), (QList<Browser>{Browser::chrome, Browser::edge, Browser::chromium}));
        QCOMPARE(Browser(Browser::chrome).rawValue(), QStringLiteral("Google Chrome"));
        QCOMPARE(Browser(Browser::edge).rawValue(), QStringLiteral("Microsoft Edge"));
        QCOMPARE(Browser(Browser::chromium).rawValue(), QStringLiteral("Chromium"));
    }

    void connectWritesTheManifest()
    {
        for (const Browser browser : Browser::allCases()) {
            // Proves the folder is absent beforehand, so connect has to create the whole chain
            // itself.
            QVERIFY(!QFileInfo::exists(QFileInfo(manifestPath(browser)).absolutePath()));
            // Started through a link, the manifest still names the real file.
            BrowserExtensionConnection::connect(browser, Installation{tree(QStringLiteral("current/bin/veltora-pro")), m_prefix});

            const QJsonDocument document = QJsonDocument::fromJson(readFile(manifestPath(browser)));
            // The whole object is compared, so an extra key fails as surely as a missing one; key
            // order plays no part.
            const QJsonObject expected{
                {QStringLiteral("name"), QStringLiteral("com.veltora.pro.browser")},
                {QStringLiteral("description"), QStringLiteral("Veltora Pro for Linux")},
                {QStringLiteral("path"), QFileInfo(m_executable).canonicalFilePath()},
                {QStringLiteral("type"), QStringLiteral("stdio")},
                {QStringLiteral("allowed_origins"), QJsonArray{AppIdentity::browserExtensionOrigin}},
            };
            QCOMPARE(document.object(), expected);
            // Connected through the link, checked through the direct path: both must resolve to
            // the same file.
            QVERIFY(isConnected(browser, installed()));
        }
    }

    void connectReplacesAnEarlierManifest()
    {
        const QString path = manifestPath(Browser::chrome);
        // Carries the right name but another path and no origins, so it must not count as
        // connected until it is replaced.
        QVERIFY(writeFile(path, "{\"name\":\"com.veltora.pro.browser\",\"path\":\"/old/copy\"}"));
        QVERIFY(!isConnected(Browser::chrome, installed()));
        // The namespace has to be spelled out, because inside a QObject subclass a bare connect
        // finds QObject::connect.
        BrowserExtensionConnection::connect(Browser::chrome, installed());
        QVERIFY(isConnected(Browser::chrome, installed()));
        // Hidden files are listed too, so a temporary file left beside the manifest would fail the
        // test.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("com.veltora.pro.browser.json")});
    }

    void connectRefusesACopyThatIsNotInstalled_data()
    {
        QTest::addColumn<std::optional<QString>>("executable");
        QTest::newRow("outside the prefix") << std::optional<QString>(tree(QStringLiteral("Downloads/veltora-pro")));
        QTest::newRow("look-alike of the prefix")
            << std::optional<QString>(tree(QStringLiteral("opt/veltora-old/bin/veltora-pro")));
        // An empty optional stands for a process that could not find its own executable.
        QTest::newRow("executable unknown") << std::optional<QString>();
    }
    void connectRefusesACopyThatIsNotInstalled()
    {
        QFETCH(std::optional<QString>, executable);
        // An earlier manifest stays exactly as it was.
        const QByteArray earlier = Manifest::forExecutable(QStringLiteral("/usr/bin/veltora-pro")).toJson();
        QVERIFY(writeFile(manifestPath(Browser::edge), earlier));

        // Chrome starts with no manifest and Edge with one, so the refusal is checked both for
        // creating nothing and for changing nothing.
        for (const Browser browser : {Browser::chrome, Browser::edge}) {
            try {
                BrowserExtensionConnection::connect(browser, Installation{executable, m_prefix});
                QFAIL("connect wrote a manifest for a copy outside the install prefix");
            } catch (const ConnectionError& error) {
                QCOMPARE(error.kind(), ConnectionError::Kind::notInstalled);
                QVERIFY(error.description().contains(m_prefix));
            }
        }
        QVERIFY(!QFileInfo::exists(QFileInfo(manifestPath(Browser::chrome)).absolutePath()));
        QCOMPARE(readFile(manifestPath(Browser::edge)), earlier);
    }

    void connectReportsFileSystemFailures()
    {
        // A file where the browser's folder belongs: the folder cannot be made.
        QVERIFY(writeFile(m_config.filePath(QStringLiteral("google-chrome")), "not a folder"));
        try {
            BrowserExtensionConnection::connect(Browser::chrome, installed());
            QFAIL("connect succeeded without its folder");
        } catch (const ConnectionError& error) {
            QCOMPARE(error.kind(), ConnectionError::Kind::folderNotCreated);
        }

        // A folder where the manifest belongs: the file cannot replace it.
        QVERIFY(QDir().mkpath(manifestPath(Browser::edge)));
        try {
            BrowserExtensionConnection::connect(Browser::edge, installed());
            QFAIL("connect succeeded without writing its manifest");
        } catch (const ConnectionError& error) {
            QCOMPARE(error.kind(), ConnectionError::Kind::manifestNotWritten);
            QVERIFY(error.description().contains(manifestPath(Browser::edge)));
        }
        // The obstacle is still there: connect did not delete it to make room.
        QVERIFY(QFileInfo(manifestPath(Browser::edge)).isDir());
    }

    void isConnectedChecksPathAndOriginOnly_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<bool>("connected");

        const QString ours = QFileInfo(m_executable).canonicalFilePath();
        // Each call starts from a fresh, complete manifest and applies one change, so a row
        // differs from "ours" only in what its name says.
        const auto manifest = [&ours](const std::function<void(QJsonObject&)>& change) {
            QJsonObject object{
                {QStringLiteral("name"), QStringLiteral("com.veltora.pro.browser")},
                {QStringLiteral("description"), QStringLiteral("Veltora Pro for Linux")},
                {QStringLiteral("path"), ours},
                {QStringLiteral("type"), QStringLiteral("stdio")},
                {QStringLiteral("allowed_origins"), QJsonArray{AppIdentity::browserExtensionOrigin}},
            };
            change(object);
            return QJsonDocument(object).toJson();
        };
        QTest::newRow("ours") << manifest([](QJsonObject&) {}) << true;
        QTest::newRow("another description, name and type") << manifest([](QJsonObject& o) {
            o.insert(QStringLiteral("description"), QStringLiteral("Something else"));
            o.insert(QStringLiteral("name"), QStringLiteral("org.example.host"));
            o.insert(QStringLiteral("type"), QStringLiteral("socket"));
        }) << true;
        QTest::newRow("another path") << manifest([](QJsonObject& o) {
            o.insert(QStringLiteral("path"), QStringLiteral("/usr/bin/veltora-pro"));
        }) << false;
        // Our origin is present, but the list must hold it alone; an additional one makes the
        // manifest not ours.
        QTest::newRow("a second origin") << manifest([](QJsonObject& o) {
            o.insert(QStringLiteral("allowed_origins"),
                     QJsonArray{AppIdentity::browserExtensionOrigin,
                                QStringLiteral("chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/")});
        }) << false;
        QTest::newRow("another origin") << manifest([](QJsonObject& o) {
            o.insert(QStringLiteral("allowed_origins"),
                     QJsonArray{QStringLiteral("chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/")});
        }) << false;
        QTest::newRow("no origin") << manifest([](QJsonObject& o) {
            o.insert(QStringLiteral("allowed_origins"), QJsonArray{});
        }) << false;
        // The value of this key is free, as the row with another description shows, but the key
        // itself must be present.
        QTest::newRow("missing description") << manifest([](QJsonObject& o) {
            o.remove(QStringLiteral("description"));
        }) << false;
        QTest::newRow("missing type") << manifest([](QJsonObject& o) { o.remove(QStringLiteral("type")); }) << false;
        QTest::newRow("path not a string") << manifest([](QJsonObject& o) {
            o.insert(QStringLiteral("path"), 7);
        }) << false;
        QTest::newRow("bad JSON") << QByteArray("{\"name\": \"com.veltora.pro.browser\",") << false;
        QTest::newRow("missing file") << QByteArray() << false;
    }
    void isConnectedChecksPathAndOriginOnly()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, connected);
        // For the empty row nothing is written, and init has already cleared the folder, so
        // isConnected meets a missing file.
        if (!content.isEmpty())
            QVERIFY(writeFile(manifestPath(Browser::chromium), content));
        QCOMPARE(isConnected(Browser::chromium, installed()), connected);
        // Started through a link, it is still the same executable.
        QCOMPARE(isConnected(Browser::chromium, Installation{tree(QStringLiteral("current/bin/veltora-pro")), m_prefix}),
                 connected);
        // Without knowing the executable, nothing is connected.
        QVERIFY(!isConnected(Browser::chromium, Installation{std::nullopt, m_prefix}));
    }

    void theRunningProcessLocatesItself()
    {
        const Installation current = Installation::current();
        // QVERIFY leaves the test on failure, so the optional is not dereferenced below when it is
        // empty.
        QVERIFY(current.executable);
        QCOMPARE(*current.executable, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QVERIFY(!current.prefix.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which applicationFilePath needs, without requiring a
// display.
QTEST_GUILESS_MAIN(TestBrowserExtensionConnection)
#include "tst_BrowserExtensionConnection.moc"
