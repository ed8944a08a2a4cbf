/*
 * Draws one selection result card from a shared model: a header, a language row, a scrolling body,
 * a place for the question box and a footer. The constructor builds the widgets once and mostly
 * empty, and refresh() then sets texts, visibility and enabled state from the model whenever it
 * announces a change. Translation pieces take a slower, timed path, so that a fast stream does not
 * redraw the whole card each time. User actions go to the controller or change the model, and what
 * they change comes back as model signals. Only whether the source text is opened is kept in the
 * view itself.
 */
#include "UI/Selection/SelectionCardView.h"

#include "App/AppSettings.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Selection/DictionaryResultSection.h"
#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/MultiEngineCompareSection.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/Localization.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace CardParts;
using State = SelectionCardModel::State;

namespace {

// The button is made without a parent; adding it to a row that belongs to a widget gives it an
// owner. The first value of the style is off here, and refreshHeader() switches it on for the pin.
VeltoButton* headerButton(const QString& symbol, double points, QFont::Weight weight)
{
    auto* button = new VeltoButton(IconButtonStyle{false, 26, 6});
    button->setSymbol(symbol);
    button->setLabelFont(VeltoTypography::systemFont(points, weight));
    // A click on a header button must not take the keyboard focus away from where it is, for
    // example from the result editor.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The title may be empty at first: the insert button gets its text from the model in refresh().
VeltoButton* footerButton(const ButtonStyle& style, const QString& title, const QString& symbol)
{
    auto* button = new VeltoButton(style, title);
    button->setSymbol(symbol);
    return button;
}

// A borderless text button in a font and the accent colour.
QPushButton* linkButton(const QFont& font, QWidget* owner)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    // The link keeps the size its text asks for, so the spare width of a row goes to the stretch
    // or the label beside it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette palette = button->palette();
    // The new button has no parent yet, so the colour is resolved against the owner; tintLink()
    // later resolves it against the button itself.
    palette.setColor(QPalette::ButtonText, VeltoTheme::accent().resolve(owner));
    button->setPalette(palette);
    return button;
}

// Link colours follow the appearance the card is drawn in now.
void tintLink(QPushButton* button)
{
    const QColor accent = VeltoTheme::accent().resolve(button);
    // refresh() comes here for each link on every model change, and setting a palette makes Qt
    // send change events and repaint, so an equal colour ends the work here.
    if (button->palette().color(QPalette::ButtonText) == accent)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, accent);
    button->setPalette(palette);
}

// Puts a layout into a widget of its own, because a layout cannot be hidden or disabled as one
// piece and a widget can. The widget takes over the layout and the widgets already in it.
QWidget* wrapped(QLayout* layout)
{
    auto* widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

// Writes a colour in the form a Qt style sheet reads, with the alpha as a fraction to three
// places: red 10, green 20, blue 30 at alpha 0.45 gives "rgba(10, 20, 30, 0.450)".
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// Decides for which operations the language picker, the explain and compare buttons and the
// comparison section are offered. The dictionary section is narrower and appears for translate
// alone.
bool isTranslateOrReplace(const SelectionAction& operation)
{
    return operation == SelectionAction::translate || operation == SelectionAction::replace;
}

} // namespace

