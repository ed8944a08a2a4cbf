/*
 * Builds a scrolling page where a person picks or drops one document and has a translation of it
 * written, and which also offers actions on the document in front. The selected path, running
 * flag, progress, output and error are members; setters change them and refresh() copies them into
 * the widgets, so the widgets must exist before the first refresh(). startTranslation() runs
 * translate() as a coroutine that takes the settings once, sends texts through TranslateRouter and
 * ends by setting an output or an error. Each run has its own cancel token, and holds the pane by
 * QPointer because it can outlive it.
 */
#include "UI/Documents/DocumentsPane.h"

#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "App/Workflows/FrontDocumentWorkflows.h"
#include "Capture/Documents/BilingualTextFile.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Documents/OfficeRewriter.h"
#include "Capture/Documents/PDFTranslationExporter.h"
#include "Platform/Desktop.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "UI/DesignSystem/FlowLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/DesignSystem/WorkspaceHeading.h"
#include "Util/FreedMemory.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------------------------------------
// Small views of the pane

// A symbol drawn like a glyph of a font of `pointSize`.
class SymbolView final : public QWidget {
public:
    SymbolView(QString name, double pointSize, const VeltoTheme::DynamicColor& color,
               QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_pointSize(pointSize)
        , m_color(color)
        , m_weight(weight)
    {
        // The square is a little larger than the glyph so that its strokes are not clipped: 32
        // points give ceil(36.8) = 37 pixels.
        const int side = int(std::ceil(pointSize * 1.15));
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved at each paint, not in the constructor, so a repaint after a theme
        // change picks up the new shade.
        VeltoSymbols::paintAt(p, m_name, QRectF(rect()).center(), m_pointSize, m_color.resolve(this), m_weight);
    }

private:
    QString m_name;
    double m_pointSize;
    VeltoTheme::DynamicColor m_color;
    QFont::Weight m_weight;
};

// A label: a symbol before a text, the symbol centred on the text's first line. The text keeps
// the rest of the width and wraps in it when it wraps at all.
class SymbolLabel final : public QWidget {
public:
    // Takes over the text as its child. There is no layout inside: resizeEvent() places the text
    // by hand, and the size policy and height functions pass the text's own wrapping behaviour on
    // to the parent layout.
    SymbolLabel(QString symbol, VeltoText* text, const VeltoTheme::DynamicColor& symbolColor, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_symbol(std::move(symbol))
        , m_text(text)
        , m_color(symbolColor)
    {
        text->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(text->hasHeightForWidth());
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return m_text->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        // The text is measured at the width that resizeEvent() will give it, so both must subtract
        // the same indent. A width of 200 with a 13 pixel font leaves 200 - (13 + 6) = 181.
        const int textHeight = m_text->hasHeightForWidth() ? m_text->heightForWidth(std::max(1, width - indent()))
                                                           : m_text->sizeHint().height();
        return std::max(textHeight, symbolSide());
    }
    QSize sizeHint() const override
    {
        const QSize text = m_text->sizeHint();
        return QSize(indent() + text.width(), std::max(text.height(), symbolSide()));
    }
    QSize minimumSizeHint() const override
    {
        const QSize text = m_text->minimumSizeHint();
        return QSize(indent() + text.width(), std::max(text.height(), symbolSide()));
    }

protected:
    bool event(QEvent* event) override
    {
        // The text asks its parent for room when it changes; it has no layout to pass that on.
        if (event->type() == QEvent::LayoutRequest) {
            // updateGeometry() makes the parent layout ask for the new size. The direct
            // resizeEvent() call places the text again even if this widget's size stays the same;
            // its argument is unused, so null will do.
            updateGeometry();
            resizeEvent(nullptr);
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { m_text->setGeometry(indent(), 0, std::max(1, width() - indent()), height()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = symbolSide();
        const double top = std::max(0.0, (m_text->firstLineHeight() - side) / 2);
        VeltoSymbols::paint(p, m_symbol, QRectF(0, top, side, side), m_color.resolve(this));
    }

private:
    // The symbol takes its size from the text's current font, so indent, size hints and painting
    // all follow a font change without a stored copy.
    int symbolSide() const { return int(std::ceil(VeltoTypography::pixelSizeOf(m_text->textFont()))); }
    int indent() const { return symbolSide() + 6; }

    QString m_symbol;
    VeltoText* m_text;
    VeltoTheme::DynamicColor m_color;
};

QWidget* symbolLabel(const QString& symbol, VeltoText* text, const VeltoTheme::DynamicColor& symbolColor)
{
    return new SymbolLabel(symbol, text, symbolColor);
}

// A text a person can select and copy, in a type role and a theme colour.
class SelectableText final : public QLabel {
public:
    SelectableText(const QString& text, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color,
                   QWidget* parent = nullptr)
        : QLabel(text, parent)
        , m_role(role)
        , m_color(color)
    {
        setWordWrap(true);
        // Plain text keeps file names or error messages that contain markup characters from being
        // read as rich text.
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setCursor(Qt::IBeamCursor);
        applyLook();
    }

protected:
    // The base class handles the event first, then the look is applied again. Setting a palette
    // inside applyLook() sends another PaletteChange here, which the m_applying flag stops from
    // recursing.
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange
            || event->type() == QEvent::ParentChange)
            applyLook();
    }
    void showEvent(QShowEvent* event) override
    {
        // Font and colour may have gone stale while the label was hidden, so they are brought up
        // to date before it appears.
        applyLook();
        QLabel::showEvent(event);
    }

private:
    void applyLook()
    {
        if (m_applying)
            return;
        m_applying = true;
        setFont(VeltoTypography::font(m_role));
        QPalette palette = this->palette();
        const QColor color = m_color.resolve(this);
        // The palette is written only when the colour differs, which avoids needless change events
        // and repaints. Both roles are set together, and WindowText stands for the pair in the
        // comparison.
        if (palette.color(QPalette::WindowText) != color) {
            palette.setColor(QPalette::WindowText, color);
            palette.setColor(QPalette::Text, color);
            setPalette(palette);
        }
        m_applying = false;
    }

    VeltoTypography::Role m_role;
    VeltoTheme::DynamicColor m_color;
    bool m_applying = false;
};

// The small spinning indicator of a running translation.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
        m_timer.setInterval(80);
        // Twelve steps of 80 ms make one turn in 960 ms. The timer runs only between the show and
        // hide events, so a hidden progress card causes no wakeups.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = VeltoTheme::textSecondary().resolve(this);
        p.translate(QRectF(rect()).center());
        for (int i = 0; i < 12; ++i) {
            QColor tick = ink;
            // The remainder runs from 0 to 11 and the opacity from 0.15 to 1. At step 5, tick 5
            // gives 0 and is the faintest, while tick 4 gives 11 and is solid. Adding 12 keeps the
            // left operand positive, since the C++ remainder of a negative number is negative or
            // zero.
            tick.setAlphaF(float(0.15 + 0.85 * double((i - m_step + 12) % 12) / 11.0));
            p.setPen(QPen(tick, 1.6, Qt::SolidLine, Qt::RoundCap));
            // Each tick is drawn at the top and the painter turned by 30 degrees, twelve times for
            // a full circle. With half the pen width the outer end reaches 7 + 0.8 = 7.8, just
            // inside the half side of 8.
            p.drawLine(QPointF(0, -3.5), QPointF(0, -7));
            p.rotate(30);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

// The accent border over the drop zone while a file drag hovers.
class DropHighlight final : public QWidget {
public:
    // Lies on top of the card as a plain child, so the pointer has to pass through it to the
    // widgets below.
    explicit DropHighlight(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(VeltoTheme::accent().resolve(this), 2));
        p.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its path, so moving the path in by 1 keeps the whole stroke
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
};

// A disclosure: a title with a chevron that shows or hides the content below it.
class Disclosure final : public QWidget {
public:
    // The layout makes the content a child of this widget. It starts closed, and each click flips
    // its current visibility, so no separate open flag has to be kept in step.
    Disclosure(const QString& title, QWidget* content, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_content(content)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        m_header = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::accent()}, title);
        m_header->setSymbol(QStringLiteral("chevron.down"));
        m_header->setLabelFont(VeltoTypography::bodyMedium());
        m_header->setLabelInsets(QMarginsF(4, 3, 6, 3));
        m_header->setObjectName(QStringLiteral("previewDisclosure"));
        column->addWidget(m_header, 0, Qt::AlignLeft);
        column->addWidget(content);
        content->setVisible(false);
        connect(m_header, &QAbstractButton::clicked, this, [this] { m_content->setVisible(!m_content->isVisible()); });
    }

private:
    VeltoButton* m_header;
    QWidget* m_content;
};

// Paints the background that the scroll area's viewport leaves out, resolving the theme colour at
// each paint.
class PaneCanvas final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VeltoTheme::canvas().resolve(this)); }
};

