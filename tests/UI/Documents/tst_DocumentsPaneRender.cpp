// Renders the Documents pane in each of its states, in both appearances, to PNG files in
// $VELTORA_TEST_ARTIFACTS, and checks what the renders must show: the cards of each state, the
// third quick-action button wrapping below the others in a narrow pane, and the drop highlight.

#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Documents/DocumentsPane.h"

#include "support/DocumentsPaneFixture.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLayout>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace DocumentsPaneTest;
using VeltoTheme::Appearance;

namespace {

// Compares red, green and blue one by one and ignores alpha. A difference equal to the tolerance
// still passes: with 24, a channel of 100 matches 124 but not 125.
bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// One pane goes through all its states inside states(), once for each appearance. Each step builds
// on the one before it, so steps can't be reordered or run alone.
class TestDocumentsPaneRender : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    Environment m_env;

    QString doc(const QString& name) const { return m_root.filePath(name); }

    // Goes through the pane's own drop handler, so no drag events are needed to choose a file. It
    // returns void because QVERIFY leaves a function with a bare return.
    static void dropFile(DocumentsPane& pane, const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(pane.handleDrop(&data));
    }

    // The whole pane at `width`, however tall it is, saved under `name`.
    static QImage render(DocumentsPane& pane, int width, const QString& name)
    {
        QWidget* content = pane.content();
        // The first resize only fixes the width, and 600 is a temporary height. The texts and
        // buttons wrap by the content's real width, so the needed height can be asked for only
        // after this layout pass has run.
        pane.resize(width, 600);
        QApplication::processEvents();
        const int height = content->layout()->totalHeightForWidth(content->width());
        pane.resize(width, height + 2);
        QApplication::processEvents();
        // The content is grabbed, not the pane, so pixel positions in the image count from the
        // content's top-left corner.
        const QImage image = content->grab().toImage();
        image.save(TestFiles::artifactPath(name));
        return image;
    }

    static bool shown(DocumentsPane& pane, const char* card)
    {
        // isVisible() is true only when the parents are visible too, so the pane has to be shown
        // first. The card must exist under this object name even while hidden, because the pointer
        // is used directly.
        return pane.findChild<QWidget*>(QLatin1String(card))->isVisible();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_root.isValid()); }
    void init()
    {
        m_env.install();
        m_env.workspace->setWindows({{20, 0, QStringLiteral("Quarterly report.docx - LibreOffice Writer")}});
        Platform::RunningApplication writer;
        writer.processIdentifier = 20;
        writer.bundleIdentifier = QStringLiteral("com.microsoft.Word");
        writer.localizedName = QStringLiteral("LibreOffice Writer");
        writer.activationPolicy = Platform::ActivationPolicy::regular;
        m_env.workspace->setFrontmost(writer);
        // Ticks last, after the window list and the front application are set, so that the shared
        // monitor sees both.
        TargetMonitor::shared().tick();
    }
    void cleanup() { m_env.uninstall(); }

    void states_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    void states()
    {
        QFETCH(Appearance, appearance);
        const QString suffix = appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // The file has two lines, and the progress text checked in the running state names 2.
        QVERIFY(TestFiles::write(doc(QStringLiteral("Field notes.txt")), "At dawn the boats come home.\nThe market opens.\n"));
        DocumentsPane pane;
        VeltoTheme::setForcedAppearance(&pane, appearance);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        QImage image = render(pane, 900, QStringLiteral("documents-pane-empty-%1.png").arg(suffix));
        QVERIFY(near(QColor::fromRgb(image.pixel(4, 4)), VeltoTheme::canvas().resolve(appearance), 2));
        QVERIFY(!shown(pane, "progressCard") && !shown(pane, "errorCard") && !shown(pane, "resultCard"));
        // Wide enough: the three quick actions share one row.
        QCOMPARE(pane.docSummaryButton()->y(), pane.docVisiblePageButton()->y());
        QVERIFY(pane.docVisiblePageButton()->isEnabled());

        dropFile(pane, doc(QStringLiteral("Field notes.txt")));
        // A file drag over the drop zone draws the accent edge around it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(doc(QStringLiteral("Field notes.txt")))});
        QWidget* zone = pane.dropZone();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the highlight is on when it returns. It stays on through
        // the render until the leave event below is sent.
        QCoreApplication::sendEvent(zone, &enter);
        QVERIFY(pane.isDropTargeted());
        image = render(pane, 900, QStringLiteral("documents-pane-chosen-%1.png").arg(suffix));
        // Mapped after the render, which resizes the pane and can move the zone. Halfway down the
        // left side, the point is clear of the corners.
        const QPoint edge = zone->mapTo(pane.content(), QPoint(1, zone->height() / 2));
        QVERIFY(near(QColor::fromRgb(image.pixel(edge)), VeltoTheme::accent().resolve(appearance), 60));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(zone, &leave);
        QVERIFY(!pane.isDropTargeted());
        QVERIFY(!pane.exportButton()->isHidden());

        // Must be set before the click: the held engine keeps the export unfinished while the
        // running state is rendered.
        m_env.engine->held = true;
        pane.exportButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.engine->calls.isEmpty(), 20000);
        render(pane, 900, QStringLiteral("documents-pane-running-%1.png").arg(suffix));
        QVERIFY(shown(pane, "progressCard"));
        QCOMPARE(pane.findChild<VeltoText*>(QStringLiteral("progress"))->text(), QStringLiteral("Translating 2 text..."));
        m_env.engine->held = false;
        QTRY_VERIFY_WITH_TIMEOUT(!pane.running(), 20000);

        render(pane, 900, QStringLiteral("documents-pane-result-%1.png").arg(suffix));
        QVERIFY(shown(pane, "resultCard") && !shown(pane, "progressCard"));

        QMimeData markdown;
        markdown.setUrls({QUrl::fromLocalFile(doc(QStringLiteral("Draft.md")))});
        // The test writes no Draft.md. The drop is still accepted, and the refusal shows as the
        // error card beside the earlier result.
        QVERIFY(pane.handleDrop(&markdown));
        render(pane, 900, QStringLiteral("documents-pane-error-%1.png").arg(suffix));
        QVERIFY(shown(pane, "errorCard") && shown(pane, "resultCard"));

        // Narrow: the summary button goes below the first two, at the leading edge.
        const int narrow = 24 * 2 + 16 * 2 + pane.docVisiblePageButton()->sizeHint().width() + 8
                           + pane.docSelectionButton()->sizeHint().width() + 8 + pane.docSummaryButton()->sizeHint().width() / 2;
        // With button hints of 160, 150 and 140, the width is 48 + 32 + 160 + 8 + 150 + 8 + 70 =
        // 476. A single row would need 546, so the third button has to wrap.
        render(pane, narrow, QStringLiteral("documents-pane-narrow-%1.png").arg(suffix));
        QCOMPARE(pane.docSelectionButton()->y(), pane.docVisiblePageButton()->y());
        QVERIFY(pane.docSummaryButton()->y() > pane.docVisiblePageButton()->y() + pane.docVisiblePageButton()->height());
        QCOMPARE(pane.docSummaryButton()->x(), pane.docVisiblePageButton()->x());
    }
};

QTEST_MAIN(TestDocumentsPaneRender)
#include "tst_DocumentsPaneRender.moc"
