// Where the Office reading bar and the hover tip go, and how tall they are: the pure placement
// rules with the result text's height put in by the test, and the bar's sample controller.

#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Selection/SelectionCardModel.h"

#include "support/PreferencesSandbox.h"

#include <QTest>

using Screen = Platform::Screens::Screen;
using Phase = OfficeReadingController::Phase;

namespace {

// A 1,440 × 900 screen whose top 25 points are the top panel.
const Screen wideScreen{QStringLiteral("main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 1};

std::shared_ptr<SelectionCardModel> translated(const QString& text, SelectionAction action = SelectionAction::translate)
{
    auto model = std::make_shared<SelectionCardModel>(QStringLiteral("source"), action, false);
    model->setTranslation(text);
    return model;
}

} // namespace

class TestOfficeBarGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // "ten" lays out 10 points high, anything else 400.
        OfficeReadingBar::setTextMeasureForTesting(
            [](const QString& text, double) { return text == QLatin1String("ten") ? 10.0 : 400.0; });
    }

    void barPlacement_data()
    {
        QTest::addColumn<QRectF>("window"); // top-left space
        QTest::addColumn<QRectF>("expected"); // y-up space
        // Centred, 145 points below the window's top: top edge at 900 − 100 − 145 = 655.
        QTest::newRow("1000 wide") << QRectF(220, 100, 1000, 600) << QRectF(390, 535, 660, 120);
        // 500 − 24 = 476, narrow, so the base height is 156.
        QTest::newRow("500 wide") << QRectF(100, 100, 500, 400) << QRectF(112, 499, 476, 156);
        // Near the top of the screen the bar would reach the top panel: moved down inside.
        QTest::newRow("near the top") << QRectF(220, -140, 1000, 600) << QRectF(390, 755, 660, 120);
        // Partly off the right edge: kept inside the visible frame.
        QTest::newRow("off the right") << QRectF(1100, 100, 1000, 600) << QRectF(780, 535, 660, 120);
        // Far below: the bar's bottom stays on the screen.
        QTest::newRow("off the bottom") << QRectF(220, 870, 1000, 600) << QRectF(390, 0, 660, 120);
    }

    void barPlacement()
    {
        QFETCH(QRectF, window);
        QFETCH(QRectF, expected);
        const std::optional<QRectF> place = OfficeReadingBar::placement(window, {wideScreen}, false, QRectF(), nullptr);
        QVERIFY(place);
        QCOMPARE(*place, expected);
        QVERIFY(wideScreen.visibleFrame.contains(*place));
    }

    void screenUnderTheWindowCentre()
    {
        const Screen right{QStringLiteral("right"), QRectF(1440, 0, 1280, 1024), QRectF(1440, 0, 1280, 1000), 1};
        // Top-left (2000, 300) is y-up 900 − 300 = 600 on the right screen.
        QCOMPARE(OfficeReadingBar::screenFor(QRectF(1800, 200, 400, 200), {wideScreen, right}), right.visibleFrame);
        // A centre on no screen falls back to the first; without screens there is nothing.
        QCOMPARE(OfficeReadingBar::screenFor(QRectF(5000, 200, 400, 200), {wideScreen, right}),
                 wideScreen.visibleFrame);
        QCOMPARE(OfficeReadingBar::screenFor(QRectF(0, 0, 400, 200), {}), QRectF());
        QVERIFY(!OfficeReadingBar::placement(QRectF(0, 0, 400, 200), {}, false, QRectF(), nullptr));
    }

