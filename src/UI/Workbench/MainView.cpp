/*
 * Puts together the workbench: a toolbar, a sidebar listing the panes, and a detail column with an
 * error banner above the current pane. AppState is the single source of truth. A sidebar click
 * only calls setMainPane(), and the resulting signal rebuilds the sidebar and makes showPane()
 * replace the pane. Selecting rows in code raises the same Qt signal as a click, so
 * m_rebuildingSidebar marks those phases to stop a loop. Panes and sheets come from the
 * WorkbenchPanes factories. Sheets follow two flags in AppState, and closing a sheet clears its
 * flag again.
 */
#include "UI/Workbench/MainView.h"

#include "App/Account/CloudSpeedTier.h"
#include "App/AppSettings.h"
#include "App/EngineMode.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Item data of a sidebar row: its pane's index; section headers hold none.
constexpr int paneRole = Qt::UserRole + 1;
// The name of the symbol SidebarDelegate draws in front of a pane's title; headers carry none.
constexpr int symbolRole = Qt::UserRole + 2;
constexpr int rowHeight = 30;
constexpr int headerHeight = 30;
// Extra points between the letters of a header, applied by rebuildSidebar() only for languages
// that spacesSectionHeaders() accepts.
constexpr double headerTracking = 0.6;

// One group in the sidebar. `header` is an untranslated key that rebuildSidebar() passes through
// L(), and each row pairs a pane with its symbol name.
struct SidebarSection {
    const char* header;
    QList<std::pair<AppState::MainPane, const char*>> rows;
};

// Built once, on the first call. That works across language changes because the table holds keys
// and panes, not translated text. The order here is the order on screen; the page results row is
// listed always and filtered out in rebuildSidebar().
const QList<SidebarSection>& sidebarSections()
{
    static const QList<SidebarSection> sections = {
        {LN("Workspace"),
         {{AppState::MainPane::home, "square.grid.2x2"},
          {AppState::MainPane::editor, "character.cursor.ibeam"},
          {AppState::MainPane::websites, "globe"},
          {AppState::MainPane::documents, "doc.text"},
          {AppState::MainPane::screen, "macwindow"}}},
        {LN("AI and live"),
         {{AppState::MainPane::ai, "sparkles"},
          {AppState::MainPane::live, "waveform"},
          {AppState::MainPane::translate, "character.bubble"}}},
        {LN("Application"), {{AppState::MainPane::settings, "gearshape"}}},
    };
    return sections;
}

// A widget filled with one theme colour.
class Surface final : public QWidget {
public:
    Surface(const VeltoTheme::DynamicColor& color, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_color(color)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The colour is resolved at each paint, not stored as a QColor, so a repaint after a theme
        // change picks up the new one.
        p.fillRect(rect(), m_color.resolve(this));
    }

private:
    VeltoTheme::DynamicColor m_color;
};

