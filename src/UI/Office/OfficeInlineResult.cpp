/*
 * Builds one result view for a selection action and keeps it in step with a shared model. The
 * constructor makes the widgets once and then connects the model's signals to refresh(), which
 * re-reads the model and decides what is visible, enabled and written in each label. Data flows
 * back through the buttons, which call the controller or set the editing flag, and through the
 * editor, which writes typed text into the model. The toggle for the original text is kept in the
 * view, so setShowSource() calls refresh() itself. Only the question composer is created and
 * destroyed later, as the model becomes ready or stops being so.
 */
#include "UI/Office/OfficeInlineResult.h"

#include "App/AppSettings.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Office/OfficeReadingToolbar.h"
#include "UI/Selection/ExplanationConversationComposer.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace CardParts;
using State = SelectionCardModel::State;

namespace {

// The title may be empty: the edit and insert buttons get theirs from refresh(), because it
// depends on the model.
VeltoButton* actionButton(const ButtonStyle& style, const QString& title, const QString& symbol, const QString& name)
{
    auto* button = new VeltoButton(style, title);
    button->setSymbol(symbol);
    button->setObjectName(name);
    return button;
}

// Writes a colour in style sheet form, with the alpha as a fraction of three decimals: an opacity
// of 0.45 becomes 0.450.
QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// A text that wraps, is selected with the mouse, and takes the line spacing of a result.
Text* resultLabel(const QFont& font, const VeltoTheme::DynamicColor& color, const QString& name)
{
    auto* text = new Text(QString(), font, color);
    text->setObjectName(name);
    text->setWordWrap(true);
    text->setSelectable(true);
    return text;
}

} // namespace

OfficeInlineResult::OfficeInlineResult(std::shared_ptr<SelectionCardModel> model, SelectionCardController& controller,
                                       QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("officeInlineResult"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("resultScroller"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so long text wraps and grows downward; this is
    // why the horizontal bar can be off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(padding, padding, padding, padding);
    m_content->setSpacing(12);
    m_content->addWidget(makeHeader());
    m_sourceText = resultLabel(SystemTextStyles::callout(), secondary(), QStringLiteral("sourceText"));
    m_content->addWidget(m_sourceText);
    m_content->addWidget(makeBody());
    // Takes up the spare height, so a short result stays at the top instead of spreading over the
    // scroller.
    m_content->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    column->addWidget(new Divider);
    // A fixed place between the divider and the actions. refresh() creates and deletes the
    // composer, and adding it to this holder's layout keeps it in position without touching the
    // outer column.
    m_composerPlace = new QWidget;
    m_composerPlace->setObjectName(QStringLiteral("composerPlace"));
    auto* composer = new QVBoxLayout(m_composerPlace);
    composer->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_composerPlace);
    column->addWidget(makeActions());

    // Every published change of the model, whichever field.
    const QMetaObject& meta = SelectionCardModel::staticMetaObject;
    // Looked up by its text signature, so refresh() must stay a slot (or otherwise invokable)
    // without parameters. Having no parameters also lets it be connected to signals with any
    // arguments.
    const QMetaMethod follow = metaObject()->method(metaObject()->indexOfMethod("refresh()"));
    Q_ASSERT(follow.isValid());
    // Starting at methodOffset() leaves out what QObject declares, such as destroyed(). A signal
    // added to the model later is followed without a change here.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            connect(m_model.get(), meta.method(i), this, follow);
    }
    // Signals only report later changes, so the current state is shown once here. It has to come
    // last, since refresh() uses widgets from all three make functions.
    refresh();
}

void OfficeInlineResult::install()
{
    // The factory ignores the reading controller it is handed: the buttons act through the shared
    // selection card controller instead.
    OfficeReadingToolbar::setResultViewFactory(
        [](const std::shared_ptr<SelectionCardModel>& result, OfficeReadingController&, QWidget* parent) -> QWidget* {
            return new OfficeInlineResult(result, SelectionCardController::shared(), parent);
        });
}

QString OfficeInlineResult::sourceToggleTitle(int characters)
{
    return Lf("View original text · %1$@ words", characters);
}

QString OfficeInlineResult::failureFallback()
{
    // Shown by refresh() when the state is failed but the model carries no error text.
    return L("Processing failed, please try again.");
}

