/*
 * Runs a polling session that turns the text of the front application's window into translated
 * labels for an overlay view to draw. start() opens a session, and each refresh() then reads text
 * through the accessibility tree, or by screen recognition when that yields none, translates it
 * and publishes labels through signals. refresh() is a coroutine that suspends several times, so
 * m_generation marks the session it began in, and it rechecks this before it publishes labels.
 * m_busy keeps refreshes from overlapping, and m_lastSignature spares a new translation while the
 * same content is labelled. The tree walk touches no member state, which lets it run on a worker
 * thread.
 */
#include "UI/Screen/GlobalOverlayController.h"

#include "App/AppSettings.h"
#include "App/Permissions.h"
#include "Capture/AccessibilityCapture.h"
#include "Capture/ScriptRunner.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TranslateRouter.h"
#include "UI/Screen/CoveringWindow.h"
#include "UI/Screen/GlobalOverlayView.h"
#include "Util/Async/Async.h"
#include "Util/Async/CancelToken.h"
#include "Util/Async/OffThread.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"

#include <QSet>

#include <cmath>

using Platform::AccessibleElement;
namespace AX = Platform::AX;

namespace {

// The roles whose text the overlay covers. On this desktop a closed pop-up button is a combo box.
bool isCoveredRole(const QString& role)
{
    // Matching is exact. An element that reports no role arrives here as an empty string and is
    // not covered, though its children are still walked.
    static const QSet<QString> roles{QStringLiteral("AXStaticText"), QStringLiteral("AXButton"),
                                     QStringLiteral("AXCheckBox"),   QStringLiteral("AXRadioButton"),
                                     QStringLiteral("AXMenuItem"),   QStringLiteral("AXHeading"),
                                     QStringLiteral("AXPopUpButton"), QStringLiteral("AXComboBox")};
    return roles.contains(role);
}

// Spaces and tabs only: a label's own line breaks are part of what it shows.
QString trimSpacesAndTabs(const QString& text)
{
    // Moves both ends inwards and copies once: " \tOK " gives start 2 and end 4, hence "OK". For
    // text that is all blank, start reaches end, the second loop does not run and the result is
    // empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString initialStatus()
{
    return L("Bilingual coverage · Keep clicking and scrolling · Accessibility reading");
}

// The arguments are taken by value so that they live in the coroutine's own frame while it is
// suspended; references could outlive what the caller passed.
QCoro::Task<QStringList> translateThroughRouter(QStringList texts, std::optional<TargetLanguage> source,
                                                TargetLanguage target, ProviderID provider, bool fallbackToApple,
                                                ProviderConfig config)
{
    auto task = TranslateRouter::translate(texts, source, target, provider, fallbackToApple, config, RequestContext{});
    const TranslateRouter::Result result = co_await task;
    co_return result.texts;
}

QCoro::Task<QList<OCRCapture::PositionedLine>> recognise(QRectF rect)
{
    auto task = OCRCapture::positionedLines(rect);
    co_return co_await task;
}

} // namespace

GlobalOverlayController::Environment GlobalOverlayController::Environment::application()
{
    Environment env;
    env.frontmostApp = [] { return ScriptRunner::frontmostApp(); };
    // Without a privacy service trust counts as missing, so start() reports and stays off.
    env.accessibilityTrusted = [] {
        auto* access = Platform::Services::get<Platform::PrivacyAccess>();
        return access && access->isAccessibilityTrusted(false);
    };
    env.reportMissingAccessibility = [] { Permissions::reportMissingAccessibility(L("Full screen bilingual coverage")); };
    // The opposite default to the one above: without a privacy service nothing is known to forbid
    // a grab, so recognition goes ahead.
    env.screenCaptureGranted = [] {
        auto* access = Platform::Services::get<Platform::PrivacyAccess>();
        return !access || access->screenCaptureGranted();
    };
    env.frontWindowRect = [] { return AccessibilityCapture::frontWindowRect(); };
    env.positionedLines = recognise;
    env.translate = translateThroughRouter;
    return env;
}

// Created at the first call and never deleted, so its destructor does not run during static
// teardown, when Qt objects it relies on may be gone.
GlobalOverlayController& GlobalOverlayController::shared()
{
    static GlobalOverlayController* const controller = new GlobalOverlayController();
    return *controller;
}

GlobalOverlayController::GlobalOverlayController(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_statusMessage(initialStatus())
{
}

GlobalOverlayController::~GlobalOverlayController()
{
    // The window is not a child of this object, so it has to be deleted here. The guarded pointer
    // is null when the window has already gone, and deleting null does nothing.
    delete m_window.data();
}

QWidget* GlobalOverlayController::window() const
{
    return m_window.data();
}

void GlobalOverlayController::start()
{
    // The timer doubles as the mark of an open session: it is created below once the checks have
    // passed, and stop() resets it to null.
    if (m_timer)
        return;
    if (!m_env.accessibilityTrusted || !m_env.accessibilityTrusted()) {
        if (m_env.reportMissingAccessibility)
            m_env.reportMissingAccessibility();
        return;
    }
    auto* view = new GlobalOverlayView(*this);
    m_window = view;
    view->coverScreens();
    showWindow();
    setRunning(true);
    // With no signature to match, the first refresh translates even when the screen is the same as
    // in the previous session.
    m_lastSignature.clear();
    // A new id makes a refresh left over from an earlier session fail its comparison, even though
    // m_isRunning is true again by then.
    m_generation = QUuid::createUuid();

    m_timer = new QTimer(this);
    m_timer->setInterval(refreshIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [self = QPointer<GlobalOverlayController>(this)] {
        if (self) {
            // Runs on by itself; `busy` keeps it from overlapping the next tick.
            QCoro::Task<> task = self->refresh();
            Q_UNUSED(task);
        }
    });
    m_timer->start();
    // The timer first fires after a full interval, so one refresh is started by hand. If a refresh
    // from an earlier session is still busy, this one returns at once and a later tick does the
    // work.
    QCoro::Task<> first = refresh();
    Q_UNUSED(first);
}

// Works without waiting for a refresh in progress. That refresh finds m_isRunning false or the id
// changed when it resumes, and drops its labels. The timer and window pointers are cleared here at
// once while the objects themselves go later, so start() may be called again right away.
void GlobalOverlayController::stop()
{
    setRunning(false);
    m_generation = QUuid::createUuid();
    m_lastSignature.clear();
    setStatusMessage(L("Global translation is turned off"));
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
    setLabels({});
}

QCoro::Task<> GlobalOverlayController::refresh()
{
    // Returns before the reset guard below exists; otherwise a skipped tick would clear the flag
    // that belongs to the refresh still running.
    if (m_busy)
        co_return;
    m_busy = true;
    // The controller may be destroyed while the coroutine is suspended. This guard lives in the
    // coroutine frame, so it must be tested after an await before any member is touched.
    const QPointer<GlobalOverlayController> self(this);
    // Every way out lets the next tick run, also when this object went away meanwhile.
    struct BusyReset {
        QPointer<GlobalOverlayController> owner;
        ~BusyReset()
        {
            if (owner)
                owner->m_busy = false;
        }
    } reset{self};

    const std::optional<Platform::RunningApplication> app = m_env.frontmostApp ? m_env.frontmostApp() : std::nullopt;
    if (!app) {
        setLabels({});
        m_lastSignature.clear();
        co_return;
    }
    const qint64 pid = app->processIdentifier;
    // Copied now, to be compared with the member after the awaits; a difference means stop() or a
    // new start() came in between.
    const QUuid generation = m_generation;

    // The walk makes many calls to another process, each bounded but together seconds long on a
    // web page: it runs on a worker, through a reader that does not need this thread for its
    // calls, and its result applies here only to the same session.
    QList<Collected> items;
    if (const std::shared_ptr<Platform::Accessibility> ax = walkReader()) {
        // The lambda holds its own shared reference to the reader, so the reader stays alive on
        // the worker whatever happens to the controller.
        QCoro::Task<QList<Collected>> walking = offThread([ax, pid] { return readWindowTexts(*ax, pid); });
        items = co_await walking;
        if (!self || !m_isRunning || m_generation != generation)
            co_return;
    }
    if (items.isEmpty()) {
        // Reached when the walk found nothing, including when it timed out before its first item.
        // Without a front window rectangle the items stay empty and the no-text branch below ends
        // the refresh.
        if (const std::optional<QRectF> frontRect = m_env.frontWindowRect ? m_env.frontWindowRect() : std::nullopt) {
            if (!m_env.screenCaptureGranted || !m_env.screenCaptureGranted()) {
                setLabels({});
                m_lastSignature.clear();
                setStatusMessage(L("This app requires OCR; it is automatically compatible after authorizing screen "
                                   "recording using Diroziriza Vazovozive."));
                co_return;
            }
            // A studio covering the screens would be read instead of the application; the next
            // tick after it has gone reads the window.
            if (CoveringWindow::isCovering())
                co_return;
            // X11 grabs whatever is on screen, this window's labels included: they leave first,
            // and the applications below need a moment to repaint where they were.
            const bool labelsShown = m_window && m_window->isVisible();
            hideWindow();
            // The wait is needed only when labels were really on screen; a window already hidden
            // costs no delay.
            if (labelsShown) {
                QCoro::Task<> repainting = sleepFor(std::chrono::milliseconds(repaintDelayMs), CancelToken());
                co_await repainting;
                if (!self || !m_isRunning || m_generation != generation)
                    co_return;
            }
            QList<OCRCapture::PositionedLine> lines;
            // A failed recognition is treated like a screen without text, so it does not escape
            // the coroutine and the window can still be shown again below.
            try {
                auto task = m_env.positionedLines(*frontRect);
                lines = co_await task;
            } catch (...) {
                lines.clear();
            }
            if (!self)
                co_return;
            for (const OCRCapture::PositionedLine& line : std::as_const(lines)) {
                if (items.size() >= maxItems)
                    break;
                items.append(Collected{line.text, line.rect});
            }
            // Brings back the window hidden for the grab, but only in the same session; after
            // stop() it must stay hidden.
            if (m_isRunning && m_generation == generation)
                showWindow();
        }
    }
    if (items.isEmpty()) {
        setLabels({});
        m_lastSignature.clear();
        setStatusMessage(L("There is no translatable text in the current screen."));
        co_return;
    }

    AppSettings& settings = AppSettings::shared();
    const QString targetCode = settings.targetLanguageCode();
    const QString signature = makeSignature(pid, targetCode, settings.providerID().rawValue(), items);
    // Unchanged content is skipped only while labels are up. If every translation equalled its
    // source there are no labels, and the next tick asks the engine again.
    if (signature == m_lastSignature && !m_labels.isEmpty())
        co_return;

    QStringList texts;
    for (const Collected& item : std::as_const(items))
        texts.append(item.text);
    QStringList translations;
    // The exception is kept and handled after the check below, so success and failure both test
    // that the controller still exists before using a member.
    std::exception_ptr failure;
    try {
        auto task = m_env.translate(texts, settings.sourceLanguage(), targetLanguage(targetCode), settings.providerID(),
                                    settings.fallbackToApple(), settings.providerConfig());
        translations = co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The old labels stay and the signature is not stored, so the next tick tries the same content
    // again.
    if (failure) {
        const QString message = localizedDescription(failure);
        setStatusMessage(message);
        Log::warn(QStringLiteral("global overlay translate failed: ") + message);
        co_return;
    }

    if (!m_isRunning || m_generation != generation)
        co_return;
    // The user may have switched applications during the translation, and these rectangles would
    // then lie over another application's window. The signature is left alone, so the next tick
    // starts from what is in front by then.
    const std::optional<Platform::RunningApplication> now = m_env.frontmostApp ? m_env.frontmostApp() : std::nullopt;
    if (!now || now->processIdentifier != pid)
        co_return;

    const QString appName = app->localizedName && !app->localizedName->isEmpty() ? *app->localizedName
                                                                                 : L("Current application");
    setStatusMessage(Lf("Translating text at %1$@ · %2$@", appName, int(texts.size())));
    QList<OverlayLabel> labels;
    // Texts and translations are paired by index. With three texts and two translations the third
    // gets no label, and neither does a text that came back unchanged. The id uses the item's
    // index, not the label's place in the shortened list.
    for (int i = 0; i < items.size(); ++i) {
        if (i >= translations.size() || translations.at(i) == items.at(i).text)
            continue;
        labels.append(OverlayLabel{labelID(i, items.at(i).rect), items.at(i).rect, items.at(i).text, translations.at(i)});
    }
    // Stored only once a translation has been accepted; storing it earlier would make a failed or
    // dropped attempt look finished.
    m_lastSignature = signature;
    setLabels(std::move(labels));
}

std::shared_ptr<Platform::Accessibility> GlobalOverlayController::walkReader()
{
    std::shared_ptr<Platform::Accessibility> ax = Platform::Services::shared<Platform::Accessibility>();
    if (!ax)
        return nullptr;
    std::shared_ptr<Platform::Accessibility> reader = ax->walkReader();
    return reader ? reader : ax;
}

// Runs the whole walk on the calling thread and blocks it meanwhile; refresh() uses the worker
// instead.
QList<GlobalOverlayController::Collected> GlobalOverlayController::collectTexts(qint64 pid) const
{
    const std::shared_ptr<Platform::Accessibility> ax = walkReader();
    return ax ? readWindowTexts(*ax, pid) : QList<Collected>{};
}

// Reads only the first window in the list. A timeout ends the walk but keeps what was gathered so
// far, because the walk appends straight to the list returned here.
QList<GlobalOverlayController::Collected> GlobalOverlayController::readWindowTexts(Platform::Accessibility& ax, qint64 pid)
{
    QList<Collected> out;
    const std::optional<AccessibleElement> application = ax.applicationElement(pid);
    if (!application)
        return out;
    ax.setMessagingTimeout(*application, callTimeoutSeconds);
    // The result is dropped on purpose, so that a timeout from before this walk is not counted
    // against it.
    ax.takeTimedOut();
    const std::optional<QList<AccessibleElement>> windows = AX::elements(ax.attribute(*application, QStringLiteral("AXWindows")));
    Walk walk{ax, std::nullopt, out, ax.takeTimedOut()};
    if (!walk.timedOut && windows && !windows->isEmpty()) {
        // If the window reports no frame this stays empty, and the walk then skips its test for
        // text outside the window.
        walk.windowFrame = AX::rect(ax.attribute(windows->first(), QStringLiteral("AXFrame")));
        walk.timedOut = ax.takeTimedOut();
        if (!walk.timedOut)
            walkElement(walk, windows->first(), 0);
    }
    // Other readers of this application wait the usual second again.
    ax.setMessagingTimeout(*application, 1.0);
    return out;
}

// Visits depth first, an element before its children, so items follow tree order. The window is
// depth 0 and depth 24 is still read. Once timedOut is set every level returns, so a stuck
// application is not asked again element by element.
void GlobalOverlayController::walkElement(Walk& walk, const AccessibleElement& element, int depth)
{
    if (walk.timedOut || depth > maxDepth || walk.out.size() >= maxItems)
        return;
    Platform::Accessibility& ax = walk.ax;
    // Each attribute read goes through here, so that a timeout is noted in the shared walk state.
    // Callers must test walk.timedOut before trusting a missing value, which may only mean that no
    // answer came.
    const auto read = [&](const char* name) {
        Platform::AXValue value = ax.attribute(element, QString::fromLatin1(name));
        if (ax.takeTimedOut())
            walk.timedOut = true;
        return value;
    };
    // What is not shown gets no label, and neither does anything under it.
    if (AX::boolean(read("AXShowing")) == std::optional<bool>(false) || walk.timedOut)
        return;
    const QString role = AX::string(read("AXRole")).value_or(QString());
    if (walk.timedOut)
        return;
    if (isCoveredRole(role)) {
        std::optional<QString> text = AX::string(read("AXValue"));
        // Value, then title, then description: the next attribute is read only when the one before
        // gave no string, which also saves calls to the other process.
        if (!text)
            text = AX::string(read("AXTitle"));
        if (!text)
            text = AX::string(read("AXDescription"));
        const std::optional<QRectF> rect = AX::rect(read("AXFrame"));
        if (walk.timedOut)
            return;
        // Text outside the window (a page scrolled past) is not on screen either.
        const bool inWindow = !walk.windowFrame || (rect && rect->intersects(*walk.windowFrame));
        const QString trimmed = trimSpacesAndTabs(text.value_or(QString()));
        // Single characters and tiny rectangles are left out: both sides must exceed 4 points, so
        // 4 × 20 is dropped and 5 × 20 kept. The editable test comes after these because it is one
        // more call to the other process.
        if (inWindow && Graphemes::count(trimmed) >= 2 && rect && rect->width() > 4 && rect->height() > 4) {
            // What the user types is theirs: an editable element is never covered.
            const bool editable = ax.isAttributeSettable(element, QStringLiteral("AXValue"));
            const Collected item{trimmed, *rect};
            // Nested elements can report the same text at the same place; the equality check on
            // text and rectangle keeps one label for them.
            if (!editable && !walk.out.contains(item))
                walk.out.append(item);
        }
    }
    // Children are read whatever the element's own role, since containers that are not covered
    // hold the elements that are.
    const std::optional<QList<AccessibleElement>> children = AX::elements(read("AXChildren"));
    if (walk.timedOut || !children)
        return;
    for (const AccessibleElement& child : *children) {
        walkElement(walk, child, depth + 1);
        if (walk.timedOut)
            return;
    }
}

QString GlobalOverlayController::makeSignature(qint64 pid, const QString& target, const QString& provider,
                                               const QList<Collected>& items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const Collected& item : items) {
        parts.append(QStringLiteral("%1@%2:%3:%4")
                         .arg(item.text)
                         .arg(std::lround(item.rect.left()))
                         .arg(std::lround(item.rect.top()))
                         .arg(std::lround(item.rect.width())));
    }
    // The three strings go into one arg() call, which replaces them together, so a "%3" inside the
    // target or provider is not taken for a placeholder.
    return QStringLiteral("%1-%2-%3-%4").arg(pid).arg(target, provider, parts.join(QLatin1Char('|')));
}

QString GlobalOverlayController::labelID(int index, const QRectF& rect)
{
    // Truncation goes towards zero: index 3 at left 10.9 and top 20.2 gives "3-10-20". The index
    // keeps ids distinct within one list even when two texts share a position.
    return QStringLiteral("%1-%2-%3").arg(index).arg(qint64(std::trunc(rect.left()))).arg(qint64(std::trunc(rect.top())));
}

TargetLanguage GlobalOverlayController::targetLanguage(const QString& code)
{
    if (std::optional<TargetLanguage> found = TargetLanguage::find(code))
        return *found;
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

QPointF GlobalOverlayController::labelCenter(const QRectF& rect, const QRectF& screensUnion, const QRectF& firstScreen)
{
    const double firstTop = firstScreen.isNull() ? 0 : firstScreen.bottom();
    // In y-up space bottom() is the larger y, the upper edge, so the bracket is how far the union
    // rises above the primary screen. With a primary top of 1080 and a union from left -1280 up to
    // 2160, a rectangle at (100, 100) sized 50 × 20 has its centre at x = 125 + 1280 = 1405 and y
    // = 100 + 1080 + 10 = 1190.
    return QPointF(rect.center().x() - screensUnion.left(),
                   rect.top() + (screensUnion.bottom() - firstTop) + rect.height() / 2);
}

void GlobalOverlayController::setLabels(QList<OverlayLabel> labels)
{
    // The list is replaced before the signal, so a slot that reads labels() sees the new one. The
    // signal is sent even when the content is equal.
    m_labels = std::move(labels);
    Q_EMIT labelsChanged();
}

void GlobalOverlayController::setRunning(bool running)
{
    m_isRunning = running;
    Q_EMIT isRunningChanged();
}

void GlobalOverlayController::setStatusMessage(const QString& message)
{
    m_statusMessage = message;
    Q_EMIT statusMessageChanged();
}

void GlobalOverlayController::showWindow()
{
    // Does nothing once stop() has cleared the window pointer.
    if (auto* view = qobject_cast<GlobalOverlayView*>(m_window.data()))
        view->showWithoutActivating();
}

void GlobalOverlayController::hideWindow()
{
    if (auto* view = qobject_cast<GlobalOverlayView*>(m_window.data()))
        view->hideLabels();
    else if (m_window)
        m_window->hide();
}
#include "moc_GlobalOverlayController.cpp"
