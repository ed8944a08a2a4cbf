// Which application is the user's target: the user-facing test, the last-active tracker and the
// target monitor's poll, over a stand-in workspace.
#include "App/Capsule/TargetMonitor.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"

#include <QSignalSpy>
#include <QTest>

using Platform::ActivationPolicy;
using Platform::RunningApplication;
using Kind = TargetMonitor::Kind;
using OptionalText = std::optional<QString>;
// Makes the optional string usable as a test data column, since addColumn and QFETCH handle values
// by meta type. It has to stay at global scope, outside the anonymous namespace, because the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(OptionalText)

namespace {

// An absent bundle or name stays nullopt instead of becoming an empty string, so a test can tell
// "unknown" from "blank".
RunningApplication app(qint64 pid, OptionalText bundle, OptionalText name = std::nullopt,
                       ActivationPolicy policy = ActivationPolicy::regular)
{
    RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = std::move(bundle);
    a.localizedName = std::move(name);
    a.activationPolicy = policy;
    return a;
}

// The process identifiers 1, 20, 30 and 40 tie these applications to the window list in init().
// Changing one here without the other leaves that application with no window title to find.
const RunningApplication self = app(1, QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("Veltora Pro"));
const RunningApplication writer = app(20, QStringLiteral("com.microsoft.Word"), QStringLiteral("LibreOffice Writer"));
const RunningApplication chrome = app(30, QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"));
const RunningApplication terminal = app(40, QStringLiteral("XTerm"), QStringLiteral("XTerm"));

} // namespace

// The tracker and the monitor are process-wide singletons that read the workspace through
// Platform::Services, so the tests steer them by changing the fake and then calling start() or
// tick(). State would leak from one test to the next without the resets in init() and cleanup().
class TestTargetTracking : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

    TargetMonitor& monitor() { return TargetMonitor::shared(); }
    LastActiveAppTracker& tracker() { return LastActiveAppTracker::shared(); }

private Q_SLOTS:
    // Qt Test calls this before each test function and also before each data row, so every row
    // begins with a new fake workspace.
    void init()
    {
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
        tracker().resetForTesting();
        monitor().resetForTesting();
        // The title source is static and outlives a test. Clearing it drops a lambda left by an
        // earlier test, which may hold a reference to that test's local variable.
        DocumentCapture::setFocusedWindowTitleSource({});
        // Each entry is process identifier, layer and title. Three belong to process 30 so that
        // the choice matters: the layer 3 entry and the untitled one must both be passed over
        // before "Example Domain - Google Chrome" is reached.
        m_workspace->setWindows({
            {40, 0, QStringLiteral("~/src - bash")},
            {30, 3, QStringLiteral("Downloads")}, // a panel above the page
            {30, 0, QString()},
            {30, 0, QStringLiteral("Example Domain - Google Chrome")},
            {20, 0, QStringLiteral("report.docx - LibreOffice Writer")},
            {1, 0, QStringLiteral("Veltora Pro")},
        });
    }
    // Runs after a failed test too. The singletons are reset while the fake is still installed,
    // and the services are cleared last.
    void cleanup()
    {
        tracker().resetForTesting();
        monitor().resetForTesting();
        Platform::Services::clear();
    }

    void userFacing_data()
    {
        QTest::addColumn<OptionalText>("bundle");
        QTest::addColumn<OptionalText>("name");
        QTest::addColumn<bool>("userFacing");
        QTest::newRow("ordinary") << OptionalText(QStringLiteral("org.gnome.Evince")) << OptionalText(QStringLiteral("Document Viewer")) << true;
        QTest::newRow("this application") << OptionalText(QStringLiteral("com.brannic.VeltoraPro")) << OptionalText() << false;
        QTest::newRow("sibling edition") << OptionalText(QStringLiteral("com.brannic.Veltora")) << OptionalText() << false;
        QTest::newRow("former product") << OptionalText(QStringLiteral("com.brannic.Quillet")) << OptionalText() << false;
        // Bundle identifiers are matched without regard to case, and the word need not come last:
        // ".GPU" follows it here.
        QTest::newRow("helper, mixed case") << OptionalText(QStringLiteral("com.google.Chrome.HeLpEr.GPU")) << OptionalText() << false;
        QTest::newRow("renderer") << OptionalText(QStringLiteral("org.example.Renderer")) << OptionalText() << false;
        // The bundle identifier gives no reason to reject this one, so the name alone has to
        // decide.
        QTest::newRow("name ends with Renderer") << OptionalText(QStringLiteral("org.example")) << OptionalText(QStringLiteral("Web Renderer")) << false;
        QTest::newRow("name ends with Helper") << OptionalText() << OptionalText(QStringLiteral("Chrome Helper")) << false;
        // Unlike the bundle identifier, the name is compared with case: "Chrome Helper" is
        // rejected and "Chrome helper" passes.
        QTest::newRow("name case differs") << OptionalText() << OptionalText(QStringLiteral("Chrome helper")) << true;
        // Missing information does not disqualify an application.
        QTest::newRow("nothing known") << OptionalText() << OptionalText() << true;
    }
    void userFacing()
    {
        QFETCH(OptionalText, bundle);
        QFETCH(OptionalText, name);
        QFETCH(bool, userFacing);
        QCOMPARE(LastActiveAppTracker::isUserFacingApp(app(5, bundle, name)), userFacing);
    }

