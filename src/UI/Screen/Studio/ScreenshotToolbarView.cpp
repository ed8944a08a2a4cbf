/*
 * Builds the toolbar's widgets once in the constructor and afterwards only restyles, shows and
 * hides them. A click takes one of two ways: tool, size and colour buttons write into the studio
 * state, while the other buttons call a callback from the actions. Changes come back through the
 * state's signals to refresh(), which reads the whole state again, and through the settings'
 * signal to refreshLanguages(), which rebuilds the language menu. The bars and the toast paint
 * their own faces, but their shadows are painted by the toolbar itself, since a child cannot draw
 * outside its own rectangle. Callbacks are copied before they are called, because one may destroy
 * the toolbar.
 */
#include "UI/Screen/Studio/ScreenshotToolbarView.h"

#include "App/AppSettings.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/SoftShadow.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/Studio/ScreenshotColor.h"
#include "UI/Screen/Studio/ScreenshotStudioState.h"
#include "Util/Localization.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using VeltoTheme::Components;
using VeltoTheme::DynamicColor;
using VeltoTheme::withOpacity;

namespace {

// Stand-in for the desktop's regular material: no blur of what lies behind, a tint of the
// appearance that keeps the bar readable over any screenshot.
const DynamicColor& material()
{
    // The first set of components is for the light appearance, the second for the dark one. Both
    // keep an alpha of 0.93, so a little of the screenshot shows through.
    static const DynamicColor color({0.965, 0.965, 0.972, 0.93}, {0.155, 0.16, 0.18, 0.93});
    return color;
}

// Multiplies the alpha of both appearances and returns a colour that is still dynamic, so it can
// be resolved later for whichever appearance applies. An alpha of 1 scaled by 0.85 becomes 0.85,
// and one of 0.5 becomes 0.425.
DynamicColor scaledAlpha(const DynamicColor& color, double opacity)
{
    Components light = color.light();
    Components dark = color.dark();
    light.alpha *= opacity;
    dark.alpha *= opacity;
    return DynamicColor(light, dark);
}

const DynamicColor& systemRed()
{
    static const DynamicColor color({1, 0.231, 0.188, 1}, {1, 0.271, 0.227, 1});
    return color;
}

QFont symbolFont(double size, QFont::Weight weight)
{
    return VeltoTypography::systemFont(size, weight);
}

// A vertical divider with room on both sides.
class Separator final : public QWidget {
public:
    Separator(double height, double padding, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_height(height)
        , m_padding(padding)
    {
        // One pixel of line plus the padding on both sides: a padding of 3 gives a width of 7 with
        // the line at x = 3, and a padding of 0 leaves just the line.
        setFixedSize(QSize(int(2 * padding + 1), int(height)));
        // Presses on the divider go to the bar beneath it, as if the divider were empty space.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(m_padding, 0, 1, m_height), VeltoTheme::hairline().resolve(this));
    }

private:
    double m_height;
    double m_padding;
};

// The drop shadow of a bar or of the toast, in logical pixels. The radius is halved into a blur
// deviation when it is drawn, down is the shift towards the bottom, and opacity runs from 0 to 1.
struct Shadow {
    double cornerRadius;
    double radius;
    double down;
    double opacity;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The grip

ToolbarDragGrip::ToolbarDragGrip(std::function<void(QSizeF)> onDragBy, QWidget* parent)
    : QWidget(parent)
    , m_onDragBy(std::move(onDragBy))
{
    setFixedSize(sizeHint());
    setCursor(Qt::OpenHandCursor);
    setToolTip(L("Drag toolbar"));
}

void ToolbarDragGrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(SystemColors::secondaryLabel().resolve(this), 0.65));
    // Two columns of three dots around the centre. In the 14 by 28 grip the centre is (7, 14), so
    // the dots sit at x = 4.8 and 9.2 and at y = 9.5, 14 and 18.5.
    const QPointF centre = QRectF(rect()).center();
    const double diameter = 2.2;
    for (double dx : {-2.2, 2.2})
        for (double dy : {-4.5, 0.0, 4.5})
            p.drawEllipse(QRectF(centre.x() + dx - diameter / 2, centre.y() + dy - diameter / 2, diameter, diameter));
}

void ToolbarDragGrip::mousePressEvent(QMouseEvent* event)
{
    // Other buttons start no drag. The ignored event travels up to the parent widgets and ends at
    // the toolbar, which accepts it.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press grabs the pointer for this widget until the release, so every move of the drag
    // arrives here even when the toolbar moves away under it.
    m_lastGlobal = event->globalPosition();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ToolbarDragGrip::mouseMoveEvent(QMouseEvent* event)
{
    // Without a stored position no left press has begun here, so there is nothing to measure from.
    // The button test also drops moves that arrive when the left button is no longer held.
    if (!m_lastGlobal || !(event->buttons() & Qt::LeftButton))
        return;
    // Global coordinates are needed because the callback may move the toolbar, and the grip with
    // it: a position relative to the grip would shift with every step.
    const QPointF now = event->globalPosition();
    if (now == *m_lastGlobal)
        return;
    // Qt's global y grows downwards; the studio's grows upwards.
    const QSizeF delta(now.x() - m_lastGlobal->x(), -(now.y() - m_lastGlobal->y()));
    // Stored before the callback runs, so the next move is measured from here and the steps add up
    // to the whole drag. Going from (100, 100) to (110, 95) reports 10 to the right and 5 up.
    m_lastGlobal = now;
    if (m_onDragBy)
        m_onDragBy(delta);
}

void ToolbarDragGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Ends the drag: moves are ignored until the next left press stores a new position.
    m_lastGlobal.reset();
    setCursor(Qt::OpenHandCursor);
}

// ---------------------------------------------------------------------------------------------
// Pieces of the toolbar

// The passing message above the bars; it fades in when it appears.
class ScreenshotToolbarView::Toast final : public QWidget {
public:
    explicit Toast(QWidget* parent)
        : QWidget(parent)
        , m_fade(new QVariantAnimation(this))
    {
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->setDuration(180);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toDouble();
            update();
        });
    }

    // Restarts the fade from fully transparent. The stop() matters because start() does nothing on
    // an animation that is already running.
    void appear()
    {
        m_opacity = 0;
        m_fade->stop();
        m_fade->start();
    }

    void setText(const QString& text)
    {
        m_text = text;
        // The size hint depends on the text, so the column has to measure the toast again.
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }

    // Used both for measuring in sizeHint() and for painting; if the two differed, the text would
    // no longer fit its box.
    static QFont font()
    {
        QFont f = VeltoTypography::caption();
        f.setWeight(QFont::Medium);
        return f;
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // Leaves 10 pixels at the left and right and 5 above and below the text. Rounding up keeps
        // a fractional text width from being cut.
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 20)), int(std::ceil(metrics.height() + 10)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        const QRectF box = rect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, int(std::lround(0.78 * 255))));
        // A corner radius of half the height turns the box into a capsule. paintEvent() of the
        // toolbar uses the same radius for the toast's shadow, so the two must change together.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(font());
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QVariantAnimation* m_fade;
    double m_opacity = 1;
};