// A symbol in one theme colour, as a fixed square.
class SymbolView final : public QWidget {
public:
    SymbolView(const QString& name, const VeltoTheme::DynamicColor& color, double pointSize, QWidget* parent)
        : QWidget(parent)
        , m_name(name)
        , m_color(color)
        , m_pointSize(pointSize)
    {
        // Leaves 2 points of room on each side of the symbol: a size of 15 gives a square of 19.
        setFixedSize(int(std::ceil(pointSize)) + 4, int(std::ceil(pointSize)) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        VeltoSymbols::paintAt(p, m_name, QRectF(rect()).center(), m_pointSize, m_color.resolve(this), QFont::DemiBold);
    }

private:
    QString m_name;
    VeltoTheme::DynamicColor m_color;
    double m_pointSize;
};

// A one-point line in the hairline colour.
QWidget* hairline(QWidget* parent)
{
    auto* line = new Surface(VeltoTheme::hairline(), parent);
    line->setFixedHeight(1);
    return line;
}

// Draws both kinds of sidebar row completely by itself, without the base class. A row is a header
// exactly when it has no paneRole data.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Tests isValid(), not the number: a missing value converts to 0, which could not be told
        // from a pane whose index is 0.
        const bool header = !index.data(paneRole).isValid();
        return {option.rect.width(), header ? headerHeight : rowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* view = option.widget;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The highlight is inset by 8 at the sides and 1 above and below, so a row of 30 gets a
        // shape 28 high. The later offsets count from this box: the symbol is centred 26 points
        // from the row's left edge and the title starts at 44.
        const QRectF box = QRectF(option.rect).adjusted(8, 1, -8, -1);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!index.data(paneRole).isValid()) {
            // The font was put on the item by rebuildSidebar(), with the letter spacing for the
            // language already in it.
            p->setFont(index.data(Qt::FontRole).value<QFont>());
            p->setPen(VeltoTheme::textTertiary().resolve(view));
            p->drawText(box.adjusted(8, 0, -4, -3), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text);
            p->restore();
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const bool hovered = option.state & QStyle::State_MouseOver;
        // Selection is tested first, so a selected row keeps its accent colour while the pointer
        // is over it.
        if (selected)
            p->fillPath(RoundedShape::continuous(box, 7), VeltoTheme::accentSoft().resolve(view));
        else if (hovered)
            p->fillPath(RoundedShape::continuous(box, 7), VeltoTheme::surfaceMuted().resolve(view));
        const QColor symbolColor = (selected ? VeltoTheme::accent() : VeltoTheme::textSecondary()).resolve(view);
        VeltoSymbols::paintAt(*p, index.data(symbolRole).toString(), QPointF(box.left() + 18, box.center().y()), 15,
                              symbolColor);
        p->setFont(selected ? VeltoTypography::bodyMedium() : VeltoTypography::body());
        p->setPen(VeltoTheme::textPrimary().resolve(view));
        const QRectF textBox = box.adjusted(36, 0, -6, 0);
        const QString shown = QFontMetricsF(p->font()).elidedText(text, Qt::ElideRight, textBox.width());
        p->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        p->restore();
    }
};

// A pane whose feature this build does not have: its title and a plain statement, nothing that
// pretends to work.
QWidget* unavailablePane(AppState::MainPane pane, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("unavailablePane"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(8);
    auto* title = new VeltoText(pane.title(), VeltoTypography::Role::PageTitle, VeltoTheme::textPrimary(), view);
    auto* note = new VeltoText(WorkbenchPanes::unavailableText(), VeltoTypography::Role::Body,
                               VeltoTheme::textSecondary(), view);
    column->addWidget(title);
    column->addWidget(note);
    column->addStretch(1);
    return view;
}

} // namespace

// ---- PaneHost

// Holds the pane on display at its own size and asks nothing of the window: the window is never
// resized by its content, and panes scroll within it.
class PaneHost final : public QWidget {
public:
    using QWidget::QWidget;

    // Shows `pane` over the whole host and becomes its parent. The geometry is set before show(),
    // so the pane first appears at its final size, and show() is needed because setParent() hides
    // it. The previous pane is not removed here; MainView::showPane() hides and schedules it for
    // deletion beforehand.
    void setPane(QWidget* pane)
    {
        m_pane = pane;
        pane->setParent(this);
        pane->setGeometry(rect());
        pane->show();
    }
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pane)
            m_pane->setGeometry(rect());
    }

private:
    // A QPointer turns null when the pane is deleted elsewhere, which is what the test in
    // resizeEvent() depends on.
    QPointer<QWidget> m_pane;
};

// ---- EngineBadge

