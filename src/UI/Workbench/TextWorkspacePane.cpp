/*
 * Builds the reading and writing page and keeps its widgets in step with a TextWorkspaceModel.
 * User actions go to the model or to the settings, their change signals come back, and refresh()
 * then redraws the page from the model's state, so the widgets hold no state of their own. The
 * toolbar and the error card exist in a wide and a narrow arrangement with separate controls, and
 * both sets are updated together. An edit travels from the editor through setSource() to
 * sourceChanged, which refreshes the page and, while it is visible, arms the automatic
 * translation.
 */
#include "UI/Workbench/TextWorkspacePane.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Translate/InterfaceLanguage.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/ActivitySpinner.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/FlowLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"
#include "UI/Workbench/TextWorkspaceModel.h"
#include "UI/Workbench/TextWorkspaceParts.h"
#include "Util/Localization.h"
#include "Util/Text/WordCount.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace WorkbenchParts;
using Role = VeltoTypography::Role;

namespace {

// The rounded text surface behind both card bodies.
class TextSurface final : public QWidget {
public:
    explicit TextSurface(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        // The margin of one pixel keeps the content off the outline painted at the widget's edge.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel pen on whole pixels; on the bare rectangle
        // half of the line would fall outside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, VeltoTheme::textSurface().resolve(this));
        QColor edge = VeltoTheme::hairline().resolve(this);
        // The theme's own alpha is scaled, not replaced: an edge with alpha 0.2 is drawn with
        // 0.13.
        edge.setAlphaF(edge.alphaF() * 0.65f);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(path);
    }
};

// The indeterminate spinner of the busy result.
class Spinner final : public QWidget {
public:
    Spinner()
    {
        setFixedSize(20, 20);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setDuration(1000);
        // A loop count of -1 repeats without end, so only hiding the widget stops the animation.
        m_animation.setLoopCount(-1);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    // The animation runs only while the spinner is on screen. The result stack hides its page when
    // no request is running, so an idle pane is not repainted for it.
    void showEvent(QShowEvent*) override { m_animation.start(); }
    void hideEvent(QHideEvent*) override { m_animation.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ActivitySpinner::paint(painter, QRectF(rect()), VeltoTheme::textSecondary().resolve(this),
                               m_animation.currentValue().toDouble());
    }

private:
    QVariantAnimation m_animation;
};

// A titled pop-up menu; the title and the menu share the fixed width, as a titled picker does.
// The open list is as wide as its longest entry, so a name cut in the closed menu reads whole
// there.
QWidget* titledPicker(const QString& title, QComboBox* menu, int width)
{
    VeltoText* label = text(title, Role::Caption, VeltoTheme::textSecondary(), false);
    menu->setFont(VeltoTypography::caption());
    // The closed menu's size hint comes from the minimum length set next, not from its longest
    // entry, so it can shrink into the fixed width of the group.
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu->setMinimumContentsLength(4);
    QWidget* group = row(6, {label, menu});
    // Item 1 is the menu: it takes the width the title leaves free, and a longer translated title
    // makes the menu narrower, not the group wider.
    static_cast<QHBoxLayout*>(group->layout())->setStretch(1, 1);
    group->setFixedWidth(width);
    QObject::connect(menu, &QComboBox::currentIndexChanged, menu, [menu] {
        menu->setToolTip(menu->currentText());
        menu->view()->setMinimumWidth(menu->view()->sizeHintForColumn(0) + 24);
    });
    return group;
}

// Lets the card's text surface show through a scrolling view.
void makeTransparent(QAbstractScrollArea* area)
{
    area->setAutoFillBackground(false);
    // A scroll area shows its content through its viewport, a widget with its own background, so
    // clearing the area alone would still leave an opaque box.
    area->viewport()->setAutoFillBackground(false);
    QPalette palette = area->viewport()->palette();
    // Base is the color a text editor paints behind its text and Window the one behind a plain
    // widget; with both cleared the helper serves either kind.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    area->viewport()->setPalette(palette);
}

// Selectable text that wraps, whose ideal width is its longest line unwrapped: an arrangement
// that holds it fits only where the text need not wrap.
class SelectableText final : public QLabel {
public:
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        // The huge rectangle, about a million pixels each way, leaves only the text's own line
        // breaks. A longest line of 300 pixels with no contents margins gives a width of 302, and
        // the height is then the one for that width.
        const int width = fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, text()).width()
                          + m.left() + m.right() + 2;
        return {width, heightForWidth(width)};
    }
};

