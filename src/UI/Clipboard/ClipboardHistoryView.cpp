/*
 * Builds the clipboard history panel: a bar of group chips over a main card that holds the search
 * header, the record list and the footer, with two sheets that open above both. User input is
 * mostly written to the shared UI state or to the store, and their change signals lead back to the
 * refresh methods, which bring the widgets in line. Records reach the list from the visible-items
 * object through the model, and paste, copy, translate and similar actions leave through the
 * callbacks. The widgets must be built before the signals are connected and the first refresh
 * runs, because the refresh methods use them without checking.
 */
#include "UI/Clipboard/ClipboardHistoryView.h"

#include "App/Clipboard/ClipboardHistoryStore.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/Clipboard/ClipboardRecordList.h"
#include "UI/Clipboard/ClipboardVisibleItems.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFont points(double size, QFont::Weight weight = QFont::Normal, bool mono = false)
{
    return VeltoTypography::systemFont(size, weight, mono);
}

// The label is returned without a parent; the layout it is added to hands it to that layout's
// widget, which then owns it. Wrapping is off, so the text stays on one line.
VeltoText* text(const QString& content, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color,
               std::optional<QFont::Weight> weight = std::nullopt)
{
    auto* label = new VeltoText(content, role, color);
    label->setWrapping(false);
    label->setWeight(weight);
    return label;
}

// A short message centred on as many lines as it needs.
class CentredText : public QWidget {
public:
    CentredText(QFont font, VeltoTheme::DynamicColor color, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_font(std::move(font))
        , m_color(std::move(color))
    {
        // Layouts ask for heightForWidth() only when the size policy says so, so without this flag
        // a narrow panel would not make room for the extra lines.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        m_text = text;
        // A new text can wrap to a different number of lines, so the layout has to ask for the
        // height again; update() alone would only repaint the old area.
        updateGeometry();
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The 10000 is merely a height the text will not reach, so that only the width limits it.
        // The flags are the ones paintEvent() draws with, which keeps the measured height true to
        // the drawn one.
        return QFontMetrics(m_font).boundingRect(QRect(0, 0, width, 10000), flags, m_text).height();
    }
    QSize sizeHint() const override { return QSize(300, heightForWidth(300)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(m_color.resolve(this));
        painter.drawText(rect(), flags, m_text);
    }

private:
    // Shared by measuring and painting. If the two used different flags, the lines could break in
    // other places than the height was reckoned for.
    static constexpr int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QFont m_font;
    VeltoTheme::DynamicColor m_color;
    QString m_text;
};

// A row of the shortcut sheet: the key cap on a faint plate, and what it does.
class ShortcutRow : public QWidget {
public:
    ShortcutRow(QString keycap, QString description, QWidget* parent)
        : QWidget(parent)
        , m_keycap(std::move(keycap))
        , m_description(std::move(description))
    {
    }
    QSize sizeHint() const override
    {
        // The plate is the key text plus 5 on each side, and 12 separates it from the description.
        // A key text 60 wide and a description 90 wide give 60 + 10 + 12 + 90 = 172.
        const double cap = QFontMetricsF(capFont()).horizontalAdvance(m_keycap) + 10;
        const double description = QFontMetricsF(descriptionFont()).horizontalAdvance(m_description);
        const double height = QFontMetricsF(capFont()).height() + 4;
        return QSize(int(std::ceil(cap + 12 + description)), int(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = VeltoTheme::textPrimary().resolve(this);
        // The same sum as in sizeHint(); change one and the description no longer fits the width
        // that was asked for.
        const double capWidth = QFontMetricsF(capFont()).horizontalAdvance(m_keycap) + 10;
        const QRectF cap(0, 0, capWidth, height());
        painter.fillPath(RoundedShape::continuous(cap, 4), VeltoTheme::withOpacity(primary, 0.08));
        painter.setFont(capFont());
        painter.setPen(primary);
        painter.drawText(cap, Qt::AlignCenter, m_keycap);
        painter.setFont(descriptionFont());
        painter.setPen(VeltoTheme::textSecondary().resolve(this));
        // Right-aligned in what the cap and the gap leave over, so in a sheet wider than the row
        // needs, the spare room falls between the key and its description.
        painter.drawText(QRectF(capWidth + 12, 0, width() - capWidth - 12, height()), Qt::AlignRight | Qt::AlignVCenter,
                         m_description);
    }

private:
    static QFont capFont() { return VeltoTypography::systemFont(10, QFont::DemiBold, true); }
    static QFont descriptionFont() { return VeltoTypography::systemFont(10, QFont::Normal); }

    QString m_keycap;
    QString m_description;
};

// A symbol that acts as a button: no shape of its own, the symbol in one colour.
class SymbolButton : public QAbstractButton {
public:
    // The button is a square 6 larger than the symbol, rounded up: size 13 gives 19 by 19. It
    // takes no focus, so a click leaves the keyboard with the field that had it.
    SymbolButton(const QString& symbol, double size, QFont::Weight weight, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_size(size)
        , m_weight(weight)
    {
        setSymbol(symbol, VeltoTheme::textSecondary());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(int(std::ceil(size + 6)), int(std::ceil(size + 6)));
    }
    void setSymbol(const QString& symbol, const VeltoTheme::DynamicColor& color)
    {
        m_symbol = symbol;
        m_color = color;
        // Mirrored as a dynamic property, so the symbol's name can be read through QObject without
        // knowing this class, which is local to the file.
        setProperty("symbol", symbol);
        update();
    }
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = m_color.resolve(this);
        // The only feedback for a press: the same colour at 0.6 opacity while the button is held
        // down.
        if (isDown())
            color = VeltoTheme::withOpacity(color, 0.6);
        VeltoSymbols::paintAt(painter, m_symbol, QRectF(rect()).center(), m_size, color, m_weight);
    }

private:
    QString m_symbol;
    VeltoTheme::DynamicColor m_color = VeltoTheme::textSecondary();
    double m_size;
    QFont::Weight m_weight;
};

// The add-group button: a plus in a faint circle.
class AddGroupButton : public QAbstractButton {
public:
    explicit AddGroupButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        // Without focus, a click on the plus does not by itself take the keyboard from the search
        // field; refreshSheets() moves the focus once the form opens.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = VeltoTheme::textPrimary().resolve(this);
        // Inset by half the 0.75 pen, since a stroke is centred on its path and would otherwise be
        // cut off at the widget's edge.
        const QRectF circle = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
        painter.setBrush(VeltoTheme::withOpacity(primary, isDown() ? 0.12 : 0.06));
        painter.setPen(QPen(VeltoTheme::withOpacity(primary, 0.18), 0.75));
        painter.drawEllipse(circle);
        VeltoSymbols::paintAt(painter, QStringLiteral("plus"), circle.center(), 12, VeltoTheme::withOpacity(primary, 0.8),
                              QFont::DemiBold);
    }
};

// A hairline across a card.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), 0.5));
    }
};

// Catches a click beside an open sheet and closes the sheet.
class Backdrop : public QWidget {
public:
    // `dismiss` is called on every press without a check, so it must hold a function.
    Backdrop(QWidget* parent, std::function<void()> dismiss)
        : QWidget(parent)
        , m_dismiss(std::move(dismiss))
    {
        // Nothing is painted here, so the cards stay visible beneath while the widget still
        // receives the mouse.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // An accepted press goes no further, so the click that closes a sheet does not reach the
        // parent as well.
        event->accept();
        m_dismiss();
    }

private:
    std::function<void()> m_dismiss;
};

// The strip a sheet keeps free beside its card for the arrow. The layout margins and outline()
// both use it, which keeps the content off the arrow.
constexpr double arrowHeight = 7;
constexpr double arrowHalfWidth = 9;

} // namespace