QWidget* OfficeInlineResult::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_sourceToggle = new QPushButton;
    m_sourceToggle->setObjectName(QStringLiteral("sourceToggle"));
    m_sourceToggle->setFlat(true);
    m_sourceToggle->setFont(SystemTextStyles::caption());
    m_sourceToggle->setCursor(Qt::PointingHandCursor);
    m_sourceToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Goes through setShowSource() rather than changing the flag alone, so the label, the toggle's
    // title and the flag change together.
    connect(m_sourceToggle, &QPushButton::clicked, this, [this] { setShowSource(!m_showSource); });
    row->addWidget(m_sourceToggle, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_speak = new VeltoButton(IconButtonStyle{false, 24, 6});
    m_speak->setObjectName(QStringLiteral("speak"));
    m_speak->setSymbol(QStringLiteral("speaker.wave.2"));
    m_speak->setLabelFont(VeltoTypography::systemFont(12, QFont::Medium));
    m_speak->setToolTip(L("Read the results aloud"));
    // A click here leaves the keyboard focus where it is, for instance in the editor.
    m_speak->setFocusPolicy(Qt::NoFocus);
    // With no language of its own the card reads it in the preferred target language's voice.
    connect(m_speak, &QAbstractButton::clicked, this, [this] { m_controller.speak(m_model->translation(), std::nullopt); });
    row->addWidget(m_speak, 0, Qt::AlignVCenter);
    return header;
}

// Stacks the alternatives for all states in one column. refresh() hides those that don't apply,
// and a hidden widget takes no room in the layout, so nothing is rebuilt when the state changes.
QWidget* OfficeInlineResult::makeBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_partial = resultLabel(SystemTextStyles::body(), primary(), QStringLiteral("partialText"));
    column->addWidget(m_partial);
    m_progressRow = new QWidget;
    m_progressRow->setObjectName(QStringLiteral("progressRow"));
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(6);
    progress->addWidget(new Spinner(14), 0, Qt::AlignVCenter);
    m_progressText = new Text(QString(), SystemTextStyles::callout(), secondary());
    m_progressText->setObjectName(QStringLiteral("progressText"));
    progress->addWidget(m_progressText, 0, Qt::AlignVCenter);
    progress->addStretch(1);
    column->addWidget(m_progressRow);

    m_resultText = resultLabel(SystemTextStyles::body(), primary(), QStringLiteral("resultText"));
    column->addWidget(m_resultText);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setFont(SystemTextStyles::body());
    m_editor->setMinimumHeight(editorMinimumHeight);
    // Copy, replace and insert take the text as edited.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // Two conditions keep this from echoing. While refresh() fills the editor it is still
        // hidden, so that fill is not taken for typing; and text equal to the model's is not set
        // again. Typed text goes to the model, and the refresh that follows leaves the open editor
        // alone, so the caret stays put.
        const QString text = m_editor->toPlainText();
        if (m_editor->isVisible() && text != m_model->translation())
            m_model->setTranslation(text);
    });
    column->addWidget(m_editor);
    m_note = resultLabel(SystemTextStyles::caption(), secondary(), QStringLiteral("note"));
    column->addWidget(m_note);
    m_error = resultLabel(SystemTextStyles::callout(), orange(), QStringLiteral("error"));
    column->addWidget(m_error);
    m_failure = resultLabel(SystemTextStyles::callout(), orange(), QStringLiteral("failure"));
    column->addWidget(m_failure);

    m_history = new ExplanationConversationHistory(m_model);
    column->addWidget(m_history);
    return body;
}

