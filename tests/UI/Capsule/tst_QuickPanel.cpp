// The capsule's expanded quick panel inside the capsule panel: its titles for the front target
// and a busy run, which actions stay usable while busy, the reading bar's translate action, the
// collapse button, dragging by the header, and where the tiles and buttons lead.
#include "CapsuleFixture.h"
#include "QuickPanelFixture.h"

#include "UI/Capsule/AlienPetCompact.h"
#include "UI/Capsule/CapsulePillCompact.h"
#include "UI/Capsule/CapsuleQuickPanel.h"
#include "UI/Capsule/CapsuleStatusCard.h"
#include "UI/Capsule/CapsuleView.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Workbench/VeltoActions.h"

#include "Util/Localization.h"
#include "support/ElidedTitles.h"
#include "support/SelectionCardFixtures.h"
#include "support/TestFiles.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>

using namespace CapsuleTest;

namespace {

// A press, moves and a release on a drag surface, in global coordinates.
void dragBy(FloatingPanelDragView* view, const QPointF& delta)
{
    QWidget* top = view->window();
    const QPointF local(view->width() / 2.0, view->height() / 2.0);
    const QPointF start = QPointF(view->mapToGlobal(local.toPoint()));
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, const QPointF& global) {
        const QPointF at = global - QPointF(view->mapToGlobal(QPoint()));
        QMouseEvent event(type, at, at + QPointF(view->mapTo(top, QPoint())), global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
    if (!delta.isNull()) {
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + delta / 2);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + delta);
    }
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + delta);
}

} // namespace

class TestQuickPanel : public QObject {
    Q_OBJECT

    QuickPanelTest::Target m_target;

    // The quick panel of the fixture's capsule, expanded and shown.
    static CapsuleQuickPanel* expandedPanel(Fixture& f)
    {
        f.state.setCapsuleExpanded(true);
        f.controller.show();
        f.controller.syncSize();
        settle();
        return f.controller.panel()->view()->quickPanel();
    }

private Q_SLOTS:
    void init()
    {
        resetWorld();
        m_target.install();
    }
    void cleanup()
    {
        m_target.uninstall();
        VeltoActions::setClockForTesting(nullptr);
        VeltoActions::features() = {};
    }

    void titlesFollowTheTarget()
    {
        Fixture f;
        CapsuleQuickPanel* panel = expandedPanel(f);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->size(), QSize(368, 330));

        // Nothing known at all: the product name and the hint to go to the content first.
        const QString fallback = QStringLiteral("Cut to the content that needs to be translated first");
        QCOMPARE(panel->titleLine(), QStringLiteral("Veltora Pro"));
        QCOMPARE(panel->subtitleLine(), fallback);
        QCOMPARE(panel->contextLine(), fallback);

        // A window without an application name still names the product.
        m_target.set(QStringLiteral("org.example.Nameless"), QString(), QStringLiteral("notes - Nameless"));
        QCOMPARE(panel->titleLine(), QStringLiteral("Veltora Pro"));
        QCOMPARE(panel->subtitleLine(), QStringLiteral("notes - Nameless"));