// A group of the category bar: its key cap for the first nine and its name.
class ClipboardHistoryView::Chip : public QAbstractButton {
public:
    // `position` counts from 1, as the key caps show it.
    Chip(int position, ClipboardCategory category, ClipboardHistoryUIState& ui, QWidget* parent)
        : QAbstractButton(parent)
        , m_position(position)
        , m_category(std::move(category))
        , m_ui(ui)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setContextMenuPolicy(Qt::CustomContextMenu);
        setToolTip(m_category.displayName());
    }
    const ClipboardCategory& category() const { return m_category; }
    // Positions 1 to 9 give a cap with that digit; from 10 on the string is empty, which
    // sizeHint() and paintEvent() take to mean no cap at all.
    QString keycap() const { return m_position <= 9 ? Localization::format(QStringLiteral("%lld"), {m_position}, Localization::currentLanguage()) : QString(); }
    // Read from the UI state each time rather than stored, so a change of selection needs only a
    // repaint of the chips.
    bool selected() const { return m_ui.selectedCategoryID() == m_category.id; }
    QFont nameFont() const { return points(13, selected() ? QFont::DemiBold : QFont::Medium); }

    QSize sizeHint() const override
    {
        // Measured in the heaviest weight the name can take, selected or not. The chip therefore
        // keeps its width when the selection moves, and its neighbours do not shift.
        const double name = QFontMetricsF(points(13, QFont::DemiBold)).horizontalAdvance(m_category.displayName());
        const double cap = keycap().isEmpty() ? 0 : 18 + 6;
        // A name 50 wide needs 8 + 24 + 50 + 8 = 90 with a key cap and 66 without one.
        return QSize(int(std::ceil(8 + cap + name + 8)), 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = VeltoTheme::textPrimary().resolve(this);
        const QRectF area(rect());
        if (selected())
            painter.fillPath(RoundedShape::continuous(area, 8), VeltoTheme::withOpacity(primary, 0.09));
        double x = 8;
        if (!keycap().isEmpty()) {
            // Centred by height: in a chip 28 high the centre is 14, so the cap runs from 5 to 23.
            const QRectF cap(x, area.center().y() - 9, 18, 18);
            painter.fillPath(RoundedShape::continuous(cap, 5), VeltoTheme::withOpacity(primary, selected() ? 0.92 : 0.72));
            QFont digits = points(11, QFont::Bold);
            painter.setFont(digits);
            // White on the dark cap in light mode; in dark mode the primary colour is light.
            painter.setPen(VeltoTheme::appearanceOf(this) == VeltoTheme::Appearance::Dark ? QColor(Qt::black)
                                                                                           : QColor(Qt::white));
            painter.drawText(cap, Qt::AlignCenter, keycap());
            // The same 18 + 6 that sizeHint() reserves for the cap and the gap after it.
            x += 18 + 6;
        }
        painter.setFont(nameFont());
        painter.setPen(selected() ? primary : VeltoTheme::textSecondary().resolve(this));
        painter.drawText(QRectF(x, 0, area.width() - x - 8, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_category.displayName());
    }

private:
    int m_position;
    ClipboardCategory m_category;
    // Held by reference, so the state has to outlive the chip.
    ClipboardHistoryUIState& m_ui;
};

// A sheet hanging from a button: a card with an arrow towards it.
class ClipboardHistoryView::Sheet : public QWidget {
public:
    // `arrowOnTop` is set for a sheet below its button and clear for one above it; it decides the
    // margins, the placement and the outline together.
    Sheet(bool arrowOnTop, QWidget* parent)
        : QWidget(parent)
        , m_arrowOnTop(arrowOnTop)
    {
        auto* outer = new QVBoxLayout(this);
        // The margin on the arrow's side keeps the body inside the card and out of the arrow's
        // strip.
        outer->setContentsMargins(0, arrowOnTop ? int(arrowHeight) : 0, 0, arrowOnTop ? 0 : int(arrowHeight));
        body = new QWidget(this);
        outer->addWidget(body);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // Puts the arrow's tip at `anchor` (the view's coordinates), the sheet inside `bounds`.
    void placeAt(const QPointF& anchor, const QRectF& bounds)
    {
        // The size is settled before the position, because both the centring and the arrow's place
        // depend on the final width.
        adjustSize();
        const QSize size = sizeHint().expandedTo(minimumSizeHint());
        resize(size);
        // Centred on the anchor, then pushed back inside the bounds. With an anchor at 380, a
        // width of 224 and bounds from 8 to 392, centring gives 268 and the limit is 392 - 224 =
        // 168, so x becomes 168.
        double x = std::clamp(anchor.x() - size.width() / 2.0, bounds.left(), bounds.right() - size.width());
        // The anchor marks the arrow's tip: the top edge of a sheet that opens downwards, the
        // bottom edge of one that opens upwards.
        double y = m_arrowOnTop ? anchor.y() : anchor.y() - size.height();
        move(int(x), int(y));
        // The tip in the sheet's own coordinates. It makes up for any push by the bounds: in the
        // example above it is 380 - 168 = 212 rather than the middle, 112, so the arrow still
        // points at the button.
        m_arrowX = anchor.x() - x;
        update();
    }
    QPainterPath outline() const
    {
        // Half a pixel in from the edges keeps the whole width of the one-pixel border inside the
        // widget; on the arrow's side the card starts after the arrow's strip instead.
        const QRectF r = QRectF(rect()).adjusted(0.5, m_arrowOnTop ? arrowHeight : 0.5, -0.5, m_arrowOnTop ? -0.5 : -arrowHeight);
        QPainterPath path = RoundedShape::continuous(r, 10);
        QPainterPath arrow;
        const double edge = m_arrowOnTop ? r.top() : r.bottom();
        const double tip = m_arrowOnTop ? 0.5 : height() - 0.5;
        // The arrow's base reaches one pixel into the card, so the two shapes overlap and join
        // into a single outline with no border line drawn between them.
        arrow.moveTo(m_arrowX - arrowHalfWidth, edge + (m_arrowOnTop ? 1 : -1));
        arrow.lineTo(m_arrowX, tip);
        arrow.lineTo(m_arrowX + arrowHalfWidth, edge + (m_arrowOnTop ? 1 : -1));
        arrow.closeSubpath();
        return path.united(arrow);
    }

    // The content widget. Callers install their layout on it, not on the sheet, whose own layout
    // reserves the arrow's strip.
    QWidget* body = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = outline();
        // The shadow is the same outline moved 2 down. It is painted first, so the card covers all
        // of it but the lower rim.
        painter.fillPath(path.translated(0, 2), VeltoTheme::subtleShadow().resolve(this));
        painter.fillPath(path, VeltoTheme::cardSurface().resolve(this));
        painter.strokePath(path, QPen(VeltoTheme::hairline().resolve(this), 1));
    }

private:
    bool m_arrowOnTop;
    double m_arrowX = 20;
};

// The store, the UI state and the visible items are held by reference and must outlive the view;
// the callbacks are the view's own.
ClipboardHistoryView::ClipboardHistoryView(ClipboardHistoryStore& store, ClipboardHistoryUIState& ui,
                                           ClipboardVisibleItems& visible, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_ui(ui)
    , m_visible(visible)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("clipboardHistoryView"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);
    body->addWidget(buildCategoryBar());
    body->addWidget(buildMainCard(), 1);

    // A child of the view but in no layout, so it can lie over both cards; refreshSheets() sizes,
    // shows and raises it. It closes the sheets through the UI state, so that the state and the
    // widgets cannot disagree.
    m_backdrop = new Backdrop(this, [this] {
        m_ui.setShowingAddCategory(false);
        m_ui.setShowingShortcuts(false);
    });
    m_backdrop->hide();
    buildAddCategoryForm();
    buildShortcutSheet();

    // Both the groups and the records may have changed, so the chips and the list are each brought
    // up to date; rebuildChips() returns early if the groups are the same.
    connect(&m_store, &ClipboardHistoryStore::changed, this, [this] {
        rebuildChips();
        refreshList();
    });
    connect(&m_visible, &ClipboardVisibleItems::changed, this, [this] { refreshList(); });
    // The chips look up the selection while painting, so a repaint is enough and none of them is
    // rebuilt.
    connect(&m_ui, &ClipboardHistoryUIState::selectedCategoryIDChanged, this, [this] {
        for (Chip* chip : std::as_const(m_chips))
            chip->update();
    });
    connect(&m_ui, &ClipboardHistoryUIState::selectedItemIDChanged, this, [this] { refreshSelection(); });
    connect(&m_ui, &ClipboardHistoryUIState::searchQueryChanged, this, [this] { refreshHeader(); });
    connect(&m_ui, &ClipboardHistoryUIState::typeFilterChanged, this, [this] { refreshHeader(); });
    connect(&m_ui, &ClipboardHistoryUIState::pinnedChanged, this, [this] { refreshHeader(); });
    connect(&m_ui, &ClipboardHistoryUIState::showingAddCategoryChanged, this, [this] { refreshSheets(); });
    connect(&m_ui, &ClipboardHistoryUIState::showingShortcutsChanged, this, [this] { refreshSheets(); });
    // The field writes the state and the state writes the field. Comparing first ends that circle,
    // and it also spares the cursor, which setText() would move to the end while the user types in
    // the middle.
    connect(&m_ui, &ClipboardHistoryUIState::newCategoryNameChanged, this, [this] {
        if (m_newCategoryField->text() != m_ui.newCategoryName())
            m_newCategoryField->setText(m_ui.newCategoryName());
        // Spaces alone do not enable the button, the same test that commitNewCategory() makes.
        m_addConfirm->setEnabled(!m_ui.newCategoryName().trimmed().isEmpty());
    });

    // The signals report only later changes, so the present state is taken over once by hand.
    rebuildChips();
    refreshHeader();
    refreshList();
    refreshSheets();
}

ClipboardHistoryView::~ClipboardHistoryView() = default;

QWidget* ClipboardHistoryView::buildCategoryBar()
{
    // cardsRegion() cuts the window's shape with the same 14, so the two numbers have to change
    // together.
    auto* shell = new FloatingPanelShell(14, this);
    shell->setFixedHeight(40);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);

    auto* scroller = new QScrollArea(content);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* chips = new QWidget;
    chips->setAutoFillBackground(false);
    m_chipRow = new QHBoxLayout(chips);
    m_chipRow->setContentsMargins(0, 2, 0, 2);
    m_chipRow->setSpacing(4);
    // The stretch stays the last item in the row and keeps the chips to the left. rebuildChips()
    // relies on it when it inserts at count() - 1.
    m_chipRow->addStretch(1);
    // setWidget() turns the widget's autoFillBackground on, so it has to be switched off after
    // this call; switching it off earlier does not last.
    scroller->setWidget(chips);
    // The scroll area paints its widget's background; the bar's chrome must show through.
    chips->setAutoFillBackground(false);
    row->addWidget(scroller, 1);
    row->addSpacing(4);

    m_addButton = new AddGroupButton(content);
    m_addButton->setToolTip(L("Create a new clipboard group"));
    m_addButton->setObjectName(QStringLiteral("addCategoryButton"));
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        // The name is emptied before the form is shown, so a name left from a cancelled attempt
        // does not reappear.
        m_ui.setNewCategoryName(QString());
        m_ui.setShowingAddCategory(true);
    });
    row->addWidget(m_addButton);
    shell->setContent(content);
    m_categoryCard = shell;
    return shell;
}

