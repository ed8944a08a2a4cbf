// Reading real windows over the accessibility bus of the test desktop: a small Qt form of another
// process (labels, check boxes, a password field), a loopback page in Firefox ESR and in Chromium,
// and the capture router choosing between the driven Chromium and the form.
//
// The form is this executable started with --form; it prints "ready" once it is shown.
#include "Capture/AccessibilityCapture.h"
#include "Capture/CaptureRouter.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/BrowserBridge.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"

#include "support/AwaitTask.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <unistd.h>

using TestSupport::awaitTask;

namespace {

// The form process puts this into its password field and the test process looks for it in the
// captured text. Both run the same executable, so the two values cannot drift apart.
const QString secret = QStringLiteral("hunter2-never-read");
const QString chromiumID = QStringLiteral("org.chromium.Chromium");

// The body of the child process. Labels and boxes are added in the order in which the test expects
// to read them. The window is not deleted: it lives as long as the process, which
// cleanupTestCase() kills.
int showForm()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Account Form"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("Welcome back to the form")));
    auto* remember = new QCheckBox(QStringLiteral("Remember me"));
    // One box is checked and the other is not, so the two read differently and their order can be
    // tested.
    remember->setChecked(true);
    layout->addWidget(remember);
    layout->addWidget(new QCheckBox(QStringLiteral("Send me news")));
    auto* password = new QLineEdit(secret);
    // The echo mode is what makes this a password field for accessibility clients; the widget
    // itself still holds the plain text.
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(password);
    layout->addWidget(new QLabel(QStringLiteral("Closing words of the form")));
    window->setGeometry(80, 80, 420, 300);
    window->show();
    std::printf("ready\n");
    // Standard output is a pipe here and therefore fully buffered. Without the flush the line
    // would stay in this process and the parent would wait for it until its time ran out.
    std::fflush(stdout);
    return qApp->exec();
}

// The link splits its paragraph into three pieces of text, which the capture has to join again.
// The last paragraph is long on purpose, so that the page script does not take the page for a thin
// one.
const QByteArray page = R"(<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Reading Page</title></head>
<body><h1>Heading text here</h1>
<p>First paragraph with <a href="/elsewhere">a link inside</a> and more words after it.</p>
<p>Second paragraph stands alone, long enough to be more than a thin page when read by a page script.</p>
</body></html>)";

// Must match the page's visible text word for word, with the link's words inside their paragraph.
const QStringList pageBlocks{QStringLiteral("Heading text here"),
                             QStringLiteral("First paragraph with a link inside and more words after it."),
                             QStringLiteral("Second paragraph stands alone, long enough to be more than a thin page when read "
                                            "by a page script.")};

// Whether `blocks` holds `wanted` in this order, with anything between them.
bool inOrder(const QStringList& blocks, const QStringList& wanted)
{
    // Counts the wanted blocks found so far and is also the index of the next one. For the blocks
    // x, A, y, B and the wanted A, B it goes 0, 1, 1, 2 and the result is true. An empty wanted
    // list is true at once.
    qsizetype at = 0;
    for (const QString& block : blocks) {
        // The size test comes first, as at() may not be called once every wanted block has been
        // found.
        if (at < wanted.size() && block == wanted.at(at))
            ++at;
    }
    return at == wanted.size();
}

} // namespace

