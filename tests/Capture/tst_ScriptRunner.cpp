// Script runs through the scripting stand-in and the Linux backend, the escaping of script
// literals, and the two questions capture asks first (front application, running instances).
#include "Capture/LastActiveAppTracker.h"
#include "Capture/ScriptRunner.h"
#include "Platform/Fakes/FakeScriptHost.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Util/Text/ScriptEscape.h"

#include <QCoro/QCoroTask>
#include <QThread>
#include "support/AwaitTask.h"

#include <QTest>
#include <QtConcurrent>

using Platform::FakeScriptHost;
using Platform::RunningApplication;
using Outcome = Platform::ScriptHost::Outcome;
// Lets resultAsText and failures take whole script outcomes as a data column.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Fills in only what the tests tell applications apart by. Without a bundle argument's value, as
// with std::nullopt, the application has no bundle identifier at all, which frontmostApp uses as a
// case of its own.
RunningApplication app(qint64 pid, std::optional<QString> bundle, std::optional<QString> name = std::nullopt)
{
    RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = std::move(bundle);
    a.localizedName = std::move(name);
    return a;
}

// Turns a coroutine into a plain blocking call. It returns the task's value and lets an exception
// thrown in the task reach the caller, which the catch blocks below depend on. The task is moved
// because QCoro tasks cannot be copied.
template <class T>
T await(QCoro::Task<T> task)
{
    return TestSupport::awaitTask(std::move(task));
}

} // namespace

// ScriptRunner finds its script host and workspace through the global service registry, so each
// test steers it by what it puts into the two fakes: queued outcomes or an answer function for
// scripts, and a front application or running instances for the workspace.
class TestScriptRunner : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeScriptHost> m_host;
    // Kept here as well as in the registry so that tests can reach the fake's own setters, which
    // the Workspace interface is not used for.
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

