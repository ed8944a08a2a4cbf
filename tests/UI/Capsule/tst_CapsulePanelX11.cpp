// The expanded quick panel in the desktop session (Xvfb, openbox, no compositor): a drop on the
// real panel starts the drop workflow, and pictures of the panel in its states, light and dark,
// grabbed from the screen and written to the test artifacts for a person to look at.
#include "CapsuleFixture.h"
#include "support/DocumentsPaneFixture.h"
#include "QuickPanelFixture.h"

#include "UI/Capsule/CapsuleQuickPanel.h"
#include "UI/Capsule/CapsuleStatusCard.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include "support/DesktopWindows.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace CapsuleTest;
using Appearance = VeltoTheme::Appearance;
using Phase = QuickActionStatus::Phase;

class TestCapsulePanelX11 : public QObject {
    Q_OBJECT

    DocumentsPaneTest::Environment m_env;
    QuickPanelTest::Target m_target;
    // Lives as long as the test object, so files written by one slot are still there for the next.
    QTemporaryDir m_dir;

    // Sets the expanded flag before showing, then syncs the size, so the window has its large
    // frame when settle returns. The panel returned belongs to the fixture's controller and must
    // not be used after the fixture is gone.
    static CapsuleQuickPanel* expandedPanel(Fixture& f)
    {
        f.state.setCapsuleExpanded(true);
        f.controller.show();
        f.controller.syncSize();
        settle();
        return f.controller.panel()->view()->quickPanel();
    }

    // The panel as the screen shows it.
    static QImage grabPanel(Fixture& f)
    {
        QWidget* panel = f.controller.panel();
        // repaint paints at once, and the wait gives the X server time to show it. The picture is
        // read from the root window, so a window lying over the panel would be in it too.
        panel->repaint();
        QTest::qWait(150);
        const QPoint origin = panel->mapToGlobal(QPoint());
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x(), origin.y(), panel->width(), panel->height())
            .toImage();
    }