EngineBadge::EngineBadge(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The tooltip and the accessible name carry the full text, because the painted one may be cut.
// sizeHint() depends on the text, so the layout has to be told as well as the painter.
void EngineBadge::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

namespace {
constexpr double badgeInset = 10;
constexpr double dotSide = 7;
constexpr double dotSpacing = 7;
} // namespace

// Returns the text as cut at maxTextWidth, using the same font as paintEvent(). The painter may
// cut further if the badge is narrower than its hint.
QString EngineBadge::displayedText() const
{
    return QFontMetricsF(VeltoTypography::caption()).elidedText(m_text, Qt::ElideRight, maxTextWidth);
}

QSize EngineBadge::sizeHint() const
{
    // Inset, dot, gap, text and inset add up to 34 plus the text, whose share is capped at
    // maxTextWidth. A text of 100.3 points under that cap gives ceil(134.3) + 2 = 137.
    const double textWidth = std::min<double>(QFontMetricsF(VeltoTypography::caption()).horizontalAdvance(m_text),
                                              maxTextWidth);
    // A point to spare, so that a text that fits is never cut by rounding.
    return {int(std::ceil(badgeInset * 2 + dotSide + dotSpacing + textWidth)) + 2, badgeHeight};
}

void EngineBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a point inward on each side, which keeps the antialiased outline within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    p.fillPath(RoundedShape::continuous(box, radius), VeltoTheme::cardSurface().resolve(this));
    RoundedShape::drawInsideStroke(p, box, radius, 0.75, VeltoTheme::hairline().resolve(this));
    const QRectF dot(box.left() + badgeInset, box.center().y() - dotSide / 2, dotSide, dotSide);
    QPainterPath circle;
    circle.addEllipse(dot);
    p.fillPath(circle, VeltoTheme::gradient().resolve(dot, this));
    p.setFont(VeltoTypography::caption());
    p.setPen(VeltoTheme::textSecondary().resolve(this));
    // The text gets what remains between the dot and the right inset. At a badge width of 137 the
    // box ends at 136.5 and the dot at 17.5, leaving 136.5 - 10 - 17.5 - 7 = 102 points, enough
    // for the 100.3 measured in sizeHint().
    const QRectF textBox(dot.right() + dotSpacing, box.top(), box.right() - badgeInset - dot.right() - dotSpacing,
                         box.height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(m_text, Qt::ElideRight, std::min<double>(textBox.width(), maxTextWidth)));
}

// ---- ContextErrorBanner

ContextErrorBanner::ContextErrorBanner(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(10);
    auto* symbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), VeltoTheme::warning(), 15, this);
    m_message = new VeltoText(QString(), VeltoTypography::Role::Body, VeltoTheme::textPrimary(), this);
    m_close = new VeltoButton(HoverButtonStyle{}, L("Close"), this);
    m_close->setObjectName(QStringLiteral("contextErrorClose"));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 1);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    // The banner does not hide itself. MainView answers this signal by clearing the error in
    // AppState, and the change signal that follows hides the banner.
    connect(m_close, &QAbstractButton::clicked, this, &ContextErrorBanner::closeRequested);
}

void ContextErrorBanner::setMessage(const QString& message)
{
    m_message->setText(message);
}

void ContextErrorBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), VeltoTheme::withOpacity(VeltoTheme::warning().resolve(this), 0.1));
}

// ---- MainView

MainView::MainView(AppState& state, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("mainView"));
    // Comes first because it creates the title and the badge that showPane() and refreshEngine()
    // write to below.
    buildToolBar();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(buildSidebar());
    m_splitter->addWidget(buildDetail());
    // The sidebar keeps its width when the window is resized, and the detail column absorbs the
    // difference.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({sidebarIdealWidth, 10000});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);

    // Page, busy state and phase are inputs of listsPageResults(), so a change in one of them can
    // add or remove the page results row.
    auto paneInputs = [this] { rebuildSidebar(); };
    connect(&m_state, &AppState::pageChanged, this, paneInputs);
    connect(&m_state, &AppState::busyChanged, this, paneInputs);
    connect(&m_state, &AppState::phaseChanged, this, paneInputs);
    // The sidebar is rebuilt here too, not just reselected: the page results row is listed while
    // its pane is open and may have to go once the user leaves it.
    connect(&m_state, &AppState::mainPaneChanged, this, [this] {
        rebuildSidebar();
        showPane();
    });
    connect(&m_state, &AppState::contextErrorChanged, this, &MainView::refreshBanner);
    connect(&m_state, &AppState::showOnboardingChanged, this, &MainView::refreshSheets);
    connect(&m_state, &AppState::showAccountSignInChanged, this, &MainView::refreshSheets);
    connect(&m_settings, &AppSettings::engineModeChanged, this, &MainView::refreshEngine);
    connect(&m_settings, &AppSettings::openAIModelChanged, this, &MainView::refreshEngine);
    connect(&m_settings, &AppSettings::cloudTierChanged, this, &MainView::refreshEngine);
    // These strings were translated when they were set, so a change of language has to fetch them
    // again.
    connect(&m_settings, &AppSettings::interfaceLanguageCodeChanged, this, [this] {
        rebuildSidebar();
        m_title->setText(m_state.mainPane().title());
        refreshEngine();
    });

    // Signals report only later changes, so the initial state is drawn by hand. Sheets are left
    // out because the view is not visible yet; showEvent() handles them.
    rebuildSidebar();
    showPane();
    refreshEngine();
    refreshBanner();
}