QLabel* selectableText()
{
    auto* label = new SelectableText;
    label->setWordWrap(true);
    // Plain text keeps angle brackets in a translation or an error message from being read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(VeltoTypography::body());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setTextColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    // refresh() ends in applyColors(), so this runs on every change of the model; an unchanged
    // color leaves the widget's palette alone.
    if (palette != widget->palette())
        widget->setPalette(palette);
}

VeltoButton* button(ButtonStyle style, const QString& title)
{
    auto* b = new VeltoButton(std::move(style), title);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// White space alone counts as blank, the same test start() and swapAndToggleLanguage() apply, so
// an enabled button is not refused by the model for blank text.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The builders fill the member pointers that refresh() writes through without a check, so the
// whole page is built before the first refresh. The signals are connected in between, when all
// their targets exist.
TextWorkspacePane::TextWorkspacePane(TextWorkspaceModel& model, AppState& state, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_state(state)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("textWorkspacePane"));

    m_heading = new WorkspaceHeading(QStringLiteral("READ & WRITE"), L("Reading and writing"),
                                     L("Translate directly in the workbench or rewrite text to suit tone; switching left "
                                       "navigation preserves input and results."));

    m_toolbarLayout = new FirstFitLayout;
    // A widget can sit in only one place, so each arrangement gets its own set of controls.
    // Anything that changes a toolbar control must change it in both.
    m_wide = buildToolbar(true);
    m_narrow = buildToolbar(false);
    m_toolbarLayout->addArrangement(m_wide.arrangement);
    m_toolbarLayout->addArrangement(m_narrow.arrangement);

    auto* cards = new QWidget;
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    QWidget* sourceCard = buildSourceCard();
    QWidget* outputCard = buildOutputCard();
    // The small explicit minimum overrides the one each card would ask for from its content. With
    // equal stretch the two columns can then stay the same width even when one card's buttons or
    // title are longer.
    sourceCard->setMinimumWidth(10);
    outputCard->setMinimumWidth(10);
    grid->addWidget(sourceCard, 0, 0, Qt::AlignTop);
    grid->addWidget(outputCard, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The error card follows the same pattern as the toolbar. It is built once and kept, and
    // refresh() shows it only while the model has an error.
    m_errorLayout = new FirstFitLayout;
    m_wideError = buildErrorArrangement(true);
    m_narrowError = buildErrorArrangement(false);
    m_errorLayout->addArrangement(m_wideError.arrangement);
    m_errorLayout->addArrangement(m_narrowError.arrangement);
    m_errorCard = veltoCard(m_errorLayout, 16, 12);
    m_errorCard->setObjectName(QStringLiteral("errorCard"));

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("textWorkspaceContent"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(16);
    column->addWidget(m_heading);
    column->addWidget(m_toolbarLayout);
    column->addWidget(cards);
    column->addWidget(buildActionRow());
    column->addWidget(m_errorCard);
    column->addWidget(buildHints());
    // The spare height goes below the last row, so the cards keep their place at the top of a tall
    // window.
    column->addStretch(1);

    fillWithScrollingPage(this, page);

    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // Anywhere in the window, as a default button's key is.
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, &TextWorkspacePane::startFromShortcut);
    // Qt tells the keypad's Enter from the main Return key, by key code and by modifier, so the
    // first shortcut does not catch it.
    auto* keypad = new QShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)), this);
    keypad->setContext(Qt::WindowShortcut);
    connect(keypad, &QShortcut::activated, this, &TextWorkspacePane::startFromShortcut);

    // Each of these signals leads to a full refresh, which is why a new property of the model
    // needs only its signal added here. sourceChanged is connected apart because it also arms the
    // automatic start.
    for (auto signal : {&TextWorkspaceModel::modeChanged, &TextWorkspaceModel::outputChanged,
                        &TextWorkspaceModel::toneChanged, &TextWorkspaceModel::autoTranslateChanged,
                        &TextWorkspaceModel::busyChanged, &TextWorkspaceModel::messageChanged,
                        &TextWorkspaceModel::errorChanged})
        connect(&m_model, signal, this, &TextWorkspacePane::refresh);
    connect(&m_model, &TextWorkspaceModel::sourceChanged, this, [this] {
        refresh();
        // Only the user's edits while the pane is on screen count; a text put in while the pane
        // is away (a history entry reopened) must not send a request by itself.
        if (isVisible())
            m_model.scheduleAutoTranslate();
    });
    // The target belongs to the settings, not to the model, so a change made elsewhere in the
    // application reaches the pickers through these signals.
    connect(&m_settings, &AppSettings::targetLanguageCodeChanged, this, &TextWorkspacePane::refreshPickers);
    connect(&m_settings, &AppSettings::writingLanguageCodeChanged, this, &TextWorkspacePane::refreshPickers);
    connect(&m_settings, &AppSettings::hotkeyPanelChanged, this, &TextWorkspacePane::refreshHints);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TextWorkspacePane::sourceEdited);

    // The widgets were built without content; this first pass fills in texts, selections and
    // enabled states from the model, which may already hold a text and a result.
    refresh();
    refreshHints();
    applyColors();
}

