#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "UI/DesignSystem/UiClock.h"

// The transparent layer over the pet's bubble that opens the quick panel: a double click opens at
// once, a single click once the double-click time (at most 0.28 s) has passed without a second.
// A double click never opens twice.
class PetBubbleClickSurface : public QWidget {
    Q_OBJECT

public:
    PetBubbleClickSurface(std::shared_ptr<UiClock> clock, QWidget* parent = nullptr);

    void setOnOpen(std::function<void()> onOpen) { m_onOpen = onOpen ? std::move(onOpen) : [] {}; }
    // How long a single click waits for a second one.
    static qint64 singleClickDelayMs();
    bool hasPendingClick() const { return m_pending && !m_pending->isCancelled(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void cancelPending();

    std::shared_ptr<UiClock> m_clock;
    std::function<void()> m_onOpen = [] {};
    std::shared_ptr<UiClock::Pending> m_pending;
    bool m_secondClick = false;
};

// The transparent layer over the pet that reports the pointer: entering and leaving, and where it
// is relative to the pet's centre, each coordinate in −1…1, x to the right and y upwards. It moves
// nothing itself; the capsule panel drags the pet.
class PetDragSurface : public QWidget {
    Q_OBJECT

public:
    explicit PetDragSurface(QWidget* parent = nullptr);

    void setOnHover(std::function<void(bool)> onHover) { m_onHover = onHover ? std::move(onHover) : [](bool) {}; }
    void setOnMove(std::function<void(QPointF)> onMove) { m_onMove = onMove ? std::move(onMove) : [](QPointF) {}; }

    // The look of a pointer at `local` over a surface of `size`: none without area.
    static std::optional<QPointF> look(const QPointF& local, const QSizeF& size);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void updateLook(const QPointF& local);

    std::function<void(bool)> m_onHover = [](bool) {};
    std::function<void(QPointF)> m_onMove = [](QPointF) {};
};
