// The AI pane's layout: the introduction, the context card and the action bar. The conversation
// card and its composer are in AIPaneConversation.cpp.
#include "UI/Workbench/AIPane.h"

#include "App/AppSettings.h"
#include "Capture/CapturedPage.h"
#include "Platform/Pasteboard.h"
#include "Platform/Services.h"
#include "Translate/Engines/LLMCapabilityState.h"
#include "Translate/InterfaceLanguage.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

QFont calloutMedium()
{
    return VeltoTypography::systemFont(12, QFont::Medium);
}

// Resolves the colour once, at the moment of the call, and stores the result in the palette, which
// is why refreshContext calls this again on each refresh. Both roles are set because the editor
// draws its text with Text and the label draws with WindowText.
void setTextColor(QWidget* widget, const VeltoTheme::DynamicColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color.resolve(widget));
    palette.setColor(QPalette::WindowText, color.resolve(widget));
    widget->setPalette(palette);
}

} // namespace

AIPaneSurface::AIPaneSurface(const VeltoTheme::DynamicColor& fill, double cornerRadius, std::function<bool()> drawn,
                             bool clip, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_cornerRadius(cornerRadius)
    , m_drawn(std::move(drawn))
    , m_clip(clip)
{
}

void AIPaneSurface::paintEvent(QPaintEvent*)
{
    // An empty m_drawn means the surface is painted. Otherwise it is asked again at each paint, so
    // whoever changes its answer has to call update(), as refreshContext does for the context
    // card.
    if (m_drawn && !m_drawn())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The pen is one unit wide and centred on the path, so the half-unit inset keeps the whole
    // edge inside the widget. At a width of 100 the path runs from 0.5 to 99.5 and the line covers
    // 0 to 1 and 99 to 100; without the inset, half of it would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, m_fill.resolve(this));
    painter.setPen(QPen(VeltoTheme::hairline().resolve(this), 1));
    painter.drawPath(path);
}

void AIPaneSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_clip)
        return;
    // Painting a rounded shape does not stop children from drawing over its corners; a mask does.
    // It is made from the current size, so it has to be rebuilt at each resize.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// The four parts are built first, then the signals connected, then each refresh run once. That