QWidget* ClipboardHistoryView::buildMainCard()
{
    // As with the category bar, cardsRegion() repeats this 16.
    auto* shell = new FloatingPanelShell(16, this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSearchHeader());
    column->addWidget(new Divider(content));

    m_stack = new QStackedWidget(content);
    auto* listBox = new QWidget(m_stack);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(7, 5, 7, 5);
    m_list = new QListView(listBox);
    listLayout->addWidget(m_list);
    m_list->setObjectName(QStringLiteral("clipboardRecords"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The list takes no focus, so a click on a row leaves the keyboard in the search field.
    m_list->setFocusPolicy(Qt::NoFocus);
    // Qt's own selection is off because the selected record is kept in the UI state, by id. The
    // delegate is given that state to draw from.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSpacing(3);
    // Thousands of rows are laid out a batch at a time between events; the first screen comes
    // with the first batch.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(48);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMouseTracking(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_model = new ClipboardRecordModel(m_list);
    m_delegate = new ClipboardRowDelegate(m_store, m_ui, m_list);
    // A changed height moves the rows below it, so the whole list is laid out again; otherwise it
    // is enough to refresh the one record.
    m_delegate->setPreviewReady([this](const QString& id, bool heightChanged) {
        if (heightChanged)
            m_list->doItemsLayout();
        else
            m_model->refresh(id);
    });
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // One click is enough: clickRow() selects the record and pastes it.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { clickRow(index.row()); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ClipboardHistoryView::showRecordMenu);
    // The order of the pages matters: the list is index 0 and the empty state index 1, the numbers
    // that refreshList() and showsEmptyState() use.
    m_stack->addWidget(listBox);
    m_stack->addWidget(buildEmptyState());
    column->addWidget(m_stack, 1);

    column->addWidget(new Divider(content));
    column->addWidget(buildFooter());
    shell->setContent(content);
    m_mainCard = shell;
    return shell;
}

QWidget* ClipboardHistoryView::buildSearchHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);

    m_search = new QLineEdit(header);
    m_search->setObjectName(QStringLiteral("clipboardSearchField"));
    m_search->setFrame(false);
    m_search->setFont(points(16));
    m_search->setPlaceholderText(L("Enter keyword search"));
    m_search->setTextMargins(0, 4, 0, 4);
    // Only the field's own background goes: its text colours follow the panel's appearance.
    QPalette fieldPalette = m_search->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_search->setPalette(fieldPalette);
    // Set before the signal is connected, so filling in the current query is not reported back as
    // an edit.
    m_search->setText(m_ui.searchQuery());
    // The state answers with searchQueryChanged, which runs refreshHeader(); that finds the field
    // already holding the text and leaves it alone.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_ui.setSearchQuery(text); });
    row->addWidget(m_search, 1);

    auto* clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), 13, QFont::Normal, header);
    clear->setToolTip(L("Clear search"));
    clear->setObjectName(QStringLiteral("clearSearchButton"));
    // Only the state is cleared here. refreshHeader() then empties the field and hides this
    // button.
    connect(clear, &QAbstractButton::clicked, this, [this] { m_ui.setSearchQuery(QString()); });
    m_clearButton = clear;
    row->addWidget(clear);

    auto* filter = new SymbolButton(QStringLiteral("line.3.horizontal.decrease.circle"), 15, QFont::Medium, header);
    filter->setToolTip(L("Filter types or clear unpinned records"));
    filter->setObjectName(QStringLiteral("filterButton"));
    // The menu is built anew for each click, so its check mark shows the filter in force at that
    // moment. popup() returns at once, so the menu is left to delete itself on closing.
    connect(filter, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = filterMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_filterButton->mapToGlobal(QPoint(0, m_filterButton->height())));
    });
    m_filterButton = filter;
    row->addWidget(filter);

    auto* settings = new VeltoButton(IconButtonStyle{false, 26, 6}, QString(), header);
    settings->setSymbol(QStringLiteral("gearshape"));
    settings->setLabelFont(points(14, QFont::Medium));
    settings->setToolTip(L("Shortcut keys and settings"));
    settings->setFocusPolicy(Qt::NoFocus);
    settings->setObjectName(QStringLiteral("settingsButton"));
    // The callback may be unset, and calling an empty std::function throws.
    connect(settings, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpenSettings)
            m_callbacks.onOpenSettings();
    });
    row->addWidget(settings);

    // No symbol or tooltip is given here, because both depend on the pinned state and
    // refreshHeader() sets them.
    m_pinButton = new VeltoButton(IconButtonStyle{false, 26, 6}, QString(), header);
    m_pinButton->setLabelFont(points(14, QFont::Medium));
    m_pinButton->setFocusPolicy(Qt::NoFocus);
    m_pinButton->setObjectName(QStringLiteral("pinButton"));
    // The click changes the state alone; the button's new look arrives through pinnedChanged.
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] { m_ui.setPinned(!m_ui.isPinned()); });
    row->addWidget(m_pinButton);
    return header;
}

