// Guards the layering: each layer includes only its own and lower layers, widgets only under src/UI
// (and the delegate, the regression suite and the command-line checks, which drive real panels),
// native X11 and accessibility headers only in the Linux backends of src/Platform, the backends and
// test doubles of src/Platform in their folders, and every view of src/UI in the room of its
// feature rather than loose at the top.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

class TestBoundaries : public QObject {
    Q_OBJECT

private:
    static QStringList offenders(const QRegularExpression& include, const std::function<bool(const QString&)>& allowed)
    {
        QStringList found;
        const QString root = QStringLiteral(VELTORA_SOURCE_DIR "/src/");
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            if (allowed(relative))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            if (include.match(text).hasMatch())
                found.append(relative);
        }
        return found;
    }

    // Lowest first; App and Hotkey stand on one floor and may include each other.
    static int floorOf(const QString& layer)
    {
        static const QHash<QString, int> floors{
            {QStringLiteral("Util"), 0},    {QStringLiteral("Platform"), 1}, {QStringLiteral("Translate"), 2},
            {QStringLiteral("Capture"), 3}, {QStringLiteral("App"), 4},      {QStringLiteral("Hotkey"), 4},
            {QStringLiteral("UI"), 5},
        };
        return floors.value(layer, -1);
    }

    // What exercises the whole system stands above every layer: the entry points, the delegate's
    // wiring, the regression suite, the command-line checks, the renderers and the tools.
    static bool standsOnTop(const QString& path)
    {
        static const QStringList roots{QStringLiteral("main.cpp"), QStringLiteral("launcher.cpp"),
                                       QStringLiteral("hostengine.cpp"), QStringLiteral("selftest.cpp")};
        static const QStringList prefixes{QStringLiteral("App/AppDelegate"), QStringLiteral("App/Regression/"),
                                          QStringLiteral("App/Checks/"), QStringLiteral("App/Render/"),
                                          QStringLiteral("App/Tools/")};
        if (roots.contains(path))
            return true;
        for (const QString& prefix : prefixes) {
            if (path.startsWith(prefix))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void layersIncludeOnlyTheirOwnAndLowerLayers()
    {
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([A-Za-z]+)/[^\"]*\""),
                                                QRegularExpression::MultilineOption);
        const QString root = QStringLiteral(VELTORA_SOURCE_DIR "/src/");
        QStringList violations;
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            const int floor = floorOf(relative.section(QLatin1Char('/'), 0, 0));
            if (floor < 0 || standsOnTop(relative))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                if (floorOf(m.captured(1)) > floor)
                    violations.append(relative + QLatin1String(" includes ") + m.captured(0).section(QLatin1Char('"'), 1, 1));
            }
        }
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }

    void platformTopHoldsInterfacesOnly()
    {
        const QDir platform(QStringLiteral(VELTORA_SOURCE_DIR "/src/Platform"));
        QVERIFY2(platform.exists(), qPrintable(platform.path()));
        QStringList misplaced;
        for (const QString& name : platform.entryList(QDir::Files)) {
            if (name.startsWith(QLatin1String("Linux")) || name.startsWith(QLatin1String("Fake")))
                misplaced.append(name);
        }
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1String(", "))));
    }

    void widgetsStayInTheUserInterface()
    {
        static const QRegularExpression widgets(
            QStringLiteral("^\\s*#\\s*include\\s*[<\"](QtWidgets/|QWidget|QApplication|QDialog|QMainWindow|QLabel|QPushButton|QLineEdit|QSystemTrayIcon|QMenu)\\b"),
            QRegularExpression::MultilineOption);
        const QStringList bad = offenders(widgets, [](const QString& path) {
            // The entries of the application and of the self-test module make the application object.
            return path.startsWith(QLatin1String("UI/")) || path == QLatin1String("main.cpp")
                   || path == QLatin1String("selftest.cpp")
                   || path.startsWith(QLatin1String("App/AppDelegate")) || path.startsWith(QLatin1String("App/Regression/"))
                   || path.startsWith(QLatin1String("App/Render/"))
                   || path.startsWith(QLatin1String("App/Checks/"))
                   || path.startsWith(QLatin1String("Platform/Linux"));
        });
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));
    }

    void nativeHeadersStayInTheLinuxBackends()
    {
        static const QRegularExpression native(
            QStringLiteral("^\\s*#\\s*include\\s*[<\"](X11/|xcb/|atspi/|at-spi|libsecret/|glib|gio/)"),
            QRegularExpression::MultilineOption);
        const QStringList bad = offenders(native, [](const QString& path) {
            return path.startsWith(QLatin1String("Platform/Linux")) && path.endsWith(QLatin1String(".cpp"));
        });
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));
    }

    void userInterfaceFilesLiveInRooms()
    {
        const QDir ui(QStringLiteral(VELTORA_SOURCE_DIR "/src/UI"));
        QVERIFY2(ui.exists(), qPrintable(ui.path()));
        const QStringList loose = ui.entryList(QDir::Files | QDir::Hidden | QDir::System);
        QCOMPARE(loose, QStringList{QStringLiteral("README.md")});
        // The rooms the README lists are the rooms there are.
        QFile readme(ui.filePath(QStringLiteral("README.md")));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        for (const QString& room : ui.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Git keeps no empty folders; one left behind by a checkout of an older tree is no room.
            if (QDir(ui.filePath(room)).isEmpty())
                continue;
            QVERIFY2(text.contains(QLatin1Char('`') + room + QLatin1String("/`")), qPrintable(room + QLatin1String(" is not in src/UI/README.md")));
        }
    }
};

QTEST_GUILESS_MAIN(TestBoundaries)
#include "tst_Boundaries.moc"
