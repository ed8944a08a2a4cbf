// The Office reading panels on a real desktop: LibreOffice Writer with a document of three
// paragraphs, read and translated through a chat server on the loopback interface, with the
// reading bar over it, the page overlay in page mode and the tip in hover mode. The pointer and
// clicks come from xdotool, as the user's would.

#include "App/AppSettings.h"
#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Platform/Linux/LinuxInputMonitor.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficePageCanvas.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Office/OfficeReadingWindows.h"
#include "Util/Localization.h"

#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LibreOffice.h"
#include "support/LoopbackHttpServer.h"
#include "support/OfficeWriterDesktop.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Platform;
using Phase = OfficeReadingController::Phase;
using Mode = OfficeReadingController::Mode;

namespace {

const QString& title = TestSupport::OfficeWriterDesktop::title;
const QStringList& paragraphs = TestSupport::LibreOffice::threeParagraphs();

QString xdotool(const QStringList& arguments)
{
    return QString::fromLatin1(TestSupport::runTool(QStringLiteral("xdotool"), arguments));
}

QString activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")}).trimmed();
}

void movePointer(const QPointF& point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(qRound(point.x())), QString::number(qRound(point.y()))});
}

QImage screenshot(const QString& name)
{
    const QString path = TestFiles::artifactPath(name);
    TestSupport::runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path);
}

} // namespace

class TestOfficePanelsX11 : public QObject {
    Q_OBJECT

    TestSupport::OfficeWriterDesktop m_desktop;
    std::unique_ptr<OfficeReadingController> m_reader;
    std::shared_ptr<OfficeReadingWindows> m_windows;

    bool readyAgain()
    {
        QTest::qWait(300);
        return QTest::qWaitFor(
                   [&] { return !m_reader->dirty() && m_reader->phase() == Phase::ready; }, 90000)
            && m_reader->page().blocks().size() >= 3;
    }

    OfficeReadBlock block(int index) const { return m_reader->page().blocks().at(index); }

private Q_SLOTS:
    void initTestCase()
    {
        m_desktop.start();
        if (QTest::currentTestFailed())
            return;
        // The pointer rests away from the page while it is read.
        movePointer(QPointF(5, 5));

        m_reader = std::make_unique<OfficeReadingController>();
        m_reader->setSurroundings({});
        m_windows = std::make_shared<OfficeReadingWindows>(*m_reader);
        m_reader->setPanels(m_windows);
    }

    void cleanupTestCase()
    {
        if (m_reader)
            m_reader->stop();
        m_reader.reset();
        m_windows.reset();
        m_desktop.stop();
    }