QWidget* OfficeInlineResult::makeActions()
{
    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("actions"));
    auto* column = new QVBoxLayout(m_actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_actionsDivider = new Divider;
    column->addWidget(m_actionsDivider);

    // One row when it fits, else the same row scrolling sideways: never clipped.
    m_actionScroller = new QScrollArea;
    m_actionScroller->setObjectName(QStringLiteral("actionScroller"));
    m_actionScroller->setFrameShape(QFrame::NoFrame);
    m_actionScroller->setWidgetResizable(true);
    m_actionScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_actionScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_actionScroller->setFixedHeight(actionRowHeight);
    m_actionScroller->viewport()->setAutoFillBackground(false);
    m_actionRow = new QWidget;
    m_actionRow->setObjectName(QStringLiteral("actionRow"));
    m_actionRow->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_actionRow);
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(8);
    // Makes the width the buttons need the row's minimum. The resizable scroller then stretches
    // the row when there is room, and scrolls it instead of squeezing the buttons when there is
    // not.
    row->setSizeConstraint(QLayout::SetMinimumSize);

    m_retry = actionButton(VeltoSecondaryButtonStyle{true}, L("Try again"), QStringLiteral("arrow.clockwise"),
                           QStringLiteral("retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [this] { m_controller.retry(m_model); });
    row->addWidget(m_retry);

    // The copy button's closure holds the model weakly, so it does not prolong the model's life;
    // once the model is gone it yields an empty string. The text is read at the moment of copying,
    // with any edits in it.
    const std::weak_ptr<SelectionCardModel> weak = m_model;
    m_copy = new CopyActionButton(L("Copy results"), L("Copied"), QStringLiteral("doc.on.doc"),
                                  CopyActionButton::Style::Bordered, SystemTextStyles::callout(), [weak] {
                                      const auto model = weak.lock();
                                      return model ? model->translation() : QString();
                                  });
    m_copy->setObjectName(QStringLiteral("copy"));
    row->addWidget(m_copy);

    m_edit = actionButton(VeltoSecondaryButtonStyle{true}, QString(), QStringLiteral("pencil"), QStringLiteral("edit"));
    // Only flips the flag in the model. Showing the editor, filling it and changing this button's
    // title are left to refresh().
    connect(m_edit, &QAbstractButton::clicked, this,
            [this] { m_model->setEditingTranslation(!m_model->editingTranslation()); });
    row->addWidget(m_edit);
    m_replace = actionButton(VeltoPrimaryButtonStyle{true}, L("Replace selected content"),
                             QStringLiteral("square.and.pencil"), QStringLiteral("replace"));
    // Replace and insert send the same text, read from the model on the click, and differ only in
    // the write-back mode.
    connect(m_replace, &QAbstractButton::clicked, this,
            [this] { m_controller.write(m_model->translation(), WriteBackMode::replaceSelection); });
    row->addWidget(m_replace);
    m_insert = actionButton(VeltoSecondaryButtonStyle{true}, QString(), QStringLiteral("plus.square"),
                            QStringLiteral("insert"));
    connect(m_insert, &QAbstractButton::clicked, this,
            [this] { m_controller.write(m_model->translation(), WriteBackMode::insertAfterSelection); });
    row->addWidget(m_insert);
    row->addStretch(1);
    m_actionScroller->setWidget(m_actionRow);
    column->addWidget(m_actionScroller);
    return m_actions;
}

void OfficeInlineResult::setShowSource(bool show)
{
    // The flag is not part of the model, so no signal announces the change and the refresh has to
    // be called by hand.
    m_showSource = show;
    refresh();
}

// Tests isHidden() rather than isVisible(), so the answer is right even while the view itself is
// not on screen. Disabled buttons are included. After a failure the list is just retry; for a
// finished, writable result it is copy, edit, replace and insert.
QList<QAbstractButton*> OfficeInlineResult::resultActions() const
{
    QList<QAbstractButton*> out;
    if (m_actions->isHidden())
        return out;
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_retry), m_copy->button(),
                                    static_cast<QAbstractButton*>(m_edit), static_cast<QAbstractButton*>(m_replace),
                                    static_cast<QAbstractButton*>(m_insert)}) {
        // refresh() hides the whole copy widget, not the button inside it, so the wrapper is
        // tested and the inner button returned.
        QWidget* shown = button == m_copy->button() ? static_cast<QWidget*>(m_copy) : button;
        if (!shown->isHidden())
            out.append(button);
    }
    return out;
}

void OfficeInlineResult::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The editor's style sheet contains resolved colours, which do not follow a switch between
    // light and dark by themselves.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refreshEditorStyle();
}

void OfficeInlineResult::refreshEditorStyle()
{
    const QString style
        = QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 8px; padding: 6px; }")
              .arg(rgba(VeltoTheme::textSurface().resolve(this)),
                   rgba(VeltoTheme::withOpacity(VeltoTheme::accent().resolve(this), 0.45)));
    // Setting a style sheet makes Qt restyle the editor, so an unchanged one is skipped.
    if (style == m_editorStyle)
        return;
    m_editorStyle = style;
    m_editor->setStyleSheet(style);
}

