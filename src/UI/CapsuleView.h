#pragma once

#include <QWidget>

class AppSettings;
class AppState;

// The content of the capsule panel: one of its three faces, chosen from the run state's
// expansion and the capsule style, centred at its own size. The expanded quick panel, the pill
// and the pet are each a widget of their own (an empty placeholder of the face's size until
// their views are built).
class CapsuleView : public QWidget {
    Q_OBJECT

public:
    enum class Face { expanded, pill, pet };

    CapsuleView(AppState& state, AppSettings& settings, QWidget* parent = nullptr);

    // The face for an expanded flag and a style: expanded wins over the pill, the pill over the pet.
    static Face faceFor(bool expanded, bool pill);
    Face face() const { return m_face; }
    QWidget* faceWidget(Face face) const;

private:
    void refresh();

    AppState& m_state;
    AppSettings& m_settings;
    Face m_face = Face::pet;
    QWidget* m_expanded;
    QWidget* m_pill;
    QWidget* m_pet;
};
