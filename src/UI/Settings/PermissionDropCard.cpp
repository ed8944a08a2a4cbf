/*
 * Lays out the guide's card as one column and keeps a drag surface stretched over the application
 * tile. The constructor creates the whole content; later work is limited to following the tile's
 * size, answering size questions and painting the background. The drag surface is a child of the
 * tile but not part of its row layout, so the event filter copies the tile's size to it. A caller
 * asks fittingSize for the height that goes with its width. Closing is left to the caller's
 * callback, while showing the file goes straight to the desktop service.
 */
#include "UI/Settings/PermissionDropCard.h"

#include "Platform/Desktop.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/Decorative.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/OnboardingParts.h"
#include "UI/Settings/PermissionAppDragView.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using Role = VeltoTypography::Role;

namespace {

// The application's icon, drawn once at the tile's size.
class AppIconView final : public QWidget {
public:
    AppIconView(const QImage& image, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_image(image)
    {
        setFixedSize(34, 34);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        markDecorative(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The image is stretched to the 34-unit square whatever its pixel size, for example 80
        // pixels for the default icon, so it needs smooth scaling.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

} // namespace

// Screen recording gets a longer title that also names system audio; other panes keep their shared
// display name. The panel's window title does not come from here, so the two can differ for the
// same pane.
QString PermissionDropCard::titleFor(Permissions::SettingsPane pane)
{
    return pane == Permissions::SettingsPane::screenRecording ? L("Screen & system audio recording")
                                                              : Permissions::displayName(pane);
}

PermissionDropCard::PermissionDropCard(Permissions::SettingsPane pane, const QUrl& appURL,
                                       std::optional<QImage> appIcon, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_pane(pane)
    , m_appURL(appURL)
{
    setObjectName(QStringLiteral("permissionDropCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    // 1. Header: the strip that moves the panel, and the close button.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    // Dragging the strip only moves the panel.
    auto* strip = new FloatingPanelDragArea(titleFor(pane), QStringLiteral("hand.tap"), [] {});
    // The stretch gives the strip all the width that the fixed 26-unit close button and the
    // spacing leave over.
    header->addWidget(strip, 1);
    m_close = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::textSecondary()});
    m_close->setObjectName(QStringLiteral("permissionCardClose"));
    m_close->setSymbol(QStringLiteral("xmark"));
    m_close->setLabelFont(VeltoTypography::systemFont(12, QFont::DemiBold));
    m_close->setFixedSize(26, 26);
    m_close->setToolTip(L("Close"));
    m_close->setAccessibleName(L("Close"));
    // The callback moves into the connection and lives as long as it does. An empty one is allowed
    // and leaves the button without effect.
    connect(m_close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    // The row's widgets were created without a parent. Attaching the row to the card's layout
    // makes them children of the card, which then owns them.
    layout->addLayout(header);

    // 2. What to do.
    layout->addWidget(new VeltoText(L("Drag Veltora Pro into the list in your desktop's settings. If it is already "
                                      "listed, turn on its switch."),
                                    Role::Body, VeltoTheme::textPrimary()));

    // 3. The tile: the whole row is the drag source.
    auto* tile = new OnboardingParts::FilledShape(VeltoTheme::accentSoft(), 1, 10);
    tile->setObjectName(QStringLiteral("permissionAppTile"));
    tile->setFixedHeight(tileHeight);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(11, 0, 11, 0);
    tileRow->setSpacing(10);
    // A null image counts as no icon at all, so both cases fall back to the icon the drag view
    // would use.
    const QImage icon = appIcon && !appIcon->isNull() ? *appIcon : PermissionAppDragView::iconFor(appURL);
    tileRow->addWidget(new AppIconView(icon));
    auto* name = new VeltoText(QStringLiteral("Veltora Pro"), Role::BodyMedium, VeltoTheme::textPrimary());
    name->setWrapping(false);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    tileRow->addWidget(name);
    tileRow->addStretch(1);
    tileRow->addSpacing(8);
    auto* arrow = new OnboardingParts::SymbolGlyph(QStringLiteral("arrow.up.right"), 13, QFont::DemiBold,
                                                   VeltoTheme::accent(), QSize(16, 16));
    markDecorative(arrow);
    tileRow->addWidget(arrow);
    // Left out of tileRow on purpose: in the layout it would take a place beside the icon, name
    // and arrow instead of covering them. Its geometry comes from eventFilter.
    m_drag = new PermissionAppDragView(appURL, tile);
    m_drag->setAccessibleName(QStringLiteral("Veltora Pro"));
    m_drag->setAccessibleDescription(L("Drag the app or use Show in File Manager."));
    layout->addWidget(tile);
    // The drag surface lies over the whole row and follows its size.
    tile->installEventFilter(this);

    // 4. The way round when dragging does not work.
    layout->addWidget(new VeltoText(L("If dragging is unavailable, use the Add (+) button in your desktop's settings. "
                                      "Restart if the system asks."),
                                    Role::Caption, VeltoTheme::textSecondary()));

    // 5. Show the file for the Add button.
    m_reveal = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Show in File Manager"));
    m_reveal->setObjectName(QStringLiteral("permissionCardReveal"));
    // Keeps the button at its natural size; together with the left alignment it does not stretch
    // across the card.
    m_reveal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_reveal, &QAbstractButton::clicked, this, [this] {
        Platform::Desktop* desktop = Platform::Services::get<Platform::Desktop>();
        // A missing desktop service and a failed reveal end the same way: a warning is logged and
        // the card stays as it is.
        if (!desktop || !desktop->reveal(m_appURL.toLocalFile()))
            Log::warn(QStringLiteral("showing the application file in the file manager failed"));
    });
    layout->addWidget(m_reveal, 0, Qt::AlignLeft);
}

bool PermissionDropCard::eventFilter(QObject* watched, QEvent* event)
{
    // The tile is recognised as the drag surface's parent, so no separate pointer to it is kept.
    // The filter is installed after m_drag is set, which makes the pointer usable here. Raising
    // puts the surface above the row's widgets, so a press anywhere on the tile reaches it.
    if (event->type() == QEvent::Resize && watched == m_drag->parentWidget()) {
        m_drag->setGeometry(m_drag->parentWidget()->rect());
        m_drag->raise();
    }
    return QWidget::eventFilter(watched, event);
}

int PermissionDropCard::heightForWidth(int width) const
{
    // The layout's margins are included: at a width of 330 the text wraps within 300, since the
    // padding takes 15 on each side.
    return layout()->heightForWidth(width);
}

QSize PermissionDropCard::fittingSize(int width) const
{
    return QSize(width, heightForWidth(width));
}

void PermissionDropCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a unit so that the 1-unit border, centred on its path, falls wholly inside the
    // widget instead of being cut in half at the edge.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(VeltoTheme::cardSurface().resolve(this));
    painter.setPen(QPen(VeltoTheme::hairline().resolve(this), 1));
    painter.drawRoundedRect(area, cornerRadius, cornerRadius);
}
#include "moc_PermissionDropCard.cpp"
