/*
 * Builds the page for translating web pages: a card that acts on the current page, a demo of the
 * display styles, and an editable list of per-site rules. Changes in the settings or the target
 * come in as signals, and refreshStatus and refreshStyle copy them into the controls. Rule edits
 * go through change, which hands them to SiteRuleStore and then shows the result with showRules;
 * storeChanged takes in writes that come from elsewhere. m_rules is the list on display, and
 * m_rows holds its widgets at the same indexes. The constructor builds the cards before it
 * connects and refreshes, because the refresh methods use widgets that the cards create.
 */
#include "UI/Workbench/WebsitesPane.h"

#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/Web/WebSessionWatcher.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Translate/TargetLanguage.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/ImageBlur.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoSymbolLabel.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Role = VeltoTypography::Role;

// The styles the mode control and the pickers offer, in their order; `blockquote` is shown
// only by a rule that already has it.
const QList<InjectStyle>& offeredStyles()
{
    // Built on the first call and then shared, so handing out a reference is fine for callers that
    // loop over it.
    static const QList<InjectStyle> styles{InjectStyle::replace, InjectStyle::inline_, InjectStyle::hover,
                                           InjectStyle::blur};
    return styles;
}

// The segmented controls carry styles as raw values in a QVariant; styleOf turns such a value back
// into a style.
QVariantList styleValues()
{
    QVariantList values;
    for (const InjectStyle style : offeredStyles())
        values.append(style.rawValue());
    return values;
}

// A value that names no style, such as the empty string of an invalid QVariant, falls back to
// `replace`, so callers need no error path.
InjectStyle styleOf(const QVariant& value)
{
    return InjectStyle::fromRawValue(value.toString()).value_or(InjectStyle::replace);
}

// The label has no parent yet; the layout it is added to gives it one, and with that an owner.
VeltoText* makeText(const QString& value, Role role, const VeltoTheme::DynamicColor& color, bool wrapping = true)
{
    auto* label = new VeltoText(value, role, color);
    label->setWrapping(wrapping);
    return label;
}

// Passing the widget to the constructor installs the layout on it, so the widget must not have a
// layout already.
QVBoxLayout* columnLayout(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* rowLayout(QWidget* widget, int spacing)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A one-point line in the hairline colour.
class Divider : public QWidget {
public:
    explicit Divider(double opacity)
        : m_opacity(opacity)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is resolved against this widget at each paint instead of being stored, so a
        // repaint is enough to pick up another colour.
        QPainter(this).fillRect(rect(), VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), m_opacity));
    }

private:
    double m_opacity;
};

// The title line of a disclosure group: a chevron that turns when open, and the title.
class DisclosureButton : public QAbstractButton {
public:
    explicit DisclosureButton(const QString& title)
    {
        setCheckable(true);
        // The button keeps the title as its text, but paintEvent draws only the chevron; the words
        // on screen come from the child label.
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        m_label = makeText(title, Role::BodyMedium, VeltoTheme::textPrimary(), false);
        // Mouse events pass through the label to the button, so a click on the title toggles the
        // group just as one on the chevron does.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QHBoxLayout* row = rowLayout(this, 6);
        // Leaves room for the chevron, which paintEvent draws from x = 2 to x = 14.
        row->addSpacing(18);
        row->addWidget(m_label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = 12;
        const QRectF box(2, (height() - side) / 2.0, side, side);
        // A painter rotates about its origin, so the origin moves to the middle of the box and
        // back again. Closed is a quarter turn counterclockwise, which makes the downward chevron
        // point right; open leaves it pointing down.
        painter.translate(box.center());
        painter.rotate(isChecked() ? 0 : -90);
        painter.translate(-box.center());
        VeltoSymbols::paint(painter, QStringLiteral("chevron.down"), box, VeltoTheme::textSecondary().resolve(this),
                            QFont::DemiBold);
    }

private:
    VeltoText* m_label = nullptr;
};

// Text drawn blurred by a radius, or sharp at 0.
class BlurrableText : public VeltoText {
public:
    using VeltoText::VeltoText;

