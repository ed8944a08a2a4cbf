/*
 * Builds the live subtitles page: a scrolling column with a status card, a minutes card and a
 * record card, all showing the state of one captions controller. Data runs in a circle: widgets
 * call the controller's setters, its change signals come back to refresh, refreshMinutes or
 * refreshLines, and these write the new state into the widgets with signals blocked where a write
 * could echo. Width-dependent rows exist twice, as a wide and a stacked arrangement, with the
 * copies of each control kept in lists in the order the arrangements are added. The cards must be
 * built before the first refresh, because the refresh methods use their widgets unchecked. The
 * minutes, issue and line parts are rebuilt only when their shape or content calls for it, so text
 * being streamed does not recreate widgets.
 */
#include "UI/Captions/LivePane.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Platform/PrivacyAccess.h"
#include "UI/Captions/CaptionWindow.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoSymbolLabel.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

using Controller = LiveCaptionsController;
using Line = Controller::Line;
using State = Line::State;
using Role = VeltoTypography::Role;

// The layout is installed on the owner by its constructor, so call this once per widget. Margins
// start at zero; callers that want padding set it on the returned layout.
QVBoxLayout* columnOf(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The horizontal twin of columnOf, with the same rule of one call per owner.
QHBoxLayout* rowOf(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The text has no parent yet; it gets one when a caller adds it to the layout of a widget. Pass
// false for wrapping where a row must keep the text on a single line.
VeltoText* label(const QString& text, Role role, const VeltoTheme::DynamicColor& color, bool wrapping = true)
{
    auto* view = new VeltoText(text, role, color);
    view->setWrapping(wrapping);
    return view;
}

// Texts the user can select and copy.
CardParts::Text* selectable(const QString& text, Role role, const VeltoTheme::DynamicColor& color)
{
    return new CardParts::Text(text, VeltoTypography::font(role), color);
}

// The two styles are different types, so each branch constructs its own button; the true in each
// style selects the compact form.
VeltoButton* compactButton(bool primary, const QString& title)
{
    auto* button = primary ? new VeltoButton(VeltoPrimaryButtonStyle{true}, title)
                           : new VeltoButton(VeltoSecondaryButtonStyle{true}, title);
    // With a fixed policy the button takes exactly its size hint. Code that changes the title
    // later therefore also calls updateGeometry, as refresh does, so that the layout asks for the
    // new size.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// A borderless text button in the caption font and the accent colour.
class LinkButton final : public QAbstractButton {
public:
    explicit LinkButton(const QString& title)
    {
        setText(title);
        setFont(VeltoTypography::caption());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The 4 extra pixels leave 2 on each side of the centred text. A title 60 wide in a font 14
    // high gives 64 by 18.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()) + 4, metrics.height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor ink = VeltoTheme::accent().resolve(this);
        // Disabled is tested before pressed, so a disabled link is drawn at half opacity whatever
        // its down state.
        if (!isEnabled())
            ink = VeltoTheme::withOpacity(ink, 0.5);
        else if (isDown())
            ink = VeltoTheme::withOpacity(ink, 0.7);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QAbstractButton* linkButton(const QString& title)
{
    return new LinkButton(title);
}

// The caller hands the spacer to a layout with addItem, which takes ownership. The number is the
// preferred width that counts in the row's size hint; the expanding policy lets the spacer take up
// what is left over.
QSpacerItem* flexibleSpace(int minimum)
{
    return new QSpacerItem(minimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// A rounded box filled with a colour and outlined inside its edge (the same-language and issue
// boxes).
class TintedBox final : public QWidget {
public:
    // The colours are kept unresolved and turned into real ones in paintEvent, so a repaint after
    // a theme change picks up the new values.
    TintedBox(VeltoTheme::DynamicColor fill, double fillOpacity, VeltoTheme::DynamicColor edge, double edgeOpacity)
        : m_fill(std::move(fill))
        , m_fillOpacity(fillOpacity)
        , m_edge(std::move(edge))
        , m_edgeOpacity(edgeOpacity)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        // Fill and outline use the same radius of 10, so the 1 pixel edge follows the corner of
        // the fill. Child widgets paint after their parent and so lie on top of both.
        painter.fillPath(RoundedShape::continuous(box, 10), VeltoTheme::withOpacity(m_fill.resolve(this), m_fillOpacity));
        RoundedShape::drawInsideStroke(painter, box, 10, 1, VeltoTheme::withOpacity(m_edge.resolve(this), m_edgeOpacity));
    }

private:
    VeltoTheme::DynamicColor m_fill;
    double m_fillOpacity;
    VeltoTheme::DynamicColor m_edge;
    double m_edgeOpacity;
};

// A hairline across the record, under each line.
class Hairline final : public QWidget {
public:
    Hairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), 0.65));
    }
};

// A switch after its label; a click on the label flips it too.
class ToggleRow final : public QWidget {
public:
    // Adding the switch to the row's layout makes the row its parent, so the stored pointer stays
    // good for the row's lifetime. Callers may keep their own pointer to the switch, as the drag
    // toggles do.
    explicit ToggleRow(VeltoSwitch* toggle)
        : m_switch(toggle)
    {
        QHBoxLayout* row = rowOf(this, 8);
        VeltoText* text = label(toggle->text(), Role::Body, VeltoTheme::textPrimary(), false);
        // Without this the text itself would be the target of the mouse, and the row's release
        // handler would not be reached directly from a click on the label.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text, 0, Qt::AlignVCenter);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Releasing outside the row cancels the click, as with an ordinary button. Going through
        // click makes the switch emit toggled just as a direct click on it does, so one handler
        // serves both.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_switch->isEnabled())
            m_switch->click();
    }

private:
    VeltoSwitch* m_switch;
};

// Takes every item out of a layout; the widgets go at once from the screen and later from memory.
void clearLayout(QLayout* layout)
{
    // takeAt gives up ownership of the item and returns null once the layout is empty, which ends
    // the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion is delayed because a rebuild can start inside a click on one of these very
            // widgets: a retry button changes the controller, whose signal clears the layout
            // holding the button. Deleting at once would destroy the sender while its signal is
            // still being delivered.
            widget->deleteLater();
        }
        delete item;
    }
}

// Returns a reference, so setSaveChooser can assign through it. While the function held here is
// empty, exportMinutes falls back to the file dialog.
LivePane::SaveChooser& saveChooser()
{
    static LivePane::SaveChooser chooser;
    return chooser;
}

// Works like saveChooser: empty until setSettingsAvailability stores a function, and
// canOpenSettings tests for that.
LivePane::SettingsAvailability& settingsAvailability()
{
    static LivePane::SettingsAvailability availability;
    return availability;
}

// Its own window, not a sheet: the pane stays usable while it is open.
void chooseWithDialog(QWidget* parent, const QString& suggestedName, std::function<void(std::optional<QString>)> done)
{
    // The dialog has no parent, so it can outlive the pane. It deletes itself on close, and the
    // callback handed in must cope with a pane that is gone, which exportMinutes does with a
    // QPointer.
    auto* dialog = new QFileDialog(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(L("Markdown") + QStringLiteral(" (*.md)"));
    // A name typed without an extension gets one, so "notes" is saved as "notes.md".
    dialog->setDefaultSuffix(QStringLiteral("md"));
    dialog->selectFile(suggestedName);
    // The finished signal comes for acceptance and for cancelling alike, so the callback also
    // hears about a cancel, as an empty optional. An accepted dialog without a usable path is
    // reported the same way.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty())
            done(files.first());
        else
            done(std::nullopt);
    });
    // Lines up the centre of the dialog with the centre of the window that holds the pane. With a
    // window centred at 800, 500 and a dialog of 600 by 400, whose own centre is 299, 199, the
    // dialog moves to 501, 301.
    if (parent)
        dialog->move(parent->window()->geometry().center() - dialog->rect().center());
    dialog->show();
}

} // namespace

