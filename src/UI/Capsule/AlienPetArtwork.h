#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class FaceTween;
class QPainter;
class QWidget;

// The pet's two pictures, front and side profile, loaded once on first use and kept for the
// process's life: from the application's resources, else from "Resources/" under the current
// directory; none when neither holds a readable picture.
class AlienPetAsset {
public:
    static const std::optional<QImage>& image();
    static const std::optional<QImage>& sideImage();

    // One picture by its resource name ("AlienPet"), looked up as above with `currentDir`.
    static std::optional<QImage> load(const QString& name, const QString& currentDir);
};

// The pet figure, scaled to fit whatever frame it is drawn in: the front picture, and over it the
// side picture, cross-faded in 0.32 s when the profile changes. Without a front picture the
// figure is the "person.crop.circle" symbol in black, in both profiles.
class AlienPetArtwork {
public:
    // `face` repaints as the cross-fade runs.
    explicit AlienPetArtwork(QWidget* face, std::optional<QImage> front = AlienPetAsset::image(),
                             std::optional<QImage> side = AlienPetAsset::sideImage());

    bool sideProfile() const { return m_sideProfile; }
    void setSideProfile(bool sideProfile);

    bool showsSymbol() const { return !m_front; }
    // The opacity each layer is drawn at now (the symbol counts as the front layer); the side
    // layer is 0 when there is no side picture.
    double frontOpacity() const;
    double sideOpacity() const;
    bool isFading() const;

    // Draws the figure into `frame` as one flattened layer.
    void paint(QPainter& painter, const QRectF& frame) const;

private:
    std::optional<QImage> m_front;
    std::optional<QImage> m_side;
    bool m_sideProfile = false;
    FaceTween* m_fade;
};
