#pragma once

#include "App/Clipboard/ClipboardItem.h"
#include "Platform/RunningApplication.h"
#include "UI/DesignSystem/UiClock.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class ClipboardHistoryStore;
class ClipboardHistoryUIState;
class ClipboardHistoryView;
class ClipboardVisibleItems;
class QKeyEvent;
class VeltoFocusablePanel;

// The clipboard history panel: a floating, keyboard-driven window over the clipboard history
// that sends the chosen record back to the application the user was working in (on the clipboard,
// that application in front again, Ctrl+V typed into it), or hands it to the translation card, the
// text recognition or the AI assistant. It owns the panel: showing, placing and hiding it, the
// monitors that close it when the user clicks elsewhere, and the panel's keys. Main thread only.
class ClipboardHistoryController : public QObject {
    Q_OBJECT

public:
    static constexpr QSize panelSize{404, 612};
    // The pointer lands this far into the panel, from its left and top edges.
    static constexpr double pointerFromLeft = 0.35;
    static constexpr double pointerFromTop = 0.28;
    // The panel keeps this far inside the visible frame.
    static constexpr double screenMargin = 12;
    // Between bringing the target forward and typing Ctrl+V into it.
    static constexpr qint64 pasteDelayMs = 80;

    // Where the rest of the application takes a record; each has the application's part as its
    // default. Rectangles are in the y-up space.
    struct HandOffs {
        std::function<void(const QString& text, const QString& sourceLabel)> translateText;
        std::function<void(const QImage& image, const QRectF& anchor, bool extractOnly)> recognizeImage;
        std::function<void(const QImage& image)> sendImageToAI;
    };

    // The application's controller over the shared store, created on first use, never released.
    static ClipboardHistoryController& shared();
    // Makes the clipboard hotkey, the quick action and the capsule's tile open and close the
    // shared controller's panel.
    static void installEntryPoints();

    // A controller of its own (tests, benchmarks); the application uses shared().
    explicit ClipboardHistoryController(ClipboardHistoryStore& store, QObject* parent = nullptr);
    ~ClipboardHistoryController() override;

    void show();
    void hide();
    // Builds the panel hidden (its widgets, native window, style and layout), so that opening it
    // only shows it. A panel built once stays, hidden, between openings.
    void prepare();
    // Prepares the shared controller's panel once the application has been idle a while after
    // start; does nothing when it exists already.
    static void prepareSharedWhenIdle();
    // Hides a visible panel, shows it otherwise.
    void toggle();
    bool isVisible() const;

    // None before the first show.
    VeltoFocusablePanel* panel() const { return m_panel.data(); }
    ClipboardHistoryView* view() const { return m_view; }
    ClipboardHistoryUIState& ui() { return *m_ui; }
    ClipboardHistoryStore& store() { return m_store; }
    ClipboardVisibleItems& visibleItems() { return *m_visible; }
    // The application the panel pastes into: the one in front when it last opened.
    std::optional<Platform::RunningApplication> previousApp() const { return m_previousApp; }

    void setClock(std::shared_ptr<UiClock> clock) { m_clock = std::move(clock); }
    void setHandOffs(HandOffs handOffs);

    // The panel's origin for a pointer and the visible frame of the pointer's screen, all in the
    // y-up space.
    static QPointF panelOrigin(const QPointF& pointer, const QRectF& visibleFrame);

    // The record the keys act on: the selected one while it is listed, else the first listed.
    std::optional<ClipboardItem> selectedRecord() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VeltoFocusablePanel* ensurePanel();
    void positionNearMouse(VeltoFocusablePanel* panel);
    void activateLater(VeltoFocusablePanel* panel, int attempts);
    void installMonitors();
    void removeMonitors();
    // Whether the key was taken.
    bool handleKeyDown(QKeyEvent* event);
    void repairSelection();
    void hideUnlessPinned();
    void deleteWithKey(const ClipboardItem& record);
    QRectF anchorRect() const;

    void paste(const ClipboardItem& item);
    void sendCtrlV(const Platform::RunningApplication& target);
    void copyOnly(const ClipboardItem& item);
    void translate(const ClipboardItem& item);
    void extractOCR(const ClipboardItem& item);
    void sendToAI(const ClipboardItem& item);
    void openSettings();
    // The record's picture, or a null image when it is no picture or its file cannot be read.
    QImage readableImage(const ClipboardItem& item);

    ClipboardHistoryStore& m_store;
    std::unique_ptr<ClipboardHistoryUIState> m_ui;
    ClipboardVisibleItems* m_visible = nullptr;
    QPointer<VeltoFocusablePanel> m_panel;
    ClipboardHistoryView* m_view = nullptr;
    std::optional<Platform::RunningApplication> m_previousApp;
    QMetaObject::Connection m_globalMonitor;
    bool m_localMonitor = false;
    std::shared_ptr<UiClock> m_clock;
    std::shared_ptr<UiClock::Pending> m_pendingPaste;
    HandOffs m_handOffs;
};
