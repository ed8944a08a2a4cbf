// The result half of the region controller: recognition runs, the one result panel, merging and
// retranslating a shown result, and the code-scan flow.
#include "UI/Screen/RegionOCRController.h"

#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Capture/Screen/OCRCapture.h"
#include "Platform/FloatingWindowHints.h"
#include "Platform/Pasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/ErrorDescription.h"
#include "UI/DesignSystem/ResizableResultWindow.h"
#include "UI/Screen/RegionOCRResultPanelView.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/RegionResultParts.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Screen/ScreenshotQRResultView.h"
#include "UI/Screen/Studio/ScreenshotQRScanner.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"

#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

using Mode = RegionOCRController::Mode;
using Tab = RegionResultModel::DisplayTab;

// A region narrower than this still gets a panel this wide, unless the screen's visible width is
// smaller.
constexpr double panelMinimumWidth = 360;
constexpr double maximumWidth = 600;
constexpr double panelMinimumHeight = 180;
constexpr double maximumHeight = 520;
// Taken off the panel's width to get the width a line of text wraps at: a 360 wide panel wraps at
// 328.
constexpr double textInset = 32;
constexpr double rowGap = 10;
// The height of the panel that is not text, added to the measured rows before the limits apply.
constexpr double chromeHeight = 124;
constexpr double lineSpacing = 3;
// A floor for panels showing a recognition run, applied after resultFrame() has used its own,
// lower one.
constexpr double recognitionMinimumHeight = 220;
constexpr double codesMinimumHeight = 200;

// Wraps `text` to `width` in the font the result rows use and adds up the heights of the wrapped
// lines. The panel's height rests on this, so font, wrap mode and spacing have to match what the
// rows draw.
double measuredHeight(const QString& text, double width)
{
    QTextLayout layout(text, RegionResultParts::lineFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // QTextLine::height() leaves the leading out unless this is set, so it comes before the
        // height is read below.
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        // The list draws every line with this much extra space below it.
        height += line.height() + lineSpacing;
    }
    layout.endLayout();
    return height;
}

void writeToClipboard(const QString& text)
{
    if (auto* board = Platform::Services::get<Platform::Pasteboard>())
        board->setString(text);
}

} // namespace

// ---- Frames ----

QRectF RegionOCRController::resultFrame(const QStringList& lines, const QRectF& region, const QRectF& visible)
{
    // The region's width, raised to 360 and then capped at 600 and at the visible width: a region
    // 200 wide gives 360, one 800 wide gives 600. The cap is applied last, so on a very narrow
    // screen the screen wins over the minimum.
    const double width = std::min(std::min(visible.width(), maximumWidth), std::max(region.width(), panelMinimumWidth));
    double textHeight = 0;
    // Each row is rounded up on its own, so fractions of a pixel can't add up to a cut last line.
    // The wrap width is kept at 1 or more for a visible frame narrower than the inset.
    for (const QString& line : lines)
        textHeight += std::ceil(measuredHeight(line, std::max(width - textInset, 1.0)));
    // Gaps lie between rows only: three lines have two, 20 in all. Without the check an empty list
    // would give -10.
    const double gaps = lines.isEmpty() ? 0 : rowGap * double(lines.size() - 1);
    const double content = textHeight + gaps + chromeHeight;
    const double height = std::min(std::min(visible.height(), maximumHeight), std::max(content, panelMinimumHeight));
    // The panel's top-left corner on the region's, pushed back inside the visible frame.
    const double x = std::min(visible.right() - width, std::max(region.left(), visible.left()));
    // With y up, the region's top edge is y + height, and the panel hangs down from it. A region
    // at y 300, 100 high, with a panel 180 high gives 220, so both tops are at 400. A region near
    // the bottom of the screen would push the panel below the visible frame, so y stops at
    // visible.y().
    const double y = std::min(visible.y() + visible.height() - height,
                              std::max(region.y() + region.height() - height, visible.y()));
    return {x, y, width, height};
}

// Without any screen known the region itself serves as the visible frame, and the panel is then
// capped at the region's size.
QRectF RegionOCRController::visibleFrame(const QRectF& region)
{
    return screenVisibleFrame(region).value_or(region);
}