// A bar of the toolbar: its row of controls on the material, with an inner outline.
class ScreenshotToolbarView::Bar final : public QWidget {
public:
    // Fixes the height alone; the width comes from the row layout that the build methods install
    // on the bar, so it follows which controls are visible.
    Bar(double height, double cornerRadius, double outlineOpacity, Shadow shadow, QWidget* parent)
        : QWidget(parent)
        , shadow(shadow)
        , m_cornerRadius(cornerRadius)
        , m_outlineOpacity(outlineOpacity)
    {
        setFixedHeight(int(height));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Not painted here: the toolbar's paintEvent() reads it and draws the shadow around the bar,
    // where the bar itself cannot paint.
    const Shadow shadow;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        p.fillPath(RoundedShape::continuous(box, m_cornerRadius), material().resolve(this));
        RoundedShape::drawInsideStroke(p, box, m_cornerRadius, 0.75, withOpacity(Qt::white, m_outlineOpacity));
    }

private:
    double m_cornerRadius;
    double m_outlineOpacity;
};

// One of the three sizes: a dot as large as the size.
class ScreenshotToolbarView::SizeButton final : public QAbstractButton {
public:
    SizeButton(ScreenshotStrokeSize size, QWidget* parent)
        : QAbstractButton(parent)
        , size(size)
    {
        setFixedSize(22, 22);
        // Checked is the current size; the toolbar sets it from the state after every click.
        setCheckable(true);
    }

