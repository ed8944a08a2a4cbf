#pragma once

#include "Capture/Screen/OCRCapture.h"
#include "Platform/Accessibility.h"
#include "Platform/RunningApplication.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/Engines/ProviderID.h"
#include "Translate/TargetLanguage.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class GlobalOverlayView;
class QWidget;

// The full-screen bilingual overlay: small translated labels laid over the text of the front
// application's window, kept current every 2 s while the user goes on working. Text comes from
// the accessibility tree of the application's first window; a window that gives none is
// recognised from a screen grab instead. The overlay's window never takes a click. One per
// process, shared(); main thread only.
//
// Rectangles are in the top-left space of ScreenGeometry (points, origin at the primary screen's
// top-left corner, y down), as accessibility and positioned lines report them.
class GlobalOverlayController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

public:
    struct OverlayLabel {
        QString id;
        QRectF rect;
        QString source;
        QString translation;
        bool operator==(const OverlayLabel&) const = default;
    };

    // One text read from the window, with where it is shown.
    struct Collected {
        QString text;
        QRectF rect;
        bool operator==(const Collected&) const = default;
    };

    // What the overlay reads of the desktop and the engines. The defaults are the application's;
    // tests replace single entries.
    struct Environment {
        std::function<std::optional<Platform::RunningApplication>()> frontmostApp;
        std::function<bool()> accessibilityTrusted;
        std::function<void()> reportMissingAccessibility;
        std::function<bool()> screenCaptureGranted;
        std::function<std::optional<QRectF>()> frontWindowRect;
        std::function<QCoro::Task<QList<OCRCapture::PositionedLine>>(QRectF rect)> positionedLines;
        std::function<QCoro::Task<QStringList>(QStringList texts, std::optional<TargetLanguage> source,
                                               TargetLanguage target, ProviderID provider, bool fallbackToApple,
                                               ProviderConfig config)>
            translate;
        // Whether the overlay draws a window at all (the logic tests run without one).
        bool showsWindow = true;

        static Environment application();
    };

    static constexpr int refreshIntervalMs = 2000;
    // How long the labels stay off the screen before a grab, for the windows below to repaint.
    static constexpr int repaintDelayMs = 180;
    static constexpr int maxDepth = 24;
    static constexpr int maxItems = 120;
    // How long one accessibility call may wait before the walk gives up on the window.
    static constexpr double callTimeoutSeconds = 0.25;

    static GlobalOverlayController& shared();
    explicit GlobalOverlayController(Environment environment = Environment::application(), QObject* parent = nullptr);
    ~GlobalOverlayController() override;

    // Turns the overlay on; nothing while it is on. Without accessibility trust it reports what
    // is missing and stays off.
    void start();
    // Turns it off; a refresh in progress finishes, and its result is dropped.
    void stop();
    // Reads the front window again and translates it when it changed. The timer calls it.
    QCoro::Task<> refresh();

    bool isRunning() const { return m_isRunning; }
    QString statusMessage() const { return m_statusMessage; }
    const QList<OverlayLabel>& labels() const { return m_labels; }
    bool busy() const { return m_busy; }
    QWidget* window() const;
    bool hasTimer() const { return m_timer != nullptr; }

    // The texts of the first window of the application with that process, walked through
    // Platform::Accessibility; none without an accessibility service.
    QList<Collected> collectTexts(qint64 pid) const;
    // The same through `ax`, on whichever thread `ax` may be used on.
    static QList<Collected> readWindowTexts(Platform::Accessibility& ax, qint64 pid);
    // What identifies a screen's content for the labels shown: process, target, engine and, per
    // item, its text with its rounded left, top and width.
    static QString makeSignature(qint64 pid, const QString& target, const QString& provider,
                                 const QList<Collected>& items);
    // The label's identity: the item's index and its rectangle's left and top, truncated.
    static QString labelID(int index, const QRectF& rect);
    // The target of a target code: the catalogue's entry, else English.
    static TargetLanguage targetLanguage(const QString& code);
    // The centre of a label in the overlay window, which covers `screensUnion`; `firstScreen`
    // is the primary screen's frame; both in the y-up space (an empty first screen counts as
    // having its top at 0).
    static QPointF labelCenter(const QRectF& rect, const QRectF& screensUnion, const QRectF& firstScreen);

Q_SIGNALS:
    void labelsChanged();
    void isRunningChanged();
    void statusMessageChanged();

private:
    // One walk of a window; confined to the thread that walks.
    struct Walk {
        Platform::Accessibility& ax;
        std::optional<QRectF> windowFrame;
        QList<Collected>& out;
        bool timedOut = false;
    };
    // What the walk reads through: the backend's reader for workers when it has one.
    static std::shared_ptr<Platform::Accessibility> walkReader();
    static void walkElement(Walk& walk, const Platform::AccessibleElement& element, int depth);
    void setLabels(QList<OverlayLabel> labels);
    void setRunning(bool running);
    void setStatusMessage(const QString& message);
    void showWindow();
    void hideWindow();

    Environment m_env;
    QPointer<QWidget> m_window;
    QTimer* m_timer = nullptr;
    bool m_busy = false;
    QList<OverlayLabel> m_labels;
    bool m_isRunning = false;
    QString m_statusMessage;
    QUuid m_generation = QUuid::createUuid();
    QString m_lastSignature;
};
