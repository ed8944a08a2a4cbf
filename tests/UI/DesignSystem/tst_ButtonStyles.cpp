// The state-to-colour rules of the six button styles, and the button widget that draws them:
// its hit shape, the hover and press states it feeds the style, and labels that never truncate.
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoButtonStyles.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using VeltoTheme::Appearance;

// Registers the three types with Qt's meta-type system, so that the data table can store them in
// its columns and QFETCH can read them back.
Q_DECLARE_METATYPE(ButtonStyle)
Q_DECLARE_METATYPE(ButtonState)
Q_DECLARE_METATYPE(ButtonLook)

namespace {

// A colour of the tables: a named colour at an opacity, or nothing (transparent, or no colour of
// the style's own for a label).
struct Ink {
    // Null stands for no colour. Otherwise this is only a borrowed address, so the colour given to
    // ink() must outlive the table that uses it.
    const VeltoTheme::DynamicColor* color = nullptr;
    double opacity = 1.0;
};

Ink ink(const VeltoTheme::DynamicColor& color, double opacity = 1.0)
{
    return Ink{&color, opacity};
}

const Ink none{};

// A missing colour resolves differently by role: an invalid QColor for a label, meaning the style
// sets none, and transparent for a fill or border. The two do not compare equal, so passing the
// wrong flag would fail rows such as "menu rest".
QColor resolve(const Ink& i, Appearance a, bool label)
{
    if (!i.color)
        return label ? QColor() : QColor(Qt::transparent);
    return VeltoTheme::withOpacity(i.color->resolve(a), i.opacity);
}

// Three decimals of alpha keep close opacities apart in failure messages, such as the 0.07 of a
// hovered hover button and the 0.075 of a hovered menu row.
QString describe(const QColor& c)
{
    if (!c.isValid())
        return QStringLiteral("(none)");
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QString describe(const ButtonLook& l)
{
    return QStringLiteral("fg %1 bg %2 border %3 scale %4")
        .arg(describe(l.foreground), describe(l.background), describe(l.border))
        .arg(l.scale);
}

// The order is enabled, hovered, pressed, so st(false, true, true) is a disabled button that is
// still hovered and pressed.
ButtonState st(bool enabled, bool hovered, bool pressed)
{
    return ButtonState{enabled, hovered, pressed};
}

} // namespace

class TestButtonStyles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colourByState_data()
    {
        QTest::addColumn<ButtonStyle>("style");
        QTest::addColumn<ButtonState>("state");
        QTest::addColumn<ButtonLook>("expected");

        const auto& primary = SystemColors::label();
        const auto& secondary = SystemColors::secondaryLabel();
        const auto& green = SystemColors::green();
        const auto& accent = VeltoTheme::accent();