    double blurRadius() const { return m_radius; }
    void setBlurRadius(double radius)
    {
        // An unchanged radius costs no repaint; refreshPreview passes one on every call.
        if (m_radius == radius)
            return;
        m_radius = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_radius <= 0) {
            VeltoText::paintEvent(event);
            return;
        }
        // The sharp text on a clear image, then spread: the blurred look never shows the words.
        const qreal scale = devicePixelRatioF();
        // The image is sized in device pixels: a 200 by 40 widget at scale 1.5 gets 300 by 60.
        // Setting the ratio on it afterwards lets the drawing below keep using widget coordinates.
        QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the blur works on the pixels; an image must
            // not be altered directly while a painter is active on it.
            QPainter painter(&image);
            painter.setFont(textFont());
            painter.setPen(VeltoTheme::textSecondary().resolve(this));
            painter.drawText(QRectF(rect()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
        }
        // As far as three box passes of half the radius spread, which is how far it always spread.
        const double box = std::max(1L, std::lround(m_radius * scale / 2));
        // One box pass reaching b pixels to each side has variance b(b + 1) / 3, so three passes
        // add up to b(b + 1), and the root is their standard deviation. A box of 4 gives the root
        // of 20, about 4.47.
        ImageBlur::blurInPlace(image, std::sqrt(box * (box + 1)));
        QPainter(this).drawImage(QPointF(0, 0), image);
    }

private:
    double m_radius = 0;
};

VeltoButton* button(ButtonStyle style, const QString& title)
{
    auto* b = new VeltoButton(std::move(style), title);
    // A fixed policy holds the button at its size hint, so spare width in a row goes to the
    // stretch or the text field beside it.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

QLineEdit* textField(const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFont(VeltoTypography::body());
    field->setClearButtonEnabled(false);
    return field;
}

// Fills a rule's mode picker: the four styles, and `blockquote` last while the rule holds it.
void fillModePicker(QComboBox* picker, InjectStyle mode)
{
    // Clearing and refilling changes the current index several times; the blocker keeps listeners
    // from hearing of these passing states.
    const QSignalBlocker blocker(picker);
    picker->clear();
    for (const InjectStyle style : offeredStyles())
        picker->addItem(WebsitesPane::pickerTitle(style), style.rawValue());
    if (mode == InjectStyle::blockquote)
        picker->addItem(WebsitesPane::pickerTitle(InjectStyle::blockquote), mode.rawValue());
    // The item is looked up by raw value and not by position, so the order of the styles can
    // change without touching this line.
    picker->setCurrentIndex(picker->findData(mode.rawValue()));
}

// Trims white space other than line breaks from both ends.
QString trimmedBlanks(const QString& value)
{
    // Line breaks do not count as blank, so trimming stops at them: two spaces, "a b", a line
    // break and a space become "a b" and the line break. Text made only of blanks ends with start
    // equal to end and gives an empty string.
    auto blank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); };
    qsizetype start = 0, end = value.size();
    while (start < end && blank(value.at(start)))
        ++start;
    while (end > start && blank(value.at(end - 1)))
        --end;
    return value.mid(start, end - start);
}

// The host a typed site stands for, or none when it is no usable web address.
std::optional<QString> hostOfTypedSite(const QString& typed)
{
    QString candidate = typed.trimmed().toLower();
    if (!candidate.contains(QStringLiteral("://")))
        candidate.prepend(QStringLiteral("https://"));
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host();
    if (host.isEmpty() || !host.contains(QLatin1Char('.')) || host.contains(QLatin1Char(' ')) || !url.userName().isEmpty())
        return std::nullopt;
    return host;
}

} // namespace

// The titles for the mode control of the web card. The switch has no default, so a compiler that
// warns about unhandled enumerators can point here when a style is added.
QString WebsitesPane::modeControlTitle(InjectStyle style)
{
    switch (style) {
    case InjectStyle::blockquote: return L("Paragraph bilingual");
    case InjectStyle::replace: return L("Translation");
    case InjectStyle::inline_: return L("Bilingual");
    case InjectStyle::hover: return L("Hover");
    case InjectStyle::blur: return L("Blurred");
    }
    return QString();
}

// The names used in the demo and in the rule rows. They differ from the mode control only for
// `blur`, which is "Fuzzy learning" here and "Blurred" there.
QString WebsitesPane::pickerTitle(InjectStyle style)
{
    return style == InjectStyle::blur ? L("Fuzzy learning") : modeControlTitle(style);
}

