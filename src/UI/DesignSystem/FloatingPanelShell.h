#pragma once

#include <QImage>
#include <QWidget>

#include "UI/DesignSystem/VeltoTheme.h"

#include <memory>

class PanelOpacitySource;
class QVBoxLayout;

// The chrome every floating panel wears around its content: a rounded body (a frosted layer, the
// card surface and the hero wash, together drawn at the panel-opacity preference), the content
// clipped to the rounded shape, a gradient glass edge and a thin inner highlight. Lowering the
// opacity fades only the body, never the content, the edge or the highlight.
//
// In a window with a translucent background (the display composites) the corners are
// transparent. Otherwise translucency would paint black, so the body is drawn over an opaque
// base and the window is shaped to the rounded outline.
class FloatingPanelShell : public QWidget {
    Q_OBJECT

public:
    explicit FloatingPanelShell(double cornerRadius, QWidget* parent = nullptr);
    ~FloatingPanelShell() override;

    // Takes the content (reparented into the shell); a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    double cornerRadius() const { return m_cornerRadius; }

    // Reads the preference from this source instead of the shared one.
    void setOpacitySource(std::shared_ptr<PanelOpacitySource> source);
    // The opacity the body is drawn at now.
    double effectiveOpacity() const;

    // The inner highlight's radius and rectangle for a shell of `size`.
    static double highlightRadius(double cornerRadius);
    static QRectF highlightRect(const QSizeF& size);

    // Whether the body is drawn over an opaque base in a shaped window: the shell fills a window
    // without a translucent background. Embedded in a larger window, the body is drawn over
    // whatever that window shows behind it.
    bool drawsOpaqueBody() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class Overlay;
    void updateShape();
    bool coversWindow() const;

    double m_cornerRadius;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout;
    Overlay* m_overlay;
    struct BodyKey {
        QSize size;
        double scale = 0;
        VeltoTheme::Appearance appearance = VeltoTheme::Appearance::Light;
        bool operator==(const BodyKey&) const = default;
    };
    QImage m_body;
    BodyKey m_bodyKey;
    std::shared_ptr<PanelOpacitySource> m_source;
    QMetaObject::Connection m_sourceConnection;
};