// One line of the record, kept for as long as its line is. A change of the line's text or
// state goes into the texts shown; the row's parts are built again only when the line changes
// shape (a translation that differs from the source, a status, a retry).
class LivePane::LineRow final : public QWidget {
public:
    // The hairline is created without a parent and is not put into the row's own layout.
    // refreshLines inserts it into the record's column, which gives it its parent, and removes it
    // together with the row.
    explicit LineRow(std::function<void()> retry)
        : m_retry(std::move(retry))
        , m_hairline(new Hairline)
    {
        setObjectName(QStringLiteral("liveLineRow"));
        m_column = columnOf(this, 5);
    }

    // Placed under the row in the record's column, and taken out with it.
    QWidget* hairline() const { return m_hairline; }

    // Brings the row up to date with its line in three steps: return if nothing changed, rebuild
    // if the shape changed, then fill the texts. A partial result growing from "Hel" to "Hello"
    // keeps the shape, so it costs one new text and no new widgets.
    void present(const Line& line)
    {
        if (m_shown && *m_shown == line)
            return;
        const Shape shape = shapeOf(line);
        // The test for a first call is needed because a plain source-only line has the same
        // all-false shape as the default m_shape. Without it build would be skipped and the text
        // pointers below would still be null.
        if (!m_shown || shape != m_shape)
            build(shape);
        const QString spoken = line.sourceLanguage.displayName();
        // A source-only line names just the spoken language; other lines show the pair, such as
        // "English → Japanese".
        m_languages->setFullText(line.state == State::sourceOnly
                                     ? Lf("%1$@ · Original subtitles", spoken)
                                     : spoken + QStringLiteral(" → ") + line.targetLanguage.displayName());
        m_source->setFullText(line.source);
        // These pointers are set only when the shape includes the part, so a null here means that
        // the line has no translation or status to show.
        if (m_translation)
            m_translation->setFullText(line.translation);
        if (m_status)
            m_status->setFullText(line.status());
        // Stored last, since the comparison at the top must describe what the widgets really show.
        m_shown = line;
    }

private:
    // The facts that decide which widgets a row has. Equality is compared member by member, so a
    // new optional part of the row needs its own member here to trigger a rebuild.
    struct Shape {
        bool translated = false;
        bool status = false;
        bool retry = false;
        bool operator==(const Shape&) const = default;
    };

    // Derives the widgets a line needs from its content. A failed line with a status text and no
    // translation gives a status and a retry but no translated part; a source-only line gets no
    // status even if it has a status text.
    static Shape shapeOf(const Line& line)
    {
        const bool status = line.state != State::sourceOnly && !line.status().isEmpty();
        // A translation identical to the source is treated as none, so the same sentence is not
        // printed twice. Retry requires a status because its button sits in the status row.
        return Shape{!line.translation.isEmpty() && line.translation != line.source, status,
                     status && (line.state == State::failed || line.state == State::paused)};
    }

    // Creates the texts empty; present fills them right afterwards. Every optional pointer is
    // reset on each build, since the widget it pointed to has just been scheduled for deletion.
    void build(const Shape& shape)
    {
        clearLayout(m_column);
        m_shape = shape;
        m_languages = selectable(QString(), Role::Caption, VeltoTheme::textSecondary());
        m_column->addWidget(m_languages);
        // When a translation is shown the source steps back to the secondary colour and the
        // translation gets the primary one; without a translation the source is the main text.
        m_source = selectable(QString(), Role::Body, shape.translated ? VeltoTheme::textSecondary() : VeltoTheme::textPrimary());
        m_column->addWidget(m_source);
        m_translation = nullptr;
        if (shape.translated) {
            m_translation = selectable(QString(), Role::BodyMedium, VeltoTheme::textPrimary());
            m_column->addWidget(m_translation);
        }
        m_status = nullptr;
        if (!shape.status)
            return;
        auto* statusRow = new QWidget;
        QHBoxLayout* layout = rowOf(statusRow, 8);
        m_status = selectable(QString(), Role::Caption, VeltoTheme::textSecondary());
        m_status->setWordWrap(false);
        layout->addWidget(m_status, 0, Qt::AlignVCenter);
        if (shape.retry) {
            QAbstractButton* retry = linkButton(L("Retry translation"));
            retry->setObjectName(QStringLiteral("liveRetryButton"));
            // Runs the callback from refreshLines, which asks the controller to translate this
            // row's line again. The row is the context object, so the connection ends with it.
            connect(retry, &QAbstractButton::clicked, this, [this] { m_retry(); });
            layout->addWidget(retry, 0, Qt::AlignVCenter);
        }
        layout->addStretch(1);
        m_column->addWidget(statusRow);
    }

    std::function<void()> m_retry;
    QWidget* m_hairline;
    QVBoxLayout* m_column = nullptr;
    std::optional<Line> m_shown;
    Shape m_shape;
    CardParts::Text* m_languages = nullptr;
    CardParts::Text* m_source = nullptr;
    CardParts::Text* m_translation = nullptr;
    CardParts::Text* m_status = nullptr;
};

// ---- Statics

void LivePane::setSaveChooser(SaveChooser chooser)
{
    saveChooser() = std::move(chooser);
}

// Replaces the built-in decision of canOpenSettings for every pane; storing an empty function
// brings the built-in decision back.
void LivePane::setSettingsAvailability(SettingsAvailability availability)
{
    settingsAvailability() = std::move(availability);
}

// Tells whether a settings button would lead anywhere. A stored function decides alone; otherwise
// only the sound input and microphone panes can qualify, and only if the platform has a command
// for its sound settings. refreshIssue leaves out the button when this is false.
bool LivePane::canOpenSettings(Permissions::SettingsPane pane)
{
    if (settingsAvailability())
        return settingsAvailability()(pane);
    // This desktop has its sound settings and nothing for dictation, speech recognition or
    // screen recording, which need no permission here.
    return (pane == Permissions::SettingsPane::soundInput || pane == Permissions::SettingsPane::microphone)
           && Platform::soundSettingsCommand().has_value();
}

// Registers factories and creates no pane itself: the lambda runs when the workbench asks for its
// live pane. Window and pane both work with the shared controller.
void LivePane::install()
{
    LiveCaptionsController::shared().setWindowFactory(CaptionWindow::factory());
    WorkbenchPanes::setPaneFactory(AppState::MainPane::live, [](QWidget* parent) -> QWidget* {
        return new LivePane(LiveCaptionsController::shared(), parent);
    });
}