// Settings and target are held by reference, so both must outlive the pane. The rules are read in
// the initializer list, before rebuildRows needs them at the end of the body.
WebsitesPane::WebsitesPane(AppSettings& settings, TargetMonitor& target, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_target(target)
    , m_rules(SiteRuleStore::rules())
{
    setObjectName(QStringLiteral("websitesPane"));

    // The eyebrow is a fixed text in every language.
    auto* heading = new WorkspaceHeading(
        QStringLiteral("NATIVE WEB TRANSLATION"), L("Web page translation"),
        L("After switching to the browser, the translation can be displayed on the original webpage through the capsule "
          "or shortcut keys without entering the URL."));

    auto* footnote = new VeltoSymbolLabel(
        QStringLiteral("arrow.triangle.2.circlepath"),
        makeText(L("Dynamically added text will be automatically incrementally translated; click \"Pause Adding\" on the web "
               "page control bar to stop processing new content."),
             Role::Caption, VeltoTheme::textSecondary()),
        VeltoTheme::textSecondary());

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("websitesPage"));
    QVBoxLayout* sections = columnLayout(page, 20);
    sections->setContentsMargins(24, 16, 24, 16);
    // The casts give all elements the type QWidget*, without which the braced list has no single
    // type to loop over. The cards appear on the page in this order.
    for (QWidget* part : {static_cast<QWidget*>(heading), buildWebCard(), buildPreviewCard(), buildRulesCard(),
                          static_cast<QWidget*>(footnote)})
        sections->addWidget(part);
    // Takes up the spare height when the page is shorter than the view, so the cards stay at the
    // top and are not spread apart.
    sections->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that is always present keeps the page width steady when the demo opens or rules
    // are added, so the text does not wrap anew.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(page);
    QVBoxLayout* outer = columnLayout(this, 0);
    outer->addWidget(scroll);

    connect(&m_target, &TargetMonitor::appNameChanged, this, &WebsitesPane::refreshStatus);
    connect(&m_target, &TargetMonitor::windowTitleChanged, this, &WebsitesPane::refreshStatus);
    connect(&m_target, &TargetMonitor::kindChanged, this, &WebsitesPane::refreshStatus);
    connect(&m_settings, &AppSettings::hotkeyInjectChanged, this, &WebsitesPane::refreshStatus);
    connect(&m_settings, &AppSettings::injectStyleChanged, this, &WebsitesPane::refreshStyle);
    connect(&m_settings, &AppSettings::targetLanguageCodeChanged, this, &WebsitesPane::refreshStyle);
    // This signal carries the key that changed, for any stored value; storeChanged picks out the
    // one for the rules.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, &WebsitesPane::storeChanged);

    // The signals report only later changes, so the first state is filled in here. The status line
    // is still without its final width at this point, and its resize event fits the text again.
    refreshStatus();
    refreshStyle();
    refreshPreview();
    rebuildRows();
}

// ---- The web card

