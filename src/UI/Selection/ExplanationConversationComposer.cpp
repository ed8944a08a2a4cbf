/*
 * Builds the follow-up question box under a card's conversation and keeps it in step with the card
 * model. Typed text goes from the field to the model's draft, and each watched change in the model
 * or settings runs refresh(), which reads the state again and updates text, buttons, notice and
 * picture chips. Sending, choosing, capturing, pasting and removing pictures are passed to the
 * card controller along with the shared model. The settings and the controller are held by
 * reference, so both must outlive the composer. Comparisons before writing, on the draft and on
 * the chip ids, stop the two-way updates from looping or redoing work.
 */
#include "UI/Selection/ExplanationConversationComposer.h"

#include "App/AppSettings.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/ImagePasteShortcut.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/Localization.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace CardParts;

namespace {

// Shared by the three picture buttons, which refresh() disables together, so they give the same
// reason.
QString visionTooltip()
{
    return L("The current model failed the visual understanding test");
}

// The rounded box around the question field and its actions: the text surface, outlined inside
// by a hairline.
class QuestionBox : public QWidget {
public:
    QuestionBox() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    // The half-pixel inset keeps the whole 1-pixel outline inside the widget: at a width of 200
    // the path runs from 0.5 to 199.5 and the pen covers 0 to 200. Without it the outer half of
    // the stroke would be cut off.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(area, 10, 10);
        painter.fillPath(path, VeltoTheme::textSurface().resolve(this));
        painter.setPen(QPen(VeltoTheme::hairline().resolve(this), 1));
        painter.drawPath(path);
    }
};

// The remove mark of a pending picture: a white cross on a dark disc.
class RemoveMark : public QAbstractButton {
public:
    RemoveMark()
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // In the fixed 16 by 16 widget the disc is 14 wide, so r is 2.8 and each stroke of the cross
    // spans 5.6 pixels both ways, well inside the disc.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(std::lround(0.65 * 255))));
        painter.drawEllipse(disc);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = disc.center();
        const double r = disc.width() * 0.2;
        painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    }
};

} // namespace

// ---- The question field ----

ConversationQuestionField::ConversationQuestionField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Font, frame and margins are set before the first fitHeight() at the end, because
    // heightForLines() reads all three.
    setObjectName(QStringLiteral("conversationQuestion"));
    setFrameShape(QFrame::NoFrame);
    setFont(SystemTextStyles::callout());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the next control instead of typing a tab character into the question.
    setTabChangesFocus(true);
    // The field's padding inside the question box.
    setViewportMargins(11, 9, 11, 9);
    // The padding comes from the viewport margins alone. A document margin would add height that
    // heightForLines() does not count.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &ConversationQuestionField::fitHeight);
    fitHeight();
}

// Turns a number of text lines into a widget height, with 2 spare pixels. With a line spacing of
// 16, the 9 + 9 margins and no frame, one line gives 16 + 18 + 2 = 36 and four lines give 84.
int ConversationQuestionField::heightForLines(int lines) const
{
    const QMargins margins = viewportMargins();
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * frameWidth() + 2;
}

// Runs after each text change, and again after a key that reaches the base class. Setting a fixed
// height also makes the surrounding layout give the field its new room.
void ConversationQuestionField::fitHeight()
{
    // Lines as laid out at the current width, wrapped ones included.
    int lines = 0;
    // A block is one paragraph and may wrap into several lines; an empty one, or one not laid out
    // yet, still counts as one. Two paragraphs, one of them wrapped into two lines, make 3.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    // Past maximumLines the height stays put and the vertical scroll bar takes over: six lines are
    // shown in the height of four.
    setFixedHeight(heightForLines(std::clamp(lines, 1, maximumLines)));
}

// Reports the height fitHeight() has fixed, not the base class's own, which does not follow the
// number of lines.
QSize ConversationQuestionField::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height()};
}

// The zero width lets a narrow card squeeze the field, which then wraps its text instead of
// forcing the card wider.
QSize ConversationQuestionField::minimumSizeHint() const
{
    return {0, heightForLines(1)};
}

// The colour is written with its alpha, so a translucent ink keeps its strength. An unchanged
// sheet is not set again, since each new sheet makes Qt style the widget afresh.
void ConversationQuestionField::setInk(const QColor& color)
{
    const QString sheet = QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }")
                              .arg(color.name(QColor::HexArgb));
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

// Return and the keypad's Enter submit unless Shift is held; other modifiers make no difference.
// The key is consumed even when no hook is set or the hook sends nothing, so a plain Return does
// not break the line.
void ConversationQuestionField::keyPressEvent(QKeyEvent* event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && !(event->modifiers() & Qt::ShiftModifier)) {
        if (onSubmit)
            onSubmit();
        event->accept();
        return;
    }
    // The height is taken once more after the base class has finished with the key, so it follows
    // the lines as they are laid out by then.
    QPlainTextEdit::keyPressEvent(event);
    fitHeight();
}

