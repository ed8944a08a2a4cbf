#include "UI/Shell/TrayIconController.h"

#include "Platform/Appearance.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

// The artwork lives in the static library; referencing its initialiser keeps it linked, and
// Q_INIT_RESOURCE only works outside a namespace.
static void initStatusItemResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(statusitem);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

constexpr double popoverCornerRadius = 14;
// A focus change this soon before a tray click is that click's own doing.
constexpr qint64 focusLossClickWindowMs = 400;
// How far in from the icon's edges the panel shows for sure, in pixels.
constexpr int panelRing = 2;
// Time a panel takes to redraw after the desktop switched appearance.
constexpr int panelRepaintDelayMs = 600;

// The contrast ratio of two colours as accessibility guidelines define it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPixmap glyph(const QString& resource, int size, qreal dpr, const QColor& color)
{
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(resource).render(&painter, QRectF(0, 0, size, size));
    // Drawn as a template: the artwork's shape in one colour, whatever colours it was drawn in.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), color);
    return pixmap;
}

// Until the popover's own view exists: the application's name, where that view will go.
QWidget* placeholderContent()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("popoverPlaceholder"));
    view->setFixedWidth(288);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* title = new QLabel(AppIdentity::applicationName, view);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);
    return view;
}

} // namespace

TrayIconController::TrayIconController(ContentFactory content, QObject* parent)
    : QObject(parent)
    , m_content(std::move(content))
{
}

TrayIconController::~TrayIconController()
{
    removePopoverDismissMonitors();
    delete m_popover.data();
}

QIcon TrayIconController::icon(const QColor& color)
{
    initStatusItemResources();
    QIcon result;
    for (int size : {iconSize, 2 * iconSize, 22, 24, 32})
        result.addPixmap(glyph(QStringLiteral(":/statusitem/MenuBarIcon.svg"), size, 1.0, color));
    return result;
}

QIcon TrayIconController::icon()
{
    return icon(QApplication::palette().color(QPalette::WindowText));
}

QColor TrayIconController::glyphColorForPanel(const QColor& panel)
{
    const QColor dark = VeltoTheme::textPrimary().resolve(VeltoTheme::Appearance::Light);
    const QColor light = VeltoTheme::textPrimary().resolve(VeltoTheme::Appearance::Dark);
    return contrastRatio(dark, panel) >= contrastRatio(light, panel) ? dark : light;
}

std::optional<QColor> TrayIconController::panelColorAround(const QImage& capture)
{
    if (capture.width() < 2 * panelRing || capture.height() < 2 * panelRing)
        return std::nullopt;
    const QImage image = capture.convertToFormat(QImage::Format_RGB32);
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const bool edgeRow = y < panelRing || y >= image.height() - panelRing;
        for (int x = 0; x < image.width(); ++x) {
            if (!edgeRow && x >= panelRing && x < image.width() - panelRing)
                continue;
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    return QColor(qRound(red / count), qRound(green / count), qRound(blue / count));
}

void TrayIconController::adaptIconToPanel()
{
    QColor color;
    const QRect place = m_tray ? m_tray->geometry() : QRect();
    QScreen* screen = place.isEmpty() ? nullptr : QGuiApplication::screenAt(place.center());
    if (screen) {
        // The tray host draws the panel behind the icon; what shows there is what the glyph sits on.
        const QRect local = place.translated(-screen->geometry().topLeft());
        if (const auto panel = panelColorAround(screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage()))
            color = glyphColorForPanel(*panel);
    }
    if (!color.isValid()) {
        // A tray host that draws the icon itself (status notifier items) shows no pixels to us.
        const auto* desktop = Platform::Services::get<Platform::DesktopAppearance>();
        if (const auto scheme = desktop ? desktop->preferredScheme() : std::nullopt)
            color = glyphColorForPanel(VeltoTheme::canvas().resolve(*scheme == Platform::DesktopAppearance::Scheme::Dark
                                                                         ? VeltoTheme::Appearance::Dark
                                                                         : VeltoTheme::Appearance::Light));
        else
            color = QApplication::palette().color(QPalette::WindowText);
    }
    if (color == m_glyphColor)
        return;
    m_glyphColor = color;
    if (m_tray)
        m_tray->setIcon(icon(color));
    Log::debug(QStringLiteral("status item: glyph drawn in %1").arg(color.name()));
    Q_EMIT glyphColorChanged(color);
}

void TrayIconController::install()
{
    m_glyphColor = QApplication::palette().color(QPalette::WindowText);
    m_tray = new QSystemTrayIcon(icon(m_glyphColor), this);
    m_tray->setToolTip(L("Veltora Pro · Click to open the shortcut operation, right-click to open the complete workbench"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            // The pointer is on the icon now, wherever the tray host says the icon is.
            m_clickPoint = QCursor::pos();
            leftClick();
            m_clickPoint.reset();
        }
        else if (reason == QSystemTrayIcon::Context)
            rightClick();
    });
    m_tray->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        Log::debug(QStringLiteral("status item: no system tray; the icon appears once a tray host runs"));

    // The tray host embeds the icon a moment after it shows; look at the panel once it had time
    // to, and again when the desktop switches between dark and light (panels follow with a delay).
    for (int delayMs : {300, 1000, 3000})
        QTimer::singleShot(delayMs, this, &TrayIconController::adaptIconToPanel);
    auto later = [this] { QTimer::singleShot(panelRepaintDelayMs, this, &TrayIconController::adaptIconToPanel); };
    if (auto* desktop = Platform::Services::get<Platform::DesktopAppearance>())
        connect(desktop, &Platform::DesktopAppearance::schemeChanged, this, later);
}

