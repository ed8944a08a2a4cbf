#pragma once

#include "App/QuickActionStatus.h"
#include "UI/DesignSystem/UiClock.h"

#include <QCache>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AlienPetArtwork;
class AppSettings;
class CapsuleController;
class FaceTween;
class PetBubbleClickSurface;
class PetDragSurface;
class PetVoiceSpeaker;

// The capsule's pet face: a small alien with a speech bubble, in the 260 × 120 compact panel. It
// shows the running quick action through a ring, a glow, a badge and the bubble's colours;
// breathes, blinks, leans towards the pointer, sways while the controller walks the panel, bounces
// when clicked and bumps into a desk while the controller holds the desk pose. The bubble greets
// each new front application, answers clicks with the persona's replies, chatters when the pet has
// been left alone, and otherwise invites the user to open the translation; the voice reads the
// replies and chatter aloud.
//
// Its state starts afresh every time it is shown; its timed work runs on the UiClock and stops
// when it is hidden.
class AlienPetCompact : public QWidget {
    Q_OBJECT

public:
    using RandomSource = std::function<double(double lo, double hi)>;

    static constexpr QSizeF faceSize{260, 120};
    static constexpr QRectF bubbleRect{82, 4, 176, 58};
    static constexpr QPointF petCenter{48, 68};
    // Where the pet stack draws, its soft shadows, ring, desk and badge included: what a change
    // of the figure alone repaints.
    static constexpr QRect petArea{0, 0, 120, 120};
    // The same area as two bands of less than 96 rows. Qt's raster engine hands every fill of 96
    // rows or more to the worker threads of the global pool and waits for them, which wakes
    // several threads on every frame; the bands differ in width so that the region keeps them
    // apart (the lower one still holds all the figure draws there).
    static QRegion petBands();
    // The frame intervals of the motions that run for as long as the face is shown, and of the
    // blink that comes every few seconds. A frame of a shown window costs the process about four
    // wake-ups (the timer, the X server's answers to the copy): the breathing, which moves the
    // figure by under three pixels in 1.8 s, steps four times a second (about a pixel at its
    // fastest); the sway of 3.2° each way in 0.26 s and the blink's 0.09 s take 25 frames a second.
    static constexpr int breathFrameMs = 250;
    // The breathing is drawn in steps too small to see (a sixth of a pixel), so that its frames
    // repeat and a frame that would not change a step is not drawn.
    static constexpr double breathStep = 1.0 / 16;
    static constexpr int blinkFrameMs = 40;
    static constexpr int swayFrameMs = 40;
    // The desk pose's bumps and the desk's entrance take 25 frames a second too. The bumps and the
    // sway are drawn in steps (a 32nd of the bump's 28 pixels, a 16th of the sway's 6.4°), so that
    // their frames repeat: each pose is drawn once and copied in the next bump or swing.
    static constexpr int deskFrameMs = 40;
    static constexpr double impactStep = 1.0 / 32;
    static constexpr double swayStep = 1.0 / 16;

    AlienPetCompact(AppSettings& settings, CapsuleController& capsule, std::shared_ptr<UiClock> clock,
                    RandomSource random, PetVoiceSpeaker& voice, QWidget* parent = nullptr);
    ~AlienPetCompact() override;

    // What the root view hands the face on every change.
    void setAppName(const QString& appName);
    void setContextTitle(const QString& contextTitle);
    void setBusy(bool busy);
    void setPhase(QuickActionStatus::Phase phase);
    void setOnOpen(std::function<void()> onOpen) { m_onOpen = std::move(onOpen); }
    // The source of the blink waits (tests script it).
    void setRandomSource(RandomSource random) { m_random = std::move(random); }

    QString appName() const { return m_appName; }
    bool busy() const { return m_busy; }
    QuickActionStatus::Phase phase() const { return m_phase; }

    // The view's state.
    bool hovered() const { return m_hovered; }
    bool blink() const { return m_blink; }
    QPointF look() const { return m_look; }
    bool walkSwing() const { return m_walkSwing; }
    bool deskTurned() const { return m_deskTurned; }
    bool deskImpact() const { return m_deskImpact; }
    bool deskMotionRunning() const;
    bool tapped() const { return m_tapped; }
    bool ringSpinning() const;
    QString bubbleText() const { return m_bubbleText; }
    bool speaking() const { return m_speaking; }
    qint64 lastInteractionMs() const { return m_lastInteractionMs; }
    int chatterIndex() const { return m_chatterIndex; }
    int responseIndex() const { return m_responseIndex; }
    bool hasPendingBubbleReset() const;
    bool isShownNow() const { return m_appeared; }

    // The colour of the ring, the glow, the bubble's border and dot.
    QColor statusColor() const;
    // The badge: "busy", "failed", "ready" or empty.
    QString badge() const;
    const AlienPetArtwork& artwork() const { return *m_artwork; }