// Qt asks this before it inserts anything. The base class takes text only, so without the image
// and URL cases a copied picture or file would be refused before insertFromMimeData() could hand
// it on.
bool ConversationQuestionField::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasImage() || source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source));
}

// A paste is told from a drop by comparing the source with the clipboard's own data object. Copied
// files go to the hook whatever their type, and the early return keeps their paths out of the
// question text.
void ConversationQuestionField::insertFromMimeData(const QMimeData* source)
{
    // Only a paste from the clipboard becomes pictures; a drop inserts its text as usual.
    const bool fromClipboard = source && source == QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (fromClipboard && onPasteImages && (ExplanationAttachment::hasPasteableImage(source) || source->hasUrls())) {
        onPasteImages();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

// ---- The composer ----

VeltoButton* ExplanationConversationComposer::composerAction(const QString& title, const QString& icon,
                                                             std::function<void()> action)
{
    // The button has no parent until the caller puts it in a layout. It is also the context of the
    // connection, so the stored action lasts as long as the button. The action is called without a
    // check and must not be empty.
    auto* button = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::accent()}, title);
    button->setSymbol(icon);
    button->setLabelFont(SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium));
    button->setLabelInsets(QMarginsF(7, 0, 7, 0));
    button->setFixedHeight(26);
    QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
    return button;
}