VeltoButton* compactButton(bool primary, const QString& title)
{
    if (primary)
        return new VeltoButton(VeltoPrimaryButtonStyle{true}, title);
    return new VeltoButton(VeltoSecondaryButtonStyle{true}, title);
}

QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// One chooser serves every pane of the process, and it is created on first use. It stays empty
// until setFileChooser() installs one, and choose() then falls back to the file dialog.
DocumentsPane::FileChooser& fileChooser()
{
    static DocumentsPane::FileChooser chooser;
    return chooser;
}

// Also shared by every pane. The function-local static avoids depending on the initialisation
// order of globals in other files.
DocumentsPane::QuickActions& installedQuickActions()
{
    static DocumentsPane::QuickActions actions;
    return actions;
}

// Joins the extensions into a single filter such as "*.docx *.xlsx". A cancelled dialog gives an
// empty path, which becomes nullopt so that the caller can leave the earlier selection alone.
std::optional<QString> chooseWithDialog(QWidget* parent, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // No title of its own: the dialog is the desktop's "Open".
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), patterns.join(QLatin1Char(' ')));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// Calling an empty std::function throws, so an action that was not installed is written to the log
// instead; the button then does nothing else.
void runQuickAction(const std::function<void()>& action, const char* name)
{
    if (action)
        action();
    else
        Log::info(QStringLiteral("documents pane: no quick action installed for %1").arg(QLatin1String(name)));
}

} // namespace