    // The bar stands centred over the document, 145 points below its top, and takes no keyboard.
    void barOverTheDocument()
    {
        m_reader->start(Mode::page);
        QVERIFY(m_reader->isReading());
        VeltoFocusablePanel* bar = m_windows->bar().panel();
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        const std::optional<QRectF> frame = AccessibleText::frame(m_desktop.window.toUInt());
        QVERIFY(frame);
        const QRect placed = bar->geometry();
        QVERIFY2(std::abs(placed.center().x() - frame->center().x()) <= 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(placed.center().x()).arg(frame->center().x())));
        QCOMPARE(placed.top(), qRound(frame->top() + 145));
        QCOMPARE(placed.width(), qRound(std::min(frame->width() - 24, 660.0)));
        QCOMPARE(activeWindow(), m_desktop.window);
        QVERIFY(!bar->isActiveWindow());
    }

    // Page mode: the translations cover their paragraphs, the page shows between them, and a
    // click on a box reaches the document.
    void pageOverlay()
    {
        QVERIFY(readyAgain());
        OfficePageOverlay& overlay = m_windows->overlay();
        QTRY_VERIFY(overlay.isVisible());
        QCOMPARE(activeWindow(), m_desktop.window);
        QWidget* panel = overlay.panel();
        QCOMPARE(panel->geometry(), m_reader->page().viewport().toAlignedRect());

        // Over a paragraph: the box. Between the boxes, at the right of the page: not the window.
        const QRectF third = block(2).rect;
        const QPoint onBox = (third.center() - m_reader->page().viewport().topLeft()).toPoint();
        QVERIFY(panel->mask().contains(onBox));
        const QRectF viewport = m_reader->page().viewport();
        const QPoint aside(int(viewport.right()) - 4, int(third.bottom()) + 1);
        QVERIFY(!panel->mask().contains(aside - viewport.topLeft().toPoint()));

        QTest::qWait(300);
        const QImage covered = screenshot(QStringLiteral("office-panels-page-mode.png"));
        QVERIFY(!covered.isNull());
        // The document's own image, which no panel of ours is in, at the same points.
        const std::optional<QRectF> frame = AccessibleText::frame(m_desktop.window.toUInt());
        QVERIFY(frame);
        const QImage bare = Services::get<ScreenGrabber>()->windowImage(m_desktop.window.toUInt(), frame->size().toSize()).image;
        QVERIFY(!bare.isNull());
        const QPoint origin = frame->topLeft().toPoint();
        // The page itself is seen beside the boxes, and the boxes differ from the page under them.
        QCOMPARE(QColor(covered.pixel(aside)).rgb(), QColor(bare.pixel(aside - origin)).rgb());
        int differing = 0;
        const QRect box = third.toAlignedRect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                differing += QColor(covered.pixel(x, y)).rgb() != QColor(bare.pixel(QPoint(x, y) - origin)).rgb() ? 1 : 0;
        QVERIFY2(differing > 50, qPrintable(QString::number(differing)));

        // A click on the third paragraph's box goes through to the document.
        QGuiApplication::clipboard()->clear();
        xdotool({QStringLiteral("mousemove"), QString::number(qRound(third.left() + 2)),
                 QString::number(qRound(third.center().y())), QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(400);
        QCOMPARE(activeWindow(), m_desktop.window);
        xdotool({QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("shift+End"), QStringLiteral("ctrl+c")});
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text().trimmed(), paragraphs.at(2), 5000);
        xdotool({QStringLiteral("key"), QStringLiteral("Home")});
        movePointer(QPointF(5, 5));
    }

    // Hover mode: the pointer over a paragraph shows its translation beside it; off the page the
    // tip goes.
    void hoverTip()
    {
        m_reader->setMode(Mode::hover);
        QVERIFY(readyAgain());
        QVERIFY(!m_windows->overlay().isVisible());
        const OfficeReadBlock second = block(1);
        movePointer(second.lines.first().center());
        QTRY_VERIFY(m_windows->tip().isVisible());
        QCOMPARE(m_reader->tipText(), paragraphs.at(1).toUpper());
        QCOMPARE(m_windows->tip().bubble()->text(), paragraphs.at(1).toUpper());
        const QRect tip = m_windows->tip().panel()->geometry();
        QCOMPARE(tip.left(), qRound(second.lines.first().center().x()) + 12);
        QCOMPARE(tip.top(), qRound(second.lines.first().center().y()) + 18);
        QCOMPARE(activeWindow(), m_desktop.window);
        QTest::qWait(200);
        screenshot(QStringLiteral("office-panels-hover.png"));

        movePointer(QPointF(5, 5));
        QTRY_VERIFY(!m_windows->tip().isVisible());
    }

    // Clicking the bar gives it the keyboard, and reading carries on.
    void clickingTheBarKeepsReading()
    {
        VeltoFocusablePanel* bar = m_windows->bar().panel();
        QVERIFY(bar->isVisible());
        const QRect placed = bar->geometry();
        // The empty space of the title row, right of the language picker.
        xdotool({QStringLiteral("mousemove"), QString::number(placed.left() + 300),
                 QString::number(placed.top() + 22), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(bar->isActiveWindow(), 5000);
        QTest::qWait(600);
        QVERIFY(m_reader->isReading());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry(), placed);
        screenshot(QStringLiteral("office-panels-bar-clicked.png"));
    }
};

QTEST_MAIN(TestOfficePanelsX11)
#include "tst_OfficePanelsX11.moc"
