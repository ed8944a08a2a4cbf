#pragma once

#include "App/Capsule/CapsuleDockEdge.h"
#include "App/QuickActionStatus.h"
#include "UI/Capsule/EdgeDockZone.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class AppSettings;
class CapsuleController;
class EdgeDockInteractionView;
class FaceTween;

// The capsule's pill face: a 50 × 160 tab hugging the screen edge the capsule docks to, in a
// 62 × 160 panel. From top to bottom it carries a grip, the application mark (the translate
// button, with a busy spinner and a status dot), the "+" expand button and, on hover, a second
// grip; while files are dragged over the capsule a drop prompt takes their place. The panel takes
// every press on the tab; this face only shows the hover zone it is told about.
class CapsulePillCompact : public QWidget {
    Q_OBJECT

public:
    static constexpr double tabWidth = 50;
    static constexpr double tabHeight = 160;
    static constexpr double spacerWidth = 12;

    CapsulePillCompact(AppSettings& settings, CapsuleController& capsule, QWidget* parent = nullptr);

    // What the root view hands the face on every change.
    void setAppName(const QString& appName);
    void setContextTitle(const QString& contextTitle);
    // The translate action's label for the front target.
    void setTranslateTitle(const QString& translateTitle);
    void setBusy(bool busy);
    void setPhase(QuickActionStatus::Phase phase);

    EdgeDockZone hoverZone() const { return m_hoverZone; }
    CapsuleDockEdge dockEdge() const;
    bool busy() const { return m_busy; }
    bool showsDropPrompt() const;
    // The spinner over the mark: while busy.
    bool showsSpinner() const { return m_busy && !showsDropPrompt(); }
    // The status dot's colour in this face's appearance; none while busy and in phases without one.
    std::optional<QColor> statusDotColor() const;
    // The opacity of the whole face: full while hovered, dropping or busy.
    double faceOpacity() const;
    // The tab's frame in the face, against the docked side.
    QRectF tabRect() const;
    // How far the content sits towards the docked edge (x), and the shadow's offset.
    double contentOffset() const;
    QPointF shadowOffset() const;
    // The tab's outline in the face's coordinates.
    QPainterPath tabPath() const;
    QString translateTooltip() const;
    static QString expandTooltip();
    static QString bodyTooltip();

    EdgeDockInteractionView* interactionView() const { return m_interaction; }

    // The face's outline in its own coordinates, for the window shape without a compositor.
    QRegion outline() const;

Q_SIGNALS:
    void outlineChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything a hover, a drop or a busy change moves, so a change can ease between two looks.
    struct Look {
        double opacity;
        double topGripAlpha;
        double bottomGripAlpha;
        double markScale;
        double markRingAlpha;
        double markRingWidth;
        double markShadowAlpha;
        double markShadowRadius;
        QColor expandFill;
        QColor expandRing;
        QColor plusColor;
        double expandScale;
        double cardAlpha;
        QColor highlight;
        QColor border;
        double borderWidth;
        QColor shadow;
        double shadowRadius;
        double dropAlpha;
    };
    struct LookState {
        EdgeDockZone zone = EdgeDockZone::none;
        bool drop = false;
        bool busy = false;
    };
    Look lookFor(const LookState& state) const;
    static Look blend(const Look& a, const Look& b, double t);
    void setHoverZone(EdgeDockZone zone);
    void restartFade();
    void sync();
    void paintContent(QPainter& p, const Look& look, std::optional<VeltoTheme::Appearance> appearance);

    AppSettings& m_settings;
    CapsuleController& m_capsule;
    EdgeDockInteractionView* m_interaction;
    QString m_appName;
    QString m_contextTitle;
    QString m_translateTitle;
    bool m_busy = false;
    QuickActionStatus::Phase m_phase = QuickActionStatus::Phase::idle;
    EdgeDockZone m_hoverZone = EdgeDockZone::none;
    LookState m_fadeFrom;
    LookState m_shownState;
    FaceTween* m_fade;
    FaceTween* m_spin;
};
