// Renders a settings page built from the design system's controls, in both appearances, to PNG
// files in $VELTORA_TEST_ARTIFACTS, and checks the pixels that show the theme was followed.
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/KeycapBadge.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSettings.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTest>

using VeltoTheme::Appearance;

namespace {

using TestFiles::artifactPath;

// Adding a widget to the layout makes it a child of the returned widget, which itself has no
// parent, so the caller must hand the result to something that takes it in.
QWidget* hbox(std::initializer_list<QWidget*> widgets, int spacing = 8)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    // Zero margins keep the row flush with the settings row around it, so only `spacing` separates
    // the widgets.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* child : widgets)
        row->addWidget(child);
    // The stretch takes the spare width at the end. Without it the layout would spread that width
    // among the widgets or the gaps between them.
    row->addStretch();
    return w;
}

// Blends `top` onto `bottom` by the alpha of `top` and returns an opaque colour; the alpha of
// `bottom` is ignored. Black at 0.08 over white gives 0 * 0.08 + 1 * 0.92 = 0.92 in each channel,
// about 235 of 255.
QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)), float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The tolerance counts 8-bit steps and applies to each channel on its own, so it absorbs the
// rounding of a blend. With the default of 2, a red of 235 matches 237 but not 238. Alpha is not
// compared.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Gives a failed banner check the colour that was really seen, since QVERIFY2 prints only the text
// it is handed.
QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// One data-driven test builds the same page once for each appearance, saves the picture, then
// samples single pixels of that same picture. The widgets read at the end (`banners`, `view` and
// `copy`) are kept in locals while the page is put together.
class TestSettingsRender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsPage_data()
    {
        // The row names only label the test output. The body derives the PNG suffix from the
        // appearance itself, so renaming a row does not rename a file.
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }

    void settingsPage()
    {
        QFETCH(Appearance, appearance);
        VeltoSettingsPage page;
        // The pixel checks below resolve the theme colours for this same appearance, so the page
        // has to be forced to it whatever the desktop uses.
        VeltoTheme::setForcedAppearance(&page, appearance);

        auto* general = new VeltoSettingsSection(QStringLiteral("General"));
        auto* theme = new VeltoSegmentedControl({QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")},
                                                QStringLiteral("light"),
                                                [](const QVariant& v) {
                                                    const QString s = v.toString();
                                                    // Any value other than "system" and "light" is
                                                    // labelled "Dark", so a fourth value added to the
                                                    // list above would need a branch of its own.
                                                    return s == QLatin1String("system") ? QStringLiteral("System")
                                                           : s == QLatin1String("light") ? QStringLiteral("Light")
                                                                                         : QStringLiteral("Dark");
                                                },
                                                true, false);
        general->addRow(new VeltoSettingsRow(QStringLiteral("Appearance"), std::nullopt, theme));
        general->addRow(new VeltoSettingsRow(
            QStringLiteral("Panel opacity"),
            QStringLiteral("How much of the desktop shows through floating panels. Text always stays fully opaque."),
            new VeltoButton(VeltoSecondaryButtonStyle{true}, QStringLiteral("Reset"))));
        // The detail text is an empty string here, while the "Appearance" row passes nullopt and
        // the opacity row a long sentence, so all three forms are laid out.
        general->addRow(new VeltoSettingsRow(QStringLiteral("Translate after a double copy"), QString(),
                                             new VeltoButton(VeltoPrimaryButtonStyle{true}, QStringLiteral("Turn on"))));
        page.addSection(general);

        auto* display = new VeltoSettingsSection(QStringLiteral("Result display"));
        // The value 1 is chosen at the start, and it is also the index of the segment whose plate
        // is sampled at the end; the two must change together.
        auto* view = new VeltoSegmentedControl({0, 1, 2}, 1,
                                               [](const QVariant& v) {
                                                   static const QStringList names{QStringLiteral("Bilingual"),
                                                                                  QStringLiteral("Translation only"),
                                                                                  QStringLiteral("Source only")};
                                                   // QStringList::value returns an empty string for an
                                                   // index outside the list instead of asserting. The
                                                   // chosen value 1 gives "Translation only".
                                                   return names.value(v.toInt());
                                               },
                                               false, true);
        display->addRow(view);
        page.addSection(display);

        auto* shortcuts = new VeltoSettingsSection(QStringLiteral("Shortcuts"));
        shortcuts->addRow(new VeltoSettingsRow(QStringLiteral("Translate selection"), std::nullopt,
                                               new KeycapBadge(QStringLiteral("Ctrl+Shift+T"))));
        shortcuts->addRow(new VeltoSettingsRow(QStringLiteral("Open the input composer"),
                                               QStringLiteral("Works in any text field of another application."),
                                               new KeycapBadge(QStringLiteral("Alt+Space"))));
        page.addSection(shortcuts);

        QList<VeltoInlineBanner*> banners;
        // std::pair turns each string literal into a const char*, so the entries share one type
        // despite their different lengths. The braced list needs that for its own type to be
        // deduced.
        for (auto [tone, text] : {std::pair{VeltoInlineBanner::Tone::Info, "Translations are cached on this computer."},
                                  std::pair{VeltoInlineBanner::Tone::Warning,
                                            "Accessibility access is off, so text selected in other applications "
                                            "cannot be read. Turn it on in the desktop settings, then try again."},
                                  std::pair{VeltoInlineBanner::Tone::Success, "The model passed the vision test."},
                                  std::pair{VeltoInlineBanner::Tone::Danger, "The API key was rejected (401)."}}) {
            auto* banner = new VeltoInlineBanner(tone, QString::fromUtf8(text));
            banners.append(banner);
            page.addSection(banner);
        }

        auto* buttons = new VeltoSettingsSection;
        auto* disabled = new VeltoButton(VeltoPrimaryButtonStyle{}, QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        // `pin` and `speak` differ in the first style flag as well as in their symbol, so both
        // states of an icon button are in the picture.
        auto* pin = new VeltoButton(IconButtonStyle{true, 28, 7});
        pin->setSymbol(QStringLiteral("pin.fill"));
        auto* speak = new VeltoButton(IconButtonStyle{false, 28, 7});
        speak->setSymbol(QStringLiteral("speaker.wave.2"));
        auto* hover = new VeltoButton(HoverButtonStyle{true, 6, VeltoTheme::accent()}, QStringLiteral("Selected"));
        hover->setLabelInsets(QMarginsF(8, 5, 8, 5));
        auto* copy = new CopyActionButton(QStringLiteral("Copy"), QStringLiteral("Copied"), QStringLiteral("doc.on.doc"),
                                          CopyActionButton::Style::HoverChip, VeltoTypography::caption(),
                                          [] { return QStringLiteral("copied text"); });
        buttons->addRow(hbox({new VeltoButton(VeltoPrimaryButtonStyle{}, QStringLiteral("Translate")),
                              new VeltoButton(VeltoSecondaryButtonStyle{}, QStringLiteral("Cancel")), disabled, pin, speak,
                              hover, copy}));
        page.addSection(buttons);

        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The copy is made before the picture is taken, so the button is captured after its action
        // ran.
        copy->performCopy();
        // Waits until the look on screen has reached the look the button is heading for. A picture
        // taken earlier could catch a state in between and differ from run to run.
        QTRY_COMPARE(qobject_cast<VeltoButton*>(copy->button())->displayedLook(),
                     qobject_cast<VeltoButton*>(copy->button())->targetLook());
        QWidget* canvas = page.widget();
        // The page is only 400 high, so its inner widget is grown to the height its width calls
        // for; the picture then holds the whole content and not just a part.
        canvas->resize(canvas->width(), canvas->heightForWidth(canvas->width()));
        // Lets the pending layout work run, so the child positions used for sampling are those
        // drawn in the picture.
        QApplication::processEvents();
        const QImage image = canvas->grab().toImage();
        const QString suffix = appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(image.save(artifactPath(QStringLiteral("design-settings-%1.png").arg(suffix))));

        // Maps a point inside a widget to the canvas, whose coordinates serve directly as image
        // coordinates. That holds while one logical pixel is one image pixel.
        auto pixel = [&](QWidget* w, QPoint at) { return QColor::fromRgb(image.pixel(w->mapTo(canvas, at))); };
        const QColor canvasColor = VeltoTheme::canvas().resolve(appearance);
        QVERIFY(near(QColor::fromRgb(image.pixel(4, 4)), canvasColor));
        // Each banner is its tone's wash over the canvas.
        for (VeltoInlineBanner* banner : banners) {
            // The 0.08 has to equal the opacity the banner paints its wash with. The wash is
            // blended by hand because the picture holds only the finished, opaque colour.
            const QColor wash = VeltoTheme::withOpacity(VeltoInlineBanner::toneColor(banner->tone()).resolve(appearance), 0.08);
            // The sample lies 6 pixels in from the right edge at half height. It has to hit bare
            // background, because a pixel of text or border would fail the comparison.
            const QColor seen = pixel(banner, QPoint(banner->width() - 6, banner->height() / 2));
            QVERIFY2(near(seen, over(wash, canvasColor)), qPrintable(describe(seen)));
        }
        // The chosen segment is a card-surface plate on the muted track.
        QWidget* chosen = view->segment(1);
        QVERIFY(near(pixel(chosen, QPoint(4, chosen->height() / 2)), VeltoTheme::cardSurface().resolve(appearance)));
        // This point is one pixel below the control's top edge, where the track should show and
        // not the plate. It is allowed 12 steps per channel instead of 2.
        QVERIFY(near(pixel(view, QPoint(view->width() / 2, 1)), VeltoTheme::surfaceMuted().resolve(appearance), 12));
    }
};

// Widgets need a QApplication, which this macro creates before it runs the test. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsRender)
#include "tst_SettingsRender.moc"