QWidget* ClipboardHistoryView::buildEmptyState()
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("clipboardEmptyState"));
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(8);
    column->addStretch(1);
    // A button used purely as a picture: it ignores the mouse and shows the plain arrow instead of
    // the hand its constructor sets.
    auto* symbol = new SymbolButton(QStringLiteral("doc.on.clipboard"), 28, QFont::Normal, empty);
    // Given again for the colour, since the constructor starts every symbol in the secondary one.
    symbol->setSymbol(QStringLiteral("doc.on.clipboard"), VeltoTheme::textTertiary());
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    symbol->setCursor(Qt::ArrowCursor);
    // A stretch on either side keeps the widget at its own width in the middle of the column.
    auto centred = [column](QWidget* widget) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(widget);
        row->addStretch(1);
        column->addLayout(row);
    };
    centred(symbol);
    // Empty for now; refreshList() fills in the title and the line below according to the search.
    m_emptyTitle = text(QString(), VeltoTypography::Role::Control, VeltoTheme::textSecondary(), QFont::Medium);
    centred(m_emptyTitle);
    auto* line = new CentredText(VeltoTypography::caption(), VeltoTheme::textTertiary(), empty);
    m_emptyLine = line;
    // Added to the column directly, not through `centred`, so it gets the full width to wrap in
    // and centres its own lines.
    column->addWidget(line);
    column->addStretch(1);
    return empty;
}

