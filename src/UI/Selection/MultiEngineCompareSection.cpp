/*
 * Builds its whole widget tree once, in the constructor, from a list of engine results. The
 * constructor lays out a divider and a heading, then has makeRow turn each item into a surface
 * whose name carries the engine's id, which is how row finds it again later. Text for the buttons
 * is copied into their handlers, so a click needs nothing from the item. Nothing here updates a
 * row after it is built.
 */
#include "UI/Selection/MultiEngineCompareSection.h"

#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CardParts;

MultiEngineCompareSection::MultiEngineCompareSection(QList<EngineComparisonItem> items, bool canAdopt,
                                                     std::function<void(QString)> onAdopt, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_canAdopt(canAdopt)
    , m_onAdopt(std::move(onAdopt))
{
    // The object names set here and in makeRow are lookup keys: row depends on the "row:" prefix,
    // so both places must change together.
    setObjectName(QStringLiteral("comparisonSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new Divider);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new Symbol(QStringLiteral("rectangle.split.3x1"), SystemTextStyles::caption(), VeltoTheme::accent()));
    auto* title = new Text(L("Multi-engine parallel comparison"),
                           SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium), VeltoTheme::accent());
    title->setWordWrap(false);
    header->addWidget(title, 1);
    column->addLayout(header);

    // The member is walked because the items parameter was moved from in the initializer list. An
    // empty list leaves just the divider and the heading.
    for (const EngineComparisonItem& item : m_items)
        column->addWidget(makeRow(item));
}

// Searches the child tree by object name, so an engine whose raw id is "abc" is found as
// "row:abc".
QWidget* MultiEngineCompareSection::row(ProviderID id) const
{
    return findChild<QWidget*>(QStringLiteral("row:") + id.rawValue());
}

// Returns a row with no parent; the constructor's layout takes it over when it is added. The names
// inside, such as "state" and "copy", repeat from row to row, so look them up from one row and not
// from the section.
QWidget* MultiEngineCompareSection::makeRow(const EngineComparisonItem& item)
{
    using Kind = EngineComparisonItem::State::Kind;
    auto* row = new Surface(primary(), 0.035, 8);
    row->setObjectName(QStringLiteral("row:") + item.id.rawValue());
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(9, 9, 9, 9);
    column->setSpacing(5);

    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    QWidget* name = tag(item.displayName, SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::DemiBold),
                        primary(), VeltoTheme::accent(), 0.10, 1000);
    name->setObjectName(QStringLiteral("engineName"));
    title->addWidget(name);
    title->addStretch(1);
    // Read once for the adopt and copy buttons and for the done and failed labels, so what is
    // copied or adopted is exactly what is shown.
    const QString text = item.state.text();
    if (item.state.kind() == Kind::done) {
        if (m_canAdopt) {
            auto* adopt = new QPushButton(L("Adopt"));
            adopt->setObjectName(QStringLiteral("adopt"));
            adopt->setFlat(true);
            adopt->setFont(SystemTextStyles::caption2());
            adopt->setCursor(Qt::PointingHandCursor);
            // This is a copy of the button's palette, so the new colour takes effect only through
            // setPalette.
            QPalette palette = adopt->palette();
            palette.setColor(QPalette::ButtonText, VeltoTheme::accent().resolve(this));
            adopt->setPalette(palette);
            // The text is captured by value because the item reference need not outlive this call.
            // An empty callback makes the click do nothing.
            connect(adopt, &QPushButton::clicked, this, [this, text] {
                if (m_onAdopt)
                    m_onAdopt(text);
            });
            title->addWidget(adopt);
        }
        auto* copy = new CopyActionButton(L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"),
                                          CopyActionButton::Style::HoverChip, SystemTextStyles::caption2(),
                                          [text] { return text; });
        copy->setObjectName(QStringLiteral("copy"));
        title->addWidget(copy);
    }
    // The widgets in the title line become children of the row here, when their layout joins one
    // that already belongs to it.
    column->addLayout(title);

    switch (item.state.kind()) {
    case Kind::loading: {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new Spinner(10));
        auto* working = new Text(L("Translation in progress…"), SystemTextStyles::caption(), secondary());
        working->setObjectName(QStringLiteral("state"));
        line->addWidget(working, 1);
        column->addLayout(line);
        break;
    }
    case Kind::done: {
        auto* translated = new Text(text, SystemTextStyles::callout(), primary());
        translated->setObjectName(QStringLiteral("state"));
        column->addWidget(translated);
        break;
    }
    case Kind::failed: {
        auto* failure = new Text(text, SystemTextStyles::caption(), orange());
        failure->setObjectName(QStringLiteral("state"));
        column->addWidget(failure);
        break;
    }
    case Kind::unconfigured: {
        auto* note = new Text(L("Not configured"), SystemTextStyles::caption(), secondary());
        note->setObjectName(QStringLiteral("state"));
        column->addWidget(note);
        break;
    }
    }
    return row;
}
#include "moc_MultiEngineCompareSection.cpp"