// Chooses a screen in three passes: the one holding the region's centre, then the first one the
// region overlaps, then the first in the list. It is empty only when no screens are known.
std::optional<QRectF> RegionOCRController::screenVisibleFrame(const QRectF& region)
{
    auto* screens = Platform::Services::get<Platform::Screens>();
    const QList<Platform::Screens::Screen> list = screens ? screens->screens() : QList<Platform::Screens::Screen>();
    if (list.isEmpty())
        return std::nullopt;
    // Half-open, so a region centred on the edge two screens share belongs to one of them only:
    // the one to its right (or above), where a press on that edge lands.
    const QPointF centre = region.center();
    for (const auto& screen : list) {
        const QRectF& frame = screen.frame;
        if (centre.x() >= frame.left() && centre.x() < frame.left() + frame.width() && centre.y() >= frame.top()
            && centre.y() < frame.top() + frame.height())
            return screen.visibleFrame;
    }
    // The centre can lie on no screen, as when a region spans a gap between screens of different
    // heights. The first overlapping screen in list order is taken then, not the one with the
    // largest overlap.
    for (const auto& screen : list) {
        if (screen.frame.intersects(region))
            return screen.visibleFrame;
    }
    // The primary screen stands in for the main one.
    return list.first().visibleFrame;
}

// ---- The panel ----

QWidget* RegionOCRController::makeResultPanel()
{
    // Hidden rather than closed, and reused for every result.
    auto* panel = new ResizableResultWindow(QStringLiteral("regionResultPanel"),
                                            QSize(int(panelMinimumWidth), int(panelMinimumHeight)));
    panel->setWindowTitle(AppIdentity::applicationName + QLatin1Char(' ') + L("Screenshot translation"));
    panel->resize(panel->minimumSize());
    // Kept at once, so that later calls reuse this window; present() relies on it being a
    // ResizableResultWindow.
    m_resultPanel = panel;
    return m_resultPanel;
}

// The common end of every way to show a result: swaps the panel's content, then places and shows
// the panel. It forgets the working model, so a caller that shows a working panel has to set
// m_workingModel after this call, not before.
void RegionOCRController::present(QWidget* content, const QRectF& frame)
{
    auto* panel = static_cast<ResizableResultWindow*>(m_resultPanel ? m_resultPanel.data() : makeResultPanel());
    // Whatever the panel showed at work is replaced.
    m_workingModel = nullptr;
    panel->setContent(content);
    place(frame);
}

// Moves, shows and raises the panel; does nothing before a panel has been made. `frame` is in the
// y-up space that resultFrame() works in.
void RegionOCRController::place(const QRectF& frame)
{
    QWidget* panel = m_resultPanel;
    if (!panel)
        return;
    // The frame is y-up like the region; the window is placed in Qt's space.
    const QRectF onScreen = ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry());
    panel->setGeometry(
        QRect(qRound(onScreen.x()), qRound(onScreen.y()), qRound(onScreen.width()), qRound(onScreen.height())));
    // Asking for the id forces the native window into being. Until then windowHandle() is null for
    // a new widget, and the hint below would have no window to act on.
    panel->winId();
    Platform::keepOnEveryDesktop(panel->windowHandle());
    panel->show();
    panel->raise();
    // A reused panel may already be visible with the same geometry, in which case neither the move
    // nor show() asks for a repaint.
    panel->update();
}

// resultFrame() with a taller minimum for the recognition panel: a text that would give 180 gets
// 220, still limited to the visible height.
QRectF RegionOCRController::recognitionFrame(const QStringList& lines, const QRectF& region)
{
    const QRectF visible = visibleFrame(region);
    QRectF frame = resultFrame(lines, region, visible);
    frame.setHeight(std::min(visible.height(), std::max(recognitionMinimumHeight, frame.height())));
    return frame;
}

// Clearing the active model matters as much as the cancel: retranslation() compares against it
// after its await, so a translation that still comes in is dropped. The recognition run is not
// stopped here; the working panel's close handler does that itself.
void RegionOCRController::closeResultPanel()
{
    m_retranslateTask.cancel();
    m_activeResultModel = nullptr;
    if (m_resultPanel)
        m_resultPanel->hide();
}