// The values a run takes once, when it starts.
struct DocumentsPane::RunValues {
    // Shared as a const object between translate() and its batches, so a setting changed during a
    // run has no effect before the next one. The context carries the run's cancel token.
    TargetLanguage target;
    std::optional<TargetLanguage> source;
    ProviderConfig config;
    ProviderID providerID = ProviderID::openAI;
    bool fallbackToApple = false;
    RequestContext context;
};

// Replaces all three actions at once, for panes already built too, because the buttons look them
// up when clicked.
void DocumentsPane::setQuickActions(QuickActions actions)
{
    installedQuickActions() = std::move(actions);
}

// Returns a reference to the shared set, so a later setQuickActions() changes what a kept
// reference shows.
const DocumentsPane::QuickActions& DocumentsPane::quickActions()
{
    return installedQuickActions();
}

void DocumentsPane::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// Entries are lower case, because handleDrop() lowers a suffix before looking it up. translate()
// has branches for the Office formats and for pdf and reads anything else as text blocks, so a new
// format added here also needs a branch there.
const QStringList& DocumentsPane::acceptedExtensions()
{
    static const QStringList extensions{QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"),
                                        QStringLiteral("pdf"), QStringLiteral("txt")};
    return extensions;
}

// The build functions create the widgets that the three refresh calls at the end write to, so they
// must run first. The order of the build calls is also the order of the sections on the page.
DocumentsPane::DocumentsPane(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the viewport's width, so long texts wrap instead of running out to the
    // side, where no scroll bar would appear.
    m_scroll->setWidgetResizable(true);
    outer->addWidget(m_scroll);

    m_content = new PaneCanvas;
    m_content->setObjectName(QStringLiteral("documentsPaneContent"));
    auto* sections = new QVBoxLayout(m_content);
    sections->setContentsMargins(24, 16, 24, 16);
    sections->setSpacing(20);

    // The eyebrow is a fixed mark of the pane, the same in every language.
    sections->addWidget(new WorkspaceHeading(
        QStringLiteral("DOCUMENT TRANSLATION"), L("Document translation"),
        L("LibreOffice documents can hover or read the entire page of the currently visible page, and also support the export "
          "of independent translations.")));
    buildCurrentDocumentCard(sections);
    buildDropZone(sections);
    buildPreview(sections);
    buildStatusCards(sections);
    buildNotes(sections);
    // The stretch takes up spare height in a tall window, so the cards keep their natural height
    // at the top.
    sections->addStretch();
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);

    TargetMonitor& target = TargetMonitor::shared();
    // Three separate signals lead to one full refresh, which reads everything again from the
    // monitor. With the pane as receiver, Qt drops these connections when the pane is destroyed.
    connect(&target, &TargetMonitor::kindChanged, this, &DocumentsPane::refreshTarget);
    connect(&target, &TargetMonitor::windowTitleChanged, this, &DocumentsPane::refreshTarget);
    connect(&target, &TargetMonitor::appNameChanged, this, &DocumentsPane::refreshTarget);
    connect(&AppSettings::shared(), &AppSettings::targetLanguageCodeChanged, this, &DocumentsPane::refreshLanguages);

    refreshTarget();
    refreshLanguages();
    refresh();
}

DocumentsPane::~DocumentsPane()
{
    // The run notices at its next check and touches nothing of the pane from then on.
    m_documentToken.cancel();
}