MainView::~MainView()
{
    // The window takes the toolbar; a view that never met a window still owns it.
    if (m_toolBar && m_toolBar->parent() == this)
        delete m_toolBar;
}

// The one line describing the engine, used for both badge and footer. In custom mode a model of
// spaces only counts as not configured, and "  my-model " is shown trimmed after the mode's short
// name. Any other mode is described as the managed cloud with its tier.
QString MainView::activeEngineDisplayName(const AppSettings& settings)
{
    if (settings.engineMode() == EngineMode::customBYOK) {
        const QString model = settings.openAIModel().trimmed();
        if (model.isEmpty())
            return L("Custom model not configured");
        return EngineMode(EngineMode::customBYOK).shortName() + QStringLiteral(" · ") + model;
    }
    return EngineMode(EngineMode::managedCloud).shortName() + QStringLiteral(" · ") + settings.cloudTier().displayName();
}

// Any one of the four conditions is enough. The last keeps the row of the open pane in the list,
// so that the sidebar still has something to highlight when there is no page.
bool MainView::listsPageResults(const AppState& state)
{
    return state.page().has_value() || state.busy() || state.phase().kind() == AppState::Phase::failed
           || state.mainPane() == AppState::MainPane::translate;
}

// Decides whether headers are upper-cased and letter-spaced. "en" gives true; "zh-Hans", "ja" and
// "ko" give false, as their scripts have no capitals.
bool MainView::spacesSectionHeaders(const QString& languageCode)
{
    return !(languageCode.startsWith(QStringLiteral("zh-")) || languageCode == QStringLiteral("ja")
             || languageCode == QStringLiteral("ko"));
}

void MainView::buildToolBar()
{
    // The view is the parent only until a window adopts the toolbar; the destructor checks the
    // parent to tell the two cases apart.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("workbenchToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The toolbar carries the only controls made here for the sidebar and folding, so the action
    // that would hide it is disabled.
    m_toolBar->toggleViewAction()->setEnabled(false);

    m_sidebarToggle = new VeltoButton(IconButtonStyle{}, QString(), m_toolBar);
    m_sidebarToggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_sidebarToggle->setSymbol(QStringLiteral("sidebar.left"));
    m_sidebarToggle->setToolTip(L("Hide the sidebar"));
    // isVisibleTo() tells whether the column itself was hidden, apart from whether the window is
    // on screen. isVisible() would report false for a shown column in a hidden window.
    connect(m_sidebarToggle, &QAbstractButton::clicked, this, [this] { setSidebarShown(!m_sidebarColumn->isVisibleTo(this)); });

    m_title = new VeltoText(QString(), VeltoTypography::Role::SectionTitle, VeltoTheme::textPrimary(), m_toolBar);
    m_title->setWrapping(false);
    m_title->setObjectName(QStringLiteral("paneTitle"));
    // The title gives up its width hint and takes what the other controls leave, so a long pane
    // title cannot widen the toolbar.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_badge = new EngineBadge(m_toolBar);
    m_badge->setObjectName(QStringLiteral("engineBadge"));

    m_foldButton = new VeltoButton(HoverButtonStyle{}, L("Fold into capsule"), m_toolBar);
    m_foldButton->setObjectName(QStringLiteral("foldIntoCapsule"));
    m_foldButton->setSymbol(QStringLiteral("pip.enter"));
    m_foldButton->setToolTip(L("Hide the main window and show the desktop capsule"));
    connect(m_foldButton, &QAbstractButton::clicked, this, &MainView::fold);

    // All controls sit in one expanding widget, because a box layout offers the stretch and exact
    // margins that separate toolbar items would not.
    auto* bar = new QWidget(m_toolBar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(10);
    row->addWidget(m_sidebarToggle);
    row->addWidget(m_title, 1);
    row->addWidget(m_badge);
    row->addWidget(m_foldButton);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(bar);
}

QWidget* MainView::buildSidebar()
{
    m_sidebarColumn = new Surface(VeltoTheme::surfaceMuted(), this);
    m_sidebarColumn->setObjectName(QStringLiteral("sidebarColumn"));
    // These limits bound how far the splitter handle can be dragged.
    m_sidebarColumn->setMinimumWidth(sidebarMinimumWidth);
    m_sidebarColumn->setMaximumWidth(sidebarMaximumWidth);

    m_sidebar = new QListWidget(m_sidebarColumn);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hover has to be reported without a pressed button, since the delegate draws a hovered row
    // differently.
    m_sidebar->setMouseTracking(true);
    m_sidebar->setItemDelegate(new SidebarDelegate(m_sidebar));
    // Neither the list nor its viewport fills its background, so the colour of the surrounding
    // Surface shows through.
    m_sidebar->viewport()->setAutoFillBackground(false);
    m_sidebar->setAutoFillBackground(false);
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, &MainView::sidebarSelectionChanged);

    auto* footer = new QWidget(m_sidebarColumn);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 10, 14, 12);
    footerRow->setSpacing(10);
    auto* mark = new VeltoMark(26, footer);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* product = new VeltoText(QStringLiteral("Veltora Pro"), VeltoTypography::Role::BodyMedium,
                                  VeltoTheme::textPrimary(), footer);
    product->setWrapping(false);
    m_footerEngine = new VeltoText(QString(), VeltoTypography::Role::Micro, VeltoTheme::textSecondary(), footer);
    m_footerEngine->setObjectName(QStringLiteral("footerEngineLine"));
    m_footerEngine->setWrapping(false);
    // A custom model name can be long; ignoring its width keeps it from pushing the sidebar wider.
    // refreshEngine() puts the full line in the tooltip.
    m_footerEngine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(product);
    names->addWidget(m_footerEngine);
    footerRow->addWidget(mark, 0, Qt::AlignVCenter);
    footerRow->addLayout(names, 1);
    footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(m_sidebarColumn);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_sidebar, 1);
    column->addWidget(hairline(m_sidebarColumn));
    column->addWidget(footer);
    return m_sidebarColumn;
}

