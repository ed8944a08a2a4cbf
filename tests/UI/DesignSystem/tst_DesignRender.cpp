// Renders the cards and the floating panel shell in both appearances to PNG files in
// $VELTORA_TEST_ARTIFACTS, and checks the pixels that say the drawing follows the theme: the
// surfaces' exact colours, the content kept at full strength when the body fades, and the
// rounded outline.
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/PanelOpacity.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoGlyphBadge.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using VeltoTheme::Appearance;

namespace {

using TestFiles::artifactPath;

// Goes into the artifact file names, so the light and dark rows of one test don't overwrite each
// other's picture.
QString suffix(Appearance a)
{
    return a == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// The colour is resolved once, for the given appearance, and written into the label's palette, so
// a later change of appearance doesn't reach it. The label has no parent until the caller adds it
// to a layout, which then places it under a widget that owns it.
QLabel* label(const QString& text, const QFont& font, const VeltoTheme::DynamicColor& color, Appearance a)
{
    auto* l = new QLabel(text);
    l->setFont(font);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color.resolve(a));
    l->setPalette(p);
    return l;
}

// A widget of one solid colour, to find content pixels in a render.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor color)
        : m_color(color)
    {
        // A fixed size keeps the column layout from stretching the swatch, and its centre is far
        // enough from its edges to be read as pure colour.
        setFixedSize(40, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// Builds the column shown inside the shell. The swatch handed back through swatchOut belongs to
// the returned widget, so the pointer is good only while that content lives, and swatchOut itself
// must not be null.
QWidget* shellContent(Appearance a, QWidget** swatchOut)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The bottom margin of 14 keeps the rows clear of the point 12 pixels above the panel's bottom
    // edge, where the shell test samples the bare body.
    column->setContentsMargins(14, 6, 14, 14);
    column->setSpacing(8);
    column->addWidget(new FloatingPanelDragArea(QStringLiteral("Veltora Pro"), QStringLiteral("character.bubble"), [] {}));
    column->addWidget(label(QStringLiteral("Translations appear here, drawn on the panel body."), VeltoTypography::body(),
                            VeltoTheme::textPrimary(), a));
    auto* field = new QLineEdit(QStringLiteral("A text field"));
    column->addWidget(field);
    // The shell test looks for this exact colour, so the two literals must change together. It
    // matches neither a backdrop stripe nor the grey desktop, so finding it proves the swatch
    // itself was drawn.
    auto* swatch = new Swatch(QColor(255, 0, 170));
    column->addWidget(swatch);
    // Takes up the spare height, so the rows stay at the top and the lower part of the panel shows
    // only its body.
    column->addStretch();
    *swatchOut = swatch;
    return content;
}

// Draws the widget on a copy of the backdrop, as if it were a window above it.
// DrawWindowBackground is left out so that Qt doesn't fill the area first and hide the backdrop,
// and without IgnoreMask a shaped window leaves the pixels outside its mask as they were.
QImage renderOver(QWidget* widget, const QImage& backdrop)
{
    QImage image = backdrop.copy(QRect(QPoint(), widget->size()));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Paints vertical bands 24 pixels wide whose four colours repeat every 96 pixels. The bands cover
// the whole image, so it needs no fill beforehand, and the last one is clipped at the right edge.
QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    const QColor colors[] = {QColor(230, 60, 60), QColor(40, 160, 90), QColor(40, 90, 200), QColor(240, 200, 40)};
    for (int x = 0, i = 0; x < size.width(); x += 24, ++i)
        p.fillRect(QRect(x, 0, 24, size.height()), colors[i % 4]);
    return image;
}

// QImage::pixel gives straight colour values even for a premultiplied image, so they can be
// compared with theme colours. fromRgba keeps the alpha, which the QColor constructor taking a
// QRgb would drop.
QColor pixel(const QImage& image, QPoint at)
{
    return QColor::fromRgba(image.pixel(at));
}

// Each channel, alpha included, may differ by up to the tolerance; the default of 1 absorbs
// rounding in blending. With a tolerance of 3, 226 matches 229 but not 230.
bool near(const QColor& a, const QColor& b, int tolerance = 1)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

// Each test draws real widgets or painter output, reads single pixels at points chosen to hit one
// known part of the drawing, and saves a picture for viewing. The sampled points depend on the
// sizes, margins and paddings set in the same test, so changing a layout means checking its points
// again.
class TestDesignRender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsFollowTheAppearance_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }

