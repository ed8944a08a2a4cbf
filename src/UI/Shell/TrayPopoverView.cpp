#include "UI/Shell/TrayPopoverView.h"

#include "App/Account/CloudSpeedTier.h"
#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/EngineMode.h"
#include "App/RunSeams.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaProperty>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using Role = VeltoTypography::Role;

VeltoText* line(const QString& value, Role role, const VeltoTheme::DynamicColor& color)
{
    auto* text = new VeltoText(value, role, color);
    text->setWrapping(false);
    return text;
}

// A symbol in a fixed-width frame, centred.
class SymbolView : public QWidget {
public:
    SymbolView(const QString& symbol, double pointSize, const VeltoTheme::DynamicColor& color, int frameWidth)
        : m_symbol(symbol)
        , m_pointSize(pointSize)
        , m_color(color)
    {
        setFixedWidth(frameWidth);
        setMinimumHeight(int(std::ceil(pointSize)) + 2);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VeltoSymbols::paintAt(painter, m_symbol, QRectF(rect()).center(), m_pointSize, m_color.resolve(this));
    }

private:
    QString m_symbol;
    double m_pointSize;
    VeltoTheme::DynamicColor m_color;
};

// The overlay card's background: a muted rounded rectangle with a hairline inside its edge.
class OverlayCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double stroke = 0.75;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 10, 10);
        painter.fillPath(shape, VeltoTheme::surfaceMuted().resolve(this));
        painter.strokePath(shape, QPen(VeltoTheme::hairline().resolve(this), stroke));
    }
};

class Divider : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VeltoTheme::hairline().resolve(this)); }
};

QVBoxLayout* stack(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

TrayPopoverView::TrayPopoverView(AppState& state, AppSettings& settings, GlobalOverlayController& overlay, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("menuBarView"));
    setFixedWidth(viewWidth);
    QVBoxLayout* layout = stack(this, 10);
    layout->setContentsMargins(12, 12, 12, 12);

    // Header.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 4, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(new VeltoMark(26), 0, Qt::AlignVCenter);
    auto* names = new QWidget;
    QVBoxLayout* namesColumn = stack(names, 1);
    namesColumn->addWidget(line(AppIdentity::applicationName, Role::CardTitle, VeltoTheme::textPrimary()));
    // The engine line yields to the workbench button; a long model name keeps both its ends.
    m_subtitle = line(QString(), Role::Caption, VeltoTheme::textSecondary());
    m_subtitle->setElideMode(Qt::ElideMiddle);
    m_subtitle->setMinimumWidth(40);
    namesColumn->addWidget(m_subtitle);
    headerRow->addWidget(names, 1, Qt::AlignVCenter);
    m_workbenchButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Workbench"));
    m_workbenchButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_workbenchButton, &QAbstractButton::clicked, this, [this] { open(std::nullopt); });
    headerRow->addWidget(m_workbenchButton, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    // The overlay card.
    auto* card = new OverlayCard;
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(10, 8, 10, 8);
    cardRow->setSpacing(10);
    cardRow->addWidget(new SymbolView(QStringLiteral("rectangle.2.swap"), 14, VeltoTheme::auroraCyan(), 18), 0,
                       Qt::AlignVCenter);
    auto* cardTexts = new QWidget;
    QVBoxLayout* cardColumn = stack(cardTexts, 1);
    // Beside the switch the card's texts take a second line rather than being cut.
    auto* cardTitle = new VeltoText(L("Global bilingual coverage"), Role::BodyMedium, VeltoTheme::textPrimary());
    auto* cardCaption = new VeltoText(L("Overlay bilingualism in the current application"), Role::Caption,
                                      VeltoTheme::textSecondary());
    cardColumn->addWidget(cardTitle);
    cardColumn->addWidget(cardCaption);
    cardRow->addWidget(cardTexts, 1, Qt::AlignVCenter);
    m_overlaySwitch = new VeltoSwitch(L("Global bilingual coverage"), true);
    // Whatever the switch asks for, the overlay turns the other way once the user's application
    // is in front again; until the overlay says so the switch shows what runs.
    connect(m_overlaySwitch, &QAbstractButton::clicked, this, [this] {
        VeltoActions::global();
        refresh();
    });
    cardRow->addWidget(m_overlaySwitch, 0, Qt::AlignVCenter);
    layout->addWidget(card);

    layout->addWidget(new Divider);

    auto* quick = new QWidget;
    QVBoxLayout* quickColumn = stack(quick, 2);
    addRow(quickColumn, QStringLiteral("cursorarrow"), L("Word translation"), [] { VeltoActions::selection(); });
    addRow(quickColumn, QStringLiteral("viewfinder"), L("Screenshot translation"), [] { VeltoActions::ocr(); });
    addRow(quickColumn, QStringLiteral("doc.viewfinder"), L("Screenshot only mentions text"),
           [] { VeltoActions::ocrExtractOnly(); });
    addRow(quickColumn, QStringLiteral("square.and.pencil"), L("Enter translation"), [] { VeltoActions::writing(); });
    addRow(quickColumn, QStringLiteral("doc.on.clipboard"), L("Clipboard history"), [] { VeltoActions::clipboard(); });
    addRow(quickColumn, QStringLiteral("globe"), L("Translate current web page"), [] { VeltoActions::web(); });
    // Shows the window-recognition hotkey, but runs the plain window translation, in the workbench.
    addRow(quickColumn, QStringLiteral("macwindow"), L("Translate current window"), [this] {
        AppState* state = &m_state;
        VeltoActions::inContext([state] { state->run(RunMode::panel, false); });
    });
    addRow(quickColumn, QStringLiteral("doc.text"), L("Document translation"),
           [this] { open(AppState::MainPane::documents); });
    addRow(quickColumn, QStringLiteral("waveform"), L("Live subtitles"), [this] { open(AppState::MainPane::live); });
    addRow(quickColumn, QStringLiteral("sparkles"), L("AI assistant"), [this] { open(AppState::MainPane::ai); });
    layout->addWidget(quick);

    layout->addWidget(new Divider);

    auto* footer = new QWidget;
    QVBoxLayout* footerColumn = stack(footer, 2);
    // No key beside it: the workbench key is not global (it works only while a window of ours has
    // the keyboard), and beside the global hotkeys above it would read as one of them.
    addFooterRow(footerColumn, L("Open full workbench…"), QString(), [this] { open(std::nullopt); });
    addFooterRow(footerColumn, L("Instructions for use…"), QString(), [this] {
        m_state.setShowOnboarding(true);
        open(AppState::MainPane::home);
    });
    // Labels only: the popover takes no keys of its own.
    addFooterRow(footerColumn, L("Settings…"), L("Ctrl+,"), [this] { open(AppState::MainPane::settings); });
    // Quitting through the application runs the delegate's shutdown on the way out.
    addFooterRow(footerColumn, L("Exit Veltora Pro"), L("Ctrl+Q"), [] { QCoreApplication::quit(); });
    layout->addWidget(footer);

    follow(&m_state);
    follow(&m_settings);
    follow(&m_overlay);
    refresh();
}