QWidget* ClipboardHistoryView::buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 9, 14, 9);
    // refreshFooter() supplies the text.
    m_footerCount = text(QString(), VeltoTypography::Role::Caption, VeltoTheme::textSecondary());
    m_footerCount->setObjectName(QStringLiteral("clipboardFooterCount"));
    row->addWidget(m_footerCount);
    row->addStretch(1);

    auto* shortcuts = new VeltoButton(HoverButtonStyle{}, L("Shortcut keys"), footer);
    shortcuts->setObjectName(QStringLiteral("shortcutKeysButton"));
    shortcuts->setSymbol(QStringLiteral("questionmark.circle"));
    shortcuts->setLabelFont(VeltoTypography::caption());
    shortcuts->setLabelInsets(QMarginsF(4, 1, 4, 1));
    shortcuts->setFocusPolicy(Qt::NoFocus);
    connect(shortcuts, &QAbstractButton::clicked, this, [this] { m_ui.setShowingShortcuts(!m_ui.showingShortcuts()); });
    m_shortcutButton = shortcuts;
    row->addWidget(shortcuts);
    return footer;
}

// Creates the form hidden and outside the view's layout. refreshSheets() places it under the plus
// button each time it opens.
void ClipboardHistoryView::buildAddCategoryForm()
{
    m_addForm = new Sheet(true, this);
    m_addForm->setObjectName(QStringLiteral("addCategoryForm"));
    auto* column = new QVBoxLayout(m_addForm->body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(text(L("Create a new clipboard group"), VeltoTypography::Role::Control, VeltoTheme::textPrimary(),
                           QFont::DemiBold));

    m_newCategoryField = new QLineEdit(m_addForm->body);
    m_newCategoryField->setObjectName(QStringLiteral("newCategoryField"));
    m_newCategoryField->setFixedWidth(200);
    m_newCategoryField->setPlaceholderText(L("Enter the group name, for example: Frequently Used Links"));
    connect(m_newCategoryField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ui.setNewCategoryName(text); });
    // Return works even while the Add button is disabled, which is why commitNewCategory() checks
    // the name again itself.
    connect(m_newCategoryField, &QLineEdit::returnPressed, this, &ClipboardHistoryView::commitNewCategory);
    column->addWidget(m_newCategoryField);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Cancel"), m_addForm->body);
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_ui.setShowingAddCategory(false); });
    buttons->addWidget(cancel);
    m_addConfirm = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Add"), m_addForm->body);
    m_addConfirm->setObjectName(QStringLiteral("addCategoryConfirm"));
    m_addConfirm->setFocusPolicy(Qt::NoFocus);
    // newCategoryNameChanged enables the button, and it fires only on a change, so the start for
    // an empty name is set by hand.
    m_addConfirm->setEnabled(false);
    connect(m_addConfirm, &QAbstractButton::clicked, this, &ClipboardHistoryView::commitNewCategory);
    buttons->addWidget(m_addConfirm);
    column->addLayout(buttons);
    m_addForm->hide();
}

void ClipboardHistoryView::buildShortcutSheet()
{
    // The arrow is at the bottom, since this sheet opens upwards from a button in the footer.
    m_shortcutSheet = new Sheet(false, this);
    m_shortcutSheet->setObjectName(QStringLiteral("shortcutSheet"));
    auto* column = new QVBoxLayout(m_shortcutSheet->body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(text(L("Clipboard shortcut keys"), VeltoTypography::Role::Caption, VeltoTheme::textPrimary(),
                           QFont::DemiBold));

    // Key names as this desktop writes them.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("↑ / ↓"), L("Select records up and down")},
        {L("↩ / click"), L("Paste into current app")},
        {L("Ctrl+C"), L("Copy to clipboard only")},
        {L("Ctrl+T"), L("Translate the currently selected item")},
        {L("Ctrl+1 ~ 9"), L("Toggle top grouping")},
        {L("Ctrl+Backspace / Backspace"), L("Delete selected records")},
        {QStringLiteral("Esc"), L("Close clipboard popup window")},
    };
    for (const auto& [keycap, description] : rows)
        column->addWidget(new ShortcutRow(keycap, description, m_shortcutSheet->body));
    // 210 points wide, or wider where the key names of this desktop need it.
    m_shortcutSheet->body->setMinimumWidth(210);
    m_shortcutSheet->hide();
}