QWidget* WebsitesPane::buildWebCard()
{
    // Each arrangement holds its own buttons; the one on display is the one the user presses.
    auto makeActions = [this] {
        // The positions matter: the third arrangement splits the set by index, with restore and
        // summarize on one line and translate on the next.
        QList<VeltoButton*> actions{button(VeltoSecondaryButtonStyle{true}, L("Restore original text")),
                                    button(VeltoSecondaryButtonStyle{true}, L("Summarize current web page")),
                                    button(VeltoPrimaryButtonStyle{true}, L("Translate current web page"))};
        connect(actions[0], &QAbstractButton::clicked, this, [] { VeltoActions::restoreWeb(); });
        connect(actions[1], &QAbstractButton::clicked, this, [] { VeltoActions::contextualSummary(); });
        connect(actions[2], &QAbstractButton::clicked, this, [] { VeltoActions::web(); });
        // Sets are stored in the order they are made, which must match the order of the
        // addArrangement calls, because webActions uses the index of an arrangement to find its
        // set.
        m_actionSets.append(actions);
        return actions;
    };
    auto makeTitle = [] {
        return new VeltoSymbolLabel(QStringLiteral("globe"),
                              makeText(L("Current web page"), Role::CardTitle, VeltoTheme::textPrimary(), false),
                              VeltoTheme::textPrimary());
    };
    auto buttonRow = [](const QList<VeltoButton*>& actions) {
        auto* row = new QWidget;
        QHBoxLayout* layout = rowLayout(row, 8);
        for (VeltoButton* action : actions)
            layout->addWidget(action);
        layout->addStretch(1);
        return row;
    };

    // The arrangements go from widest to narrowest: title and buttons on one line, buttons below
    // the title, then buttons on two lines. Each makes its own title and buttons, since a widget
    // can sit in only one parent.
    m_webHeader = new FirstFitLayout;
    {
        auto* one = new QWidget;
        QHBoxLayout* layout = rowLayout(one, 0);
        layout->addWidget(makeTitle());
        layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        QWidget* actions = buttonRow(makeActions());
        layout->addWidget(actions);
        m_webHeader->addArrangement(one);
    }
    {
        auto* two = new QWidget;
        QVBoxLayout* layout = columnLayout(two, 10);
        layout->addWidget(makeTitle());
        layout->addWidget(buttonRow(makeActions()));
        m_webHeader->addArrangement(two);
    }
    {
        auto* three = new QWidget;
        QVBoxLayout* layout = columnLayout(three, 10);
        layout->addWidget(makeTitle());
        const QList<VeltoButton*> actions = makeActions();
        auto* lines = new QWidget;
        QVBoxLayout* linesLayout = columnLayout(lines, 8);
        linesLayout->addWidget(buttonRow({actions[0], actions[1]}));
        linesLayout->addWidget(buttonRow({actions[2]}));
        layout->addWidget(lines);
        m_webHeader->addArrangement(three);
    }

    m_statusLine = makeText(QString(), Role::Body, VeltoTheme::textSecondary());
    // eventFilter watches this label for resizes, because the place where the text must be cut
    // depends on its width.
    m_statusLine->installEventFilter(this);

    auto makeModeControl = [this] {
        auto* control = new VeltoSegmentedControl(
            styleValues(), m_settings.injectStyle().rawValue(),
            [](const QVariant& value) { return modeControlTitle(styleOf(value)); }, true, false);
        control->setAccessibleName(L("Display mode"));
        // A choice goes only to the settings. When they announce the new style, refreshStyle sets
        // it on every copy of the control, so the arrangement not on display stays in step.
        connect(control, &VeltoSegmentedControl::selectionChanged, this,
                [this](const QVariant& value) { m_settings.setInjectStyle(styleOf(value)); });
        m_modeControls.append(control);
        return control;
    };
    auto makeLanguagePicker = [this] {
        auto* box = new QWidget;
        box->setFixedWidth(languagePickerWidth);
        QHBoxLayout* layout = rowLayout(box, 8);
        VeltoText* title = makeText(L("Reading language"), Role::Body, VeltoTheme::textPrimary(), false);
        // The title keeps its full width, so within the fixed width of the box it is the menu that
        // gives way.
        title->setMinimumWidth(title->sizeHint().width());
        layout->addWidget(title);
        auto* picker = new QComboBox;
        // The menu shares the fixed width with its title: it shows the chosen name, cut if long.
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        picker->setMinimumContentsLength(4);
        picker->setFont(VeltoTypography::body());
        picker->setAccessibleName(L("Reading language"));
        for (const TargetLanguage& language : TargetLanguage::catalog())
            picker->addItem(language.displayName(), language.code);
        // `activated` fires only for a choice by the user, so the index that refreshStyle sets
        // cannot write back to the settings.
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            const QString code = picker->itemData(index).toString();
            // An index without data reads as an empty string, which must not replace the chosen
            // language.
            if (!code.isEmpty())
                m_settings.setTargetLanguageCode(code);
        });
        layout->addWidget(picker, 1);
        m_languagePickers.append(picker);
        return box;
    };
    // Both arrangements add one mode control and one language picker in the same order, so an
    // arrangement's index also serves for m_modeControls and m_languagePickers.
    m_styleRow = new FirstFitLayout;
    {
        auto* one = new QWidget;
        QHBoxLayout* layout = rowLayout(one, 16);
        layout->addWidget(makeModeControl());
        layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addWidget(makeLanguagePicker());
        m_styleRow->addArrangement(one);
    }
    {
        auto* two = new QWidget;
        QVBoxLayout* layout = columnLayout(two, 10);
        layout->addWidget(makeModeControl(), 0, Qt::AlignLeft);
        layout->addWidget(makeLanguagePicker(), 0, Qt::AlignLeft);
        m_styleRow->addArrangement(two);
    }

    // Page scripts run only in the browser window the application opens with its own profile,
    // so the note says where translation inside the page works.
    VeltoText* note = makeText(L("Supports Chromium, Chrome, Edge, Brave, Vivaldi, Opera and other browsers. Translation "
                             "inside the page works in the browser window that Veltora Pro opens with its own profile."),
                           Role::Caption, VeltoTheme::textSecondary());

    // The note's window, one click away.
    m_ownWindowButton = button(VeltoSecondaryButtonStyle{true}, BrowserScriptAccess::openInOwnWindowTitle());
    m_ownWindowButton->setObjectName(QStringLiteral("openOwnBrowserWindow"));
    connect(m_ownWindowButton, &QAbstractButton::clicked, this, [this] {
        // The coroutine starts at the call and keeps running after the task object is gone, so the
        // task can be dropped here. It gets a QPointer by value, since it may still be waiting
        // when the pane is destroyed.
        QCoro::Task<> opening = openOwnWindow(QPointer<WebsitesPane>(this));
        Q_UNUSED(opening);
    });
    m_ownWindowNote = makeText(QString(), Role::Caption, VeltoTheme::warning());
    m_ownWindowNote->setObjectName(QStringLiteral("ownWindowNote"));
    m_ownWindowNote->hide();

    auto* body = new QWidget;
    QVBoxLayout* layout = columnLayout(body, 14);
    layout->addWidget(m_webHeader);
    layout->addWidget(m_statusLine);
    layout->addWidget(m_styleRow);
    layout->addWidget(note);
    layout->addWidget(m_ownWindowButton, 0, Qt::AlignLeft);
    layout->addWidget(m_ownWindowNote);
    return veltoCard(body, 16, 12);
}