    void classify_data()
    {
        QTest::addColumn<OptionalText>("bundle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Kind>("kind");
        // The browser's identifier outranks the file name in the title; otherwise this row would
        // be a document.
        QTest::newRow("browser naming a document") << OptionalText(QStringLiteral("com.google.Chrome")) << QStringLiteral("report.docx") << Kind::web;
        QTest::newRow("firefox is web") << OptionalText(QStringLiteral("org.mozilla.firefox")) << QString() << Kind::web;
        // "Report" has no file extension, so only the identifier can make this a document.
        QTest::newRow("office without a name") << OptionalText(QStringLiteral("com.microsoft.Word")) << QStringLiteral("Report") << Kind::document;
        QTest::newRow("viewer with a pdf") << OptionalText(QStringLiteral("com.apple.Preview")) << QStringLiteral("report.pdf") << Kind::document;
        // The reverse case: the identifier says nothing about documents, and "notes.md" inside the
        // title decides.
        QTest::newRow("other application naming a file") << OptionalText(QStringLiteral("XTerm")) << QStringLiteral("vim notes.md") << Kind::document;
        QTest::newRow("other application") << OptionalText(QStringLiteral("org.gnome.Evolution")) << QStringLiteral("Inbox") << Kind::application;
        QTest::newRow("no bundle identifier") << OptionalText() << QStringLiteral("Inbox") << Kind::application;
    }
    void classify()
    {
        QFETCH(OptionalText, bundle);
        QFETCH(QString, title);
        QFETCH(Kind, kind);
        QCOMPARE(TargetMonitor::classify(bundle, title), kind);
    }

    void trackerKeepsTheLastUserFacingApplication()
    {
        m_workspace->setFrontmost(writer);
        // The writer was already in front, so start() has to read the current application itself
        // and not wait for an activation.
        tracker().start();
        QCOMPARE(tracker().last(), writer);
        for (const RunningApplication& ignored :
             {self, app(2, QStringLiteral("com.brannic.Veltora")), app(3, QStringLiteral("org.chromium.Chromium.helper")),
              app(4, QStringLiteral("org.example"), QStringLiteral("Media Renderer"))}) {
            m_workspace->activate(ignored);
            QCOMPARE(tracker().last(), writer);
        }
        m_workspace->activate(chrome);
        QCOMPARE(tracker().last(), chrome);

        // Starting with this application in front records nothing.
        tracker().resetForTesting();
        m_workspace->setFrontmost(self);
        tracker().start();
        // The reset above matters: without it the tracker would still hold chrome, and this could
        // not show that start() skipped this application.
        QCOMPARE(tracker().last(), std::nullopt);
    }

    void pollDescribesTheFrontApplication()
    {
        m_workspace->setFrontmost(chrome);
        monitor().tick();
        QCOMPARE(monitor().appName(), QStringLiteral("Google Chrome"));
        QCOMPARE(monitor().windowTitle(), QStringLiteral("Example Domain - Google Chrome"));
        // "Example Domain - Google Chrome" contains no file name, so the web kind below comes from
        // the bundle identifier.
        QCOMPARE(monitor().documentName(), std::nullopt);
        QCOMPARE(monitor().kind(), Kind::web);
        QCOMPARE(monitor().preferredMode(), RunMode::smart);
        QCOMPARE(monitor().translateTitle(), QStringLiteral("Translate web page"));
        QCOMPARE(monitor().summaryTitle(), QStringLiteral("Summary page"));

        m_workspace->setFrontmost(writer);
        monitor().tick();
        QCOMPARE(monitor().windowTitle(), QStringLiteral("report.docx - LibreOffice Writer"));
        // The document name is cut out of the window title, dropping " - LibreOffice Writer".
        QCOMPARE(monitor().documentName(), QStringLiteral("report.docx"));
        QCOMPARE(monitor().kind(), Kind::document);
        QCOMPARE(monitor().preferredMode(), RunMode::panel);
        QCOMPARE(monitor().contextTitle(), QStringLiteral("report.docx - LibreOffice Writer"));
    }

    void focusedWindowTitleWinsWhenItHasOne()
    {
        m_workspace->setFrontmost(chrome);
        // Captured by reference below, so assigning to it later changes what the next poll sees
        // without installing a new source.
        OptionalText focused = QStringLiteral("notes.pdf");
        DocumentCapture::setFocusedWindowTitleSource([&focused](const QString& id) {
            return id == QLatin1String("com.google.Chrome") ? focused : std::nullopt;
        });
        monitor().tick();
        QCOMPARE(monitor().windowTitle(), QStringLiteral("notes.pdf"));
        QCOMPARE(monitor().documentName(), QStringLiteral("notes.pdf"));
        // A document name is reported, yet a browser remains web, as in the classification rows.
        QCOMPARE(monitor().kind(), Kind::web);
        // This is an optional holding an empty string, not nullopt. A blank focused title must
        // also fall back to the workspace's window list.
        focused = QString();
        monitor().tick();
        QCOMPARE(monitor().windowTitle(), QStringLiteral("Example Domain - Google Chrome"));
    }

    void thisApplicationInFrontDescribesTheLastTarget()
    {
        // Set directly because the tracker is not started here. The poll must then describe
        // process 20, not the "Veltora Pro" window of process 1.
        tracker().setLast(writer);
        m_workspace->setFrontmost(self);
        monitor().tick();
        QCOMPARE(monitor().appName(), QStringLiteral("LibreOffice Writer"));
        QCOMPARE(monitor().documentName(), QStringLiteral("report.docx"));

        // An accessory front application (a panel or dock) does not become the target either.
        m_workspace->setFrontmost(app(50, QStringLiteral("trayer"), QStringLiteral("trayer"), ActivationPolicy::accessory));
        monitor().tick();
        QCOMPARE(monitor().appName(), QStringLiteral("LibreOffice Writer"));

        // Once the last target has quit, the description empties.
        m_workspace->setFrontmost(self);
        // With this application in front, the poll depends on the last target, which is no longer
        // running.
        m_workspace->terminate(writer);
        monitor().tick();
        QCOMPARE(monitor().appName(), QString());
        QCOMPARE(monitor().windowTitle(), QString());
        QCOMPARE(monitor().documentName(), std::nullopt);
        QCOMPARE(monitor().kind(), Kind::application);
        // The context title falls back in steps: the window title, then the application name as in
        // the windowless test, and this prompt when both are empty.
        QCOMPARE(monitor().contextTitle(), QStringLiteral("Cut to the content that needs to be translated first"));
        QCOMPARE(monitor().translateTitle(), QStringLiteral("Translate window"));
    }

    void windowlessTargetKeepsItsName()
    {
        // Process 60 has no entry in the window list, so the name is all the poll can find.
        m_workspace->setFrontmost(app(60, QStringLiteral("org.example.Daemon"), QStringLiteral("Daemon")));
        monitor().tick();
        QCOMPARE(monitor().appName(), QStringLiteral("Daemon"));
        QCOMPARE(monitor().windowTitle(), QString());
        QCOMPARE(monitor().contextTitle(), QStringLiteral("Daemon"));
        QCOMPARE(monitor().kind(), Kind::application);
    }

    void everyPollAnnouncesEveryProperty()
    {
        m_workspace->setFrontmost(terminal);
        QSignalSpy names(&monitor(), &TargetMonitor::appNameChanged);
        QSignalSpy titles(&monitor(), &TargetMonitor::windowTitleChanged);
        QSignalSpy documents(&monitor(), &TargetMonitor::documentNameChanged);
        QSignalSpy kinds(&monitor(), &TargetMonitor::kindChanged);
        monitor().tick();
        // Nothing changed since the first poll, yet each signal fires again. Receivers cannot take
        // a signal as proof of a new value.
        monitor().tick();
        QCOMPARE(names.count(), 2);
        QCOMPARE(titles.count(), 2);
        QCOMPARE(documents.count(), 2);
        QCOMPARE(kinds.count(), 2);
    }

    void startPollsAtOnceAndOnEveryActivation()
    {
        m_workspace->setFrontmost(terminal);
        monitor().start();
        QCOMPARE(monitor().windowTitle(), QStringLiteral("~/src - bash"));
        // No event loop runs between the activation and the check, so the poll has to happen
        // within the activation itself.
        m_workspace->activate(chrome);
        QCOMPARE(monitor().appName(), QStringLiteral("Google Chrome"));
        // A second start replaces the subscription instead of adding one.
        monitor().start();
        // Created after the second start(), whose own immediate poll would otherwise be counted. A
        // leftover first subscription would make the count 2.
        QSignalSpy names(&monitor(), &TargetMonitor::appNameChanged);
        m_workspace->activate(writer);
        QCOMPARE(names.count(), 1);
    }
};

// Runs with a core application only, so the code exercised here must not need a display or
// widgets.
QTEST_GUILESS_MAIN(TestTargetTracking)
#include "tst_TargetTracking.moc"