TextWorkspacePane::~TextWorkspacePane() = default;

const TextWorkspacePane::Toolbar& TextWorkspacePane::toolbar() const
{
    // Any answer other than the narrow arrangement gives the wide one, so the caller always gets a
    // valid toolbar.
    return m_toolbarLayout->current() == m_narrow.arrangement ? m_narrow : m_wide;
}

QString TextWorkspacePane::inputHintText()
{
    // The hint names the input hotkey as it ships, whatever the user set, as the keys read here.
    const std::optional<HotkeySpec> shipped = AppSettings::factoryHotkey(QStringLiteral("qx.hotkeyInput"));
    return Lf("Input box translation: %1$@", shipped ? shipped->nativeText() : QString());
}

// ---- Building ----

TextWorkspacePane::Toolbar TextWorkspacePane::buildToolbar(bool wide)
{
    Toolbar bar;
    QVariantList modes;
    for (const TextWorkspaceModel::Mode mode : TextWorkspaceModel::Mode::allCases())
        modes.append(mode.rawValue());
    // The control's values are the raw names "read" and "write", and the function turns them into
    // titles. A value it cannot parse is shown as it stands.
    bar.mode = new VeltoSegmentedControl(
        modes, m_model.mode().rawValue(),
        [](const QVariant& value) {
            const auto mode = TextWorkspaceModel::Mode::fromRawValue(value.toString());
            return mode ? mode->title() : value.toString();
        },
        true, false);
    bar.mode->setObjectName(QStringLiteral("editorModeControl"));
    bar.mode->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(bar.mode, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        if (const auto mode = TextWorkspaceModel::Mode::fromRawValue(value.toString()))
            m_model.setMode(*mode);
    });

    bar.tone = new QComboBox;
    bar.tone->setObjectName(QStringLiteral("editorTonePicker"));
    bar.toneGroup = titledPicker(L("Tone"), bar.tone, 170);
    // activated comes only from the user's choice, not from setCurrentIndex(), so refilling the
    // list in refreshPickers() does not write a tone back. The combo box is captured on its own
    // because bar is a local that is copied out on return.
    connect(bar.tone, &QComboBox::activated, this, [this, combo = bar.tone](int index) {
        if (const auto tone = Tone::fromRawValue(combo->itemData(index).toString()))
            m_model.setTone(*tone);
    });

    bar.automatic = new QCheckBox(L("Automatic translation"));
    bar.automatic->setObjectName(QStringLiteral("editorAutoToggle"));
    bar.automatic->setFont(VeltoTypography::caption());
    bar.automatic->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(bar.automatic, &QCheckBox::toggled, this, [this](bool on) {
        // A toggle that merely repeats the model's value stops here, so it neither stores the
        // preference again nor restarts the timer.
        if (on != m_model.autoTranslate())
            m_model.setAutoTranslate(on);
    });

    bar.swap = button(VeltoSecondaryButtonStyle{true}, QString());
    bar.swap->setSymbol(QStringLiteral("arrow.left.arrow.right"));
    bar.swap->setToolTip(L("Swap the translation to the original text and switch the target language"));
    bar.swap->setAccessibleName(bar.swap->toolTip());
    connect(bar.swap, &QAbstractButton::clicked, this, [this] { m_model.swapAndToggleLanguage(); });

    bar.target = new QComboBox;
    bar.target->setObjectName(QStringLiteral("target"));
    // The list of languages is filled once, with the code as each entry's data; later updates only
    // move the selection. The tone list differs, as it depends on the writing target and is
    // rebuilt on each refresh.
    for (const TargetLanguage& language : TargetLanguage::catalog())
        bar.target->addItem(language.displayName(), language.code);
    connect(bar.target, &QComboBox::activated, this, [this, combo = bar.target](int index) {
        const QString code = combo->itemData(index).toString();
        if (code.isEmpty())
            return;
        // The pane's target is the application's own preference for the mode.
        if (m_model.mode() == TextWorkspaceModel::Mode::write)
            m_settings.setWritingLanguageCode(code);
        else
            m_settings.setTargetLanguageCode(code);
    });
    QWidget* targetGroup = titledPicker(L("Translated into"), bar.target, 195);
    QWidget* swapAndTarget = row(8, {bar.swap, targetGroup});
    swapAndTarget->setObjectName(QStringLiteral("editorSwapAndTarget"));

    // The narrow form moves the tone and target pickers to a second row. Their fixed widths alone
    // take 170 + 195 = 365 pixels, which a narrow window cannot spare beside the mode control and
    // the switch.
    if (wide) {
        bar.arrangement = row(12, {bar.mode, bar.toneGroup, bar.automatic, stretch(8), swapAndTarget});
    } else {
        QWidget* first = row(12, {bar.mode, bar.automatic, stretch(8)});
        QWidget* second = row(10, {bar.toneGroup, swapAndTarget, stretch(8)});
        bar.arrangement = column(10, {first, second});
    }
    bar.arrangement->setObjectName(wide ? QStringLiteral("wideToolbar") : QStringLiteral("narrowToolbar"));
    return bar;
}

