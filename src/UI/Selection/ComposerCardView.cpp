/*
 * Builds a floating card for one ComposerModel and keeps it in step with that model. The
 * constructor lays out the widgets once, connects the model's changed signal to refresh and calls
 * refresh for the first state. After that a click calls a model setter or one of the Actions; a
 * setter emits changed, and refresh copies the whole model into the widgets. Text colours take a
 * second step: labels just record which colour they use, and recolour applies it after a refresh
 * and on a palette change. The draft is shortened by cutToLines and cut again on resize.
 */
#include "UI/Selection/ComposerCardView.h"

#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/FlowLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFont caption() { return VeltoTypography::systemFont(10, QFont::Normal); }
QFont caption2(QFont::Weight weight = QFont::Normal) { return VeltoTypography::systemFont(10, weight); }
QFont callout() { return VeltoTypography::systemFont(12, QFont::Normal); }
QFont bodyMedium() { return VeltoTypography::systemFont(13, QFont::Medium); }

// Thin separator, one pixel high and as wide as its layout allows. The colour is resolved at each
// paint, so it needs no part in recolour.
class Divider : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VeltoTheme::hairline().resolve(this));
    }
};

// The small turning arc that says work is under way; it turns only while it is shown.
class ProgressIndicator : public QWidget {
public:
    explicit ProgressIndicator(int side)
    {
        setFixedSize(side, side);
        m_timer.setInterval(50);
        // Each tick turns the arc by 30 degrees, so a full turn takes 12 ticks of 50 ms, 600 ms in
        // all. The modulo keeps the angle within 0 to 330.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(VeltoTheme::textSecondary().resolve(this), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        // Qt counts arc angles in sixteenths of a degree and anticlockwise, so the negated start
        // makes the arc turn clockwise: at m_angle 30 it starts at -480 and spans 4320, three
        // quarters of a circle.
        painter.drawArc(area, -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// Labels keep the colour they are drawn in, resolved again whenever the appearance changes.
const char* const colourProperty = "composerTextColour";

// Stores the address of the colour, not its value, on the label. The DynamicColor must therefore
// outlive the label, and nothing changes on screen until recolour reads the property and sets the
// palette.
void setColour(QLabel* text, const VeltoTheme::DynamicColor& color)
{
    text->setProperty(colourProperty, QVariant::fromValue(quintptr(&color)));
}

// Makes a wrapping label whose colour is recorded for recolour. Plain text is forced so that
// drafts and results containing markup appear literally, as Qt would otherwise guess the format.
QLabel* label(const QFont& font, const VeltoTheme::DynamicColor& color, const QString& name, QWidget* parent)
{
    QLabel* text = new QLabel(parent);
    text->setObjectName(name);
    text->setFont(font);
    setColour(text, color);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return text;
}

QLabel* selectable(QLabel* text)
{
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return text;
}

// Builds an indicator followed by its text, whose label is named after the row: rewriting gives
// rewritingText. Hiding the row hides the indicator with it, and that stops its timer.
QWidget* progressRow(const QString& text, int side, const QFont& font, const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new ProgressIndicator(side), 0, Qt::AlignVCenter);
    QLabel* caption = label(font, VeltoTheme::textSecondary(), name + QStringLiteral("Text"), row);
    caption->setText(text);
    layout->addWidget(caption, 1);
    return row;
}

VeltoButton* iconButton(const QString& symbol, QFont::Weight weight, const QString& name)
{
    auto* button = new VeltoButton(IconButtonStyle{false, 26, 6});
    button->setObjectName(name);
    button->setSymbol(symbol);
    button->setLabelFont(VeltoTypography::systemFont(11, weight));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The rounded box the back translation sits in: the label colour at 4 %.
class BackTranslationBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = VeltoTheme::textPrimary().resolve(this);
        fill.setAlphaF(0.04);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, fill);
    }
};

} // namespace

