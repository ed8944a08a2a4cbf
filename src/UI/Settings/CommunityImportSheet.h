#pragma once

#include "App/Account/CommunityEditionImport.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QVBoxLayout;
class VeltoButton;
class VeltoText;

// The sheet that offers to copy the community edition's data into this application, then lets
// the user tick what to copy and runs the import. A window-modal dialog; to open it:
//
//     CommunityImportSheet* sheet = CommunityImportSheet::present(window());
//     connect(sheet, &QDialog::finished, this, [](int result) { ... });   // optional
//
// It deletes itself when it closes. It finishes Accepted after a successful import and Rejected
// when the user closed it ("Do not import", "Maybe later", Return, Escape); neither closing
// button stores anything. A failed import keeps it open with the reason in red.
class CommunityImportSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 510;
    static constexpr int offerHeight = 230;
    static constexpr int checklistHeight = 480;
    static constexpr int inset = 24;
    static constexpr int rowSpacing = 16;
    static constexpr int checklistSpacing = 8;

    // Runs the import of the chosen categories; CommunityEditionImport::run unless a test gives
    // another.
    using Runner = std::function<QCoro::Task<>(CommunityEditionImport::Categories)>;

    explicit CommunityImportSheet(QWidget* parent = nullptr, Runner runner = {});

    // Makes a sheet on `parent`'s window, opens it window-modal and returns it; it deletes itself
    // once closed.
    static CommunityImportSheet* present(QWidget* parent);

    bool choosing() const { return m_choosing; }
    CommunityEditionImport::Categories selected() const { return m_selected; }
    bool busy() const { return m_busy; }
    // The last failure shown; none while nothing failed since the sheet opened.
    std::optional<QString> result() const { return m_result; }

    // "Choose what to import…": moves to the checklist.
    void chooseWhatToImport();
    // Ticks or unticks a category, as its toggle does.
    void setSelected(CommunityImportCategory category, bool on);
    // "Import selected".
    void importSelected();

    VeltoButton* doNotImportButton() const { return m_doNotImport; }
    VeltoButton* maybeLaterButton() const { return m_maybeLater; }
    // "Choose what to import…" while offering, "Import selected" on the checklist.
    VeltoButton* primaryButton() const { return m_primary; }
    QCheckBox* toggle(CommunityImportCategory category) const;
    // The orange note shown while the community edition runs (none otherwise).
    VeltoText* runningNote() const { return m_runningNote; }
    VeltoText* failureText() const { return m_failure; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QCoro::Task<> runImport(QPointer<CommunityImportSheet> self, Runner runner,
                                   CommunityEditionImport::Categories categories);
    void rebuild();
    void refreshButtons();

    Runner m_runner;
    bool m_choosing = false;
    CommunityEditionImport::Categories m_selected{CommunityImportCategory::settings};
    bool m_busy = false;
    std::optional<QString> m_result;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_checklist = nullptr;
    QHash<int, QCheckBox*> m_toggles;
    VeltoText* m_runningNote = nullptr;
    VeltoText* m_failure = nullptr;
    VeltoButton* m_doNotImport = nullptr;
    VeltoButton* m_maybeLater = nullptr;
    VeltoButton* m_primary = nullptr;
};