// Both forms carry the same message and button. The message asks for its full unwrapped width, so
// a long error calls for the narrow form, where the button moves below and the text may wrap.
TextWorkspacePane::ErrorArrangement TextWorkspacePane::buildErrorArrangement(bool wide)
{
    ErrorArrangement error;
    auto* symbol = new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), VeltoTheme::warning(), 18);
    error.text = selectableText();
    error.text->setObjectName(QStringLiteral("errorText"));
    error.openSettings = button(VeltoSecondaryButtonStyle{true}, L("Open backend settings"));
    connect(error.openSettings, &QAbstractButton::clicked, this, &TextWorkspacePane::openSettings);
    if (wide) {
        error.arrangement = row(12, {symbol, error.text, stretch(8), error.openSettings});
        auto* layout = static_cast<QBoxLayout*>(error.arrangement->layout());
        // Item 1 is the message, which gets the free width before the spacer; the index depends on
        // the order of the list above.
        layout->setStretch(1, 1);
        layout->setAlignment(symbol, Qt::AlignVCenter);
    } else {
        QWidget* message = row(10, {symbol, error.text});
        auto* layout = static_cast<QBoxLayout*>(message->layout());
        layout->setStretch(1, 1);
        // At the top the symbol stays beside the first line of an error that wraps over several.
        layout->setAlignment(symbol, Qt::AlignTop);
        error.arrangement = column(10, {message, error.openSettings});
        error.arrangement->layout()->setAlignment(error.openSettings, Qt::AlignLeft);
    }
    return error;
}

