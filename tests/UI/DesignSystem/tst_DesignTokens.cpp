// The design tables (colours in both appearances, type sizes per interface language, the panel
// opacity rule) and the geometry of the building blocks made from them.
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoGlyphBadge.h"
#include "UI/DesignSystem/PanelOpacity.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using VeltoTheme::Appearance;
using VeltoTheme::Components;
using VeltoTypography::Role;

// Lets the test tables hold these types in their columns and QFETCH read them back. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Components)
Q_DECLARE_METATYPE(Role)

namespace {

// Searches the theme's own table by name and returns null when the name isn't there, which callers
// must check before using the result.
const VeltoTheme::DynamicColor* colorNamed(const QString& name)
{
    for (const auto& entry : VeltoTheme::allColors()) {
        if (name == QLatin1String(entry.name))
            return entry.color;
    }
    return nullptr;
}

// The limit of 1/4096, about 0.00024, is finer than an 8-bit channel. A green of 0.329 rounded to
// 84/255 = 0.3294 would be off by 0.0004 and fail, so the test notices colours that lose precision
// on their way into QColor.
bool sameColor(const QColor& color, const Components& c)
{
    const double eps = 1.0 / 4096;
    return std::abs(color.redF() - c.red) < eps && std::abs(color.greenF() - c.green) < eps
           && std::abs(color.blueF() - c.blue) < eps && std::abs(color.alphaF() - c.alpha) < eps;
}

// Counts paints, to see that a widget redraws.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false passes the event on, so the watched widget still paints. Only the object the
    // filter is installed on is counted, not its children.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Content of a known size, so that whatever a card's size hint adds to 100 by 40 must be its
// padding.
class FixedContent : public QWidget {
public:
    FixedContent() { setFixedSize(100, 40); }
};

} // namespace