QAbstractButton* ClipboardHistoryView::addCategoryConfirmButton() const
{
    return m_addConfirm;
}

void ClipboardHistoryView::focusSearchField()
{
    m_search->setFocus(Qt::OtherFocusReason);
}

// Makes one chip for each group in the store's order. If the groups match the present chips,
// nothing is touched, so changes that leave the groups alone keep the widgets in place.
void ClipboardHistoryView::rebuildChips()
{
    // Before the store has loaded, the row is left as it is; the store's next changed signal runs
    // this again.
    if (!m_store.isLoaded())
        return;
    const QList<ClipboardCategory>& categories = m_store.categories();
    bool same = categories.size() == m_chips.size();
    // `same` is tested before the index, so with lists of different length the loop does not start
    // and m_chips.at(i) cannot run past its end.
    for (qsizetype i = 0; same && i < categories.size(); ++i)
        same = categories.at(i) == m_chips.at(i)->category();
    if (same)
        return;
    // Deleting a chip also takes it out of the layout. The list still holds the old pointers until
    // it is cleared on the next line.
    qDeleteAll(m_chips);
    m_chips.clear();
    int position = 0;
    for (const ClipboardCategory& category : categories) {
        auto* chip = new Chip(++position, category, m_ui, m_chipRow->parentWidget());
        // The id is captured by value because `category` refers into the store's list, which may
        // have changed by the time of the click.
        connect(chip, &QAbstractButton::clicked, this, [this, id = category.id] { m_ui.setSelectedCategoryID(id); });
        connect(chip, &QWidget::customContextMenuRequested, this, [this, chip](const QPoint& at) {
            // System groups have no menu, so a right click on one of them does nothing.
            QMenu* menu = categoryMenu(chip->category());
            if (!menu)
                return;
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(chip->mapToGlobal(at));
        });
        // Inserts just before the closing stretch: with two chips in place the count is 3, and the
        // third chip goes to index 2.
        m_chipRow->insertWidget(m_chipRow->count() - 1, chip);
        m_chips.append(chip);
    }
}

// Chips after the ninth add an empty string, so each index matches the one in chipNames().
QStringList ClipboardHistoryView::chipKeycaps() const
{
    QStringList caps;
    for (const Chip* chip : m_chips)
        caps.append(chip->keycap());
    return caps;
}

QStringList ClipboardHistoryView::chipNames() const
{
    QStringList names;
    for (const Chip* chip : m_chips)
        names.append(chip->category().displayName());
    return names;
}

// Returns null for a system group, which cannot be deleted; callers must check. They must also see
// to the menu's deletion, or it stays until the view goes.
QMenu* ClipboardHistoryView::categoryMenu(const ClipboardCategory& category)
{
    if (category.isSystem)
        return nullptr;
    // The view is the parent, not the chip: deleting the group rebuilds the row and destroys the
    // chip the menu was opened from.
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(Lf("Delete group \"%1$@\"", category.displayName()));
    // The id is copied, since `category` belongs to the chip. The selection moves to the group of
    // all records before the removal, so the selected id is still a valid one when the store
    // reports its change.
    connect(remove, &QAction::triggered, this, [this, id = category.id] {
        // The list never shows a group that no longer exists.
        if (m_ui.selectedCategoryID() == id)
            m_ui.setSelectedCategoryID(ClipboardCategory::allID);
        m_store.removeCategory(id);
    });
    return menu;
}

// Runs for both Return and the Add button. A blank name leaves the form open; for any other name
// it closes, whether or not the store made a group.
void ClipboardHistoryView::commitNewCategory()
{
    const QString name = m_ui.newCategoryName().trimmed();
    if (name.isEmpty())
        return;
    // The store may decline and return nothing, and then the selected group stays as it was.
    if (const std::optional<ClipboardCategory> category = m_store.addCategory(name))
        m_ui.setSelectedCategoryID(category->id);
    m_ui.setShowingAddCategory(false);
}