    void cardsFollowTheAppearance()
    {
        QFETCH(Appearance, appearance);
        QWidget canvas;
        VeltoTheme::setForcedAppearance(&canvas, appearance);
        canvas.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(20);
        column->addWidget(new WorkspaceHeading(QStringLiteral("Eyebrow"), QStringLiteral("Title"),
                                               QStringLiteral("Translate selected text anywhere, then write the result "
                                                              "back where it came from without switching windows.")));

        auto* heroBody = new QWidget;
        auto* heroRow = new QHBoxLayout(heroBody);
        // The row has no margins of its own because the card adds its padding around it.
        heroRow->setContentsMargins(0, 0, 0, 0);
        heroRow->setSpacing(12);
        heroRow->addWidget(new VeltoMark(40));
        auto* heroText = new QVBoxLayout;
        heroText->addWidget(label(QStringLiteral("Veltora Pro"), VeltoTypography::pageTitle(), VeltoTheme::textPrimary(), appearance));
        heroText->addWidget(label(QStringLiteral("Hero card: the wash and the glass edge."), VeltoTypography::caption(),
                                  VeltoTheme::textSecondary(), appearance));
        heroRow->addLayout(heroText, 1);
        // The second argument is the padding on each side and the third the corner radius: 20 and
        // 16 here, 16 and 12 for the plain card below.
        column->addWidget(veltoHeroCard(heroBody, 20, 16));

        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new VeltoGlyphBadge(QStringLiteral("doc.on.doc"), VeltoTheme::accent(), 30));
        row->addWidget(new VeltoGlyphBadge(QStringLiteral("checkmark.circle.fill"), VeltoTheme::success(), 30));
        row->addWidget(new VeltoGlyphBadge(QStringLiteral("exclamationmark.triangle.fill"), VeltoTheme::warning(), 30));
        row->addWidget(label(QStringLiteral("Plain card: surface, hairline and a soft shadow."), VeltoTypography::body(),
                             VeltoTheme::textPrimary(), appearance),
                       1);
        VeltoCard* card = veltoCard(body, 16, 12);
        column->addWidget(card);
        // Spare height goes here instead of stretching the cards.
        column->addStretch();

        canvas.resize(520, 360);
        canvas.show();
        // The layout must have run before the card's position is read and the canvas is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        const QImage image = canvas.grab().toImage();
        // Saved before the pixel checks, so a failed comparison still leaves a picture to look at.
        QVERIFY(image.save(artifactPath(QStringLiteral("design-cards-%1.png").arg(suffix(appearance)))));