// The order matters. The make functions come first, because refresh() uses their widgets without
// null checks, and the history needs the place that makeBody() creates. The timer has to exist
// before the closing refresh(), which stops it. The model must not be null, since makeHeader()
// already reads it for the title.
SelectionCardView::SelectionCardView(std::shared_ptr<SelectionCardModel> model, SelectionCardController& controller,
                                     QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("selectionCardView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* shell = new FloatingPanelShell(cornerRadius);
    outer->addWidget(shell);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(new Divider);
    column->addWidget(makeLanguageRow());
    // The body is the one part with a stretch, so it takes the height that the header, the rows
    // and the footer leave over.
    column->addWidget(makeBody(), 1);
    m_bodyDivider = new Divider;
    column->addWidget(m_bodyDivider);
    // The follow-up question box takes this place once the conversation is ready.
    m_composerPlace = new QWidget;
    m_composerPlace->setObjectName(QStringLiteral("composerPlace"));
    // A layout made with a widget as its parent installs itself there, which is why the next line
    // and refresh() can reach it through layout().
    new QVBoxLayout(m_composerPlace);
    m_composerPlace->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_composerPlace);
    column->addWidget(makeFooter());
    shell->setContent(content);

    m_history = new ExplanationConversationHistory(m_model);
    m_historyPlace->layout()->addWidget(m_history);
    // The explain button only emits the view's own signal; this connection turns it into the
    // controller call, so whatever emits the signal starts an explanation.
    connect(this, &SelectionCardView::explainRequested, this, [this] { m_controller.explain(m_model); });

    // Every announced change redraws, equal values included: the model announces each write.
    SelectionCardModel* m = m_model.get();
    // The braces hold pointers of one single type, so a signal can join this list only if its
    // parameters match the others. translationChanged stays out on purpose: in here, each streamed
    // piece would redraw the whole card.
    for (auto signal : {&SelectionCardModel::isPinnedChanged, &SelectionCardModel::targetLanguageCodeChanged,
                        &SelectionCardModel::writingChanged, &SelectionCardModel::editingTranslationChanged,
                        &SelectionCardModel::didWriteChanged, &SelectionCardModel::writeMessageChanged,
                        &SelectionCardModel::isHoverChanged, &SelectionCardModel::isPageSummaryChanged,
                        &SelectionCardModel::targetDescriptionChanged, &SelectionCardModel::readOnlyNoteChanged,
                        &SelectionCardModel::insertionTitleChanged,
                        &SelectionCardModel::dictionaryEntryChanged, &SelectionCardModel::dictionaryLoadingChanged,
                        &SelectionCardModel::showMultiEngineChanged, &SelectionCardModel::translationNotesChanged,
                        &SelectionCardModel::engineComparisonsChanged, &SelectionCardModel::customActionTitleChanged,
                        &SelectionCardModel::customActionIconChanged, &SelectionCardModel::explanationChanged,
                        &SelectionCardModel::explainingChanged, &SelectionCardModel::conversationChanged,
                        &SelectionCardModel::errorChanged, &SelectionCardModel::stateChanged})
        connect(m, signal, this, &SelectionCardView::refresh);
    m_streamRefresh = new QTimer(this);
    // The timer fires once per start, so nothing runs between streams; the next piece that arrives
    // starts it again.
    m_streamRefresh->setSingleShot(true);
    m_streamRefresh->setInterval(streamRefreshMs);
    connect(m_streamRefresh, &QTimer::timeout, this, &SelectionCardView::refreshResultText);
    connect(m, &SelectionCardModel::translationChanged, this, &SelectionCardView::translationStreamed);
    // Most widgets were built with empty texts and default visibility; this first call gives them
    // their contents before the card is shown.
    refresh();
}

// Takes each change of the translation, whether streamed or typed. With an empty result text the
// first piece redraws at once, the second starts the timer, and a third and fourth inside the
// interval do nothing. No piece is lost, because the timeout reads the whole translation from the
// model.
void SelectionCardView::translationStreamed()
{
    const State state = m_model->state();
    const bool running = state == State::idle || state == State::loading;
    // Shown at once when it starts (the first words, the progress line turning to "Generating"),
    // then at most once per interval; anything else (a finished card, an edit) redraws whole.
    if (!running || m_resultText->fullText().isEmpty())
        return refresh();
    // A running timer is left alone. Starting it again with each piece would put off the drawing
    // for as long as pieces come faster than the interval.
    if (!m_streamRefresh->isActive())
        m_streamRefresh->start();
}

// The cheap half of refresh(): it updates only the result text and its visibility, which is all
// that a further piece changes while the card is running.
void SelectionCardView::refreshResultText()
{
    const SelectionCardModel& m = *m_model;
    const State state = m.state();
    // The state is checked again because it is read when the timer fires, not when it was started;
    // a card that has finished or failed by then needs the full redraw.
    if (state != State::idle && state != State::loading)
        return refresh();
    m_resultText->setFullText(m.translation());
    m_resultText->setVisible(!m.translation().isEmpty());
}

SelectionCardView::~SelectionCardView() = default;

// The first match wins: a custom action's title, then the page summary's, then the operation's own
// label. refreshHeader() compares this with the title on show to see whether the header is out of
// date.
QString SelectionCardView::title() const
{
    if (m_model->customActionTitle())
        return *m_model->customActionTitle();
    if (m_model->isPageSummary())
        return SelectionCardController::pageSummaryTitle();
    return m_model->operation().resultLabel();
}

// A custom action's icon comes first, then the operation decides. Translate and copy leave the
// switch and share the bubble at the end. With no default case, a compiler can warn when a new
// operation is not handled here.
QString SelectionCardView::icon() const
{
    if (m_model->customActionIcon())
        return *m_model->customActionIcon();
    switch (SelectionAction::Value(m_model->operation())) {
    case SelectionAction::explain:
        return QStringLiteral("questionmark.circle");
    case SelectionAction::summarize:
        return QStringLiteral("text.alignleft");
    case SelectionAction::polish:
        return QStringLiteral("sparkles");
    case SelectionAction::replace:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case SelectionAction::translate:
    case SelectionAction::copy:
        break;
    }
    return QStringLiteral("character.bubble");
}

// ---- Building ----