// The list is built once and keeps its labels untranslated; they go through L when the pickers are
// filled. The locale string is the value stored in the picker and passed to the controller.
const QList<LivePane::SpeechLocale>& LivePane::speechLocales()
{
    static const QList<SpeechLocale> locales{
        {LN("English"), "en-US"}, {LN("Mandarin"), "zh-CN"}, {LN("Japanese"), "ja-JP"},
        {LN("Korean"), "ko-KR"},  {LN("French"), "fr-FR"},
    };
    return locales;
}

// Picks a subtitle language that differs from the spoken one. The user's own target wins if it is
// known and is not the spoken language. Otherwise English speech gets zh-Hans and other speech
// gets en: spoken ja with user target ja gives en, and spoken en with an empty target gives
// zh-Hans.
QString LivePane::suggestedTargetCode(const QString& sourceLocale, const QString& userTarget)
{
    if (!userTarget.isEmpty() && TargetLanguage::find(userTarget)
        && Controller::language(sourceLocale).code != userTarget)
        return userTarget;
    return Controller::language(sourceLocale).code == QLatin1String("en") ? QStringLiteral("zh-Hans")
                                                                          : QStringLiteral("en");
}

// Puts the summary under a first-level heading with a blank line between them and ends the file
// with a newline. An empty summary still yields the heading.
QString LivePane::minutesFileText(const QString& summary)
{
    return QStringLiteral("# ") + L("Meeting minutes") + QStringLiteral("\n\n") + summary + QStringLiteral("\n");
}

// ---- Building

LivePane::LivePane(Controller& captions, QWidget* parent)
    : QWidget(parent)
    , m_captions(captions)
{
    setObjectName(QStringLiteral("livePane"));
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("livePage"));
    m_pageColumn = columnOf(m_page, 18);
    m_pageColumn->setContentsMargins(24, 16, 24, 16);

    m_pageColumn->addWidget(new WorkspaceHeading(
        QStringLiteral("LIVE CAPTIONS · PREVIEW"), L("Live subtitles"),
        L("Local speech recognition and bilingual subtitles, supporting microphone and system sound collection.")));

    auto* statusContent = new QWidget;
    QVBoxLayout* statusColumn = columnOf(statusContent, 14);
    buildStatusCard(statusColumn);
    m_pageColumn->addWidget(veltoCard(statusContent, 16, 12));

    auto* minutesContent = new QWidget;
    // The minutes column stays empty here; refreshMinutes fills it, and replaces its content
    // later. The card itself is kept so that it can be shown and hidden as a whole.
    m_minutesColumn = columnOf(minutesContent, 12);
    m_minutesCard = veltoCard(minutesContent, 16, 12);
    m_minutesCard->setObjectName(QStringLiteral("liveMinutesCard"));
    m_pageColumn->addWidget(m_minutesCard);

    auto* recordContent = new QWidget;
    QVBoxLayout* recordColumn = columnOf(recordContent, 12);
    buildRecordCard(recordColumn);
    m_pageColumn->addWidget(veltoCard(recordContent, 16, 12));
    // Takes up the spare height, so that cards on a short page keep to the top instead of being
    // stretched.
    m_pageColumn->addStretch(1);

    auto* scroll = new QScrollArea(this);
    // The page follows the width of the viewport instead of keeping its own. Since the horizontal
    // bar is off, that is what makes narrow windows reach the stacked arrangements.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A permanent vertical bar keeps the content width from jumping when the record grows past the
    // window height, which could otherwise flip a row between its arrangements.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(m_page);
    columnOf(this, 0)->addWidget(scroll);

    // The braced list needs all its signals to have one pointer type. A signal with other
    // parameters has to be connected on its own.
    for (auto signal : {&Controller::isRunningChanged, &Controller::isStartingChanged, &Controller::sourceLocaleChanged,
                        &Controller::targetLanguageCodeChanged, &Controller::autoSummarizeOnStopChanged,
                        &Controller::audioSourceChanged, &Controller::captionFontSizeChanged,
                        &Controller::captionDraggableChanged, &Controller::issueChanged})
        connect(&captions, signal, this, &LivePane::refresh);
    // These change often while a summary is streamed, so they reach only the minutes card and
    // leave the pickers and switches alone.
    for (auto signal : {&Controller::summaryStateChanged, &Controller::summaryTextChanged,
                        &Controller::summaryErrorChanged})
        connect(&captions, signal, this, &LivePane::refreshMinutes);
    connect(&captions, &Controller::linesChanged, this, &LivePane::refreshLines);
    // Signals report only later changes, while captions may already be running with lines when the
    // pane is created. Both calls bring the fresh widgets to the current state.
    refreshLines();
    refresh();
}

LivePane::~LivePane() = default;