// Shows `model` in a new view and makes it the active one, the only model toggleSmartUnwrap() and
// finished translations act on. The view becomes the model's parent, so callers hand the model
// over and must not delete it.
void RegionOCRController::showResult(RegionResultModel* model, QRectF region)
{
    m_activeResultModel = model;
    QWidget* panel = m_resultPanel ? m_resultPanel.data() : makeResultPanel();
    const QPointer<RegionOCRController> self(this);
    // Made inside the panel: a panel shell shapes the window it finds itself in.
    auto* view = new RegionOCRResultPanelView(
        model,
        [self] {
            if (self)
                self->closeResultPanel();
        },
        this, panel);
    // The model lives as long as the view that shows it.
    model->setParent(view);

    // The panel is sized for the tab it opens on. A model whose translation is still to come has
    // no translated lines, which gives the minimum height of 220.
    const QStringList lines = model->mode() == Mode::extractOnly ? model->sourceLines() : model->translatedLines();
    present(view, recognitionFrame(lines, region));
}

// Opens the panel with an empty model and a progress text while run `token` is under way.
// showRunResult() later fills this same model, so the panel does not have to be replaced when the
// result arrives.
void RegionOCRController::showWorking(Mode mode, QRectF region, QUuid token)
{
    // While the run works there is no active result, so a toggle of the unwrap option is ignored.
    m_activeResultModel = nullptr;
    QWidget* panel = m_resultPanel ? m_resultPanel.data() : makeResultPanel();
    const QPointer<RegionOCRController> self(this);
    auto* model = new RegionResultModel(mode, {}, {}, {}, AppSettings::shared().ocrSmartUnwrap(),
                                        mode == Mode::extractOnly ? Tab::original : Tab::translated);
    model->setWorkingText(L("Recognizing selection text..."));
    // Closing the panel before the result is in gives the run up.
    auto* view = new RegionOCRResultPanelView(
        model,
        [self, token] {
            if (!self)
                return;
            // The run this view belongs to may have been replaced. m_ocrTask then holds the newer
            // run, which closing an old view must not cancel; the status entry is addressed by its
            // own token and can be cancelled either way.
            if (self->m_statusToken == token)
                self->m_ocrTask.cancel();
            self->status().cancel(token);
            self->closeResultPanel();
        },
        this, panel);
    model->setParent(view);
    present(view, recognitionFrame({}, region));
    // Set after present(), which clears it.
    m_workingModel = model;
}

// Puts a finished run on the screen. The panel that showed the run at work is filled in place if
// it is still visible; otherwise a new model and view are made through showResult().
void RegionOCRController::showRunResult(Mode mode, const QList<OCRCapture::OCRLine>& lines, const QStringList& merged,
                                        const QStringList& translated, bool smartUnwrap, QRectF region)
{
    const Tab tab = mode == Mode::extractOnly ? Tab::original : Tab::translated;
    RegionResultModel* model = m_workingModel;
    if (!model || !m_resultPanel || !m_resultPanel->isVisible()) {
        showResult(new RegionResultModel(mode, lines, merged, translated, smartUnwrap, tab), region);
        return;
    }
    // The model is a result from here on; left set, it would be taken for the working panel of the
    // next run.
    m_workingModel = nullptr;
    model->setSmartUnwrap(smartUnwrap);
    model->fill(lines, merged, translated);
    // Made active only once filled: until this line toggleSmartUnwrap() turns the model away.
    m_activeResultModel = model;
    QRectF frame = recognitionFrame(mode == Mode::extractOnly ? merged : translated, region);
    // A panel the user moved while it worked stays where it was put; only its size follows the text.
    if (model->isPinned()) {
        // In y-up space QRectF::bottom(), y + height, is the edge highest on the screen.
        // Subtracting the new height keeps that edge in place: a panel at y 300, 220 high, has its
        // top at 520, and at a new height of 320 it moves to y 200, its top still at 520.
        const QRectF now = ScreenGeometry::toYUp(QRectF(m_resultPanel->geometry()), ScreenGeometry::primaryGeometry());
        frame.moveTopLeft(QPointF(now.left(), now.bottom() - frame.height()));
    }
    place(frame);
}