void TrayIconController::leftClick()
{
    if (isPopoverShown()) {
        removePopoverDismissMonitors();
        closePopover();
        return;
    }
    if (m_closedByFocusLoss.isValid() && m_closedByFocusLoss.elapsed() < focusLossClickWindowMs) {
        m_closedByFocusLoss.invalidate();
        return;
    }
    openPopover();
}

void TrayIconController::rightClick()
{
    removePopoverDismissMonitors();
    closePopover();
    Q_EMIT workbenchRequested();
}

bool TrayIconController::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void TrayIconController::closePopover()
{
    if (!isPopoverShown()) {
        removePopoverDismissMonitors();
        return;
    }
    m_popover->hide();
    // However it closed, the monitors go with it.
    removePopoverDismissMonitors();
    Q_EMIT popoverShownChanged(false);
}

void TrayIconController::openPopover()
{
    // Fresh content every time, so it never shows a stale state.
    delete m_popover.data();
    auto* panel = new VeltoFocusablePanel(Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("statusItemPopover"));
    panel->setWindowTitle(AppIdentity::applicationName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shell = new FloatingPanelShell(popoverCornerRadius, panel);
    QWidget* content = m_content ? m_content() : nullptr;
    if (!content)
        content = placeholderContent();
    const QSize size = popoverSize(content);
    shell->setContent(content);
    layout->addWidget(shell);
    m_popover = panel;

    QRect available;
    const QRect anchor = anchorRect();
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        available = screen->availableGeometry();
    panel->setGeometry(popoverGeometry(anchor, available, size));
    removePopoverDismissMonitors();
    panel->makeKeyAndOrderFront();
    installDismissMonitors();
    Log::debug(QStringLiteral("status item: popover opened"));
    Q_EMIT popoverShownChanged(true);
}

QRect TrayIconController::anchorRect() const
{
    const QRect tray = m_tray ? m_tray->geometry() : QRect();
    // An icon embedded by an XEmbed tray host reports its place in the host's window, not on
    // the screen: a click the icon took shows where it really is.
    if (m_clickPoint && !tray.contains(*m_clickPoint)) {
        const QSize size = tray.isEmpty() ? QSize(iconSize, iconSize) : tray.size();
        return QRect(*m_clickPoint - QPoint(size.width() / 2, size.height() / 2), size);
    }
    if (tray.isValid() && !tray.isEmpty())
        return tray;
    // No tray icon to hang from: open at the top right of the screen, where trays usually are.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    return QRect(area.right() - iconSize - 8, area.top(), iconSize, 0);
}

QSize TrayIconController::popoverSize(const QWidget* content)
{
    // A content of fixed width keeps it, whatever its rows would like.
    const QSize hint = content->sizeHint().expandedTo(content->minimumSizeHint());
    const int width = std::clamp(hint.width(), content->minimumWidth(), content->maximumWidth());
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : hint.height();
    return QSize(width, std::max(height, content->minimumHeight()));
}

QRect TrayIconController::popoverGeometry(const QRect& anchor, const QRect& available, const QSize& size)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveTop(anchor.bottom() + 1 + 4);
    frame.moveLeft(anchor.center().x() - size.width() / 2);
    if (available.isValid()) {
        if (frame.bottom() > available.bottom() && anchor.top() - 4 - size.height() >= available.top())
            frame.moveBottom(anchor.top() - 4 - 1);
        if (frame.right() > available.right())
            frame.moveRight(available.right());
        if (frame.left() < available.left())
            frame.moveLeft(available.left());
        if (frame.top() < available.top())
            frame.moveTop(available.top());
    }
    return frame;
}

void TrayIconController::installDismissMonitors()
{
    qApp->installEventFilter(this);
    m_monitorsInstalled = true;
}

void TrayIconController::removePopoverDismissMonitors()
{
    if (!m_monitorsInstalled)
        return;
    qApp->removeEventFilter(this);
    m_monitorsInstalled = false;
}

bool TrayIconController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_monitorsInstalled || !isPopoverShown())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            removePopoverDismissMonitors();
            closePopover();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress: {
        // Every press passes here once for its window and once per widget; the window's copy decides.
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || window == m_popover->windowHandle())
            return false;
        // A press on the tray icon toggles through the icon itself.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (m_tray && m_tray->geometry().contains(at))
            return false;
        removePopoverDismissMonitors();
        closePopover();
        return false;
    }
    case QEvent::WindowDeactivate:
        if (watched == m_popover) {
            // Decided once the focus has settled: another application (or the desktop) taking it
            // closes the popover, as a click outside the application does.
            QTimer::singleShot(0, this, [this] {
                if (isPopoverShown() && QGuiApplication::focusWindow() == nullptr) {
                    removePopoverDismissMonitors();
                    closePopover();
                    m_closedByFocusLoss.start();
                }
            });
        }
        return false;
    default:
        return false;
    }
}
#include "moc_TrayIconController.cpp"