// Creates the widgets of the card from top to bottom, mostly without state: titles that vary start
// empty, and refresh fills them and decides which boxes are visible.
void LivePane::buildStatusCard(QVBoxLayout* column)
{
    // 1. Header.
    auto* header = new QWidget;
    QHBoxLayout* headerRow = rowOf(header, 8);
    m_spinner = new CardParts::Spinner(16);
    headerRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_statusTitle = label(QString(), Role::CardTitle, VeltoTheme::textPrimary());
    // Two fixed icons share one place in the header. refresh shows the waveform while there is no
    // issue and the warning when there is one.
    m_waveformIcon = new CardParts::Symbol(QStringLiteral("waveform"), VeltoTypography::cardTitle(), VeltoTheme::textPrimary());
    m_issueIcon = new CardParts::Symbol(QStringLiteral("exclamationmark.circle.fill"), VeltoTypography::cardTitle(),
                                        VeltoTheme::warning());
    headerRow->addWidget(m_waveformIcon, 0, Qt::AlignVCenter);
    headerRow->addWidget(m_issueIcon, 0, Qt::AlignVCenter);
    headerRow->addWidget(m_statusTitle, 1, Qt::AlignVCenter);
    headerRow->addItem(flexibleSpace(8));
    m_actionButton = compactButton(true, QString());
    m_actionButton->setObjectName(QStringLiteral("liveActionButton"));
    // One button both starts and stops: the controller decides which, and its actionTitle supplies
    // the matching text.
    connect(m_actionButton, &QAbstractButton::clicked, this, [this] { m_captions.toggle(); });
    headerRow->addWidget(m_actionButton, 0, Qt::AlignVCenter);
    column->addWidget(header);

    // 2. Sources and languages.
    const auto picker = [this](const QString& title, QList<QComboBox*>& into, int width) {
        // Makes a titled combo box, appends it to the given list and returns the pair as one
        // widget. The box is still empty; fillPickers adds the entries.
        auto* box = new QWidget;
        QHBoxLayout* row = rowOf(box, 6);
        row->addWidget(label(title, Role::Body, VeltoTheme::textPrimary(), false));
        auto* combo = new QComboBox;
        combo->setFont(VeltoTypography::body());
        combo->setAccessibleName(title);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        row->addWidget(combo);
        // A width of 0 leaves the pair at its natural size. The audio picker passes 210 and so
        // keeps its width in both arrangements.
        if (width > 0)
            box->setFixedWidth(width);
        into.append(combo);
        return box;
    };
    // Fills and connects the three pickers made most recently. It must run once after each group
    // of three picker calls, because it finds them as the last entries of their lists; a second
    // call in a row would add every entry twice.
    const auto fillPickers = [this] {
        QComboBox* audio = m_audioPickers.last();
        for (const Controller::AudioSource& source : Controller::AudioSource::allCases())
            audio->addItem(source.title(), source.rawValue());
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // refresh can select an entry without this handler running.
        connect(audio, &QComboBox::activated, this, [this, audio](int index) {
            // The item data is the stored form of the source. A string that matches no source
            // yields an empty optional and changes nothing.
            if (const auto source = Controller::AudioSource::fromStored(audio->itemData(index).toString()))
                m_captions.setAudioSource(*source);
        });
        QComboBox* locale = m_localePickers.last();
        for (const SpeechLocale& entry : speechLocales())
            locale->addItem(L(entry.label), QString::fromLatin1(entry.locale));
        connect(locale, &QComboBox::activated, this,
                [this, locale](int index) { m_captions.setSourceLocale(locale->itemData(index).toString()); });
        QComboBox* target = m_targetPickers.last();
        // The language code is the item data, which refresh later searches with findData to select
        // the current entry. The displayed name plays no part in that.
        for (const TargetLanguage& language : TargetLanguage::catalog())
            target->addItem(language.displayName(), language.code);
        connect(target, &QComboBox::activated, this,
                [this, target](int index) { m_captions.setTargetLanguageCode(target->itemData(index).toString()); });
    };
    // A widget can have only one parent, so the wide and the stacked form each get their own
    // pickers. Adding the wide form first makes it arrangement 0, matching the first entry in each
    // picker list; shown depends on this.
    m_sourceRow = new FirstFitLayout;
    {
        auto* wide = new QWidget;
        QHBoxLayout* row = rowOf(wide, 14);
        row->addWidget(picker(L("Audio source"), m_audioPickers, 210), 0, Qt::AlignVCenter);
        row->addWidget(picker(L("Phonetic language"), m_localePickers, 0), 0, Qt::AlignVCenter);
        row->addWidget(picker(L("Subtitle language"), m_targetPickers, 0), 0, Qt::AlignVCenter);
        row->addStretch(1);
        fillPickers();
        m_sourceRow->addArrangement(wide);
    }
    {
        auto* stacked = new QWidget;
        QVBoxLayout* stack = columnOf(stacked, 10);
        stack->addWidget(picker(L("Audio source"), m_audioPickers, 210), 0, Qt::AlignLeft);
        auto* languages = new QWidget;
        QHBoxLayout* row = rowOf(languages, 12);
        row->addWidget(picker(L("Phonetic language"), m_localePickers, 0));
        row->addWidget(picker(L("Subtitle language"), m_targetPickers, 0));
        row->addStretch(1);
        stack->addWidget(languages);
        fillPickers();
        m_sourceRow->addArrangement(stacked);
    }
    column->addWidget(m_sourceRow);

    // 3. The caption bar.
    const auto fontControl = [this] {
        auto* box = new QWidget;
        QHBoxLayout* row = rowOf(box, 8);
        row->addWidget(label(L("Floating font size"), Role::Body, VeltoTheme::textPrimary(), false), 0, Qt::AlignVCenter);
        QVariantList sizes;
        for (const Controller::CaptionFontSize& size : Controller::CaptionFontSize::allCases())
            sizes << size.rawValue();
        auto* control = new VeltoSegmentedControl(
            sizes, m_captions.captionFontSize().rawValue(),
            [](const QVariant& value) {
                // The control knows its sizes only as raw values, so each one is turned back into
                // a size to obtain its title. A value that cannot be turned back is labelled as
                // medium.
                return Controller::CaptionFontSize::fromStored(value.toString())
                    .value_or(Controller::CaptionFontSize(Controller::CaptionFontSize::medium))
                    .title();
            },
            true, false);
        control->setAccessibleName(L("Floating font size"));
        // The copy in the other arrangement is not touched here; it follows when the controller's
        // signal runs refresh.
        connect(control, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
            if (const auto size = Controller::CaptionFontSize::fromStored(value.toString()))
                m_captions.setCaptionFontSize(*size);
        });
        row->addWidget(control, 0, Qt::AlignVCenter);
        m_fontControls.append(control);
        return box;
    };
    const auto dragToggle = [this] {
        auto* toggle = new VeltoSwitch(L("Allow dragging of subtitle bar position"));
        // toggled is also emitted when code changes the switch. refresh blocks that, and the
        // comparison is a second stop that keeps an unchanged value from being written back to the
        // controller.
        connect(toggle, &QAbstractButton::toggled, this, [this](bool on) {
            if (m_captions.captionDraggable() != on)
                m_captions.setCaptionDraggable(on);
        });
        m_dragToggles.append(toggle);
        return new ToggleRow(toggle);
    };
    // Both links call the same method and hold no state, so refresh has nothing to update in them.
    const auto resetButton = [this] {
        QAbstractButton* button = linkButton(L("Reset position"));
        connect(button, &QAbstractButton::clicked, this, &LivePane::resetPosition);
        m_resetButtons.append(button);
        return button;
    };
    m_barRow = new FirstFitLayout;
    {
        auto* wide = new QWidget;
        QHBoxLayout* row = rowOf(wide, 16);
        row->addWidget(fontControl(), 0, Qt::AlignVCenter);
        row->addWidget(dragToggle(), 0, Qt::AlignVCenter);
        row->addWidget(resetButton(), 0, Qt::AlignVCenter);
        row->addItem(flexibleSpace(4));
        m_barRow->addArrangement(wide);
    }
    {
        auto* stacked = new QWidget;
        QVBoxLayout* stack = columnOf(stacked, 10);
        stack->addWidget(fontControl(), 0, Qt::AlignLeft);
        auto* rest = new QWidget;
        QHBoxLayout* row = rowOf(rest, 12);
        row->addWidget(dragToggle(), 0, Qt::AlignVCenter);
        row->addWidget(resetButton(), 0, Qt::AlignVCenter);
        row->addStretch(1);
        stack->addWidget(rest);
        m_barRow->addArrangement(stacked);
    }
    column->addWidget(m_barRow);

    // 4. Minutes after a stop.
    m_autoSummary = new VeltoSwitch(L("Automatically summarize after stopping subtitles"));
    // There is a single copy of this switch, outside the two-form rows, so it is kept as a plain
    // member instead of in a list.
    connect(m_autoSummary, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_captions.autoSummarizeOnStop() != on)
            m_captions.setAutoSummarizeOnStop(on);
    });
    column->addWidget(new ToggleRow(m_autoSummary), 0, Qt::AlignLeft);

    // 5. Which speech language to pick.
    column->addWidget(label(L("The voice language must be consistent with the actual speech: when speaking Chinese, "
                              "please select \"Mandarin\", and when listening to English, please select \"English\"."),
                            Role::Caption, VeltoTheme::textSecondary()));

    // 6. Same language.
    auto* sameBox = new TintedBox(VeltoTheme::accentSoft(), 1.0, VeltoTheme::accent(), 0.22);
    m_sameLanguageBox = sameBox;
    m_sameLanguageBox->setObjectName(QStringLiteral("liveSameLanguageBox"));
    QVBoxLayout* sameColumn = columnOf(sameBox, 0);
    sameColumn->setContentsMargins(12, 12, 12, 12);
    // Makes an empty message next to an info symbol and records the text in m_sameLanguageTexts,
    // where refresh writes the wording for both arrangements.
    const auto sameInfo = [this] {
        VeltoText* text = label(QString(), Role::Body, VeltoTheme::textPrimary());
        m_sameLanguageTexts.append(text);
        return new VeltoSymbolLabel(QStringLiteral("info.circle.fill"), text, VeltoTheme::accent());
    };
    const auto suggested = [this] {
        VeltoButton* button = compactButton(false, QString());
        connect(button, &QAbstractButton::clicked, this,
                [this] {
                    // The language is worked out at the moment of the click, from the current
                    // speech language and user setting. refresh names its offer with the same
                    // call, so the two must be changed together.
                    m_captions.setTargetLanguageCode(
                        suggestedTargetCode(m_captions.sourceLocale(), AppSettings::shared().targetLanguageCode()));
                });
        m_suggestedButtons.append(button);
        return button;
    };
    m_sameLanguageLayout = new FirstFitLayout;
    {
        auto* wide = new QWidget;
        QHBoxLayout* row = rowOf(wide, 12);
        row->addWidget(sameInfo(), 1, Qt::AlignVCenter);
        row->addItem(flexibleSpace(4));
        row->addWidget(suggested(), 0, Qt::AlignVCenter);
        m_sameLanguageLayout->addArrangement(wide);
    }
    {
        auto* stacked = new QWidget;
        QVBoxLayout* stack = columnOf(stacked, 8);
        stack->addWidget(sameInfo());
        stack->addWidget(suggested(), 0, Qt::AlignLeft);
        m_sameLanguageLayout->addArrangement(stacked);
    }
    sameColumn->addWidget(m_sameLanguageLayout);
    column->addWidget(m_sameLanguageBox);

    // 7. The issue.
    auto* issueBox = new TintedBox(VeltoTheme::warning(), 0.1, VeltoTheme::warning(), 0.28);
    m_issueBox = issueBox;
    m_issueBox->setObjectName(QStringLiteral("liveIssueBox"));
    // Left empty until refreshIssue, which clears and refills this column whenever the issue
    // changes.
    m_issueColumn = columnOf(issueBox, 10);
    m_issueColumn->setContentsMargins(12, 12, 12, 12);
    column->addWidget(m_issueBox);

    // 8. What is heard and where the work happens.
    column->addWidget(label(L("Supports microphone and system sound (screen and system audio recording permissions need "
                              "to be granted). Speech recognition is performed locally; translation and summarization "
                              "are handled by the selected engine."),
                            Role::Caption, VeltoTheme::textSecondary()));
    // Collects the layouts that switch arrangement by width. buildRecordCard adds its header to
    // the same list, so a new row of this kind belongs here too.
    m_groups << m_sourceRow << m_barRow << m_sameLanguageLayout;
}