// Creates the card for the document in front. Its text starts empty and its buttons are not set up
// here for the current target; refreshTarget() fills in the one and enables or disables the
// others.
void DocumentsPane::buildCurrentDocumentCard(QVBoxLayout* sections)
{
    auto* body = new QWidget;
    QVBoxLayout* layout = column(body, 12);
    auto* title = new VeltoText(L("Current document"), VeltoTypography::Role::CardTitle, VeltoTheme::textPrimary());
    title->setWrapping(false);
    layout->addWidget(symbolLabel(QStringLiteral("scope"), title, VeltoTheme::textPrimary()));

    m_targetText = new VeltoText(QString(), VeltoTypography::Role::Body, VeltoTheme::textSecondary());
    m_targetText->setObjectName(QStringLiteral("currentDocument"));
    layout->addWidget(m_targetText);

    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("documentButtons"));
    auto* flow = new FlowLayout(buttons, 8);
    m_visiblePageButton = compactButton(true, L("Translate the currently visible page"));
    m_selectionButton = compactButton(false, L("Translate selected text"));
    m_summaryButton = compactButton(false, L("Summarize current documentation"));
    for (VeltoButton* button : {m_visiblePageButton, m_selectionButton, m_summaryButton})
        flow->addWidget(button);
    // The three handlers capture nothing and fetch the action at the click, so actions installed
    // after the pane was built still work.
    connect(m_visiblePageButton, &QAbstractButton::clicked, this,
            [] { runQuickAction(quickActions().contextualTranslation, "contextual translation"); });
    connect(m_selectionButton, &QAbstractButton::clicked, this,
            [] { runQuickAction(quickActions().selectionTranslation, "selection translation"); });
    connect(m_summaryButton, &QAbstractButton::clicked, this,
            [] { runQuickAction(quickActions().contextualSummary, "contextual summary"); });
    layout->addWidget(buttons);

    layout->addWidget(new VeltoText(
        L("The Office reading control bar supports target language switching, hovering, translation and summary of the "
          "current page; when you need to write back, select the text to confirm."),
        VeltoTypography::Role::Caption, VeltoTheme::textSecondary()));
    sections->addWidget(veltoCard(body, 16, 12));
}