// order matters because the refresh methods use the widgets the builders create. Control then goes
// round in one direction: a widget changes the model, the model signals, and a refresh copies the
// model back into the widgets. The model, state and settings are held by reference and must
// outlive the pane.
AIPane::AIPane(AIAssistantModel& model, AppState& state, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_state(state)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("aiPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(10);

    auto* intro = new VeltoText(
        L("Put text and pictures into the same continuous conversation to explain, summarize, polish and reply."),
        VeltoTypography::Role::Body, VeltoTheme::textSecondary(), this);
    intro->setObjectName(QStringLiteral("aiIntroduction"));
    column->addWidget(intro);
    column->addWidget(buildContextCard());
    column->addWidget(buildActionBar());
    column->addWidget(buildConversationCard(), 1);

    // The subject shows in two places: the context card, and the action bar, whose buttons and
    // counter depend on it.
    connect(&m_model, &AIAssistantModel::subjectChanged, this, [this] {
        refreshContext();
        refreshActions();
    });
    connect(&m_model, &AIAssistantModel::contextExpandedChanged, this, &AIPane::refreshContext);
    connect(&m_model, &AIAssistantModel::sendingChanged, this, [this] {
        refreshContext();
        refreshActions();
        refreshHeader();
        refreshComposer();
    });
    connect(&m_model, &AIAssistantModel::pendingAttachmentsChanged, this, [this] {
        refreshActions();
        refreshPending();
        refreshComposer();
    });
    connect(&m_model, &AIAssistantModel::messagesChanged, this, &AIPane::refreshHeader);
    connect(&m_model, &AIAssistantModel::draftChanged, this, &AIPane::refreshComposer);
    connect(&m_model, &AIAssistantModel::errorChanged, this, &AIPane::refreshComposer);
    connect(&m_settings, &AppSettings::llmCapabilityReportChanged, this, &AIPane::refreshComposer);
    connect(&m_settings, &AppSettings::openAIBaseURLChanged, this, &AIPane::refreshComposer);
    connect(&m_settings, &AppSettings::openAIModelChanged, this, &AIPane::refreshComposer);
    connect(&m_state, &AppState::mainPaneChanged, this, &AIPane::refreshComposer);
    // Whether a page exists decides if the button that loads the last crawl is enabled, and
    // refreshContext works that out.
    connect(&m_state, &AppState::pageChanged, this, &AIPane::refreshContext);

    // Signals report only later changes, while the model may already hold a conversation when the
    // pane is built. Without this first round the preview, the toggle and the counter would keep
    // the empty texts they are created with.
    refreshContext();
    refreshActions();
    refreshHeader();
    refreshPending();
    refreshComposer();
}

void AIPane::paintEvent(QPaintEvent*)
{
    // The detail column's canvas, so the pane looks the same wherever it is drawn.
    QPainter painter(this);
    painter.fillRect(rect(), VeltoTheme::canvas().resolve(this));
}

QWidget* AIPane::make(QWidget* parent)
{
    return new AIPane(AIAssistantModel::shared(), AppState::shared(), AppSettings::shared(), parent);
}

bool AIPane::visionUnsupported() const
{
    // No report counts as not unsupported: only a report that explicitly says so makes this true,
    // so a model without a test result is not treated as having failed.
    const std::optional<LLMCapabilityReport> report = m_settings.currentLLMCapabilityReport();
    return report && report->vision == LLMCapabilityState::unsupported;
}

// ---- Context card ----

QWidget* AIPane::buildContextCard()
{
    // The outer surface is drawn only while the card is closed. When open, the editor frame draws
    // its own surface, and a second one around it would put a box in a box.
    m_contextCard = new AIPaneSurface(VeltoTheme::cardSurface(), 12, [this] { return !m_model.contextExpanded(); },
                                      false, this);
    m_contextCard->setObjectName(QStringLiteral("aiContextCard"));
    auto* stack = new QVBoxLayout(m_contextCard);
    stack->setSpacing(9);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new VeltoText(L("Contextual content (optional)"), VeltoTypography::Role::CardTitle,
                                VeltoTheme::textPrimary(), m_contextCard);
    title->setObjectName(QStringLiteral("aiContextTitle"));
    // At the pane's narrowest the title takes a second line rather than being cut; the preview
    // gives up its room first.
    title->setWrapping(true);
    header->addWidget(title, 0, Qt::AlignVCenter);
    m_preview = new VeltoText(QString(), VeltoTypography::Role::Caption, VeltoTheme::textSecondary(), m_contextCard);
    m_preview->setObjectName(QStringLiteral("aiContextPreview"));
    m_preview->setWrapping(false);
    m_preview->setElideMode(Qt::ElideRight);
    // It gives up its room before anything else in the row.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_preview, 1);
    header->addSpacing(8);

    const VeltoSecondaryButtonStyle secondary{};
    m_loadCrawl = new VeltoButton(secondary, L("Load last crawl"), m_contextCard);
    m_pasteText = new VeltoButton(secondary, L("Paste text"), m_contextCard);
    m_toggle = new VeltoButton(secondary, QString(), m_contextCard);
    m_loadCrawl->setObjectName(QStringLiteral("aiLoadCrawl"));
    m_pasteText->setObjectName(QStringLiteral("aiPasteText"));
    m_toggle->setObjectName(QStringLiteral("aiContextToggle"));
    header->addWidget(m_loadCrawl);
    header->addWidget(m_pasteText);
    header->addWidget(m_toggle);
    stack->addLayout(header);

    // The page is read at the click, not when the button is built, so the latest one is used.
    // Without a page an empty text is loaded.
    connect(m_loadCrawl, &QAbstractButton::clicked, this, [this] {
        const std::optional<CapturedPage> page = m_state.page();
        m_model.loadSubject(page ? page->fullText() : QString());
    });
    connect(m_pasteText, &QAbstractButton::clicked, this, &AIPane::pasteClipboardText);
    connect(m_toggle, &QAbstractButton::clicked, this, &AIPane::toggleContext);

    m_editorFrame = new AIPaneSurface(VeltoTheme::textSurface(), 8, {}, false, m_contextCard);
    m_editorFrame->setObjectName(QStringLiteral("aiContextEditor"));
    m_editorFrame->setFixedHeight(contextEditorHeight);
    m_editor = new QPlainTextEdit(m_editorFrame);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(VeltoTypography::body());
    // The viewport would otherwise fill its square area and hide the rounded surface that the
    // frame paints behind it.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    m_editor->setTabChangesFocus(true);
    // 8 points around the text; the placeholder's 13 lie over the first line.
    m_editor->document()->setDocumentMargin(8);
    m_editorPlaceholder = new QLabel(
        L("Type or paste what you need to understand; you can also add images directly to the conversation below."),
        m_editorFrame);
    m_editorPlaceholder->setFont(VeltoTypography::body());
    m_editorPlaceholder->setWordWrap(true);
    m_editorPlaceholder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks reach the editor under it.
    m_editorPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both widgets share the single grid cell, so they overlap. The placeholder was created after
    // the editor and therefore lies on top of it.
    auto* editorLayout = new QGridLayout(m_editorFrame);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(m_editor, 0, 0);
    editorLayout->addWidget(m_editorPlaceholder, 0, 0);
    m_editorPlaceholder->setContentsMargins(13, 13, 13, 13);
    stack->addWidget(m_editorFrame);

    // Typing goes to the model, whose subjectChanged then runs refreshContext; that finds both
    // texts equal and leaves the editor alone. The comparison here likewise avoids a write when
    // textChanged fires without a difference from the model.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        if (text != m_model.subject())
            m_model.setSubject(text);
    });

    // The animation drives nothing but the frame's height. When it ends, refreshContext settles
    // the final state: after closing, the frame is hidden and gets its full height back, ready for
    // the next opening.
    m_contextAnimation = new QVariantAnimation(this);
    m_contextAnimation->setDuration(contextAnimationMs);
    m_contextAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_contextAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_editorFrame->setFixedHeight(value.toInt()); });
    connect(m_contextAnimation, &QVariantAnimation::finished, this, &AIPane::refreshContext);
    return m_contextCard;
}

