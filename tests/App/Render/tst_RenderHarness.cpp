// The render modes of the real executable in the desktop session: each surface to a PNG of its
// table size, the capsule at twice its size, failures that leave no file, and the user's
// preferences and keyring untouched by the sample content.
#include "App/AppState.h"
#include "App/Render/RenderSurface.h"
#include "Translate/InterfaceLanguage.h"

#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

QString artifacts()
{
    const QString dir = qEnvironmentVariable("VELTORA_TEST_ARTIFACTS") + QStringLiteral("/render-harness");
    QDir().mkpath(dir);
    return dir;
}

Run finished(QProcess& process)
{
    // The loop turns while the renderer settles, so nothing in this process stalls it.
    QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000) || (process.kill(), true);
    process.waitForFinished(5000);
    Run run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

Run runVeltora(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
    return finished(process);
}

QString preferencesFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/com.brannic.VeltoraPro/com.brannic.VeltoraPro.json");
}

QByteArray sha1(const QString& path)
{
    return QCryptographicHash::hash(TestFiles::read(path), QCryptographicHash::Sha1).toHex();
}

QString secretTool(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    if (!input.isNull()) {
        tool.write(input);
        tool.closeWriteChannel();
    }
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

const QStringList keyringItem{QStringLiteral("service"), QStringLiteral("com.brannic.VeltoraPro"),
                              QStringLiteral("account"), QStringLiteral("render-harness-probe")};

} // namespace