        // Rows that leave out the last two fields expect a transparent border and a scale of 1.0,
        // so only the card and secondary rows name a border and only the pressed cards a scale.
        struct Row {
            const char* name;
            ButtonStyle style;
            ButtonState state;
            Ink foreground;
            Ink background;
            Ink border = none;
            double scale = 1.0;
        };
        // The first flag is the selected state, and the colour is the tint that selected rows
        // expect for both label and fill.
        const HoverButtonStyle hover{false, 6, green};
        const HoverButtonStyle hoverSelected{true, 6, green};
        const IconButtonStyle icon{false, 28, 7};
        const IconButtonStyle iconActive{true, 28, 7};
        // Rows with hovered and pressed both set fix which one wins: a pressed icon button expects
        // 0.13, not the 0.08 of hovering. Disabled rows keep those flags set to show whether the
        // style ignores them, as the primary button does with its fixed 0.45, or follows them, as
        // the secondary button does with its fill.
        const std::vector<Row> rows{
            // Hover button: the tint only when selected; pressing wins over hovering.
            {"hover rest", hover, st(true, false, false), ink(primary), none},
            {"hover hovered", hover, st(true, true, false), ink(primary), ink(primary, 0.07)},
            {"hover pressed over hovered", hover, st(true, true, true), ink(primary), ink(primary, 0.11)},
            {"hover selected", hoverSelected, st(true, false, false), ink(green), ink(green, 0.14)},
            {"hover selected hovered", hoverSelected, st(true, true, false), ink(green), ink(green, 0.18)},
            {"hover selected pressed over hovered", hoverSelected, st(true, true, true), ink(green), ink(green, 0.22)},
            {"hover disabled, hovered and pressed", hover, st(false, true, true), ink(secondary, 0.6), none},
            {"hover disabled selected", hoverSelected, st(false, true, true), ink(secondary, 0.6), ink(primary, 0.05)},
            // Icon button.
            {"icon rest", icon, st(true, false, false), ink(secondary), none},
            {"icon hovered", icon, st(true, true, false), ink(primary), ink(primary, 0.08)},
            {"icon pressed over hovered", icon, st(true, true, true), ink(primary), ink(primary, 0.13)},
            {"icon active", iconActive, st(true, false, false), ink(accent), ink(accent, 0.12)},
            {"icon active hovered", iconActive, st(true, true, false), ink(accent), ink(accent, 0.18)},
            {"icon active pressed over hovered", iconActive, st(true, true, true), ink(accent), ink(accent, 0.22)},
            {"icon disabled hovered shows secondary", icon, st(false, true, true), ink(secondary), none},
            {"icon disabled active keeps accent, no fill", iconActive, st(false, true, true), ink(accent), none},
            // Menu row: no label colour, no disabled look.
            {"menu rest", MenuRowButtonStyle{}, st(true, false, false), none, none},
            {"menu hovered", MenuRowButtonStyle{}, st(true, true, false), none, ink(primary, 0.075)},
            {"menu pressed over hovered", MenuRowButtonStyle{}, st(true, true, true), none, ink(primary, 0.12)},
            {"menu disabled looks enabled", MenuRowButtonStyle{}, st(false, true, false), none, ink(primary, 0.075)},
            // Interactive card: fill and edge on hover, shrink while pressed.
            {"card rest", InteractiveCardButtonStyle{12}, st(true, false, false), none, none},
            {"card hovered", InteractiveCardButtonStyle{12}, st(true, true, false), none, ink(primary, 0.025),
             ink(accent, 0.5)},
            {"card pressed and hovered", InteractiveCardButtonStyle{12}, st(true, true, true), none,
             ink(primary, 0.025), ink(accent, 0.5), 0.99},
            {"card pressed off the card", InteractiveCardButtonStyle{12}, st(true, false, true), none, none, none, 0.99},
            {"card disabled looks enabled", InteractiveCardButtonStyle{12}, st(false, true, false), none,
             ink(primary, 0.025), ink(accent, 0.5)},
            // Primary.
            {"primary rest", VeltoPrimaryButtonStyle{}, st(true, false, false), ink(VeltoTheme::onAccent()), ink(accent)},
            {"primary hovered", VeltoPrimaryButtonStyle{}, st(true, true, false), ink(VeltoTheme::onAccent()),
             ink(accent, 0.92)},
            {"primary pressed over hovered", VeltoPrimaryButtonStyle{true}, st(true, true, true),
             ink(VeltoTheme::onAccent()), ink(accent, 0.85)},
            {"primary disabled, hovered and pressed", VeltoPrimaryButtonStyle{}, st(false, true, true),
             ink(VeltoTheme::onAccent(), 0.72), ink(accent, 0.45)},
            // Secondary: the fill follows hover and press even when disabled; the edge does not.
            {"secondary rest", VeltoSecondaryButtonStyle{}, st(true, false, false), ink(VeltoTheme::textPrimary()),
             ink(VeltoTheme::cardSurface()), ink(VeltoTheme::hairline())},
            {"secondary hovered", VeltoSecondaryButtonStyle{}, st(true, true, false), ink(VeltoTheme::textPrimary()),
             ink(VeltoTheme::surfaceMuted(), 0.7), ink(accent, 0.45)},
            {"secondary pressed over hovered", VeltoSecondaryButtonStyle{}, st(true, true, true),
             ink(VeltoTheme::textPrimary()), ink(VeltoTheme::surfaceMuted()), ink(accent, 0.45)},
            {"secondary disabled hovered", VeltoSecondaryButtonStyle{}, st(false, true, false),
             ink(VeltoTheme::textTertiary()), ink(VeltoTheme::surfaceMuted(), 0.7), ink(VeltoTheme::hairline())},
            {"secondary disabled pressed", VeltoSecondaryButtonStyle{true}, st(false, true, true),
             ink(VeltoTheme::textTertiary()), ink(VeltoTheme::surfaceMuted()), ink(VeltoTheme::hairline())},
        };
        // Each of the 34 rows is resolved once per appearance, which makes 68 test cases.
        for (Appearance a : {Appearance::Light, Appearance::Dark}) {
            for (const Row& row : rows) {
                ButtonLook expected;
                // Only the foreground is resolved as a label, so "none" becomes an invalid colour
                // here and a transparent one in the two lines below.
                expected.foreground = resolve(row.foreground, a, true);
                expected.background = resolve(row.background, a, false);
                expected.border = resolve(row.border, a, false);
                expected.scale = row.scale;
                // The prefix is more than a label: colourByState() reads the appearance back from
                // it. With another wording the dark rows would be drawn as light and compared with
                // dark colours.
                QTest::addRow("%s: %s", a == Appearance::Dark ? "dark" : "light", row.name)
                    << row.style << row.state << expected;
            }
        }
    }