// Most of these tests compare values and geometry without looking at pixels. The interface
// language, the standard user defaults and the application palette are shared by the whole
// process, so a test that changes one has to put it back, or later tests would start from
// different values.
class TestDesignTokens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, failed ones included, so a test
    // may switch the language and leave it switched.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void colorsInBothAppearances_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Components>("light");
        QTest::addColumn<Components>("dark");
        // The name serves both as the row's tag and as the key looked up in the theme's table, so
        // it must match the table's spelling exactly.
        auto row = [](const char* name, Components light, Components dark) {
            QTest::newRow(name) << QString::fromLatin1(name) << light << dark;
        };
        row("accent", {0.145, 0.329, 0.851, 1}, {0.569, 0.675, 1.0, 1});
        // The same red, green and blue as the accent, with only the alpha lowered: 0.09 in light
        // and 0.16 in dark.
        row("accentSoft", {0.145, 0.329, 0.851, 0.09}, {0.569, 0.675, 1.0, 0.16});
        row("onAccent", {1, 1, 1, 1}, {0.067, 0.102, 0.196, 1});
        row("auroraCyan", {0.039, 0.553, 0.722, 1}, {0.22, 0.741, 0.973, 1});
        row("auroraViolet", {0.388, 0.275, 0.898, 1}, {0.545, 0.482, 1.0, 1});
        row("canvas", {0.961, 0.969, 0.98, 1}, {0.067, 0.082, 0.125, 1});
        row("cardSurface", {1, 1, 1, 1}, {0.094, 0.118, 0.173, 1});
        row("surfaceMuted", {0.933, 0.949, 0.973, 1}, {0.125, 0.157, 0.227, 1});
        row("textSurface", {0.973, 0.98, 0.988, 1}, {0.078, 0.098, 0.149, 1});
        row("hairline", {0.886, 0.91, 0.941, 1}, {0.161, 0.2, 0.278, 1});
        row("textPrimary", {0.059, 0.09, 0.165, 1}, {0.945, 0.961, 0.976, 1});
        row("textSecondary", {0.322, 0.376, 0.459, 1}, {0.58, 0.639, 0.722, 1});
        row("textTertiary", {0.514, 0.569, 0.647, 1}, {0.392, 0.455, 0.545, 1});
        row("success", {0.086, 0.639, 0.29, 1}, {0.29, 0.871, 0.502, 1});
        row("warning", {0.851, 0.467, 0.024, 1}, {0.984, 0.749, 0.141, 1});
        row("danger", {0.863, 0.149, 0.149, 1}, {0.973, 0.443, 0.443, 1});
        // In light the shadow is the primary text colour at an alpha of 0.045; in dark it is black
        // at 0.28.
        row("subtleShadow", {0.059, 0.09, 0.165, 0.045}, {0, 0, 0, 0.28});
    }

    void colorsInBothAppearances()
    {
        QFETCH(QString, name);
        QFETCH(Components, light);
        QFETCH(Components, dark);
        const VeltoTheme::DynamicColor* color = colorNamed(name);
        QVERIFY2(color, qPrintable(name));
        // The stored components are compared first and the resolved QColor afterwards, so a
        // failure tells a wrong table entry from a wrong conversion or choice of appearance.
        QCOMPARE(color->light(), light);
        QCOMPARE(color->dark(), dark);
        QVERIFY(sameColor(color->resolve(Appearance::Light), light));
        QVERIFY(sameColor(color->resolve(Appearance::Dark), dark));
        // Nothing to match against draws the light member.
        QVERIFY(sameColor(color->resolve(std::nullopt), light));
        // The cast picks the overload that takes a widget; a null widget has no appearance to
        // offer either.
        QVERIFY(sameColor(color->resolve(static_cast<const QWidget*>(nullptr)), light));
    }

    // Matches the 17 rows above. A colour added to the theme fails here until the number is
    // raised, which is the moment to give it a row as well.
    void everyColorIsInTheTable() { QCOMPARE(VeltoTheme::allColors().size(), size_t(17)); }

    void appearanceIsAutomaticUnlessForced()
    {
        QWidget window;
        auto* child = new QWidget(&window);
        // Only the Window role is set, because the background colour is what the appearance is
        // judged by.
        auto paletteWith = [](QColor windowColor) {
            QPalette p;
            p.setColor(QPalette::Window, windowColor);
            return p;
        };
        window.setPalette(paletteWith(QColor(236, 236, 236)));
        // The child has no palette of its own yet and inherits the window's, so changing the
        // window is enough.
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Light);
        window.setPalette(paletteWith(QColor(30, 30, 30)));
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Dark);
        window.setPalette(paletteWith(Qt::black)); // a high-contrast dark theme is still dark
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Dark);

        // Forcing wins over the palette and reaches everything inside; lifting it goes back.
        VeltoTheme::setForcedAppearance(&window, Appearance::Light);
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Light);
        QVERIFY(sameColor(VeltoTheme::cardSurface().resolve(child), {1, 1, 1, 1}));
        // The nearest forced value wins: the child is dark although its window is forced to light.
        VeltoTheme::setForcedAppearance(child, Appearance::Dark);
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Dark);
        QVERIFY(sameColor(VeltoTheme::cardSurface().resolve(child), {0.094, 0.118, 0.173, 1}));
        // An empty value lifts the forcing. Both levels have to be lifted before the palette
        // decides again, since the window's setting also reaches the child.
        VeltoTheme::setForcedAppearance(child, std::nullopt);
        VeltoTheme::setForcedAppearance(&window, std::nullopt);
        window.setPalette(paletteWith(QColor(30, 30, 30)));
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Dark);

        // A child that lets its window show through (a style sheet's transparent background is
        // transparent black) says nothing: the window decides, and with no window the application.
        child->setPalette(paletteWith(Qt::transparent));
        // Judged by lightness alone, the child's transparent black would count as dark. Getting
        // Light here shows that a transparent colour is skipped and the window asked instead.
        window.setPalette(paletteWith(QColor(236, 236, 236)));
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Light);
        // Now neither widget gives an answer. The window's role was set explicitly, so the
        // application palette set below doesn't replace it and can only be reached as the last
        // resort.
        window.setPalette(paletteWith(Qt::transparent));
        const QPalette before = QApplication::palette();
        QApplication::setPalette(paletteWith(QColor(236, 236, 236)));
        QCOMPARE(VeltoTheme::appearanceOf(child), Appearance::Light);
        // The palette belongs to the whole application, so it goes back before other tests create
        // widgets.
        QApplication::setPalette(before);
    }

    void gradientsRunCornerToCornerAndFollowTheAppearance()
    {
        // The rectangle is neither square nor at the origin, so a gradient that ignored the offset
        // or used one side for both directions would fail. The line must run from (10, 20) to
        // (210, 120).
        const QRectF area(10, 20, 200, 100);
        const QLinearGradient wash = VeltoTheme::heroWash().resolve(area, Appearance::Light);
        QCOMPARE(wash.start(), area.topLeft());
        QCOMPARE(wash.finalStop(), area.bottomRight());
        const QGradientStops stops = wash.stops();
        QCOMPARE(stops.size(), 3);
        QCOMPARE(stops[0].first, 0.0);
        // The three stops are the light cyan, accent and violet of the colour table, each with its
        // own alpha: 0.12, 0.055 and 0.13. A change to one of those colours has to be made here
        // too.
        QVERIFY(sameColor(stops[0].second, {0.039, 0.553, 0.722, 0.12}));
        QCOMPARE(stops[1].first, 0.5);
        QVERIFY(sameColor(stops[1].second, {0.145, 0.329, 0.851, 0.055}));
        QCOMPARE(stops[2].first, 1.0);
        QVERIFY(sameColor(stops[2].second, {0.388, 0.275, 0.898, 0.13}));

        // The glass edge keeps the hairline as it is, in the dark appearance's values.
        const QGradientStops edge = VeltoTheme::glassEdge().resolvedStops(Appearance::Dark);
        QVERIFY(sameColor(edge[0].second, {0.22, 0.741, 0.973, 0.34}));
        QVERIFY(sameColor(edge[1].second, {0.161, 0.2, 0.278, 1}));
        QVERIFY(sameColor(edge[2].second, {0.545, 0.482, 1.0, 0.28}));
        // The plain gradient uses the accent at full strength in the middle, unlike the wash,
        // which thins it out.
        const QGradientStops fill = VeltoTheme::gradient().resolvedStops(Appearance::Dark);
        QVERIFY(sameColor(fill[1].second, {0.569, 0.675, 1.0, 1}));
    }

    void fontSizesFollowTheInterfaceLanguage_data()
    {
        // "larger" is the size for the four languages set in bigger type and "other" the size for
        // the rest. The gap runs from 0.5 to 1.5 depending on the role, so both sizes are written
        // out rather than worked out from one another.
        QTest::addColumn<Role>("role");
        QTest::addColumn<double>("larger");
        QTest::addColumn<double>("other");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("mono");
        QTest::newRow("pageTitle") << Role::PageTitle << 20.0 << 18.5 << int(QFont::DemiBold) << false;
        QTest::newRow("cardTitle") << Role::CardTitle << 15.0 << 14.0 << int(QFont::DemiBold) << false;
        QTest::newRow("sectionTitle") << Role::SectionTitle << 12.5 << 11.5 << int(QFont::DemiBold) << false;
        QTest::newRow("body") << Role::Body << 13.5 << 13.0 << int(QFont::Normal) << false;
        QTest::newRow("bodyMedium") << Role::BodyMedium << 13.5 << 13.0 << int(QFont::Medium) << false;
        QTest::newRow("control") << Role::Control << 13.0 << 12.5 << int(QFont::Medium) << false;
        QTest::newRow("caption") << Role::Caption << 12.0 << 11.5 << int(QFont::Normal) << false;
        QTest::newRow("micro") << Role::Micro << 11.0 << 10.5 << int(QFont::Medium) << false;
        QTest::newRow("mono") << Role::Mono << 12.5 << 12.0 << int(QFont::Normal) << true;
        QTest::newRow("monoCaption") << Role::MonoCaption << 11.0 << 10.5 << int(QFont::Medium) << true;
    }

    void fontSizesFollowTheInterfaceLanguage()
    {
        QFETCH(Role, role);
        QFETCH(double, larger);
        QFETCH(double, other);
        QFETCH(int, weight);
        QFETCH(bool, mono);
        // Codes are matched whole: "zh" without a script and "ja-JP" with a region get the
        // ordinary sizes, although "zh-Hans" and "ja" get the larger ones.
        const struct {
            const char* code;
            bool larger;
        } languages[] = {{"zh-Hans", true}, {"zh-Hant", true}, {"ja", true}, {"ko", true},
                         {"en", false}, {"zh", false}, {"ja-JP", false}, {"fr", false}};
        for (const auto& language : languages) {
            const QString code = QString::fromLatin1(language.code);
            const double expected = language.larger ? larger : other;
            QCOMPARE(VeltoTypography::pointSize(role, code), expected);
            const QFont font = VeltoTypography::font(role, code);
            // Read back from the finished font, so a size that is right in the table but lost
            // while the font is built also fails.
            QVERIFY2(std::abs(VeltoTypography::pixelSizeOf(font) - expected) < 1e-9, language.code);
            QCOMPARE(int(font.weight()), weight);
            QCOMPARE(font.fixedPitch(), mono);
        }
        // Painting on an image (96 dpi) gives the role's size in pixels.
        const QFont font = VeltoTypography::font(role, QStringLiteral("en"));
        QImage image(4, 4, QImage::Format_ARGB32);
        // This constructor gives the font the image's resolution instead of the screen's, so the
        // result doesn't depend on the display the test runs on.
        QFont onImage(font, &image);
        // A point is 1/72 inch. The control role's 12.5 pixels are 9.375 points at 96 dpi, and
        // 9.375 * 96 / 72 gives 12.5 again; 0.02 allows for rounding inside the font.
        QVERIFY(std::abs(onImage.pointSizeF() * image.logicalDpiY() / 72.0 - other) < 0.02);
    }

    void fontRolesReadTheLanguageOnEveryUse()
    {
        // The same call without a language has to give 11 and then 10.5, so a font kept from the
        // first call would be caught.
        Localization::setCurrentLanguage(QStringLiteral("ko"));
        QCOMPARE(VeltoTypography::pixelSizeOf(VeltoTypography::micro()), 11.0);
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(VeltoTypography::pixelSizeOf(VeltoTypography::micro()), 10.5);
        // The current language is English here, so the value for Japanese can only come from the
        // argument.
        QCOMPARE(WorkspaceHeading::lineSpacing(QStringLiteral("ja")), 3.0);
        QCOMPARE(WorkspaceHeading::lineSpacing(QStringLiteral("en")), 2.0);
    }

    void panelOpacityIsClamped_data()
    {
        // "stored" is the saved preference and "drawn" the opacity used for painting, which stays
        // between 0.65 and 1.
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("drawn");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("below the floor") << 0.4 << 0.65;
        QTest::newRow("zero") << 0.0 << 0.65;
        QTest::newRow("negative") << -2.0 << 0.65;
        QTest::newRow("floor") << 0.65 << 0.65;
        QTest::newRow("inside") << 0.8 << 0.8;
        QTest::newRow("full") << 1.0 << 1.0;
        QTest::newRow("above") << 1.3 << 1.0;
        // Every ordered comparison with NaN is false, so a plain clamp would hand it straight
        // through. It has to be caught separately and gives a full body, not the floor.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("infinite") << inf << 1.0;
        QTest::newRow("minus infinite") << -inf << 0.65;
    }

    void panelOpacityIsClamped()
    {
        QFETCH(double, stored);
        QFETCH(double, drawn);
        QCOMPARE(PanelOpacitySource::effectiveOpacity(stored), drawn);
    }

    void panelOpacityIsReadFromTheUserDefaults()
    {
        UserDefaults& defaults = UserDefaults::standard();
        const QString key = QString::fromLatin1(PanelOpacitySource::key);
        // The key is spelled out because saved preferences are found by it; under another name a
        // user's choice would no longer be read.
        QCOMPARE(key, QStringLiteral("qx.panelOpacity"));
        UserDefaultsPanelOpacitySource source;
        QSignalSpy changed(&source, &PanelOpacitySource::changed);

        // Starts from a missing value, which must read as 1.0.
        defaults.remove(key);
        QCOMPARE(source.storedValue(), 1.0);
        defaults.setValue(key, 0.4);
        QCOMPARE(source.storedValue(), 0.4); // stored without limits; drawing limits it
        QCOMPARE(PanelOpacitySource::effectiveOpacity(source.storedValue()), 0.65);
        // An integer counts as a number too, so the value needn't be stored as a double.
        defaults.setValue(key, 1);
        QCOMPARE(source.storedValue(), 1.0);
        defaults.setValue(key, QStringLiteral("0.7")); // not a number: missing
        QCOMPARE(source.storedValue(), 1.0);
        const int afterOwnKey = changed.count();
        // One signal for each of the three setValue calls. The last one counts although the value
        // read stays at 1.0, because the signal reports a change to the key, not to the resulting
        // opacity.
        QCOMPARE(afterOwnKey, 3);
        // The defaults hold other settings too, and a change to one of those must not make the
        // panels redraw.
        defaults.setValue(QStringLiteral("qx.somethingElse"), 2);
        QCOMPARE(changed.count(), afterOwnKey);
        // Leaves no stored opacity behind for whatever reads the shared defaults next.
        defaults.remove(key);
    }

    void shellRedrawsWhenThePreferenceChanges()
    {
        // The source is shared with the shell, so the test can go on changing it after handing it
        // over.
        auto source = std::make_shared<FixedPanelOpacitySource>(1.0);
        FloatingPanelShell shell(14);
        shell.setOpacitySource(source);
        shell.resize(200, 120);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QCOMPARE(shell.effectiveOpacity(), 1.0);
        PaintCounter counter;
        shell.installEventFilter(&counter);
        // Lets paints still waiting from show() arrive before the count is set to zero; otherwise
        // one of them could pass for the redraw being tested.
        QApplication::processEvents();
        counter.paints = 0;
        source->setValue(0.4);
        QCOMPARE(shell.effectiveOpacity(), 0.65);
        // The new opacity can be read at once, but the paint arrives through the event loop, so
        // this check keeps processing events until it comes or the wait runs out.
        QTRY_VERIFY(counter.paints > 0);
    }

    void shellHighlightSitsHalfAPointInside_data()
    {
        QTest::addColumn<double>("corner");
        QTest::addColumn<double>("highlight");
        QTest::newRow("14") << 14.0 << 13.5;
        QTest::newRow("12") << 12.0 << 11.5;
        QTest::newRow("0") << 0.0 << 0.0;
        // The radius is the corner less 0.5 and never below zero: 0.3 would give -0.2 and becomes
        // 0.
        QTest::newRow("0.3") << 0.3 << 0.0;
    }

    void shellHighlightSitsHalfAPointInside()
    {
        QFETCH(double, corner);
        QFETCH(double, highlight);
        QCOMPARE(FloatingPanelShell::highlightRadius(corner), highlight);
        // Half a unit is taken off every side, so 300 by 200 becomes 299 by 199. A line one unit
        // wide centred on this rectangle stays wholly inside the panel.
        QCOMPARE(FloatingPanelShell::highlightRect(QSizeF(300, 200)), QRectF(0.5, 0.5, 299, 199));
    }

    void cardsAddTheirPaddingOnEverySide()
    {
        std::unique_ptr<VeltoCard> card(veltoCard(new FixedContent, 16, 12));
        // Padding of 16 on both sides: 100 + 32 = 132 and 40 + 32 = 72. The last argument is the
        // corner radius and adds nothing to the size.
        QCOMPARE(card->sizeHint(), QSize(132, 72));
        QCOMPARE(card->cornerRadius(), 12.0);
        std::unique_ptr<VeltoCard> hero(veltoHeroCard(new FixedContent, 20, 16));
        // With a padding of 20 the same content gives 100 + 40 = 140 and 40 + 40 = 80.
        QCOMPARE(hero->sizeHint(), QSize(140, 80));
        QCOMPARE(hero->style(), VeltoCard::Style::Hero);
    }

    void continuousCornersStayInsideTheRectangle()
    {
        const QRectF rect(0, 0, 100, 60);
        const QPainterPath path = RoundedShape::continuous(rect, 12);
        // The curve must touch all four sides without bulging past them, so the bounds equal the
        // rectangle exactly.
        QCOMPARE(path.boundingRect(), rect);
        QVERIFY(path.contains(rect.center()));
        QVERIFY(path.contains(QPointF(50, 0.5)));
        // The corner's centre is at (12, 12), and (1, 1) is about 15.6 away from it, more than the
        // radius of 12. The next line checks the opposite corner, while the middle of the top edge
        // above stays inside.
        QVERIFY(!path.contains(QPointF(1, 1)));
        QVERIFY(!path.contains(QPointF(99, 59)));
        // A radius larger than the shape allows is limited, never folded over.
        const QPainterPath pill = RoundedShape::continuous(QRectF(0, 0, 40, 10), 50);
        // Half the shorter side is 5, so a radius of 50 can't fit. Matching bounds and a filled
        // centre show that the curves neither overshoot nor cross.
        QCOMPARE(pill.boundingRect(), QRectF(0, 0, 40, 10));
        QVERIFY(pill.contains(QPointF(20, 5)));
        // No radius: the plain rectangle.
        QVERIFY(RoundedShape::continuous(rect, 0).contains(QPointF(0.1, 0.1)));
        // A stroke inside the edge: half the line width in, the radius reduced by as much.
        QCOMPARE(RoundedShape::strokeInside(rect, 12, 1).boundingRect(), QRectF(0.5, 0.5, 99, 59));
    }

    void markIconLookupTakesTheFirstReadableLocation()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Saving an image doesn't create missing folders, so they have to exist first.
        QDir(dir.path()).mkpath(QStringLiteral("resources"));
        QDir(dir.path()).mkpath(QStringLiteral("other"));
        // The two files differ in colour, so one pixel tells which of them was loaded.
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QImage blue(8, 8, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QVERIFY(red.save(dir.filePath(QStringLiteral("resources/AppIcon.png"))));
        QVERIFY(blue.save(dir.filePath(QStringLiteral("other/AppIcon.png"))));
        QFile broken(dir.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not an image");
        // Closing writes the buffered text to disk, so the loader meets a file that exists but
        // isn't an image, a different case from a missing one.
        broken.close();

        // The icon compiled into the application comes first; the working directory's
        // resources/AppIcon.png is the last place looked.
        const QString previous = QDir::currentPath();
        // The working directory belongs to the whole process, so it is changed only while the list
        // is built. The last entry is opened after the switch back, so it must already hold the
        // full path.
        QDir::setCurrent(dir.path());
        const QStringList locations = VeltoMarkAsset::locations();
        QDir::setCurrent(previous);
        QCOMPARE(locations.size(), 3);
        QVERIFY(locations.first().startsWith(QLatin1String(":/")));
        QVERIFY(locations.last().endsWith(QLatin1String("/resources/AppIcon.png")));
        auto found = VeltoMarkAsset::loadFirst(locations);
        QVERIFY(found);
        // The test's own files are 8 by 8, so this size shows that the icon came from inside the
        // application.
        QCOMPARE(found->size(), QSize(1024, 1024));
        // Given alone, the last location is really read, and it yields the red file.
        found = VeltoMarkAsset::loadFirst({locations.last()});
        QVERIFY(found);
        QCOMPARE(found->pixelColor(0, 0), QColor(Qt::red));

        // An unreadable file is passed over; an earlier readable one wins.
        found = VeltoMarkAsset::loadFirst({dir.filePath(QStringLiteral("missing.png")), broken.fileName(),
                                           dir.filePath(QStringLiteral("other/AppIcon.png")), locations.last()});
        QVERIFY(found);
        // The missing and the broken file are passed over, and blue in third place wins over red
        // in fourth.
        QCOMPARE(found->pixelColor(0, 0), QColor(Qt::blue));
        // When no location can be read the result is empty, not a blank image.
        QVERIFY(!VeltoMarkAsset::loadFirst({broken.fileName()}));
    }

    void marksAndBadgesAreHiddenFromAssistiveTechnology()
    {
        QWidget window;
        auto* mark = new VeltoMark(40, &window);
        auto* badge = new VeltoGlyphBadge(QStringLiteral("doc.on.doc"), VeltoTheme::accent(), 30, &window);
        // An ordinary widget in the same window for comparison: it must be reported as visible, so
        // the marks are hidden by their own doing.
        auto* plain = new QWidget(&window);
        window.show();
        // A widget that isn't shown is reported as invisible anyway, so the window has to be up
        // for the check to mean something.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QWidget* decorative : {static_cast<QWidget*>(mark), static_cast<QWidget*>(badge)}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(decorative);
            QVERIFY(iface);
            QVERIFY(iface->state().invisible);
            QVERIFY(iface->text(QAccessible::Name).isEmpty());
        }
        QVERIFY(!QAccessible::queryAccessibleInterface(plain)->state().invisible);
        QCOMPARE(mark->size(), QSize(40, 40));
        QCOMPARE(badge->size(), QSize(30, 30));
    }

    void headingWrapsItsSubtitle()
    {
        WorkspaceHeading heading(QStringLiteral("EYEBROW"), QStringLiteral("Title"),
                                 QStringLiteral("A subtitle long enough to need several lines when the heading is narrow."));
        QVERIFY(heading.hasHeightForWidth());
        QCOMPARE(heading.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // At 2000 pixels the subtitle should fit on one line, which gives the height to compare
        // the wrapped text with.
        const int wide = heading.heightForWidth(2000);
        const int narrow = heading.heightForWidth(120);
        // The eyebrow and title are in both heights, so more than three times as tall can only
        // come from the subtitle wrapping onto many lines.
        QVERIFY2(narrow > 3 * wide, qPrintable(QStringLiteral("%1 vs %2").arg(narrow).arg(wide)));
        // Larger line spacing (and type) for Japanese makes the same text taller.
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        // The same heading is measured again without being rebuilt, so it has to read the language
        // each time. cleanup() sets it back to English.
        QVERIFY(heading.heightForWidth(120) > narrow);
    }
};

// Creates the QApplication that the widgets, palettes and accessibility queries above need before
// the first test runs.
QTEST_MAIN(TestDesignTokens)
#include "tst_DesignTokens.moc"
