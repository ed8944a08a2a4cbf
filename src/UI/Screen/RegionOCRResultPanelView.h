#pragma once

#include "UI/Screen/RegionResultParts.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CopyActionButton;
class FloatingPanelDragArea;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QTextEdit;
class RegionOCRController;
class RegionResultModel;
class VeltoButton;
class VeltoSegmentedControl;

// The region result panel's content for a recognition or a translation: it follows its model
// on every change (mode, tab, lines, retranslation progress, error) and hands merging and
// translating back to the controller, which acts only while this model is the one it shows.
class RegionOCRResultPanelView : public QWidget {
    Q_OBJECT

public:
    // `controller` is the one that shows the model (the shared one in the application).
    RegionOCRResultPanelView(RegionResultModel* model, std::function<void()> onClose, RegionOCRController* controller,
                             QWidget* parent = nullptr);

    // The rows the list shows for a model, in order.
    static QList<RegionResultParts::Row> rowsFor(const RegionResultModel& model);

    RegionResultModel* model() const { return m_model; }
    QList<RegionResultParts::Row> rows() const { return m_rows; }

    // The parts a host or a test reaches.
    FloatingPanelDragArea* dragArea() const { return m_dragArea; }
    VeltoSegmentedControl* tabs() const { return m_tabs; }
    VeltoButton* pinButton() const { return m_pinButton; }
    VeltoButton* closeButton() const { return m_closeButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QWidget* statusRow() const { return m_statusRow; }
    QTextEdit* textView() const { return m_text; }
    QCheckBox* mergeCheckBox() const { return m_merge; }
    VeltoButton* translateButton() const { return m_translateButton; }
    CopyActionButton* copyButton() const { return m_copyButton; }

    // The "Translate text" action.
    void translateText();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildForMode();
    void refreshPin();
    void refreshStatus();
    void refreshList();
    void refreshFooter();

    QPointer<RegionResultModel> m_model;
    std::function<void()> m_onClose;
    QPointer<RegionOCRController> m_controller;
    QList<RegionResultParts::Row> m_rows;
    QHBoxLayout* m_header = nullptr;
    QHBoxLayout* m_footer = nullptr;
    FloatingPanelDragArea* m_dragArea = nullptr;
    VeltoSegmentedControl* m_tabs = nullptr;
    VeltoButton* m_pinButton = nullptr;
    VeltoButton* m_closeButton = nullptr;
    QWidget* m_statusRow = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_statusLabel = nullptr;
    QTextEdit* m_text = nullptr;
    QCheckBox* m_merge = nullptr;
    VeltoButton* m_translateButton = nullptr;
    CopyActionButton* m_copyButton = nullptr;
};