// The card itself accepts the drags, but their events are handled in this pane's eventFilter().
// File name, export button and highlight are left for refresh() to set.
void DocumentsPane::buildDropZone(QVBoxLayout* sections)
{
    auto* body = new QWidget;
    QVBoxLayout* layout = column(body, 14);
    layout->addWidget(new SymbolView(QStringLiteral("doc.text.below.ecg"), 32, VeltoTheme::accent(), QFont::Light), 0,
                      Qt::AlignHCenter);
    m_fileName = new VeltoText(QString(), VeltoTypography::Role::CardTitle, VeltoTheme::textPrimary());
    m_fileName->setObjectName(QStringLiteral("chosenFile"));
    m_fileName->setWrapping(false);
    layout->addWidget(m_fileName, 0, Qt::AlignHCenter);
    auto* formats = new VeltoText(QStringLiteral("DOCX · XLSX · PPTX · PDF · TXT"), VeltoTypography::Role::Caption,
                                  VeltoTheme::textSecondary());
    formats->setWrapping(false);
    layout->addWidget(formats, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_fileButton = new VeltoButton(VeltoSecondaryButtonStyle{false}, L("Select file…"));
    m_exportButton = new VeltoButton(VeltoPrimaryButtonStyle{false}, L("Export the entire translation"));
    buttons->addStretch();
    buttons->addWidget(m_fileButton);
    buttons->addWidget(m_exportButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_fileButton, &QAbstractButton::clicked, this, &DocumentsPane::choose);
    connect(m_exportButton, &QAbstractButton::clicked, this, &DocumentsPane::startTranslation);

    auto* picker = new QHBoxLayout;
    picker->setSpacing(8);
    auto* pickerTitle = new VeltoText(L("Target language"), VeltoTypography::Role::Body, VeltoTheme::textPrimary());
    pickerTitle->setWrapping(false);
    m_languagePicker = new QComboBox;
    m_languagePicker->setObjectName(QStringLiteral("targetLanguage"));
    m_languagePicker->setFont(VeltoTypography::body());
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex(), so
    // refreshLanguages() cannot write back into the settings through here.
    connect(m_languagePicker, &QComboBox::activated, this, [this](int index) {
        const QString code = m_languagePicker->itemData(index).toString();
        if (!code.isEmpty())
            AppSettings::shared().setTargetLanguageCode(code);
    });
    // The title and the menu share the 240 points, as a titled picker does.
    auto* pickerRow = new QWidget;
    pickerRow->setFixedWidth(240);
    auto* pickerLayout = new QHBoxLayout(pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(8);
    pickerLayout->addWidget(pickerTitle);
    pickerLayout->addWidget(m_languagePicker, 1);
    layout->addWidget(pickerRow, 0, Qt::AlignHCenter);

    m_dropCard = veltoCard(body, 24, 12);
    m_dropCard->setObjectName(QStringLiteral("dropZone"));
    m_dropCard->setAcceptDrops(true);
    m_dropCard->installEventFilter(this);
    // The highlight is not in the card's layout, so its geometry is set by hand, in refresh() and
    // whenever the card is resized.
    m_dropHighlight = new DropHighlight(m_dropCard);
    m_dropHighlight->hide();
    sections->addWidget(m_dropCard);
}

// The sample texts are fixed literals that bypass L(), so the page shows the same French and
// English pair in every interface language. Only the disclosure's title is localised.
void DocumentsPane::buildPreview(QVBoxLayout* sections)
{
    auto* page = new QWidget;
    QVBoxLayout* layout = column(page, 12);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new SelectableText(QStringLiteral("Notes de terrain"), VeltoTypography::Role::CardTitle,
                                         VeltoTheme::textPrimary()));
    layout->addWidget(new SelectableText(
        QStringLiteral("Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil."),
        VeltoTypography::Role::Body, VeltoTheme::textPrimary()));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
    layout->addWidget(divider);
    layout->addWidget(new SelectableText(QStringLiteral("At dawn, fishermen return to the harbor as the sun rises."),
                                         VeltoTypography::Role::Body, VeltoTheme::textSecondary()));
    sections->addWidget(veltoCard(new Disclosure(L("Preview a bilingual document page"), page), 16, 12));
}

// Builds the progress, error and result cards. refresh() shows each by its own condition,
// m_running, m_error and m_output, so they are not mutually exclusive.
void DocumentsPane::buildStatusCards(QVBoxLayout* sections)
{
    auto* progress = new QWidget;
    auto* progressRow = new QHBoxLayout(progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(10);
    progressRow->addWidget(new Spinner, 0, Qt::AlignVCenter);
    m_progressText = new VeltoText(QString(), VeltoTypography::Role::Body, VeltoTheme::textPrimary());
    m_progressText->setObjectName(QStringLiteral("progress"));
    progressRow->addWidget(m_progressText, 1, Qt::AlignVCenter);
    m_cancelButton = compactButton(false, L("Cancel"));
    progressRow->addWidget(m_cancelButton, 0, Qt::AlignVCenter);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &DocumentsPane::cancelTranslation);
    m_progressCard = veltoCard(progress, 16, 12);
    m_progressCard->setObjectName(QStringLiteral("progressCard"));
    sections->addWidget(m_progressCard);

    // The message can be selected and copied, which helps when an engine's error text has to be
    // passed on.
    m_errorText = new SelectableText(QString(), VeltoTypography::Role::Body, VeltoTheme::warning());
    m_errorText->setObjectName(QStringLiteral("errorText"));
    auto* errorBody = new QWidget;
    auto* errorRow = new QHBoxLayout(errorBody);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(6);
    auto* errorIcon = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"),
                                     VeltoTypography::pixelSizeOf(VeltoTypography::body()), VeltoTheme::warning());
    // Top alignment keeps the icon beside the first line when a long message wraps.
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    errorRow->addWidget(m_errorText, 1);
    m_errorCard = veltoCard(errorBody, 16, 12);
    m_errorCard->setObjectName(QStringLiteral("errorCard"));
    sections->addWidget(m_errorCard);

    auto* result = new QWidget;
    auto* resultRow = new QHBoxLayout(result);
    resultRow->setContentsMargins(0, 0, 0, 0);
    m_resultName = new VeltoText(QString(), VeltoTypography::Role::Body, VeltoTheme::success());
    m_resultName->setObjectName(QStringLiteral("resultName"));
    m_resultName->setWrapping(false);
    resultRow->addWidget(symbolLabel(QStringLiteral("checkmark.circle.fill"), m_resultName, VeltoTheme::success()), 0,
                         Qt::AlignVCenter);
    resultRow->addStretch();
    m_openButton = compactButton(true, L("Open file"));
    m_revealButton = compactButton(false, L("Show in Files"));
    resultRow->addWidget(m_openButton, 0, Qt::AlignVCenter);
    resultRow->addWidget(m_revealButton, 0, Qt::AlignVCenter);
    connect(m_openButton, &QAbstractButton::clicked, this, [this] {
        // The button is on view only while there is an output, but dereferencing an empty optional
        // is undefined, so the handler checks for itself.
        if (!m_output)
            return;
        // A missing desktop service and a failed open end in the same log line; the pane shows no
        // error for either.
        if (Platform::Desktop* desktop = Platform::Services::get<Platform::Desktop>(); !desktop || !desktop->open(*m_output))
            Log::warn(QStringLiteral("documents pane: no application opened %1").arg(*m_output));
    });
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] {
        if (!m_output)
            return;
        if (Platform::Desktop* desktop = Platform::Services::get<Platform::Desktop>(); !desktop || !desktop->reveal(*m_output))
            Log::warn(QStringLiteral("documents pane: the file manager did not show %1").arg(*m_output));
    });
    m_resultCard = veltoCard(result, 16, 12);
    m_resultCard->setObjectName(QStringLiteral("resultCard"));
    sections->addWidget(m_resultCard);
}

void DocumentsPane::buildNotes(QVBoxLayout* sections)
{
    auto* notes = new QWidget;
    QVBoxLayout* layout = column(notes, 8);
    const std::pair<const char*, QString> rows[] = {
        {"checkmark.circle", L("Office: Translate text, preserving workbook, paragraph and slide structure.")},
        {"text.alignleft",
         L("PDF: Keep the original page and generate a layout translation page according to the original coordinates; "
           "the scanned page will be automatically OCRed and the translation will be attached.")},
        {"lock", L("PDFs that are password-protected and whose text cannot be read need to be password-protected first.")},
        {"square.and.pencil",
         L("Selection replacement and insertion are saved by the original application and can be undone using the "
           "original application's Ctrl+Z.")},
    };
    // The symbol names are plain ASCII, so fromLatin1() converts them exactly. The texts were
    // already localised when the table above was filled, while the pane was being built.
    for (const auto& [symbol, text] : rows) {
        auto* label = new VeltoText(text, VeltoTypography::Role::Caption, VeltoTheme::textSecondary());
        layout->addWidget(symbolLabel(QString::fromLatin1(symbol), label, VeltoTheme::textSecondary()));
    }
    sections->addWidget(notes);
}