    // Shows a line in the bubble, reads it aloud when asked (and the voice is on), and returns to
    // the resting text after `seconds`, or after a time that grows with the line's length.
    void showSpeech(const QString& text, bool speakAloud, std::optional<double> seconds = std::nullopt);
    // How long a line stays: the given time, else 0.18 s a character within 4.2…8 s.
    static qint64 holdTimeMs(const QString& text, std::optional<double> seconds);
    QString restingText() const;
    QString greetingText() const;
    QString bubbleTooltip() const;
    // The key of the chatter loop: the chatter switch, the persona and the delay, e.g.
    // "true-curious-10.0"; the loop restarts when it changes.
    QString chatterTaskID() const;

    // The click bounce, and the desk sequence.
    void react();
    void playDeskCollision();

    PetDragSurface* dragSurface() const { return m_dragSurface; }
    PetBubbleClickSurface* bubbleSurface() const { return m_bubbleSurface; }

    // What the face shows, in its own coordinates: the bubble and the figure with its ring, badge
    // and desk, without the soft shadows; the window's shape without a compositor.
    QRegion outline() const;

    static constexpr qint64 chatterPollMs = 5000;
    static constexpr qint64 greetingMs = 1400;
    static constexpr qint64 tapReleaseMs = 180;

Q_SIGNALS:
    void outlineChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void appear();
    void disappear();
    void setHovered(bool hovered);
    void setLook(const QPointF& look);
    void tapped(int);
    void deskPoseChanged();
    void walkingChanged();
    void busyChanged();
    void startBreathing();
    void startRingSpin();
    void scheduleBlink();
    void blinkNow();
    void greet();
    void restartChatter();
    void chatterTick();
    void openFromBubble();
    void setBlink(bool blink, int ms);
    void noteOutlineChange();
    void paintFace(QPainter& p, bool forShape) const;
    void paintBubble(QPainter& p, bool forShape) const;
    void paintPet(QPainter& p, bool forShape) const;
    qint64 now() const { return m_clock->nowMs(); }

    // The flat figure and its three soft shadows, blurred once for the look they were made for:
    // the breathing, leaning and bouncing only move them.
    struct FigureLayers {
        QSizeF frame;
        double frontOpacity = -1;
        double sideOpacity = -1;
        double hover = -1;
        QColor glow;
        double scale = 0;
        // Counts every change of the images below.
        quint64 generation = 0;
        QImage figure;
        QImage shadow;
        QImage glowShadow;
        QImage rim;
    };
    const FigureLayers& figureLayers(const QSizeF& frame, double hover, const QColor& glow, bool withShadows) const;
    const QImage& bubbleShadow() const;

    AppSettings& m_settings;
    CapsuleController& m_capsule;
    std::shared_ptr<UiClock> m_clock;
    RandomSource m_random;
    PetVoiceSpeaker& m_voice;
    std::function<void()> m_onOpen;
    std::unique_ptr<AlienPetArtwork> m_artwork;
    PetDragSurface* m_dragSurface;
    PetBubbleClickSurface* m_bubbleSurface;

    // Inputs.
    QString m_appName;
    QString m_contextTitle;
    bool m_busy = false;
    QuickActionStatus::Phase m_phase = QuickActionStatus::Phase::idle;

    // State.
    bool m_appeared = false;
    bool m_hovered = false;
    bool m_blink = false;
    QPointF m_look;
    bool m_walkSwing = false;
    bool m_deskTurned = false;
    bool m_deskImpact = false;
    bool m_tapped = false;
    QString m_bubbleText;
    bool m_speaking = false;
    qint64 m_lastInteractionMs = 0;
    int m_chatterIndex = 0;
    int m_responseIndex = 0;
    QString m_chatterKey;
    std::shared_ptr<UiClock::Pending> m_deskMotionTask;
    std::shared_ptr<UiClock::Pending> m_blinkTask;
    std::shared_ptr<UiClock::Pending> m_chatterTask;
    std::shared_ptr<UiClock::Pending> m_bubbleResetTask;
    std::shared_ptr<UiClock::Pending> m_tapRelease;
    std::shared_ptr<std::function<void(size_t)>> m_deskSequence;

    // What is drawn, easing after the state.
    FaceTween* m_hoverT;
    FaceTween* m_breathT;
    FaceTween* m_blinkT;
    FaceTween* m_lookX;
    FaceTween* m_lookY;
    FaceTween* m_ringT;
    FaceTween* m_swingT;
    FaceTween* m_impactT;
    FaceTween* m_deskShowT;
    FaceTween* m_tapT;
    FaceTween* m_speakT;
    FaceTween* m_spinnerT;
    QTimer m_outlineTimer;
    qint64 m_lastOutlineMs = 0;
    mutable FigureLayers m_figureLayers;
    mutable QImage m_bubbleShadow;
    // The figure drawn with its shadows in the poses seen lately, for the layers of one generation.
    mutable QCache<QByteArray, QImage> m_poses{4096};
    mutable quint64 m_poseGeneration = 0;
    // What the bubble image shows.
    struct BubbleLook {
        QString text;
        QRgb status = 0;
        double speak = 0;
        QRgb dot = 0;
        double dotScale = 0;
        QRgb material = 0;
        QRgb textColor = 0;
        QString font;
        bool translucent = false;
        double scale = 0;
        bool operator==(const BubbleLook&) const = default;
    };
    mutable BubbleLook m_bubbleLook;
    mutable QImage m_bubbleImage;
};