QString ComposerCardView::cutToLines(const QString& text, const QFont& font, double width, int lines)
{
    // The lines as drawn: each paragraph wrapped to the width.
    struct Line {
        qsizetype paragraph;
        QString text;
    };
    QList<Line> shown;
    bool cut = false;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size() && !cut; ++p) {
        const QString& paragraph = paragraphs.at(p);
        if (shown.size() == lines) {
            cut = true;
            break;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (shown.size() == lines) {
                cut = true;
                break;
            }
            // The width has to be set before textStart and textLength are read, as it decides how
            // much text the line takes. The floor of 1 keeps it positive for a width of zero or
            // less.
            line.setLineWidth(std::max(width, 1.0));
            shown.append({p, paragraph.mid(line.textStart(), line.textLength())});
        }
        layout.endLayout();
        // A blank line uses up one of the lines as well. This adds it where the layout gave no
        // line for the empty paragraph, and the paragraph check prevents a second entry where it
        // did.
        if (paragraph.isEmpty() && shown.size() < lines && (shown.isEmpty() || shown.last().paragraph != p))
            shown.append({p, QString()});
    }
    if (!cut)
        return text;
    // The last line gives up its tail to the ellipsis.
    const QFontMetricsF metrics(font);
    Line& last = shown.last();
    // The ellipsis is added before eliding: a line with room to spare keeps its words and just
    // gains it, while a full line loses its tail to make space.
    last.text = metrics.elidedText(last.text.trimmed() + QStringLiteral(" ") + QChar(0x2026), Qt::ElideRight, width);
    if (!last.text.endsWith(QChar(0x2026)))
        last.text += QChar(0x2026);
    QString result;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Only real paragraph ends get their line break back. Wrapped lines of one paragraph are
        // joined directly, leaving the label to wrap them again.
        if (i > 0 && shown.at(i).paragraph != shown.at(i - 1).paragraph)
            result += QLatin1Char('\n');
        result += shown.at(i).text;
    }
    return result;
}