private Q_SLOTS:
    // QTest calls this before every test function and again for every data row, so a queued
    // outcome or recorded source never carries over from one row to the next.
    void init()
    {
        m_host = std::make_shared<FakeScriptHost>();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::ScriptHost>(m_host);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        // The tracker is a singleton and not one of the installed services, so new fakes do not
        // empty it. frontmostApp needs it empty at the start, where it expects no application.
        LastActiveAppTracker::shared().resetForTesting();
    }
    void cleanup() { Platform::Services::clear(); }

    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // Pins the order of the replacements. The two characters \" must become the four
        // characters \\\" . If quotes were escaped first, the backslash added for the quote would
        // be doubled as well, giving four backslashes before the quote.
        QTest::newRow("backslash then quote") << QStringLiteral("\\\"") << QStringLiteral("\\\\\\\"");
        // Each control character gets its own escape; the pair is not folded into a single line
        // break.
        QTest::newRow("CR LF") << QStringLiteral("\r\n") << QStringLiteral("\\r\\n");
        QTest::newRow("tab inside text") << QStringLiteral("a\tb") << QStringLiteral("a\\tb");
        QTest::newRow("every occurrence") << QStringLiteral("\"x\" \"y\"\n\n") << QStringLiteral("\\\"x\\\" \\\"y\\\"\\n\\n");
        QTest::newRow("plain text unchanged") << QStringLiteral("document.title + '翻译' ✓") << QStringLiteral("document.title + '翻译' ✓");
        QTest::newRow("empty") << QString() << QString();
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(ScriptEscape::appleScript(text), escaped);
    }

    void resultAsText_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        // A list carries neither text nor a number here, and its result is empty text, the same as
        // for a script that returns nothing.
        Platform::ScriptHost::Result listValue;
        listValue.type = Platform::ScriptHost::Result::Type::list;
        // Carries both an integer and a text that disagree, so the row shows which one is used:
        // the text "seven", not "7".
        Platform::ScriptHost::Result textualInteger;
        textualInteger.type = Platform::ScriptHost::Result::Type::integer32;
        textualInteger.integer = 7;
        textualInteger.text = QStringLiteral("seven");
        // The trailing line break is part of the result and is not trimmed.
        QTest::newRow("text") << FakeScriptHost::text(QStringLiteral("ready\n")) << QStringLiteral("ready\n");
        QTest::newRow("integer 42") << FakeScriptHost::integer(42) << QStringLiteral("42");
        QTest::newRow("negative integer") << FakeScriptHost::integer(-5) << QStringLiteral("-5");
        QTest::newRow("true") << FakeScriptHost::boolean(true) << QStringLiteral("true");
        QTest::newRow("false") << FakeScriptHost::boolean(false) << QStringLiteral("false");
        QTest::newRow("nothing") << FakeScriptHost::nothing() << QString();
        QTest::newRow("list") << Outcome{true, listValue, std::nullopt} << QString();
        QTest::newRow("text coercion wins") << Outcome{true, textualInteger, std::nullopt} << QStringLiteral("seven");
    }
    void resultAsText()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        m_host->enqueue(outcome);
        QCOMPARE(await(ScriptRunner::run(QStringLiteral("return something"))), text);
        // The source reached the host unchanged, and exactly once.
        QCOMPARE(m_host->sources, QStringList{QStringLiteral("return something")});
    }

    // The number column is what the error must carry after conversion, which differs from what the
    // host reported wherever that was missing, not a number, or out of range; -1 then takes its
    // place.
    void failures_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        QTest::newRow("no number")
            << FakeScriptHost::failure(QVariant(), QStringLiteral("boom")) << -1 << QStringLiteral("boom")
            << QStringLiteral("Browser script failed (-1): boom");
        QTest::newRow("number and message")
            << FakeScriptHost::failure(-1743, QStringLiteral("Not authorized to send Apple events to Google Chrome."))
            << -1743 << QStringLiteral("Not authorized to send Apple events to Google Chrome.")
            << QStringLiteral("Browser script failed (-1743): Not authorized to send Apple events to Google Chrome.");
        // A string is not converted, although QVariant could read 12 out of it.
        QTest::newRow("number given as text") << FakeScriptHost::failure(QStringLiteral("12"), QStringLiteral("x")) << -1
                                              << QStringLiteral("x") << QStringLiteral("Browser script failed (-1): x");
        // 2^40 does not fit a qint32. Cutting it down to its low 32 bits would give 0, so the test
        // tells a range check from a plain cast.
        QTest::newRow("number beyond 32 bits") << FakeScriptHost::failure(qint64(1) << 40, QStringLiteral("x")) << -1
                                               << QStringLiteral("x") << QStringLiteral("Browser script failed (-1): x");
        QTest::newRow("message missing") << FakeScriptHost::failure(5, QVariant()) << 5 << QStringLiteral("unknown")
                                         << QStringLiteral("Browser script failed (5): unknown");
        // The number 17 is not turned into the message "17". The error number 5 is still kept,
        // since the two values are judged separately.
        QTest::newRow("message not text") << FakeScriptHost::failure(5, 17) << 5 << QStringLiteral("unknown")
                                          << QStringLiteral("Browser script failed (5): unknown");
        QTest::newRow("no script object") << FakeScriptHost::notCompiled() << -1 << QStringLiteral("Unable to compile script")
                                          << QStringLiteral("Browser script failed (-1): Unable to compile script");
    }
    void failures()
    {
        QFETCH(Outcome, outcome);
        QFETCH(qint32, number);
        QFETCH(QString, message);
        QFETCH(QString, description);
        m_host->enqueue(outcome);
        try {
            await(ScriptRunner::run(QStringLiteral("x")));
            // Reached only when nothing was thrown; without it a run that wrongly succeeds would
            // skip every check below and pass.
            QFAIL("the run did not fail");
        } catch (const ScriptRunError& e) {
            QCOMPARE(e.kind(), ScriptRunError::Kind::executionFailed);
            QCOMPARE(e.number(), number);
            QCOMPARE(e.message(), message);
            QCOMPARE(e.description(), description);
        }
    }

    void linuxBackendFailsEveryScript()
    {
        // Takes the place of the fake that init installed. The registry is cleared after the test,
        // so the next one starts with a fake again.
        Platform::Services::install<Platform::ScriptHost>(std::make_shared<Platform::LinuxScriptHost>());
        try {
            await(ScriptRunner::run(QStringLiteral("tell application \"Safari\" to quit")));
            QFAIL("the run did not fail");
        } catch (const ScriptRunError& e) {
            QCOMPARE(e.number(), -1);
            QCOMPARE(e.message(), QStringLiteral("Unable to compile script"));
        }
    }

    void scriptsFromOtherThreadsRunOnTheMainThread()
    {
        QThread* mainThread = QThread::currentThread();
        QList<QThread*> seen;
        // The host calls this while it runs the script, so the recorded thread is the one the
        // script really runs on, not the one that asked for it.
        m_host->answer = [&seen](const QString& source) {
            seen.append(QThread::currentThread());
            return FakeScriptHost::text(source);
        };
        QFuture<QString> result = QtConcurrent::run([] { return TestSupport::awaitTask(ScriptRunner::run(QStringLiteral("from a worker"))); });
        // Waits with the event loop turning. Calling result() straight away would block the main
        // thread, which the worker's script needs in order to run, and neither side could go on.
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.result(), QStringLiteral("from a worker"));
        // One entry, so the script ran once, and not on the worker.
        QCOMPARE(seen, QList<QThread*>{mainThread});
    }

    void frontmostApp()
    {
        const RunningApplication self = app(10, QStringLiteral("com.brannic.VeltoraPro"));
        const RunningApplication editor = app(20, QStringLiteral("org.gnome.TextEditor"));
        const RunningApplication helper = app(30, QStringLiteral("com.google.Chrome.helper"), QStringLiteral("Chrome Helper"));
        const RunningApplication nameless = app(40, std::nullopt);

        // Another application in front is returned as it is, even a helper process.
        m_workspace->setFrontmost(helper);
        QCOMPARE(ScriptRunner::frontmostApp(), helper);
        m_workspace->setFrontmost(nameless);
        QCOMPARE(ScriptRunner::frontmostApp(), nameless);

        // This application in front: the tracker's last application stands in.
        m_workspace->setFrontmost(self);
        // The tracker is still empty, so there is no application to fall back on.
        QCOMPARE(ScriptRunner::frontmostApp(), std::nullopt);
        LastActiveAppTracker::shared().setLast(editor);
        QCOMPARE(ScriptRunner::frontmostApp(), editor);
        // A second bundle identifier that counts as this application, under another process
        // number; the tracked editor is still the answer.
        m_workspace->setFrontmost(app(11, QStringLiteral("com.brannic.Quillet")));
        QCOMPARE(ScriptRunner::frontmostApp(), editor);
        // The tracked application gets the same test as the front one: if it is this application
        // too, the result is nothing rather than itself.
        LastActiveAppTracker::shared().setLast(app(12, QStringLiteral("com.brannic.Veltora")));
        QCOMPARE(ScriptRunner::frontmostApp(), std::nullopt);

        // Nothing in front.
        m_workspace->setFrontmost(std::nullopt);
        // An application without a bundle identifier is not mistaken for this one, whether it
        // comes from the tracker or, as above, from the workspace.
        LastActiveAppTracker::shared().setLast(nameless);
        QCOMPARE(ScriptRunner::frontmostApp(), nameless);
    }

    void isRunning()
    {
        const QString chrome = QStringLiteral("com.google.Chrome");
        QVERIFY(!ScriptRunner::isRunning(chrome));
        const RunningApplication first = app(50, chrome);
        m_workspace->addRunning(first);
        QVERIFY(ScriptRunner::isRunning(chrome));
        QVERIFY(!ScriptRunner::isRunning(QStringLiteral("com.apple.Safari")));
        m_workspace->terminate(first);
        QVERIFY2(!ScriptRunner::isRunning(chrome), "an instance that has just terminated is not running");
        // A new process number under the same bundle identifier counts as running again, so the
        // earlier termination is not held against the bundle.
        m_workspace->addRunning(app(51, chrome));
        QVERIFY(ScriptRunner::isRunning(chrome));
    }
};

QTEST_GUILESS_MAIN(TestScriptRunner)
#include "tst_ScriptRunner.moc"