// Derives everything from the model's present values, not from which signal arrived, so repeated
// or extra calls do no harm. Anything that must survive a call, such as the caret in the editor,
// has to be guarded here.
void OfficeInlineResult::refresh()
{
    const SelectionCardModel& m = *m_model;
    const State state = m.state();
    // Idle counts as running, so a result that has not started loading already shows the progress
    // row.
    const bool running = state == State::idle || state == State::loading;
    const bool done = state == State::done;
    const bool failed = state == State::failed;
    const bool ready = m.conversationReady();
    const QString& translation = m.translation();

    // Header and source.
    m_sourceToggle->setText(m_showSource ? L("Close the original text")
                                         : sourceToggleTitle(Graphemes::count(m.source())));
    QPalette palette = m_sourceToggle->palette();
    palette.setColor(QPalette::ButtonText, secondary().resolve(this));
    m_sourceToggle->setPalette(palette);
    m_speak->setVisible(done);
    m_sourceText->setVisible(m_showSource);
    m_sourceText->setFullText(m.source());

    // Body.
    m_partial->setVisible(running && !translation.isEmpty());
    m_partial->setFullText(translation);
    m_progressRow->setVisible(running);
    m_progressText->setFullText(translation.isEmpty() ? L("Generating ") + m.operation().resultLabel().toLower() + QStringLiteral("…")
                                                      : L("Generating…"));
    const bool editing = done && m.editingTranslation() && !m.didWrite();
    // Filled only on the step from hidden to shown, and before setVisible() below. Filling on each
    // refresh would reset the caret and the undo history while the user types.
    if (editing && m_editor->isHidden()) {
        refreshEditorStyle();
        m_editor->setPlainText(translation);
    }
    m_editor->setVisible(editing);
    m_resultText->setVisible(done && !editing);
    m_resultText->setFullText(translation);
    m_note->setVisible(done && m.readOnlyNote().has_value());
    m_note->setFullText(m.readOnlyNote().value_or(QString()));
    // One error field feeds two labels: beside a finished result it appears here, and in the
    // failed state it appears in the failure label, with a fallback text.
    m_error->setVisible(done && m.error().has_value());
    m_error->setFullText(m.error().value_or(QString()));
    m_failure->setVisible(failed);
    m_failure->setFullText(m.error().value_or(failureFallback()));
    // An existing conversation stays readable even when no further question can be asked.
    m_history->setVisible(ready || !m.conversation().isEmpty());

    // The question box exists only while the result can take a question.
    if (ready && !m_composer) {
        m_composer = new ExplanationConversationComposer(m_model, AppSettings::shared(), m_controller);
        m_composerPlace->layout()->addWidget(m_composer);
    } else if (!ready && m_composer) {
        // Deletion waits for the event loop, so the composer is hidden at once. Clearing the
        // pointer lets the next ready state create a new one, and keeps a second refresh from
        // deleting this one again.
        m_composer->hide();
        m_composer->deleteLater();
        m_composer = nullptr;
    }
    m_composerPlace->setVisible(ready);

    // Actions.
    m_actions->setVisible(m.operation() != SelectionAction::explain);
    m_actionsDivider->setVisible(ready);
    // Text of nothing but white space also blocks editing and writing, though copy below stays
    // enabled for it.
    const bool blocked = m.writing() || !done || translation.trimmed().isEmpty();
    m_retry->setVisible(failed);
    m_retry->setEnabled(!m.writing());
    m_copy->setVisible(!failed);
    m_copy->setEnabled(!m.writing() && done);
    // Decides whether edit, replace and insert are offered at all, while blocked only greys them
    // out. During loading they can thus be visible but disabled, and after a successful write they
    // disappear.
    const bool writable = !failed && m.canWrite() && m.operation().canReplace() && !m.didWrite();
    for (VeltoButton* button : {m_edit, m_replace, m_insert}) {
        button->setVisible(writable);
        button->setEnabled(!blocked);
    }
    m_edit->setText(m.editingTranslation() ? L("Complete editing") : L("Edit translation"));
    m_insert->setText(m.insertionTitle());
}
#include "moc_OfficeInlineResult.cpp"