        m_target.web();
        QCOMPARE(panel->titleLine(), QStringLiteral("Google Chrome"));
        QCOMPARE(panel->contextLine(), QStringLiteral("Example Domain"));
        QCOMPARE(panel->translateAction()->text(), QStringLiteral("Translate web page"));
        QCOMPARE(panel->translateAction()->toolTip(), QStringLiteral("Translation:Example Domain"));
        QCOMPARE(panel->summaryAction()->text(), QStringLiteral("Summary"));
        QCOMPARE(panel->summaryAction()->toolTip(), QStringLiteral("Summary page"));
    }

    // While busy: "Velto is working" over the run's status line; the tiles and both primary
    // actions are disabled, the actions drawn at 0.45; the workbench and collapse buttons work.
    void busyDisablesAllButTheWayOut()
    {
        Fixture f;
        m_target.application();
        CapsuleQuickPanel* panel = expandedPanel(f);
        for (VeltoButton* tile : panel->tiles())
            QVERIFY(tile->isEnabled());
        QCOMPARE(panel->translateAction()->drawnOpacity(), 1.0);

        f.makeBusy();
        QCOMPARE(panel->titleLine(), QStringLiteral("Velto is working"));
        QCOMPARE(panel->subtitleLine(), f.state.capsuleStatusText());
        for (VeltoButton* tile : panel->tiles())
            QVERIFY(!tile->isEnabled());
        for (CapsulePrimaryAction* action : {panel->translateAction(), panel->summaryAction()}) {
            QVERIFY(!action->isEnabled());
            QCOMPARE(action->drawnOpacity(), 0.45);
        }
        QVERIFY(panel->workbenchButton()->isEnabled());
        QVERIFY(panel->collapseButton()->isEnabled());
        panel->workbenchButton()->click();
        QCOMPARE(f.calls, QStringList{QStringLiteral("workbench")});

        // A running quick action alone makes the panel busy too.
        f.state.cancel();
        QVERIFY(panel->tiles().first()->isEnabled());
        f.status.begin(QStringLiteral("Translate files"), QStringLiteral("Reading a.txt…"));
        QCOMPARE(panel->titleLine(), QStringLiteral("Velto is working"));
        QCOMPARE(panel->subtitleLine(), QStringLiteral("Translate files"));
        QVERIFY(!panel->summaryAction()->isEnabled());
    }

    // A document read in the reading bar: the translate action becomes the bar's control and
    // stays usable while busy.
    void readingBarKeepsTranslateUsable()
    {
        Fixture f;
        CardFixtures::ReadingBar bar;
        CapsuleQuickPanel* panel = expandedPanel(f);
        panel->setReadingBar(&bar);
        m_target.document();
        QCOMPARE(panel->translateAction()->text(), QStringLiteral("Translate documents"));
        // The panel follows reading starting and stopping without being refreshed.
        bar.setReading(true);
        QCOMPARE(panel->translateAction()->text(), QStringLiteral("Read control bar"));
        bar.setReading(false);
        QCOMPARE(panel->translateAction()->text(), QStringLiteral("Translate documents"));
        bar.setReading(true);

        f.makeBusy();
        QVERIFY(panel->translateAction()->isEnabled());
        QCOMPARE(panel->translateAction()->drawnOpacity(), 1.0);
        QVERIFY(!panel->summaryAction()->isEnabled());
        panel->translateAction()->click();
        QCOMPARE(f.calls, QStringList{QStringLiteral("translate")});

        // Reading a web page is no document: the ordinary title, disabled while busy.
        m_target.web();
        QCOMPARE(panel->translateAction()->text(), QStringLiteral("Translate web page"));
        QVERIFY(!panel->translateAction()->isEnabled());
    }

    void collapseFollowsTheStyle()
    {
        Fixture f;
        CapsuleQuickPanel* panel = expandedPanel(f);
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        QCOMPARE(panel->collapseButton()->toolTip(), QStringLiteral("Collapse into minimalist capsule"));
        QCOMPARE(panel->collapseButton()->accessibleName(), QStringLiteral("Collapse into minimalist capsule"));
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::alien);
        QCOMPARE(panel->collapseButton()->toolTip(), QStringLiteral("Collapse as alien pet"));

        panel->collapseButton()->click();
        QVERIFY(!f.state.capsuleExpanded());
    }

    // A drag on the title moves the panel and then keeps it on the screen; a click does nothing.
    void titleDragMovesThenClamps()
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
        Fixture f;
        CapsuleQuickPanel* panel = expandedPanel(f);
        const auto visible = f.controller.visibleFrameOfPanel();
        QVERIFY(visible);
        const QRectF before = f.controller.panelFrame();
        QVERIFY(visible->contains(before));

        // Screen y grows downwards, the frame's upwards.
        dragBy(panel->titleDragView(), QPointF(-40, -30));
        const QRectF moved = f.controller.panelFrame();
        QCOMPARE(moved.topLeft(), before.topLeft() + QPointF(-40, 30));

        // Far off the screen's corner: brought back inside its visible frame, and stored.
        dragBy(panel->titleDragView(), QPointF(5000, 5000));
        const QRectF clamped = f.controller.panelFrame();
        QVERIFY2(visible->contains(clamped), qPrintable(QStringLiteral("%1,%2").arg(clamped.x()).arg(clamped.y())));
        QVERIFY(!f.storedOrigin().isEmpty());

        // A plain click on the title or the mark changes nothing, also once the click delay is over.
        dragBy(panel->titleDragView(), QPointF());
        dragBy(panel->markDragView(), QPointF());
        QTest::qWait(FloatingPanelDragView::singleClickDelayMs() + 50);
        QCOMPARE(f.controller.panelFrame(), clamped);
        QVERIFY(f.state.capsuleExpanded());
        QVERIFY(f.calls.isEmpty());
    }

    // Where the window composites, a new face fades in along the spring of what changed; an
    // opaque window switches at once (a half-faded face would show the window's base colour).
    void facesFadeInWhereTheWindowComposites()
    {
        Fixture f;
        QWidget host;
        host.setAttribute(Qt::WA_TranslucentBackground);
        auto* view = new CapsuleView(f.controller, f.state, AppSettings::shared(), &host);
        host.resize(368, 330);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        f.state.setCapsuleExpanded(true);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->quickPanel()->graphicsEffect());
        QVERIFY(effect);
        QVERIFY(view->isTransitioning());
        QVERIFY(effect->opacity() < 0.2);
        QTRY_VERIFY_WITH_TIMEOUT(!view->quickPanel()->graphicsEffect(), 3000);
        QVERIFY(!view->isTransitioning());

        AppSettings::shared().setCapsuleStyle(CapsuleStyle::alien);
        f.state.setCapsuleExpanded(false);
        QVERIFY(view->pet()->graphicsEffect());
        AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
        // The newer switch takes over: the pet is whole again and the pill fades in.
        QVERIFY(!view->pet()->graphicsEffect());
        QVERIFY(view->pill()->graphicsEffect());
        QTRY_VERIFY_WITH_TIMEOUT(!view->pill()->graphicsEffect(), 3000);

        // The capsule's own panel in this session does not composite.
        CapsuleQuickPanel* panel = expandedPanel(f);
        QVERIFY(!panel->graphicsEffect());
        QVERIFY(!f.controller.panel()->view()->isTransitioning());
    }

    // Each tile hands the front back to the user's application and then starts its tool; the
    // clipboard history needs no hand-back.
    // The tiles and the header's buttons show their whole titles at the panel's size in every
    // interface language.
    void titlesWhole_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* code : {"en", "zh-Hans", "zh-Hant", "ja", "ko"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void titlesWhole()
    {
        QFETCH(QString, language);
        Localization::setCurrentLanguage(language);
        Fixture f;
        m_target.web();
        CapsuleQuickPanel* panel = expandedPanel(f);
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QStringList cut;
        for (const VeltoButton* tile : panel->tiles()) {
            if (ElidedTitles::cut(tile))
                cut << tile->text();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        panel->grab().save(TestFiles::artifactPath(QStringLiteral("quick-panel-") + language + QStringLiteral(".png")));

        // The status card's rows for the page and the document in front.
        Localization::setCurrentLanguage(language);
        const QString summary = L("Summary document");
        const QString exportAll = L("Export translation");
        const QString restore = L("Restore web page");
        Localization::setCurrentLanguage(QStringLiteral("en"));
        for (const auto& [front, titles] : {std::pair{0, QStringList{restore}}, std::pair{1, QStringList{summary, exportAll}}}) {
            if (front == 0)
                m_target.web();
            else
                m_target.document();
            settle();
            for (const QString& title : titles) {
                const auto* button = qobject_cast<const VeltoButton*>(panel->statusCard()->button(title));
                QVERIFY2(button && button->isVisible(), qPrintable(title));
                const QRect inCard(button->mapTo(panel->statusCard(), QPoint()), button->size());
                if (ElidedTitles::cut(button) || !panel->statusCard()->rect().contains(inCard))
                    cut << title;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        panel->grab().save(TestFiles::artifactPath(QStringLiteral("quick-panel-document-") + language + QStringLiteral(".png")));
    }

    void tilesReachTheirQuickActions()
    {
        Fixture f;
        auto clock = std::make_shared<ManualUiClock>();
        VeltoActions::setClockForTesting(clock);
        QStringList started;
        auto& features = VeltoActions::features();
        features.showSelectionToolbar = [&] { started << QStringLiteral("selection"); };
        features.startInputComposer = [&] { started << QStringLiteral("composer"); };
        features.startRegionOCR = [&](bool extractOnly) { started << (extractOnly ? QStringLiteral("extract") : QStringLiteral("studio")); };
        bool clipboardVisible = false;
        features.isClipboardPanelVisible = [&] { return clipboardVisible; };
        features.showClipboardPanel = [&] { started << QStringLiteral("clipboard"); clipboardVisible = true; };
        features.hideClipboardPanel = [&] { clipboardVisible = false; };
        m_target.web();
        CapsuleQuickPanel* panel = expandedPanel(f);

        const QList<VeltoButton*> tiles = panel->tiles();
        QCOMPARE(tiles.size(), 4);
        const QStringList expected{QStringLiteral("selection"), QStringLiteral("composer"), QStringLiteral("studio"),
                                   QStringLiteral("clipboard")};
        const QStringList labels{QStringLiteral("Delineate wordsTranslate"), QStringLiteral("InputTranslate"),
                                 QStringLiteral("ScreenshotTranslate"), QStringLiteral("ClipboardTranslate")};
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles[i]->accessibleName(), labels[i]);
            tiles[i]->click();
            if (i < 3)
                QVERIFY(started.size() == i);
            clock->advance(VeltoActions::handBackDelayMs);
            QCOMPARE(started.value(i), expected[i]);
        }
        QCOMPARE(started, expected);
        QCOMPARE(panel->workbenchButton()->accessibleName(), QStringLiteral("Open full workbench"));

        panel->summaryAction()->click();
        panel->translateAction()->click();
        QCOMPARE(f.calls, (QStringList{QStringLiteral("summary"), QStringLiteral("translate")}));
    }
};

QTEST_MAIN(TestQuickPanel)
#include "tst_QuickPanel.moc"