QWidget* DocumentsPane::dropZone() const
{
    return m_dropCard;
}

// Reads back what the label shows, so with no document in front the result is the localised hint
// and not an empty string.
QString DocumentsPane::currentDocumentText() const
{
    return m_targetText->text();
}

// ---------------------------------------------------------------------------------------------
// State

void DocumentsPane::select(const QString& path)
{
    // A new choice drops the earlier result and error, so the cards below cannot refer to another
    // file. There is no check for a running translation here; choose() and handleDrop() make it
    // before they call.
    m_selected = path;
    m_output.reset();
    m_error.reset();
    refresh();
}

// Changes the flag and the widgets only. It neither starts nor stops a run, which is the work of
// startTranslation() and cancelTranslation().
void DocumentsPane::setRunning(bool running)
{
    m_running = running;
    refresh();
}

// Called from batches and from the PDF exporter during a run. They share one line, so the latest
// call replaces the text before it.
void DocumentsPane::setProgress(const QString& progress)
{
    m_progress = progress;
    refresh();
}

void DocumentsPane::setOutput(std::optional<QString> output)
{
    m_output = std::move(output);
    refresh();
}

// Leaves the output as it is. A drop of an unsupported file after a finished run therefore shows
// the error next to the earlier result.
void DocumentsPane::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

void DocumentsPane::setDropTargeted(bool targeted)
{
    // A repeated value ends here, without a refresh or another stateChanged signal.
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    refresh();
}

// The one place where the state members reach the widgets. It writes everything each time,
// whatever changed, and then emits stateChanged, so a slot on that signal that calls one of the
// refreshing setters would come straight back here.
void DocumentsPane::refresh()
{
    m_fileName->setText(m_selected ? QFileInfo(*m_selected).fileName() : L("Select or drag the file you want to export"));
    m_exportButton->setVisible(m_selected.has_value());
    // Choosing a file, exporting and changing the language are locked during a run. The Cancel
    // button is not among them; it appears with the progress card.
    m_fileButton->setEnabled(!m_running);
    m_exportButton->setEnabled(!m_running);
    m_languagePicker->setEnabled(!m_running);

    // The card may have changed size since the last call, so the highlight is fitted again, and
    // raised above the card's other children.
    m_dropHighlight->setGeometry(m_dropCard->rect());
    m_dropHighlight->setVisible(m_dropTargeted);
    m_dropHighlight->raise();

    m_progressCard->setVisible(m_running);
    m_progressText->setText(m_progress);
    m_errorCard->setVisible(m_error.has_value());
    m_errorText->setText(m_error.value_or(QString()));
    m_resultCard->setVisible(m_output.has_value());
    m_resultName->setText(m_output ? QFileInfo(*m_output).fileName() : QString());
    Q_EMIT stateChanged();
}

// Shows the title of the document in front, or a hint, and enables the three actions only for a
// target of the document kind. It leaves the export part of the pane alone.
void DocumentsPane::refreshTarget()
{
    const TargetMonitor& target = TargetMonitor::shared();
    const bool document = target.kind() == TargetMonitor::Kind::document;
    m_targetText->setText(document ? target.contextTitle()
                                   : L("First open the document in an application such as LibreOffice."));
    // At most two lines: a long window title is cut rather than pushing the card down.
    const QFontMetrics metrics(m_targetText->textFont());
    // The limit comes from the label's font: a line spacing of 17 allows 17 * 2 + 1 = 35 pixels,
    // the extra one being slack against clipping the second line.
    m_targetText->setMaximumHeight(int(std::ceil(metrics.lineSpacing() * 2 + 1)));
    for (VeltoButton* button : {m_visiblePageButton, m_selectionButton, m_summaryButton})
        button->setEnabled(document);
}

void DocumentsPane::refreshLanguages()
{
    const QString current = AppSettings::shared().targetLanguageCode();
    // Keeps the picker silent while it is filled and set, since adding the first item would by
    // itself change the current index.
    const QSignalBlocker blocker(m_languagePicker);
    // The list is filled on the first call only; later calls just move the selection. The code is
    // stored as item data, so lookups do not depend on the displayed names.
    if (m_languagePicker->count() == 0) {
        for (const TargetLanguage& language : TargetLanguage::catalog())
            m_languagePicker->addItem(language.displayName(), language.code);
    }
    // findData() returns -1 for a code that is not in the catalog, and the picker then shows no
    // selection instead of a wrong language.
    m_languagePicker->setCurrentIndex(m_languagePicker->findData(current));
}