class TestRenderHarness : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A surface of each of the eighteen rows, light and dark, in Simplified Chinese, at its table size
    // (the session's screens have a device pixel ratio of 1). Renders run a few at a time.
    void everySurfaceAtItsSize()
    {
        const QStringList surfaces{
            QStringLiteral("live-caption-bar-draft"),
            QStringLiteral("live-caption-narrow-same"),
            QStringLiteral("live-failed"),
            QStringLiteral("office-toolbar-selection-result"),
            QStringLiteral("office-hover"),
            QStringLiteral("home"),
            QStringLiteral("capsule-pill-left-expanded-ready"),
            QStringLiteral("capsule-busy"),
            QStringLiteral("menu"),
            QStringLiteral("selection-toolbar-editable-custom"),
            QStringLiteral("selection-dict"),
            QStringLiteral("selection-explain-chat"),
            QStringLiteral("selection-hover"),
            QStringLiteral("ocr-narrow"),
            QStringLiteral("input"),
            QStringLiteral("ocr-extract"),
            QStringLiteral("settings-hotkeys"),
            QStringLiteral("home-pane"),
            QStringLiteral("ai-chat-short"),
            QStringLiteral("permission-recording"),
            QStringLiteral("onboarding"),
            QStringLiteral("documents"),
        };
        struct Job {
            QString surface;
            bool dark;
            QString path;
            std::unique_ptr<QProcess> process;
        };
        std::vector<Job> jobs;
        for (const QString& surface : surfaces)
            for (bool dark : {false, true})
                jobs.push_back({surface, dark,
                                artifacts() + QLatin1Char('/') + surface + (dark ? QStringLiteral("-dark") : QString())
                                    + QStringLiteral(".png"),
                                nullptr});
        constexpr std::size_t together = 4;
        for (std::size_t first = 0; first < jobs.size(); first += together) {
            const std::size_t end = std::min(jobs.size(), first + together);
            for (std::size_t i = first; i < end; ++i) {
                Job& job = jobs[i];
                QFile::remove(job.path);
                QStringList arguments{QStringLiteral("--lang"), QStringLiteral("zh-Hans"), QStringLiteral("--render-workspace"),
                                      job.path, QStringLiteral("--surface"), job.surface};
                if (job.dark)
                    arguments << QStringLiteral("--dark");
                job.process = std::make_unique<QProcess>();
                job.process->start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
            }
            for (std::size_t i = first; i < end; ++i) {
                Job& job = jobs[i];
                const Run run = finished(*job.process);
                QVERIFY2(run.status == 0, qPrintable(job.surface + QStringLiteral(": ") + run.err));
                QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
                const QImage image(job.path);
                QVERIFY2(!image.isNull(), qPrintable(job.surface + QStringLiteral(" wrote no image: ") + run.err));
                QCOMPARE(image.size(), RenderSurface::choose(job.surface).size.toSize());
            }
        }
        // Dark is drawn dark: the workbench's corner is darker than in light.
        const QImage light(artifacts() + QStringLiteral("/home.png"));
        const QImage dark(artifacts() + QStringLiteral("/home-dark.png"));
        QVERIFY(qGray(dark.pixel(5, dark.height() - 5)) < qGray(light.pixel(5, light.height() - 5)));
    }

    // Each workbench pane draws its own view: a pane shown as the placeholder fails the render.
    void everyWorkbenchPaneDrawsItsView()
    {
        std::vector<std::pair<QString, std::unique_ptr<QProcess>>> renders;
        for (const char* pane : AppState::MainPane::rawValues) {
            const QString name = QString::fromLatin1(pane);
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral(VELTORA_PRO_EXECUTABLE),
                           {QStringLiteral("--render-workspace"), artifacts() + QStringLiteral("/pane-") + name + QStringLiteral(".png"),
                            QStringLiteral("--surface"), name});
            renders.emplace_back(name, std::move(process));
        }
        for (auto& [name, process] : renders) {
            const Run run = finished(*process);
            QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(name + QStringLiteral(": ") + run.err));
        }
    }

    void canvasOptions()
    {
        const QString path = artifacts() + QStringLiteral("/menu-800x600.png");
        QCOMPARE(runVeltora({QStringLiteral("--render-workspace"), path, QStringLiteral("--surface"), QStringLiteral("menu"),
                             QStringLiteral("--width"), QStringLiteral("800"), QStringLiteral("--height"),
                             QStringLiteral("600")})
                     .status,
                 0);
        QCOMPARE(QImage(path).size(), QSize(800, 600));
        const QString huge = artifacts() + QStringLiteral("/menu-huge.png");
        QCOMPARE(runVeltora({QStringLiteral("--render-workspace"), huge, QStringLiteral("--surface"), QStringLiteral("menu"),
                             QStringLiteral("--width"), QStringLiteral("1e9"), QStringLiteral("--height"),
                             QStringLiteral("inf")})
                     .status,
                 0);
        QCOMPARE(QImage(huge).size(), QSize(332, 500));
    }

    void theCapsuleAtTwiceItsSize()
    {
        const QString expanded = artifacts() + QStringLiteral("/capsule-expanded.png");
        Run run = runVeltora({QStringLiteral("--render-capsule"), expanded, QStringLiteral("--expanded")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("rendered\n"));
        QCOMPARE(QImage(expanded).size(), QSize(520, 660));

        const QString compact = artifacts() + QStringLiteral("/capsule.png");
        run = runVeltora({QStringLiteral("--render-capsule"), compact});
        QCOMPARE(run.out, QStringLiteral("rendered\n"));
        QCOMPARE(QImage(compact).size(), QSize(520, 240));

        run = runVeltora({QStringLiteral("--expanded"), QStringLiteral("--render-capsule")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QString());
    }

    // A path in a missing folder: no file, no "rendered", one line saying why, status 0.
    void aFailedWriteLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/out.png"));
        for (const QStringList& arguments : {QStringList{QStringLiteral("--render-capsule"), path},
                                             QStringList{QStringLiteral("--render-workspace"), path, QStringLiteral("--surface"),
                                                         QStringLiteral("menu")}}) {
            const Run run = runVeltora(arguments);
            QCOMPARE(run.status, 0);
            QCOMPARE(run.out, QString());
            // Qt's sound output may add its own line without a sound server; ours is one.
            const QStringList ours = run.err.split(QLatin1Char('\n')).filter(QStringLiteral("veltora-pro: "));
            QCOMPARE(ours.size(), 1);
            QVERIFY2(ours.first().contains(path), qPrintable(run.err));
            QVERIFY(!QFile::exists(path));
        }
    }

    // The sample content sets the capsule style, edge, expansion, tab and pane: none of it
    // reaches the user's preferences or keyring, while the user's language labels the render.
    void theUsersPreferencesAndKeyringStayAsTheyWere()
    {
        const QString file = preferencesFile();
        QVERIFY(TestFiles::write(file, QByteArrayLiteral(
                                           "{\"format\": 1, \"values\": {\"velto.interfaceLanguage\": {\"string\": \"ja\"}, "
                                           "\"velto.capsuleStyle\": {\"string\": \"alien\"}, "
                                           "\"velto.automaticUpdateChecks\": {\"bool\": false}}}")));
        secretTool(QStringList{QStringLiteral("store"), QStringLiteral("--label"), QStringLiteral("probe")} + keyringItem,
                   QByteArrayLiteral("probe-secret"));
        QCOMPARE(secretTool(QStringList{QStringLiteral("lookup")} + keyringItem), QStringLiteral("probe-secret"));
        const QByteArray before = sha1(file);
        const QStringList filesBefore = QDir(QFileInfo(file).path()).entryList(QDir::Files);

        for (const QString& surface : {QStringLiteral("capsule-pill-left-expanded-ready"), QStringLiteral("settings-account")}) {
            const QString path = artifacts() + QStringLiteral("/ja-") + surface + QStringLiteral(".png");
            const Run run = runVeltora({QStringLiteral("--render-workspace"), path, QStringLiteral("--surface"), surface});
            QCOMPARE(run.status, 0);
            QVERIFY(!QImage(path).isNull());
        }
        QCOMPARE(runVeltora({QStringLiteral("--render-capsule"), artifacts() + QStringLiteral("/ja-capsule.png"),
                             QStringLiteral("--expanded")})
                     .out,
                 QStringLiteral("rendered\n"));
        // The user's language reaches the render's own words.
        const Run failed = runVeltora({QStringLiteral("--render-capsule"), QStringLiteral("/nonexistent-folder/x.png")});
        QVERIFY2(failed.err.contains(QStringLiteral("書き込めませんでした")), qPrintable(failed.err));

        QCOMPARE(sha1(file), before);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(secretTool(QStringList{QStringLiteral("lookup")} + keyringItem), QStringLiteral("probe-secret"));
        secretTool(QStringList{QStringLiteral("clear")} + keyringItem);
    }
};

QTEST_MAIN(TestRenderHarness)
#include "tst_RenderHarness.moc"