QString TrayPopoverView::menuSubtitle(const AppSettings& settings)
{
    if (settings.engineMode() == EngineMode::customBYOK) {
        const QString model = settings.openAIModel().trimmed();
        return model.isEmpty() ? L("Custom model not configured") : model;
    }
    return EngineMode(EngineMode::managedCloud).shortName() + QStringLiteral(" · ") + settings.cloudTier().displayName();
}

TrayPopoverView::Row TrayPopoverView::addRow(QVBoxLayout* rows, const QString& icon, const QString& title,
                                     std::function<void()> action)
{
    auto* label = new QWidget;
    label->setFixedHeight(28);
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(10);
    layout->addWidget(new SymbolView(icon, 13, VeltoTheme::accent(), 18), 0, Qt::AlignVCenter);
    Row row = finishRow(label, layout, title, QString(), std::move(action));
    rows->addWidget(row.button);
    m_quickRows.append(row);
    return row;
}

TrayPopoverView::Row TrayPopoverView::addFooterRow(QVBoxLayout* rows, const QString& title, const QString& shortcut,
                                           std::function<void()> action)
{
    auto* label = new QWidget;
    label->setFixedHeight(26);
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(8, 0, 8, 0);
    Row row = finishRow(label, layout, title, shortcut, std::move(action));
    rows->addWidget(row.button);
    m_footerRows.append(row);
    return row;
}

TrayPopoverView::Row TrayPopoverView::finishRow(QWidget* label, QHBoxLayout* layout, const QString& title,
                                        const QString& shortcut, std::function<void()> action)
{
    Row row;
    // The title is never cut: it keeps its whole width (one line at its full width is its
    // minimum). A long key text ("Ctrl+Alt+Shift+X") yields instead, cut in the middle so its
    // main key stays, and shows whole in its tooltip.
    row.title = line(title, Role::Body, VeltoTheme::textPrimary());
    layout->addWidget(row.title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    row.shortcut = line(shortcut, Role::MonoCaption, VeltoTheme::textSecondary());
    row.shortcut->setElideMode(Qt::ElideMiddle);
    // A minimum of 0 would mean "none set", and the layout would take the key text's whole width
    // as its minimum and squeeze the title instead.
    row.shortcut->setMinimumWidth(1);
    row.shortcut->setToolTip(shortcut);
    layout->addWidget(row.shortcut, 0, Qt::AlignVCenter);
    row.button = new VeltoButton(MenuRowButtonStyle{});
    row.button->setContent(label);
    row.button->setAccessibleName(title);
    connect(row.button, &QAbstractButton::clicked, this, std::move(action));
    return row;
}

void TrayPopoverView::follow(QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    const QMetaMethod redraw = metaObject()->method(metaObject()->indexOfSlot("refresh()"));
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connect(object, property.notifySignal(), this, redraw);
    }
}

void TrayPopoverView::refresh()
{
    m_subtitle->setText(menuSubtitle(m_settings));
    {
        const QSignalBlocker blocker(m_overlaySwitch);
        m_overlaySwitch->setChecked(m_overlay.isRunning());
    }
    // Read at every redraw, so a hotkey changed while the popover is open shows at once.
    const QList<HotkeySpec> hotkeys{m_settings.hotkeyPanel(),  m_settings.hotkeyRegion(),    m_settings.hotkeyRegionExtract(),
                                    m_settings.hotkeyInput(),  m_settings.hotkeyClipboard(), m_settings.hotkeyInject(),
                                    m_settings.hotkeyOCR()};
    for (qsizetype i = 0; i < m_quickRows.size(); ++i) {
        const QString keys = i < hotkeys.size() ? hotkeys.at(i).nativeText() : QString();
        m_quickRows.at(i).shortcut->setText(keys);
        m_quickRows.at(i).shortcut->setToolTip(keys);
        m_quickRows.at(i).shortcut->setVisible(!keys.isEmpty());
    }
}

void TrayPopoverView::open(std::optional<AppState::MainPane> pane)
{
    if (AppDelegate* delegate = AppDelegate::shared()) {
        delegate->removePopoverDismissMonitors();
        delegate->closePopover();
    }
    if (const auto& workbench = m_state.seams().workbench)
        workbench->show(pane.value_or(m_state.mainPane()));
    else if (pane)
        m_state.setMainPane(*pane);
}
#include "moc_TrayPopoverView.cpp"