// The model must not be null, since it is read unchecked here and in refresh. The widgets have to
// exist before the closing call to refresh, which uses them without a check.
ComposerCardView::ComposerCardView(std::shared_ptr<ComposerModel> model, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_actions(std::move(actions))
{
    setFixedWidth(int(width));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* shell = new FloatingPanelShell(cornerRadius);
    outer->addWidget(shell);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 8, 14, 8);
    header->setSpacing(8);
    std::weak_ptr<ComposerModel> weakModel = m_model;
    m_dragArea = new FloatingPanelDragArea(L("Enter translation"), QStringLiteral("square.and.pencil"), [weakModel] {
        // A card the user has moved is one they mean to keep.
        if (auto model = weakModel.lock())
            model->setPinned(true);
    });
    header->addWidget(m_dragArea, 1);
    m_targetLabel = label(caption(), VeltoTheme::textSecondary(), QStringLiteral("targetLabel"), content);
    m_targetLabel->setWordWrap(false);
    m_targetLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header->addWidget(m_targetLabel);
    m_pinButton = iconButton(QStringLiteral("pin"), QFont::Medium, QStringLiteral("pinButton"));
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] { m_model->setPinned(!m_model->isPinned()); });
    header->addWidget(m_pinButton);
    m_closeButton = iconButton(QStringLiteral("xmark"), QFont::DemiBold, QStringLiteral("closeButton"));
    m_closeButton->setToolTip(L("Turn off input translation"));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.hide)
            m_actions.hide();
    });
    header->addWidget(m_closeButton);
    column->addLayout(header);
    column->addWidget(new Divider);

    // Content.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 14, 14, 14);
    body->setSpacing(10);
    m_draft = selectable(label(callout(), VeltoTheme::textSecondary(), QStringLiteral("draft"), content));
    body->addWidget(m_draft);

    // The tones keep their whole titles: where one row is too narrow for them they take a second.
    m_toneBar = new QWidget(content);
    m_toneBar->setObjectName(QStringLiteral("toneBar"));
    m_toneBar->setAutoFillBackground(false);
    m_toneRow = new FlowLayout(m_toneBar, 4, Qt::AlignHCenter);
    body->addWidget(m_toneBar);
    body->addWidget(new Divider);

    auto* outputScroll = new QScrollArea(content);
    outputScroll->setObjectName(QStringLiteral("outputArea"));
    outputScroll->setFrameShape(QFrame::NoFrame);
    outputScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outputScroll->setWidgetResizable(true);
    outputScroll->setAutoFillBackground(false);
    outputScroll->viewport()->setAutoFillBackground(false);
    auto* outputPane = new QWidget;
    outputPane->setAutoFillBackground(false);
    auto* outputColumn = new QVBoxLayout(outputPane);
    outputColumn->setContentsMargins(0, 0, 0, 0);
    outputColumn->setSpacing(0);

    // The loading row, the failure label and the done column share one place; refresh shows
    // exactly one of them for each state.
    m_loadingRow = progressRow(L("Rewriting…"), 14, callout(), QStringLiteral("rewriting"), outputPane);
    outputColumn->addWidget(m_loadingRow);
    m_failedLabel = label(callout(), VeltoTheme::warning(), QStringLiteral("failure"), outputPane);
    outputColumn->addWidget(m_failedLabel);

    m_doneColumn = new QWidget(outputPane);
    auto* done = new QVBoxLayout(m_doneColumn);
    done->setContentsMargins(0, 0, 0, 0);
    done->setSpacing(10);
    m_doneMessage = label(callout(), VeltoTheme::warning(), QStringLiteral("doneMessage"), m_doneColumn);
    done->addWidget(m_doneMessage);
    m_output = selectable(label(bodyMedium(), VeltoTheme::textPrimary(), QStringLiteral("output"), m_doneColumn));
    done->addWidget(m_output);

    m_backBox = new BackTranslationBox;
    m_backBox->setParent(m_doneColumn);
    m_backBox->setObjectName(QStringLiteral("backTranslationBox"));
    auto* back = new QVBoxLayout(m_backBox);
    back->setContentsMargins(9, 9, 9, 9);
    back->setSpacing(5);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    m_backMark = new QLabel(m_backBox);
    titleRow->addWidget(m_backMark, 0, Qt::AlignVCenter);
    m_backTitle = label(caption2(QFont::Medium), VeltoTheme::textSecondary(), QStringLiteral("backTranslationTitle"),
                        m_backBox);
    titleRow->addWidget(m_backTitle, 1);
    back->addLayout(titleRow);
    m_backLoading = progressRow(L("Back-translating to verify meaning..."), 10, caption(),
                                QStringLiteral("backTranslating"), m_backBox);
    back->addWidget(m_backLoading);
    m_backText = selectable(label(callout(), VeltoTheme::textSecondary(), QStringLiteral("backTranslation"), m_backBox));
    back->addWidget(m_backText);
    done->addWidget(m_backBox);
    outputColumn->addWidget(m_doneColumn);
    outputColumn->addStretch(1);
    outputScroll->setWidget(outputPane);
    outputPane->setAutoFillBackground(false);
    body->addWidget(outputScroll, 1);
    column->addLayout(body, 1);
    column->addWidget(new Divider);

    // Footer.
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 10, 14, 10);
    footer->setSpacing(8);
    m_insertButton = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Insert"));
    m_insertButton->setObjectName(QStringLiteral("insertButton"));
    connect(m_insertButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.insert)
            m_actions.insert(m_model);
    });
    footer->addWidget(m_insertButton);
    // The function reads the output when it is called, so a copy gets the current text and not the
    // one present at construction. Once the model is gone it gives an empty string.
    const std::weak_ptr<ComposerModel> copied = m_model;
    m_copyButton = new CopyActionButton(L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"),
                                        CopyActionButton::Style::Bordered, callout(), [copied] {
                                            const auto model = copied.lock();
                                            return model ? model->output() : QString();
                                        });
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    footer->addWidget(m_copyButton);
    m_retranslateButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Retranslation"));
    m_retranslateButton->setObjectName(QStringLiteral("retranslateButton"));
    connect(m_retranslateButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.compose)
            m_actions.compose(m_model);
    });
    footer->addWidget(m_retranslateButton);
    // Where the buttons leave too little room the hint takes a second line, never an ellipsis.
    QLabel* hint = label(caption2(), VeltoTheme::textTertiary(), QStringLiteral("hint"), content);
    hint->setMinimumWidth(60);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hint->setText(L("↩ Insert · 1-5 switch tone · Esc to close"));
    // The spacer before the hint: the hint takes what is left and keeps to the right edge.
    footer->addWidget(hint, 1);
    column->addLayout(footer);

    shell->setContent(content);
    // With this as the receiver, Qt drops the connection when the card is destroyed, which matters
    // because the model is shared and may live longer.
    connect(m_model.get(), &ComposerModel::changed, this, &ComposerCardView::refresh);
    refresh();
}

void ComposerCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateDraft();
}

void ComposerCardView::updateDraft()
{
    // The label is as wide as the card less its padding, before it is first laid out too.
    const double available = std::max(double(m_draft->width()), width - 28);
    // Cuts from the full source, not from the text shown, so a wider label can bring back words
    // that were cut before.
    m_draft->setText(cutToLines(m_model->source(), m_draft->font(), available, draftLineLimit));
}

// Replaces the tone buttons by a set for the tones the model offers now. m_shownTones and
// m_toneButtons are filled together and stay parallel: the same index in both means the same tone,
// and refresh relies on this.
void ComposerCardView::rebuildToneBar()
{
    // A tone button's own click can change the tones offered: it goes once its click is over.
    for (VeltoButton* button : std::as_const(m_toneButtons)) {
        m_toneRow->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    // Emptied at once, so that refresh no longer styles buttons that are waiting for deletion.
    m_toneButtons.clear();
    m_shownTones = m_model->availableTones();
    for (qsizetype i = 0; i < m_shownTones.size(); ++i) {
        const Tone tone = m_shownTones.at(i);
        auto* button = new VeltoButton(HoverButtonStyle{false, 12, VeltoTheme::accent()},
                                       Lf("%1$@ %2$@", int(i + 1), tone.title()));
        button->setObjectName(QStringLiteral("tone:") + tone.rawValue());
        button->setLabelInsets(QMarginsF(8, 4, 8, 4));
        button->setFocusPolicy(Qt::NoFocus);
        // The order matters: compose is given the model, which must already hold the new tone.
        // setTone also emits changed, so refresh has marked the chosen button before compose is
        // called.
        connect(button, &QAbstractButton::clicked, this, [this, tone] {
            m_model->setTone(tone);
            if (m_actions.compose)
                m_actions.compose(m_model);
        });
        m_toneRow->addWidget(button);
        m_toneButtons.append(button);
    }
}

// Writes the whole model state into the widgets, whichever field changed. It runs once per setter
// call, so a run of setters passes through here with intermediate states. It must not call a model
// setter itself, as that would emit changed and enter it again.
void ComposerCardView::refresh()
{
    const ComposerModel& model = *m_model;
    m_targetLabel->setText(QStringLiteral("→ ") + model.targetName());
    m_pinButton->setButtonStyle(IconButtonStyle{model.isPinned(), 26, 6});
    m_pinButton->setSymbol(model.isPinned() ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pinButton->setToolTip(model.isPinned() ? L("Unpin") : L("Fixed input card"));
    updateDraft();

    if (m_shownTones != model.availableTones())
        rebuildToneBar();
    for (qsizetype i = 0; i < m_toneButtons.size(); ++i) {
        VeltoButton* button = m_toneButtons.at(i);
        const bool chosen = m_shownTones.at(i) == model.tone();
        button->setButtonStyle(HoverButtonStyle{chosen, 12, VeltoTheme::accent()});
        button->setLabelFont(caption2(chosen ? QFont::DemiBold : QFont::Normal));
        // Tones are locked while the model is writing, as are Insert and compose-again below; Copy
        // stays usable.
        button->setEnabled(!model.isWriting());
    }

    const ComposerModel::State state = model.state();
    // idle counts as working, so a new model shows the loading row before its first run begins.
    const bool working = state == ComposerModel::State::idle || state == ComposerModel::State::loading;
    m_loadingRow->setVisible(working);
    m_failedLabel->setVisible(state == ComposerModel::State::failed);
    m_failedLabel->setText(model.error().value_or(L("Failed")));
    const bool isDone = state == ComposerModel::State::done;
    m_doneColumn->setVisible(isDone);
    // An error takes precedence over a write issue. With neither, the old text stays in the label,
    // but the setVisible call below hides it.
    if (model.error()) {
        m_doneMessage->setFont(callout());
        setColour(m_doneMessage, VeltoTheme::warning());
        m_doneMessage->setText(*model.error());
    } else if (model.writeIssue()) {
        m_doneMessage->setFont(caption());
        setColour(m_doneMessage, VeltoTheme::textSecondary());
        m_doneMessage->setText(*model.writeIssue());
    }
    m_doneMessage->setVisible(model.error() || model.writeIssue());
    m_output->setText(model.output());

    const bool showsBack = model.backTranslationLoading() || model.backTranslationUnavailable()
                           || !model.backTranslation().isEmpty();
    m_backBox->setVisible(showsBack);
    m_backTitle->setText(model.backTranslationTargetName().isEmpty()
                             ? L("Back translation verification")
                             : Lf("Back translation verification · %1$@", model.backTranslationTargetName()));
    m_backLoading->setVisible(model.backTranslationLoading());
    // The loading row and the text take turns, so an older back translation is not visible while a
    // new one loads.
    m_backText->setVisible(!model.backTranslationLoading());
    m_backText->setText(model.backTranslationUnavailable() ? L("Back translation is unavailable.")
                                                           : model.backTranslation());

    // Both conditions are needed: done with an empty output leaves nothing to insert or copy, and
    // the model can hold output in another state too.
    const bool hasOutput = isDone && !model.output().isEmpty();
    m_insertButton->setEnabled(model.canInsert() && !model.isWriting() && hasOutput);
    m_copyButton->setEnabled(hasOutput);
    m_retranslateButton->setEnabled(!model.isWriting());
    // Has to come last, since setColour above just records the message's colour and this applies
    // it.
    recolour();
}

// Resolves the colour recorded on each label for the present appearance and puts it into the
// label's palette. The search is recursive and so reaches nested labels; those without the
// property, such as m_backMark, are skipped.
void ComposerCardView::recolour()
{
    for (QLabel* text : findChildren<QLabel*>()) {
        const QVariant colour = text->property(colourProperty);
        if (!colour.isValid())
            continue;
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText,
                         reinterpret_cast<const VeltoTheme::DynamicColor*>(colour.value<quintptr>())->resolve(this));
        text->setPalette(palette);
    }
    // The icon is a bitmap with its tint drawn in, so a palette cannot recolour it and it is made
    // afresh.
    m_backMark->setPixmap(VeltoSymbols::icon(QStringLiteral("arrow.uturn.backward.circle"), VeltoTheme::accent().resolve(this))
                              .pixmap(11, 11));
}

void ComposerCardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A forced or changed appearance arrives as a new palette.
    if (event->type() == QEvent::PaletteChange && !m_recolouring) {
        // recolour sets palettes itself; the flag keeps a palette change that reaches the card
        // meanwhile from starting another round.
        m_recolouring = true;
        recolour();
        m_recolouring = false;
    }
}
#include "moc_ComposerCardView.cpp"