void AIPane::toggleContext()
{
    const bool opening = !m_model.contextExpanded();
    m_model.setContextExpanded(opening);
    m_contextAnimation->stop();
    // Changing the model above can run refreshContext at once, which hides the frame on closing
    // when no animation is running. It is shown again here so the shrinking can be seen: from 68
    // to 0 in 180 ms, after which the finished handler hides it.
    m_editorFrame->setVisible(true);
    m_contextAnimation->setStartValue(opening ? 0 : contextEditorHeight);
    m_contextAnimation->setEndValue(opening ? contextEditorHeight : 0);
    m_contextAnimation->start();
}

void AIPane::refreshContext()
{
    const bool open = m_model.contextExpanded();
    const bool sending = m_model.sending();
    // The margins follow the surface: 12 points inside the visible box when closed, none when open
    // and nothing is drawn around the content. The repaint is needed because the surface consults
    // contextExpanded only while painting.
    m_contextCard->layout()->setContentsMargins(open ? QMargins() : QMargins(12, 12, 12, 12));
    m_contextCard->update();

    // The preview is a single line, so line breaks become spaces. The pair is replaced first, so
    // "a\r\nb" gives one space and not two. Trimming beforehand makes a subject of nothing but
    // white space show the hint.
    QString preview = m_model.subject().trimmed();
    preview.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029), QChar(0x0085), QChar(0x000B),
                            QChar(0x000C)})
        preview.replace(lineBreak, QLatin1Char(' '));
    m_preview->setText(preview.isEmpty() ? L("Not set, you can chat directly with pictures or questions") : preview);
    m_preview->setVisible(!open);
    m_loadCrawl->setVisible(open);
    m_pasteText->setVisible(open);
    m_loadCrawl->setEnabled(m_state.page().has_value() && !sending);
    m_pasteText->setEnabled(!sending);
    m_toggle->setText(open ? L("Collapse") : L("Edit context"));
    m_toggle->setSymbol(open ? QStringLiteral("chevron.up") : QStringLiteral("square.and.pencil"));
    m_toggle->setEnabled(!sending);

    // A running animation owns the frame's height and visibility. A refresh in the middle of it,
    // for example from a changed page, would otherwise make the frame jump to its end state.
    if (m_contextAnimation->state() != QAbstractAnimation::Running) {
        m_editorFrame->setVisible(open);
        m_editorFrame->setFixedHeight(contextEditorHeight);
    }
    // Setting the text resets the cursor and the undo history, so it is done only when the model's
    // text differs, as after a paste or a loaded crawl. The blocker keeps that change from being
    // written back to the model through textChanged.
    if (m_editor->toPlainText() != m_model.subject()) {
        const QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(m_model.subject());
    }
    m_editor->setEnabled(!sending);
    // Tests for empty without trimming, because the label lies over the first line: even a single
    // typed space has to remove it.
    m_editorPlaceholder->setVisible(m_model.subject().isEmpty());
    setTextColor(m_editor, VeltoTheme::textPrimary());
    setTextColor(m_editorPlaceholder, VeltoTheme::textTertiary());
}

// ---- Action bar ----