    const ScreenshotStrokeSize size;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF box = rect();
        const QColor accent = VeltoTheme::accent().resolve(this);
        const bool current = isChecked();
        if (current) {
            p.setBrush(withOpacity(accent, 0.14));
            p.drawEllipse(box);
        }
        // Indexed by the raw value of the size, which therefore has to stay within 0 to 2. Another
        // size needs another diameter here.
        static const double diameters[] = {6, 10, 14};
        const double d = diameters[size.rawValue()];
        p.setBrush(current ? accent : withOpacity(SystemColors::label().resolve(this), 0.62));
        // Centred in the 22 pixel button: a diameter of 10 reaches from 6 to 16.
        p.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
    }
};

// One palette colour.
class ScreenshotToolbarView::Swatch final : public QAbstractButton {
public:
    Swatch(int index, QWidget* parent)
        : QAbstractButton(parent)
        , index(index)
    {
        setFixedSize(21, 21);
        // Checked is the selected colour; the toolbar sets it from the state after every click.
        setCheckable(true);
    }

    const int index;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ScreenshotColor color = ScreenshotColor::palette().at(index);
        const QRectF box = rect();
        // The dot takes 15 of the 21 pixels, from 3 to 18. The selection ring below is 2 pixels
        // wide and covers 0 to 2, which leaves a gap of one pixel between ring and dot.
        const QRectF dot(box.center().x() - 7.5, box.center().y() - 7.5, 15, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(color.toColor());
        p.drawEllipse(dot);
        // A light colour gets a dark edge so it stays visible on a light bar.
        const bool light = color.red > 0.9 && color.green > 0.9 && color.blue > 0.9;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(light ? QColor(0, 0, 0, 64) : QColor(255, 255, 255, 191), 1));
        // Moved in by half the pen's width, so that the one pixel outline lies inside the dot
        // instead of straddling its edge.
        p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        if (isChecked()) {
            p.setPen(QPen(VeltoTheme::accent().resolve(this), 2));
            p.drawEllipse(box.adjusted(1, 1, -1, -1));
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The toolbar

ScreenshotToolbarView::ScreenshotToolbarView(ScreenshotStudioState* state, ScreenshotToolbarActions actions,
                                             QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_actions(std::move(actions))
    , m_settings(&AppSettings::shared())
{
    // Without a cursor of its own the toolbar would show the one of the widget it lies on. Child
    // widgets inherit the arrow unless they set their own, as the grip does.
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    // The layout gives no room to a hidden widget, so the column closes up when the toast or the
    // options bar is hidden.
    m_toast = new Toast(this);
    column->addWidget(m_toast, 0, Qt::AlignHCenter);
    buildMainBar();
    column->addWidget(m_mainBar, 0, Qt::AlignHCenter);
    buildOptionsBar();
    column->addWidget(m_optionsBar, 0, Qt::AlignHCenter);

    // A null state is allowed: nothing is connected, refresh() returns at once, and the buttons
    // still reach the actions.
    if (state) {
        // The signals must share one signature, because the braced list deduces a single member
        // pointer type.
        for (auto signal : {&ScreenshotStudioState::activeToolChanged, &ScreenshotStudioState::strokeSizeChanged,
                            &ScreenshotStudioState::selectedColorIndexChanged,
                            &ScreenshotStudioState::annotationsChanged, &ScreenshotStudioState::toastMessageChanged})
            connect(state, signal, this, &ScreenshotToolbarView::refresh);
    }
    connect(m_settings, &AppSettings::targetLanguageCodeChanged, this, &ScreenshotToolbarView::refreshLanguages);
    // The signals report later changes only, so the first contents are filled in by hand. Both
    // calls need the bars and the toast to exist already.
    refreshLanguages();
    refresh();
}

ScreenshotToolbarView::~ScreenshotToolbarView() = default;

QList<ScreenshotTool> ScreenshotToolbarView::drawingTools()
{
    return {ScreenshotTool::rectangle, ScreenshotTool::ellipse, ScreenshotTool::line, ScreenshotTool::arrow,
            ScreenshotTool::pen,       ScreenshotTool::text,    ScreenshotTool::highlighter};
}

// The step number sits in this group but is no privacy mark by usesPrivacyIntensity(), so the
// options bar offers it colours, as it does for the drawing tools.
QList<ScreenshotTool> ScreenshotToolbarView::privacyTools()
{
    return {ScreenshotTool::mosaic, ScreenshotTool::blur, ScreenshotTool::stepNumber};
}

TargetLanguage ScreenshotToolbarView::targetLanguage() const
{
    if (auto found = TargetLanguage::find(m_settings->targetLanguageCode()))
        return *found;
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

VeltoButton* ScreenshotToolbarView::toolButton(ScreenshotTool tool) const
{
    // Buttons are found by the raw value that buildMainBar() stored in their "tool" property. Null
    // comes back for a tool that neither drawingTools() nor privacyTools() lists.
    for (VeltoButton* button : m_toolButtons)
        if (button->property("tool").toString() == tool.rawValue())
            return button;
    return nullptr;
}

// Takes a pointer to the member rather than the callback itself, so the callback is looked up at
// the time of the click. It fits the callbacks without arguments; onDragBy and onTranslate take
// one and are copied and called in their own handlers.
void ScreenshotToolbarView::fire(std::function<void()> ScreenshotToolbarActions::*action) const
{
    // Copied first: a callback may close the studio and delete this toolbar.
    const auto callback = m_actions.*action;
    if (callback)
        callback();
}

VeltoButton* ScreenshotToolbarView::actionButton(const QString& symbol,
                                                 std::function<void()> ScreenshotToolbarActions::*action)
{
    // Created without a parent: adding it to the row makes the bar its owner.
    auto* button = new VeltoButton(IconButtonStyle{false, 28, 6});
    button->setSymbol(symbol);
    button->setLabelFont(symbolFont(13, QFont::Medium));
    button->setFixedSize(28, 28);
    connect(button, &QAbstractButton::clicked, this, [this, action] { fire(action); });
    return button;
}

void ScreenshotToolbarView::buildMainBar()
{
    auto* bar = new Bar(40, 10, 0.45, Shadow{10, 14, 4, 0.24}, this);
    m_mainBar = bar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(3);
    auto add = [row](QWidget* widget) { row->addWidget(widget, 0, Qt::AlignVCenter); };

    m_grip = new ToolbarDragGrip([this](QSizeF delta) {
        const auto callback = m_actions.onDragBy;
        if (callback)
            callback(delta);
    });
    add(m_grip);

    auto addTools = [&](const QList<ScreenshotTool>& tools) {
        for (ScreenshotTool tool : tools) {
            auto* button = new VeltoButton(IconButtonStyle{false, 28, 6});
            button->setProperty("tool", tool.rawValue());
            button->setSymbol(tool.systemImage());
            button->setFixedSize(28, 28);
            button->setToolTip(tool.displayName());
            // The state changes before the callback runs, so the receiver of onToolChanged already
            // sees the new tool. The callback stays last because the toolbar may be gone after it.
            // Restyling the buttons is left to the state's activeToolChanged signal.
            connect(button, &QAbstractButton::clicked, this, [this, tool] {
                if (m_state)
                    m_state->toggleTool(tool);
                fire(&ScreenshotToolbarActions::onToolChanged);
            });
            m_toolButtons.append(button);
            add(button);
        }
    };
    addTools(drawingTools());
    add(new Separator(18, 3));
    addTools(privacyTools());
    add(new Separator(18, 3));

    m_pin = actionButton(QStringLiteral("pin"), &ScreenshotToolbarActions::onPin);
    m_pin->setToolTip(L("Texture to screen"));
    add(m_pin);

    // A widget of its own with no spacing keeps the translate button and its arrow together as one
    // control of 24 + 12 = 36 pixels, while the row around them spaces its items by 3.
    auto* group = new QWidget;
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(0);
    m_translate = new VeltoButton(IconButtonStyle{false, 26, 6});
    m_translate->setSymbol(VeltoSymbols::contains(QStringLiteral("translate")) ? QStringLiteral("translate")
                                                                              : QStringLiteral("character.bubble"));
    m_translate->setLabelFont(symbolFont(13, QFont::Medium));
    m_translate->setFixedSize(24, 28);
    connect(m_translate, &QAbstractButton::clicked, this, [this] {
        const auto callback = m_actions.onTranslate;
        if (callback)
            callback(std::nullopt);
    });
    groupRow->addWidget(m_translate);
    m_languageButton = new VeltoButton(IconButtonStyle{false, 12, 3});
    m_languageButton->setSymbol(QStringLiteral("chevron.down"));
    m_languageButton->setLabelFont(symbolFont(8, QFont::Bold));
    m_languageButton->setFixedSize(12, 28);
    m_languageButton->setToolTip(L("Switch translation target language and translate"));
    m_languageMenu = new QMenu(this);
    connect(m_languageButton, &QAbstractButton::clicked, this, [this] {
        // The point (0, height) is the button's lower left corner, so the menu opens right under
        // it. popup() returns at once, and a choice arrives later through the action's signal.
        m_languageMenu->popup(m_languageButton->mapToGlobal(QPoint(0, m_languageButton->height())));
    });
    groupRow->addWidget(m_languageButton);
    add(group);

    m_extract = actionButton(QStringLiteral("text.viewfinder"), &ScreenshotToolbarActions::onExtractText);
    m_extract->setToolTip(L("Extract text (OCR automatic copy)"));
    add(m_extract);
    m_scan = actionButton(QStringLiteral("qrcode.viewfinder"), &ScreenshotToolbarActions::onScanQR);
    m_scan->setToolTip(L("Recognize QR code/barcode"));
    add(m_scan);
    m_ask = actionButton(QStringLiteral("sparkles"), &ScreenshotToolbarActions::onAskAI);
    m_ask->setToolTip(L("Send question to AI assistant"));
    add(m_ask);
    add(new Separator(18, 3));

    m_undo = actionButton(QStringLiteral("arrow.uturn.backward"), &ScreenshotToolbarActions::onUndo);
    // Named as the keys the studio answers (Ctrl+Z, Ctrl+S, Ctrl+C) are written on this desktop.
    const auto ctrl = [](quint32 keyCode) { return HotkeySpec{keyCode, HotkeySpec::commandMask}.nativeText(); };
    // The tooltip merely names the key; clicking the button is all that is connected here.
    m_undo->setToolTip(Lf("Unmark (%1$@)", ctrl(6)));
    add(m_undo);
    m_save = actionButton(QStringLiteral("arrow.down.to.line"), &ScreenshotToolbarActions::onSave);
    m_save->setToolTip(Lf("Save as PNG (%1$@)", ctrl(1)));
    add(m_save);
    m_cancel = actionButton(QStringLiteral("xmark"), &ScreenshotToolbarActions::onCancel);
    // Replaces the medium weight set by actionButton(). This and the symbol colour last, since
    // refresh() restyles the tool buttons but not the action buttons.
    m_cancel->setLabelFont(symbolFont(13, QFont::DemiBold));
    m_cancel->setSymbolColor(systemRed());
    m_cancel->setToolTip(L("Cancel screenshot (Esc)"));
    add(m_cancel);
    m_confirm = actionButton(QStringLiteral("checkmark"), &ScreenshotToolbarActions::onConfirm);
    m_confirm->setLabelFont(symbolFont(13, QFont::Bold));
    m_confirm->setSymbolColor(SystemColors::green());
    m_confirm->setToolTip(Lf("Copy image and finish (Enter / %1$@)", ctrl(8)));
    add(m_confirm);
}

void ScreenshotToolbarView::buildOptionsBar()
{
    auto* bar = new Bar(32, 8, 0.42, Shadow{8, 10, 3, 0.18}, this);
    m_optionsBar = bar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);

    // Gets its text in refresh(), for mosaic and blur; for the other tools it is hidden.
    m_caption = new QLabel;
    QFont captionFont = VeltoTypography::micro();
    captionFont.setWeight(QFont::Medium);
    m_caption->setFont(captionFont);
    row->addWidget(m_caption, 0, Qt::AlignVCenter);

    auto* sizes = new QWidget;
    auto* sizeRow = new QHBoxLayout(sizes);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->setSpacing(6);
    for (ScreenshotStrokeSize size : ScreenshotStrokeSize::allCases()) {
        auto* button = new SizeButton(size, sizes);
        // A checkable button flips its own mark on a click, so clicking the current size would
        // clear it. The direct refresh() sets the marks from the state again, even if the state
        // saw no change and sent no signal. The swatches below work the same way.
        connect(button, &QAbstractButton::clicked, this, [this, size] {
            if (m_state)
                m_state->setStrokeSize(size);
            refresh();
        });
        m_sizeButtons.append(button);
        sizeRow->addWidget(button);
    }
    row->addWidget(sizes, 0, Qt::AlignVCenter);

    m_divider = new Separator(16, 0);
    row->addWidget(m_divider, 0, Qt::AlignVCenter);

    // Holds the whole palette, so that refresh() can hide the colours with one call on this
    // parent.
    auto* swatches = new QWidget;
    auto* swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(6);
    for (int i = 0; i < ScreenshotColor::palette().size(); ++i) {
        auto* swatch = new Swatch(i, swatches);
        connect(swatch, &QAbstractButton::clicked, this, [this, i] {
            if (m_state)
                m_state->setSelectedColorIndex(i);
            refresh();
        });
        m_swatches.append(swatch);
        swatchRow->addWidget(swatch);
    }
    row->addWidget(swatches, 0, Qt::AlignVCenter);
}

// Brings every control in line with the state, whichever signal arrived, so it can be called at
// any time once the constructor has built the widgets.
void ScreenshotToolbarView::refresh()
{
    // The guarded pointer becomes null when the state is destroyed; the toolbar then keeps its
    // last look.
    if (!m_state)
        return;
    const auto active = m_state->activeTool();

    const auto toast = m_state->toastMessage();
    auto* toastView = static_cast<Toast*>(m_toast);
    toastView->setText(toast.value_or(QString()));
    // The fade runs only when the toast comes out of hiding. A new message in a toast that is
    // already showing replaces the text without fading again.
    if (toast && m_toast->isHidden())
        toastView->appear();
    m_toast->setVisible(toast.has_value());

    for (VeltoButton* button : m_toolButtons) {
        // With no active tool this is false for every button, so they all return to the plain
        // style.
        const bool isActive = active && active->rawValue() == button->property("tool").toString();
        button->setButtonStyle(IconButtonStyle{isActive, 28, 6});
        button->setLabelFont(symbolFont(13, isActive ? QFont::DemiBold : QFont::Medium));
        button->setSymbolColor(isActive ? VeltoTheme::accent() : scaledAlpha(SystemColors::label(), 0.85));
    }
    m_undo->setEnabled(!m_state->annotations().isEmpty());

    // While no tool is active the hidden bar keeps its old contents; they are set again when a
    // tool becomes active.
    m_optionsBar->setVisible(active.has_value());
    if (active) {
        const bool privacy = active->usesPrivacyIntensity();
        m_caption->setVisible(privacy);
        if (privacy)
            m_caption->setText(*active == ScreenshotTool::mosaic ? L("Particles") : L("Blurred"));
        // The palette holds a plain colour, not a dynamic one, so it is resolved again for the
        // current appearance here.
        QPalette captionPalette = m_caption->palette();
        captionPalette.setColor(QPalette::WindowText, SystemColors::secondaryLabel().resolve(this));
        m_caption->setPalette(captionPalette);
        for (QWidget* widget : m_sizeButtons) {
            auto* button = static_cast<SizeButton*>(widget);
            // setChecked() does not emit clicked, so marking the buttons from here cannot call
            // their handlers and loop back.
            button->setChecked(button->size == m_state->strokeSize());
            // The same sizes serve two purposes: strength for mosaic and blur, line thickness for
            // the other tools.
            button->setToolTip(privacy ? Lf("Strength: %1$@", button->size.label())
                                       : Lf("Thickness: %1$@", button->size.label()));
            button->update();
        }
        m_divider->setVisible(!privacy);
        // first() needs an element, so the palette must contain at least one colour.
        m_swatches.first()->parentWidget()->setVisible(!privacy);
        for (QWidget* widget : m_swatches) {
            auto* swatch = static_cast<Swatch*>(widget);
            swatch->setChecked(swatch->index == m_state->selectedColorIndex());
            swatch->update();
        }
    }
    // Layout changes normally wait for the event loop. Activating the column now puts the bars in
    // place at once, so the size hint is current when refresh() returns.
    if (QLayout* column = layout())
        column->activate();
    updateGeometry();
    // The shadows belong to the toolbar's own painting and depend on where the bars are and which
    // are hidden, so it must repaint as well.
    update();
}

// Runs at construction and whenever the target language changes. The tooltip names the language
// that targetLanguage() finds, English if the code is unknown, while the tick goes to the entry
// whose code equals the stored one.
void ScreenshotToolbarView::refreshLanguages()
{
    m_translate->setToolTip(Lf("Screenshot translation (translated to %1$@)", targetLanguage().displayName()));
    // Also deletes the old actions, which the menu owns, and their connections with them.
    m_languageMenu->clear();
    const QString current = m_settings->targetLanguageCode();
    for (const TargetLanguage& language : TargetLanguage::catalog()) {
        QAction* action = m_languageMenu->addAction(language.displayName());
        action->setData(language.code);
        action->setCheckable(true);
        action->setChecked(language.code == current);
        // The language is captured by value, so the handler does not depend on the loop's
        // reference. The choice is handed to the callback and not written to the settings here.
        connect(action, &QAction::triggered, this, [this, language] {
            const auto callback = m_actions.onTranslate;
            if (callback)
                callback(language);
        });
    }
}

void ScreenshotToolbarView::mousePressEvent(QMouseEvent* event)
{
    // A press on the padding or on a disabled button stays with the toolbar: passed on, it
    // would reach the canvas beneath and start a new selection there.
    event->accept();
}

void ScreenshotToolbarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a quick pair as this separate event, which must be kept from
    // the canvas for the same reason.
    event->accept();
}

void ScreenshotToolbarView::paintEvent(QPaintEvent*)
{
    // The shadows of the bars and the toast fall into the toolbar's padding.
    QPainter p(this);
    const double scale = devicePixelRatioF();
    auto drawShadow = [&](const QWidget* widget, const Shadow& shadow) {
        // A hidden widget keeps its last geometry, so without this test its shadow would remain
        // with nothing above it.
        if (!widget || widget->isHidden())
            return;
        // A shadow radius is about two deviations of the blur.
        const SoftShadowEffect::Spec spec{shadow.cornerRadius, shadow.radius / 2, QPointF(0, shadow.down),
                                          QColor(0, 0, 0, int(std::lround(shadow.opacity * 255)))};
        const QImage image = SoftShadowEffect::render(widget->size(), spec, scale);
        // The image is in device pixels and larger than the widget by the blur's spread on both
        // sides. At a scale of 2, a 480 pixel image for a widget 200 wide gives (480 / 2 - 200) /
        // 2 = 20. The same margin is used vertically.
        const double margin = (image.width() / scale - widget->width()) / 2;
        p.drawImage(QPointF(widget->x() - margin, widget->y() - margin + shadow.down), image);
    };
    drawShadow(m_toast, Shadow{m_toast->height() / 2.0, 6, 2, 0.22});
    // The casts rely on buildMainBar() and buildOptionsBar() storing a Bar in these plain widget
    // pointers.
    drawShadow(m_mainBar, static_cast<Bar*>(m_mainBar)->shadow);
    drawShadow(m_optionsBar, static_cast<Bar*>(m_optionsBar)->shadow);
}
#include "moc_ScreenshotToolbarView.cpp"
