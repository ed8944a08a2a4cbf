#pragma once

#include "Util/Async/CancelToken.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMimeData;
class QScrollArea;
class VeltoButton;
class VeltoCard;
class VeltoText;

// The workbench page for documents: quick actions on the document open in another application,
// and the translation of a whole document file chosen in the open dialog or dropped on the pane
// (an Office file into a translated copy, a PDF into a bilingual PDF, a text file into a
// bilingual text file), one run at a time, with its progress, its result and its error.
//
// The pane keeps no file and no preference of its own: the picker edits the shared target
// language, and the current-document card follows TargetMonitor::shared().
class DocumentsPane : public QWidget {
    Q_OBJECT

public:
    // The workbench's quick actions behind the current-document card's buttons. They return to
    // the application the user was in and work there; the workbench installs them.
    struct QuickActions {
        std::function<void()> contextualTranslation;
        std::function<void()> selectionTranslation;
        std::function<void()> contextualSummary;
    };
    static void setQuickActions(QuickActions actions);
    static const QuickActions& quickActions();

    // The open dialog: the chosen file's path, or none when the user cancelled. Shows a modal
    // dialog for one file of the given extensions; tests install their own.
    using FileChooser = std::function<std::optional<QString>(QWidget* parent, const QStringList& extensions)>;
    static void setFileChooser(FileChooser chooser);

    // The documents the pane translates, in lower case, in the order the dialog lists them.
    static const QStringList& acceptedExtensions();
    // Text documents are read up to this many blocks.
    static constexpr int maxTextBlocks = 10000;

    explicit DocumentsPane(QWidget* parent = nullptr);
    ~DocumentsPane() override;

    std::optional<QString> selected() const { return m_selected; }
    bool running() const { return m_running; }
    QString progress() const { return m_progress; }
    std::optional<QString> output() const { return m_output; }
    std::optional<QString> error() const { return m_error; }
    bool isDropTargeted() const { return m_dropTargeted; }

    // Runs the open dialog; a chosen file becomes the selection and clears the result and error.
    void choose();
    // Translates the selection once and ends with exactly one of output() and error(); never
    // throws. Prefer startTranslation(), which keeps the run so that it can be cancelled.
    QCoro::Task<> translate();
    // What the export button does: a new run of translate(), kept as the pane's document task.
    void startTranslation();
    // What "Cancel" does: the running translation ends as cancelled at its next check.
    void cancelTranslation();
    // A drop on the drop zone: whether it was accepted. While a run goes, every drop is refused.
    bool handleDrop(const QMimeData* data);

    // The views tests and the workbench reach.
    VeltoButton* docVisiblePageButton() const { return m_visiblePageButton; }
    VeltoButton* docSelectionButton() const { return m_selectionButton; }
    VeltoButton* docSummaryButton() const { return m_summaryButton; }
    VeltoButton* fileButton() const { return m_fileButton; }
    VeltoButton* exportButton() const { return m_exportButton; }
    VeltoButton* cancelButton() const { return m_cancelButton; }
    VeltoButton* openFileButton() const { return m_openButton; }
    VeltoButton* revealButton() const { return m_revealButton; }
    QComboBox* languagePicker() const { return m_languagePicker; }
    QWidget* dropZone() const;
    QWidget* content() const { return m_content; }
    QString currentDocumentText() const;

Q_SIGNALS:
    // Any of the view state changed.
    void stateChanged();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RunValues;
    static QCoro::Task<QStringList> translateBatch(QPointer<DocumentsPane> pane, QStringList texts,
                                                   std::shared_ptr<const RunValues> values);

    void buildCurrentDocumentCard(class QVBoxLayout* column);
    void buildDropZone(QVBoxLayout* column);
    void buildPreview(QVBoxLayout* column);
    void buildStatusCards(QVBoxLayout* column);
    void buildNotes(QVBoxLayout* column);

    void select(const QString& path);
    void setRunning(bool running);
    void setProgress(const QString& progress);
    void setOutput(std::optional<QString> output);
    void setError(std::optional<QString> error);
    void setDropTargeted(bool targeted);
    void refresh();
    void refreshTarget();
    void refreshLanguages();

    std::optional<QString> m_selected;
    bool m_running = false;
    QString m_progress;
    std::optional<QString> m_output;
    std::optional<QString> m_error;
    bool m_dropTargeted = false;
    std::optional<QCoro::Task<>> m_documentTask;
    CancelToken m_documentToken;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    VeltoText* m_targetText = nullptr;
    VeltoButton* m_visiblePageButton = nullptr;
    VeltoButton* m_selectionButton = nullptr;
    VeltoButton* m_summaryButton = nullptr;
    VeltoCard* m_dropCard = nullptr;
    QWidget* m_dropHighlight = nullptr;
    VeltoText* m_fileName = nullptr;
    VeltoButton* m_fileButton = nullptr;
    VeltoButton* m_exportButton = nullptr;
    QComboBox* m_languagePicker = nullptr;
    VeltoCard* m_progressCard = nullptr;
    VeltoText* m_progressText = nullptr;
    VeltoButton* m_cancelButton = nullptr;
    VeltoCard* m_errorCard = nullptr;
    QLabel* m_errorText = nullptr;
    VeltoCard* m_resultCard = nullptr;
    VeltoText* m_resultName = nullptr;
    VeltoButton* m_openButton = nullptr;
    VeltoButton* m_revealButton = nullptr;
};