// ---------------------------------------------------------------------------------------------
// Choosing and dropping

void DocumentsPane::choose()
{
    // The button is disabled during a run, but the check also covers a direct call, so the
    // selection does not change under a running translation.
    if (m_running)
        return;
    const FileChooser& chooser = fileChooser();
    const std::optional<QString> path = chooser ? chooser(this, acceptedExtensions())
                                                : chooseWithDialog(this, acceptedExtensions());
    // No path means the person cancelled, and the earlier selection, result and error all stay.
    if (path)
        select(*path);
}

// The return value tells whether the drop was taken, not whether the file can be translated. An
// unsupported format returns true as well, because the pane has answered it with a message.
bool DocumentsPane::handleDrop(const QMimeData* data)
{
    if (m_running || !data || !data->hasUrls())
        return false;
    std::optional<QString> path;
    // Takes the first local file and ignores the rest, since the pane holds a single selection.
    // Web addresses dragged along with it are skipped.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            path = url.toLocalFile();
            break;
        }
    }
    if (!path)
        return false;
    // suffix() is the part after the last dot, so "Report.DOCX" gives "docx" and "notes.tar.gz"
    // gives "gz". A name without a dot gives an empty string, which is not in the list and ends in
    // the error message.
    const QString extension = QFileInfo(*path).suffix().toLower();
    if (acceptedExtensions().contains(extension)) {
        select(*path);
    } else {
        setError(Lf("The \".%1$@\" format is not supported yet. Please drag in a DOCX, XLSX, PPTX, PDF or TXT file.",
                    extension));
    }
    return true;
}