// Opens the front page in the application's own browser window and shows a note if that fails. The
// button is off while the opening runs, so a second click cannot start another one, and the note
// of an earlier failure is hidden first. The caller must pass a live pane, as self is used before
// the first wait.
QCoro::Task<> WebsitesPane::openOwnWindow(QPointer<WebsitesPane> self)
{
    self->m_ownWindowButton->setEnabled(false);
    self->m_ownWindowNote->hide();
    QCoro::Task<BrowserScriptAccess::OwnWindowOpening> opening = BrowserScriptAccess::openFrontPageInOwnWindow();
    const BrowserScriptAccess::OwnWindowOpening opened = co_await opening;
    // The pane may have been destroyed during the wait; the pointer is then null and no member may
    // be touched.
    if (!self)
        co_return;
    self->m_ownWindowButton->setEnabled(true);
    if (!opened.opened) {
        self->m_ownWindowNote->setText(BrowserScriptAccess::ownWindowFailedMessage());
        self->m_ownWindowNote->show();
    }
}

// The buttons of the header arrangement on display. When no arrangement is current, indexOf gives
// -1 and the list comes back empty, so callers must check before they index it.
QList<VeltoButton*> WebsitesPane::webActions() const
{
    const int index = int(m_webHeader->arrangements().indexOf(m_webHeader->current()));
    return index >= 0 && index < m_actionSets.size() ? m_actionSets.at(index) : QList<VeltoButton*>{};
}

// The mode control of the arrangement on display. With none current the index of -1 is raised to 0
// and the first copy is returned, unlike webActions, which returns nothing; the result is null
// only if no control was made.
VeltoSegmentedControl* WebsitesPane::modeControl() const
{
    const int index = int(m_styleRow->arrangements().indexOf(m_styleRow->current()));
    return m_modeControls.value(std::max(0, index));
}

// Found in the same way as modeControl, with the same fall back to the first copy.
QComboBox* WebsitesPane::languagePicker() const
{
    const int index = int(m_styleRow->arrangements().indexOf(m_styleRow->current()));
    return m_languagePickers.value(std::max(0, index));
}

// A web target shows its context title; for any other kind the line tells the user to switch to
// the browser and names the shortcut, which is why a changed hotkey also leads here.
void WebsitesPane::refreshStatus()
{
    if (m_target.kind() == TargetMonitor::Kind::web)
        m_statusText = m_target.contextTitle();
    else
        m_statusText = Lf("First switch to the browser, then click Translate or use the shortcut key %1$@.",
                          m_settings.hotkeyInject().nativeText());
    fitStatusLine();
}

// The status takes at most two lines; a longer text ends in an ellipsis on the second.
void WebsitesPane::fitStatusLine()
{
    // The cut starts from the full text in m_statusText and not from the label, whose text may
    // already be shortened. That way words come back when the pane grows wider.
    m_statusLine->setTextWithinLines(m_statusText, statusMaximumLines, m_statusLine->width());
}

void WebsitesPane::refreshStyle()
{
    // `blockquote` is never offered: while the preference holds it no segment shows as chosen.
    for (VeltoSegmentedControl* control : std::as_const(m_modeControls))
        control->setSelection(m_settings.injectStyle().rawValue());
    for (QComboBox* picker : std::as_const(m_languagePickers)) {
        const QSignalBlocker blocker(picker);
        // A code that is not in the catalog gives index -1, and the picker then shows no choice
        // instead of a wrong one.
        picker->setCurrentIndex(picker->findData(m_settings.targetLanguageCode()));
    }
}

// ---- The sample

QWidget* WebsitesPane::buildPreviewCard()
{
    auto* toggle = new DisclosureButton(L("Try the bilingual webpage demo"));
    m_previewToggle = toggle;

    m_previewContent = new QWidget;
    m_previewContent->setObjectName(QStringLiteral("bilingualPreview"));
    // Asks Qt for hover events on this plain widget; eventFilter turns them, along with enter and
    // leave events, into the hovered state.
    m_previewContent->setAttribute(Qt::WA_Hover);
    m_previewContent->installEventFilter(this);
    QVBoxLayout* layout = columnLayout(m_previewContent, 10);
    layout->setContentsMargins(12, 12, 12, 12);
    m_previewPicker = new VeltoSegmentedControl(
        styleValues(), m_previewStyle.rawValue(), [](const QVariant& value) { return pickerTitle(styleOf(value)); }, false,
        false);
    m_previewPicker->setAccessibleName(L("Mode"));
    // The choice changes only the style of the demo and never the settings, so trying a style here
    // has no effect on real pages.
    connect(m_previewPicker, &VeltoSegmentedControl::selectionChanged, this, [this](const QVariant& value) {
        m_previewStyle = styleOf(value);
        m_previewPicker->setSelection(value);
        refreshPreview();
    });
    m_previewSource = makeText(L("Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil."),
                           Role::Body, VeltoTheme::textPrimary());
    // This must stay a BlurrableText: previewTranslationBlur and refreshPreview cast the member to
    // it without a check.
    m_previewTranslation = new BlurrableText(L("At dawn, fishermen return to the harbor as the sun rises."), Role::Body,
                                             VeltoTheme::textSecondary());
    layout->addWidget(m_previewPicker, 0, Qt::AlignLeft);
    layout->addWidget(m_previewSource);
    layout->addWidget(m_previewTranslation);
    // Matches the toggle, which starts unchecked; the connection below acts only when the toggle
    // changes.
    m_previewContent->hide();
    connect(toggle, &QAbstractButton::toggled, m_previewContent, &QWidget::setVisible);

    auto* body = new QWidget;
    QVBoxLayout* bodyLayout = columnLayout(body, 8);
    bodyLayout->addWidget(toggle);
    bodyLayout->addWidget(m_previewContent);
    return veltoCard(body, 16, 12);
}