// Builds the header in two forms, then the note for an empty record, then the column for the
// lines. refreshLines switches the note and fills the column.
void LivePane::buildRecordCard(QVBoxLayout* column)
{
    const auto buttons = [this] {
        auto* row = new QWidget;
        QHBoxLayout* layout = rowOf(row, 8);
        VeltoButton* clear = compactButton(false, L("Clear record"));
        // Only the controller is told to clear. The rows are not removed here; they go when
        // linesChanged leads to refreshLines.
        connect(clear, &QAbstractButton::clicked, this, [this] { m_captions.clearHistory(); });
        // The button receives a function instead of a finished text, because the record keeps
        // growing after the button is made.
        auto* copy = new CopyActionButton(L("Copy subtitle record"), L("Copied"), QStringLiteral("doc.on.doc"),
                                          CopyActionButton::Style::HoverChip, VeltoTypography::caption(),
                                          [this] { return recordText(); });
        layout->addWidget(clear, 0, Qt::AlignVCenter);
        layout->addWidget(copy, 0, Qt::AlignVCenter);
        m_clearButtons.append(clear);
        m_copyButtons.append(copy);
        return row;
    };
    const auto title = [] { return label(L("Subtitle recording"), Role::CardTitle, VeltoTheme::textPrimary(), false); };
    m_recordHeader = new FirstFitLayout;
    {
        auto* wide = new QWidget;
        QHBoxLayout* row = rowOf(wide, 0);
        row->addWidget(title(), 0, Qt::AlignVCenter);
        row->addItem(flexibleSpace(8));
        row->addWidget(buttons(), 0, Qt::AlignVCenter);
        m_recordHeader->addArrangement(wide);
    }
    {
        auto* stacked = new QWidget;
        QVBoxLayout* stack = columnOf(stacked, 8);
        stack->addWidget(title());
        stack->addWidget(buttons(), 0, Qt::AlignLeft);
        m_recordHeader->addArrangement(stacked);
    }
    column->addWidget(m_recordHeader);
    m_groups << m_recordHeader;

    auto* empty = new QWidget;
    QVBoxLayout* emptyColumn = columnOf(empty, 0);
    emptyColumn->setContentsMargins(0, 24, 0, 24);
    emptyColumn->addWidget(label(L("After turning it on, the recognized voices and translations will appear here."),
                                 Role::Body, VeltoTheme::textSecondary()));
    m_recordEmpty = empty;
    column->addWidget(m_recordEmpty);

    // This column may hold nothing but line rows and their hairlines in turn. refreshLines
    // calculates positions from that pattern, so an extra widget in it would shift every row.
    auto* lines = new QWidget;
    m_recordColumn = columnOf(lines, 12);
    column->addWidget(lines);
}

// ---- Refreshing

template <typename T>
T* LivePane::shown(const QList<T*>& items, const FirstFitLayout* group) const
{
    // Finds the position of the visible arrangement and returns the control at the same position
    // in the list. With the stacked form current the index is 1, so the second copy is returned.
    // If no arrangement is current yet the first copy is used, and a list that is too short gives
    // null.
    const qsizetype index = group->arrangements().indexOf(group->current());
    return items.value(index < 0 ? 0 : index);
}

// Each getter must pair its list with the layout in which those copies were built; another layout
// could have a different form on screen and return the hidden copy.
QComboBox* LivePane::audioPicker() const { return shown(m_audioPickers, m_sourceRow); }
QComboBox* LivePane::sourceLocalePicker() const { return shown(m_localePickers, m_sourceRow); }
QComboBox* LivePane::targetPicker() const { return shown(m_targetPickers, m_sourceRow); }
VeltoSegmentedControl* LivePane::fontSizeControl() const { return shown(m_fontControls, m_barRow); }
VeltoSwitch* LivePane::dragToggle() const { return shown(m_dragToggles, m_barRow); }
QAbstractButton* LivePane::resetButton() const { return shown(m_resetButtons, m_barRow); }
VeltoButton* LivePane::suggestedButton() const { return shown(m_suggestedButtons, m_sameLanguageLayout); }
QAbstractButton* LivePane::clearButton() const { return shown(m_clearButtons, m_recordHeader); }
CopyActionButton* LivePane::copyRecordButton() const { return shown(m_copyButtons, m_recordHeader); }

// Dereferences the result directly, so it needs the texts that buildStatusCard creates.
QString LivePane::sameLanguageMessage() const
{
    return shown(m_sameLanguageTexts, m_sameLanguageLayout)->text();
}

