/*
 * Builds the start page as a fixed widget tree and then keeps the changing parts of it in step
 * with shared objects. The constructor assembles hero, scenario cards, overlay card, recent list
 * and footer, and only then connects change signals, so the slots find their widgets in place.
 * Clicks write to AppState or TextWorkspaceModel and do not touch other panes directly; the pane
 * switch follows from AppState's own signal. Hotkey changes rewrite two keycaps, while a history
 * change throws away all recent rows and builds them again. AdaptiveCardGrid runs one placement
 * routine both for measuring and for positioning, so the two cannot disagree.
 */
#include "UI/Workbench/HomePane.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/History/TranslationHistoryStore.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/KeycapBadge.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoGlyphBadge.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Workbench/TextWorkspaceModel.h"
#include "UI/Workbench/TextWorkspacePane.h"
#include "UI/Workbench/TextWorkspaceParts.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

using namespace WorkbenchParts;
using Role = VeltoTypography::Role;

namespace {

// How much of a history text a row hands to its label: more than two lines of the widest row
// can show, so a 4,000-character translation is never laid out whole.
constexpr int rowTextLimit = 400;

// The text column of a recent row: a press anywhere on it, its empty space included, reopens
// the entry.
class ClickableArea final : public QWidget {
public:
    explicit ClickableArea(std::function<void()> action)
        : m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    // Accepting the press makes this widget the mouse grabber, so the release arrives here.
    // QWidget's default handler ignores a press, which would pass it on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // Acts on release, and only while the pointer is still inside, so a user can cancel a press by
    // dragging off the text before letting go. An empty action is skipped.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

// A hairline between two rows.
class Divider final : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VeltoTheme::hairline().resolve(this)); }
};

// Shared recipe for the hero buttons. The fixed size policy keeps a button at its size hint,
// leaving spare width to the stretches around it.
VeltoButton* button(ButtonStyle style, const QString& title, const QString& symbol)
{
    auto* b = new VeltoButton(std::move(style), title);
    b->setSymbol(symbol);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

QString shippedKeys(const QString& key)
{
    // These cards name the hotkey as it ships, whatever the user set, as the keys read here.
    const std::optional<HotkeySpec> spec = AppSettings::factoryHotkey(key);
    // A key without a factory hotkey gives an empty string, and scenario() then creates no keycap
    // for the card.
    return spec ? spec->nativeText() : QString();
}

} // namespace

// ---- AdaptiveCardGrid