QMenu* ClipboardHistoryView::filterMenu()
{
    auto* menu = new QMenu(this);
    for (const ClipboardTypeFilter filter : ClipboardTypeFilters::allCases()) {
        QAction* action = menu->addAction(ClipboardTypeFilters::title(filter));
        if (filter == m_ui.typeFilter())
            action->setIcon(VeltoSymbols::icon(QStringLiteral("checkmark"), VeltoTheme::textPrimary().resolve(this)));
        // The same fact as the icon, as a property that can be read without looking at pictures.
        action->setProperty("checkmarked", filter == m_ui.typeFilter());
        connect(action, &QAction::triggered, this, [this, filter] { m_ui.setTypeFilter(filter); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(L("Clear unpinned history"));
    connect(clear, &QAction::triggered, this, &ClipboardHistoryView::clearUnpinnedHistory);
    return menu;
}

void ClipboardHistoryView::clearUnpinnedHistory()
{
    // The store and the list on display are separate, so each is told to drop the unpinned
    // records.
    m_store.clearUnpinned();
    // Only the pinned records stay, in their order: the list on display follows at once.
    m_visible.keepOnlyPinnedLocally();
    // Read after the local clean-up, so the first entry is a record that stays. With no pinned
    // records left, the selection is cleared.
    const QList<ClipboardItem>& items = m_visible.items();
    m_ui.setSelectedItemID(items.isEmpty() ? std::nullopt : std::optional<QString>(items.first().id));
}

// Builds the menu for one record. Its actions work on copies, either of the record or of its id,
// so the list may change while the menu is open.
QMenu* ClipboardHistoryView::recordMenu(const ClipboardItem& item)
{
    auto* menu = new QMenu(this);
    // The callback is passed as a pointer to the view's member and looked up when the action is
    // triggered. With `this` as the connection's context, it is not used after the view is gone.
    // An unset callback makes the entry do nothing.
    auto add = [this, menu](const QString& title, const std::function<void(const ClipboardItem&)>* callback,
                            const ClipboardItem& record) {
        QAction* action = menu->addAction(title);
        connect(action, &QAction::triggered, this, [callback, record] {
            if (*callback)
                (*callback)(record);
        });
        return action;
    };
    add(L("Paste into current app"), &m_callbacks.onPaste, item);
    add(L("Copy to clipboard only"), &m_callbacks.onCopyOnly, item);
    menu->addSeparator();
    // Translation is offered for both kinds under different titles; text extraction is for images
    // alone.
    if (item.kind == ClipboardItemKind::image) {
        add(L("Translate picture text"), &m_callbacks.onTranslate, item);
        add(L("Extract image text (OCR)"), &m_callbacks.onExtractOCR, item);
    } else {
        add(L("Translate this content"), &m_callbacks.onTranslate, item);
    }
    add(L("Send to AI assistant"), &m_callbacks.onSendToAI, item);
    menu->addSeparator();
    // The title follows the record as it was when the menu opened, while the action itself
    // toggles.
    QAction* pin = menu->addAction(item.isPinned ? L("Remove from top") : L("Pinned record"));
    connect(pin, &QAction::triggered, this, [this, id = item.id] { m_store.togglePin(id); });

    QList<ClipboardCategory> userGroups;
    for (const ClipboardCategory& category : m_store.categories()) {
        if (!category.isSystem)
            userGroups.append(category);
    }
    // With no groups of the user's own there is nowhere to move a record, so the submenu is left
    // out.
    if (!userGroups.isEmpty()) {
        QMenu* move = menu->addMenu(L("Move to group"));
        QAction* toClipboard = move->addAction(L("Clipboard"));
        connect(toClipboard, &QAction::triggered, this,
                [this, id = item.id] { m_store.moveItem(id, ClipboardCategory::clipboardID); });
        for (const ClipboardCategory& group : std::as_const(userGroups)) {
            QAction* to = move->addAction(group.displayName());
            connect(to, &QAction::triggered, this, [this, id = item.id, group = group.id] { m_store.moveItem(id, group); });
        }
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(L("Delete"));
    remove->setObjectName(QStringLiteral("deleteRecord"));
    // The selection stays where it is: the footer counts none selected until another is chosen.
    connect(remove, &QAction::triggered, this, [this, id = item.id] {
        // Deleted from the store and from the visible list, so the row leaves the display without
        // waiting for a new query.
        m_store.deleteItem(id);
        m_visible.removeLocally(id);
    });
    return menu;
}

// `position` is in the viewport's coordinates, as indexAt() expects, so the viewport also maps it
// to the screen.
void ClipboardHistoryView::showRecordMenu(const QPoint& position)
{
    const QModelIndex index = m_list->indexAt(position);
    // A click beside the rows gives an invalid index. The row is checked against the model as
    // well, before at() is called with it.
    if (!index.isValid() || index.row() >= m_model->items().size())
        return;
    QMenu* menu = recordMenu(m_model->items().at(index.row()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void ClipboardHistoryView::clickRow(int row)
{
    if (row < 0 || row >= m_model->items().size())
        return;
    // A copy, not a reference: selecting the record sends signals, and their handlers could change
    // the model's list before the paste uses the item.
    const ClipboardItem item = m_model->items().at(row);
    m_ui.setSelectedItemID(item.id);
    if (m_callbacks.onPaste)
        m_callbacks.onPaste(item);
}

void ClipboardHistoryView::refreshList()
{
    const QList<ClipboardItem>& items = m_visible.items();
    // The row width is the viewport less 6, matching the list's spacing of 3 on either side: 374
    // gives 368, which also stands in until the viewport has a width. It is set before the items,
    // so that new rows are measured with it.
    m_delegate->setRowWidth(m_list->viewport()->width() > 0 ? m_list->viewport()->width() - 6.0 : 368.0);
    m_model->setItems(items);
    const bool empty = items.isEmpty();
    m_stack->setCurrentIndex(empty ? 1 : 0);
    // Only the search text chooses the message. A type filter or a group that leaves nothing to
    // show, with no search, gives the first one.
    if (m_ui.searchQuery().isEmpty()) {
        m_emptyTitle->setText(L("No clipboard record yet"));
        static_cast<CentredText*>(m_emptyLine)->setText(L("Copied text, links or screenshots will automatically appear here."));
    } else {
        m_emptyTitle->setText(L("No match found"));
        static_cast<CentredText*>(m_emptyLine)->setText(
            L("Try changing the keywords, or switching the grouping and type filtering above."));
    }
    refreshFooter();
    // A new list keeps the selected row in view.
    if (const std::optional<QString> id = m_ui.selectedItemID()) {
        // rowOf() gives a negative number for a record not in the list, for instance one the
        // filter hides; the list then stays where it is.
        const int row = m_model->rowOf(*id);
        if (row >= 0)
            m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
    }
}

void ClipboardHistoryView::refreshSelection()
{
    // The selected row's text is drawn heavier: its lines are measured again.
    m_list->doItemsLayout();
    m_list->viewport()->update();
    refreshFooter();
    // The footer is already up to date here, so without a selection only the scrolling is skipped.
    // The scrolling comes after the new layout, which may have moved the row.
    const std::optional<QString> id = m_ui.selectedItemID();
    if (!id)
        return;
    const int row = m_model->rowOf(*id);
    if (row >= 0)
        m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
}

void ClipboardHistoryView::refreshHeader()
{
    // Compared first because setText() would move the cursor to the end with each letter typed in
    // the middle of the query.
    if (m_search->text() != m_ui.searchQuery())
        m_search->setText(m_ui.searchQuery());
    m_clearButton->setVisible(!m_ui.searchQuery().isEmpty());
    // The member is kept as a general button type; the cast holds because buildSearchHeader() made
    // a SymbolButton.
    auto* filter = static_cast<SymbolButton*>(m_filterButton);
    // A filled symbol in the accent colour marks a filter in force; the outline stands for all
    // types.
    if (m_ui.typeFilter() == ClipboardTypeFilter::all)
        filter->setSymbol(QStringLiteral("line.3.horizontal.decrease.circle"), VeltoTheme::textSecondary());
    else
        filter->setSymbol(QStringLiteral("line.3.horizontal.decrease.circle.fill"), VeltoTheme::accent());
    const bool pinned = m_ui.isPinned();
    // The first value of the style follows the pinned state, while 26 and 6 repeat those used when
    // the button was built, so its size stays the same.
    m_pinButton->setButtonStyle(IconButtonStyle{pinned, 26, 6});
    m_pinButton->setSymbol(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pinButton->setToolTip(pinned ? L("Unpin (click outside to collapse automatically)")
                                   : L("Fixed window (not automatically closed)"));
}

void ClipboardHistoryView::refreshFooter()
{
    const std::optional<QString> id = m_ui.selectedItemID();
    // A selected id counts only while its record is in the list. With 12 rows the footer says 1 of
    // 12, and 0 of 12 after a search hides the selected record.
    const bool selected = id && m_model->rowOf(*id) >= 0;
    m_footerCount->setText(Lf("%1$@ items selected, %2$@ items in total", selected ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(m_model->items().size())));
}

QString ClipboardHistoryView::footerText() const
{
    return m_footerCount->text();
}

bool ClipboardHistoryView::showsEmptyState() const
{
    return m_stack->currentIndex() == 1;
}

QString ClipboardHistoryView::emptyTitle() const
{
    return m_emptyTitle->text();
}

QString ClipboardHistoryView::emptyLine() const
{
    // The cast holds because buildEmptyState() stores a CentredText here; that class is local to
    // this file.
    return static_cast<CentredText*>(m_emptyLine)->text();
}

QString ClipboardHistoryView::filterSymbol() const
{
    return static_cast<SymbolButton*>(m_filterButton)->symbol();
}

bool ClipboardHistoryView::isAddCategoryFormShown() const
{
    // isVisible() is also false while the view itself is hidden, so this can differ from the flag
    // in the UI state.
    return m_addForm->isVisible();
}

bool ClipboardHistoryView::isShortcutSheetShown() const
{
    return m_shortcutSheet->isVisible();
}

// Brings the backdrop and both sheets in line with the UI state. It can be run again at any time,
// and resizeEvent() does so to put open sheets back at their buttons.
void ClipboardHistoryView::refreshSheets()
{
    const bool adding = m_ui.showingAddCategory();
    const bool shortcuts = m_ui.showingShortcuts();
    // The same 8 as the view's layout margins, so a sheet does not reach past the cards' edges.
    const QRectF bounds = QRectF(rect()).adjusted(8, 8, -8, -8);
    m_backdrop->setGeometry(rect());
    m_backdrop->setVisible(adding || shortcuts);
    // Raised before the sheets, which are raised after it: the backdrop covers the cards, and an
    // open sheet lies above the backdrop and gets its own clicks.
    m_backdrop->raise();
    if (adding) {
        // The tip sits 2 below the middle of the button's lower edge: for the 24 by 24 button that
        // is (12, 26), mapped to the view's coordinates.
        const QPoint tip = m_addButton->mapTo(this, QPoint(m_addButton->width() / 2, m_addButton->height() + 2));
        m_addForm->placeAt(tip, bounds);
        m_addForm->show();
        m_addForm->raise();
        // Typing goes straight into the name field as the form opens.
        m_newCategoryField->setFocus(Qt::PopupFocusReason);
    } else if (m_addForm->isVisible()) {
        // Reached only if the form was open. Without that test, each resize would pull the focus
        // back to the search field.
        m_addForm->hide();
        focusSearchField();
    }
    if (shortcuts) {
        // Two pixels above the button, as this sheet ends at its tip and opens upwards.
        const QPoint tip = m_shortcutButton->mapTo(this, QPoint(m_shortcutButton->width() / 2, -2));
        m_shortcutSheet->placeAt(tip, bounds);
        m_shortcutSheet->show();
        m_shortcutSheet->raise();
    } else {
        m_shortcutSheet->hide();
    }
    // Last, because the shape depends on which sheets are visible by now.
    updateWindowShape();
}

// The area the panel really covers, in the view's coordinates. The cards are taken with their
// rounded corners, an open sheet as its whole rectangle, including the strip beside its arrow.
QRegion ClipboardHistoryView::cardsRegion() const
{
    QRegion region;
    region += RoundedShape::region(QRectF(m_categoryCard->geometry()), 14);
    region += RoundedShape::region(QRectF(m_mainCard->geometry()), 16);
    if (m_addForm->isVisible())
        region += QRegion(m_addForm->geometry());
    if (m_shortcutSheet->isVisible())
        region += QRegion(m_shortcutSheet->geometry());
    return region;
}

void ClipboardHistoryView::updateWindowShape()
{
    // The mask is needed only inside an opaque window. A view that is its own window is left
    // alone, and so is a window with a translucent background. The region is shifted by the view's
    // place in the window, because a mask is given in the window's coordinates.
    QWidget* top = window();
    if (top == this || top->testAttribute(Qt::WA_TranslucentBackground))
        return;
    // Without a compositor the window would show its background between and around the cards.
    top->setMask(cardsRegion().translated(mapTo(top, QPoint())));
}

void ClipboardHistoryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Put off until control returns to the event loop, when the layouts have given the cards,
    // buttons and viewport their new places. Measured at once, the sheets would be set by the old
    // ones. With `this` as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        refreshSheets();
        // The new width has to reach the delegate before the layout below, which measures the rows
        // with it.
        m_delegate->setRowWidth(m_list->viewport()->width() - 6.0);
        m_list->doItemsLayout();
    });
}
#include "moc_ClipboardHistoryView.cpp"