// Writes the whole controller state into the widgets of the status card, whichever signal arrived,
// so there is no order between signals to respect. Every copy of a control is updated, including
// those in the hidden arrangement, so that switching form shows current values.
void LivePane::refresh()
{
    const bool starting = m_captions.isStarting();
    const bool running = m_captions.isRunning();
    // Starting counts as busy too, so the inputs are already locked between the click and the
    // moment captions run.
    const bool busy = starting || running;
    m_spinner->setVisible(starting);
    m_statusTitle->setText(m_captions.statusTitle());
    m_statusSymbol = m_captions.issue() ? QStringLiteral("exclamationmark.circle") : QStringLiteral("waveform");
    m_waveformIcon->setVisible(!m_captions.issue());
    m_issueIcon->setVisible(m_captions.issue().has_value());
    m_actionButton->setText(m_captions.actionTitle());
    // The new title may be longer or shorter, and the fixed-size button changes its width only
    // after the layout is told.
    m_actionButton->updateGeometry();

    // Selects an entry by its stored value with the box's signals blocked. A value missing from
    // the box gives index -1, which leaves nothing selected rather than a wrong entry.
    const auto select = [](QComboBox* box, const QString& value) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(box->findData(value));
    };
    for (QComboBox* box : std::as_const(m_audioPickers)) {
        select(box, m_captions.audioSource().rawValue());
        // The audio source and the speech language cannot be changed while captions start or run.
        box->setEnabled(!busy);
    }
    for (QComboBox* box : std::as_const(m_localePickers)) {
        select(box, m_captions.sourceLocale());
        box->setEnabled(!busy);
    }
    // Unlike the two pickers above, this one stays enabled, so the subtitle language can be
    // changed during a session.
    for (QComboBox* box : std::as_const(m_targetPickers))
        select(box, m_captions.targetLanguageCode());
    for (VeltoSegmentedControl* control : std::as_const(m_fontControls)) {
        // Blocked because writing the selection would otherwise come back through selectionChanged
        // as if the user had chosen it.
        const QSignalBlocker blocker(control);
        control->setSelection(m_captions.captionFontSize().rawValue());
    }
    for (VeltoSwitch* toggle : std::as_const(m_dragToggles)) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_captions.captionDraggable());
    }
    {
        const QSignalBlocker blocker(m_autoSummary);
        m_autoSummary->setChecked(m_captions.autoSummarizeOnStop());
    }

    const bool same = m_captions.sameLanguage();
    m_sameLanguageBox->setVisible(same);
    // The texts are left as they are while the box is hidden; the next refresh with equal
    // languages writes them before they matter.
    if (same) {
        const QString named = m_captions.targetLanguage().displayName();
        const QString message = Lf("The voice and subtitles are both %1$@, and the original subtitles are currently "
                                   "displayed. Select another subtitle language to translate.",
                                   named);
        for (VeltoText* text : std::as_const(m_sameLanguageTexts))
            text->setText(message);
        // If the suggested code is not found in the catalogue, the current target's name is used,
        // so the button still has a language to show.
        const QString offer = TargetLanguage::find(suggestedTargetCode(m_captions.sourceLocale(),
                                                                       AppSettings::shared().targetLanguageCode()))
                                  .value_or(m_captions.targetLanguage())
                                  .displayName();
        for (VeltoButton* button : std::as_const(m_suggestedButtons)) {
            button->setText(Lf("Translated to %1$@", offer));
            button->updateGeometry();
        }
    }
    // The issue is part of this method's signals, while the minutes are refreshed because their
    // buttons depend on whether captions are starting or running.
    refreshIssue();
    refreshMinutes();
}

// Rebuilds the issue box when the issue differs from the one shown. refresh calls this for many
// unrelated changes, and the early return keeps error details that the user has opened from
// closing again.
void LivePane::refreshIssue()
{
    const std::optional<LiveCaptionsIssue> issue = m_captions.issue();
    m_issueBox->setVisible(issue.has_value());
    // m_issueShown separates "never built" from "built for no issue". An empty m_shownIssue alone
    // would look the same in both cases.
    if (m_issueShown && issue == m_shownIssue)
        return;
    m_issueShown = true;
    m_shownIssue = issue;
    clearLayout(m_issueColumn);
    // clearLayout has just scheduled the old buttons for deletion, so the pointers are reset
    // before any return; they are set again only if the new issue needs the buttons.
    m_issueSettingsButton = nullptr;
    m_errorDetailsButton = nullptr;
    if (!issue)
        return;
    m_issueColumn->addWidget(selectable(issue->message(), Role::Body, VeltoTheme::textPrimary()));
    // The button needs two things: the issue names a settings pane, and that pane can be opened
    // here. Otherwise the message stands alone.
    if (const std::optional<Permissions::SettingsPane> pane = issue->settingsPane(); pane && canOpenSettings(*pane)) {
        m_issueSettingsButton = compactButton(false, issue->settingsLabel());
        m_issueSettingsButton->setSymbol(QStringLiteral("gearshape"));
        // The pane is copied into the handler, since the optional it comes from is gone by the
        // time of a click.
        connect(m_issueSettingsButton, &QAbstractButton::clicked, this,
                [pane = *pane] { Permissions::openAuthorizationSettings(pane); });
        m_issueColumn->addWidget(m_issueSettingsButton, 0, Qt::AlignLeft);
    }
    if (issue->details) {
        auto* disclosure = new QWidget;
        QVBoxLayout* column = columnOf(disclosure, 6);
        auto* toggle = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::textSecondary()}, L("Error details"));
        toggle->setLabelFont(VeltoTypography::caption());
        toggle->setSymbol(QStringLiteral("chevron.down"));
        toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        CardParts::Text* details = selectable(*issue->details, Role::Caption, VeltoTheme::textSecondary());
        details->setObjectName(QStringLiteral("liveIssueDetails"));
        details->setVisible(false);
        // Each click flips the details between shown and hidden. They are also the context object,
        // so the connection ends when they are deleted.
        connect(toggle, &QAbstractButton::clicked, details, [details] { details->setVisible(!details->isVisible()); });
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(details);
        m_errorDetailsButton = toggle;
        m_issueColumn->addWidget(disclosure);
    }
}

void LivePane::refreshLines()
{
    // A partial result arrives about ten times a second of speech and changes one line: rows are
    // kept by the line's identity and brought up to date in place, and only rows of new lines are
    // built, so the work follows what changed and not the length of the record.
    const QList<Line> lines = m_captions.lines();
    // Read before m_lineRows is emptied below; the end of the method compares it with the new
    // state.
    const bool hadLines = !m_lineRows.isEmpty();
    m_recordEmpty->setVisible(lines.isEmpty());
    // A set of the current ids makes the check for each existing row a single lookup instead of a
    // search through the lines.
    QSet<QUuid> ids;
    ids.reserve(lines.size());
    for (const Line& line : lines)
        ids.insert(line.id);
    // Removes rows whose line is gone before any are placed, so the positions calculated later
    // count only rows that stay. The iterator moves on by itself only for kept rows, because erase
    // already returns the next one.
    for (auto it = m_rowsById.begin(); it != m_rowsById.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // A row and its hairline leave together; one left behind would break the alternating
        // pattern of the column.
        for (QWidget* widget : {static_cast<QWidget*>(it.value()), it.value()->hairline()}) {
            m_recordColumn->removeWidget(widget);
            widget->hide();
            widget->deleteLater();
        }
        it = m_rowsById.erase(it);
    }
    // This list only mirrors the order on screen. The rows themselves stay in m_rowsById and are
    // appended again below.
    m_lineRows.clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        // A reference into the map: an unknown id is inserted with a null pointer, and assigning
        // the new row through the reference stores it at once.
        LineRow*& row = m_rowsById[line.id];
        if (!row)
            row = new LineRow([this, id = line.id] { m_captions.scheduleTranslation(id, true); });
        // Called for every line, but it returns early for an unchanged one. Running it before the
        // insertion means that a new row already has its texts when it enters the column.
        row->present(line);
        const int at = int(2 * i);
        // Moves only rows that are not already in place. With B in the column and X arriving
        // before it, X goes to 0 and 1, which pushes B to 2, where the next pass finds it and
        // leaves it alone. Beyond the end itemAt returns null, so a row for an appended line is
        // inserted.
        if (QLayoutItem* item = m_recordColumn->itemAt(at); !item || item->widget() != row) {
            m_recordColumn->removeWidget(row);
            m_recordColumn->removeWidget(row->hairline());
            m_recordColumn->insertWidget(at, row);
            m_recordColumn->insertWidget(at + 1, row->hairline());
        }
        m_lineRows.append(row);
    }
    // The minutes card depends on the lines only through whether there are any.
    if (hadLines != !lines.isEmpty())
        refreshMinutes();
}