AdaptiveCardGrid::AdaptiveCardGrid(QWidget* parent)
    : QWidget(parent)
{
    // Height depends on width because fewer columns mean more rows. Without this flag an enclosing
    // layout would not ask heightForWidth() and could give the grid a height meant for another
    // column count.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Takes the card as a child and appends it, so the order of calls is the order on screen. show()
// is needed because setParent() hides a widget. The card gets its frame in the next resizeEvent(),
// which updateGeometry() leads to by announcing a new size hint.
void AdaptiveCardGrid::addCard(QWidget* card)
{
    card->setParent(this);
    m_cards.append(card);
    card->show();
    updateGeometry();
}

int AdaptiveCardGrid::columnCount(int width)
{
    // n columns need n * 220 + (n - 1) * 12 points, so adding one gap to the width lets a plain
    // division count them. Width 684 gives 696 / 232 = 3 columns, and 683 gives 695 / 232 = 2. The
    // floor of 1 covers widths under one column and keeps place() from dividing by zero.
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

// Walks the cards row by row, computing their geometry without moving anything. With a null
// `frames` it only measures, for heightForWidth(); with a list it appends one frame per card in
// card order, which resizeEvent() relies on when it matches them by index.
int AdaptiveCardGrid::place(int width, QList<QRect>* frames) const
{
    const int columns = columnCount(width);
    const int cell = std::max(1, (width - spacing * (columns - 1)) / columns);
    // The cell is the full column, the card at most 380 of it. At width 400 there is one column
    // with a cell of 400, so the card is 380 wide and starts at x = (400 - 380) / 2 = 10.
    const int cardWidth = std::min(cell, maximumColumnWidth);
    int y = 0;
    for (int first = 0; first < m_cards.size(); first += columns) {
        int rowHeight = 0;
        // First pass over the row: the tallest card has to be known before any frame is made,
        // because each card in the row receives that height. The std::min stops at the last card
        // when the final row is not full.
        for (int i = first; i < std::min<int>(first + columns, m_cards.size()); ++i) {
            const QWidget* card = m_cards.at(i);
            const int height = card->hasHeightForWidth() ? card->heightForWidth(cardWidth) : card->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        if (frames) {
            for (int i = first; i < std::min<int>(first + columns, m_cards.size()); ++i) {
                const int column = i - first;
                const int x = column * (cell + spacing) + (cell - cardWidth) / 2;
                frames->append(QRect(x, y, cardWidth, rowHeight));
            }
        }
        y += rowHeight + spacing;
    }
    // Each row added a gap below itself, so the last one is taken off again. Rows of 150 and 160
    // bring y to 162 and then 334, for a total of 322. An empty grid returns 0, since the
    // subtraction would give -12.
    return m_cards.isEmpty() ? 0 : y - spacing;
}

int AdaptiveCardGrid::heightForWidth(int width) const
{
    return place(width, nullptr);
}

// Prefers two columns at their minimum width: 2 * 220 + 12 = 452, with the height the cards need
// there.
QSize AdaptiveCardGrid::sizeHint() const
{
    const int width = 2 * minimumColumnWidth + spacing;
    return {width, heightForWidth(width)};
}

// Can shrink to one column in width, but the height is the one needed at the current width. Using
// the height at 220 would make a wide grid insist on the tall single-column stack.
QSize AdaptiveCardGrid::minimumSizeHint() const
{
    return {minimumColumnWidth, heightForWidth(std::max(minimumColumnWidth, width()))};
}

void AdaptiveCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QList<QRect> frames;
    place(width(), &frames);
    for (int i = 0; i < frames.size(); ++i)
        m_cards.at(i)->setGeometry(frames.at(i));
}

// The grid positions its cards without a QLayout, so a card whose size hint changes reaches it as
// a LayoutRequest event. Passing that on through updateGeometry() makes the layout around the grid
// ask for its height again.
bool AdaptiveCardGrid::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

// ---- HomePane

HomePane::HomePane(AppState& state, AppSettings& settings, GlobalOverlayController& overlay,
                   TranslationHistoryStore& history, TextWorkspaceModel& workspace, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
    , m_overlay(overlay)
    , m_history(history)
    , m_workspace(workspace)
{
    setObjectName(QStringLiteral("homePane"));

    m_heroLayout = new FirstFitLayout;
    // The three arrangements show the same content from widest to most compact. Each is a separate
    // widget tree with its own buttons, because a widget can have only one parent; m_hero keeps
    // the pointers to each set.
    for (int index = 0; index < 3; ++index) {
        m_hero.append(buildHeroArrangement(index));
        m_heroLayout->addArrangement(m_hero.last().arrangement);
    }
    VeltoCard* hero = veltoHeroCard(m_heroLayout, 20, 16);

    // Starts as an empty container. rebuildRecent() fills it and casts its layout to QVBoxLayout
    // without a check, so the layout type here must stay the same.
    m_recentList = new QWidget;
    auto* recentLayout = new QVBoxLayout(m_recentList);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->setSpacing(10);
    VeltoText* recentTitle = text(L("Recently translated"), Role::CardTitle, VeltoTheme::textPrimary(), false);
    m_clear = new VeltoButton(HoverButtonStyle{}, L("Clear"));
    m_clear->setObjectName(QStringLiteral("clearHistory"));
    m_clear->setLabelFont(VeltoTypography::caption());
    m_clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // No confirmation: the list and its file are emptied at once.
        m_history.clear();
    });
    QWidget* header = row(8, {new SymbolText(QStringLiteral("clock.arrow.circlepath"), recentTitle,
                                             VeltoTheme::textPrimary()),
                              stretch(), m_clear});
    m_recentCard = veltoCard(column(10, {header, m_recentList}), 16, 12);
    m_recentCard->setObjectName(QStringLiteral("recentCard"));

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("homeContent"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(hero);
    layout->addWidget(buildScenarios());
    layout->addWidget(buildOverlayCard());
    layout->addWidget(m_recentCard);
    layout->addWidget(buildFooter());
    layout->addStretch(1);

    fillWithScrollingPage(this, page);

    connect(&m_settings, &AppSettings::hotkeyPanelChanged, this, &HomePane::refreshKeycaps);
    connect(&m_settings, &AppSettings::hotkeyInjectChanged, this, &HomePane::refreshKeycaps);
    // buildOverlayCard() has already put the current message in the label; this connection only
    // carries later changes.
    connect(&m_overlay, &GlobalOverlayController::statusMessageChanged, this,
            [this] { m_overlayStatus->setText(m_overlay.statusMessage()); });
    connect(&m_history, &TranslationHistoryStore::entriesChanged, this, &HomePane::rebuildRecent);
    // The signal reports changes only, so the entries already in the store need this first call.
    // It also decides whether the card is visible, and needs m_recentCard and m_recentList to
    // exist.
    rebuildRecent();
}

// Only registers factories; no pane is built here. MainView::showPane() calls a factory each time
// it switches to that pane, and the shared objects are looked up at that moment. Until this has
// run, MainView shows the unavailable pane for both. Both factories use the same
// TextWorkspaceModel, which is how text loaded from a recent row reaches the editor.
void HomePane::installPanes()
{
    WorkbenchPanes::setPaneFactory(AppState::MainPane::home, [](QWidget* parent) -> QWidget* {
        return new HomePane(AppState::shared(), AppSettings::shared(), GlobalOverlayController::shared(),
                            TranslationHistoryStore::shared(), TextWorkspaceModel::shared(), parent);
    });
    WorkbenchPanes::setPaneFactory(AppState::MainPane::editor, [](QWidget* parent) -> QWidget* {
        return new TextWorkspacePane(TextWorkspaceModel::shared(), AppState::shared(), AppSettings::shared(), parent);
    });
}

// ---- Building ----

HomePane::HeroArrangement HomePane::buildHeroArrangement(int index)
{
    HeroArrangement hero;
    VeltoText* name = text(L("Veltora Pro"), Role::PageTitle, VeltoTheme::textPrimary(), false);
    // With the Minimum policy the name's size hint is also its least width, so narrowing does not
    // squeeze the title.
    name->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    VeltoText* subtitle
        = text(L("Native word translation, web page comparison, document reading and real-time speech understanding."),
               Role::Body, VeltoTheme::textSecondary(), true);
    subtitle->setLineSpacing(2);
    QWidget* names = column(4, {name, subtitle});
    auto* mark = new VeltoMark(48);
    QWidget* identity = row(14, {mark, names});
    // Item 1 is the column of names, which takes the free width beside the mark. The cast is
    // unchecked and depends on row() building a box layout.
    static_cast<QBoxLayout*>(identity->layout())->setStretch(1, 1);
    identity->layout()->setAlignment(mark, Qt::AlignTop);

    hero.instructions = button(VeltoSecondaryButtonStyle{}, L("Instructions for use"), QStringLiteral("book"));
    hero.preferences = button(VeltoSecondaryButtonStyle{}, L("Preferences"), QStringLiteral("gearshape"));
    hero.startTranslation
        = button(VeltoPrimaryButtonStyle{}, L("Start translation"), QStringLiteral("character.bubble"));
    connect(hero.instructions, &QAbstractButton::clicked, this, [this] { m_state.setShowOnboarding(true); });
    connect(hero.preferences, &QAbstractButton::clicked, this,
            [this] { m_state.setMainPane(AppState::MainPane::settings); });
    connect(hero.startTranslation, &QAbstractButton::clicked, this, [this] { openWorkspace(false); });

    switch (index) {
    case 0:
        hero.arrangement = row(16, {identity, stretch(8),
                                    row(8, {hero.instructions, hero.preferences, hero.startTranslation})});
        static_cast<QBoxLayout*>(hero.arrangement->layout())->setStretch(0, 1);
        break;
    case 1:
        hero.arrangement = column(14, {identity, row(8, {hero.instructions, hero.preferences, hero.startTranslation,
                                                         stretch()})});
        break;
    default:
        hero.arrangement
            = column(14, {identity, column(8, {row(8, {hero.instructions, hero.preferences, stretch()}),
                                               row(0, {hero.startTranslation, stretch()})})});
        break;
    }
    hero.arrangement->setObjectName(QStringLiteral("heroArrangement%1").arg(index + 1));
    return hero;
}

// Builds one card as a button whose content is a surface with badge, title and details, and
// returns the pointers that later updates need. An empty `key` leaves `keycap` null, so code using
// it must test it first.
HomePane::Scenario HomePane::scenario(const QString& title, const QString& description, const QString& icon,
                                      const VeltoTheme::DynamicColor& tint, const QString& key,
                                      std::function<void()> action)
{
    Scenario card;
    auto* badge = new VeltoGlyphBadge(icon, tint, 32);
    if (!key.isEmpty())
        card.keycap = new KeycapBadge(key);
    QWidget* top = row(0, {badge, stretch(), card.keycap});
    top->layout()->setAlignment(badge, Qt::AlignVCenter);
    card.title = text(title, Role::CardTitle, VeltoTheme::textPrimary(), true);
    VeltoText* details = text(description, Role::Caption, VeltoTheme::textSecondary(), true);
    details->setLineSpacing(3);
    QWidget* label = column(10, {top, card.title, details});
    // The grid stretches a card to the height of its row. This stretch collects the extra space at
    // the bottom, so that titles in a row stay level at the top.
    static_cast<QBoxLayout*>(label->layout())->addStretch(1);
    label->setMinimumHeight(118);
    VeltoCard* surface = veltoCard(label, 16, 12);
    card.card = new VeltoButton(InteractiveCardButtonStyle{12});
    card.card->setContent(surface);
    // The title is drawn by a label inside the button's content, so the button itself is given the
    // name for assistive technology.
    card.card->setAccessibleName(title);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    card.card->setSizePolicy(policy);
    connect(card.card, &QAbstractButton::clicked, this, std::move(action));
    return card;
}

// The order of this list matters twice: the grid shows the cards in it, and refreshKeycaps()
// addresses cards 0 and 2 by index. Those two read the user's hotkeys, while cards 1 and 3 take
// theirs from shippedKeys().
QWidget* HomePane::buildScenarios()
{
    m_grid = new AdaptiveCardGrid;
    m_scenarios = {
        scenario(L("Word translation"),
                 L("Select any application text and instantly translate, explain or confirm it back."),
                 QStringLiteral("cursorarrow"), VeltoTheme::accent(), m_settings.hotkeyPanel().nativeText(),
                 [this] { openWorkspace(false); }),
        scenario(L("Enter translation"),
                 L("Input Chinese ideas and output them in a natural, business, polite and authentic tone."),
                 QStringLiteral("square.and.pencil"), VeltoTheme::auroraCyan(),
                 shippedKeys(QStringLiteral("qx.hotkeyInput")), [this] { openWorkspace(true); }),
        scenario(L("Web native translation"),
                 L("Switch between original text, hover, bilingual comparison and full-page translation on the "
                   "original web page."),
                 QStringLiteral("globe"), VeltoTheme::auroraViolet(), m_settings.hotkeyInject().nativeText(),
                 [this] { m_state.setMainPane(AppState::MainPane::websites); }),
        scenario(L("Screenshot translation"),
                 L("Frame selected pictures, videos or remote desktops, and local OCR will display them in place."),
                 QStringLiteral("viewfinder"), VeltoTheme::auroraCyan(), shippedKeys(QStringLiteral("qx.hotkeyRegion")),
                 [this] { m_state.setMainPane(AppState::MainPane::screen); }),
        scenario(L("Document reading and editing"),
                 L("LibreOffice visible page hover reading, selection replacement and export of the entire translation."),
                 QStringLiteral("doc.text"), VeltoTheme::accent(), QString(),
                 [this] { m_state.setMainPane(AppState::MainPane::documents); }),
        scenario(L("AI understands"), L("Use context and screenshots to explain, summarize, polish and ask questions."),
                 QStringLiteral("sparkles"), VeltoTheme::auroraViolet(), QString(),
                 [this] { m_state.setMainPane(AppState::MainPane::ai); }),
    };
    for (const Scenario& card : std::as_const(m_scenarios))
        m_grid->addCard(card.card);
    return column(12, {text(L("Common scenarios"), Role::CardTitle, VeltoTheme::textPrimary(), false), m_grid});
}

QWidget* HomePane::buildOverlayCard()
{
    auto* badge = new VeltoGlyphBadge(QStringLiteral("rectangle.2.swap"), VeltoTheme::auroraCyan(), 36);
    m_overlayStatus = text(m_overlay.statusMessage(), Role::Caption, VeltoTheme::textSecondary(), true);
    m_overlayStatus->setObjectName(QStringLiteral("overlayStatus"));
    QWidget* texts
        = column(3, {text(L("Apply bilingual coverage"), Role::CardTitle, VeltoTheme::textPrimary(), true), m_overlayStatus});
    m_overlayButton = new VeltoButton(VeltoSecondaryButtonStyle{}, L("Go to Screens & apps"));
    m_overlayButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_overlayButton, &QAbstractButton::clicked, this, [this] { m_state.setMainPane(AppState::MainPane::screen); });
    // The texts take the free width (they have the layout priority); the button keeps its own.
    QWidget* content = row(14, {badge, texts, m_overlayButton});
    auto* layout = static_cast<QBoxLayout*>(content->layout());
    layout->setStretch(1, 1);
    layout->setAlignment(badge, Qt::AlignVCenter);
    layout->setAlignment(m_overlayButton, Qt::AlignVCenter);
    return veltoCard(content, 16, 12);
}

QWidget* HomePane::buildFooterArrangement(bool wide)
{
    // Wrapping is on only in the narrow form. In the wide form the note stays on one line beside
    // the link.
    VeltoText* note = text(L("Only apply for system permissions as needed when using corresponding scenarios"),
                           Role::Caption, VeltoTheme::textSecondary(), !wide);
    auto* label = new SymbolText(QStringLiteral("lock.shield"), note, VeltoTheme::textSecondary());
    auto* link = new TintedTextButton(L("Manage languages and translation engines"), VeltoTheme::accent());
    link->setCursor(Qt::PointingHandCursor);
    link->setObjectName(QStringLiteral("manageEngines"));
    // The settings open on whichever tab they showed last.
    connect(link, &QAbstractButton::clicked, this, [this] { m_state.setMainPane(AppState::MainPane::settings); });
    if (wide)
        return row(8, {label, stretch(), link});
    QWidget* arrangement = column(6, {label, link});
    arrangement->layout()->setAlignment(link, Qt::AlignLeft);
    return arrangement;
}

QWidget* HomePane::buildFooter()
{
    m_footerLayout = new FirstFitLayout;
    m_footerLayout->addArrangement(buildFooterArrangement(true));
    m_footerLayout->addArrangement(buildFooterArrangement(false));
    return m_footerLayout;
}

// ---- Behaviour ----

void HomePane::openWorkspace(bool writing)
{
    m_workspace.setMode(writing ? TextWorkspaceModel::Mode::write : TextWorkspaceModel::Mode::read);
    m_state.setMainPane(AppState::MainPane::editor);
}

void HomePane::refreshKeycaps()
{
    // Index 0 is word translation and index 2 web translation, as listed in buildScenarios();
    // moving a card means changing these numbers too. The guard avoids a null keycap, which a card
    // has when its hotkey text was empty at construction.
    if (m_scenarios.size() < 3 || !m_scenarios[0].keycap || !m_scenarios[2].keycap)
        return;
    m_scenarios[0].keycap->setText(m_settings.hotkeyPanel().nativeText());
    m_scenarios[2].keycap->setText(m_settings.hotkeyInject().nativeText());
}

// Rebuilds the whole list instead of patching it, so rows, dividers and the card's visibility come
// from one snapshot of the store.
void HomePane::rebuildRecent()
{
    auto* layout = static_cast<QVBoxLayout*>(m_recentList->layout());
    // Deleting a layout item does not delete its widget, so both are disposed of. deleteLater()
    // keeps a row alive until control returns to the event loop, in case one of its own handlers
    // led here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // These lists hold plain pointers to the widgets just scheduled for deletion, so they are
    // emptied before anything new is added.
    m_rows.clear();
    m_dividers.clear();

    // mid() copes with a shorter list and returns a copy. An empty result hides the whole card,
    // title and clear button included.
    const QList<TranslationHistoryEntry> entries = m_history.entries().mid(0, recentLimit);
    m_recentCard->setVisible(!entries.isEmpty());
    for (const TranslationHistoryEntry& entry : entries) {
        VeltoText* origin = text(entry.displayOrigin(), Role::Micro, VeltoTheme::accent(), false);
        origin->setWeight(QFont::Medium);
        VeltoText* target
            = text(Lf("→ %@", entry.displayTargetLanguageName()), Role::Micro, VeltoTheme::textSecondary(), false);
        VeltoText* translation = text(Graphemes::prefix(entry.translation, rowTextLimit), Role::BodyMedium,
                                      VeltoTheme::textPrimary(), true);
        translation->setMaximumLines(2);
        VeltoText* source
            = text(Graphemes::prefix(entry.source, rowTextLimit), Role::Caption, VeltoTheme::textSecondary(), false);
        // The source is a single line that may be far wider than the pane. Ignoring its width hint
        // keeps it from forcing the row, and with it the page, to that width.
        source->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

        // The labels show a shortened prefix, but the actions need the complete texts. They are
        // copied into the lambdas because `entry` is gone once this function returns.
        const QString entrySource = entry.source;
        const QString entryTranslation = entry.translation;
        auto* area = new ClickableArea([this, entrySource, entryTranslation] {
            // The model is filled before the switch, so the editor pane opens on the chosen entry.
            m_workspace.setMode(TextWorkspaceModel::Mode::read);
            m_workspace.load(entrySource, entryTranslation);
            m_state.setMainPane(AppState::MainPane::editor);
        });
        area->setToolTip(L("Click to load \"Reading and Writing\""));
        auto* texts = new QVBoxLayout(area);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        texts->addWidget(row(6, {origin, target, stretch()}));
        texts->addWidget(translation);
        texts->addWidget(source);

        auto* copy = new CopyActionButton(L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"),
                                          CopyActionButton::Style::HoverChip, VeltoTypography::caption(),
                                          [entryTranslation] { return entryTranslation; });
        QWidget* line = row(10, {area, copy});
        line->layout()->setContentsMargins(0, 4, 0, 4);
        static_cast<QBoxLayout*>(line->layout())->setStretch(0, 1);
        line->layout()->setAlignment(copy, Qt::AlignTop);
        layout->addWidget(line);
        m_rows.append({area, copy});
        // Compares ids to leave out the divider after the last row: with distinct ids, three
        // entries get two dividers.
        if (entry.id != entries.last().id) {
            auto* divider = new Divider;
            layout->addWidget(divider);
            m_dividers.append(divider);
        }
    }
}
#include "moc_HomePane.cpp"
