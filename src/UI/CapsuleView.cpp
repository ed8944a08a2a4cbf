/*
 * Stacks three fixed-size widgets in one grid cell and shows one of them. The expansion flag and
 * the capsule style each signal a change to the same refresh, which picks the face again from both
 * values, so the order in which they change doesn't matter.
 */
#include "UI/CapsuleView.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "UI/CapsulePlacement.h"

#include <QGridLayout>

namespace {

QWidget* makeFace(const QString& name, const QSizeF& size, QWidget* parent)
{
    auto* face = new QWidget(parent);
    face->setObjectName(name);
    // Widgets take whole pixels, so a fractional size is rounded to the nearest one.
    face->setFixedSize(qRound(size.width()), qRound(size.height()));
    return face;
}

} // namespace

CapsuleView::CapsuleView(AppState& state, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
    , m_expanded(makeFace(QStringLiteral("expandedCapsule"), CapsulePlacement::expandedSize, this))
    , m_pill(makeFace(QStringLiteral("CapsulePillCompact"), CapsulePlacement::pillSize, this))
    , m_pet(makeFace(QStringLiteral("AlienPetCompact"), CapsulePlacement::petSize, this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the faces' fixed sizes from becoming a minimum size for the view.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* face : {m_expanded, m_pill, m_pet})
        layout->addWidget(face, 0, 0, Qt::AlignCenter);
    connect(&m_state, &AppState::capsuleExpandedChanged, this, &CapsuleView::refresh);
    connect(&m_settings, &AppSettings::capsuleStyleChanged, this, &CapsuleView::refresh);
    // The signals report only later changes, so the first face is chosen here.
    refresh();
}

CapsuleView::Face CapsuleView::faceFor(bool expanded, bool pill)
{
    // An expanded capsule in pill style therefore shows the expanded face.
    if (expanded)
        return Face::expanded;
    return pill ? Face::pill : Face::pet;
}

QWidget* CapsuleView::faceWidget(Face face) const
{
    switch (face) {
    case Face::expanded: return m_expanded;
    case Face::pill: return m_pill;
    case Face::pet: return m_pet;
    }
    return nullptr;
}

void CapsuleView::refresh()
{
    m_face = faceFor(m_state.capsuleExpanded(), m_settings.capsuleStyle() == CapsuleStyle::pill);
    for (Face face : {Face::expanded, Face::pill, Face::pet})
        faceWidget(face)->setVisible(face == m_face);
}