QWidget* MainView::buildDetail()
{
    m_detail = new Surface(VeltoTheme::canvas(), this);
    m_detail->setObjectName(QStringLiteral("detailColumn"));
    // The column never asks the window for more room than the window's own minimum: panes scroll.
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_banner = new ContextErrorBanner(m_detail);
    m_banner->setObjectName(QStringLiteral("contextErrorBanner"));
    // Clears the error in the state instead of hiding the banner here, so that state and display
    // cannot drift apart.
    connect(m_banner, &ContextErrorBanner::closeRequested, this, [this] { m_state.setContextError(std::nullopt); });
    m_bannerDivider = hairline(m_detail);

    m_paneHost = new PaneHost(m_detail);
    m_paneHost->setObjectName(QStringLiteral("paneHost"));

    auto* column = new QVBoxLayout(m_detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_banner);
    column->addWidget(m_bannerDivider);
    column->addWidget(m_paneHost, 1);
    return m_detail;
}

// Reads the panes back from the list itself, so the result reflects the rows on display, without a
// page results row that was filtered out.
QList<AppState::MainPane> MainView::sidebarPanes() const
{
    QList<AppState::MainPane> panes;
    for (int i = 0; i < m_sidebar->count(); ++i) {
        const QVariant pane = m_sidebar->item(i)->data(paneRole);
        if (pane.isValid())
            panes.append(AppState::MainPane(AppState::MainPane::Value(pane.toInt())));
    }
    return panes;
}

// Returns the headers as displayed, which means already translated and, for some languages, in
// capitals.
QStringList MainView::sectionHeaders() const
{
    QStringList headers;
    for (int i = 0; i < m_sidebar->count(); ++i) {
        if (!m_sidebar->item(i)->data(paneRole).isValid())
            headers.append(m_sidebar->item(i)->text());
    }
    return headers;
}