private Q_SLOTS:
    // Runs once before the other slots; if it fails, none of them is run.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init()
    {
        resetWorld();
        m_env.install();
        m_target.install();
    }
    // Takes things down in the reverse order of init. QTest calls it after a failed slot as well,
    // so the next slot starts from a known state.
    void cleanup()
    {
        m_target.uninstall();
        m_env.uninstall();
    }

    // A file dropped on the shown panel goes through its drop destination to the workflow.
    void dropOnThePanelStartsTheWorkflow()
    {
        Fixture f;
        expandedPanel(f);
        QWidget* panel = f.controller.panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QString source = m_dir.filePath(QStringLiteral("dropped.txt"));
        QVERIFY(TestFiles::write(source, "Dropped on the capsule"));

        // The events are built here and sent straight to the panel, so no real drag runs in the
        // session. The mime data is only pointed to by both events and has to outlive them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(source)});
        const QPointF at(panel->width() / 2.0, panel->height() / 2.0);
        // The enter event comes first, as in a real drag: accepting it marks the panel as a drop
        // target, and the drop must clear that mark again.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(f.controller.isFileDropTargeted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(!f.controller.isFileDropTargeted());
        QTRY_COMPARE(f.status.title(), QStringLiteral("Translate files"));
        // The workflow goes on after the drop event returns, so its end is polled, for at most 20
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.status.phase(), Phase::ready, 20000);
        // The output sits beside the source and carries the language and six hexadecimal digits,
        // as in dropped.fr-0A1B2C.txt. The source, dropped.txt, does not match, so a count of 1
        // means that one drop wrote one translation.
        const QStringList written = DocumentsPaneTest::filesIn(m_dir.path())
                                        .filter(QRegularExpression(QStringLiteral("^dropped\\.fr-[0-9A-F]{6}\\.txt$")));
        QCOMPARE(written.size(), 1);
        QVERIFY(panel->isVisible());
        QVERIFY(f.state.capsuleExpanded());
    }

    // The real pointer: a press on a button of the panel reaches it, and a drag of the title
    // moves the panel, which stays on the screen.
    void realPointer()
    {
        Fixture f;
        CapsuleQuickPanel* panel = expandedPanel(f);
        QVERIFY(QTest::qWaitForWindowExposed(f.controller.panel()));
        QTest::qWait(200);
        auto xdotool = [](const QStringList& args) { TestSupport::runServing(QStringLiteral("xdotool"), args); };
        auto centre = [](QWidget* w) { return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)); };

        const QPoint button = centre(panel->workbenchButton());
        xdotool({QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        // Compares the whole list, so a second call or a call to another action would fail too.
        QTRY_COMPARE(f.calls, QStringList{QStringLiteral("workbench")});

        // Taken after the click, so the distance measured below is that of the drag alone.
        const QRectF before = f.controller.panelFrame();
        const QPoint title = centre(panel->titleDragView());
        // Press, moves and release are separate xdotool calls; the button stays down between them,
        // which makes the moves a drag.
        xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                 QStringLiteral("mousedown"), QStringLiteral("1")});
        // Four steps of 15 left and 10 up, each counted from the starting point, add up to 60 and
        // 40.
        for (int step = 1; step <= 4; ++step)
            xdotool({QStringLiteral("mousemove"), QString::number(title.x() - 15 * step),
                     QString::number(title.y() - 10 * step)});
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        // Root coordinates count y downwards and the panel's frame counts it upwards, so 40 up on
        // the screen is +40 here.
        QTRY_COMPARE(f.controller.panelFrame().topLeft(), before.topLeft() + QPointF(-60, 40));
        const auto visible = f.controller.visibleFrameOfPanel();
        // The visible frame is optional, so it is tested before it is read.
        QVERIFY(visible && visible->contains(f.controller.panelFrame()));
        QVERIFY(f.state.capsuleExpanded());
    }

    void pictures_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    // Idle, busy with "Cancel", failed for Automation and for Accessibility, and ready with a
    // reopen button.
    void pictures()
    {
        QFETCH(Appearance, appearance);
        const QString suffix = appearance == Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark");
        Fixture f;
        m_target.web();
        CapsuleQuickPanel* panel = expandedPanel(f);
        VeltoTheme::setForcedAppearance(f.controller.panel(), appearance);
        QVERIFY(QTest::qWaitForWindowExposed(f.controller.panel()));
        CapsuleStatusCard* card = panel->statusCard();
        // Grabs the panel as it stands, so the state must be set before the call. The state's name
        // goes into the file name, and a repeated name would overwrite the earlier picture.
        auto save = [&](const QString& state) {
            const QImage image = grabPanel(f);
            QVERIFY(image.save(TestFiles::artifactPath(QStringLiteral("quick-panel-%1-%2.png").arg(state, suffix))));
            // The header's wash and the card's surface are drawn, not left black.
            const QColor header = image.pixelColor(image.width() / 2, 6);
            // Lightness runs from 0 to 255; one low bound serves both the light and the dark
            // header, while an unpainted black one has 0.
            QVERIFY2(header.lightness() > 15, qPrintable(state));
        };

        save(QStringLiteral("idle"));

        f.state.run(RunMode::summarize, true);
        // The run has to be seen in progress before the button check, because "Cancel" belongs to
        // the busy state.
        QTRY_VERIFY(f.state.busy());
        QVERIFY(card->button(QStringLiteral("Cancel"))->isVisible());
        save(QStringLiteral("busy"));
        f.state.cancel();

        m_target.application();
        QUuid token = f.status.begin(QStringLiteral("Translate web page"), QString());
        // begin hands out a token, and fail or complete must give it back to end that same action.
        // No button is named in this call, yet the card is expected to offer one that fits the
        // message; the Accessibility case below works the same way.
        f.status.fail(token,
                      QStringLiteral("Automation of Chromium is not allowed. Allow Veltora Pro to control the browser "
                                     "and try again."),
                      QString());
        QVERIFY(card->button(QStringLiteral("Open automation settings"))->isVisible());
        save(QStringLiteral("failed-automation"));

        token = f.status.begin(QStringLiteral("Translate window"), QString());
        f.status.fail(token, QStringLiteral("Veltora Pro has not been granted Accessibility permissions."), QString());
        QVERIFY(card->button(QStringLiteral("Repair permissions with one click"))->isVisible());
        save(QStringLiteral("failed-accessibility"));

        m_target.document();
        token = f.status.begin(QStringLiteral("Translate files"), QStringLiteral("Reading report.docx…"));
        // Here the caller names the button and passes its action. The action is empty because the
        // button is only looked at, never pressed.
        f.status.complete(token, QStringLiteral("Document translation completed · report.fr-1A2B3C4D.docx"),
                          QStringLiteral("Translation generated: report.fr-1A2B3C4D.docx\nSave location: /home/user/Documents"),
                          QStringLiteral("Show in Files"), [] {});
        QVERIFY(card->button(QStringLiteral("Show in Files"))->isVisible());
        save(QStringLiteral("ready"));
    }
};

QTEST_MAIN(TestCapsulePanelX11)
#include "tst_CapsulePanelX11.moc"
