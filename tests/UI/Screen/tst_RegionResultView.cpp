// The plain result view on its own: the pin, the drag strip that pins, close, and copying the
// lines as they are shown.
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/RegionResultView.h"
#include "Util/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A bare window around one result view, with no margins so the view fills it. The window is the
// view's parent and deletes it, so view is valid only as long as the Host lives. The close
// callback only counts calls in closes and leaves the window open.
struct Host {
    explicit Host(const QStringList& lines, bool pinned = false)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new RegionResultView(lines, QStringLiteral("Screenshot translation"), QStringLiteral("text.viewfinder"),
                                    QStringLiteral("Copy translation"), [this] { ++closes; }, pinned, &window);
        layout->addWidget(view);
        window.setGeometry(100, 100, 420, 240);
        window.show();
    }

    // Plays a whole left-button drag from the middle of the strip. The start point is taken once
    // in global coordinates, before the press, so the later points stay right even when the window
    // moves under the pointer.
    void drag(const QPoint& by)
    {
        QWidget* surface = view->dragArea()->dragView();
        const QPoint local(surface->width() / 2, surface->height() / 2);
        const QPointF start = QPointF(surface->mapToGlobal(local));
        send(surface, QEvent::MouseButtonPress, Qt::LeftButton, start);
        send(surface, QEvent::MouseMove, Qt::LeftButton, start + QPointF(by));
        send(surface, QEvent::MouseButtonRelease, Qt::NoButton, start + QPointF(by));
    }

    // Works out the local position afresh for each event, because the previous one may have moved
    // the window. If the window has followed a move by (40, 25), the release at start + (40, 25)
    // maps back to the local point of the press. sendEvent delivers at once, so the caller can
    // check the result without an event loop.
    static void send(QWidget* surface, QEvent::Type type, Qt::MouseButtons buttons, const QPointF& global)
    {
        const QPointF local = global - QPointF(surface->mapToGlobal(QPoint()));
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &event);
    }

    QWidget window;
    RegionResultView* view = nullptr;
    int closes = 0;
};

} // namespace

class TestRegionResultView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tests compare tooltips and titles with their English texts, so the language must be set
    // before a view is built.
    void initTestCase() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void pinButtonToggles()
    {
        Host host({QStringLiteral("line")});
        VeltoButton* pin = host.view->pinButton();
        QVERIFY(!host.view->isPinned());
        QCOMPARE(pin->symbol(), QStringLiteral("pin"));
        QCOMPARE(pin->toolTip(), QStringLiteral("Pin floating panel"));
        pin->click();
        QVERIFY(host.view->isPinned());
        QCOMPARE(pin->symbol(), QStringLiteral("pin.fill"));
        QCOMPARE(pin->toolTip(), QStringLiteral("Pinned"));
        // The highlight has to follow the pin too, not only the symbol and the tooltip.
        QVERIFY(std::get<IconButtonStyle>(pin->buttonStyle()).active);
        pin->click();
        QVERIFY(!host.view->isPinned());
        QCOMPARE(pin->symbol(), QStringLiteral("pin"));
    }

    // The pinned state given to the constructor must show on the button before anything is
    // clicked, and one click must then release it.
    void startsPinnedWhenAsked()
    {
        Host host({QStringLiteral("line")}, true);
        QVERIFY(host.view->isPinned());
        QCOMPARE(host.view->pinButton()->symbol(), QStringLiteral("pin.fill"));
        QCOMPARE(host.view->pinButton()->toolTip(), QStringLiteral("Pinned"));
        host.view->pinButton()->click();
        QVERIFY(!host.view->isPinned());
    }

    // Moving the panel by its strip pins it.
    void dragPins()
    {
        Host host({QStringLiteral("line")});
        // The position is read only once the window is on screen, since showing it may still place
        // it elsewhere and that would pass for a drag.
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const QPoint before = host.window.pos();
        host.drag(QPoint(40, 25));
        // Checks only that the window moved, not that it moved by exactly (40, 25).
        QVERIFY(host.window.pos() != before);
        QVERIFY(host.view->isPinned());
        QCOMPARE(host.view->pinButton()->symbol(), QStringLiteral("pin.fill"));
    }

    void closeAsksTheHost()
    {
        Host host({QStringLiteral("line")});
        QCOMPARE(host.view->closeButton()->toolTip(), QStringLiteral("Close results overlay"));
        host.view->closeButton()->click();
        QCOMPARE(host.closes, 1);
    }

    // The lines are shown and copied as given, joined by line feeds; with no lines there is
    // nothing to copy.
    void linesShownAndCopiedVerbatim()
    {
        // Markup and an ampersand on purpose: a view that read the lines as HTML would lose the
        // tags, and the plain text would no longer match.
        const QStringList lines{QStringLiteral("<b>not bold</b>"), QStringLiteral("second & last")};
        Host host(lines);
        QCOMPARE(host.view->textView()->toPlainText(), lines.join(QLatin1Char('\n')));
        QVERIFY(host.view->textView()->isReadOnly());
        QVERIFY(host.view->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
        CopyActionButton* copy = host.view->copyButton();
        QCOMPARE(copy->currentTitle(), QStringLiteral("Copy translation"));
        QVERIFY(copy->isEnabled());
        copy->performCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<b>not bold</b>\nsecond & last"));
        QCOMPARE(copy->currentTitle(), QStringLiteral("Copied"));

        Host empty({});
        QVERIFY(!empty.view->copyButton()->isEnabled());
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source and not
// in a header.
QTEST_MAIN(TestRegionResultView)
#include "tst_RegionResultView.moc"
