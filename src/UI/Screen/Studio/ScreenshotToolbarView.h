#pragma once

#include "Translate/TargetLanguage.h"
#include "UI/Screen/Studio/ScreenshotStrokeSize.h"
#include "UI/Screen/Studio/ScreenshotTool.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class AppSettings;
class QLabel;
class QMenu;
class ScreenshotStudioState;
class VeltoButton;

// What the studio toolbar hands to the session. Every callback runs on the main thread; an
// empty one is skipped.
struct ScreenshotToolbarActions {
    // The grip's movement since its last report: screen points, y up.
    std::function<void(QSizeF)> onDragBy;
    std::function<void()> onPin;
    // None: the current target language; otherwise the language picked in the menu.
    std::function<void(std::optional<TargetLanguage>)> onTranslate;
    std::function<void()> onExtractText;
    std::function<void()> onScanQR;
    std::function<void()> onAskAI;
    std::function<void()> onUndo;
    std::function<void()> onSave;
    std::function<void()> onCancel;
    std::function<void()> onConfirm;
    // After a tool button changed the active tool.
    std::function<void()> onToolChanged;
};

// The six dots at the toolbar's left edge that drag the whole toolbar. From press to release it
// holds the pointer and reports each move that changed the pointer's global position, as the
// difference with y up (the studio's space), so the canvas moves the toolbar by it unchanged.
class ToolbarDragGrip final : public QWidget {
    Q_OBJECT

public:
    explicit ToolbarDragGrip(std::function<void(QSizeF)> onDragBy, QWidget* parent = nullptr);

    void setOnDragBy(std::function<void(QSizeF)> onDragBy) { m_onDragBy = std::move(onDragBy); }
    QSize sizeHint() const override { return QSize(14, 28); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(QSizeF)> m_onDragBy;
    std::optional<QPointF> m_lastGlobal;
};

// The floating toolbar of the screenshot studio: an optional toast, the main bar (grip, tools,
// actions) and, while a tool is active, the options bar of its size and colour. It keeps no state
// of its own: it shows the studio state and the target language of the preferences, writes only
// the tool, size and colour into the state, and sends everything else out through the actions.
// Its size is its sizeHint; the canvas places it.
class ScreenshotToolbarView final : public QWidget {
    Q_OBJECT

public:
    // Reads the target language from AppSettings::shared().
    ScreenshotToolbarView(ScreenshotStudioState* state, ScreenshotToolbarActions actions, QWidget* parent = nullptr);
    ~ScreenshotToolbarView() override;

    static QList<ScreenshotTool> drawingTools();
    static QList<ScreenshotTool> privacyTools();

    // The language the translate button names: the target in the catalogue, else English.
    TargetLanguage targetLanguage() const;

    // --- The controls, by what they do (for the canvas's cursor and for tests).
    QWidget* mainBar() const { return m_mainBar; }
    // Hidden while no tool is active.
    QWidget* optionsBar() const { return m_optionsBar; }
    QWidget* toast() const { return m_toast; }
    ToolbarDragGrip* grip() const { return m_grip; }
    VeltoButton* toolButton(ScreenshotTool tool) const;
    VeltoButton* pinButton() const { return m_pin; }
    VeltoButton* translateButton() const { return m_translate; }
    VeltoButton* languageButton() const { return m_languageButton; }
    QMenu* languageMenu() const { return m_languageMenu; }
    VeltoButton* extractTextButton() const { return m_extract; }
    VeltoButton* scanQRButton() const { return m_scan; }
    VeltoButton* askAIButton() const { return m_ask; }
    VeltoButton* undoButton() const { return m_undo; }
    VeltoButton* saveButton() const { return m_save; }
    VeltoButton* cancelButton() const { return m_cancel; }
    VeltoButton* confirmButton() const { return m_confirm; }
    // The options bar's caption; hidden for tools without one.
    QLabel* optionsCaption() const { return m_caption; }
    QList<QWidget*> sizeButtons() const { return m_sizeButtons; }
    QList<QWidget*> colorSwatches() const { return m_swatches; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Toast;
    class Bar;
    class SizeButton;
    class Swatch;

    void buildMainBar();
    void buildOptionsBar();
    VeltoButton* actionButton(const QString& symbol, std::function<void()> ScreenshotToolbarActions::*action);
    void refresh();
    void refreshLanguages();
    void fire(std::function<void()> ScreenshotToolbarActions::*action) const;

    QPointer<ScreenshotStudioState> m_state;
    ScreenshotToolbarActions m_actions;
    AppSettings* m_settings;
    QWidget* m_toast = nullptr;
    QWidget* m_mainBar = nullptr;
    QWidget* m_optionsBar = nullptr;
    ToolbarDragGrip* m_grip = nullptr;
    QList<VeltoButton*> m_toolButtons;
    VeltoButton* m_pin = nullptr;
    VeltoButton* m_translate = nullptr;
    VeltoButton* m_languageButton = nullptr;
    QMenu* m_languageMenu = nullptr;
    VeltoButton* m_extract = nullptr;
    VeltoButton* m_scan = nullptr;
    VeltoButton* m_ask = nullptr;
    VeltoButton* m_undo = nullptr;
    VeltoButton* m_save = nullptr;
    VeltoButton* m_cancel = nullptr;
    VeltoButton* m_confirm = nullptr;
    QLabel* m_caption = nullptr;
    QWidget* m_divider = nullptr;
    QList<QWidget*> m_sizeButtons;
    QList<QWidget*> m_swatches;
};