// ---- Minutes

void LivePane::refreshMinutes()
{
    // Updates the record's buttons, decides whether the minutes card is visible and then either
    // refreshes its text or rebuilds its content. The record's buttons are handled here because
    // they depend on the same three facts.
    const bool hasLines = !m_captions.lines().isEmpty();
    const bool running = m_captions.isRunning();
    const bool starting = m_captions.isStarting();
    for (QAbstractButton* clear : std::as_const(m_clearButtons))
        clear->setEnabled(hasLines && !running && !starting);
    // Copying stays possible while captions run, whereas clearing has to wait until they have
    // stopped.
    for (CopyActionButton* copy : std::as_const(m_copyButtons))
        copy->setEnabled(hasLines);

    const Controller::SummaryState state = m_captions.summaryState();
    // The card is hidden only when there is neither a line nor any summary activity, so a finished
    // summary stays visible even without lines.
    m_minutesCard->setVisible(hasLines || state != Controller::SummaryState::idle);
    // The card is built again only when what it shows changes shape; streamed text goes into
    // the text already shown.
    const QString signature = QStringList{QString::number(int(state)), QString::number(m_captions.summaryText().isEmpty()),
                                          QString::number(hasLines), QString::number(running), QString::number(starting),
                                          m_exportError.value_or(QStringLiteral("\x01")),
                                          m_captions.summaryError().value_or(QString())}
                                  .join(QLatin1Char('\x02'));
    // The signature holds whether the summary is empty, not its text. Going from nothing to "A"
    // changes it and rebuilds once; going from "A" to "A B" does not, and the new text is written
    // in place. The content test makes sure that the first call always builds.
    if (signature == m_minutesSignature && m_minutesContent) {
        // States that show a note or an error have no summary text, and the cast then gives null.
        if (auto* text = qobject_cast<CardParts::Text*>(m_minutesText))
            text->setFullText(m_captions.summaryText());
        return;
    }
    m_minutesSignature = signature;
    clearLayout(m_minutesColumn);
    // Reset before the build, because buildMinutesContent sets it only in the branch that shows
    // summary text; otherwise it would keep pointing at a widget about to be deleted.
    m_minutesText = nullptr;
    m_minutesContent = buildMinutesContent();
    m_minutesColumn->addWidget(m_minutesContent);
}

// Builds the content for the current summary state and returns it without a parent; refreshMinutes
// adds it to the card. Nothing is updated in place here apart from the summary text, so whatever
// else is read must be reflected in the signature there.
QWidget* LivePane::buildMinutesContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("liveMinutesContent"));
    QVBoxLayout* column = columnOf(content, 12);

    const auto title = [] {
        return new VeltoSymbolLabel(QStringLiteral("sparkles"),
                                    label(L("Meeting minutes"), Role::CardTitle, VeltoTheme::textPrimary(), false));
    };
    auto* header = new FirstFitLayout;
    header->setObjectName(QStringLiteral("liveMinutesHeader"));
    {
        auto* wide = new QWidget;
        QHBoxLayout* row = rowOf(wide, 8);
        row->addWidget(title(), 0, Qt::AlignVCenter);
        row->addItem(flexibleSpace(8));
        // Called once for each arrangement, so each form gets its own set of buttons for the same
        // state.
        row->addWidget(minutesActions(), 0, Qt::AlignVCenter);
        header->addArrangement(wide);
    }
    {
        auto* stacked = new QWidget;
        QVBoxLayout* stack = columnOf(stacked, 8);
        stack->addWidget(title());
        stack->addWidget(minutesActions(), 0, Qt::AlignLeft);
        header->addArrangement(stacked);
    }
    column->addWidget(header);

    // Shown in whatever state the summary is. The message stays until another export ends in
    // success or in a new error; a cancelled export leaves it.
    if (m_exportError) {
        auto* banner = new VeltoInlineBanner(VeltoInlineBanner::Tone::Warning, *m_exportError, QString());
        banner->setObjectName(QStringLiteral("liveExportError"));
        banner->symbolView()->hide();
        column->addWidget(banner);
    }

    const auto note = [&](const QString& text) {
        VeltoText* view = label(text, Role::Body, VeltoTheme::textSecondary());
        view->setObjectName(QStringLiteral("liveMinutesNote"));
        column->addWidget(view);
    };
    const QString summary = m_captions.summaryText();
    switch (m_captions.summaryState()) {
    case Controller::SummaryState::idle:
        note(L("Click \"Summary this subtitle\", or turn on the switch above to automatically extract key points after "
               "stopping subtitles."));
        break;
    case Controller::SummaryState::waitingForTranslations:
        note(L("Waiting for the last few sentences to be translated, and then the summary will be automatically "
               "generated..."));
        break;
    case Controller::SummaryState::summarizing:
        // While the summary is being written there may be no text yet, and then a note stands in.
        // Once some has arrived, the case falls through and shows it like a finished summary.
        if (summary.isEmpty()) {
            note(L("Summarizing the main points of this subtitle..."));
            break;
        }
        [[fallthrough]];
    case Controller::SummaryState::ready: {
        CardParts::Text* text = selectable(summary, Role::Body, VeltoTheme::textPrimary());
        text->setObjectName(QStringLiteral("liveMinutesText"));
        // Remembered so that refreshMinutes can put later pieces of the stream into this same
        // widget.
        m_minutesText = text;
        column->addWidget(text);
        break;
    }
    case Controller::SummaryState::failed: {
        auto* failure = new QWidget;
        QVBoxLayout* failureColumn = columnOf(failure, 10);
        // The controller's error text is preferred, with a general message for a failure that
        // carries none.
        CardParts::Text* message
            = selectable(m_captions.summaryError().value_or(L("Summary failed")), Role::Body, VeltoTheme::warning());
        message->setObjectName(QStringLiteral("liveMinutesError"));
        auto* messageRow = new QWidget;
        QHBoxLayout* messageLayout = rowOf(messageRow, 6);
        messageLayout->addWidget(new CardParts::Symbol(QStringLiteral("exclamationmark.triangle.fill"),
                                                       VeltoTypography::body(), VeltoTheme::warning()),
                                 0, Qt::AlignTop);
        messageLayout->addWidget(message, 1);
        failureColumn->addWidget(messageRow);
        auto* buttons = new QWidget;
        QHBoxLayout* buttonRow = rowOf(buttons, 8);
        VeltoButton* retry = compactButton(false, L("Try again"));
        connect(retry, &QAbstractButton::clicked, this, [this] { m_captions.summarizeTranscript(false); });
        VeltoButton* settings = compactButton(false, L("Open backend settings"));
        connect(settings, &QAbstractButton::clicked, this, [] {
            // The tab is chosen before the pane is switched, so the settings already point at the
            // backend tab when they appear.
            AppState::shared().setSettingsTab(AppState::SettingsTab::backend);
            AppState::shared().setMainPane(AppState::MainPane::settings);
        });
        buttonRow->addWidget(retry);
        buttonRow->addWidget(settings);
        buttonRow->addStretch(1);
        failureColumn->addWidget(buttons);
        column->addWidget(failure);
        break;
    }
    }
    return content;
}