    void colourByState()
    {
        QFETCH(ButtonStyle, style);
        QFETCH(ButtonState, state);
        QFETCH(ButtonLook, expected);
        // The appearance has no column of its own. Any tag that does not start with "dark" counts
        // as light.
        const Appearance appearance = QByteArray(QTest::currentDataTag()).startsWith("dark") ? Appearance::Dark
                                                                                               : Appearance::Light;
        // Calls the rule directly, without a widget, so neither animation nor pointer position can
        // affect the result.
        const ButtonLook look = lookOf(style, state, appearance);
        QVERIFY2(look == expected, qPrintable(describe(look) + QStringLiteral(" != ") + describe(expected)));
    }

    // The whole rounded rectangle takes clicks, its transparent parts included; the corners
    // outside the rounding do not.
    void clicksTakeTheRoundedShape()
    {
        QWidget window;
        auto* button = new VeltoButton(HoverButtonStyle{false, 10, VeltoTheme::accent()}, QStringLiteral("Paste"),
                                       &window);
        // The fixed size makes the click points below meaningful: with a radius of 10, the corner
        // arcs are centred at (10, 10), (110, 10), (10, 30) and (110, 30).
        button->setFixedSize(120, 40);
        window.resize(160, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // Where the pointer happens to be when the window appears is no part of the test.
        QTest::mouseMove(button, QPoint(60, 20));
        // Moving onto the button and then off it makes the pointer really leave, so the hover
        // state settles at false wherever the pointer was before.
        QTest::mouseMove(&window, QPoint(150, 70));
        QTRY_VERIFY(!button->isHovered());
        // Confirms that the button has no fill at this point, so the clicks that follow test the
        // shape and not the painted area.
        QCOMPARE(button->targetLook().background, QColor(Qt::transparent));
        // Both points lie close to an edge but between the corners, at half the height and half
        // the width, so the rounding does not cut them off.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 20));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 1));
        QCOMPARE(clicked.count(), 2);
        // (1, 1) is 9 pixels from the arc's centre at (10, 10) in each direction, about 12.7 in
        // all and so beyond the radius of 10. (119, 39) is the same distance from (110, 30). The
        // count must therefore stay at 2.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(119, 39));
        QCOMPARE(clicked.count(), 2);
    }

    // The widget hands the style the pointer's presence, the press and the enabled flag, and
    // eases into the new look.
    void stateFollowsThePointer()
    {
        QWidget window;
        auto* button = new VeltoButton(VeltoPrimaryButtonStyle{}, QStringLiteral("Translate"), &window);
        button->move(20, 20);
        // Pins the button to the appearance that the expected looks are computed for, so the
        // desktop's own light or dark setting cannot change the outcome.
        VeltoTheme::setForcedAppearance(&window, Appearance::Dark);
        window.resize(200, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The expected look comes from the same lookOf() that colourByState() checks against the
        // table. This test therefore covers only which state the widget passes on and when, not
        // the colours themselves.
        const auto expect = [&](ButtonState s) { return lookOf(VeltoPrimaryButtonStyle{}, s, Appearance::Dark); };
        // Enters and leaves once to start from a known state without hover, wherever the real
        // pointer is.
        QTest::mouseMove(button, button->rect().center());
        QTest::mouseMove(&window, QPoint(190, 70));
        QTRY_VERIFY(!button->isHovered());
        QCOMPARE(button->targetLook(), expect(st(true, false, false)));

        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->isHovered());
        // The target look must change together with the hover state, so it is compared at once.
        // The displayed look eases towards it and is polled for on the next line.
        QCOMPARE(button->targetLook(), expect(st(true, true, false)));
        QTRY_COMPARE(button->displayedLook(), expect(st(true, true, false)));

        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(button->targetLook(), expect(st(true, true, true)));
        // The pointer is still inside when the button is released, so the look returns to hovered
        // and not to rest.
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(button->targetLook(), expect(st(true, true, false)));

        button->setEnabled(false);
        // There is no polling here: disabling must show its look at once instead of easing into
        // it. The hovered flag stays set in the expected state because the pointer has not moved.
        QCOMPARE(button->displayedLook(), expect(st(false, true, false)));

        button->setEnabled(true);
        // The pointer leaves only after the button is enabled again, so the last comparison covers
        // a normal eased return to rest.
        QTest::mouseMove(&window, QPoint(190, 70));
        QTRY_VERIFY(!button->isHovered());
        QTRY_COMPARE(button->displayedLook(), expect(st(true, false, false)));
    }

    // Text buttons keep their label whole on one line, in the control font, with their insets
    // and minimum heights, however little room a layout offers.
    void textButtonsNeverTruncate_data()
    {
        QTest::addColumn<bool>("compact");
        // The inset is per side and counts twice in the width: a regular button needs 28 pixels
        // beyond its text and a compact one 22.
        QTest::addColumn<int>("inset");
        QTest::addColumn<int>("minimumHeight");
        QTest::newRow("regular") << false << 14 << 32;
        QTest::newRow("compact") << true << 11 << 28;
    }

    void textButtonsNeverTruncate()
    {
        QFETCH(bool, compact);
        QFETCH(int, inset);
        QFETCH(int, minimumHeight);
        const QString text = QStringLiteral("Replace the selection in the original application");
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        // The buttons are created without a parent. Adding them to the window's layout makes them
        // children of the window, which deletes them at the end of the test.
        auto* primary = new VeltoButton(VeltoPrimaryButtonStyle{compact}, text);
        auto* secondary = new VeltoButton(VeltoSecondaryButtonStyle{compact}, text);
        row->addWidget(primary);
        row->addWidget(secondary);
        // The requested width is far below what even one of the two labels needs, so a button that
        // gave way to its layout would come out too narrow.
        window.resize(120, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Measured from the control font and not asked of the button, so a button that set its
        // label in a larger font or miscounted its insets can be caught.
        const double textWidth = QFontMetricsF(VeltoTypography::control()).horizontalAdvance(text);
        for (VeltoButton* b : {primary, secondary}) {
            // The width is a lower bound because a layout may stretch a button, while the height
            // below must match exactly.
            QVERIFY2(b->width() >= textWidth + 2 * inset, qPrintable(QString::number(b->width())));
            QCOMPARE(b->height(), minimumHeight);
        }
    }
};

QTEST_MAIN(TestButtonStyles)
#include "tst_ButtonStyles.moc"