class TestAccessibilityDesktop : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    QProcess m_form;
    QString m_formWindow;
    // Browsers started by the tests. A failed check leaves its test early, before the stop() at
    // its end, and cleanupTestCase() then ends the browser through this list.
    QList<QProcess*> m_processes;

    // Returns without waiting, so callers check waitForStarted() themselves. Ordinary output is
    // dropped to keep it out of the test's own, while errors are passed on. The process object
    // belongs to the test object.
    QProcess* start(const QString& program, const QStringList& arguments)
    {
        auto* process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        m_processes.append(process);
        return process;
    }
    void stop(QProcess* process)
    {
        // Asks first and kills only after five seconds without an end. The process should be gone
        // on return, because the browser tests delete its profile directory right afterwards.
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(2000);
    }

    // Reads the front window until `done` holds (applications build their trees as they load).
    CapturedPage readUntil(const std::function<bool(const CapturedPage&)>& done, int timeoutMs = 40000)
    {
        // Holds the latest successful read. It is returned even when the time runs out, so callers
        // have to test their condition again and can print what was read last.
        CapturedPage last;
        QElapsedTimer clock;
        clock.start();
        // The time is looked at between attempts only, so one slow capture can run past the limit.
        while (clock.elapsed() < timeoutMs) {
            try {
                last = awaitTask(AccessibilityCapture().capture(200));
                if (done(last))
                    return last;
            } catch (const CaptureError&) {
            }
            // A CaptureError is normal while an application is still building its tree, so it only
            // leads to another attempt after this pause. Other exceptions end the wait.
            QTest::qWait(500);
        }
        return last;
    }

    bool bringToFront(qint64 pid)
    {
        const QString window = TestSupport::windowOfProcess(pid);
        if (window.isEmpty() || !TestSupport::activateWindow(window))
            return false;
        // The window manager switches windows in its own time. Up to 50 checks, 100 ms apart,
        // allow about five seconds; a capture made too early would read the window that was in
        // front before.
        for (int i = 0; i < 50; ++i) {
            // There may be no front application for a moment during the switch, hence the test for
            // a value before its use.
            const auto front = ScriptRunner::frontmostApp();
            if (front && front->processIdentifier == pid)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Platform::installLinuxBackends();
        QVERIFY(m_server.listen());
        // Browsers also ask for paths of their own, such as an icon. These must not fail the run;
        // the handler answers them with 404.
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([](const LoopbackHttpServer::Request& request) {
            if (request.path() == QLatin1String("/reading"))
                return LoopbackHttpServer::Response::text(200, page, "text/html; charset=utf-8");
            return LoopbackHttpServer::Response::text(404, "not here");
        });

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes the child's Qt publish its accessibility tree even when no assistive technology
        // has announced itself on the desktop. Only the child's environment is changed.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        m_form.setProcessEnvironment(environment);
        m_form.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_form.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--form")});
        // A complete line is the child's "ready", printed after its window was shown, so the
        // window can be looked up from here on. The macro keeps the event loop running, which lets
        // the output arrive.
        QTRY_VERIFY_WITH_TIMEOUT(m_form.canReadLine(), 20000);
        m_formWindow = TestSupport::windowOfProcess(m_form.processId());
        QVERIFY(!m_formWindow.isEmpty());
    }
    void cleanupTestCase()
    {
        // The driven Chromium was not started through start(), so only the bridge can end it. This
        // has to come before Services is cleared, since the bridge is fetched from there.
        if (auto bridge = Platform::Services::shared<Platform::BrowserBridge>())
            awaitTask(bridge->stop(chromiumID));
        for (QProcess* process : std::as_const(m_processes))
            stop(process);
        m_form.kill();
        m_form.waitForFinished(5000);
        Platform::Services::clear();
    }

    void aQtForm()
    {
        QVERIFY(bringToFront(m_form.processId()));
        // The awaited label is the last one in the form. Once it is there, the boxes and the
        // password field before it have been passed as well.
        const CapturedPage page = readUntil([](const CapturedPage& p) { return p.fullText().contains(QStringLiteral("Closing words")); });
        const QString text = page.fullText();
        QVERIFY2(text.contains(QStringLiteral("Welcome back to the form")), qPrintable(text));
        QVERIFY2(!text.contains(secret), qPrintable(text));
        QCOMPARE(page.kind, CaptureKind(CaptureKind::accessibility));
        QCOMPARE(page.title, QStringLiteral("Account Form"));
        // The check boxes read as their states, the checked one first, not as their labels.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
        const qsizetype checked = words.indexOf(QStringLiteral("1"));
        // indexOf() gives -1 for a missing word. A missing 0 therefore fails as well, because -1
        // is not greater than a position of zero or more.
        QVERIFY2(checked >= 0 && words.indexOf(QStringLiteral("0")) > checked, qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Remember me")), qPrintable(text));
    }

    void aPageInFirefox()
    {
        // A fresh profile keeps the user's own settings and open tabs out of the test. It is
        // deleted when the function ends.
        QTemporaryDir profile;
        QFile prefs(profile.filePath(QStringLiteral("user.js")));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        // Firefox reads user.js at startup. These settings suppress the welcome pages and prompts
        // that could otherwise stand in front of the page under test.
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"browser.tabs.warnOnClose\", false);\n");
        prefs.close();
        const QString address = m_server.url(QStringLiteral("/reading")).toString();
        // The two instance switches keep a Firefox that is already running from taking over the
        // address. In that case this process would end and own no window to bring to the front.
        QProcess* firefox = start(QStringLiteral("firefox-esr"), {QStringLiteral("--no-remote"), QStringLiteral("--new-instance"),
                                                                   QStringLiteral("--profile"), profile.path(), address});
        QVERIFY(firefox->waitForStarted());
        QVERIFY(bringToFront(firefox->processId()));
        const CapturedPage read = readUntil([](const CapturedPage& p) { return inOrder(p.texts(), pageBlocks); }, 60000);
        QVERIFY2(inOrder(read.texts(), pageBlocks), qPrintable(read.texts().join(QStringLiteral(" | "))));
        // The link is read within its paragraph, and only there.
        QCOMPARE(read.fullText().count(QStringLiteral("a link inside")), 1);
        QCOMPARE(read.url, address);
        stop(firefox);
    }

    void aPageInChromium()
    {
        QTemporaryDir profile;
        // Renderer accessibility is forced so that the page's tree is built without an assistive
        // technology being detected. The basic password store avoids a prompt from the desktop's
        // keyring.
        QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                              QStringLiteral("--no-default-browser-check"), QStringLiteral("--force-renderer-accessibility"),
                              QStringLiteral("--password-store=basic")};
        // Chromium refuses to start as root with its sandbox on, which matters in containers that
        // run tests as root.
        if (::geteuid() == 0)
            arguments.append(QStringLiteral("--no-sandbox"));
        const QString address = m_server.url(QStringLiteral("/reading")).toString();
        arguments.append(address);
        QProcess* chromium = start(QStringLiteral("chromium"), arguments);
        QVERIFY(chromium->waitForStarted());
        QVERIFY(bringToFront(chromium->processId()));
        const CapturedPage read = readUntil([](const CapturedPage& p) { return inOrder(p.texts(), pageBlocks); });
        QVERIFY2(inOrder(read.texts(), pageBlocks), qPrintable(read.texts().join(QStringLiteral(" | "))));
        QCOMPARE(read.fullText().count(QStringLiteral("a link inside")), 1);
        QCOMPARE(read.url, address);
        stop(chromium);
    }

    // The router in the application's own setting: the driven Chromium in front gives a page
    // read by its page script, the form in front one read from its accessibility tree.
    void theRouterChoosesByTheFrontApplication()
    {
        auto bridge = Platform::Services::shared<Platform::BrowserBridge>();
        awaitTask(BrowserScriptAccess::relaunch(chromiumID));
        // The browser's window is found through its process, so an identifier of zero or less
        // would leave nothing to bring to the front.
        const qint64 driven = bridge->drivenProcessId(chromiumID);
        QVERIFY(driven > 0);
        awaitTask(bridge->openTab(chromiumID, m_server.url(QStringLiteral("/reading")).toString(), false));
        QVERIFY(bringToFront(driven));
        CapturedPage page;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Evaluated again and again for up to 30 seconds. An exception of any type counts
                // as not yet, since the page may still be loading.
                try {
                    page = awaitTask(CaptureRouter::capture(CapturePreference::auto_, 60));
                    // The kind is part of the condition, so a page read from the accessibility
                    // tree in the meantime does not end the wait.
                    return page.kind == CaptureKind::browserScript && page.texts().contains(pageBlocks.last());
                } catch (...) {
                    return false;
                }
            }(),
            30000);
        QCOMPARE(page.warning, std::nullopt);

        QVERIFY(bringToFront(m_form.processId()));
        // The preference is the same as before and only the front application has changed, so the
        // different kind comes from the router's choice.
        page = awaitTask(CaptureRouter::capture(CapturePreference::auto_, 60));
        QCOMPARE(page.kind, CaptureKind(CaptureKind::accessibility));
        QVERIFY2(page.fullText().contains(QStringLiteral("Welcome back to the form")), qPrintable(page.fullText()));
    }
};

int main(int argc, char** argv)
{
    // Looked for before the test arguments are parsed, because the form process must not run any
    // tests. It needs a full QApplication for its widgets, while the test process creates none and
    // manages with QGuiApplication.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--form") == 0) {
            QApplication app(argc, argv);
            return showForm();
        }
    }
    QGuiApplication app(argc, argv);
    TestAccessibilityDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AccessibilityDesktop.moc"