    void panelHeight_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<double>("expected");
        QTest::newRow("540, no result") << 540.0 << QString() << -1 << false << 120.0;
        QTest::newRow("539, no result") << 539.0 << QString() << -1 << false << 156.0;
        QTest::newRow("text of 10 raised to 100") << 660.0 << QStringLiteral("ten") << 0 << false << 120.0 + 100 + 52;
        QTest::newRow("text of 400 capped at 330") << 660.0 << QStringLiteral("long") << 0 << false << 120.0 + 330 + 52;
        QTest::newRow("editing raises to 220") << 539.0 << QStringLiteral("ten") << 0 << true << 156.0 + 220 + 52;
        QTest::newRow("explanation") << 660.0 << QStringLiteral("ten") << int(SelectionAction::explain) << false
                                     << 120.0 + 500;
    }

    void panelHeight()
    {
        QFETCH(double, width);
        QFETCH(QString, text);
        QFETCH(int, action);
        QFETCH(bool, editing);
        QFETCH(double, expected);
        std::shared_ptr<SelectionCardModel> result;
        if (action >= 0) {
            result = translated(text, SelectionAction(SelectionAction::Value(action)));
            result->setEditingTranslation(editing);
        }
        QCOMPARE(OfficeReadingBar::panelHeight(width, result.get()), expected);
    }

    void measuredTextHeightGrowsWithTheText()
    {
        OfficeReadingBar::setTextMeasureForTesting({});
        const double one = OfficeReadingBar::measureResultText(QStringLiteral("One line"), 300);
        const double many = OfficeReadingBar::measureResultText(QString(QStringLiteral("word ")).repeated(200), 300);
        OfficeReadingBar::setTextMeasureForTesting(
            [](const QString& text, double) { return text == QLatin1String("ten") ? 10.0 : 400.0; });
        QVERIFY2(one > 14 && one < 25, qPrintable(QString::number(one)));
        // 200 words at 14 pixels over 300 points take well over ten lines, 4 points apart.
        QVERIFY2(many > 10 * (one + 4), qPrintable(QString::number(many)));
    }

    void pinnedBarKeepsItsTop()
    {
        const QRectF window(220, 100, 1000, 600);
        const QRectF current(390, 535, 660, 120);
        // A bar within 1 point of the result's height: left alone.
        OfficeReadingBar::setTextMeasureForTesting([](const QString&, double) { return 0.0; });
        auto tiny = translated(QStringLiteral("x"));
        QCOMPARE(OfficeReadingBar::panelHeight(660, tiny.get()), 272.0);
        QVERIFY(!OfficeReadingBar::placement(window, {wideScreen}, true, QRectF(390, 384, 660, 271), tiny.get()));
        QVERIFY(!OfficeReadingBar::placement(window, {wideScreen}, true, QRectF(390, 382, 660, 273), tiny.get()));
        // More than 1 point: it grows downwards, the top edge (655) fixed.
        const std::optional<QRectF> grown = OfficeReadingBar::placement(window, {wideScreen}, true, current, tiny.get());
        QVERIFY(grown);
        QCOMPARE(*grown, QRectF(390, 655 - 272, 660, 272));
        // A dragged bar keeps its place when the result goes away, and shrinks back upwards.
        const QRectF dragged(100, 300, 660, 272);
        QCOMPARE(*OfficeReadingBar::placement(window, {wideScreen}, true, dragged, nullptr), QRectF(100, 452, 660, 120));
        // Another width (the window resized) places it again.
        QCOMPARE(*OfficeReadingBar::placement(QRectF(220, 100, 600, 600), {wideScreen}, true, dragged, nullptr),
                 QRectF(232, 535, 576, 120));
        OfficeReadingBar::setTextMeasureForTesting(
            [](const QString& text, double) { return text == QLatin1String("ten") ? 10.0 : 400.0; });
    }

    void clampedIntoBounds()
    {
        const QRectF bounds(0, 0, 400, 300);
        // Larger than the bounds: their size, at their origin.
        QCOMPARE(OfficeReadingBar::clamped(QRectF(-50, 80, 900, 700), bounds), bounds);
        QCOMPARE(OfficeReadingBar::clamped(QRectF(350, 280, 100, 50), bounds), QRectF(300, 250, 100, 50));
        QCOMPARE(OfficeReadingBar::clamped(QRectF(10, 10, 100, 50), bounds), QRectF(10, 10, 100, 50));
    }

    void tallScreenCapsTheHeight()
    {
        const Screen small{QStringLiteral("small"), QRectF(0, 0, 800, 300), QRectF(0, 0, 800, 280), 1};
        const auto result = translated(QStringLiteral("long"));
        const std::optional<QRectF> place
            = OfficeReadingBar::placement(QRectF(0, 0, 800, 300), {small}, false, QRectF(), result.get());
        QVERIFY(place);
        QCOMPARE(place->height(), 268.0);
        QCOMPARE(place->width(), 660.0);
        QVERIFY(small.visibleFrame.contains(*place));
    }

    void previewSamples()
    {
        PreferencesSandbox::reset();
        const auto failed = OfficeReadingController::preview(Phase::failed, false, nullptr);
        QVERIFY(!failed->selection());
        QCOMPARE(failed->selectionStatus(), QString());
        QCOMPARE(failed->status(), QStringLiteral("部分内容未完成，请重试。"));
        QCOMPARE(failed->targetLanguageCode(), QStringLiteral("zh-Hans"));
        QCOMPARE(failed->documentTitle(), QStringLiteral("示例文档.docx"));
        QVERIFY(!failed->isReading());
        QCOMPARE(failed->phase(), Phase::failed);

        const auto result = translated(QStringLiteral("ten"));
        const auto ready = OfficeReadingController::preview(Phase::ready, true, result);
        QVERIFY(ready->selection());
        QCOMPARE(ready->selection()->text, QStringLiteral("The project is going well."));
        QCOMPARE(ready->selection()->appName, QStringLiteral("LibreOffice Writer"));
        QVERIFY(!ready->selection()->canWrite);
        QCOMPARE(ready->selectionStatus(), QStringLiteral("已选中 26 字 · 选择操作，结果在这里展开"));
        QCOMPARE(ready->status(), QStringLiteral("当前可见页已就绪 · 12 段 · 悬停直接查看译文"));
        QCOMPARE(ready->result(), result);
        QCOMPARE(OfficeReadingController::preview(Phase::translating, false, nullptr)->status(),
                 QStringLiteral("准备译文 · 4 / 12 段 · 已完成的内容可悬停查看"));
    }

    void tipSize()
    {
        const QSizeF area(1000, 800);
        const QSizeF one = OfficeHoverBubble::size(QStringLiteral("One line."), area);
        QCOMPARE(one, QSizeF(380, 45));
        const QSizeF huge = OfficeHoverBubble::size(QString(QStringLiteral("a long translation ")).repeated(2000), area);
        QCOMPARE(huge, QSizeF(380, 768));
        const QSizeF some = OfficeHoverBubble::size(QString(QStringLiteral("a long translation ")).repeated(20), area);
        QVERIFY2(some.height() > 45 && some.height() < 768, qPrintable(QString::number(some.height())));
        // A narrow area: at least 180 wide.
        QCOMPARE(OfficeHoverBubble::size(QStringLiteral("x"), QSizeF(100, 800)).width(), 180.0);
    }

    void tipPlacement()
    {
        const QRectF usable(0, 0, 1440, 875);
        // Its top-left corner 12 right of and 18 below the pointer.
        QCOMPARE(OfficeHoverTip::frame(QPointF(500, 500), QSizeF(380, 45), usable), QRectF(512, 437, 380, 45));
        // Bottom-right corner: moved up and left, 6 points inside.
        QCOMPARE(OfficeHoverTip::frame(QPointF(1439, 1), QSizeF(380, 45), usable), QRectF(1054, 6, 380, 45));
        // The pointer on no screen's frame (the far edge) leaves no area: the tip hides.
        QVERIFY(!OfficeHoverTip::usableArea(QPointF(1440, 400), {wideScreen}));
        QCOMPARE(*OfficeHoverTip::usableArea(QPointF(1439, 400), {wideScreen}), wideScreen.visibleFrame);
    }

    void tipTexts()
    {
        OfficeReadBlock block;
        block.translation = QString();
        QCOMPARE(OfficeHoverTip::text(block, Phase::failed), QString());
        block.translation.reset();
        QCOMPARE(OfficeHoverTip::text(block, Phase::translating), OfficeHoverTip::preparingText());
        QCOMPARE(OfficeHoverTip::text(block, Phase::failed), OfficeHoverTip::failedText());
    }
};

QTEST_MAIN(TestOfficeBarGeometry)
#include "tst_OfficeBarGeometry.moc"
