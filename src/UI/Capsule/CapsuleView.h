#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

class AlienPetCompact;
class AppSettings;
class AppState;
class CapsuleController;
class CapsulePillCompact;
class CapsuleQuickPanel;

// The content of the capsule panel: one of its three faces, chosen from the run state's
// expansion and the capsule style, centred at its own size. The pill and the pet are fed the
// front target and the quick action's state from here; the expanded quick panel follows them
// itself. Without a compositor the window takes the outline of the face it shows, so the desktop
// shows, and takes clicks, around it.
class CapsuleView : public QWidget {
    Q_OBJECT

public:
    enum class Face { expanded, pill, pet };

    CapsuleView(CapsuleController& controller, AppState& state, AppSettings& settings, QWidget* parent = nullptr);

    // The face for an expanded flag and a style: expanded wins over the pill, the pill over the pet.
    static Face faceFor(bool expanded, bool pill);
    Face face() const { return m_face; }
    QWidget* faceWidget(Face face) const;
    CapsulePillCompact* pill() const { return m_pill; }
    AlienPetCompact* pet() const { return m_pet; }
    CapsuleQuickPanel* quickPanel() const { return m_expanded; }

    // Gives the window the outline of the face it shows; a window that composites keeps its
    // whole rectangle.
    void updateWindowShape();

    // The springs a new face fades in with (response and damping fraction, in seconds): opening
    // or collapsing the quick panel, and switching between pill and pet.
    static constexpr double expandResponse = 0.3;
    static constexpr double expandDamping = 0.84;
    static constexpr double styleResponse = 0.25;
    static constexpr double styleDamping = 0.86;
    // Whether a face is fading in now.
    bool isTransitioning() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void syncInputs();
    // Fades `face` in along a spring; only where the window composites, since without that a
    // half-transparent face blends with the window's own base instead of the desktop.
    void fadeIn(QWidget* face, double response, double damping);
    void endTransition();

    CapsuleController& m_controller;
    AppState& m_state;
    AppSettings& m_settings;
    Face m_face = Face::pet;
    CapsuleQuickPanel* m_expanded;
    CapsulePillCompact* m_pill;
    AlienPetCompact* m_pet;
    QPointer<QVariantAnimation> m_transition;
};