QWidget* SelectionCardView::makeHeader()
{
    m_header = new QWidget;
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(6);
    // A card the user has moved stays where it was put, open.
    m_dragArea = new FloatingPanelDragArea(title(), icon(), [this] { m_model->setIsPinned(true); });
    // The stretch gives the drag area all the spare width and keeps the three buttons together at
    // the right edge.
    row->addWidget(m_dragArea, 1);

    m_pin = headerButton(QStringLiteral("pin"), 12, QFont::Medium);
    m_pin->setObjectName(QStringLiteral("pin"));
    // Only the model is changed here; the symbol, style and tooltip follow when isPinnedChanged
    // leads to refreshHeader().
    connect(m_pin, &QAbstractButton::clicked, this, [this] { m_model->setIsPinned(!m_model->isPinned()); });
    row->addWidget(m_pin);

    m_speaker = headerButton(QStringLiteral("speaker.wave.2"), 12, QFont::Medium);
    m_speaker->setObjectName(QStringLiteral("speaker"));
    m_speaker->setToolTip(L("Read the results aloud"));
    // No language is passed along, unlike the dictionary section, whose callback hands on the
    // language it is given. The text is read at the click, so an edited translation is the one
    // spoken.
    connect(m_speaker, &QAbstractButton::clicked, this,
            [this] { m_controller.speak(m_model->translation(), std::nullopt); });
    row->addWidget(m_speaker);

    m_close = headerButton(QStringLiteral("xmark"), 11, QFont::DemiBold);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setToolTip(L("Close results"));
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_controller.hide(); });
    row->addWidget(m_close);
    return m_header;
}

// Builds the row with both the page source link and the language picker in it. refresh() shows the
// link for page summaries and the picker for translate and replace outside them.
QWidget* SelectionCardView::makeLanguageRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 7, 14, 7);
    m_targetDescription = new Text(QString(), SystemTextStyles::caption(), secondary());
    m_targetDescription->setObjectName(QStringLiteral("targetDescription"));
    m_targetDescription->setWordWrap(false);
    m_targetDescription->setSelectable(false);
    // With its width ignored and a stretch of one, a long description gets only what the link and
    // the picker leave over and cannot force the card wider. Its tooltip, set in refresh(), holds
    // the full text.
    m_targetDescription->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_targetDescription, 1);
    row->addSpacing(6);

    m_pageSourceButton = linkButton(SystemTextStyles::caption(), this);
    m_pageSourceButton->setObjectName(QStringLiteral("pageSource"));
    // Whether the page's source is open is the view's own state, which no model signal announces,
    // so the handler has to call refresh() itself.
    connect(m_pageSourceButton, &QPushButton::clicked, this, [this] {
        m_showPageSource = !m_showPageSource;
        refresh();
    });
    row->addWidget(m_pageSourceButton);

    m_picker = new QComboBox;
    m_picker->setObjectName(QStringLiteral("targetPicker"));
    m_picker->setAccessibleName(L("Translated as"));
    m_picker->setFixedWidth(pickerWidth);
    m_picker->setFont(SystemTextStyles::caption());
    // Each entry carries its language code as item data. The code, not the displayed name, is what
    // findData() and chooseTarget() work with.
    for (const TargetLanguage& language : TargetLanguage::catalog())
        m_picker->addItem(language.displayName(), language.code);
    // When the catalog lacks the model's code, findData() gives -1 and the picker shows no choice.
    m_picker->setCurrentIndex(m_picker->findData(m_model->targetLanguageCode()));
    // Only the user's choice reruns the card; showing the card or following the model does not.
    connect(m_picker, &QComboBox::activated, this, &SelectionCardView::chooseTarget);
    row->addWidget(m_picker);
    return wrapped(row);
}