QWidget* AIPane::buildActionBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("aiActionBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    // Each button captures its own action by value and sends it with the settings. The buttons are
    // kept in m_actions so that refreshActions can enable them together.
    for (AIAssistantModel::Action action : AIAssistantModel::allActions()) {
        HoverButtonStyle style;
        style.selected = true;
        style.cornerRadius = 16;
        style.tint = VeltoTheme::accent();
        auto* button = new VeltoButton(style, AIAssistantModel::title(action), buttons);
        button->setObjectName(QStringLiteral("aiAction_") + AIAssistantModel::rawValue(action));
        button->setLabelFont(calloutMedium());
        button->setLabelInsets(QMarginsF(12, 6, 12, 6));
        connect(button, &QAbstractButton::clicked, this, [this, action] { m_model.send(action, m_settings); });
        buttonRow->addWidget(button);
        m_actions.append(button);
    }
    buttonRow->addStretch(1);

    auto* scroller = new QScrollArea(bar);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row fills the viewport when there is room, with the stretch keeping the buttons to the
    // left, and scrolls sideways without a visible bar when there is not.
    scroller->setWidgetResizable(true);
    scroller->setWidget(buttons);
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the background filling of its widget on.
    buttons->setAutoFillBackground(false);
    // Taken from the finished row, so it must follow the loop that adds the buttons. With the
    // vertical bar off, a lower height would cut them.
    scroller->setFixedHeight(buttons->sizeHint().height());
    scroller->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(scroller, 1);

    m_counter = new VeltoText(QString(), VeltoTypography::Role::Caption, VeltoTheme::textSecondary(), bar);
    m_counter->setObjectName(QStringLiteral("aiContextCounter"));
    m_counter->setWrapping(false);
    m_counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(m_counter);
    return bar;
}

void AIPane::refreshActions()
{
    // A waiting picture is enough for an action even without a context. White space alone is not:
    // a subject of three spaces leaves the buttons disabled unless a picture waits.
    const bool usable = !m_model.sending()
                        && (!m_model.subject().trimmed().isEmpty() || !m_model.pendingAttachments().isEmpty());
    for (VeltoButton* button : m_actions)
        button->setEnabled(usable);
    const QString& subject = m_model.subject();
    m_counter->setText(subject.isEmpty() ? L("You can directly upload pictures to ask questions")
                                         : Lf("Context: %1$@ word", Graphemes::count(subject)));
    // The counter's width is fixed to its size hint, so the row has to ask again once the text
    // changes.
    m_counter->updateGeometry();
}
void AIPane::pasteClipboardText()
{
    Platform::Pasteboard* pasteboard = Platform::Services::get<Platform::Pasteboard>();
    if (!pasteboard) {
        m_model.loadSubject(QString());
        return;
    }
    // Fetched off this thread and cut at the context's limit before the editor sees any of it:
    // ten megabytes of text would otherwise be laid out, and counted, on every change.
    const QFuture<Platform::PasteboardFetch> fetch = pasteboard->fetch(
        QString::fromLatin1(Platform::Pasteboard::plainTextType),
        Platform::textLimitGuard(AIAssistantModel::subjectCharacterLimit));
    // Shared by the immediate and the delayed path below. Missing data becomes an empty text. With
    // 200001 characters the first 200000 are loaded and the notice is set; it comes after the load
    // so that it stands whatever the load does to the error.
    const auto apply = [this](const Platform::PasteboardFetch& result) {
        QString text = result.data ? QString::fromUtf8(*result.data) : QString();
        const bool cut = Graphemes::exceeds(text, AIAssistantModel::subjectCharacterLimit);
        if (cut)
            text = Graphemes::prefix(text, AIAssistantModel::subjectCharacterLimit);
        m_model.loadSubject(text);
        if (cut) {
            m_model.setError(Lf("The clipboard text is longer than %1$@ characters; only its beginning was pasted.",
                                QString::number(AIAssistantModel::subjectCharacterLimit)));
        }
    };
    // A fetch that is already done is applied within the click, without a watcher or a trip
    // through the event loop.
    if (fetch.isFinished()) {
        apply(fetch.result());
        return;
    }
    m_pasteText->setEnabled(false);
    // The watcher is a child of the pane and the pane is the connection's context, so if the pane
    // goes first, the handler does not run on a destroyed object. The signal is connected before
    // setFuture so that a fetch finishing in between is not missed. Reading the result after
    // deleteLater works because the deletion waits for the event loop.
    auto* watcher = new QFutureWatcher<Platform::PasteboardFetch>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, apply] {
        watcher->deleteLater();
        m_pasteText->setEnabled(!m_model.sending());
        apply(watcher->result());
    });
    watcher->setFuture(fetch);
}

#include "moc_AIPane.cpp"
