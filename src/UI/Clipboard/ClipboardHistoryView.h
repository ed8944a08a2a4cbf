#pragma once

#include "App/Clipboard/ClipboardItem.h"

#include <QWidget>

#include <functional>

class ClipboardHistoryStore;
class ClipboardHistoryUIState;
class ClipboardRecordModel;
class ClipboardRowDelegate;
class ClipboardVisibleItems;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStackedWidget;
class VeltoButton;
class VeltoText;

// The content of the clipboard panel: a bar of group chips with a button that adds a group, and
// under it one card with the search field and its buttons, the list of records (or a message
// when there is none), and a footer with the counts and a sheet of the panel's keys. It keeps no
// state of its own: what it shows lives in the UI state and the store, and everything that leaves
// the panel goes through the callbacks.
class ClipboardHistoryView : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const ClipboardItem&)> onPaste;
        std::function<void(const ClipboardItem&)> onCopyOnly;
        std::function<void(const ClipboardItem&)> onTranslate;
        std::function<void(const ClipboardItem&)> onExtractOCR;
        std::function<void(const ClipboardItem&)> onSendToAI;
        std::function<void()> onOpenSettings;
    };

    ClipboardHistoryView(ClipboardHistoryStore& store, ClipboardHistoryUIState& ui, ClipboardVisibleItems& visible,
                         Callbacks callbacks, QWidget* parent = nullptr);
    ~ClipboardHistoryView() override;

    void focusSearchField();
    // Adds the group named in the add-group form and selects it; nothing for a blank name.
    void commitNewCategory();
    // Deletes every unpinned record and selects the first one left.
    void clearUnpinnedHistory();

    // What the view shows, for tests and renders.
    QLineEdit* searchField() const { return m_search; }
    QLineEdit* newCategoryField() const { return m_newCategoryField; }
    QAbstractButton* addCategoryConfirmButton() const;
    QListView* list() const { return m_list; }
    ClipboardRowDelegate* rowDelegate() const { return m_delegate; }
    // The chips' key caps ("" past the ninth) and names, in order.
    QStringList chipKeycaps() const;
    QStringList chipNames() const;
    QString footerText() const;
    bool showsEmptyState() const;
    QString emptyTitle() const;
    QString emptyLine() const;
    // The filter button's symbol.
    QString filterSymbol() const;
    // Menus as a right click or the filter button builds them (the caller owns them).
    QMenu* recordMenu(const ClipboardItem& item);
    QMenu* categoryMenu(const ClipboardCategory& category);
    QMenu* filterMenu();
    bool isAddCategoryFormShown() const;
    bool isShortcutSheetShown() const;
    // The region the window keeps when the display does not composite: the cards and any open
    // sheet, in the view's coordinates.
    QRegion cardsRegion() const;
    // A click on a row: selects and pastes it.
    void clickRow(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Chip;
    class Sheet;

    QWidget* buildCategoryBar();
    QWidget* buildMainCard();
    QWidget* buildSearchHeader();
    QWidget* buildEmptyState();
    QWidget* buildFooter();
    void buildAddCategoryForm();
    void buildShortcutSheet();

    void rebuildChips();
    void refreshList();
    void refreshSelection();
    void refreshHeader();
    void refreshFooter();
    void refreshSheets();
    void updateWindowShape();
    void showRecordMenu(const QPoint& position);

    ClipboardHistoryStore& m_store;
    ClipboardHistoryUIState& m_ui;
    ClipboardVisibleItems& m_visible;
    Callbacks m_callbacks;

    QWidget* m_categoryCard = nullptr;
    QWidget* m_mainCard = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QList<Chip*> m_chips;
    QAbstractButton* m_addButton = nullptr;
    QLineEdit* m_search = nullptr;
    QAbstractButton* m_clearButton = nullptr;
    QAbstractButton* m_filterButton = nullptr;
    VeltoButton* m_pinButton = nullptr;
    QStackedWidget* m_stack = nullptr;
    QListView* m_list = nullptr;
    ClipboardRecordModel* m_model = nullptr;
    ClipboardRowDelegate* m_delegate = nullptr;
    VeltoText* m_emptyTitle = nullptr;
    QWidget* m_emptyLine = nullptr;
    VeltoText* m_footerCount = nullptr;
    QAbstractButton* m_shortcutButton = nullptr;

    QWidget* m_backdrop = nullptr;
    Sheet* m_addForm = nullptr;
    QLineEdit* m_newCategoryField = nullptr;
    VeltoButton* m_addConfirm = nullptr;
    Sheet* m_shortcutSheet = nullptr;
    bool m_firstSelection = true;
};