// The same entry can be reported twice, as an enter and as a hover event, so a repeated state is
// dropped before it causes a refresh.
void WebsitesPane::setPreviewHovered(bool hovered)
{
    if (m_previewHovered == hovered)
        return;
    m_previewHovered = hovered;
    refreshPreview();
}

double WebsitesPane::previewTranslationBlur() const
{
    return static_cast<BlurrableText*>(m_previewTranslation)->blurRadius();
}

// Applies style and hover to the two sample texts. `replace` hides the source; `hover` hides the
// translation until the pointer is over the sample; `blur` shows it blurred until then; `inline_`
// shows both texts sharp.
void WebsitesPane::refreshPreview()
{
    m_previewSource->setVisible(m_previewStyle != InjectStyle::replace);
    m_previewTranslation->setVisible(!(m_previewStyle == InjectStyle::hover && !m_previewHovered));
    const bool blurred = m_previewStyle == InjectStyle::blur && !m_previewHovered;
    static_cast<BlurrableText*>(m_previewTranslation)->setBlurRadius(blurred ? previewBlurRadius : 0);
}

// ---- The rules card

QWidget* WebsitesPane::buildRulesCard()
{
    auto* titleRow = new QWidget;
    QHBoxLayout* titleLayout = rowLayout(titleRow, 8);
    titleLayout->addWidget(makeText(L("Automatic translation rules (optional)"), Role::CardTitle, VeltoTheme::textPrimary()), 1);
    m_countLine = makeText(QString(), Role::Caption, VeltoTheme::textSecondary(), false);
    titleLayout->addWidget(m_countLine, 0, Qt::AlignVCenter);

    VeltoText* note = makeText(L("The following domain names are only used for automatic translation rule matching; subdomain "
                             "names are given priority to match more specific rules."),
                           Role::Caption, VeltoTheme::textSecondary());

    auto* inputRow = new QWidget;
    QHBoxLayout* inputLayout = rowLayout(inputRow, 8);
    m_domainField = textField(L("Add a domain name for automatic rules, such as") + QLatin1Char(' ') + exampleDomain);
    m_domainField->setAccessibleName(L("Add website"));
    m_addButton = button(VeltoSecondaryButtonStyle{true}, L("Add website"));
    inputLayout->addWidget(m_domainField, 1);
    inputLayout->addWidget(m_addButton);
    // Return adds even when the field is blank, and so tells the user what is wrong.
    connect(m_domainField, &QLineEdit::returnPressed, this, &WebsitesPane::add);
    connect(m_addButton, &QAbstractButton::clicked, this, &WebsitesPane::add);
    // Each edit of the field updates the button's enabled state, including the clearing that add
    // does after a success.
    connect(m_domainField, &QLineEdit::textChanged, this, &WebsitesPane::refreshRulesChrome);

    m_messageLine = makeText(QString(), Role::Caption, VeltoTheme::warning());
    m_messageLine->hide();
    m_emptyState = makeText(L("Add it once and it will be automatically translated when you visit the site."), Role::Caption,
                        VeltoTheme::textSecondary());
    m_emptyState->setContentsMargins(0, 10, 0, 10);

    m_rowsBox = new QWidget;
    // This layout holds only rule rows; rebuildRows empties and refills it, while the message and
    // the empty state sit outside and survive.
    m_rowsLayout = columnLayout(m_rowsBox, 14);

    auto* body = new QWidget;
    QVBoxLayout* layout = columnLayout(body, 14);
    for (QWidget* part : {titleRow, static_cast<QWidget*>(note), inputRow, static_cast<QWidget*>(m_messageLine),
                          static_cast<QWidget*>(m_emptyState), m_rowsBox})
        layout->addWidget(part);
    return veltoCard(body, 16, 12);
}

