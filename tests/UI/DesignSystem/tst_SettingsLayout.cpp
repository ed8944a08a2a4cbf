// Layout of the settings page, sections and rows, the segmented control and the banner, on real
// widgets laid out by Qt.
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A control of a fixed size, taller than a line of text.
QWidget* block(int width, int height)
{
    auto* w = new QWidget;
    w->setFixedSize(width, height);
    return w;
}

// The widget must be a descendant of the ancestor, as mapTo requires. QRect::right() and bottom()
// name the last pixel inside the rectangle: at x 420 and 80 wide, right() is 499. Hence the + 1
// and - 1 in the checks below.
QRect geometryIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

// Each geometry test builds its widgets, shows them and waits for exposure before it reads a
// position, since the layouts have placed everything by then; sizes read earlier could be stale.
// Several expected distances are written out as numbers in the checks, so a change of spacing in
// the widgets has to be repeated here.
class TestSettingsLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column is at most 760 wide and centred; narrower windows keep 24 on each side.
    void pageColumnWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("wide") << 1200 << 760;
        // The border case: 808 - 2 * 24 is exactly 760. At 600 the margins win and leave 600 - 48
        // = 552.
        QTest::newRow("exactly 808") << 808 << 760;
        QTest::newRow("narrow") << 600 << 552;
    }

    void pageColumnWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, columnWidth);
        VeltoSettingsPage page;
        auto* section = new VeltoSettingsSection(QStringLiteral("General"));
        section->addRow(new VeltoSettingsRow(QStringLiteral("Launch at login"), std::nullopt, block(40, 20)));
        page.addSection(section);
        page.resize(windowWidth, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect column = geometryIn(page.column(), page.viewport());
        QCOMPARE(column.width(), columnWidth);
        QCOMPARE(column.left(), (page.viewport()->width() - columnWidth) / 2);
        QCOMPARE(column.top(), VeltoSettingsPage::inset);
        QCOMPARE(section->width(), columnWidth);
    }

    // A long page scrolls, and the column follows the content's height at its width.
    void pageScrollsLongContent()
    {
        VeltoSettingsPage page;
        // Twelve rows of at least 28 make 336, already more than the 300 of the window before any
        // padding or spacing, so the page has to scroll.
        for (int i = 0; i < 12; ++i) {
            auto* section = new VeltoSettingsSection(QStringLiteral("Section %1").arg(i));
            section->addRow(new VeltoSettingsRow(QStringLiteral("Row"), QStringLiteral("Explanation"), block(40, 20)));
            page.addSection(section);
        }
        page.resize(900, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.verticalScrollBar()->maximum() > 0);
        // The scrolled widget is exactly the column plus the inset above and below; a height
        // worked out for another width would leave empty space or cut the end off.
        QCOMPARE(page.widget()->height(), page.column()->height() + 2 * VeltoSettingsPage::inset);
    }

    void sectionTitleOnlyWhenNotEmpty_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("titled") << QStringLiteral("Shortcuts") << true;
    }

    void sectionTitleOnlyWhenNotEmpty()
    {
        QFETCH(QString, title);
        QFETCH(bool, shown);
        VeltoSettingsSection section(title);
        section.addRow(new VeltoSettingsRow(QStringLiteral("Row"), std::nullopt, block(40, 20)));
        // Gives the section the height it asks for at 500 wide. heightForWidth is -1 for a widget
        // whose height does not depend on its width, and then 120 is used.
        section.resize(500, section.heightForWidth(500) > 0 ? section.heightForWidth(500) : 120);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QCOMPARE(section.titleView() != nullptr, shown);
        // The card begins 8 below the title. For a title 20 high at the top, bottom() is 19 and
        // the card is expected at 19 + 1 + 8 = 28.
        if (shown)
            QCOMPARE(section.card()->y(), section.titleView()->geometry().bottom() + 1 + 8);
        else
            QCOMPARE(section.card()->y(), 0);
        QCOMPARE(section.card()->cornerRadius(), 12.0);
        QCOMPARE(section.card()->padding(), 16);
    }

    // With an explanation, even an empty one, the control lines up with the title's top; with
    // none it is centred beside the title.
    void rowAlignsItsControl_data()
    {
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("subtitleShown");
        QTest::newRow("no subtitle") << std::optional<QString>() << false << false;
        // The optional holds a value here although the text is empty. Whether a value is present
        // decides the alignment, and whether it has text decides if a subtitle view exists, so
        // this is the row where the two differ.
        QTest::newRow("empty subtitle") << std::optional<QString>(QString()) << true << false;
        QTest::newRow("subtitle") << std::optional<QString>(QStringLiteral("Shown under the title")) << true << true;
    }

    void rowAlignsItsControl()
    {
        QFETCH(std::optional<QString>, subtitle);
        QFETCH(bool, top);
        QFETCH(bool, subtitleShown);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // At 60 the control is meant to be the tallest thing in the row, so it sets the row's
        // height, and the two alignments put the title in clearly different places.
        auto* trailing = block(80, 60);
        auto* row = new VeltoSettingsRow(QStringLiteral("Panel opacity"), subtitle, trailing);
        column->addWidget(row);
        column->addStretch();
        window.resize(500, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(row->controlAlignment(), top ? Qt::AlignTop : Qt::AlignVCenter);
        QCOMPARE(row->subtitleView() != nullptr, subtitleShown);

        const QRect title = geometryIn(row->titleView(), row);
        const QRect control = geometryIn(trailing, row);
        QCOMPARE(control.size(), QSize(80, 60));
        QCOMPARE(row->height(), 60);
        // Top edges must match exactly. Centres may differ by 1, because a title and a control
        // whose heights differ by an odd number cannot be centred on the same pixel.
        if (top)
            QCOMPARE(title.top(), control.top());
        else
            QVERIFY2(std::abs(title.center().y() - control.center().y()) <= 1,
                     qPrintable(QStringLiteral("%1 vs %2").arg(title.center().y()).arg(control.center().y())));
        // The control sits at the trailing edge.
        QCOMPARE(control.right(), row->width() - 1);
    }

    // A short row is 28 high with its content centred in it.
    void rowMinimumHeight()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* trailing = block(30, 10);
        auto* row = new VeltoSettingsRow(QStringLiteral("Tiny"), std::nullopt, trailing);
        column->addWidget(row);
        column->addStretch();
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A body font taller than the minimum raises the row: a line of 31.2 rounds up to 32 and
        // wins over 28, so the test holds for larger fonts too.
        const int lineHeight = int(std::ceil(QFontMetricsF(VeltoTypography::body()).height()));
        QCOMPARE(row->height(), std::max(VeltoSettingsRow::minimumRowHeight, lineHeight));
        const QRect control = geometryIn(trailing, row);
        // In a row 28 high the control covers 9 to 18, whose centre comes out as 13 in whole
        // pixels, against 28 / 2 = 14; hence the tolerance of 1.
        QVERIFY(std::abs(control.center().y() - row->height() / 2) <= 1);
    }

    // A long title wraps; the control keeps its own width.
    void longTitleWrapsAndControlKeepsWidth()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Choose a folder…"));
        auto* row = new VeltoSettingsRow(
            QStringLiteral("Save translated copies of documents next to the original file instead of the downloads "
                           "folder, keeping the original name with the target language added"),
            QStringLiteral("Applies to Word, PowerPoint and Excel files as well as PDF documents."), button);
        column->addWidget(row);
        column->addStretch();
        window.resize(360, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The title is long enough to claim all the width, so a button at its size hint shows that
        // the title gives way by wrapping.
        QCOMPARE(button->width(), button->sizeHint().width());
        QVERIFY(row->titleView()->lineCount(row->titleView()->width()) > 1);
        QVERIFY(row->titleView()->height() >= row->titleView()->heightForWidth(row->titleView()->width()));
        // Room has to stay between the wrapped title and the button: with right() at 199, the
        // button may start at 199 + 14 + 12 = 225 at the earliest.
        QVERIFY(geometryIn(row->titleView(), row).right() + 14 + 12 <= geometryIn(button, row).left());
    }

    // With equal widths every segment gets the same share; without, each its label's width.
    void segmentWidths()
    {
        const QVariantList options{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        auto title = [](const QVariant& v) {
            if (v == QStringLiteral("a"))
                return QStringLiteral("On");
            if (v == QStringLiteral("b"))
                return QStringLiteral("Only when the capsule is shown");
            return QStringLiteral("Off");
        };
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* equal = new VeltoSegmentedControl(options, QStringLiteral("a"), title, false, true);
        auto* natural = new VeltoSegmentedControl(options, QStringLiteral("a"), title, true, false);
        column->addWidget(equal);
        column->addWidget(natural);
        window.resize(700, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The first segment is the measure for the others. They may be off by 1, since a width
        // that three does not divide leaves pixels over.
        const int share = equal->segment(0)->width();
        for (int i = 1; i < equal->count(); ++i)
            QVERIFY2(std::abs(equal->segment(i)->width() - share) <= 1, qPrintable(QString::number(equal->segment(i)->width())));
        QCOMPARE(equal->width(), column->contentsRect().width());
        // Counts the free pixels between neighbours: if one ends at 102 and the next starts at
        // 106, the gap is 106 - 102 - 1 = 3, the same as the margin before the first.
        QCOMPARE(equal->segment(1)->x() - equal->segment(0)->geometry().right() - 1, 3);
        QCOMPARE(equal->segment(0)->x(), 3);

        // Every label is measured in semibold, chosen or not, so the expected widths do not depend
        // on which option is selected.
        const QFont semibold = [] {
            QFont f = VeltoTypography::control();
            f.setWeight(QFont::DemiBold);
            return f;
        }();
        for (int i = 0; i < natural->count(); ++i) {
            const double label = QFontMetricsF(semibold).horizontalAdvance(natural->titleOf(i));
            // Ten on each side, rounded up: a label of 41.3 gives 61.3 and so a segment of 62.
            QCOMPARE(natural->segment(i)->width(), int(std::ceil(label + 2 * 10)));
        }
        QVERIFY(natural->segment(1)->width() > natural->segment(0)->width());
    }

    // A label too long for its share first shrinks to 88 % of its size, then is cut.
    void segmentLabelShrinksThenTruncates()
    {
        const QFont font = VeltoTypography::control();
        const QString title = QStringLiteral("Translation only");
        const double natural = QFontMetricsF(font).horizontalAdvance(title);

        auto [whole, wholeText] = VeltoSegmentedControl::fitLabel(font, title, natural + 2);
        QCOMPARE(whole.pointSizeF(), font.pointSizeF());
        QCOMPARE(wholeText, title);

        // For a label 100 wide this leaves 93. That is above the 88 or so that full shrinking
        // reaches, so a smaller font is enough and the text stays whole.
        auto [shrunk, shrunkText] = VeltoSegmentedControl::fitLabel(font, title, natural * 0.93);
        QVERIFY(shrunk.pointSizeF() < font.pointSizeF());
        QVERIFY(shrunk.pointSizeF() >= font.pointSizeF() * 0.88 - 1e-6);
        QCOMPARE(shrunkText, title);

        // Now only 60 of 100 is left, less than shrinking can reach, so the font stops at 88 % and
        // the text is cut to end in an ellipsis.
        auto [cut, cutText] = VeltoSegmentedControl::fitLabel(font, title, natural * 0.6);
        QCOMPARE(cut.pointSizeF(), font.pointSizeF() * 0.88);
        QVERIFY(cutText.endsWith(QChar(0x2026)));
        QVERIFY(QFontMetricsF(cut).horizontalAdvance(cutText) <= natural * 0.6 + 0.5);
    }

    // A press reports the pressed option, also when it is already chosen; showing the caller's
    // value reports nothing.
    void pressingReportsTheChoice()
    {
        const QVariantList options{1, 2, 3};
        VeltoSegmentedControl control(options, 1, [](const QVariant& v) { return QStringLiteral("Mode %1").arg(v.toInt()); });
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy reported(&control, &VeltoSegmentedControl::selectionChanged);
        QTest::mouseClick(control.segment(2), Qt::LeftButton);
        QCOMPARE(reported.count(), 1);
        // The signal carries the option's value, not its index: segment 2 stands for 3.
        QCOMPARE(reported.last().first(), QVariant(3));
        QCOMPARE(control.selection(), QVariant(3));
        QVERIFY(control.segment(2)->isChecked() && !control.segment(0)->isChecked());
        // Waits past the double-click interval so that the second press counts as a click of its
        // own.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(control.segment(2), Qt::LeftButton);
        QCOMPARE(reported.count(), 2);
        QCOMPARE(reported.last().first(), QVariant(3));
        QVERIFY(control.segment(2)->isChecked());

        // A caller may write its value back from a handler of the signal; since the setter is
        // silent, that cannot start a loop.
        control.setSelection(2);
        QCOMPARE(reported.count(), 2);
        QVERIFY(control.segment(1)->isChecked() && !control.segment(2)->isChecked());
        QCOMPARE(control.segment(0)->accessibleName(), QStringLiteral("Mode 1"));
    }

    void bannerSymbols_data()
    {
        QTest::addColumn<VeltoInlineBanner::Tone>("tone");
        QTest::addColumn<std::optional<QString>>("icon");
        QTest::addColumn<QString>("symbol");
        using T = VeltoInlineBanner::Tone;
        QTest::newRow("info") << T::Info << std::optional<QString>() << QStringLiteral("info.circle.fill");
        QTest::newRow("warning") << T::Warning << std::optional<QString>()
                                 << QStringLiteral("exclamationmark.triangle.fill");
        QTest::newRow("success") << T::Success << std::optional<QString>() << QStringLiteral("checkmark.circle.fill");
        QTest::newRow("danger") << T::Danger << std::optional<QString>() << QStringLiteral("exclamationmark.octagon.fill");
        // A given icon replaces the tone's default, here the warning triangle.
        QTest::newRow("explicit icon") << T::Warning << std::optional<QString>(QStringLiteral("pin.fill"))
                                       << QStringLiteral("pin.fill");
    }

    void bannerSymbols()
    {
        QFETCH(VeltoInlineBanner::Tone, tone);
        QFETCH(std::optional<QString>, icon);
        QFETCH(QString, symbol);
        VeltoInlineBanner banner(tone, QStringLiteral("Message"), icon);
        QCOMPARE(banner.symbol(), symbol);
    }

    // A message over several lines keeps the symbol beside its first line.
    void bannerSymbolStaysAtTheTop()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* banner = new VeltoInlineBanner(
            VeltoInlineBanner::Tone::Warning,
            QStringLiteral("Accessibility access is off, so selected text cannot be read from other applications. "
                           "Turn it on in the desktop's accessibility settings, then try again."));
        column->addWidget(banner);
        column->addStretch();
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VeltoText* message = banner->messageView();
        // Makes sure the message really wraps; with a single line the positions below would not
        // show that the symbol stays at the top.
        QVERIFY(message->lineCount(message->width()) >= 3);
        QCOMPARE(banner->symbolView()->y(), 10);
        QCOMPARE(message->y(), 10);
        QCOMPARE(message->x(), banner->symbolView()->geometry().right() + 1 + 9);
        // The message alone sets the height, with 10 above and 10 below.
        QCOMPARE(banner->height(), message->height() + 20);
    }
};

QTEST_MAIN(TestSettingsLayout)
#include "tst_SettingsLayout.moc"
