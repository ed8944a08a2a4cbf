#pragma once

#include <QList>
#include <QWidget>

class AppSettings;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class VeltoButton;
class VeltoText;

// The list of the user's selection actions (prompts the selection toolbar and the result card
// offer), with a form that appends one and a button that brings back the two built-in ones. The
// list lives in the preferences; every change is stored at once, and the rows follow the stored
// list whoever changes it. Only the half-typed form is the editor's own.
class CustomSelectionActionsEditor : public QWidget {
    Q_OBJECT

public:
    CustomSelectionActionsEditor(AppSettings& settings, const QString& title, const QString& icon,
                                 const QString& prompt, QWidget* parent = nullptr);

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* promptField() const { return m_prompt; }
    QComboBox* iconPicker() const { return m_icon; }
    QString icon() const;
    VeltoButton* addButton() const { return m_add; }
    VeltoButton* restoreButton() const { return m_restore; }
    // The note shown for an empty list, or nullptr.
    VeltoText* emptyNote() const { return m_emptyNote; }
    // One widget per shown entry, in list order; each carries the entry's id as the property
    // "actionId" and names its parts "enabled", "title", "prompt" and "delete".
    QList<QWidget*> rows() const { return m_rows; }

    // Appends the typed action when both fields hold more than white space.
    void add();
    void restoreDefaults();

private:
    void rebuild();
    QWidget* makeRow(int index);
    void refreshAddButton();

    AppSettings& m_settings;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QList<QWidget*> m_rows;
    VeltoText* m_emptyNote = nullptr;
    QLineEdit* m_title;
    QComboBox* m_icon;
    QLineEdit* m_prompt;
    VeltoButton* m_add;
    VeltoButton* m_restore;
};