        // Inside the padding the card is its surface colour exactly; its edge is the hairline.
        const QPoint cardAt = card->mapTo(&canvas, QPoint());
        // Four pixels in from the right edge at mid-height is inside the 16-pixel padding, so it
        // misses both the text and the outline.
        const QColor surface = pixel(image, cardAt + QPoint(card->width() - 4, card->height() / 2));
        QVERIFY2(near(surface, VeltoTheme::cardSurface().resolve(appearance)), qPrintable(describe(surface)));
        // The middle of the top edge is away from both rounded corners. The tolerance of 3 leaves
        // room for the line blending with its neighbours.
        const QColor edge = pixel(image, cardAt + QPoint(card->width() / 2, 0));
        QVERIFY2(near(edge, VeltoTheme::hairline().resolve(appearance), 3), qPrintable(describe(edge)));
        // The canvas far from any card is the canvas colour.
        QVERIFY(near(pixel(image, QPoint(4, 4)), VeltoTheme::canvas().resolve(appearance)));
    }

    void panelShellFadesOnlyItsBody_data()
    {
        cardsFollowTheAppearance_data();
    }

    void panelShellFadesOnlyItsBody()
    {
        QFETCH(Appearance, appearance);
        const QSize size(360, 200);
        // Translucent panels over a striped backdrop show what the body lets through; opaque
        // (shaped) panels over a plain desktop show their outline.
        const QImage backdrop = stripes(size);
        QImage desktop(size, QImage::Format_ARGB32_Premultiplied);
        desktop.fill(QColor(128, 128, 128));
        // Room for two panels each way with gaps of 10 around them: 2 * 360 + 30 = 750 by 2 * 200
        // + 30 = 430. The second column therefore starts at 10 + 360 + 10 = 380, which is
        // size.width() + 20 below.
        QImage sheet(QSize(size.width() * 2 + 30, size.height() * 2 + 30), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(VeltoTheme::canvas().resolve(appearance));

        // Keeps the swatch's position rather than its pointer, because the widget dies with the
        // shell when the shot has been taken.
        struct Shot {
            QImage image;
            QPoint swatch;
        };
        // Shows a fresh shell with the stored opacity and returns its picture. The attributes,
        // source, appearance and content are all set before show(), so the first exposed frame
        // already has its final look; translucency in particular has to be chosen before the
        // native window is created.
        auto shoot = [&](double stored, bool translucent) {
            auto source = std::make_shared<FixedPanelOpacitySource>(stored);
            FloatingPanelShell shell(14);
            if (translucent)
                shell.setAttribute(Qt::WA_TranslucentBackground);
            shell.setOpacitySource(source);
            VeltoTheme::setForcedAppearance(&shell, appearance);
            QWidget* swatch = nullptr;
            shell.setContent(shellContent(appearance, &swatch));
            shell.resize(size);
            shell.show();
            // QVERIFY can't be used in a lambda that returns a value, so a window that never
            // appears is reported as a null image.
            if (!QTest::qWaitForWindowExposed(&shell))
                return Shot{};
            // The position is mapped here, while shell and swatch are still alive.
            return Shot{renderOver(&shell, translucent ? backdrop : desktop), swatch->mapTo(&shell, swatch->rect().center())};
        };

        // The stored values 0.4 and 1.3 lie outside the drawable range and are drawn as 0.65 and
        // 1.0, so the four shots cover a full and a faint body for each kind of window.
        const Shot opaqueFull = shoot(1.0, false);
        const Shot opaqueFaint = shoot(0.4, false);
        const Shot clearFull = shoot(1.3, true);
        const Shot clearFaint = shoot(0.65, true);
        QVERIFY(!clearFaint.image.isNull());
        {
            // The inner scope ends the painter before the sheet is saved.
            QPainter p(&sheet);
            p.drawImage(QPoint(10, 10), opaqueFull.image);
            p.drawImage(QPoint(size.width() + 20, 10), opaqueFaint.image);
            p.drawImage(QPoint(10, size.height() + 20), clearFull.image);
            p.drawImage(QPoint(size.width() + 20, size.height() + 20), clearFaint.image);
        }
        QVERIFY(sheet.save(artifactPath(QStringLiteral("design-panel-shell-%1.png").arg(suffix(appearance)))));

        // The content is drawn at full strength whatever the opacity.
        for (const Shot* shot : {&opaqueFull, &opaqueFaint, &clearFull, &clearFaint})
            QVERIFY2(near(pixel(shot->image, shot->swatch), QColor(255, 0, 170)), qPrintable(describe(pixel(shot->image, shot->swatch))));

        // Over a translucent window the body lets the backdrop through only when faded (0.65).
        const QPoint bodyAt(size.width() - 20, size.height() - 12);
        // The point is (340, 188), in the stripe from x = 336 to 359. That is stripe 14, and 14 %
        // 4 = 2 makes the colour behind it (40, 90, 200).
        const QColor full = pixel(clearFull.image, bodyAt);
        const QColor faint = pixel(clearFaint.image, bodyAt);
        const QColor behind = pixel(backdrop, bodyAt);
        // At least one channel has to differ by more than 4, so that rounding alone can't pass for
        // fading.
        QVERIFY2(!near(full, faint, 4), qPrintable(describe(full) + describe(faint)));
        // Sums the differences of the three colour channels and leaves alpha out.
        auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        // Fading must move the body towards the backdrop, not just change it. A body channel of
        // 200 over 40 gives 200 * 0.65 + 40 * 0.35 = 144, which is 104 away from the backdrop
        // instead of 160.
        QVERIFY(distance(faint, behind) < distance(full, behind));

        // Outside the rounded outline nothing is drawn: the translucent corner shows the backdrop,
        // and the opaque window is shaped so its corner is not part of the window.
        QVERIFY(near(pixel(clearFull.image, QPoint(0, 0)), pixel(backdrop, QPoint(0, 0))));
        QVERIFY(near(pixel(opaqueFull.image, QPoint(0, 0)), QColor(128, 128, 128)));
        // Three pixels above the middle of the bottom edge the panel must be there: some channel
        // differs from the desktop grey by more than 8. This shows that the shape cuts the corners
        // without eating into the straight edge.
        QVERIFY(!near(pixel(opaqueFaint.image, QPoint(size.width() / 2, size.height() - 3)), QColor(128, 128, 128), 8));
    }

    // The icon's artwork (824 of 1024 pixels, centred) fills the mark's rounded square; without
    // an icon the mark is the gradient tile.
    void markFillsItsSquareWithTheIconArtwork()
    {
        QImage icon(1024, 1024, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        // The temporary painter ends with this statement, so the icon is finished before it is
        // used. The square leaves a transparent margin of 100 pixels on every side: 100 + 824 +
        // 100 = 1024.
        QPainter(&icon).fillRect(QRect(100, 100, 824, 824), QColor(200, 30, 30));

        // Three 64-pixel marks at x = 10, 84 and 158 with gaps of 10 make 232 pixels.
        QImage sheet(QSize(64 * 3 + 40, 84), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(VeltoTheme::canvas().resolve(Appearance::Light));
        QImage withIcon(64, 64, QImage::Format_ARGB32_Premultiplied);
        withIcon.fill(Qt::transparent);
        {
            QPainter p(&withIcon);
            VeltoMark::paintMark(p, QRectF(0, 0, 64, 64), icon, Appearance::Light);
        }
        // Artwork reaches the straight edges and is trimmed at the rounded corners (radius 14.4).
        QVERIFY(near(pixel(withIcon, QPoint(32, 1)), QColor(200, 30, 30), 40));
        // If the whole icon were scaled into the square, its margin would take up 100 * 64 / 1024,
        // about 6 pixels, and these points one pixel from the edge would be transparent. The
        // tolerance of 40 allows for softened edges while still ruling that out.
        QVERIFY(near(pixel(withIcon, QPoint(1, 32)), QColor(200, 30, 30), 40));
        QVERIFY(near(pixel(withIcon, QPoint(32, 32)), QColor(200, 30, 30)));
        QCOMPARE(qAlpha(withIcon.pixel(0, 0)), 0);

        QImage tile(64, 64, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            QPainter p(&tile);
            VeltoMark::paintMark(p, QRectF(0, 0, 64, 64), std::nullopt, Appearance::Light);
        }
        QCOMPARE(qAlpha(tile.pixel(0, 0)), 0);
        // The point is near the gradient's start yet inside the curve: about 10 pixels from the
        // corner's centre at (14.4, 14.4), less than the radius.
        const QColor topLeft = pixel(tile, QPoint(12, 4)); // gradient starts at the aurora cyan
        // Only the order of the channels is checked, since the gradient has already moved a little
        // away from its first colour here.
        QVERIFY2(topLeft.blue() > topLeft.red() && topLeft.green() > topLeft.red(), qPrintable(describe(topLeft)));
        // The application's own icon, as every mark draws it.
        const auto shipped = VeltoMarkAsset::image();
        // With an empty image paintMark draws the gradient tile, so without this check a missing
        // icon would merely look like a second tile on the sheet.
        QVERIFY2(shipped, "the application carries no icon image");
        {
            QPainter p(&sheet);
            p.drawImage(QPoint(10, 10), withIcon);
            p.drawImage(QPoint(84, 10), tile);
            VeltoMark::paintMark(p, QRectF(158, 10, 64, 64), shipped, Appearance::Light);
        }
        QVERIFY(sheet.save(artifactPath(QStringLiteral("design-marks.png"))));
    }

    // Every symbol of the table draws, at glyph sizes and large; an unknown name draws nothing.
    void everySymbolDraws()
    {
        const QStringList names = VeltoSymbols::names();
        // Two known names show that the table isn't empty; with an empty one the loop below would
        // pass without checking a thing.
        QVERIFY(names.contains(QStringLiteral("doc.on.doc")));
        QVERIFY(names.contains(QStringLiteral("info.circle.fill")));
        const int cell = 64;
        // Four cells to a row, with the number of rows rounded up: 9 names give (9 + 3) / 4 = 3
        // rows, 192 pixels high.
        QImage sheet(QSize(cell * 4, cell * int((names.size() + 3) / 4)), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter sheetPainter(&sheet);
        const QColor ink = VeltoTheme::textPrimary().resolve(Appearance::Light);
        for (int i = 0; i < names.size(); ++i) {
            QImage glyph(QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
            glyph.fill(Qt::transparent);
            {
                QPainter p(&glyph);
                QVERIFY2(VeltoSymbols::paint(p, names[i], QRectF(0, 0, 16, 16), ink), qPrintable(names[i]));
            }
            // Counts the pixels that are more than half opaque. The glyph starts out transparent,
            // so only the symbol's own ink counts, and more than 8 of the 256 pixels must have it.
            // This catches a symbol that reports success but leaves almost no mark.
            int inked = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    inked += qAlpha(glyph.pixel(x, y)) > 128 ? 1 : 0;
            QVERIFY2(inked > 8, qPrintable(names[i]));
            // Symbol 5 falls in column 1, row 1, so its box starts at (72, 68). Its caption begins
            // 2 pixels below the box and ends 58 pixels down the 64-pixel cell, clear of the next
            // row.
            const QRectF box((i % 4) * cell + 8, (i / 4) * cell + 4, 40, 40);
            VeltoSymbols::paint(sheetPainter, names[i], box, ink, QFont::Medium);
            sheetPainter.setFont(VeltoTypography::systemFont(7, QFont::Normal));
            sheetPainter.setPen(ink);
            sheetPainter.drawText(QRectF(box.left() - 8, box.bottom() + 2, cell, 12), Qt::AlignHCenter,
                                  names[i].left(16));
        }
        // This painter stays open through the whole loop, so it must be ended by hand before the
        // sheet is saved.
        sheetPainter.end();
        QVERIFY(sheet.save(artifactPath(QStringLiteral("design-symbols.png"))));

        QImage blank(QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QPainter p(&blank);
        // paint reports an unknown name by returning false, and contains has to agree with it.
        QVERIFY(!VeltoSymbols::paint(p, QStringLiteral("no.such.symbol"), QRectF(0, 0, 16, 16), ink));
        QVERIFY(!VeltoSymbols::contains(QStringLiteral("no.such.symbol")));
    }
};

// The Q_OBJECT class is defined in this source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestDesignRender)
#include "tst_DesignRender.moc"