// Clears the list and fills it again from the static table, then highlights the current pane. It
// runs on each change that can affect rows, titles or header style.
void MainView::rebuildSidebar()
{
    const bool withPageResults = listsPageResults(m_state);
    const QString language = InterfaceLanguage::currentCode();
    const bool spaced = spacesSectionHeaders(language);
    QFont headerFont = VeltoTypography::font(VeltoTypography::Role::Micro, language);
    if (spaced)
        headerFont.setLetterSpacing(QFont::AbsoluteSpacing, headerTracking);

    // Has to be set before clear(), because emptying the list and selecting a row both raise
    // itemSelectionChanged, which would otherwise be taken for the user's choice.
    m_rebuildingSidebar = true;
    m_sidebar->clear();
    for (const SidebarSection& section : sidebarSections()) {
        const QString title = L(section.header);
        auto* header = new QListWidgetItem(spaced ? title.toUpper() : title, m_sidebar);
        // Without flags a header can be neither selected nor reached with the arrow keys.
        header->setFlags(Qt::NoItemFlags);
        header->setFont(headerFont);
        for (const auto& [pane, symbol] : section.rows) {
            if (pane == AppState::MainPane::translate && !withPageResults)
                continue;
            auto* row = new QListWidgetItem(pane.title(), m_sidebar);
            // sidebarSelectionChanged() and sidebarPanes() cast this number back to
            // MainPane::Value, so index() has to match the enum's values.
            row->setData(paneRole, int(pane.index()));
            row->setData(symbolRole, QString::fromLatin1(symbol));
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
    selectCurrentPaneRow();
    m_rebuildingSidebar = false;
}

// Moves the highlight to the pane in AppState without triggering a pane change. If no row stands
// for that pane, the selection is cleared.
void MainView::selectCurrentPaneRow()
{
    // Remembers the previous flag instead of resetting it to false at the end: rebuildSidebar()
    // calls this with the flag already set and still needs it afterwards.
    const bool rebuilding = std::exchange(m_rebuildingSidebar, true);
    for (int i = 0; i < m_sidebar->count(); ++i) {
        QListWidgetItem* item = m_sidebar->item(i);
        // The validity test keeps a header, whose missing data converts to 0, from matching the
        // pane with index 0.
        if (item->data(paneRole).toInt() == m_state.mainPane().index() && item->data(paneRole).isValid()) {
            m_sidebar->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            m_rebuildingSidebar = rebuilding;
            return;
        }
    }
    m_sidebar->clearSelection();
    m_rebuildingSidebar = rebuilding;
}

// Turns a user's selection into a pane change. The view itself is not switched here;
// mainPaneChanged does that through showPane().
void MainView::sidebarSelectionChanged()
{
    if (m_rebuildingSidebar)
        return;
    const QList<QListWidgetItem*> selected = m_sidebar->selectedItems();
    // An empty selection (a click below the rows) is no choice: the pane stays highlighted.
    if (selected.isEmpty() || !selected.first()->data(paneRole).isValid()) {
        selectCurrentPaneRow();
        return;
    }
    const AppState::MainPane pane(AppState::MainPane::Value(selected.first()->data(paneRole).toInt()));
    if (pane != m_state.mainPane())
        m_state.setMainPane(pane);
}

// Brings title and pane in line with AppState. Calling it again for the pane already shown updates
// only the title, so the pane keeps its scroll position and input.
void MainView::showPane()
{
    const AppState::MainPane pane = m_state.mainPane();
    m_title->setText(pane.title());
    // The second test matters on the first call, when m_shownPane may equal the wanted pane
    // although no view exists yet.
    if (m_shownPane == pane && m_paneView)
        return;
    // The previous pane goes with its view-local state; the new one starts afresh.
    if (m_paneView) {
        // Focus left inside the old pane would wander into the new one and scroll it to
        // wherever it lands; it waits in the sidebar instead.
        if (m_paneView->isAncestorOf(QApplication::focusWidget()))
            m_sidebar->setFocus(Qt::OtherFocusReason);
        m_paneView->hide();
        // Deletion is deferred because the switch often starts inside the old pane: a click on a
        // HomePane card calls setMainPane(), and its button must survive until that handler
        // returns.
        m_paneView->deleteLater();
    }
    QWidget* view = nullptr;
    // The pane is created without a parent and receives one in PaneHost::setPane(). A missing
    // factory and a factory returning null both end in the unavailable pane.
    if (const WorkbenchPanes::Factory factory = WorkbenchPanes::paneFactory(pane))
        view = factory(nullptr);
    if (!view)
        view = unavailablePane(pane, nullptr);
    view->setAutoFillBackground(false);
    m_paneHost->setPane(view);
    m_paneView = view;
    m_shownPane = pane;
}

void MainView::refreshEngine()
{
    const QString line = activeEngineDisplayName(m_settings);
    m_badge->setText(line);
    m_footerEngine->setText(line);
    m_footerEngine->setToolTip(line);
}

// The text is set before the banner becomes visible, so an earlier message does not flash up.
// Without an error the old text stays in the hidden banner. The divider follows the banner, or a
// stray line would remain.
void MainView::refreshBanner()
{
    const std::optional<QString> message = m_state.contextError();
    if (message)
        m_banner->setMessage(*message);
    m_banner->setVisible(message.has_value());
    m_bannerDivider->setVisible(message.has_value());
}

QDialog* MainView::sheet(WorkbenchPanes::Sheet sheet) const
{
    return sheet == WorkbenchPanes::Sheet::onboarding ? m_onboardingSheet.data() : m_signInSheet.data();
}

// Compares each flag with its dialog and corrects the difference, so it can be called at any time
// and does nothing when they agree.
void MainView::refreshSheets()
{
    using Sheet = WorkbenchPanes::Sheet;
    for (const Sheet sheet : {Sheet::onboarding, Sheet::accountSignIn}) {
        const bool wanted = sheet == Sheet::onboarding ? m_state.showOnboarding() : m_state.showAccountSignIn();
        QPointer<QDialog>& shown = sheet == Sheet::onboarding ? m_onboardingSheet : m_signInSheet;
        // A flag raised while the view is hidden is not lost: it stays set, and showEvent() calls
        // this again.
        if (wanted && !shown && isVisible())
            presentSheet(sheet);
        else if (!wanted && shown)
            shown->close();
    }
}

// Opens a window-modal dialog around the factory's content and records it in the matching pointer
// before open(), so that a refreshSheets() call in the meantime finds it and does not present a
// second one.
void MainView::presentSheet(WorkbenchPanes::Sheet sheet)
{
    const WorkbenchPanes::Factory factory = WorkbenchPanes::sheetFactory(sheet);
    if (!factory)
        return; // no sheet to present in this build: the flag stays for when there is one
    auto* dialog = new QDialog(window(), Qt::Sheet | Qt::Dialog);
    dialog->setObjectName(sheet == WorkbenchPanes::Sheet::onboarding ? QStringLiteral("onboardingSheet")
                                                                     : QStringLiteral("accountSignInSheet"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* content = factory(dialog))
        layout->addWidget(content);
    (sheet == WorkbenchPanes::Sheet::onboarding ? m_onboardingSheet : m_signInSheet) = dialog;
    // However the sheet goes (its own buttons, Escape, the window manager), its flag goes with it.
    connect(dialog, &QDialog::finished, this, [this, sheet] {
        // The flag is written only if still set. When refreshSheets() closes the dialog because
        // the flag was already cleared, there is nothing left to change.
        if (sheet == WorkbenchPanes::Sheet::onboarding) {
            if (m_state.showOnboarding())
                m_state.setShowOnboarding(false);
        } else if (m_state.showAccountSignIn()) {
            m_state.setShowAccountSignIn(false);
        }
    });
    // open() returns at once, unlike exec(), so the constructor's signal connections go on working
    // in the normal event loop.
    dialog->open();
}

// Hides the whole column, footer included; the splitter then leaves the full width to the detail
// side. The tooltip names what the next click will do.
void MainView::setSidebarShown(bool shown)
{
    m_sidebarColumn->setVisible(shown);
    m_sidebarToggle->setToolTip(shown ? L("Hide the sidebar") : L("Show the sidebar"));
}

void MainView::fold()
{
    // The capsule is switched on before the window is asked to hide, so the user is not left
    // without either. Hiding is left to whoever receives the signal.
    m_settings.setShowCapsule(true);
    Q_EMIT hideRequested();
}

void MainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // By now the view counts as visible, so flags that were set before it was shown can be
    // honoured.
    refreshSheets();
}

// The delegate resolves its colours while painting, so a palette change needs no rebuild of the
// rows, only a repaint of the viewport.
void MainView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_sidebar->viewport()->update();
}
#include "moc_MainView.cpp"