// The plain variant without a model, used for failures and for a scan that found nothing. With no
// active model, a translation still running for the previous result is dropped when it returns.
void RegionOCRController::showResult(const QStringList& lines, QRectF region)
{
    m_activeResultModel = nullptr;
    QWidget* panel = m_resultPanel ? m_resultPanel.data() : makeResultPanel();
    const QPointer<QWidget> weakPanel(panel);
    auto* view = new RegionResultView(
        lines, L("Screenshot translation"), QStringLiteral("text.viewfinder"), L("Copy translation"),
        [weakPanel] {
            if (weakPanel)
                weakPanel->hide();
        },
        false, panel);
    present(view, resultFrame(lines, region, visibleFrame(region)));
}

void RegionOCRController::showQRResult(const QStringList& payloads, QRectF region)
{
    m_activeResultModel = nullptr;
    QWidget* panel = m_resultPanel ? m_resultPanel.data() : makeResultPanel();
    const QPointer<RegionOCRController> self(this);
    const QPointer<QWidget> weakPanel(panel);
    auto* view = new ScreenshotQRResultView(
        payloads,
        [self, region](const QString& text) {
            // Translating a code shows its result over the same region, so the region is carried
            // along in the callback.
            if (self)
                self->translateQRText(text, region);
        },
        [weakPanel] {
            if (weakPanel)
                weakPanel->hide();
        },
        panel);
    const QRectF visible = visibleFrame(region);
    QRectF frame = resultFrame(payloads, region, visible);
    // The same kind of floor as in recognitionFrame(), with the codes' own minimum.
    frame.setHeight(std::min(visible.height(), std::max(codesMinimumHeight, frame.height())));
    present(view, frame);
}

// ---- Recognition runs ----

void RegionOCRController::runOCROnImage(QImage image, QRectF region, Mode mode)
{
    // The previous run is stopped before the new one takes over the status and the panel.
    m_ocrTask.cancel();
    const QUuid token = status().begin(mode == Mode::extractOnly ? L("Screenshot and text prompt") : L("Screenshot translation"),
                                       L("Recognizing selection text..."));
    // Marks this run as the current one; recognize() compares its own token with this after each
    // await.
    m_statusToken = token;
    CancelToken cancel;
    // The panel comes at once, at work, where the result will be: recognition takes a while.
    showWorking(mode, region, token);
    // A QCoro::Task runs as soon as its coroutine is called, up to the first await that suspends.
    // The token and the working panel therefore have to be in place before this line.
    m_ocrTask.start(cancel, recognize(QPointer(this), std::move(image), token, mode, region, cancel));
}

// Ends the run's status entry as failed and replaces the working panel with the message.
void RegionOCRController::failRun(const QUuid& token, const QString& message, const QRectF& region)
{
    status().fail(token, message, QString());
    const QStringList lines{Lf("Recognition/translation failed: %1$@", message)};
    showResult(lines, region);
}

