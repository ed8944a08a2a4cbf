// The workspace renderer's choice of view and canvas for a surface name, and its canvas options.
#include "App/Render/RenderSurface.h"
#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Screen/RegionOCRController.h"

#include <QTest>

// QTest keeps data columns by meta type, so declaring the enum here lets addColumn and QFETCH name
// RenderSurface::View as a column type.
Q_DECLARE_METATYPE(RenderSurface::View)

class TestSurfaceTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before rows() and then runs rows() once per newRow. Values are streamed in
    // the order of the addColumn calls, so a new row must give name, row, view and size in that
    // order and with matching types.
    void rows_data()
    {
        using View = RenderSurface::View;
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<RenderSurface::View>("view");
        QTest::addColumn<QSizeF>("size");

        // Row 18 with the 1140 by 850 workbench is the fallback. The names below that match
        // nothing else, such as menu-long, settings-xyz and permission-automation, expect the same
        // three values.
        QTest::newRow("default") << "home" << 18 << View::workbench << QSizeF(1140, 850);
        // This name also begins with live-caption, the name of the live pane, so the caption bar
        // has to win over the pane. Both carry row 1: the row number alone does not tell the views
        // apart, which is why view and size are compared too.
        QTest::newRow("caption bar") << "live-caption-bar-draft" << 1 << View::captionsBar << QSizeF(820, 240);
        QTest::newRow("caption bar, words joined") << "live-caption-draftbar" << 1 << View::captionsBar << QSizeF(820, 240);
        QTest::newRow("live pane") << "live-caption" << 1 << View::livePane << QSizeF(1000, 850);
        // The word narrow counts even when another word follows it: the width drops from 1000 to
        // 620 while the height stays 850.
        QTest::newRow("live pane narrow") << "live-caption-narrow-same" << 1 << View::livePane << QSizeF(620, 850);
        QTest::newRow("live failure") << "live-failed" << 2 << View::liveFailure << QSizeF(1000, 850);
        QTest::newRow("live failure narrow") << "live-failed-narrow" << 2 << View::liveFailure << QSizeF(620, 850);
        QTest::newRow("pet") << "capsule" << 5 << View::capsule << QSizeF(260, 120);
        // The three capsule names share row and view and differ in size alone: 260 by 120 for the
        // pet, 62 by 160 for the pill and 368 by 330 once expanded, with a trailing state word
        // changing nothing.
        QTest::newRow("pill") << "capsule-pill-left" << 5 << View::capsule << QSizeF(62, 160);
        QTest::newRow("expanded pill") << "capsule-pill-left-expanded-ready" << 5 << View::capsule << QSizeF(368, 330);
        QTest::newRow("menu") << "menu" << 6 << View::menu << QSizeF(332, 500);
        // The menu name must match whole. A suffix drops it to the fallback, whereas the capsule
        // and selection names accept suffixes.
        QTest::newRow("menu is whole") << "menu-long" << 18 << View::workbench << QSizeF(1140, 850);
        QTest::newRow("toolbar") << "selection-toolbar" << 7 << View::selectionToolbar << QSizeF(424, 46);
        QTest::newRow("toolbar editable") << "selection-toolbar-editable" << 7 << View::selectionToolbar << QSizeF(562, 46);
        // 750 is the width that toolbarWidthRule() expects for an editable toolbar with two custom
        // actions: the 562 of the row above, plus 12, plus twice 88.
        QTest::newRow("toolbar editable custom") << "selection-toolbar-editable-custom" << 7 << View::selectionToolbar
                                                 << QSizeF(750, 46);
        // The toolbar and dictionary names also start with selection, so they have to be
        // recognised before the general result card of row 9.
        QTest::newRow("dictionary") << "selection-dict" << 8 << View::dictionaryCard << QSizeF(480, 620);
        QTest::newRow("card") << "selection" << 9 << View::resultCard << QSizeF(460, 480);
        QTest::newRow("card chat") << "selection-chat" << 9 << View::resultCard << QSizeF(460, 480);
        QTest::newRow("hover card") << "selection-hover" << 9 << View::resultCard << QSizeF(400, 340);
        // Explain decides the height even when chat follows: 620 here, against 480 for
        // selection-chat.
        QTest::newRow("explain card") << "selection-explain-chat" << 9 << View::resultCard << QSizeF(460, 620);
        QTest::newRow("summary card") << "selection-summary" << 9 << View::resultCard << QSizeF(460, 620);
        QTest::newRow("replace card") << "selection-editing" << 9 << View::resultCard << QSizeF(460, 480);
        QTest::newRow("composer") << "input" << 11 << View::composer << QSizeF(420, 410);
        QTest::newRow("extraction") << "ocr-extract" << 12 << View::textExtraction << QSizeF(440, 260);
        QTest::newRow("settings hotkeys") << "settings-hotkeys" << 13 << View::settings << QSizeF(920, 760);
        QTest::newRow("settings of no tab") << "settings-xyz" << 18 << View::workbench << QSizeF(1140, 850);
        // The bare name lands on the fallback row like home does, but the two differ in the pane
        // shown inside the workbench; tabsAndPanes() checks that part.
        QTest::newRow("settings pane in the workbench") << "settings" << 18 << View::workbench << QSizeF(1140, 850);
        QTest::newRow("home pane") << "home-pane" << 14 << View::homePane << QSizeF(940, 690);
        QTest::newRow("assistant") << "ai-chat" << 15 << View::aiAssistant << QSizeF(930, 850);
        QTest::newRow("assistant short") << "ai-chat-short" << 15 << View::aiAssistant << QSizeF(930, 620);
        QTest::newRow("permission card") << "permission-recording" << 16 << View::permissionCard << QSizeF(446, 270);
        QTest::newRow("permission of nothing") << "permission-automation" << 18 << View::workbench << QSizeF(1140, 850);
        QTest::newRow("onboarding") << "onboarding" << 17 << View::onboarding << QSizeF(720, 560);
        QTest::newRow("case matters") << "Live-caption-bar" << 18 << View::workbench << QSizeF(1140, 850);
    }
    // Runs once per row of rows_data(). QCOMPARE leaves the function at the first mismatch, so a
    // wrong row number hides what the view and size would have been.
    void rows()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(RenderSurface::View, view);
        QFETCH(QSizeF, size);
        const RenderSurface surface = RenderSurface::choose(name);
        QCOMPARE(surface.row, row);
        QCOMPARE(surface.view, view);
        QCOMPARE(surface.size, size);
    }

    // Covers the fields that the table leaves out: the settings tab for a settings view and the
    // pane shown inside the workbench.
    void tabsAndPanes()
    {
        QCOMPARE(RenderSurface::choose(QStringLiteral("settings-hotkeys")).settingsTab, AppState::SettingsTab::hotkeys);
        // An unknown tab does not open the settings pane despite the shared prefix; it ends at
        // home, just like a wholly unknown name.
        QCOMPARE(RenderSurface::choose(QStringLiteral("settings-xyz")).mainPane, AppState::MainPane::home);
        QCOMPARE(RenderSurface::choose(QStringLiteral("documents")).mainPane, AppState::MainPane::documents);
        QCOMPARE(RenderSurface::choose(QStringLiteral("settings")).mainPane, AppState::MainPane::settings);
        QCOMPARE(RenderSurface::choose(QStringLiteral("nothing-at-all")).mainPane, AppState::MainPane::home);
    }

    // The screenshot rows take the result panel's own frame for their region.
    void screenshotRowsTakeTheResultFrame()
    {
        // These inputs have to equal the ones RenderSurface passes to resultFrame, since the test
        // computes the expected size with the same function. The wide region is 420 across and the
        // narrow one 28, both 30 high at (100, 100).
        const QRectF visible(0, 0, 1440, 900);
        const QSizeF wide = RegionOCRController::resultFrame({QStringLiteral("好想法，改变这个世界。")},
                                                             QRectF(100, 100, 420, 30), visible)
                                .size();
        QCOMPARE(RenderSurface::choose(QStringLiteral("ocr")).size, wide);
        const RenderSurface narrow = RenderSurface::choose(QStringLiteral("ocr-narrow"));
        QCOMPARE(narrow.row, 10);
        QCOMPARE(narrow.size, RegionOCRController::resultFrame(RenderSurface::screenshotLines(QStringLiteral("ocr-narrow")),
                                                               QRectF(100, 100, 28, 30), visible)
                                  .size());
        // Two empty sizes would also compare equal above, so this makes sure that the frame has a
        // real width and height.
        QVERIFY(!narrow.size.isEmpty());
        QVERIFY(RenderSurface::choose(QStringLiteral("ocr-long")).size.height() >= narrow.size.height() / 2);
    }

    // The Office rows take the bar's height for their result and the tip's own size.
    void officeRowsTakeTheirPanelsSizes()
    {
        const RenderSurface bar = RenderSurface::choose(QStringLiteral("office-toolbar"));
        QCOMPARE(bar.row, 3);
        // A null result gives the height of the bar with nothing under it, which is the base that
        // the narrow bar with a long result must exceed below.
        QCOMPARE(bar.size, QSizeF(660, OfficeReadingBar::panelHeight(660, nullptr)));
        const RenderSurface narrow = RenderSurface::choose(QStringLiteral("office-toolbar-narrow-result-long"));
        // Without a sample result the height comparison below would be made against an empty bar,
        // so its presence is checked first.
        QVERIFY(RenderSurface::officeSampleResult(narrow.name));
        QCOMPARE(narrow.size.width(), 460.0);
        QCOMPARE(narrow.size.height(),
                 OfficeReadingBar::panelHeight(460, RenderSurface::officeSampleResult(narrow.name).get()));
        QVERIFY(narrow.size.height() > bar.size.height());
        QVERIFY(!RenderSurface::officeSampleResult(QStringLiteral("office-toolbar-selection")));
        const RenderSurface tip = RenderSurface::choose(QStringLiteral("office-hover"));
        QCOMPARE(tip.row, 4);
        QCOMPARE(tip.size, OfficeHoverBubble::size(RenderSurface::officeHoverSample(), QSizeF(1000, 800)));
        // The hover tip takes no suffix and falls back to row 18, while office-toolbar accepts
        // several.
        QCOMPARE(RenderSurface::choose(QStringLiteral("office-hover-long")).row, 18);
    }

    // A plain toolbar is 424 wide. The first custom action adds a 12 gap and 88 for itself, giving
    // 524. From the third action on, a single 34 is added however many there are, so three and
    // seven both give 750 + 34 = 784.
    void toolbarWidthRule()
    {
        QCOMPARE(RenderSurface::selectionToolbarWidth(false, 0), 424.0);
        QCOMPARE(RenderSurface::selectionToolbarWidth(false, 1), 424.0 + 12 + 88);
        QCOMPARE(RenderSurface::selectionToolbarWidth(true, 2), 750.0);
        QCOMPARE(RenderSurface::selectionToolbarWidth(true, 3), 750.0 + 34);
        QCOMPARE(RenderSurface::selectionToolbarWidth(true, 7), 750.0 + 34);
    }

    void canvasOptions_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QSizeF>("canvas");
        QTest::newRow("none") << QString() << QString() << QSizeF(1140, 850);
        // A width that cannot serve as a size leaves the default 1140 instead of failing. The
        // cases inf, nan and 1e9 matter because number parsers commonly accept them, so a
        // successful parse is not enough: the value must also be finite and within a limit.
        QTest::newRow("zero") << "0" << "" << QSizeF(1140, 850);
        QTest::newRow("a word") << "wide" << "" << QSizeF(1140, 850);
        QTest::newRow("negative") << "-5" << "" << QSizeF(1140, 850);
        QTest::newRow("infinite") << "inf" << "" << QSizeF(1140, 850);
        QTest::newRow("not a number") << "nan" << "" << QSizeF(1140, 850);
        QTest::newRow("huge") << "1e9" << "" << QSizeF(1140, 850);
        QTest::newRow("both") << "800" << "600" << QSizeF(800, 600);
        // The two sides are decided separately: the height is taken with its fraction, while the
        // width keeps its default.
        QTest::newRow("decimal height only") << "" << "612.5" << QSizeF(1140, 612.5);
    }
    void canvasOptions()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QSizeF, canvas);
        // A null text stands for an option that was not given, and any other text for one that
        // was. Testing isEmpty instead would merge an option given without a value with one left
        // out.
        const auto option = [](const QString& text) { return text.isNull() ? std::nullopt : std::optional<QString>(text); };
        QCOMPARE(RenderSurface::canvas(QSizeF(1140, 850), option(width), option(height)), canvas);
    }
};

// The generated main creates the application object before the slots run. The .moc include after
// it is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSurfaceTable)
#include "tst_SurfaceTable.moc"