// Makes the widgets for one rule and appends them to m_rows, so rows must be built in the order of
// m_rules. `occurrence` counts from 0 among rules with the same domain. The handlers keep the
// domain and this number instead of a reference to the rule, because m_rules is replaced at every
// change.
QWidget* WebsitesPane::buildRuleRow(const SiteRule& rule, int occurrence)
{
    RuleRow parts;
    parts.row = new QWidget;
    QVBoxLayout* layout = columnLayout(parts.row, 8);

    auto* top = new QWidget;
    QHBoxLayout* topLayout = rowLayout(top, 10);
    parts.toggle = new VeltoSwitch(rule.domain);
    // Set before `toggled` is connected below, so filling the row does not count as an edit and
    // writes nothing to the store.
    parts.toggle->setChecked(rule.auto_);
    // The domain stays as stored, in any language.
    VeltoText* domain = makeText(rule.domain, Role::Body, VeltoTheme::textPrimary(), false);
    domain->setElideMode(Qt::ElideMiddle);
    domain->setMinimumWidth(40);
    parts.mode = new QComboBox;
    parts.mode->setFont(VeltoTypography::body());
    parts.mode->setAccessibleName(L("Mode"));
    parts.mode->setFixedWidth(rulePickerWidth);
    fillModePicker(parts.mode, rule.mode);
    parts.remove = new VeltoButton(IconButtonStyle{false, 26, 6});
    parts.remove->setSymbol(QStringLiteral("trash"));
    parts.remove->setAccessibleName(L("Delete"));
    parts.remove->setToolTip(L("Delete"));
    topLayout->addWidget(parts.toggle, 0, Qt::AlignVCenter);
    topLayout->addWidget(domain, 1, Qt::AlignVCenter);
    topLayout->addWidget(parts.mode, 0, Qt::AlignVCenter);
    topLayout->addWidget(parts.remove, 0, Qt::AlignVCenter);

    parts.glossary = textField(L("Website terms such as ASN = Advance Shipping Notice"));
    parts.glossary->setText(rule.glossary);
    parts.glossary->setAccessibleName(Lf("Glossary of %1$@", rule.domain));

    layout->addWidget(top);
    layout->addWidget(parts.glossary);
    layout->addWidget(new Divider(0.65));

    const QString key = rule.domain;
    // `toggled` also fires when code changes the switch, so anything that sets it later has to
    // block its signals, as showRules does.
    connect(parts.toggle, &QAbstractButton::toggled, this,
            [this, key, occurrence](bool on) { editRule(key, occurrence, [on](SiteRule& r) { r.auto_ = on; }); });
    QComboBox* picker = parts.mode;
    connect(parts.mode, &QComboBox::activated, this, [this, key, occurrence, picker](int index) {
        const InjectStyle style = styleOf(picker->itemData(index));
        editRule(key, occurrence, [style](SiteRule& r) { r.mode = style; });
    });
    // Removal goes by domain alone and takes out all rules for that site, while the edits in this
    // row reach only the one at its occurrence.
    connect(parts.remove, &QAbstractButton::clicked, this, [this, key] {
        change([key](QList<SiteRule>& rules) { rules.removeIf([&key](const SiteRule& r) { return r.domain == key; }); });
    });
    // `textEdited` fires for typing but not for setText, so showRules can fill the field without
    // causing an edit. Each keystroke is passed to the store.
    connect(parts.glossary, &QLineEdit::textEdited, this, [this, key, occurrence](const QString& value) {
        editRule(key, occurrence, [value](SiteRule& r) { r.glossary = value; });
    });
    m_rows.append(parts);
    return parts.row;
}

void WebsitesPane::rebuildRows()
{
    // Deleting the row widget also deletes the switch, picker, button and field inside it, so the
    // pointers in m_rows are dead until the list is cleared below.
    for (const RuleRow& row : std::as_const(m_rows))
        delete row.row;
    m_rows.clear();
    // Counts how often each domain has come up. Rules for a.com, b.com and a.com get the
    // occurrences 0, 0 and 1, as a missing entry starts at 0.
    QHash<QString, int> seen;
    for (const SiteRule& rule : std::as_const(m_rules))
        m_rowsLayout->addWidget(buildRuleRow(rule, seen[rule.domain]++));
    m_rowsBox->setVisible(!m_rules.isEmpty());
    refreshRulesChrome();
}

// Brings the rows in line with a new list. If the number of rules, a domain or the order differs,
// all rows are built anew; otherwise only the values in the existing rows are updated.
void WebsitesPane::showRules(const QList<SiteRule>& rules)
{
    bool sameRows = rules.size() == m_rules.size();
    for (qsizetype i = 0; sameRows && i < rules.size(); ++i)
        sameRows = rules.at(i).domain == m_rules.at(i).domain;
    // Must come after the comparison with the old list and before rebuildRows, which reads
    // m_rules.
    m_rules = rules;
    if (!sameRows) {
        rebuildRows();
        return;
    }
    // The same sites in the same order: the rows stay, so a field being typed in keeps its focus.
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const SiteRule& rule = rules.at(i);
        const RuleRow& row = m_rows.at(i);
        {
            // Without the blocker, setChecked would emit `toggled`, and the row would send the
            // change back through editRule to the store.
            const QSignalBlocker blocker(row.toggle);
            row.toggle->setChecked(rule.auto_);
        }
        // The second test covers a rule that leaves `blockquote` by the user's own choice: picking
        // `hover` makes the current value match already, yet the menu still lists `blockquote` and
        // has to be refilled to drop it.
        if (row.mode->currentData().toString() != rule.mode.rawValue()
            || (row.mode->findData(InjectStyle(InjectStyle::blockquote).rawValue()) >= 0) != (rule.mode == InjectStyle::blockquote))
            fillModePicker(row.mode, rule.mode);
        // setText moves the cursor to the end, so a field that already holds the text is left
        // alone. After a keystroke the rule comes back with the same glossary, and the user can go
        // on typing in the middle.
        if (row.glossary->text() != rule.glossary) {
            const QSignalBlocker blocker(row.glossary);
            row.glossary->setText(rule.glossary);
        }
    }
    refreshRulesChrome();
}