// Returns a row of buttons that fits the summary state: cancel during work, copy, export, ask and
// repeat for a finished summary, and a start button otherwise. The row has no parent until it is
// added to a header form.
QWidget* LivePane::minutesActions()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("liveMinutesActions"));
    QHBoxLayout* layout = rowOf(row, 8);
    const bool busy = m_captions.isRunning() || m_captions.isStarting();
    switch (m_captions.summaryState()) {
    case Controller::SummaryState::waitingForTranslations:
    case Controller::SummaryState::summarizing: {
        layout->addWidget(new CardParts::Spinner(14), 0, Qt::AlignVCenter);
        VeltoButton* cancel = compactButton(false, L("Cancel"));
        connect(cancel, &QAbstractButton::clicked, this, [this] { m_captions.cancelSummary(); });
        layout->addWidget(cancel, 0, Qt::AlignVCenter);
        break;
    }
    case Controller::SummaryState::ready: {
        auto* copy = new CopyActionButton(L("Copy summary"), L("Copied"), QStringLiteral("doc.on.doc"),
                                          CopyActionButton::Style::HoverChip, VeltoTypography::caption(),
                                          [this] { return m_captions.summaryText(); });
        copy->setObjectName(QStringLiteral("liveCopySummary"));
        VeltoButton* exportButton = compactButton(false, L("Export Markdown"));
        connect(exportButton, &QAbstractButton::clicked, this, &LivePane::exportMinutes);
        VeltoButton* ask = compactButton(true, L("Continue to ask questions in the AI assistant"));
        connect(ask, &QAbstractButton::clicked, this, &LivePane::handOffToAssistant);
        VeltoButton* again = compactButton(false, L("Re-summarize"));
        // The enabled state is set once, when the button is built. That suffices because running
        // and starting are part of the signature in refreshMinutes, so a change in either rebuilds
        // the card.
        again->setEnabled(!busy);
        connect(again, &QAbstractButton::clicked, this, [this] { m_captions.summarizeTranscript(false); });
        for (QWidget* widget : {static_cast<QWidget*>(copy), static_cast<QWidget*>(exportButton),
                                static_cast<QWidget*>(ask), static_cast<QWidget*>(again)})
            layout->addWidget(widget, 0, Qt::AlignVCenter);
        break;
    }
    // A failed summary offers the same start button as an idle one, in addition to the retry
    // button inside the card.
    case Controller::SummaryState::idle:
    case Controller::SummaryState::failed: {
        VeltoButton* summarize = compactButton(true, L("To summarize this subtitle"));
        // Needs at least one line and captions that are neither starting nor running. These values
        // are in the signature too, so the button cannot fall behind them.
        summarize->setEnabled(!m_captions.lines().isEmpty() && !busy);
        connect(summarize, &QAbstractButton::clicked, this, [this] { m_captions.summarizeTranscript(false); });
        layout->addWidget(summarize, 0, Qt::AlignVCenter);
        break;
    }
    }
    return row;
}

// Joins the lines' own record texts with a blank line between them: two lines "A" and "B" give
// "A", an empty line and "B". An empty record gives an empty string.
QString LivePane::recordText() const
{
    QStringList records;
    for (const Line& line : m_captions.lines())
        records.append(line.recordText());
    return records.join(QStringLiteral("\n\n"));
}

// Hands over both the input of the summary and the summary itself. This comes before the switch of
// pane, so the assistant has its context when it appears.
void LivePane::handOffToAssistant()
{
    AIAssistantModel::shared().loadConversationContext(m_captions.summaryInputText(), m_captions.summaryText());
    AppState::shared().setMainPane(AppState::MainPane::ai);
}

// Saves the finished minutes in two stages: ask for a path, then write in the callback, which may
// run much later. Each call that passes the state check ends in exportFinished if the pane still
// exists when the callback runs.
void LivePane::exportMinutes()
{
    if (m_captions.summaryState() != Controller::SummaryState::ready)
        return;
    // The text is fixed at the click, so a summary that changes while the dialog is open does not
    // alter what is saved.
    const QString text = minutesFileText(m_captions.summaryText());
    const SaveChooser chooser = saveChooser() ? saveChooser() : SaveChooser(&chooseWithDialog);
    // The default dialog does not block and has no parent, so the pane may be deleted before a
    // path is chosen. The QPointer turns null in that case and the callback does nothing.
    chooser(this, QString::fromLatin1(minutesFileName), [pane = QPointer<LivePane>(this), text](std::optional<QString> path) {
        if (!pane)
            return;
        // A cancel is no error: an earlier export message stays as it is and only the end is
        // announced.
        if (!path || path->isEmpty()) {
            Q_EMIT pane->exportFinished();
            return;
        }
        // QSaveFile writes to a temporary file and replaces the target on commit. If a step fails,
        // an existing file at that path keeps its old content.
        QSaveFile file(*path);
        const QByteArray bytes = text.toUtf8();
        std::optional<QString> error;
        // The steps run in order and stop at the first failure. The written count is compared with
        // the UTF-8 size, because a character can take several bytes; a failed write returns -1
        // and so differs as well.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            error = Lf("The minutes could not be saved to \"%1$@\": %2$@", *path, file.errorString());
        // Success stores an empty optional, which also removes the message of an earlier failure.
        // The error is part of the minutes signature, so the refresh that follows shows or drops
        // the banner.
        pane->m_exportError = error;
        pane->refreshMinutes();
        // Emitted last, so that whoever listens finds the error and the card already up to date.
        Q_EMIT pane->exportFinished();
    });
}

void LivePane::resetPosition()
{
    // Forgets both stored coordinates, even if no caption window exists, so that an old position
    // is not left in the preferences. Without preferences there is nothing to remove.
    if (UserDefaults* preferences = m_captions.preferences()) {
        preferences->remove(Controller::originXKey);
        preferences->remove(Controller::originYKey);
    }
    // The controller holds its window by a general type. The cast gives null both for no window
    // and for one of another kind, and then only the stored position is reset.
    if (auto window = std::dynamic_pointer_cast<CaptionWindow>(m_captions.window()))
        window->resetPosition();
}

#include "moc_LivePane.cpp"
