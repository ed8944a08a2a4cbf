#pragma once

#include "Translate/EngineComparisonItem.h"

#include <QList>
#include <QWidget>

#include <functional>

// The engine comparison inside a result card: a heading, then one row per engine in the order
// given, each with the engine's name and its state (working, not configured, the failure, or the
// translation with a copy button and, when adoption is allowed, an adopt button). A view of its
// inputs only: the card makes a new one when they change.
class MultiEngineCompareSection : public QWidget {
    Q_OBJECT

public:
    MultiEngineCompareSection(QList<EngineComparisonItem> items, bool canAdopt, std::function<void(QString)> onAdopt,
                              QWidget* parent = nullptr);

    const QList<EngineComparisonItem>& items() const { return m_items; }
    bool canAdopt() const { return m_canAdopt; }
    // The row of an engine, named "row:<id>"; null when there is none.
    QWidget* row(ProviderID id) const;

private:
    QWidget* makeRow(const EngineComparisonItem& item);

    QList<EngineComparisonItem> m_items;
    bool m_canAdopt;
    std::function<void(QString)> m_onAdopt;
};
