#pragma once

#include "UI/Selection/ComposerModel.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CopyActionButton;
class FloatingPanelDragArea;
class FlowLayout;
class QLabel;
class VeltoButton;

// The composer's card: the draft, the tone bar, the composed text with its back translation, and
// Insert, Copy and compose-again. It shows what its model holds and redraws on every change;
// what the buttons do belongs to the controller (the actions).
class ComposerCardView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(std::shared_ptr<ComposerModel>)> compose;
        std::function<void(std::shared_ptr<ComposerModel>)> insert;
        std::function<void()> hide;
    };

    static constexpr double width = 420;
    static constexpr double cornerRadius = 14;
    static constexpr int draftLineLimit = 3;

    ComposerCardView(std::shared_ptr<ComposerModel> model, Actions actions, QWidget* parent = nullptr);

    const std::shared_ptr<ComposerModel>& model() const { return m_model; }

    // `text` as it fits into `lines` lines of `width` points in `font`: whole when it fits,
    // otherwise cut after the last line that fits, with an ellipsis.
    static QString cutToLines(const QString& text, const QFont& font, double width, int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void recolour();
    void rebuildToneBar();
    void updateDraft();

    std::shared_ptr<ComposerModel> m_model;
    Actions m_actions;
    QList<Tone> m_shownTones;

    FloatingPanelDragArea* m_dragArea = nullptr;
    QLabel* m_targetLabel = nullptr;
    VeltoButton* m_pinButton = nullptr;
    VeltoButton* m_closeButton = nullptr;
    QLabel* m_draft = nullptr;
    QWidget* m_toneBar = nullptr;
    FlowLayout* m_toneRow = nullptr;
    QList<VeltoButton*> m_toneButtons;
    QWidget* m_loadingRow = nullptr;
    QLabel* m_failedLabel = nullptr;
    QWidget* m_doneColumn = nullptr;
    QLabel* m_doneMessage = nullptr;
    QLabel* m_output = nullptr;
    QWidget* m_backBox = nullptr;
    QLabel* m_backTitle = nullptr;
    QLabel* m_backMark = nullptr;
    QWidget* m_backLoading = nullptr;
    QLabel* m_backText = nullptr;
    VeltoButton* m_insertButton = nullptr;
    CopyActionButton* m_copyButton = nullptr;
    VeltoButton* m_retranslateButton = nullptr;
    bool m_recolouring = false;
};