// Builds the body from top to bottom in the order it is read and returns the scroll area around
// it. Parts that come and go together sit in a widget of their own, so refresh() can hide each
// with one call and the column closes the gap.
QWidget* SelectionCardView::makeBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("cardBody"));
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    // 1. Source.
    m_sourceBlock = new QWidget;
    m_sourceBlock->setObjectName(QStringLiteral("sourceBlock"));
    auto* source = new QVBoxLayout(m_sourceBlock);
    source->setContentsMargins(0, 0, 0, 0);
    source->setSpacing(6);
    auto* sourceHeader = new QHBoxLayout;
    sourceHeader->addWidget(new Text(L("Original text"), SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium),
                                     secondary()));
    sourceHeader->addStretch(1);
    m_expandSource = linkButton(SystemTextStyles::caption(), this);
    m_expandSource->setObjectName(QStringLiteral("expandSource"));
    // Like the page source switch, this is state of the view alone, hence the direct refresh().
    // The number of lines follows from it there.
    connect(m_expandSource, &QPushButton::clicked, this, [this] {
        m_showFullSource = !m_showFullSource;
        refresh();
    });
    sourceHeader->addWidget(m_expandSource);
    source->addLayout(sourceHeader);
    m_sourceText = new Text(QString(), SystemTextStyles::callout(), secondary());
    m_sourceText->setObjectName(QStringLiteral("sourceText"));
    source->addWidget(m_sourceText);
    source->addWidget(new Divider);
    column->addWidget(m_sourceBlock);

    // 2. Result.
    auto* result = new QVBoxLayout;
    result->setSpacing(8);
    m_resultLabel = new Text(QString(), SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium),
                             VeltoTheme::accent());
    m_resultLabel->setObjectName(QStringLiteral("resultLabel"));
    result->addWidget(m_resultLabel);
    // This text changes many times during a stream, so it is the kind that appends a continuing
    // piece instead of laying out everything again.
    m_resultText = new StreamingText(VeltoTypography::systemFont(14, QFont::Medium), primary());
    m_resultText->setObjectName(QStringLiteral("resultText"));
    result->addWidget(m_resultText);

    auto* progress = new QHBoxLayout;
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(8);
    progress->addWidget(new Spinner(14));
    m_progressText = new Text(QString(), SystemTextStyles::callout(), secondary());
    m_progressText->setObjectName(QStringLiteral("progressText"));
    progress->addWidget(m_progressText, 1);
    m_progressRow = wrapped(progress);
    result->addWidget(m_progressRow);

    m_failureText = new Text(QString(), SystemTextStyles::callout(), orange());
    m_failureText->setObjectName(QStringLiteral("failureText"));
    result->addWidget(m_failureText);

    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("resultEditor"));
    m_editor->setFont(SystemTextStyles::body());
    m_editor->setMinimumHeight(120);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Carries typing into the model. The signal also fires when refresh() fills the editor, so the
    // handler has to tell the two apart.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        // Text set by refresh() equals the translation and stops here, which ends the circle
        // between editor and model. A typed change differs and is stored; the refresh that follows
        // finds both equal and leaves the editor, and so the cursor, alone.
        if (m_model->editingTranslation() && text != m_model->translation())
            m_model->setTranslation(text);
    });
    result->addWidget(m_editor);

    auto* editRow = new QHBoxLayout;
    m_editButton = linkButton(SystemTextStyles::caption(), this);
    m_editButton->setObjectName(QStringLiteral("editTranslation"));
    connect(m_editButton, &QPushButton::clicked, this, &SelectionCardView::toggleEditing);
    editRow->addWidget(m_editButton);
    editRow->addStretch(1);
    result->addLayout(editRow);

    auto* message = new QHBoxLayout;
    message->setContentsMargins(0, 0, 0, 0);
    message->setSpacing(4);
    // Aligned to the top, the check mark stays beside the first line when the message wraps over
    // several.
    message->addWidget(new Symbol(QStringLiteral("checkmark.circle.fill"), SystemTextStyles::caption(), SystemColors::green()),
                       0, Qt::AlignTop);
    m_writeMessageText = new Text(QString(), SystemTextStyles::caption(), SystemColors::green());
    m_writeMessageText->setObjectName(QStringLiteral("writeMessage"));
    message->addWidget(m_writeMessageText, 1);
    m_writeMessageRow = wrapped(message);
    result->addWidget(m_writeMessageRow);

    m_note = new Text(QString(), SystemTextStyles::caption(), secondary());
    m_note->setObjectName(QStringLiteral("note"));
    result->addWidget(m_note);
    column->addLayout(result);

    // 3. An error under a finished result (a failed write).
    m_errorLine = new Text(QString(), SystemTextStyles::callout(), orange());
    m_errorLine->setObjectName(QStringLiteral("errorLine"));
    column->addWidget(m_errorLine);

    // 4. The router's notes.
    m_notesBox = new QWidget;
    m_notesBox->setObjectName(QStringLiteral("translationNotes"));
    auto* notes = new QVBoxLayout(m_notesBox);
    notes->setContentsMargins(0, 0, 0, 0);
    notes->setSpacing(4);
    column->addWidget(m_notesBox);

    // 5. Replace hint.
    m_replaceHint = new Text(L("After checking the translation, click \"Replace selected content\" below to write back to the "
                               "original selection."),
                             SystemTextStyles::caption(), secondary());
    m_replaceHint->setObjectName(QStringLiteral("replaceHint"));
    column->addWidget(m_replaceHint);

    // 6, 7. Dictionary and comparison sections, made anew when what they show changes.
    m_dictionaryPlace = new QVBoxLayout;
    m_dictionaryPlace->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_dictionaryPlace);
    m_comparisonPlace = new QVBoxLayout;
    m_comparisonPlace->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_comparisonPlace);

    // 8. Explanation.
    m_explanationBlock = new QWidget;
    m_explanationBlock->setObjectName(QStringLiteral("explanationBlock"));
    auto* explanation = new QVBoxLayout(m_explanationBlock);
    explanation->setContentsMargins(0, 0, 0, 0);
    explanation->setSpacing(8);
    explanation->addWidget(new Divider);
    explanation->addWidget(new Text(L("AI explanation"), SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium),
                                    VeltoTheme::accent()));
    m_explanationText = new Text(QString(), SystemTextStyles::callout(), primary());
    m_explanationText->setObjectName(QStringLiteral("explanationText"));
    explanation->addWidget(m_explanationText);
    auto* understanding = new QHBoxLayout;
    understanding->setContentsMargins(0, 0, 0, 0);
    understanding->setSpacing(6);
    understanding->addWidget(new Spinner(14));
    understanding->addWidget(new Text(L("AI is understanding…"), SystemTextStyles::callout(), secondary()), 1);
    m_explainingRow = wrapped(understanding);
    explanation->addWidget(m_explainingRow);
    column->addWidget(m_explanationBlock);

    // 9. The conversation's history takes this place.
    m_historyPlace = new QWidget;
    m_historyPlace->setObjectName(QStringLiteral("conversationHistoryPlace"));
    new QVBoxLayout(m_historyPlace);
    m_historyPlace->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_historyPlace);
    // When the viewport is taller than the content, the spare height collects here at the end and
    // the parts above stay together at the top.
    column->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("cardScroll"));
    // The scroll area sizes the body to the viewport but never below its minimum height. fitBody()
    // relies on this: it sets that minimum, and scrolling starts once it exceeds the viewport.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(body);
    // Both filters lead to fitBody(), which needs the scroll area and its widget, so they are
    // installed after setWidget().
    m_scroll->viewport()->installEventFilter(this);
    body->installEventFilter(this);
    // The panel's size is the user's and the placement's; the body scrolls rather than asking.
    m_scroll->setMinimumSize(0, 0);
    m_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return m_scroll;
}

