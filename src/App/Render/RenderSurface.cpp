/*
 * Turns a surface name into the view to draw and its default canvas, through a chain of tests in
 * which the first match returns. Sample content that decides a size is kept here too: the Office
 * result, the hover sentence and the screenshot lines are read once to measure the canvas and
 * again when the view is built, so both must come from these functions. This code stores nothing
 * between calls.
 */
#include "App/Render/RenderSurface.h"

#include "App/Capsule/CapsuleStyle.h"
#include "App/CustomSelectionAction.h"
#include "UI/Capsule/CapsulePlacement.h"
#include "UI/Office/OfficeHoverTip.h"
#include "UI/Office/OfficeReadingBar.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Selection/SelectionCardModel.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double largestCanvasSide = 10000;

// Leaves settingsTab and mainPane empty. The settings and workbench rows fill in their own field
// afterwards, because the renderer dereferences it without a check.
RenderSurface made(const QString& name, int row, RenderSurface::View view, QSizeF size)
{
    RenderSurface surface;
    surface.name = name;
    surface.row = row;
    surface.view = view;
    surface.size = size;
    return surface;
}

std::optional<double> parsedSide(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > largestCanvasSide)
        return std::nullopt;
    return value;
}

} // namespace

// The order of the tests matters: "selection-toolbar" and "selection-dict" come before the bare
// "selection" prefix, which would otherwise take them. Modifier words count wherever they stand in
// the name, and some are ignored: "live-caption-bar-narrow" returns the bar at 820 by 240 before
// the narrow pane width of 620 is used.
RenderSurface RenderSurface::choose(const QString& name)
{
    using View = RenderSurface::View;
    const auto has = [&name](const char* word) { return name.contains(QLatin1String(word)); };
    const double paneWidth = has("narrow") ? 620 : 1000;

    if (name.startsWith(QLatin1String("live-caption"))) {
        if (has("bar"))
            return made(name, 1, View::captionsBar, QSizeF(820, 240));
        return made(name, 1, View::livePane, QSizeF(paneWidth, 850));
    }
    if (name.startsWith(QLatin1String("live-failed")))
        return made(name, 2, View::liveFailure, QSizeF(paneWidth, 850));
    if (name.startsWith(QLatin1String("office-toolbar"))) {
        const double width = has("narrow") ? 460 : 660;
        // Built only to measure the panel and dropped on return; the renderer makes its own card
        // from the same name. Without "result" in the name the height is computed for a null card.
        const std::shared_ptr<SelectionCardModel> result = officeSampleResult(name);
        return made(name, 3, View::officeReadingBar, QSizeF(width, OfficeReadingBar::panelHeight(width, result.get())));
    }
    if (name == QLatin1String("office-hover"))
        return made(name, 4, View::officeHoverBubble, OfficeHoverBubble::size(officeHoverSample(), QSizeF(1000, 800)));
    if (name.startsWith(QLatin1String("capsule"))) {
        const CapsuleStyle style = has("pill") ? CapsuleStyle::pill : CapsuleStyle::alien;
        return made(name, 5, View::capsule,
                    has("expanded") ? QSizeF(368, 330) : CapsulePlacement::compactSize(style));
    }
    if (name == QLatin1String("menu"))
        return made(name, 6, View::menu, QSizeF(332, 500));
    if (name.startsWith(QLatin1String("selection-toolbar"))) {
        // Counts the same default list that the renderer gives the toolbar, so the width fits the
        // actions drawn.
        const int custom = has("custom") ? int(CustomSelectionAction::defaultActions().size()) : 0;
        return made(name, 7, View::selectionToolbar, QSizeF(selectionToolbarWidth(has("editable"), custom), 46));
    }
    if (name == QLatin1String("selection-dict"))
        return made(name, 8, View::dictionaryCard, QSizeF(480, 620));
    if (name.startsWith(QLatin1String("selection"))) {
        if (name == QLatin1String("selection-hover"))
            return made(name, 9, View::resultCard, QSizeF(400, 340));
        // Whole names, so "selection-long-chat" is not a replacing card. The renderer's
        // resultCard() repeats these tests to pick the content; change both together, or a card
        // gets the canvas of another kind.
        const bool replacing = name == QLatin1String("selection-long") || name == QLatin1String("selection-editable")
                               || name == QLatin1String("selection-editing");
        const bool explaining = !replacing && has("explain");
        const bool summarising = name == QLatin1String("selection-summary");
        return made(name, 9, View::resultCard, explaining || summarising ? QSizeF(460, 620) : QSizeF(460, 480));
    }
    if (name == QLatin1String("ocr") || name == QLatin1String("ocr-long") || name == QLatin1String("ocr-narrow")) {
        // The frame is worked out for a 1440 by 900 screen from the sample text and region. Its
        // position is dropped, as only the size matters for a picture.
        const QRectF frame = RegionOCRController::resultFrame(screenshotLines(name), screenshotRegion(name),
                                                              screenshotVisibleFrame());
        return made(name, 10, View::screenshotResult, frame.size());
    }
    if (name == QLatin1String("input"))
        return made(name, 11, View::composer, QSizeF(420, 410));
    if (name == QLatin1String("ocr-extract"))
        return made(name, 12, View::textExtraction, QSizeF(440, 260));
    if (name.startsWith(QLatin1String("settings-"))) {
        // An unknown tab leaves the optional empty and control runs on. No later prefix or whole
        // name can match a "settings-" name, so it ends at the workbench row.
        if (const auto tab = AppState::SettingsTab::fromRawValue(name.mid(int(qstrlen("settings-"))))) {
            RenderSurface surface = made(name, 13, View::settings, QSizeF(920, 760));
            surface.settingsTab = *tab;
            return surface;
        }
    }
    if (name == QLatin1String("home-pane"))
        return made(name, 14, View::homePane, QSizeF(940, 690));
    if (name.startsWith(QLatin1String("ai-chat")))
        return made(name, 15, View::aiAssistant, QSizeF(930, has("short") ? 620 : 850));
    if (name == QLatin1String("permission-accessibility") || name == QLatin1String("permission-recording"))
        return made(name, 16, View::permissionCard, QSizeF(446, 270));
    if (name == QLatin1String("onboarding"))
        return made(name, 17, View::onboarding, QSizeF(720, 560));
    RenderSurface surface = made(name, 18, View::workbench, QSizeF(1140, 850));
    // Here the surface name itself is the pane's raw value; a name that is no pane gives Home.
    surface.mainPane = AppState::MainPane::fromRawValue(name).value_or(AppState::MainPane::home);
    return surface;
}

