/*
 * Keeps the list of records that pass the current category, type filter and search, filtering on a
 * worker so that typing does not block the panel. A change in the store or in a criterion starts a
 * new run, and only the result of the latest generation is applied and announced. The local
 * removals edit the list without a run, and waitForCurrent finishes the pending one on the spot.
 */
#include "UI/Clipboard/ClipboardVisibleItems.h"

#include "App/Clipboard/ClipboardHistoryStore.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"

#include <QtConcurrent/QtConcurrentRun>

ClipboardVisibleItems::ClipboardVisibleItems(ClipboardHistoryStore& store, ClipboardHistoryUIState& ui, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_ui(ui)
{
    connect(&m_store, &ClipboardHistoryStore::changed, this, [this] { refilter(false); });
    connect(&m_ui, &ClipboardHistoryUIState::selectedCategoryIDChanged, this, [this] { refilter(true); });
    connect(&m_ui, &ClipboardHistoryUIState::typeFilterChanged, this, [this] { refilter(true); });
    connect(&m_ui, &ClipboardHistoryUIState::searchQueryChanged, this, [this] { refilter(true); });
    refilter(true);
}

ClipboardVisibleItems::~ClipboardVisibleItems()
{
    if (m_watcher) {
        // Disconnected before waiting, so the handler cannot run on an object being destroyed.
        m_watcher->disconnect(this);
        m_watcher->waitForFinished();
    }
}

qsizetype ClipboardVisibleItems::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

void ClipboardVisibleItems::refilter(bool criteria)
{
    // The flag stays set until a result is applied: if a store change overtakes a run started by a
    // new query, the later result still counts as a criteria change.
    m_criteriaPending = m_criteriaPending || criteria;
    // The archive is still being read: reading the records now would wait for it on the main
    // thread. The store announces the change when it is done.
    if (!m_store.isLoaded()) {
        m_pending = true;
        return;
    }
    const quint64 generation = ++m_generation;
    m_pending = true;
    auto* watcher = new QFutureWatcher<QList<ClipboardItem>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // An overtaken run that finishes late must not clear the pointer to its successor.
        if (m_watcher == watcher)
            m_watcher = nullptr;
        if (generation != m_generation || watcher->isCanceled())
            return;
        apply(watcher->result(), std::exchange(m_criteriaPending, false));
    });
    m_watcher = watcher;
    // The arguments are copied into the job, so later changes to the store or the UI state do not
    // reach a running filter.
    watcher->setFuture(QtConcurrent::run(ClipboardHistoryStore::filter, m_store.items(), m_ui.selectedCategoryID(),
                                         m_ui.typeFilter(), m_ui.searchQuery()));
}

void ClipboardVisibleItems::apply(QList<ClipboardItem> items, bool criteria)
{
    // State is updated before the signal, so listeners already read the new list.
    m_pending = false;
    m_items = std::move(items);
    Q_EMIT changed(criteria);
}

void ClipboardVisibleItems::waitForCurrent()
{
    if (!m_store.isLoaded()) {
        m_store.waitForLoad();
        // Loading may already have started a run through the store's signal.
        if (!m_watcher)
            refilter(false);
    }
    if (!m_pending || !m_watcher)
        return;
    QFutureWatcher<QList<ClipboardItem>>* watcher = m_watcher;
    m_watcher = nullptr;
    // Disconnecting also removes the handler's deleteLater, so the watcher is released here.
    watcher->disconnect(this);
    watcher->waitForFinished();
    QList<ClipboardItem> result = watcher->result();
    watcher->deleteLater();
    ++m_generation;
    apply(std::move(result), std::exchange(m_criteriaPending, false));
}

void ClipboardVisibleItems::removeLocally(const QString& id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    m_items.removeAt(index);
    Q_EMIT changed(false);
}

void ClipboardVisibleItems::keepOnlyPinnedLocally()
{
    m_items.removeIf([](const ClipboardItem& item) { return !item.isPinned; });
    // Signalled even when nothing was removed, unlike removeLocally with an unknown id.
    Q_EMIT changed(false);
}
#include "moc_ClipboardVisibleItems.cpp"