QWidget* TextWorkspacePane::buildSourceCard()
{
    m_sourceTitle = text(L("Original text"), Role::CardTitle, VeltoTheme::textPrimary(), false);
    m_exampleButton = new TintedTextButton(L("Fill in example"), VeltoTheme::accent());
    m_exampleButton->setObjectName(QStringLiteral("exampleButton"));
    connect(m_exampleButton, &QAbstractButton::clicked, this, [this] { m_model.example(); });
    QWidget* header = row(8, {m_sourceTitle, stretch(8), m_exampleButton});
    // Both cards use the same header height and the same body height, so their text surfaces line
    // up side by side.
    header->setFixedHeight(24);

    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("sourceEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(VeltoTypography::body());
    m_editor->document()->setDocumentMargin(8);
    makeTransparent(m_editor);
    auto* body = new TextSurface(m_editor);
    body->setFixedHeight(cardBodyHeight);
    // Lies over the editor's first line and lets every click through to it.
    m_placeholder = text(QString(), Role::Body, VeltoTheme::textTertiary(), true);
    // The label becomes a child of the surface after the editor has been added, so it is stacked
    // above it. No layout manages it: its place is fixed here and its size comes from
    // layoutPlaceholder().
    m_placeholder->setParent(body);
    m_placeholder->move(13, 13);
    m_sourceBody = body;

    m_count = text(QString(), Role::Caption, VeltoTheme::textSecondary(), false);
    m_count->setObjectName(QStringLiteral("characterCount"));
    m_clear = button(HoverButtonStyle{}, L("Clear"));
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_clear->setLabelFont(VeltoTypography::caption());
    // Emptying the source also removes a pending automatic start, because sourceChanged calls
    // scheduleAutoTranslate(), which cancels first and arms nothing for blank text.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_model.setSource(QString());
        m_model.setOutput(QString());
    });
    QWidget* footer = row(8, {m_count, stretch(), m_clear});
    footer->setFixedHeight(30);

    // The placeholder follows the body's width.
    body->installEventFilter(this);
    return veltoCard(column(10, {header, body, footer}), 16, 12);
}

