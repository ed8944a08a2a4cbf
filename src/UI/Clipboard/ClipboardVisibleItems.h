#pragma once

#include "App/Clipboard/ClipboardItem.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

class ClipboardHistoryStore;
class ClipboardHistoryUIState;

// The records the clipboard panel lists: the store's records of the selected group, type filter
// and search text. A large history takes tens of milliseconds to search, so the list is filtered
// on a worker from a snapshot of the records and applied only while it is still the newest
// request: typing never waits for a search, and an older search never replaces a newer one.
// Main thread only.
class ClipboardVisibleItems : public QObject {
    Q_OBJECT

public:
    ClipboardVisibleItems(ClipboardHistoryStore& store, ClipboardHistoryUIState& ui, QObject* parent = nullptr);
    ~ClipboardVisibleItems() override;

    // The list on display.
    const QList<ClipboardItem>& items() const { return m_items; }
    // The position of a record in the list on display, or -1.
    qsizetype indexOf(const QString& id) const;
    // Whether a newer filter is still running.
    bool isPending() const { return m_pending; }
    // Blocks until the newest filter has been applied (tests, and a caller that must act on the
    // list the criteria give now).
    void waitForCurrent();

    // The list after the store deleted a record or every unpinned one, ahead of the filter that
    // follows the store's change (a deletion never changes whether the others match).
    void removeLocally(const QString& id);
    void keepOnlyPinnedLocally();

Q_SIGNALS:
    // A new list is on display. `criteriaChanged` when it is the first list since the group,
    // type filter or search text changed.
    void changed(bool criteriaChanged);

private:
    void refilter(bool criteria);
    void apply(QList<ClipboardItem> items, bool criteria);

    ClipboardHistoryStore& m_store;
    ClipboardHistoryUIState& m_ui;
    QList<ClipboardItem> m_items;
    quint64 m_generation = 0;
    bool m_pending = false;
    bool m_criteriaPending = false;
    QFutureWatcher<QList<ClipboardItem>>* m_watcher = nullptr;
};