ExplanationConversationComposer::ExplanationConversationComposer(std::shared_ptr<SelectionCardModel> model,
                                                                 AppSettings& settings,
                                                                 SelectionCardController& controller, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_settings(settings)
    , m_controller(controller)
{
    // Widgets are made without a parent and adopted by the layouts they are added to. The signals
    // are connected and refresh() is called last, because refresh() uses nearly every member
    // created before it.
    setObjectName(QStringLiteral("conversationComposer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    // 1. The pending pictures.
    m_chipsContent = new QWidget;
    m_chips = new QHBoxLayout(m_chipsContent);
    // Each chip keeps room above and after its picture for the remove mark that overhangs it.
    m_chips->setContentsMargins(0, 0, 0, 0);
    m_chips->setSpacing(8);
    // Holds the content widget at the size its chips need, so the row grows and shrinks inside the
    // scroll strip instead of being stretched to it.
    m_chips->setSizeConstraint(QLayout::SetFixedSize);
    // The strip is as high as one chip: 50 for the picture plus 5 for the overhanging remove mark,
    // 55 in all.
    auto* scroller = conversationStrip(m_chipsContent, chipImageSize.height() + removeOffset);
    scroller->setObjectName(QStringLiteral("pendingPictures"));
    m_chipsScroller = scroller;
    column->addWidget(m_chipsScroller);

    // 2. The question box.
    m_box = new QuestionBox;
    m_box->setObjectName(QStringLiteral("questionBox"));
    auto* box = new QVBoxLayout(m_box);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_field = new ConversationQuestionField;
    m_field->onSubmit = [this] { send(); };
    m_field->onPasteImages = [this] { pasteImages(); };
    // One half of a two-way link; refresh() is the other. Typing "a" makes the field differ from
    // the draft, so the draft is set, and the refresh that follows finds both equal and leaves the
    // cursor alone. When refresh() fills the field from the draft, this check stops the echo.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        if (m_model->conversationDraft() != m_field->toPlainText())
            m_model->setConversationDraft(m_field->toPlainText());
    });
    box->addWidget(m_field);
    auto* divider = new QWidget;
    auto* dividerRow = new QHBoxLayout(divider);
    dividerRow->setContentsMargins(8, 0, 8, 0);
    dividerRow->addWidget(new Divider);
    box->addWidget(divider);

    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("conversationActions"));
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(7, 7, 7, 7);
    actions->setSpacing(4);
    m_pictures = composerAction(L("Pictures"), QStringLiteral("photo"),
                                [this] { m_controller.chooseConversationImages(m_model); });
    m_pictures->setObjectName(QStringLiteral("pictures"));
    m_screenshot = composerAction(L("Screenshot"), QStringLiteral("viewfinder"),
                                  [this] { m_controller.captureConversationScreenshot(m_model); });
    m_screenshot->setObjectName(QStringLiteral("screenshot"));
    m_paste = composerAction(L("Paste"), QStringLiteral("clipboard"), [this] { pasteImages(); });
    m_paste->setObjectName(QStringLiteral("paste"));
    actions->addWidget(m_pictures);
    actions->addWidget(m_screenshot);
    actions->addWidget(m_paste);
    // The operation is read once here, so for operations other than explain and summarize there is
    // no copy button and copyButton() returns null for the composer's whole life.
    const SelectionAction operation = m_model->operation();
    if (operation == SelectionAction::explain || operation == SelectionAction::summarize) {
        const bool summary = operation == SelectionAction::summarize;
        // The copy hook holds the card weakly, so the button does not become another owner of it.
        // If the card is gone the hook yields an empty string.
        std::weak_ptr<SelectionCardModel> weak = m_model;
        m_copy = new CopyActionButton(summary ? L("Copy summary") : L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"),
                                      CopyActionButton::Style::HoverChip, SystemTextStyles::caption(), [weak] {
                                          const auto card = weak.lock();
                                          return card ? card->translation() : QString();
                                      });
        m_copy->setObjectName(QStringLiteral("copyAnswer"));
        m_copy->setToolTip(summary ? L("Copy summary") : L("Copy explanation"));
        actions->addWidget(m_copy);
    }
    // The stretch takes the spare width and pushes the progress line and the send button to the
    // trailing end. The fixed 6 remains as a gap when there is no width to spare.
    actions->addSpacing(6);
    actions->addStretch(1);
    m_progress = new QWidget;
    m_progress->setObjectName(QStringLiteral("answering"));
    auto* progress = new QHBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(5);
    progress->addWidget(new Spinner(10));
    auto* answering = new Text(L("Answering"), SystemTextStyles::caption(), secondary());
    answering->setSelectable(false);
    answering->setWordWrap(false);
    progress->addWidget(answering);
    actions->addWidget(m_progress);
    m_send = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Send"));
    m_send->setObjectName(QStringLiteral("send"));
    m_send->setSymbol(QStringLiteral("arrow.up"));
    m_send->setToolTip(L("Send a question"));
    connect(m_send, &QAbstractButton::clicked, this, [this] { send(); });
    actions->addWidget(m_send);
    box->addWidget(m_actions);
    column->addWidget(m_box);

    // The paste shortcut belongs to the question box's window.
    m_shortcut = onImagePasteShortcut(m_box, false, [this] { pasteImages(); });

    // 3. The notice line.
    m_notice = new Text(QString(), SystemTextStyles::caption(), orange());
    m_notice->setObjectName(QStringLiteral("conversationNotice"));
    column->addWidget(m_notice);

    // All these signals lead to the same full refresh, so none needs its own handler. They must
    // share one signature to stand in one braced list.
    SelectionCardModel* m = m_model.get();
    for (auto signal : {&SelectionCardModel::conversationDraftChanged, &SelectionCardModel::pendingAttachmentsChanged,
                        &SelectionCardModel::conversationSendingChanged, &SelectionCardModel::conversationErrorChanged,
                        &SelectionCardModel::stateChanged, &SelectionCardModel::explainingChanged,
                        &SelectionCardModel::explanationChanged, &SelectionCardModel::translationChanged})
        connect(m, signal, this, &ExplanationConversationComposer::refresh);
    // Whether the model can see images is worked out from the settings, so changes there must
    // refresh the buttons and the notice too.
    connect(&m_settings, &AppSettings::llmCapabilityReportChanged, this, &ExplanationConversationComposer::refresh);
    connect(&m_settings, &AppSettings::openAIBaseURLChanged, this, &ExplanationConversationComposer::refresh);
    // Sets the first ink; later changes of appearance arrive through changeEvent().
    m_field->setInk(VeltoTheme::textPrimary().resolve(this));
    refresh();
}

// Spaces and line breaks alone do not count as a question: a draft of two spaces cannot be sent by
// itself, but can be once a picture is pending.
bool ExplanationConversationComposer::canSend() const
{
    if (m_model->conversationSending())
        return false;
    if (!m_model->conversationDraft().trimmed().isEmpty())
        return true;
    return !m_model->pendingAttachments().isEmpty();
}

bool ExplanationConversationComposer::visionUnsupported() const
{
    return SelectionCardController::visionUnsupported(m_settings);
}

// Finds the buttons by the object name rebuildChips() gives them, so the two must change together.
// Each button carries its attachment's id in the "attachmentID" property.
QList<QWidget*> ExplanationConversationComposer::chips() const
{
    return m_chipsContent->findChildren<QWidget*>(QStringLiteral("removePicture"));
}

// The check is repeated here because Return in the field arrives without passing the send button
// and its enabled state.
void ExplanationConversationComposer::send()
{
    if (canSend())
        m_controller.sendConversationMessage(m_model);
}