void WebsitesPane::refreshRulesChrome()
{
    // Plain digits, whatever the language: the count is not a quantity to format.
    m_countLine->setText(Lf("%1$@ website", QString::number(m_rules.size())));
    m_emptyState->setVisible(m_rules.isEmpty());
    // This method runs for typed text as well as for changed rules, so it reads both the field and
    // m_rules afresh each time.
    m_addButton->setEnabled(!trimmedBlanks(m_domainField->text()).isEmpty());
}

// An empty message hides the line, so it takes up no room in the card.
void WebsitesPane::setMessage(const QString& message)
{
    m_messageLine->setText(message);
    m_messageLine->setVisible(!message.isEmpty());
}

// Adds the typed site as a rule. On a refusal the field keeps its text so that the user can
// correct it; only a site that goes through clears the field and the message.
void WebsitesPane::add()
{
    const std::optional<QString> host = hostOfTypedSite(m_domainField->text());
    if (!host) {
        setMessage(L("Please enter a valid domain name or web address."));
        return;
    }
    const auto sameHost = [&host](const SiteRule& rule) { return rule.domain == *host; };
    if (std::any_of(m_rules.cbegin(), m_rules.cend(), sameHost)) {
        setMessage(L("This site has been added."));
        return;
    }
    // A new rule translates automatically, takes the display style chosen at this moment and
    // starts with no glossary. Later changes to the general style do not reach it.
    const SiteRule rule{*host, true, m_settings.injectStyle(), QString()};
    change([&](QList<SiteRule>& rules) {
        // Checked again on the list the edit is given, since the stored list may differ from the
        // one on display that was tested above.
        if (std::none_of(rules.cbegin(), rules.cend(), sameHost))
            rules.append(rule);
    });
    m_domainField->clear();
    setMessage(QString());
}

// Applies an edit to one rule, found by domain and by its place among rules with that domain. With
// a.com stored twice, occurrence 1 passes over the first and edits the second. If there is no such
// rule, the list stays as it was.
void WebsitesPane::editRule(const QString& domain, int occurrence, const std::function<void(SiteRule&)>& edit)
{
    change([&](QList<SiteRule>& rules) {
        int seen = 0;
        for (SiteRule& rule : rules) {
            if (rule.domain != domain)
                continue;
            if (seen++ == occurrence) {
                edit(rule);
                return;
            }
        }
    });
}

// The one path by which this pane alters rules. The edit may run twice, on the store's list and
// again on a copy of the shown one, so it must depend only on the list it is given and have no
// other lasting effect.
void WebsitesPane::change(const std::function<void(QList<SiteRule>&)>& edit)
{
    // Writing can make UserDefaults report the change while modify is still running. The flag
    // makes storeChanged ignore that report, and the rows are updated once, below.
    m_writing = true;
    const bool stored = SiteRuleStore::modify(edit);
    m_writing = false;
    if (stored) {
        showRules(SiteRuleStore::rules());
    } else {
        // The store refused the list: the pane keeps the change it shows.
        QList<SiteRule> kept = m_rules;
        edit(kept);
        showRules(kept);
    }
    // Called after each change, whether or not the store took it.
    WebSessionWatcher::shared().startMonitoring();
}

void WebsitesPane::storeChanged(const QString& key)
{
    // Other keys are of no concern here, and during the pane's own write change does the refresh
    // itself.
    if (key != SiteRuleStore::key || m_writing)
        return;
    showRules(SiteRuleStore::rules());
}

bool WebsitesPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusLine && event->type() == QEvent::Resize)
        fitStatusLine();
    if (watched == m_previewContent) {
        // Either kind of event counts as entering. Hiding counts as leaving, so a sample closed
        // under the pointer does not come back with the translation already revealed.
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            setPreviewHovered(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave || event->type() == QEvent::Hide)
            setPreviewHovered(false);
    }
    // The watched events are only observed: the base class returns false, and the widgets still
    // handle them as usual.
    return QWidget::eventFilter(watched, event);
}
#include "moc_WebsitesPane.cpp"