bool DocumentsPane::eventFilter(QObject* watched, QEvent* event)
{
    // This filter is installed on the drop card; events of other watched objects go to the base
    // class unchanged.
    if (watched != m_dropCard)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        // One local file among the URLs is enough for the highlight. Format and running state are
        // not looked at yet; handleDrop() checks both when the file is released.
        if (std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); })) {
            drag->acceptProposedAction();
            setDropTargeted(true);
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        setDropTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drop is not followed by a leave event, so the highlight has to be cleared here too.
        // Doing it first means that the refresh for the new selection already shows the card
        // without its border.
        setDropTargeted(false);
        if (handleDrop(drop->mimeData()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    case QEvent::Resize:
        // Only the highlight is adjusted. The event is not consumed, because the card has to
        // handle its own resize as well.
        m_dropHighlight->setGeometry(m_dropCard->rect());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentsPane::hideEvent(QHideEvent* event)
{
    // Leaving the pane ends its run; a window the desktop merely minimises keeps it going.
    if (!event->spontaneous() && m_running)
        cancelTranslation();
    QWidget::hideEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Translating

void DocumentsPane::startTranslation()
{
    // Both conditions are tested again in translate(). Here they also keep a second click from
    // replacing the task object of a run in progress.
    if (m_running || !m_selected)
        return;
    // QCoro starts a task at once, so translate() runs up to its first suspension before this line
    // finishes, and the progress card is already set to show by then. The member keeps the task's
    // handle.
    m_documentTask.emplace(translate());
}

void DocumentsPane::cancelTranslation()
{
    // Only marks the token. The run goes on until a check throws CancellationError, and until then
    // m_running stays true and the progress card stays up.
    m_documentToken.cancel();
}

// Translates one group of texts for the Office and PDF writers. The parameters are passed by value
// because a coroutine copies them into its frame; references to the caller's objects could dangle
// after the first suspension.
QCoro::Task<QStringList> DocumentsPane::translateBatch(QPointer<DocumentsPane> pane, QStringList texts,
                                                       std::shared_ptr<const RunValues> values)
{
    // Stops a cancelled run before it sends another request. The same check after the await throws
    // away answers that arrive too late, so the writer does not receive them.
    values->context.throwIfCancelled();
    // The pane may be destroyed between two batches; the QPointer is then null and the progress
    // line is skipped. The number shown is the size of this batch, not of the whole document.
    if (pane)
        pane->setProgress(Lf("Translating %1$@ text...", texts.size()));
    QCoro::Task<TranslateRouter::Result> routing = TranslateRouter::translate(
        texts, values->source, values->target, values->providerID, values->fallbackToApple, values->config,
        values->context);
    const TranslateRouter::Result result = co_await routing;
    values->context.throwIfCancelled();
    co_return result.texts;
}

// Runs one translation from start to finish. Up to the first co_await the pane is certain to
// exist; after it, members may be touched only once self has been checked.
QCoro::Task<> DocumentsPane::translate()
{
    if (!m_selected || m_running)
        co_return;
    QPointer<DocumentsPane> self(this);
    // Each run has a token of its own, so an earlier cancellation never reaches this one.
    m_documentToken = CancelToken();
    // The members are set directly and shown with one refresh(), where the setters would refresh
    // after each change. An error or result of the previous run disappears here.
    m_running = true;
    m_error.reset();
    m_output.reset();
    m_progress = L("Reading document…");
    refresh();

    // Copies the settings before any waiting. The context takes the current token, so this has to
    // come after the token was renewed above.
    auto values = std::make_shared<RunValues>();
    const AppSettings& settings = AppSettings::shared();
    values->target = FrontDocumentWorkflows::targetLanguage(settings.targetLanguageCode());
    values->source = settings.sourceLanguage();
    values->config = settings.providerConfig();
    values->providerID = settings.providerID();
    values->fallbackToApple = settings.fallbackToApple();
    // The pane shows its own progress line; the run state's progress belongs to its own runs.
    values->context = RequestContext{m_documentToken, [](double, const QString&) {}};
    const std::shared_ptr<const RunValues> runValues = values;
    // The copy lives in the coroutine's frame, so the path stays valid after the pane is gone or
    // another file has been selected.
    const QString path = *m_selected;
    const QString extension = QFileInfo(path).suffix().toLower();
    // Captures the QPointer and the shared values instead of this, so a writer can call it after
    // the pane has been destroyed. The token in the values is what then stops the work.
    const auto batch = [self, runValues](QStringList texts) { return translateBatch(self, std::move(texts), runValues); };

    std::optional<QString> written;
    bool cancelled = false;
    std::exception_ptr failure;
    try {
        if (extension == QLatin1String("docx") || extension == QLatin1String("xlsx") || extension == QLatin1String("pptx")) {
            // The rewriter calls batch whenever it needs texts translated, so translateBatch()
            // updates the progress line for this branch.
            QCoro::Task<OfficeRewriteResult> rewriting = OfficeRewriter::translatedCopy(
                path, extension, runValues->target.code, false, std::nullopt, true, batch, {}, runValues->context);
            const OfficeRewriteResult result = co_await rewriting;
            written = result.url.toLocalFile();
        } else if (extension == QLatin1String("pdf")) {
            // The exporter can report after the pane has closed, hence the check on self. The line
            // names finished and total segments, for example 12 / 80.
            const PDFTranslationExporter::Progress progress = [self](int done, int total) {
                if (self)
                    self->setProgress(Lf("Translating PDF · %1$@ / %2$@ segments", done, total));
            };
            // The number of batches in flight comes from the router's figure for the provider
            // configuration taken at the start of the run.
            QCoro::Task<QUrl> exporting
                = PDFTranslationExporter::exportPDF(path, runValues->target.code, batch, true, progress,
                                                    TranslateRouter::batchConcurrency(runValues->config),
                                                    runValues->context);
            const QUrl url = co_await exporting;
            written = url.toLocalFile();
        } else {
            // Reads the file in a plain call, with no suspension, so the pane cannot disappear
            // before the setProgress() below and calling it through this is valid.
            const QStringList blocks = DocumentCapture::extractBlocks(path, extension, maxTextBlocks);
            // A file without any text becomes an error that names it, instead of an empty request
            // and an empty output file.
            if (blocks.isEmpty())
                throw CaptureError::emptyContent(QFileInfo(path).fileName());
            runValues->context.throwIfCancelled();
            setProgress(Lf("Translating %1$@ text...", blocks.size()));
            // All blocks go to the router in one call here, without the batch function that the
            // other two branches use.
            QCoro::Task<TranslateRouter::Result> routing = TranslateRouter::translate(
                blocks, runValues->source, runValues->target, runValues->providerID, runValues->fallbackToApple,
                runValues->config, runValues->context);
            const TranslateRouter::Result result = co_await routing;
            // The last check before the file is written: a run cancelled during the request leaves
            // no text file behind.
            runValues->context.throwIfCancelled();
            // Originals and translations are passed side by side, so the writer can pair them up.
            written = BilingualTextFile::write(path, runValues->target.code, blocks, result.texts);
        }
    } catch (const CancellationError&) {
        // Cancelling is the user's wish and not a fault. It is kept apart from failure so that it
        // gets its own message and no warning in the log. This handler has to stand before the
        // catch-all, which would take it too.
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Every path through the try block, failed or not, comes by here. If the pane was destroyed
    // meanwhile, nothing below may run, because it uses members.
    if (!self)
        co_return;
    if (cancelled || failure) {
        if (!cancelled)
            Log::warn(QStringLiteral("documents pane: translating %1 failed: %2")
                           .arg(QFileInfo(path).fileName(), localizedDescription(failure)));
        // Clears any output that was set while the run was under way, so a failed or cancelled run
        // does not end with a result card.
        m_output.reset();
        m_error = cancelled ? L("Translation canceled.") : localizedDescription(failure);
    } else {
        m_error.reset();
        m_output = written;
    }
    // Comes after m_error and m_output are set, so one refresh hides the progress card and shows
    // the outcome together. From here on a new run may start.
    setRunning(false);
    // The run's pages, archives and answers are freed by now.
    giveFreedMemoryBack();
}
#include "moc_DocumentsPane.cpp"