// Builds the footer in two layers: the divider, and below it a stack with the action row and the
// write row. The stack is a widget of its own so that a running write can disable every button at
// once.
QWidget* SelectionCardView::makeFooter()
{
    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("footer"));
    auto* outer = new QVBoxLayout(m_footer);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_footerDivider = new Divider;
    outer->addWidget(m_footerDivider);

    m_footerStack = new QWidget;
    auto* stack = new QVBoxLayout(m_footerStack);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_retry = footerButton(VeltoSecondaryButtonStyle{true}, L("Try again"), QStringLiteral("arrow.clockwise"));
    m_retry->setObjectName(QStringLiteral("retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [this] { m_controller.retry(m_model); });
    actions->addWidget(m_retry);

    // The title is chosen once, when the card is built, and refresh() does not change it.
    const QString copyTitle = m_model->operation() == SelectionAction::summarize ? L("Copy summary") : L("Copy translation");
    // The text is read when the button is pressed, so an edit made since drawing is copied.
    const std::weak_ptr<SelectionCardModel> weak = m_model;
    // The button's callback holds the model weakly, so it does not keep a closed card's model
    // alive; if the model is gone, the text is empty.
    m_copy = new CopyActionButton(copyTitle, L("Copied"), QStringLiteral("doc.on.doc"), CopyActionButton::Style::Bordered,
                                  SystemTextStyles::callout(), [weak] {
                                      const auto model = weak.lock();
                                      return model ? model->translation() : QString();
                                  });
    m_copy->setObjectName(QStringLiteral("copy"));
    actions->addWidget(m_copy);

    m_explain = footerButton(VeltoSecondaryButtonStyle{true}, L("Explain"), QStringLiteral("sparkles"));
    m_explain->setObjectName(QStringLiteral("explain"));
    connect(m_explain, &QAbstractButton::clicked, this, &SelectionCardView::explainRequested);
    actions->addWidget(m_explain);

    m_compare = footerButton(VeltoSecondaryButtonStyle{true}, L("Multi-engine comparison"),
                             QStringLiteral("rectangle.split.3x1"));
    m_compare->setObjectName(QStringLiteral("compare"));
    connect(m_compare, &QAbstractButton::clicked, this, [this] { m_controller.toggleMultiEngineCompare(m_model); });
    actions->addWidget(m_compare);
    actions->addStretch(1);
    m_writeSpinner = new Spinner(14);
    m_writeSpinner->setObjectName(QStringLiteral("writeSpinner"));
    actions->addWidget(m_writeSpinner);
    stack->addLayout(actions);

    auto* write = new QHBoxLayout;
    write->setContentsMargins(0, 0, 0, 0);
    write->setSpacing(8);
    m_replace = footerButton(VeltoPrimaryButtonStyle{true}, L("Replace selected content"), QStringLiteral("square.and.pencil"));
    m_replace->setObjectName(QStringLiteral("replace"));
    // Replace and insert send the same text and differ only in the mode. It is read at the click,
    // so edits made in the card are what is written.
    connect(m_replace, &QAbstractButton::clicked, this,
            [this] { m_controller.write(m_model->translation(), WriteBackMode::replaceSelection); });
    write->addWidget(m_replace);
    m_insert = footerButton(VeltoSecondaryButtonStyle{true}, QString(), QStringLiteral("plus.square"));
    m_insert->setObjectName(QStringLiteral("insert"));
    connect(m_insert, &QAbstractButton::clicked, this,
            [this] { m_controller.write(m_model->translation(), WriteBackMode::insertAfterSelection); });
    write->addWidget(m_insert);
    write->addStretch(1);
    // The write row is a widget apart from the actions above, because it is hidden and disabled by
    // rules of its own.
    m_writeRow = wrapped(write);
    m_writeRow->setObjectName(QStringLiteral("writeRow"));
    stack->addWidget(m_writeRow);
    outer->addWidget(m_footerStack);
    return m_footer;
}

// Only watches: the base class's result is returned in every case, so the viewport and the body
// still receive their events.
bool SelectionCardView::eventFilter(QObject* watched, QEvent* event)
{
    // The body's height depends on two things: the width its texts wrap at, which changes when the
    // viewport is resized, and its content, for which Qt sends a LayoutRequest when a child's size
    // or visibility changes.
    if ((watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        || (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest))
        fitBody();
    return QWidget::eventFilter(watched, event);
}

// Gives the body the height its layout needs at the viewport's width. If wrapped texts need 900 at
// the current width and the viewport is 500 high, the minimum becomes 900 and the remaining 400 is
// scrolled.
void SelectionCardView::fitBody()
{
    QWidget* body = m_scroll->widget();
    QLayout* layout = body->layout();
    const int width = m_scroll->viewport()->width();
    // Before the first layout the viewport may have no width, and a height worked out for it would
    // mean nothing; the next resize comes back here.
    if (!layout || width <= 0)
        return;
    // Wrapping texts grow taller as they get narrower, so the plain size hint serves only when no
    // item's height depends on its width.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    // A new minimum height can bring up the scroll bar, which narrows the viewport and leads here
    // again. Setting it only when it differs lets that settle.
    if (body->minimumHeight() != height)
        body->setMinimumHeight(height);
}

// ---- Following the model ----

void SelectionCardView::chooseTarget(int index)
{
    const QString code = m_picker->itemData(index).toString();
    // The picker reports a choice even when the same entry is picked again; without this check
    // that would rerun the card for nothing.
    if (code.isEmpty() || code == m_model->targetLanguageCode())
        return;
    // The new code is stored first, so the model that is handed to the retry already carries it.
    m_model->setTargetLanguageCode(code);
    m_controller.retry(m_model);
}

// Starts and ends editing with one button, and pins the card both times, so finishing an edit does
// not unpin it. The change signal makes refresh() swap the text and the editor.
void SelectionCardView::toggleEditing()
{
    m_model->setEditingTranslation(!m_model->editingTranslation());
    m_model->setIsPinned(true);
}

void SelectionCardView::refreshHeader()
{
    // The drag area gets its title and icon when it is made, so a change means a new one. The
    // comparison also protects a drag: its callback pins the card, which leads straight back here,
    // and with an unchanged title the area survives its own callback.
    if (m_dragArea->title() != title() || m_dragArea->icon() != icon()) {
        auto* replacement = new FloatingPanelDragArea(title(), icon(), [this] { m_model->setIsPinned(true); });
        // The replacement takes the old area's position in the row. The layout does not delete the
        // old widget, so that is done next.
        static_cast<QHBoxLayout*>(m_header->layout())->replaceWidget(m_dragArea, replacement);
        delete m_dragArea;
        m_dragArea = replacement;
    }
    const bool pinned = m_model->isPinned();
    m_pin->setButtonStyle(IconButtonStyle{pinned, 26, 6});
    m_pin->setSymbol(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pin->setToolTip(pinned ? L("Unpin: Click outside to collapse") : L("Fixed result floating layer"));
    m_speaker->setEnabled(m_model->state() == State::done);
}

// Both sections are handled alike: one that is no longer wanted or shows old data is deleted, and
// a new one is made if it is wanted and none is left. An unchanged section is kept as it is, so an
// unrelated model change does not rebuild it.
void SelectionCardView::refreshSections()
{
    const SelectionCardModel& m = *m_model;
    const SelectionAction operation = m.operation();

    // A lookup under way counts as well, so the section appears before there is an entry and is
    // made again when the entry arrives.
    const bool wantsDictionary
        = operation == SelectionAction::translate && (m.dictionaryLoading() || m.dictionaryEntry().has_value());
    const bool dictionaryCurrent = m_dictionary && m_dictionary->entry() == m.dictionaryEntry()
        && m_dictionary->loading() == m.dictionaryLoading();
    if (!wantsDictionary || !dictionaryCurrent) {
        delete m_dictionary;
        m_dictionary = nullptr;
    }
    if (wantsDictionary && !m_dictionary) {
        SelectionCardController* controller = &m_controller;
        m_dictionary = new DictionaryResultSection(
            m.dictionaryEntry(), m.dictionaryLoading(),
            [controller](const QString& text, std::optional<QString> language) { controller->speak(text, language); });
        m_dictionaryPlace->addWidget(m_dictionary);
    }

    const bool wantsComparison = isTranslateOrReplace(operation) && m.showMultiEngine();
    // A comparison result can be adopted only until a write begins. The flag is given to the
    // section when it is made, so a change in it counts as out of date, just like changed items.
    const bool canAdopt = !m.writing() && !m.didWrite();
    const bool comparisonCurrent
        = m_comparison && m_comparison->items() == m.engineComparisons() && m_comparison->canAdopt() == canAdopt;
    if (!wantsComparison || !comparisonCurrent) {
        delete m_comparison;
        m_comparison = nullptr;
    }
    if (wantsComparison && !m_comparison) {
        SelectionCardController* controller = &m_controller;
        const std::weak_ptr<SelectionCardModel> weak = m_model;
        // The model is held weakly, so adopting a result after the model has gone does nothing.
        m_comparison = new MultiEngineCompareSection(m.engineComparisons(), canAdopt, [controller, weak](const QString& text) {
            if (const auto model = weak.lock())
                controller->adoptComparison(text, model);
        });
        m_comparisonPlace->addWidget(m_comparison);
    }
}

// Brings every part in line with the model and may run at any time, as often as needed. Idle and
// loading show the progress row and any text so far, done shows the text or the editor, and failed
// shows the failure text and the retry button. Steps that are costly or would disturb the user
// compare before they set.
void SelectionCardView::refresh()
{
    const SelectionCardModel& m = *m_model;
    const SelectionAction operation = m.operation();
    const State state = m.state();
    const bool pageSummary = m.isPageSummary();
    const bool ready = m.conversationReady();

    refreshHeader();
    for (QPushButton* link : {m_pageSourceButton, m_expandSource, m_editButton})
        tintLink(link);

    // Language row.
    m_targetDescription->setFullText(m.targetDescription());
    m_targetDescription->setToolTip(m.targetDescription());
    m_pageSourceButton->setVisible(pageSummary);
    m_pageSourceButton->setText(m_showPageSource ? L("Close the original text") : L("View original text"));
    m_picker->setVisible(!pageSummary && isTranslateOrReplace(operation));
    m_picker->setEnabled(!m.writing() && !m.didWrite());
    const int current = m_picker->findData(m.targetLanguageCode());
    // Setting the index from code does not emit activated, so following the model cannot start
    // another run.
    if (current != m_picker->currentIndex())
        m_picker->setCurrentIndex(current);

    // Source.
    m_sourceBlock->setVisible(!pageSummary || m_showPageSource);
    m_expandSource->setVisible(!pageSummary);
    m_expandSource->setText(m_showFullSource ? L("Close the original text") : L("Expand the original text"));
    m_sourceText->setFullText(m.source().isEmpty() ? L("No text selected yet") : m.source());
    // Zero means all lines. A page summary has its own limit whatever m_showFullSource says, since
    // its expand link is hidden.
    m_sourceText->setMaximumLines(pageSummary ? pageSummarySourceLines : (m_showFullSource ? 0 : collapsedSourceLines));

    // Result.
    m_resultLabel->setVisible(!pageSummary);
    m_resultLabel->setFullText(m.customActionTitle().value_or(operation.resultLabel()));
    // Idle is treated as running, so a card that has not begun loading already shows the progress
    // row.
    const bool running = state == State::idle || state == State::loading;
    const bool done = state == State::done;
    // A finished write ends editing on screen even if the model's editing flag is still set.
    const bool editing = done && m.editingTranslation() && !m.didWrite();
    // Everything the model holds is shown now; a pending streamed piece is in it.
    m_streamRefresh->stop();
    m_resultText->setFullText(m.translation());
    // While running, an empty translation hides the text and leaves just the progress row; once
    // done, the text shows unless the editor stands in its place. After a failure it is hidden,
    // even if some pieces had arrived.
    m_resultText->setVisible((running && !m.translation().isEmpty()) || (done && !editing));
    m_progressRow->setVisible(running);
    m_progressText->setFullText(m.translation().isEmpty() ? L("Processing…") : L("Generating…"));
    m_failureText->setVisible(state == State::failed);
    // The same error has two places: here when the card failed, and on m_errorLine when the result
    // is done but something after it went wrong.
    m_failureText->setFullText(m.error().value_or(L("Translation failed, please select text again.")));
    // The hidden editor is filled when editing starts, not with every streamed piece: setting its
    // whole text lays it out again, and a style sheet polishes it again.
    if (editing && m_editor->toPlainText() != m.translation())
        m_editor->setPlainText(m.translation());
    m_editor->setVisible(editing);
    // Colours enter the style sheet as fixed text. Building it at each refresh makes a changed
    // appearance show up as a different string, which is then applied.
    const QString editorStyle
        = QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 7px; padding: 6px; }")
              .arg(rgba(VeltoTheme::textSurface().resolve(this)),
                   rgba(VeltoTheme::withOpacity(VeltoTheme::accent().resolve(this), 0.45)));
    if (editorStyle != m_editorStyle) {
        m_editorStyle = editorStyle;
        m_editor->setStyleSheet(editorStyle);
    }
    // The button stays visible during editing, since it is also the way to finish.
    m_editButton->setVisible(done && operation.canReplace() && !m.didWrite());
    m_editButton->setText(m.editingTranslation() ? L("Complete editing") : L("Edit translation"));
    m_writeMessageRow->setVisible(done && m.writeMessage().has_value());
    m_writeMessageText->setFullText(m.writeMessage().value_or(QString()));
    // At most one note is shown. On a hover card that cannot write, the advice to select the text
    // takes precedence over the model's own read-only note.
    std::optional<QString> note;
    if (m.isHover() && !m.canWrite())
        note = L("The current preview is reading; after selecting the text, you can translate and confirm replacement or "
                 "insertion.");
    else
        note = m.readOnlyNote();
    m_note->setVisible(done && note.has_value());
    m_note->setFullText(note.value_or(QString()));

    m_errorLine->setVisible(done && m.error().has_value());
    m_errorLine->setFullText(m.error().value_or(QString()));

    if (m_shownNotes != m.translationNotes()) {
        m_shownNotes = m.translationNotes();
        // Only direct children are collected. A deep search would also list their children, which
        // are already deleted along with their parents.
        qDeleteAll(m_notesBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        for (const QString& text : m_shownNotes)
            m_notesBox->layout()->addWidget(new Text(text, SystemTextStyles::caption(), secondary()));
    }
    m_notesBox->setVisible(!m_shownNotes.isEmpty());
    m_replaceHint->setVisible(operation == SelectionAction::replace);

    refreshSections();

    m_explanationBlock->setVisible(m.explaining() || m.explanation().has_value());
    m_explanationText->setFullText(m.explanation().value_or(QString()));
    // An explanation that is present but empty still shows the block, while its text line stays
    // hidden.
    m_explanationText->setVisible(!m.explanation().value_or(QString()).isEmpty());
    m_explainingRow->setVisible(m.explaining());

    // A conversation that already has entries stays readable when no further question can be
    // asked; only the question box depends on being ready.
    m_historyPlace->setVisible(ready || !m.conversation().isEmpty());
    m_composerPlace->setVisible(ready);
    // The composer exists only while the card can take a question.
    if (ready && !m_composer) {
        m_composer = new ExplanationConversationComposer(m_model, AppSettings::shared(), m_controller);
        m_composerPlace->layout()->addWidget(m_composer);
    } else if (!ready && m_composer) {
        // Hidden at once but deleted later, as this refresh may have been set off from the
        // composer's own code. Clearing the pointer lets the next ready state make a new one.
        m_composer->hide();
        m_composer->deleteLater();
        m_composer = nullptr;
    }

    // Footer.
    const bool hasFooter = operation != SelectionAction::explain && !(operation == SelectionAction::summarize && ready);
    m_footer->setVisible(hasFooter);
    m_footerDivider->setVisible(ready);
    // A disabled parent keeps its children disabled whatever they are set to, so the setEnabled()
    // calls below cannot release a button during a write.
    m_footerStack->setEnabled(!m.writing());
    const bool failed = state == State::failed;
    m_retry->setVisible(failed);
    m_copy->setVisible(!failed);
    m_copy->setEnabled(done);
    m_explain->setVisible(!failed && isTranslateOrReplace(operation));
    m_explain->setText(m.explanation() ? L("Reinterpret") : L("Explain"));
    m_explain->setEnabled(done && !m.explaining());
    m_compare->setVisible(!failed && isTranslateOrReplace(operation));
    m_compare->setSymbolColor(m.showMultiEngine() ? std::optional(VeltoTheme::accent()) : std::nullopt);
    m_compare->setProperty("tinted", m.showMultiEngine());
    m_writeSpinner->setVisible(m.writing());
    m_writeRow->setVisible(m.canWrite() && operation.canReplace() && !m.didWrite());
    // A translation of nothing but spaces or line breaks counts as empty, so it cannot be written
    // over the selection.
    m_writeRow->setEnabled(done && !m.translation().trimmed().isEmpty());
    m_insert->setText(m.insertionTitle());
}
#include "moc_SelectionCardView.cpp"
