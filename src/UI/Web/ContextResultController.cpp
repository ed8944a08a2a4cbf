/*
 * Fills and places a floating panel for one text result. show() makes or reuses the panel, gives
 * it a new view, works out a frame on the screen under the pointer and converts it for Qt before
 * the panel comes up. Measuring and placing are static methods that need no panel. Coordinates
 * stay y-up, a rectangle's y being its bottom edge, until that conversion in show().
 */
#include "UI/Web/ContextResultController.h"

#include "Platform/FloatingWindowHints.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/ResizableResultWindow.h"
#include "UI/Screen/RegionResultView.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

double maxX(const QRectF& r)
{
    return r.x() + r.width();
}

double maxY(const QRectF& r)
{
    return r.y() + r.height();
}

} // namespace

ContextResultController& ContextResultController::shared()
{
    static ContextResultController* instance = new ContextResultController;
    return *instance;
}

RegionResultView* ContextResultController::view() const
{
    // The casts are unchecked: they hold as long as makePanel() alone fills m_panel and show()
    // alone sets its content.
    auto* panel = static_cast<ResizableResultWindow*>(m_panel.data());
    return panel ? static_cast<RegionResultView*>(panel->content()) : nullptr;
}

QWidget* ContextResultController::makePanel()
{
    m_panel = new ResizableResultWindow(QStringLiteral("contextResultPanel"), QSize(360, 180));
    return m_panel;
}

double ContextResultController::measuredTextHeight(const QString& text, double width)
{
    QTextDocument document;
    document.setDefaultFont(RegionResultView::lineFont());
    // A margin of the document's own would be counted on top of the padding in chromeHeight.
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setLineHeight(RegionResultView::lineSpacing, QTextBlockFormat::LineDistanceHeight);
    // Set before the text goes in, so that the paragraphs insertText() makes at line breaks take
    // over the spacing.
    cursor.setBlockFormat(format);
    cursor.insertText(text);
    document.setTextWidth(std::max(width, 1.0));
    return document.documentLayout()->documentSize().height();
}

QRectF ContextResultController::frame(const QString& text, const QRectF& visible, const QPointF& mouse,
                                      bool atScreenEdge, const TextMeasure& measure)
{
    const double width = std::min(visible.width(), maxWidth);
    const double textHeight = std::ceil(measure(text, std::max(width - textInset, 1.0)));
    // A text 100 high gives 100 + 124 = 224; one of 20 is raised to 180, one of 600 cut to 520. A
    // lower screen wins even over the minimum.
    const double height = std::min({visible.height(), maxHeight, std::max(textHeight + chromeHeight, minHeight)});

    double x = 0;
    double y = 0;
    if (atScreenEdge) {
        x = std::max(visible.x(), maxX(visible) - width - edgeRightMargin);
        y = std::max(visible.y(), maxY(visible) - height - edgeTopMargin);
    } else {
        // The top-left corner 12 right of and 10 above the pointer, pushed back inside.
        x = std::min(maxX(visible) - width, std::max(mouse.x() + pointerOffset.x(), visible.x()));
        // With the pointer at (1400, 500) on a 1440 by 900 screen at the origin, a 480 by 224
        // panel gets x = min(960, 1412) = 960 and y = min(676, 286) = 286, which puts its top at
        // 510.
        y = std::min(maxY(visible) - height, std::max(mouse.y() + pointerOffset.y() - height, visible.y()));
    }
    return {x, y, width, height};
}

QRectF ContextResultController::visibleFrameUnder(const QPointF& mouse)
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    if (!screens)
        return {};
    const QList<Platform::Screens::Screen> list = screens->screens();
    for (const Platform::Screens::Screen& screen : list) {
        // The frame's far edges belong to the next screen.
        const QRectF& f = screen.frame;
        // Where one screen ends and the next begins at x = 1440, a pointer at 1440 is on the
        // second only.
        if (mouse.x() >= f.x() && mouse.x() < maxX(f) && mouse.y() >= f.y() && mouse.y() < maxY(f))
            return screen.visibleFrame;
    }
    return list.isEmpty() ? QRectF() : list.first().visibleFrame;
}

void ContextResultController::show(const QString& title, const QString& text, bool atScreenEdge)
{
    QWidget* panel = m_panel ? m_panel.data() : makePanel();
    // The product name is not translated.
    panel->setWindowTitle(AppIdentity::applicationName + QStringLiteral(" · ") + title);

    const QPointer<QWidget> weakPanel(panel);
    // Made inside the panel: a panel shell shapes the window it finds itself in, and a view made
    // without a parent would be that window for a moment.
    auto* view = new RegionResultView(
        QStringList{text}, title, QStringLiteral("doc.text.magnifyingglass"), L("Copy content"),
        [weakPanel] {
            if (weakPanel)
                weakPanel->hide();
        },
        false, panel);
    static_cast<ResizableResultWindow*>(panel)->setContent(view);

    auto* screens = Platform::Services::get<Platform::Screens>();
    const QPointF mouse = screens ? screens->pointerLocation() : QPointF();
    const QRectF place = frame(text, visibleFrameUnder(mouse), mouse, atScreenEdge);
    const QRectF onScreen = ScreenGeometry::fromYUp(place, ScreenGeometry::primaryGeometry());
    panel->setGeometry(QRect(qRound(onScreen.x()), qRound(onScreen.y()), qRound(onScreen.width()),
                             qRound(onScreen.height())));

    // winId() forces the native window into being; without it windowHandle() can still be null on
    // the first show.
    panel->winId();
    Platform::keepOnEveryDesktop(panel->windowHandle());
    panel->show();
    panel->raise();
    panel->update();
}
