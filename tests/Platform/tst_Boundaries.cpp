// Guards the layering: widgets only under src/UI (and the delegate, the regression suite and the
// command-line checks, which drive real panels), native X11 and
// accessibility headers only in the Linux backends of src/Platform, and every view of src/UI in the
// room of its feature rather than loose at the top.
#include <QDir>
#include <QDirIterator>
#include <QFile>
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

private Q_SLOTS:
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
