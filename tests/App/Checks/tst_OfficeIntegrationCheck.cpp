// `veltora-pro --office-integration-check` as a person runs it: the fixture document made here by
// LibreOffice's own conversion, open in LibreOffice Writer on the test desktop with accessibility
// on, all of it selected, and the user's own keyless chat endpoint on the loopback interface as
// the configured engine.
#include "App/AppSettings.h"
#include "App/Checks/OfficeIntegrationCheck.h"
#include "Platform/PrivacyAccess.h"
#include "Util/UserDefaults.h"

#include "SelectionCheckRig.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using SelectionCheckRig::CheckRun;
namespace Check = OfficeIntegrationCheck;

namespace {

const QString fixtureWindowTitle = QStringLiteral("Veltora-Office-check.docx - LibreOffice Writer");
const QString otherWindowTitle = QStringLiteral("Other.docx - LibreOffice Writer");
const QString otherText = QStringLiteral("Another document that must stay as it is.");
// The target language the user had chosen before any run.
const QString usersTarget = QStringLiteral("ja");

QString pass(const QString& proof)
{
    return QStringLiteral("PASS: ") + proof;
}

QString fail(const QString& reason)
{
    return QStringLiteral("FAIL: ") + reason;
}

void keys(const QStringList& pressed)
{
    TestSupport::runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")}
                                                        + pressed);
    QTest::qWait(400);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

qint64 pidOfWindow(const QString& window)
{
    return TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}).trimmed().toLongLong();
}

} // namespace

class TestOfficeIntegrationCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_launcher;
    LoopbackHttpServer m_chat;
    bool m_echo = false;
    QString m_window;
    qint64 m_office = 0;
    QString m_otherFile;
    QString m_fixtureFile;

    // The whole fixture selected, as the person leaves it before a run.
    void selectAll()
    {
        QVERIFY(TestSupport::activateWindow(m_window));
        keys({QStringLiteral("ctrl+a")});
    }

    // The check in a process of its own, in Simplified Chinese, with fresh data and caches (no
    // translation is cached from an earlier run) and this process's preferences.
    CheckRun check(const QStringList& options)
    {
        QTemporaryDir data;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), data.filePath(QStringLiteral("cache")));
        const QStringList arguments =
            QStringList{QStringLiteral("--lang"), QStringLiteral("zh-Hans"), QStringLiteral("--office-integration-check")}
            + options;
        const CheckRun run = SelectionCheckRig::runCheck(arguments, environment, 150000);
        qInfo() << options << run.lines << run.milliseconds << "ms";
        return run;
    }

    // The text of the document in front, copied whole.
    QString documentText(const QString& window)
    {
        if (!TestSupport::activateWindow(window))
            return QStringLiteral("<window not activated>");
        keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        const QString text = QString::fromUtf8(TestSupport::clipboardTarget(QStringLiteral("UTF8_STRING")));
        keys({QStringLiteral("ctrl+Home")});
        return text.trimmed();
    }

    QString storedTargetLanguage()
    {
        UserDefaults::resetForTesting();
        AppSettings::resetForTesting();
        return AppSettings::shared().targetLanguageCode();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString fixture = m_dir.filePath(QStringLiteral("Veltora-Office-check.fodt"));
        const QString other = m_dir.filePath(QStringLiteral("Other.fodt"));
        QVERIFY(writeFile(fixture, TestSupport::LibreOffice::paragraphDocument(Check::fixtureText.split(QLatin1Char('\n')))));
        QVERIFY(writeFile(other, TestSupport::LibreOffice::paragraphDocument({otherText})));
        const QStringList made = TestSupport::LibreOffice::convert({fixture, other}, QStringLiteral("docx"), m_dir.path());
        QCOMPARE(made.size(), 2);
        m_otherFile = made.at(1);

        PreferencesSandbox::reset();
        QVERIFY(m_chat.listen());
        m_chat.setHandler([this](const LoopbackHttpServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(
                request, [this](const QString& line) { return m_echo ? line : QStringLiteral("中文：") + line; });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_chat.url(QStringLiteral("/v1")),
                                                            {{QStringLiteral("qx.targetLanguage"), usersTarget}}));
        QCOMPARE(storedTargetLanguage(), usersTarget);
        QVERIFY(Platform::LinuxPrivacyAccess().enableAccessibility());

        m_fixtureFile = made.first();
    }

    // The fixture opened anew for every run, as a person would open it before running the check.
    void init()
    {
        m_echo = false;
        QVERIFY(TestSupport::LibreOffice::startDesktop(m_launcher, m_dir.filePath(QStringLiteral("profile")), m_fixtureFile));
        m_window = TestSupport::LibreOffice::windowTitled(fixtureWindowTitle);
        QVERIFY2(!m_window.isEmpty(), "LibreOffice Writer showed no window");
        m_office = pidOfWindow(m_window);
        QVERIFY(m_office > 0);
        QVERIFY(TestSupport::activateWindow(m_window));
        // The pointer rests on the page, where the person who selected the text left it. Resting
        // on the window's title bar or side bar, LibreOffice now and then leaves the clipboard
        // without an owner after a copy that follows one of ours (a second copy works).
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                                                         QStringLiteral("600"), QStringLiteral("250")});
        // The page is drawn a moment after the window appears.
        QTest::qWait(1500);
        QCOMPARE(documentText(m_window), Check::fixtureText);
        selectAll();
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            TestSupport::runTool(QStringLiteral("import"),
                                 {QStringLiteral("-window"), QStringLiteral("root"),
                                  QStringLiteral("/tmp/officeintegration-%1.png").arg(QString::fromLatin1(QTest::currentTestFunction()))});
        if (m_office > 0)
            ::kill(pid_t(m_office), SIGKILL);
        m_office = 0;
        m_launcher.kill();
        m_launcher.waitForFinished(5000);
        // Its windows go with it before the next run opens the document again.
        QTRY_VERIFY_WITH_TIMEOUT(
            TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"),
                                                             QStringLiteral("libreoffice")})
                .isEmpty(),
            10000);
    }

    // Replacement, insertion, the stale write and both partial selections, each undone by
    // Writer's own undo: the document is the fixture again.
    void writebackRunPassesAndRestoresTheDocument()
    {
        const CheckRun run = check({});
        QCOMPARE(run.lines, QStringList{pass(Check::writebackPass)});
        QCOMPARE(run.status, 0);
        QCOMPARE(documentText(m_window), Check::fixtureText);
    }

    // The page recognised and hit on its first line, then the engine's translation written as
    // the replacement.
    void hoverAndTranslationSteps()
    {
        const CheckRun run = check({QStringLiteral("--hover-fixture"), QStringLiteral("--translate-fixture")});
        QCOMPARE(run.lines,
                 QStringList({pass(Check::hoverPass), pass(Check::translatePass), pass(Check::writebackPass)}));
        QCOMPARE(run.status, 0);
        QCOMPARE(documentText(m_window), Check::fixtureText);
    }

    void echoingEngineFailsTheTranslation()
    {
        m_echo = true;
        const CheckRun run = check({QStringLiteral("--translate-fixture")});
        QCOMPARE(run.lines, QStringList{fail(QStringLiteral("Fixture translation did not return a translation"))});
        QCOMPARE(run.status, 1);
        QCOMPARE(documentText(m_window), Check::fixtureText);
    }

    // Whatever the unified panel proves, the user's target language is theirs again afterwards
    // and the document is the fixture.
    void unifiedPanel()
    {
        const CheckRun run = check({QStringLiteral("--unified-fixture")});
        QCOMPARE(storedTargetLanguage(), usersTarget);
        QCOMPARE(documentText(m_window), Check::fixtureText);
        QVERIFY(!run.lines.isEmpty());
        QCOMPARE(run.lines, QStringList{pass(Check::unifiedPass)});
        QCOMPARE(run.status, 0);
    }

    // Another document in front: refused before anything is read or written.
    void anotherWindowIsRefusedAtOnce()
    {
        QProcess second;
        QVERIFY(TestSupport::LibreOffice::startDesktop(second, m_dir.filePath(QStringLiteral("profile")), m_otherFile));
        const QString window = TestSupport::LibreOffice::windowTitled(otherWindowTitle);
        QVERIFY2(!window.isEmpty(), "LibreOffice Writer showed no second window");
        second.waitForFinished(10000);
        QVERIFY(TestSupport::activateWindow(window));
        QTest::qWait(1000);
        keys({QStringLiteral("ctrl+a")});
        const CheckRun run = check({});
        QCOMPARE(run.lines, QStringList{fail(Check::fixtureOnlyText)});
        QCOMPARE(run.status, 1);
        // No wait for anything: only the start of the process and the identity's look.
        QVERIFY2(run.milliseconds < 10000, qPrintable(QString::number(run.milliseconds)));
        QCOMPARE(documentText(window), otherText);
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), window});
        QCOMPARE(documentText(m_window), Check::fixtureText);
    }
};

QTEST_MAIN(TestOfficeIntegrationCheck)
#include "tst_OfficeIntegrationCheck.moc"