// One whole run: recognise, merge, then either copy the text or translate it. The controller can
// be destroyed during an await, so it is held weakly and checked again after each one. The
// parameters are taken by value, since the coroutine outlives the caller's arguments.
QCoro::Task<> RegionOCRController::recognize(QPointer<RegionOCRController> self, QImage image, QUuid token, Mode mode,
                                             QRectF region, CancelToken cancel)
{
    if (!self)
        co_return;
    // A newer run took the controller's token, or this one was cancelled: drop the outcome.
    auto stale = [&self, &cancel, &token] { return !self || cancel.isCancelled() || self->m_statusToken != token; };

    QList<OCRCapture::OCRLine> lines;
    // The error is only stored in the handler and reported after the stale check, so a run that
    // has been replaced can't put its failure over the newer run's panel.
    std::exception_ptr failure;
    try {
        auto recognition = OCRCapture::ocr(image, RequestContext{cancel, {}});
        lines = co_await recognition;
    } catch (const CancellationError&) {
        // Nothing is reported here: closing the panel cancels the status entry itself, and a new
        // run shows its own panel.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (stale())
        co_return;
    if (failure) {
        self->failRun(token, localizedDescription(failure), region);
        co_return;
    }

    // Read once and used for both the merge and the model, so that the option shown agrees with
    // the text even if the setting changes during the translation.
    const bool smartUnwrap = AppSettings::shared().ocrSmartUnwrap();
    const QStringList merged = OCRCapture::mergeLines(lines, smartUnwrap, 1);
    if (merged.isEmpty()) {
        self->failRun(token, L("No text was recognized in the selection, please select again."), region);
        co_return;
    }

    const QPointer<RegionOCRController> weak = self;
    // The status may call this long after the coroutine has ended, so it holds its own weak
    // pointer. It brings back the panel with whatever it holds by then.
    auto reopen = [weak] {
        if (weak && weak->m_resultPanel) {
            weak->m_resultPanel->show();
            weak->m_resultPanel->raise();
        }
    };

    if (mode == Mode::extractOnly) {
        const QString text = merged.join(QLatin1Char('\n'));
        writeToClipboard(text);
        self->showRunResult(Mode::extractOnly, lines, merged, {}, smartUnwrap, region);
        self->status().complete(token, L("Text extracted and copied to clipboard"), text, L("Open results overlay"),
                                reopen);
        co_return;
    }

    if (self->m_workingModel)
        self->m_workingModel->setWorkingText(L("Translating…"));
    AppSettings& settings = AppSettings::shared();
    const std::optional<TargetLanguage> source = settings.sourceLanguage();
    const TargetLanguage target = self->targetLanguage();
    // A copy in the coroutine's frame, so the call does not depend on the controller outliving the
    // await.
    const Translator translator = self->m_translator;
    TranslateRouter::Result result;
    try {
        // The merged lines go out together in one request, and the languages and provider are
        // those set now, after recognition, not those at the start of the run.
        auto translation = translator(merged, source, target, settings.providerID(), settings.fallbackToApple(),
                                      settings.providerConfig(), RequestContext{cancel, {}});
        result = co_await translation;
    } catch (const CancellationError&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked a second time: the run may have been replaced or the controller destroyed during the
    // translation.
    if (stale())
        co_return;
    if (failure) {
        self->failRun(token, localizedDescription(failure), region);
        co_return;
    }
    self->showRunResult(Mode::translate, lines, merged, result.texts, smartUnwrap, region);
    self->status().complete(token, L("Operation completed · Click to expand to view results"),
                            result.texts.join(QLatin1Char('\n')), L("Open results overlay"), reopen);
}

// ---- Merging and retranslating ----

void RegionOCRController::toggleSmartUnwrap(RegionResultModel* model)
{
    // A toggle from a view that no longer shows the current result must not change the setting or
    // the clipboard.
    if (!model || model != m_activeResultModel)
        return;
    // A code's text has no recognised lines: merging them again would empty it.
    if (model->rawLines().isEmpty())
        return;
    // The choice is saved, so the next recognition run starts with it.
    AppSettings::shared().setOcrSmartUnwrap(model->smartUnwrap());
    // Merged from the raw lines each time, not from the merged ones, so switching the option off
    // brings the separate lines back.
    model->setSourceLines(OCRCapture::mergeLines(model->rawLines(), model->smartUnwrap(), 1));
    if (model->mode() == Mode::extractOnly)
        writeToClipboard(model->sourceLines().join(QLatin1Char('\n')));
    else
        retranslate(model);
}

void RegionOCRController::retranslate(RegionResultModel* model)
{
    if (!model)
        return;
    // One retranslation runs at a time; the newer one, with the newer source lines, wins.
    m_retranslateTask.cancel();
    if (model->sourceLines().isEmpty())
        return;
    // The progress and the cleared error are set before the task starts, because the coroutine can
    // run to its end within the call and would then have its outcome overwritten.
    model->setTranslating(true);
    model->setError(std::nullopt);
    AppSettings& settings = AppSettings::shared();
    CancelToken cancel;
    m_retranslateTask.start(cancel, retranslation(QPointer(this), QPointer(model), model->sourceLines(),
                                                  settings.sourceLanguage(), targetLanguage(), settings.providerConfig(),
                                                  cancel));
}

// Translates `texts` again for a shown result and writes the outcome into `model`, provided that
// it is still the active one.
QCoro::Task<> RegionOCRController::retranslation(QPointer<RegionOCRController> self, QPointer<RegionResultModel> model,
                                                 QStringList texts, std::optional<TargetLanguage> source,
                                                 TargetLanguage target, ProviderConfig config, CancelToken cancel)
{
    if (!self)
        co_return;
    const Translator translator = self->m_translator;
    const ProviderID preferred = AppSettings::shared().providerID();
    const bool fallback = AppSettings::shared().fallbackToApple();
    TranslateRouter::Result result;
    std::optional<QString> error;
    try {
        auto translation = translator(texts, source, target, preferred, fallback, config, RequestContext{cancel, {}});
        result = co_await translation;
    } catch (const CancellationError&) {
        // The progress is left alone: when a newer retranslation cancelled this one, the flag
        // already belongs to that one.
        co_return;
    } catch (...) {
        error = localizedDescription(std::current_exception());
    }
    // The panel may have been closed or given another result during the await; the outcome then
    // has nowhere to go.
    if (!self || !model || cancel.isCancelled() || self->m_activeResultModel != model)
        co_return;
    // On an error the earlier translation is not touched.
    if (error)
        model->setError(error);
    else
        model->setTranslatedLines(result.texts);
    model->setTranslating(false);
}

// ---- Codes ----

void RegionOCRController::scanQR(QImage image, QRectF region)
{
    // Nobody waits for or cancels a scan: it ends by itself.
    scan(QPointer(this), std::move(image), region);
}

// Looks for codes in `image`. Found ones are copied to the clipboard, one per line, and listed in
// the panel; when there are none, a plain message is shown.
QCoro::Task<> RegionOCRController::scan(QPointer<RegionOCRController> self, QImage image, QRectF region)
{
    auto detection = ScreenshotQRScanner::scan(image, false);
    const QStringList payloads = co_await detection;
    if (!self)
        co_return;
    if (payloads.isEmpty()) {
        const QStringList lines{L("No QR code or barcode was found in the image.")};
        self->showResult(lines, region);
        co_return;
    }
    writeToClipboard(payloads.join(QLatin1Char('\n')));
    self->showQRResult(payloads, region);
}

void RegionOCRController::translateQRText(const QString& text, QRectF region)
{
    // The code's text is the single source line and the raw lines stay empty, which is how
    // toggleSmartUnwrap() tells it from recognised text.
    auto* model = new RegionResultModel(Mode::translate, {}, QStringList{text}, {}, false, Tab::translated);
    showResult(model, region);
    // Set before the coroutine is called, since that clears it at its end. showResult() comes
    // earlier still, because codeTranslation() accepts a translation only for the active model.
    model->setTranslating(true);
    CancelToken cancel;
    // Shares the task with retranslate(), so closing the panel cancels this translation too.
    m_retranslateTask.start(cancel, codeTranslation(QPointer(this), QPointer(model), text, cancel));
}

QCoro::Task<> RegionOCRController::codeTranslation(QPointer<RegionOCRController> self,
                                                   QPointer<RegionResultModel> model, QString text, CancelToken cancel)
{
    if (!self)
        co_return;
    AppSettings& settings = AppSettings::shared();
    const Translator translator = self->m_translator;
    const QStringList texts{text};
    TranslateRouter::Result result;
    std::optional<QString> error;
    bool cancelled = false;
    try {
        auto translation = translator(texts, settings.sourceLanguage(), self->targetLanguage(), settings.providerID(),
                                      settings.fallbackToApple(), settings.providerConfig(), RequestContext{cancel, {}});
        result = co_await translation;
    } catch (const CancellationError&) {
        // Noted instead of returning, so that the code at the end still runs and stops the
        // progress.
        cancelled = true;
    } catch (...) {
        error = localizedDescription(std::current_exception());
    }
    // A cancelled request may also end normally or with some other error; the token catches these
    // cases.
    cancelled = cancelled || cancel.isCancelled();
    if (!cancelled && model) {
        if (error)
            model->setError(error);
        else if (self && self->m_activeResultModel == model)
            model->setTranslatedLines(result.texts);
    }
    // The progress stops whatever became of the translation.
    if (model)
        model->setTranslating(false);
}
