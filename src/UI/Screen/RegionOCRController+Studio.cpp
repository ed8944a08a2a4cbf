// The studio session of RegionOCRController: from the request to the studio on screen, the
// studio's toolbar and keys, and every final action up to the moment the studio closes.

#include "UI/Screen/RegionOCRController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/RunSeams.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/Pasteboard.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/CaptureError.h"
#include "UI/DesignSystem/KeyModifiers.h"
#include "UI/Screen/CoveringWindow.h"
#include "UI/Screen/Studio/PinnedScreenshotController.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotOverlayWindow.h"
#include "UI/Screen/Studio/ScreenshotQRScanner.h"
#include "UI/Screen/Studio/ScreenshotRenderer.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>

using Mode = RegionOCRController::Mode;

namespace {

// The pins' menu reaches the shared controller through this.
class PinActions final : public PinnedScreenshotActions {
public:
    // Recognition has two outcomes here: translate maps to Mode::translate, and whatever else the
    // pin sends becomes Mode::extractOnly. The controller is looked up at call time, so this
    // object holds no state and needs no lifetime care.
    void runOCROnImage(const QImage& image, const QRectF& frame, Recognition mode) override
    {
        RegionOCRController::shared().runOCROnImage(
            image, frame, mode == Recognition::translate ? Mode::translate : Mode::extractOnly);
    }
    void scanQR(const QImage& image, const QRectF& frame) override { RegionOCRController::shared().scanQR(image, frame); }
    void sendImageToAI(const QImage& image) override { RegionOCRController::shared().sendImageToAI(image); }
    void savePNG(const QImage& image) override { RegionOCRController::shared().savePNG(image); }
};

// The application's save panel: a window-modal file dialog that answers once, later.
void runSavePanel(QString name, std::function<void(std::optional<QString>)> done)
{
    // writableLocation may return an empty string or name a folder that does not exist yet, hence
    // both checks before falling back to the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The dialog has no parent and outlives this function, so WA_DeleteOnClose is what frees it,
    // together with the copies of done held by its connections.
    auto* dialog = new QFileDialog(nullptr, L("Save screenshot"), QDir(folder).filePath(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({QStringLiteral("image/png")});
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(name);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Accepting the dialog emits both fileSelected and finished, while cancelling emits only
    // finished. Both handlers share this flag: exchange returns the old value, so the first
    // handler sees false and answers, and the later one sees true and stays silent. Without it an
    // accepted save would be answered twice.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString& path) {
        if (std::exchange(*answered, true))
            return;
        done(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [done, answered](int) {
        if (!std::exchange(*answered, true))
            done(std::nullopt);
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

// Builds the environment from the real platform calls. The session goes through these functions
// for permission, capture, saving, attachments and time, so another environment can be put in by
// setStudioEnvironment without touching the session's logic.
RegionOCRController::StudioEnvironment RegionOCRController::StudioEnvironment::application()
{
    StudioEnvironment env;
    env.screenCaptureGranted = [] {
        // A platform without a PrivacyAccess service counts as granted: start() goes on, and a
        // capture that yields nothing is reported by launch() instead.
        auto* access = Platform::Services::get<Platform::PrivacyAccess>();
        return !access || access->screenCaptureGranted();
    };
    env.openScreenRecordingSettings = [] {
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
    };
    env.captureBackdrops = [] { return ScreenBackdrop::captureAllScreens(); };
    env.savePanel = runSavePanel;
    env.makeAttachment = [](QImage image, QString name) { return ExplanationAttachment::prepared(image, name); };
    env.clock = UiClock::system();
    return env;
}

// The handlers capture no controller and ask for shared() when they run. All of them end in
// start(), which itself turns down a request made during a running session.
void RegionOCRController::installEntryPoints()
{
    HotkeyActions::shared().startRegionTranslation = [] { shared().start(Mode::translate); };
    HotkeyActions::shared().startRegionTextExtraction = [] { shared().start(Mode::extractOnly); };
    VeltoActions::features().startRegionOCR = [](bool extractOnly) {
        shared().start(extractOnly ? Mode::extractOnly : Mode::translate);
    };
    PinnedScreenshotController::shared().setActions(std::make_shared<PinActions>());
}

void RegionOCRController::setStudioEnvironment(StudioEnvironment environment)
{
    m_studio = std::move(environment);
    // launch() calls the clock without checking it, so a missing one is replaced here.
    if (!m_studio.clock)
        m_studio.clock = UiClock::system();
    // The state's toast runs on the session's clock; it is made anew only between sessions.
    if (!m_captureWindow && !m_launch)
        m_studioState = std::make_unique<ScreenshotStudioState>(m_studio.clock);
}

QWidget* RegionOCRController::captureWindow() const
{
    return m_captureWindow.data();
}

ScreenshotCanvasView* RegionOCRController::canvasView() const
{
    return m_canvasView.data();
}

// --- Start and launch

void RegionOCRController::start(Mode mode)
{
    // m_launch covers the gap between the request and the window: a second hotkey press during the
    // delay or the capture is ignored just like one with the studio already open.
    if (m_captureWindow || m_launch)
        return;
    m_ocrTask.cancel();
    m_retranslateTask.cancel();
    // The token names this session's status entry. Each final action ends the entry through it or
    // hands it on, and code that resumes later compares it to find out whether another session has
    // begun.
    const QUuid token = status().begin(
        mode == Mode::translate ? L("Screenshot translation") : L("Screenshot and text prompt"),
        L("Drag and drop to select an area · Supports annotation, stickers, translation and QR code recognition · Esc "
          "to cancel"));
    m_statusToken = token;
    // This check comes before the own windows are suspended, so returning here leaves nothing to
    // restore.
    if (m_studio.screenCaptureGranted && !m_studio.screenCaptureGranted()) {
        status().fail(token, L("Screen recording permission is required, please authorize and take a screenshot again."),
                      QString());
        if (m_studio.openScreenRecordingSettings)
            m_studio.openScreenRecordingSettings();
        return;
    }
    // The user spends seconds selecting: the recogniser starts meanwhile, so that Translate
    // does not wait for it.
    try {
        if (auto* recognizer = Platform::Services::get<Platform::TextRecognizer>())
            recognizer->preload();
    } catch (const std::exception& error) {
        // Not installed: the recognition itself reports it when it is asked for.
        Log::info(QStringLiteral("text recognition not preloaded: ") + QString::fromUtf8(error.what()));
    }
    // The result panel belongs to the session that ends here: it stays hidden afterwards.
    if (m_resultPanel)
        m_resultPanel->hide();
    // From here on the own windows stay suspended until restoreCapsuleAfterLaunch() ends a launch
    // without a studio, or dismissStudio() is told to restore the capsule. A new exit from the
    // session has to go through one of them.
    CoveringWindow::suspendOwnWindows(true);
    CancelToken cancel;
    // m_launch is set before launch() is called because a QCoro task starts running at once, up to
    // its first wait. Dropping the returned task does not stop it; only the cancel token, which is
    // checked after the waits, does.
    m_launch = cancel;
    QCoro::Task<> task = launch(QPointer<RegionOCRController>(this), token, cancel);
    Q_UNUSED(task);
}

// The parameters are taken by value so that they live in the coroutine's own frame. The controller
// can be destroyed during either wait, which is why self is tested after each of them before a
// member is touched.
QCoro::Task<> RegionOCRController::launch(QPointer<RegionOCRController> self, QUuid token, CancelToken cancel)
{
    // QPromise can only be moved, so it sits in a shared_ptr to let the scheduled callback be
    // copied. The wait runs on the environment's clock rather than on a timer of its own.
    auto pause = std::make_shared<QPromise<void>>();
    pause->start();
    QFuture<void> paused = pause->future();
    self->m_studio.clock->schedule(launchDelayMs, [pause] { pause->finish(); });
    co_await paused;
    if (!self)
        co_return;
    // The function is copied into a local because the environment may be replaced, or the
    // controller destroyed, while the capture it started is still running.
    auto capture = self->m_studio.captureBackdrops;
    QList<ScreenBackdrop> backdrops;
    if (capture) {
        auto captured = capture();
        backdrops = co_await captured;
    }
    if (!self)
        co_return;
    // A dismissal cancels the launch and forgets it itself.
    if (!cancel.isCancelled())
        self->m_launch.reset();
    // A cancelled launch, or one whose status entry has been replaced, ends quietly: no failure is
    // reported, because the user or a newer action has moved on.
    if (self->m_statusToken != std::optional<QUuid>(token) || cancel.isCancelled()) {
        self->restoreCapsuleAfterLaunch();
        co_return;
    }
    // An empty list means that no screen was captured. The windows come back first, then the entry
    // fails with the hint about the permission.
    if (backdrops.isEmpty()) {
        self->restoreCapsuleAfterLaunch();
        self->status().fail(
            token, L("Screen capture failed, please check the \"Screen Recording\" permission and try again."), QString());
        co_return;
    }
    self->presentStudio(std::move(backdrops));
}

void RegionOCRController::restoreCapsuleAfterLaunch()
{
    // A session started since then keeps the capsule hidden.
    if (m_captureWindow || m_launch)
        return;
    CoveringWindow::suspendOwnWindows(false);
}

// --- The studio

void RegionOCRController::presentStudio(QList<ScreenBackdrop> backdrops)
{
    // Clears what the previous session left in the state before the new canvas and toolbar are
    // built on it. The moved flag is cleared too, so the toolbar is placed automatically until the
    // user drags it.
    m_studioState->resetForNewSession();
    m_userMovedToolbar = false;

    QRectF frame = CoveringWindow::screensUnion();
    // Without a union from the screens, the area is built from the captures. Uniting a null
    // rectangle with the first frame gives that frame; (0, 0, 1920×1080) and (1920, 0, 1280×1024)
    // then give (0, 0, 3200×1080).
    if (frame.isNull()) {
        for (const ScreenBackdrop& backdrop : std::as_const(backdrops))
            frame = frame.united(backdrop.frame);
    }
    auto* window = new ScreenshotOverlayWindow;
    // The frame has its y axis pointing up, while Qt's window geometry points down, hence the
    // conversion. toAlignedRect rounds outwards, so a fractional edge is still covered. The canvas
    // below receives the unconverted frame, and its top-left is the origin later added to
    // selections to make them global.
    window->setGeometry(ScreenGeometry::fromYUp(frame, ScreenGeometry::primaryGeometry()).toAlignedRect());
    auto* canvas = new ScreenshotCanvasView(frame.size(), std::move(backdrops), frame.topLeft(), m_studioState.get());
    canvas->setObjectName(QStringLiteral("screenshotCanvas"));
    canvas->attachToolbar(new ScreenshotToolbarView(m_studioState.get(), makeToolbarActions()));
    const QPointer<RegionOCRController> self(this);
    canvas->onSelectionChanged = [self](QRectF rect, bool dragging) {
        if (self)
            self->selectionChanged(rect, dragging);
    };
    canvas->onQuickConfirm = [self] {
        if (self)
            self->confirmAndCopy();
    };
    window->setContentView(canvas);
    // Both members are weak references, not owners: dismissStudio() deletes the window. They are
    // set before the window is presented because the selection callback and the key filter do
    // nothing without them.
    m_canvasView = canvas;
    m_captureWindow = window;

    CoveringWindow::present(window, frame);
    canvas->setFocus(Qt::OtherFocusReason);
    observeStudioChanges();
    // The filter sits on the application, so the studio's keys work whichever of its widgets has
    // the focus. The flag pairs this with the removal in dismissStudio().
    if (QCoreApplication* app = QCoreApplication::instance(); app && !m_keyFilterInstalled) {
        app->installEventFilter(this);
        m_keyFilterInstalled = true;
    }
}

ScreenshotToolbarActions RegionOCRController::makeToolbarActions()
{
    const QPointer<RegionOCRController> self(this);
    // Every action holds the controller weakly and does nothing once it is gone.
    auto weak = [self](void (RegionOCRController::*member)()) {
        return [self, member] {
            if (self)
                (self.data()->*member)();
        };
    };
    ScreenshotToolbarActions actions;
    actions.onDragBy = [self](QSizeF offset) {
        if (!self)
            return;
        // Remembered for the rest of the session and passed to each later positionToolbar() call,
        // so that the placement can take the user's choice into account.
        self->m_userMovedToolbar = true;
        if (self->m_canvasView)
            self->m_canvasView->moveToolbar(offset);
    };
    actions.onPin = weak(&RegionOCRController::pinSelectionToScreen);
    actions.onTranslate = [self](std::optional<TargetLanguage> language) {
        if (self)
            self->translateSelection(std::move(language));
    };
    actions.onExtractText = weak(&RegionOCRController::extractTextFromSelection);
    actions.onScanQR = weak(&RegionOCRController::scanQRFromSelection);
    actions.onAskAI = weak(&RegionOCRController::askAI);
    actions.onUndo = [self] {
        if (!self)
            return;
        // Takes the same steps as Ctrl+Z in handleKeyEvent(): filtered images made for the earlier
        // set of annotations are dropped before the repaint.
        self->m_studioState->undo();
        if (self->m_canvasView) {
            self->m_canvasView->clearFilteredImages();
            self->m_canvasView->update();
        }
    };
    actions.onSave = weak(&RegionOCRController::saveSelection);
    actions.onCancel = [self] {
        if (!self)
            return;
        self->cancelStudio();
    };
    actions.onConfirm = weak(&RegionOCRController::confirmAndCopy);
    actions.onToolChanged = [self] {
        if (!self || !self->m_canvasView)
            return;
        // Text still being typed is committed before the new tool takes over, so a change of tool
        // does not lose it.
        self->m_canvasView->commitActiveTextEditorIfNeeded();
        self->m_canvasView->update();
    };
    return actions;
}

void RegionOCRController::observeStudioChanges()
{
    // Old connections are dropped first; otherwise a second call would make each change of the
    // state trigger the relayout twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_studioConnections))
        disconnect(connection);
    m_studioConnections.clear();
    ScreenshotStudioState* state = m_studioState.get();
    m_studioConnections.append(connect(state, &ScreenshotStudioState::activeToolChanged, this,
                                       &RegionOCRController::relayoutToolbarHeightPreservingTop));
    m_studioConnections.append(connect(state, &ScreenshotStudioState::toastMessageChanged, this,
                                       &RegionOCRController::relayoutToolbarHeightPreservingTop));
}

void RegionOCRController::relayoutToolbarHeightPreservingTop()
{
    // The toolbar's size follows its contents only once they have been laid out.
    QTimer::singleShot(0, this, [self = QPointer<RegionOCRController>(this)] {
        // The studio may have closed, or the selection shrunk, between the signal and this
        // deferred call, so everything is checked again here.
        if (!self || !self->m_canvasView)
            return;
        if (!self->hasUsableSelection())
            return;
        ScreenshotCanvasView& canvas = *self->m_canvasView;
        canvas.positionToolbar(self->visibleScreenLocalFrame(canvas), true, self->m_userMovedToolbar);
    });
}

void RegionOCRController::selectionChanged(const QRectF& rect, bool dragging)
{
    if (!m_canvasView)
        return;
    // One short side is enough to hide the toolbar, however long the other is. It also stays
    // hidden during a drag and is placed once, when the drag ends.
    if (dragging || rect.width() < usableSelection || rect.height() < usableSelection) {
        if (QWidget* toolbar = m_canvasView->toolbarView())
            toolbar->hide();
        return;
    }
    m_canvasView->positionToolbar(visibleScreenLocalFrame(*m_canvasView), false, m_userMovedToolbar);
}

// Works in three steps: the selection becomes global by adding the overlay's origin, the visible
// frame of its screen is looked up, and that frame is brought back to canvas coordinates. With the
// origin at (-1920, 0), a selection at (100, 50) lies at (-1820, 50); a visible frame of (-1920,
// 0, 1920×1040) comes back as (0, 0, 1920×1040). If no screen matches, the whole overlay serves as
// the frame.
QRectF RegionOCRController::visibleScreenLocalFrame(const ScreenshotCanvasView& canvas) const
{
    const QRectF global = canvas.selectionRect().translated(canvas.overlayOrigin());
    const QRectF visible = screenVisibleFrame(global).value_or(QRectF(canvas.overlayOrigin(), canvas.size()));
    return visible.translated(-canvas.overlayOrigin());
}

// Has to be read before dismissStudio(), which clears m_canvasView; afterwards the result is an
// empty rectangle. The final actions therefore take the region first.
QRectF RegionOCRController::selectionGlobalRect() const
{
    if (!m_canvasView)
        return QRectF();
    return m_canvasView->selectionRect().translated(m_canvasView->overlayOrigin());
}

// Decides about the toolbar and the confirming keys. renderSelectionImage() has a lower limit of
// its own, because it can also be reached without this check.
bool RegionOCRController::hasUsableSelection() const
{
    if (!m_canvasView)
        return false;
    const QRectF selection = m_canvasView->selectionRect();
    return selection.width() >= usableSelection && selection.height() >= usableSelection;
}

// --- Keys

bool RegionOCRController::eventFilter(QObject* watched, QEvent* event)
{
    // An open popup (the toolbar's language menu) has the keys to itself: Escape closes it, not
    // the studio.
    if (event->type() == QEvent::KeyPress && m_captureWindow && !QApplication::activePopupWidget())
        return handleKeyEvent(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

// Returning true consumes the key for the whole application; false lets it travel on to the
// focused widget.
bool RegionOCRController::handleKeyEvent(const QKeyEvent& event)
{
    // While a text annotation is being edited every key belongs to the field, Escape and Return
    // included, so typing cannot close the studio or trigger a copy.
    if (m_canvasView && m_canvasView->activeTextField())
        return false;
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        cancelStudio();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasUsableSelection()) {
        confirmAndCopy();
        return true;
    }
    // The modifiers must match exactly. For Ctrl+Shift+Z this is false, so that combination can
    // only redo and never also counts as undo.
    const bool command = KeyModifiers::heldExactly(event, Qt::ControlModifier);
    if (key == Qt::Key_Z && KeyModifiers::heldExactly(event, Qt::ControlModifier | Qt::ShiftModifier)) {
        m_studioState->redo();
    } else if (key == Qt::Key_Z && command) {
        m_studioState->undo();
    } else if (key == Qt::Key_C && command && hasUsableSelection()) {
        // Copy and save return at once because they have closed the studio; only undo and redo
        // reach the refresh below. Without a usable selection these keys fall to the last branch
        // and are not consumed.
        confirmAndCopy();
        return true;
    } else if (key == Qt::Key_S && command && hasUsableSelection()) {
        saveSelection();
        return true;
    } else {
        return false;
    }
    // Undo and redo: the privacy marks are filtered again from what remains.
    if (m_canvasView) {
        m_canvasView->clearFilteredImages();
        m_canvasView->update();
    }
    return true;
}

// --- Rendering and the final actions

std::optional<QImage> RegionOCRController::renderSelectionImage(bool includeAnnotations)
{
    if (!m_canvasView)
        return std::nullopt;
    ScreenshotCanvasView& canvas = *m_canvasView;
    const QRectF selection = canvas.selectionRect();
    // Below two units on either side there is nothing worth rendering. Most callers answer the
    // empty result by cancelling the studio; the QR scan shows a toast instead.
    if (selection.width() < 2 || selection.height() < 2)
        return std::nullopt;
    // Has to happen before the annotations are read, or text still in the editor would be missing
    // from the image.
    canvas.commitActiveTextEditorIfNeeded();
    const double scale = canvas.backdropScale();
    std::optional<QImage> base =
        ScreenshotRenderer::compositeBaseImage(canvas.backdrops(), canvas.overlayOrigin(), selection, scale);
    if (!base)
        return std::nullopt;
    const QList<ScreenshotAnnotation>& annotations = m_studioState->annotations();
    // Recognition and QR scanning ask for the bare screen, so that drawn marks are not read as
    // content. Copy, pin, save and the assistant get the annotated picture.
    if (!includeAnnotations || annotations.isEmpty())
        return base;
    // An image of zero width or height would be null and could not be painted on, hence the
    // minimum of 1×1.
    QImage result(base->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return base;
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // The base is drawn in the image's own pixels, before the transform is set. The annotations
    // are kept in selection coordinates and need the transform; drawing the base after it would
    // shift and scale the screenshot as well.
    painter.drawImage(QRect(QPoint(0, 0), result.size()), *base);
    painter.setTransform(ScreenshotRenderer::selectionTransform(selection, scale));
    ScreenshotRenderer::drawAnnotations(annotations, painter, selection, base, scale);
    // The painter must let go of the image before it is moved into the return value, since the
    // painter's own destructor would run only after that.
    painter.end();
    return result;
}

void RegionOCRController::cancelStatusEntry()
{
    status().cancel(m_statusToken);
}

void RegionOCRController::finishStatusEntry(const QString& result, const QString& detail,
                                            QuickActionStatus::ReopenAction reopen)
{
    if (!m_statusToken)
        return;
    // complete() takes the detail before the result, the reverse of this method's own parameters.
    status().complete(*m_statusToken, detail, result, L("Open results overlay"), std::move(reopen));
}

// Takes the session down from whatever point it has reached, even when only a launch is pending.
// It does not touch the status entry: the caller has to complete it, cancel it or pass it on, or
// it would stay busy. An image or region that is still needed must be taken before this call.
void RegionOCRController::dismissStudio(bool restoreCapsule, bool collapseExpanded)
{
    if (m_launch) {
        m_launch->cancel();
        m_launch.reset();
    }
    // Signals and keys are cut off first, so that committing the open text below cannot set off a
    // relayout of a studio that is closing.
    for (const QMetaObject::Connection& connection : std::as_const(m_studioConnections))
        disconnect(connection);
    m_studioConnections.clear();
    if (m_keyFilterInstalled) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        m_keyFilterInstalled = false;
    }
    if (m_canvasView)
        m_canvasView->commitActiveTextEditorIfNeeded();
    m_canvasView = nullptr;
    if (ScreenshotOverlayWindow* window = m_captureWindow.data()) {
        // The call often comes from a button or key handler inside this very window, so it is
        // deleted later rather than under its own caller. m_captureWindow is cleared at once,
        // which lets start() accept a new session before the deletion has happened.
        CoveringWindow::release(window);
        // The frozen screens are large: they go with the window.
        window->deleteLater();
    }
    m_captureWindow = nullptr;
    if (!restoreCapsule)
        return;
    // Pin, recognition, QR and assistant actions ask for the collapse; cancel, copy and save leave
    // the capsule as it was. It is collapsed and resized before the windows return, so it does not
    // reappear expanded first.
    if (collapseExpanded && AppState::shared().capsuleExpanded()) {
        AppState::shared().setCapsuleExpanded(false);
        if (const auto& capsule = AppState::shared().seams().capsule)
            capsule->syncSize();
    }
    CoveringWindow::suspendOwnWindows(false);
}

void RegionOCRController::cancelStudio()
{
    cancelStatusEntry();
    dismissStudio(true, false);
}

void RegionOCRController::confirmAndCopy()
{
    const QRectF region = selectionGlobalRect();
    const std::optional<QImage> image = renderSelectionImage(true);
    if (!image) {
        cancelStudio();
        return;
    }
    ScreenshotRenderer::copyToPasteboard(*image);
    // The message gives the selection's size in screen units, rounded: 300.4 × 199.6 is shown as
    // 300 × 200. The copied image is rendered at the backdrop's scale and can have more pixels
    // than that.
    const auto width = static_cast<qint64>(std::round(region.width()));
    const auto height = static_cast<qint64>(std::round(region.height()));
    finishStatusEntry(Lf("Copied screenshot (%1$@ × %2$@) to clipboard.", width, height),
                      L("The screenshot has been copied and can be pasted directly with Ctrl+V"));
    dismissStudio(true, false);
}

void RegionOCRController::pinSelectionToScreen()
{
    const QRectF region = selectionGlobalRect();
    const std::optional<QImage> image = renderSelectionImage(true);
    if (!image) {
        cancelStudio();
        return;
    }
    finishStatusEntry(L("The screenshot sticker is pinned to the screen."),
                      L("Wheel zoom · Double click to close · Right click for more operations"));
    dismissStudio(true, true);
    // The image and region are copies taken while the canvas existed, so the pin can be made after
    // the studio is gone.
    PinnedScreenshotController::shared().pin(*image, region);
}

void RegionOCRController::translateSelection(std::optional<TargetLanguage> targetLanguage)
{
    // The choice is written to the application's settings rather than passed along, so it also
    // holds for later translations. Without a language the current setting stays.
    if (targetLanguage)
        AppSettings::shared().setTargetLanguageCode(targetLanguage->code);
    recognizeSelection(Mode::translate);
}

void RegionOCRController::extractTextFromSelection()
{
    recognizeSelection(Mode::extractOnly);
}

void RegionOCRController::recognizeSelection(Mode mode)
{
    const QRectF region = selectionGlobalRect();
    std::optional<QImage> image = renderSelectionImage(false);
    if (!image) {
        cancelStudio();
        return;
    }
    // The studio is closed before recognition starts; its status entry is not ended here, since
    // the work it stands for goes on.
    dismissStudio(true, true);
    runOCROnImage(std::move(*image), region, mode);
}

void RegionOCRController::scanQRFromSelection()
{
    const QRectF region = selectionGlobalRect();
    std::optional<QImage> image = renderSelectionImage(false);
    if (!image) {
        // Unlike the other actions, a missing selection does not cancel the studio: the user can
        // select an area and scan again. The studio also stays open while the detector runs.
        m_studioState->showToast(L("Please select the area to be scanned first"));
        return;
    }
    QCoro::Task<> task = scanSelection(QPointer<RegionOCRController>(this), std::move(*image), region);
    Q_UNUSED(task);
}

QCoro::Task<> RegionOCRController::scanSelection(QPointer<RegionOCRController> self, QImage image, QRectF region)
{
    // The scan belongs to the session that started it: a newer studio, opened while the
    // detector ran, is neither closed nor given these codes.
    const std::optional<QUuid> token = self->m_statusToken;
    const QPointer<ScreenshotOverlayWindow> window = self->m_captureWindow;
    auto scanning = ScreenshotQRScanner::scan(std::move(image), false);
    const QStringList payloads = co_await scanning;
    if (!self)
        co_return;
    // The weak pointer turns null when its window is destroyed, and the first test keeps two null
    // pointers from counting as the same studio. If the user merely closed the studio, the token
    // is unchanged and no window or launch exists, so newerSession is false and the panel is still
    // shown. If another session was started, the token differs and the panel is withheld.
    const bool ownStudioOpen = window && self->m_captureWindow == window;
    const bool newerSession = self->m_statusToken != token || (self->m_captureWindow && !ownStudioOpen) || self->m_launch;
    if (payloads.isEmpty()) {
        // A fruitless scan leaves the studio and its entry open for another try. When the studio
        // has gone there is nowhere to put the toast.
        if (ownStudioOpen)
            self->m_studioState->showToast(L("No QR code or barcode detected in selection"));
        co_return;
    }
    // The studio may have been closed meanwhile: the codes still reach the clipboard and the panel.
    const QString joined = payloads.join(QLatin1Char('\n'));
    if (auto* board = Platform::Services::get<Platform::Pasteboard>()) {
        board->clearContents();
        board->setString(joined);
    }
    const QPointer<RegionOCRController> weak = self;
    if (token) {
        self->status().complete(*token, Lf("%1$@ codes identified and copied to clipboard", payloads.size()), joined,
                                L("Open results overlay"), [weak] {
                                    // The status entry can outlive both the controller and the
                                    // panel, so both are checked when the user reopens the result.
                                    if (weak && weak->m_resultPanel) {
                                        weak->m_resultPanel->show();
                                        weak->m_resultPanel->raise();
                                    }
                                });
    }
    if (ownStudioOpen)
        self->dismissStudio(true, true);
    if (!newerSession)
        self->showQRResult(payloads, region);
}

void RegionOCRController::askAI()
{
    const std::optional<QImage> image = renderSelectionImage(true);
    if (!image) {
        cancelStudio();
        return;
    }
    dismissStudio(true, true);
    // The studio's entry ends here: the assistant takes over, and a running entry would keep the
    // capsule busy.
    cancelStatusEntry();
    sendImageToAI(*image);
}

void RegionOCRController::saveSelection()
{
    const std::optional<QImage> image = renderSelectionImage(true);
    if (!image) {
        cancelStudio();
        return;
    }
    // The token is copied because the save panel answers later, when a new session may already
    // have replaced m_statusToken. The entry stays open until the file is written, fails or is
    // declined.
    const std::optional<QUuid> entry = m_statusToken;
    dismissStudio(true, false);
    savePNG(*image, entry);
}

void RegionOCRController::sendImageToAI(const QImage& image)
{
    // The pixels as they are, whatever scale the screen had.
    QImage picture = image;
    picture.setDevicePixelRatio(1);
    try {
        // Thrown rather than handled on the spot, so that a missing function takes the same way to
        // the user as a failed compression.
        if (!m_studio.makeAttachment)
            throw CaptureError::providerUnavailable(L("Image compression failed."));
        // The attachment is made before the pending list is touched, so a failure here costs the
        // user none of the attachments already waiting.
        const ExplanationAttachment attachment = m_studio.makeAttachment(picture, L("Screenshot.jpg"));
        // Changes are made on a copy and set back in one go. With a full list one entry is dropped
        // and one added, so the count ends exactly at the maximum.
        QList<ExplanationAttachment> pending = AIAssistantModel::shared().pendingAttachments();
        // The oldest goes first to make room.
        while (pending.size() >= AIAssistantModel::maximumPendingAttachments)
            pending.removeFirst();
        pending.append(attachment);
        AIAssistantModel::shared().setPendingAttachments(std::move(pending));
        if (const auto& workbench = AppState::shared().seams().workbench)
            workbench->show(AppState::MainPane::ai);
    } catch (const CaptureError& error) {
        // No region reaches this method, so the error is shown with a fixed rectangle.
        showResult(QStringList{Lf("Failed to add to AI Assistant: %1$@", error.description())}, QRectF(300, 300, 360, 180));
    } catch (const std::exception& error) {
        showResult(QStringList{Lf("Failed to add to AI Assistant: %1$@", QString::fromUtf8(error.what()))},
                   QRectF(300, 300, 360, 180));
    }
}

void RegionOCRController::savePNG(const QImage& image)
{
    // A pin's save has no entry of its own: it must not end another action's (a running
    // recognition of the same pin, say).
    savePNG(image, std::nullopt);
}

void RegionOCRController::savePNG(const QImage& image, std::optional<QUuid> entry)
{
    // The picture is encoded in memory before the panel opens, so an encoding failure is reported
    // without first asking the user for a file name.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        const QString reason = L("The image could not be encoded as PNG.");
        Log::warn(QStringLiteral("Failed to save screenshot PNG: ") + reason);
        if (entry)
            status().fail(*entry, Lf("Failed to save screenshot PNG: %1$@", reason), QString());
        return;
    }
    // In the pattern MM is the month and mm the minutes. Running from year to second, the names
    // sort in the order they were taken, and they contain no colon, which some file systems
    // refuse.
    const QString name = Lf("Veltora Pro-Screenshot-%1$@.png",
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (!m_studio.savePanel) {
        status().cancel(entry);
        return;
    }
    const QPointer<RegionOCRController> self(this);
    // The callback holds its own copy of the bytes and the entry, because this function has
    // usually returned by the time the panel answers.
    m_studio.savePanel(name, [self, data, entry](std::optional<QString> path) {
        if (!self)
            return;
        if (!path || path->isEmpty()) {
            // Nothing was saved: the entry must not stay busy.
            self->status().cancel(entry);
            return;
        }
        self->writePNG(data, *path, entry);
    });
}

void RegionOCRController::writePNG(QByteArray data, QString path, std::optional<QUuid> entry)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit(). An existing file
    // of that name therefore survives a failed or incomplete write.
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        error = file.errorString();
    else if (file.write(data) != data.size() || !file.commit())
        error = file.errorString();
    if (!error.isEmpty()) {
        // Discards the temporary file, so a failed save leaves no partial picture behind.
        file.cancelWriting();
        Log::warn(QStringLiteral("Failed to save screenshot PNG: ") + error);
        if (entry)
            status().fail(*entry, Lf("Failed to save screenshot PNG: %1$@", error), QString());
        return;
    }
    const QString written = QFileInfo(path).absoluteFilePath();
    // A pin's save has no entry, so its success goes unannounced. Otherwise the message shows the
    // short file name and the full path is kept as the result.
    if (entry)
        status().complete(*entry, Lf("Screenshot saved to %1$@", QFileInfo(path).fileName()), written, L("Open results overlay"), {});
}
