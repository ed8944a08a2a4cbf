// How Linux applications are named by bundle identifier, and the installed applications read
// from desktop files (names, start commands without a shell).
#include "Platform/Linux/ApplicationIdentities.h"
#include "Platform/Linux/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Platform::DesktopEntries;
using Platform::DesktopEntry;
namespace Ids = Platform::ApplicationIdentities;
using OptionalList = std::optional<QStringList>;
// QTest::addColumn and QFETCH carry a column's value through Qt's meta-type system, so the
// optional list has to be declared to it. The execLines table needs the optional to tell a line
// that cannot be run (no value) from a list of arguments.
Q_DECLARE_METATYPE(OptionalList)

namespace {

// Creates the parent folders first, so a path such as "kde/okular.desktop" also makes its
// subfolder. The file is closed when it goes out of scope, so its text is on disk once this
// returns. A failing QVERIFY leaves only this helper, though the test is still marked as failed.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// The tables feed one input per row to resolve and splitExec; the last two tests build real
// folders of desktop files and query DesktopEntries over them.
class TestApplicationIdentities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void identityTable_data()
    {
        // The names are candidates in order of preference; an empty bundle means that no identity
        // is expected.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("bundle");
        QTest::newRow("chrome class") << QStringList{QStringLiteral("Google-chrome"), QStringLiteral("google-chrome")} << QStringLiteral("com.google.Chrome");
        // The ".desktop" suffix must not keep a desktop file id from being recognised.
        QTest::newRow("desktop file id") << QStringList{QStringLiteral("org.gnome.Evince.desktop")} << QStringLiteral("com.apple.Preview");
        QTest::newRow("firefox esr class") << QStringList{QStringLiteral("firefox-esr"), QStringLiteral("Navigator")} << QStringLiteral("org.mozilla.firefox");
        // LibreOffice is one process for every kind of document, like WPS; its Start Center shows none.
        QTest::newRow("writer") << QStringList{QStringLiteral("libreoffice-writer"), QStringLiteral("libreoffice")} << QStringLiteral("com.kingsoft.wpsoffice.mac");
        QTest::newRow("calc desktop id") << QStringList{QStringLiteral("org.libreoffice.LibreOffice.calc")} << QStringLiteral("com.kingsoft.wpsoffice.mac");
        // The bare "libreoffice" comes first here and must not end the search: only the second
        // name says which kind of document the window holds.
        QTest::newRow("impress class") << QStringList{QStringLiteral("libreoffice"), QStringLiteral("libreoffice-impress")} << QStringLiteral("com.kingsoft.wpsoffice.mac");
        QTest::newRow("start center") << QStringList{QStringLiteral("libreoffice"), QStringLiteral("libreoffice-startcenter"), QStringLiteral("org.libreoffice.LibreOffice.startcenter")} << QString();
        // "unknown" is passed over, then "Evince" decides before "google-chrome" is looked at,
        // hence Preview and not Chrome.
        QTest::newRow("first known name wins") << QStringList{QStringLiteral("unknown"), QStringLiteral("Evince"), QStringLiteral("google-chrome")} << QStringLiteral("com.apple.Preview");
        QTest::newRow("this application") << QStringList{QStringLiteral("veltora-pro")} << QStringLiteral("com.brannic.VeltoraPro");
        QTest::newRow("chromium") << QStringList{QStringLiteral("chromium"), QStringLiteral("Chromium")} << QStringLiteral("org.chromium.Chromium");
        QTest::newRow("terminal") << QStringList{QStringLiteral("xterm"), QStringLiteral("XTerm")} << QString();
        // A list holding one empty string, which is a different case from an empty list.
        QTest::newRow("empty") << QStringList{QString()} << QString();
    }
    void identityTable()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, bundle);
        // value_or folds "no identity" into an empty string, so the rows can state it without an
        // optional.
        QCOMPARE(Ids::resolve(names).value_or(QString()), bundle);
    }

    void namesForABundleIdentifier()
    {
        QVERIFY(Ids::linuxNames(QStringLiteral("com.google.Chrome")).contains(QStringLiteral("google-chrome")));
        QVERIFY(Ids::linuxNames(QStringLiteral("com.apple.Safari")).isEmpty());
        const QStringList wps = Ids::linuxNames(QStringLiteral("com.kingsoft.wpsoffice.mac"));
        QVERIFY(wps.contains(QStringLiteral("libreoffice-calc")));
        // The two directions must agree: each Linux name listed for the bundle has to lead back to
        // that same bundle.
        for (const QString& name : wps)
            QCOMPARE(Ids::bundleIdentifier(name), QStringLiteral("com.kingsoft.wpsoffice.mac"));
        // Word, Excel and PowerPoint name no Linux application.
        QVERIFY(Ids::linuxNames(QStringLiteral("com.microsoft.Word")).isEmpty());
    }

    void execLines_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<OptionalList>("arguments");
        // With no files to open, %U disappears altogether and leaves no empty argument behind.
        QTest::newRow("plain with file code") << QStringLiteral("/usr/bin/google-chrome-stable %U")
                                             << OptionalList(QStringList{QStringLiteral("/usr/bin/google-chrome-stable")});
        QTest::newRow("quoted argument with escapes")
            << QStringLiteral("app --title \"a \\\"b\\\" \\$HOME \\\\ c\" --x")
            << OptionalList(QStringList{QStringLiteral("app"), QStringLiteral("--title"), QStringLiteral("a \"b\" $HOME \\ c"), QStringLiteral("--x")});
        // No shell reads the line, so the unquoted ";" is an ordinary argument and $(id) is never
        // run.
        QTest::newRow("shell syntax stays literal")
            << QStringLiteral("sh -c \"rm -rf ~; echo $(id)\" ; reboot")
            << OptionalList(QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("rm -rf ~; echo $(id)"), QStringLiteral(";"), QStringLiteral("reboot")});
        // %i expands to two arguments, --icon and the icon's name; %c is replaced within its word;
        // %f vanishes; %% becomes a single percent sign.
        QTest::newRow("name, icon and file codes")
            << QStringLiteral("viewer %i --name=%c %f 100%%")
            << OptionalList(QStringList{QStringLiteral("viewer"), QStringLiteral("--icon"), QStringLiteral("viewer-icon"),
                                        QStringLiteral("--name=Viewer"), QStringLiteral("100%")});
        QTest::newRow("doubled percent inside quotes, codes left")
            << QStringLiteral("\"/opt/100%% sure/app\" \"%f\"")
            << OptionalList(QStringList{QStringLiteral("/opt/100% sure/app"), QStringLiteral("%f")});
        // The quotes make an argument even with nothing between them, unlike a dropped file code.
        QTest::newRow("empty quoted argument kept") << QStringLiteral("app \"\"") << OptionalList(QStringList{QStringLiteral("app"), QString()});
        QTest::newRow("unterminated quote") << QStringLiteral("app \"open") << OptionalList();
        // Once %U is dropped no program remains, which gives no value rather than an empty list.
        QTest::newRow("nothing to run") << QStringLiteral("  %U ") << OptionalList();
    }
    void execLines()
    {
        QFETCH(QString, exec);
        QFETCH(OptionalList, arguments);
        DesktopEntry entry;
        // Name and icon are what %c and %i expand to.
        entry.name = QStringLiteral("Viewer");
        entry.icon = QStringLiteral("viewer-icon");
        QCOMPARE(DesktopEntries::splitExec(exec, entry), arguments);
    }

    void installedApplications()
    {
        QTemporaryDir home;
        QTemporaryDir system;
        // Same file name as the system entry below but another Name, so the result shows which
        // folder was used.
        write(home.filePath(QStringLiteral("google-chrome.desktop")),
              "[Desktop Entry]\nType=Application\nName=My Chrome\nExec=chrome-wrapper\n");
        write(system.filePath(QStringLiteral("google-chrome.desktop")),
              "[Desktop Entry]\nType=Application\nName=Google Chrome\nExec=/usr/bin/google-chrome-stable %U\n");
        write(system.filePath(QStringLiteral("org.gnome.Evince.desktop")),
              "# comment\n[Desktop Entry]\nType=Application\nName=Document Viewer\nName[zh_CN]=文档查看器\nName[ja]=ドキュメントビューアー\n"
              "Exec=evince %U\nStartupWMClass=Evince\n\n[Desktop Action new-window]\nName=New Window\nExec=evince --new\n");
        write(system.filePath(QStringLiteral("kde/org.kde.okular.desktop")),
              "[Desktop Entry]\nType=Application\nName=Okular\nExec=okular %U\n");
        // Complete apart from Hidden=true, so that key alone can be the reason it is not found.
        write(system.filePath(QStringLiteral("removed.desktop")), "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\nHidden=true\n");
        write(system.filePath(QStringLiteral("link.desktop")), "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com\n");

        DesktopEntries entries({home.path(), system.path()});
        QCOMPARE(entries.find(QStringLiteral("google-chrome"))->name, QStringLiteral("My Chrome")); // the first folder wins
        // Asked in lower case while the file says "Evince": the window class is matched without
        // regard to case.
        const DesktopEntry evince = *entries.findByWindowClass(QStringLiteral("evince"));
        QCOMPARE(evince.id, QStringLiteral("org.gnome.Evince"));
        QCOMPARE(evince.exec, QStringLiteral("evince %U")); // the action group does not override it
        // The language tag zh-Hans has to find the key written as zh_CN.
        QCOMPARE(evince.displayName(QStringLiteral("zh-Hans")), QStringLiteral("文档查看器"));
        QCOMPARE(evince.displayName(QStringLiteral("ja")), QStringLiteral("ドキュメントビューアー"));
        // There is no Korean name, so the plain Name is used.
        QCOMPARE(evince.displayName(QStringLiteral("ko")), QStringLiteral("Document Viewer"));
        // Lookup ignores case and the ".desktop" suffix, while the id returned keeps the spelling
        // of the file name.
        QCOMPARE(entries.find(QStringLiteral("ORG.GNOME.EVINCE.desktop"))->id, QStringLiteral("org.gnome.Evince"));
        // A subfolder becomes part of the id, joined by a hyphen: kde/org.kde.okular.desktop is
        // "kde-org.kde.okular".
        QCOMPARE(entries.find(QStringLiteral("kde-org.kde.okular"))->name, QStringLiteral("Okular"));
        QVERIFY(!entries.find(QStringLiteral("removed")));
        QVERIFY(!entries.find(QStringLiteral("link")));

    }

    // The folders are read once and followed: applications installed or removed later, in a
    // new subfolder or in a folder that did not exist at the first read, are seen without a
    // restart and without anyone asking for a new read.
    void entriesFollowTheFolders()
    {
        QTemporaryDir base;
        // Neither this folder nor its parent "home" exists yet; both appear only with the last
        // write.
        const QString home = QDir(base.path()).filePath(QStringLiteral("home/applications"));
        const QString system = QDir(base.path()).filePath(QStringLiteral("system"));
        QVERIFY(QDir().mkpath(system));
        write(QDir(system).filePath(QStringLiteral("gone.desktop")), "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\n");
        DesktopEntries entries({home, system});
        // Makes sure the first read has happened before anything changes, so later results can
        // come only from following the folders.
        QCOMPARE(entries.all().size(), 1);

        write(QDir(system).filePath(QStringLiteral("mousepad.desktop")), "[Desktop Entry]\nType=Application\nName=Mousepad\nExec=mousepad\n");
        // QTRY_VERIFY runs the event loop while it retries, which lets change notifications
        // arrive; a plain QVERIFY would check too early.
        QTRY_VERIFY(entries.find(QStringLiteral("mousepad")));

        write(QDir(system).filePath(QStringLiteral("kde/okular.desktop")), "[Desktop Entry]\nType=Application\nName=Okular\nExec=okular\n");
        QTRY_VERIFY(entries.find(QStringLiteral("kde-okular")));

        QVERIFY(QFile::remove(QDir(system).filePath(QStringLiteral("gone.desktop"))));
        QTRY_VERIFY(!entries.find(QStringLiteral("gone")));

        // The id is already known from the system folder, so the earlier folder's entry must
        // replace it, not just add a new one.
        write(QDir(home).filePath(QStringLiteral("mousepad.desktop")), "[Desktop Entry]\nType=Application\nName=My Mousepad\nExec=mousepad\n");
        QTRY_COMPARE(entries.find(QStringLiteral("mousepad"))->name, QStringLiteral("My Mousepad"));
    }
};

QTEST_GUILESS_MAIN(TestApplicationIdentities)
#include "tst_ApplicationIdentities.moc"