QWidget* TextWorkspacePane::buildOutputCard()
{
    m_outputTitle = text(L("Translation"), Role::CardTitle, VeltoTheme::textPrimary(), false);
    QWidget* header = row(8, {m_outputTitle, stretch()});
    header->setFixedHeight(24);

    auto* spinner = new Spinner;
    VeltoText* waiting = text(L("Processing, please wait..."), Role::Body, VeltoTheme::textSecondary(), false);
    m_busyView = new QWidget;
    m_busyView->setObjectName(QStringLiteral("busyView"));
    auto* busyLayout = new QVBoxLayout(m_busyView);
    busyLayout->setContentsMargins(0, 70, 0, 0);
    busyLayout->setSpacing(10);
    busyLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    busyLayout->addWidget(waiting, 0, Qt::AlignHCenter);
    busyLayout->addStretch(1);

    m_outputText = selectableText();
    m_outputText->setObjectName(QStringLiteral("outputText"));
    m_outputText->setMargin(12);
    auto* scroll = new QScrollArea;
    // The label takes the viewport's width and wraps to it, so the result scrolls only downwards
    // and needs no horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_outputText);
    makeTransparent(scroll);
    // QScrollArea::setWidget() turns on background filling for the widget it receives, so this has
    // to come after it; earlier it would be undone and the label would cover the text surface.
    m_outputText->setAutoFillBackground(false);

    m_outputStack = new QStackedWidget;
    // The order matters: refresh() reaches the scrolling result as page 0 of the stack.
    m_outputStack->addWidget(scroll);
    m_outputStack->addWidget(m_busyView);
    auto* body = new TextSurface(m_outputStack);
    body->setFixedHeight(cardBodyHeight);

    m_copy = new CopyActionButton(L("Copy translation"), L("Copied"), QStringLiteral("doc.on.doc"),
                                  CopyActionButton::Style::HoverChip, VeltoTypography::caption(),
                                  [this] { return m_model.output(); });
    m_copy->setObjectName(QStringLiteral("copyTranslation"));
    m_reuse = button(VeltoSecondaryButtonStyle{true}, L("Use as original text"));
    m_reuse->setObjectName(QStringLiteral("reuseButton"));
    connect(m_reuse, &QAbstractButton::clicked, this, [this] {
        // The result is copied before either setter runs. The output is then emptied, so the same
        // text does not stand on both sides; with automatic translation on, the new source also
        // arms a start.
        const QString result = m_model.output();
        m_model.setSource(result);
        m_model.setOutput(QString());
    });
    // At the workbench's narrowest the card is too narrow for both titles: the reuse button then
    // takes a row of its own rather than a cut title.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("outputCardButtons"));
    auto* buttons = new FlowLayout(footer, 8, Qt::AlignJustify);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_reuse);
    // A minimum, not a fixed height as in the source card, leaves room for the second row of
    // buttons.
    footer->setMinimumHeight(30);

    return veltoCard(column(10, {header, body, footer}), 16, 12);
}

QWidget* TextWorkspacePane::buildActionRow()
{
    m_status = text(QString(), Role::Caption, VeltoTheme::textSecondary(), true);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    // Cancel and the main button share the row at all times; refresh() shows the first only during
    // a request and disables the second meanwhile.
    m_cancel = button(VeltoSecondaryButtonStyle{false}, L("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_model.cancel(); });
    m_mainButton = button(VeltoPrimaryButtonStyle{false}, L("Translate"));
    m_mainButton->setObjectName(QStringLiteral("mainButton"));
    m_mainButton->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText));
    connect(m_mainButton, &QAbstractButton::clicked, this, [this] { m_model.start(); });
    QWidget* actions = row(8, {m_status, m_cancel, m_mainButton});
    auto* layout = static_cast<QBoxLayout*>(actions->layout());
    // The status takes the free width, so it wraps only when it must.
    layout->setStretch(0, 1);
    layout->setAlignment(m_status, Qt::AlignVCenter);
    return actions;
}

QWidget* TextWorkspacePane::buildHints()
{
    // Left empty here because this hint names the user's current hotkey and is rewritten by
    // refreshHints() when it changes. The input hint shows the hotkey as shipped, so it is set
    // once.
    m_panelHint = text(QString(), Role::Caption, VeltoTheme::textSecondary(), true);
    m_inputHint = text(inputHintText(), Role::Caption, VeltoTheme::textSecondary(), true);
    auto* panel = new SymbolText(QStringLiteral("cursorarrow"), m_panelHint, VeltoTheme::textSecondary());
    auto* input = new SymbolText(QStringLiteral("square.and.pencil"), m_inputHint, VeltoTheme::textSecondary());
    return row(16, {panel, input, stretch()});
}

// ---- Behaviour ----