// Common end of three routes: the Paste button, a paste into the field, and the window's paste
// shortcut.
void ExplanationConversationComposer::pasteImages()
{
    m_controller.pasteConversationImages(m_model, QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

void ExplanationConversationComposer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Judged here, not in the field: the field's own sheet changes its palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_field->setInk(VeltoTheme::textPrimary().resolve(this));
}

// Copies the model's state into the widgets. It can run at any time and as often as needed, since
// the result depends only on the current state and costly parts are skipped when nothing changed.
void ExplanationConversationComposer::refresh()
{
    const SelectionCardModel& m = *m_model;
    const bool sending = m.conversationSending();
    const bool noVision = visionUnsupported();
    const SelectionAction operation = m.operation();

    // Replacing the text resets the cursor and the undo history, so it is done only when the draft
    // was changed from elsewhere.
    if (m_field->toPlainText() != m.conversationDraft())
        m_field->setPlainText(m.conversationDraft());
    m_field->setPlaceholderText(operation == SelectionAction::summarize
                                    ? L("Continue to ask this summary...")
                                    : L("Continue to ask about the results of this time..."));
    // Disabling the row disables everything in it, the copy button included. The picture buttons'
    // own states, set below, take effect again when the row is enabled.
    m_field->setEnabled(!sending);
    m_actions->setEnabled(!sending);

    m_pictures->setEnabled(!noVision);
    m_screenshot->setEnabled(!noVision);
    m_paste->setEnabled(!noVision);
    m_pictures->setToolTip(noVision ? visionTooltip() : L("Select pictures from this machine, up to 4 pictures"));
    m_screenshot->setToolTip(noVision ? visionTooltip() : L("Select the screen area and join this question"));
    m_paste->setToolTip(noVision ? visionTooltip()
                                 : L("Paste the image in the clipboard (you can also press Ctrl+V in the input box)"));
    m_progress->setVisible(sending);
    m_send->setEnabled(canSend());
    // The shortcut is set apart from the action row, so the conditions on vision and sending are
    // repeated for it, and the conversation must also be ready.
    m_shortcut->setEnabled(!noVision && !sending && m.conversationReady());

    // There is one line for two messages. An error from the conversation comes first, and the
    // lasting remark about vision shows again once the error is cleared.
    if (m.conversationError()) {
        m_notice->setFullText(*m.conversationError());
        m_notice->setVisible(true);
    } else if (noVision) {
        m_notice->setFullText(L("The current model has failed the visual understanding test, and images and "
                                "screenshots are temporarily unavailable."));
        m_notice->setVisible(true);
    } else {
        m_notice->setVisible(false);
    }

    rebuildChips();
}

// Compares the pending ids, in order, with those shown and returns early if they match, so typing
// a letter does not decode every picture again. A name or picture changed under the same id would
// therefore not be picked up.
void ExplanationConversationComposer::rebuildChips()
{
    QStringList ids;
    for (const ExplanationAttachment& attachment : m_model->pendingAttachments())
        ids.append(attachment.id);
    m_chipsScroller->setVisible(!ids.isEmpty());
    if (ids == m_shownChipIDs)
        return;
    m_shownChipIDs = ids;
    // Taking an item out of the layout leaves its widget alive, so both are disposed of. The
    // widget goes by deleteLater() because the rebuild may have been started by a click on a
    // remove mark inside that very chip.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (const ExplanationAttachment& attachment : m_model->pendingAttachments()) {
        auto* chip = new QWidget;
        chip->setObjectName(QStringLiteral("pendingPicture"));
        chip->setToolTip(attachment.name);
        chip->setFixedSize(chipImageSize.width() + removeOffset, chipImageSize.height() + removeOffset);
        // A picture that cannot be decoded hides its thumbnail, but the chip and its remove mark
        // stay, so the attachment can still be taken out.
        auto* thumbnail = new ConversationThumbnail(attachment, chipImageSize, 7, chip);
        thumbnail->move(0, removeOffset);
        // Created after the thumbnail, so it is stacked above it. The chip is 71 by 55 with the
        // picture at (0, 5), and the 16-pixel mark sits at (55, 0), so it reaches 5 pixels beyond
        // the picture's right and top edges.
        auto* remove = new RemoveMark;
        remove->setParent(chip);
        remove->setObjectName(QStringLiteral("removePicture"));
        remove->setProperty("attachmentID", attachment.id);
        // Centred on the picture's top-trailing corner, moved 5 right and 5 up of it.
        remove->move(chip->width() - remove->width(), 0);
        // The id is copied because the loop variable refers into the model's list, which may have
        // changed by the time of the click.
        const QString id = attachment.id;
        connect(remove, &QAbstractButton::clicked, this,
                [this, id] { m_controller.removeConversationAttachment(id, m_model); });
        m_chips->addWidget(chip);
    }
    // The scroll strip does not resize its content, so the content takes its new size itself.
    m_chipsContent->adjustSize();
}
#include "moc_ExplanationConversationComposer.cpp"