QSizeF RenderSurface::canvas(const QSizeF& defaultSize, const std::optional<QString>& width,
                             const std::optional<QString>& height)
{
    // Each side falls back separately: with a default of 1140 by 850, a width of "800" and a
    // height of "abc" give 800 by 850.
    return QSizeF(parsedSide(width).value_or(defaultSize.width()), parsedSide(height).value_or(defaultSize.height()));
}

QStringList RenderSurface::screenshotLines(const QString& name)
{
    if (name == QLatin1String("ocr"))
        return {QStringLiteral("好想法，改变这个世界。")};
    return {QStringLiteral("已修复并安装：")
            + QStringLiteral("按住顶部标题栏可拖动浮层。长文本可滚动查看，底部按钮固定，窗口支持调整大小。").repeated(12)};
}

QRectF RenderSurface::screenshotRegion(const QString& name)
{
    return QRectF(100, 100, name == QLatin1String("ocr-narrow") ? 28 : 420, 30);
}

QRectF RenderSurface::screenshotVisibleFrame()
{
    return QRectF(0, 0, 1440, 900);
}

std::shared_ptr<SelectionCardModel> RenderSurface::officeSampleResult(const QString& name)
{
    if (!name.contains(QLatin1String("result")))
        return nullptr;
    auto card = std::make_shared<SelectionCardModel>(
        QStringLiteral("Hello world. The project is going well. Second paragraph stays unchanged."), SelectionAction::translate,
        true);
    card->setTranslation(
        name.contains(QLatin1String("long"))
            ? QStringLiteral("这是一段较长的翻译结果，用于检查滚动区域是否保持清晰，以及底部按钮是否始终可用。").repeated(22)
            : QStringLiteral("你好，世界。项目进展顺利。第二段保持不变。"));
    // "loading" is tested before "failed", the same order in which the renderer picks the
    // toolbar's phase, so card and toolbar agree when a name holds both words.
    if (name.contains(QLatin1String("loading"))) {
        card->setState(SelectionCardModel::State::loading);
    } else if (name.contains(QLatin1String("failed"))) {
        card->setError(QStringLiteral("翻译服务暂时没有响应，请重试。"));
        card->setState(SelectionCardModel::State::failed);
    } else {
        card->setState(SelectionCardModel::State::done);
    }
    card->setEditingTranslation(name.contains(QLatin1String("editing")));
    return card;
}

QString RenderSurface::officeHoverSample()
{
    return QStringLiteral("The procurement principle is to select a main weighing device and a small parcel workstation "
                          "based on the warehouse's actual requirements.");
}

double RenderSurface::selectionToolbarWidth(bool editable, int customActions)
{
    double width = editable ? 562 : 424;
    // The first two custom actions add 88 each, on top of 12 once; from the third on a flat 34
    // replaces further growth. Three actions without "editable" give 424 + 12 + 176 + 34 = 646,
    // and so do five.
    if (customActions > 0)
        width += 12 + 88 * std::min(customActions, 2) + (customActions >= 3 ? 34 : 0);
    return width;
}