void TextWorkspacePane::sourceEdited()
{
    // textChanged also fires when refresh() puts the model's text into the editor. Without this
    // check that text would be sent back to the model as if the user had typed it.
    if (m_syncingEditor)
        return;
    m_model.setSource(m_editor->toPlainText());
}

void TextWorkspacePane::openSettings()
{
    // With the user's own key the engine is set up on the backend tab; any other engine mode leads
    // to the account tab. The tab is set before the pane, so it is already chosen when the
    // settings come up.
    const bool custom = m_settings.engineMode() == EngineMode::customBYOK;
    m_state.setSettingsTab(custom ? AppState::SettingsTab::backend : AppState::SettingsTab::account);
    m_state.setMainPane(AppState::MainPane::settings);
}

void TextWorkspacePane::startFromShortcut()
{
    // The button's enabled state carries the rule, not busy and not blank, so the key and the
    // button cannot disagree. It is current because refresh() updates it on every change of the
    // model.
    if (m_mainButton->isEnabled())
        m_model.start();
}

// Writes the model's whole state into the widgets, both arrangements included, and may run at any
// time and any number of times. Where writing to a widget would raise its change signal, that
// signal is blocked, flagged or filtered, so a refresh does not loop back into the model.
void TextWorkspacePane::refresh()
{
    const bool busy = m_model.isBusy();
    const bool writing = m_model.mode() == TextWorkspaceModel::Mode::write;
    const QString source = m_model.source();
    const QString output = m_model.output();

    for (Toolbar* bar : {&m_wide, &m_narrow}) {
        bar->mode->setSelection(m_model.mode().rawValue());
        bar->mode->setEnabled(!busy);
        bar->toneGroup->setVisible(writing);
        bar->tone->setEnabled(!busy);
        {
            const QSignalBlocker block(bar->automatic);
            bar->automatic->setChecked(m_model.autoTranslate());
        }
        // Swapping needs a result that is more than white space, as the model requires, whereas
        // copying and reusing below need only a result that is not empty.
        bar->swap->setEnabled(!busy && !isBlank(output));
        bar->target->setEnabled(!busy);
    }
    refreshPickers();

    // setPlainText() resets the cursor and the undo history. While the user types, editor and
    // model already agree, so the comparison keeps both from being lost at every key.
    if (m_editor->toPlainText() != source) {
        m_syncingEditor = true;
        m_editor->setPlainText(source);
        m_syncingEditor = false;
    }
    // The text stays locked during a request, so the source on display remains the one the result
    // will belong to.
    m_editor->setReadOnly(busy);
    m_editor->setEnabled(!busy);
    m_placeholder->setText(writing ? L("Write down what you want to say…")
                                   : L("Type or paste the foreign language you want to read…"));
    // Unlike the main button, the placeholder goes by emptiness: a single typed space hides it but
    // still leaves nothing to translate.
    m_placeholder->setVisible(source.isEmpty());
    // The reading and writing placeholders differ in length and may wrap to a different number of
    // lines, so the height is worked out again after the text changes.
    layoutPlaceholder();
    m_exampleButton->setEnabled(!busy);
    m_count->setText(Lf("%1$@ words", WordCount::count(source)));
    // Clear is available as soon as either side holds something, so a result left without its
    // source can still be removed.
    m_clear->setEnabled(!busy && !(source.isEmpty() && output.isEmpty()));

    m_outputStack->setCurrentWidget(busy ? m_busyView : m_outputStack->widget(0));
    m_outputText->setText(output.isEmpty() ? L("Translation results will be displayed here.") : output);
    m_copy->setEnabled(!busy && !output.isEmpty());
    m_reuse->setEnabled(!busy && !output.isEmpty());

    // An empty status still holds the free width, so the buttons stay at the trailing edge.
    m_status->setText(m_model.message());
    m_cancel->setVisible(busy);
    m_mainButton->setText(busy ? L("Translation in progress…") : L("Translate"));
    m_mainButton->setEnabled(!busy && !isBlank(source));

    const std::optional<QString> error = m_model.error();
    m_errorCard->setVisible(error.has_value());
    // Both texts are set, the hidden one too, since a resize can bring the other arrangement up
    // without a refresh.
    for (ErrorArrangement* arrangement : {&m_wideError, &m_narrowError})
        arrangement->text->setText(error.value_or(QString()));

    // The letter spacing of the card titles depends on the interface language, so it is read again
    // on each refresh.
    const double tracking = cardTitleTracking(InterfaceLanguage::currentCode());
    m_sourceTitle->setLetterSpacing(tracking);
    m_outputTitle->setLetterSpacing(tracking);
    // Needed here because the color of the result depends on whether it is real text or the hint.
    applyColors();
}

void TextWorkspacePane::refreshPickers()
{
    const bool writing = m_model.mode() == TextWorkspaceModel::Mode::write;
    const TargetLanguage writingTarget = TextWorkspaceModel::targetLanguage(TextWorkspaceModel::Mode::write);
    // The tones on offer follow the writing target even in reading mode, where the group is
    // hidden, so the list is right as soon as writing is chosen.
    const QList<Tone> tones = Tone::available(writingTarget);
    // The picker shows the tone a request would use, not the stored one. With the Japanese
    // business tone stored and "fr" as target it shows the natural tone; the model keeps its
    // value, and the business tone is back once the target is "ja".
    const Tone shown = TextWorkspaceModel::effectiveTone(m_model.tone(), writingTarget);
    const QString code = writing ? m_settings.writingLanguageCode() : m_settings.targetLanguageCode();
    for (Toolbar* bar : {&m_wide, &m_narrow}) {
        const QSignalBlocker blockTone(bar->tone);
        bar->tone->clear();
        for (const Tone tone : tones)
            bar->tone->addItem(tone.title(), tone.rawValue());
        // The selection is found by raw value, since the list was just rebuilt and an index from
        // before would no longer fit. A value that is not in the list gives -1, which leaves
        // nothing selected.
        bar->tone->setCurrentIndex(bar->tone->findData(shown.rawValue()));
        const QSignalBlocker blockTarget(bar->target);
        bar->target->setCurrentIndex(bar->target->findData(code));
    }
}

void TextWorkspacePane::refreshHints()
{
    m_panelHint->setText(Lf("Word translation: %1$@", m_settings.hotkeyPanel().nativeText()));
}

// Resolves the theme's colors to fixed values for the current appearance, so it has to run again
// when the palette changes. The result's hint is dimmer than a result, and the error text is
// colored in both arrangements.
void TextWorkspacePane::applyColors()
{
    const QColor primary = VeltoTheme::textPrimary().resolve(this);
    setTextColor(m_editor, QPalette::Text, primary);
    setTextColor(m_outputText, QPalette::WindowText,
                 m_model.output().isEmpty() ? VeltoTheme::textTertiary().resolve(this) : primary);
    for (ErrorArrangement* arrangement : {&m_wideError, &m_narrowError})
        setTextColor(arrangement->text, QPalette::WindowText, primary);
}

bool TextWorkspacePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sourceBody && event->type() == QEvent::Resize)
        layoutPlaceholder();
    // The event is only observed and goes on to the surface, whose own layout still has to react
    // to the resize.
    return QWidget::eventFilter(watched, event);
}

void TextWorkspacePane::layoutPlaceholder()
{
    // Inset 13 on the left, as much on the right.
    const int width = std::max(0, m_sourceBody->width() - 26);
    // The height follows from the width because the text wraps; with a fixed height a longer
    // placeholder would be cut in a narrow card.
    m_placeholder->resize(width, m_placeholder->heightForWidth(width));
}

void TextWorkspacePane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // applyColors() changes the palettes of child widgets, not the pane's own, so it does not
    // bring this event back to the pane.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}
#include "moc_TextWorkspacePane.cpp"
