#include "Platform/Linux/LinuxAccessibilityTree.h"

#include "Platform/Linux/LinuxAtspiCalls.h"
#include "Platform/ScreenGeometry.h"

#include <atspi/atspi.h>

#include <QCoreApplication>
#include <QMutex>
#include <QHash>
#include <QThread>
#include <QList>
#include <QSet>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace Platform::AtspiTree {

namespace {

constexpr int defaultTimeoutMs = 1000;

QHash<QString, int> timeouts; // by bus name; AT-SPI thread

// A run's text travels with the handle's deleter, so runs need no table of their own: the handle
// keeps its container alive and carries the run's text.
struct TextRunHolder {
    QString text;
    // Where the run lies in its container's text, in characters (AT-SPI offsets), end excluded.
    int start = 0;
    int end = 0;
    void operator()(void* accessible) const { release(accessible); }
};

using namespace AtspiCalls;

bool isSecret(AtspiRole role)
{
    return isSecretRole(role);
}

bool isInline(AtspiRole role)
{
    return isInlineRole(role);
}

bool isUnread(AtspiRole role)
{
    return isUnreadRole(role);
}

// An element's own text and the objects its U+FFFC characters stand for, by character offset.
struct Hypertext {
    QString text;
    QHash<int, AtspiAccessible*> embedded; // owned
    ~Hypertext()
    {
        for (AtspiAccessible* object : std::as_const(embedded))
            g_object_unref(object);
    }
};

std::optional<QString> ownText(AtspiAccessible* accessible)
{
    AtspiText* text = atspi_accessible_get_text_iface(accessible);
    if (!text)
        return std::nullopt;
    GError* error = nullptr;
    std::optional<QString> out = takeString(atspi_text_get_text(text, 0, -1, &error), error);
    g_object_unref(text);
    return out;
}

std::unique_ptr<Hypertext> hypertextOf(AtspiAccessible* accessible)
{
    std::optional<QString> text = ownText(accessible);
    if (!text)
        return nullptr;
    auto out = std::make_unique<Hypertext>();
    out->text = *text;
    if (!text->contains(QChar(objectReplacement)))
        return out;
    AtspiHypertext* hypertext = atspi_accessible_get_hypertext_iface(accessible);
    if (!hypertext)
        return out;
    GError* error = nullptr;
    const gint links = atspi_hypertext_get_n_links(hypertext, &error);
    if (!failed(error)) {
        for (gint i = 0; i < links; ++i) {
            AtspiHyperlink* link = atspi_hypertext_get_link(hypertext, i, &error);
            if (failed(error) || !link)
                continue;
            const gint start = atspi_hyperlink_get_start_index(link, &error);
            AtspiAccessible* object = failed(error) ? nullptr : atspi_hyperlink_get_object(link, 0, &error);
            if (failed(error))
                object = nullptr;
            g_object_unref(link);
            if (!object)
                continue;
            if (out->embedded.contains(start))
                g_object_unref(object);
            else
                out->embedded.insert(start, object);
        }
    }
    g_object_unref(hypertext);
    return out;
}

QString nameOf(AtspiAccessible* accessible)
{
    GError* error = nullptr;
    return takeString(atspi_accessible_get_name(accessible, &error), error).value_or(QString());
}

QString inlineText(AtspiAccessible* accessible, int depth);

// Calls `each` for every character (as text) and every embedded object of a text, in order.
template <typename Text, typename Object>
void forEachPiece(const Hypertext& hypertext, Text text, Object object)
{
    int offset = 0;
    const QString& s = hypertext.text;
    for (qsizetype i = 0; i < s.size(); ++offset) {
        const qsizetype length = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        if (s.at(i) == QChar(objectReplacement))
            object(hypertext.embedded.value(offset));
        else
            text(QStringView(s).mid(i, length));
        i += length;
    }
}

// The text of an element with every embedded object replaced by its own text, blocks set apart
// by a space; an object that cannot be read leaves nothing behind.
QString expandedText(const Hypertext& hypertext, int depth)
{
    QString out;
    forEachPiece(
        hypertext, [&out](QStringView text) { out += text; },
        [&out, depth](AtspiAccessible* object) {
            if (!object)
                return;
            const std::optional<AtspiRole> role = roleOf<AtspiRole>(object);
            if (!role || isUnread(*role))
                return;
            const QString text = inlineText(object, depth + 1);
            if (isInline(*role)) {
                out += text;
            } else if (!text.isEmpty()) {
                out += QLatin1Char(' ') + text + QLatin1Char(' ');
            }
        });
    return out;
}

QString inlineText(AtspiAccessible* accessible, int depth)
{
    if (depth > inlineDepthLimit)
        return {};
    if (const std::unique_ptr<Hypertext> hypertext = hypertextOf(accessible))
        return expandedText(*hypertext, depth);
    return nameOf(accessible);
}

AccessibleElement textRun(const AccessibleElement& container, int index, const QString& text, int start, int end)
{
    AccessibleElement run;
    run.bus = container.bus;
    run.path = container.path;
    run.part = textRunPart + index;
    run.native = std::shared_ptr<void>(g_object_ref(container.native.get()), TextRunHolder{text, start, end});
    return run;
}

// A container whose text holds runs of its own between children: the runs as elements of their
// own, the block children between them; the inline children are part of the runs. Children the
// text does not stand for are already in it as plain text (as Chromium's text leaves are).
std::optional<QList<AccessibleElement>> runsAndBlocks(AtspiAccessible* accessible, const AccessibleElement& element)
{
    const std::unique_ptr<Hypertext> hypertext = hypertextOf(accessible);
    if (!hypertext || isBlank(hypertext->text))
        return std::nullopt;
    QList<AccessibleElement> out;
    QString run;
    int runs = 0;
    // Character offsets: every piece, text or object, is one character of the container's text.
    int offset = 0;
    int runStart = 0;
    auto endRun = [&](int end) {
        if (!isBlank(run))
            out.append(textRun(element, runs++, run, runStart, end));
        run.clear();
    };
    forEachPiece(
        *hypertext,
        [&](QStringView text) {
            run += text;
            ++offset;
        },
        [&](AtspiAccessible* object) {
            const int at = offset++;
            if (!object)
                return;
            const std::optional<AtspiRole> role = roleOf<AtspiRole>(object);
            if (!role || (isUnread(*role) && !isSecret(*role)))
                return;
            if (isInline(*role)) {
                run += inlineText(object, 1);
                return;
            }
            endRun(at);
            runStart = offset;
            out.append(wrap(static_cast<AtspiAccessible*>(g_object_ref(object))));
        });
    endRun(offset);
    return out;
}

} // namespace

bool isSecretRole(int role)
{
    // AT-SPI 2.46 has no state for secret text; password fields are their own role.
    return role == ATSPI_ROLE_PASSWORD_TEXT;
}

bool isCheckableRole(int role)
{
    switch (AtspiRole(role)) {
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_RADIO_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
        return true;
    default:
        return false;
    }
}

bool isInlineRole(int role)
{
    switch (AtspiRole(role)) {
    case ATSPI_ROLE_LINK:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_SUBSCRIPT:
    case ATSPI_ROLE_SUPERSCRIPT:
    case ATSPI_ROLE_MARK:
    case ATSPI_ROLE_CONTENT_DELETION:
    case ATSPI_ROLE_CONTENT_INSERTION:
    case ATSPI_ROLE_SUGGESTION:
    case ATSPI_ROLE_ACCELERATOR_LABEL:
        return true;
    default:
        return false;
    }
}

bool isUnreadRole(int role)
{
    return isSecretRole(role) || role == ATSPI_ROLE_IMAGE || role == ATSPI_ROLE_ICON || role == ATSPI_ROLE_SEPARATOR;
}

bool isTextLeafRole(const QString& role)
{
    static const QSet<QString> roles{
        QStringLiteral("AXStaticText"), QStringLiteral("AXTextArea"),  QStringLiteral("AXTextField"),
        QStringLiteral("AXSearchField"), QStringLiteral("AXButton"),   QStringLiteral("AXLink"),
        QStringLiteral("AXMenuItem"),   QStringLiteral("AXTab"),       QStringLiteral("AXCheckBox"),
        QStringLiteral("AXRadioButton"), QStringLiteral("AXPopUpButton"), QStringLiteral("AXCell"),
        QStringLiteral("AXHeaderCell")};
    return roles.contains(role);
}

bool keepsNativeChildren(int role)
{
    switch (AtspiRole(role)) {
    case ATSPI_ROLE_APPLICATION:
    case ATSPI_ROLE_MENU_BAR:
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_POPUP_MENU:
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM:
        return true;
    default:
        return false;
    }
}

bool isBlank(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace() && c != QChar(objectReplacement))
            return false;
    }
    return true;
}

namespace {

// The thread that owns libatspi: made on first use, never destroyed, stopped when the
// application quits.
struct AtspiThread {
    QThread* thread = nullptr;
    QObject* receiver = nullptr;
    std::atomic<bool> stopped{false};
};

AtspiThread& atspiThread()
{
    static AtspiThread* owner = [] {
        auto* made = new AtspiThread;
        made->thread = new QThread;
        made->thread->setObjectName(QStringLiteral("AT-SPI"));
        made->receiver = new QObject;
        made->receiver->moveToThread(made->thread);
        made->thread->start();
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, made->thread, [made] {
                made->stopped = true;
                made->thread->quit();
            }, Qt::DirectConnection);
        }
        return made;
    }();
    return *owner;
}

// A call handed to the AT-SPI thread. Its caller gives up at the deadline only while the call has
// not started, or else once the call owns all it uses (runOnAtspiThread's contract).
struct PendingCall {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool abandoned = false;
};

QMutex originMutex;
QPointF origin;

} // namespace

bool onAtspiThread()
{
    if (!QCoreApplication::instance())
        return true;
    return QThread::currentThread() == atspiThread().thread;
}

bool runOnAtspiThread(std::function<void()> call, std::chrono::milliseconds deadline)
{
    if (onAtspiThread()) {
        call();
        return true;
    }
    AtspiThread& owner = atspiThread();
    if (owner.stopped)
        return false;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        noteScreenOrigin();
    auto pending = std::make_shared<PendingCall>();
    QMetaObject::invokeMethod(
        owner.receiver,
        [pending, call = std::move(call)] {
            {
                const std::lock_guard lock(pending->mutex);
                if (pending->abandoned)
                    return;
            }
            call();
            {
                const std::lock_guard lock(pending->mutex);
                pending->finished = true;
            }
            pending->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    if (pending->changed.wait_for(lock, deadline, [&] { return pending->finished; }))
        return true;
    pending->abandoned = true;
    return false;
}

void later(std::function<void()> call)
{
    AtspiThread& owner = atspiThread();
    if (!owner.stopped)
        QMetaObject::invokeMethod(owner.receiver, std::move(call), Qt::QueuedConnection);
}

void release(void* object)
{
    if (onAtspiThread()) {
        g_object_unref(object);
        return;
    }
    AtspiThread& owner = atspiThread();
    if (owner.stopped)
        return; // the process is ending: leaked, never touched off the thread that owns it
    QMetaObject::invokeMethod(owner.receiver, [object] { g_object_unref(object); }, Qt::QueuedConnection);
}

QPointF screenOrigin()
{
    const QMutexLocker lock(&originMutex);
    return origin;
}

void noteScreenOrigin()
{
    const QPointF corner = ScreenGeometry::primaryGeometry().topLeft();
    const QMutexLocker lock(&originMutex);
    origin = corner;
}

Call::Call(const AccessibleElement& element)
{
    keepOnSharedBus(static_cast<AtspiAccessible*>(element.native.get()));
    // Set on every call: other calls of this backend may change it for a moment.
    const int timeout = timeouts.value(element.bus, defaultTimeoutMs);
    atspi_set_timeout(timeout, timeout);
}

namespace {

QList<AtspiApplication*> sharedBusApplications; // referenced; AT-SPI thread
QList<DBusConnection*> retiredConnections;      // left open: libatspi may still wait on them

void moveToSharedBus(AtspiApplication* application)
{
    DBusConnection* shared = atspi_get_a11y_bus();
    if (!application->bus || !shared || application->bus == shared)
        return;
    retiredConnections.append(application->bus);
    application->bus = dbus_connection_ref(shared);
}

// Before every turn of the main loop, so a direct connection opened by the last turn is left
// before anything is dispatched on it.
gboolean prepareSharedBus(GSource*, gint* timeout)
{
    *timeout = -1;
    for (AtspiApplication* application : std::as_const(sharedBusApplications))
        moveToSharedBus(application);
    return FALSE;
}

gboolean neverReady(GSource*)
{
    return FALSE;
}

gboolean noDispatch(GSource*, GSourceFunc, gpointer)
{
    return G_SOURCE_CONTINUE;
}

GSourceFuncs sharedBusWatch = {prepareSharedBus, neverReady, noDispatch, nullptr, nullptr, nullptr};

} // namespace

void keepOnSharedBus(AtspiAccessible* accessible)
{
    if (!accessible)
        return;
    AtspiApplication* application = reinterpret_cast<AtspiObject*>(accessible)->app;
    if (!application)
        return;
    if (!sharedBusApplications.contains(application)) {
        if (sharedBusApplications.isEmpty()) {
            GSource* watch = g_source_new(&sharedBusWatch, sizeof(GSource));
            g_source_attach(watch, g_main_context_get_thread_default());
            g_source_unref(watch);
        }
        sharedBusApplications.append(static_cast<AtspiApplication*>(g_object_ref(application)));
    }
    moveToSharedBus(application);
}

void setTimeout(const QString& bus, double seconds)
{
    timeouts.insert(bus, int(std::lround(seconds * 1000)));
}

QString roleFor(AtspiAccessible* accessible, int atspiRole)
{
    Q_UNUSED(accessible);
    switch (AtspiRole(atspiRole)) {
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_CAPTION:
    case ATSPI_ROLE_ACCELERATOR_LABEL:
    case ATSPI_ROLE_DESCRIPTION_TERM:
    case ATSPI_ROLE_TERMINAL:
        return QStringLiteral("AXStaticText");
    case ATSPI_ROLE_LINK:
        return QStringLiteral("AXLink");
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_TOGGLE_BUTTON:
        return QStringLiteral("AXCheckBox");
    case ATSPI_ROLE_RADIO_BUTTON:
        return QStringLiteral("AXRadioButton");
    case ATSPI_ROLE_PUSH_BUTTON_MENU:
        return QStringLiteral("AXPopUpButton");
    case ATSPI_ROLE_PAGE_TAB:
        return QStringLiteral("AXTab");
    case ATSPI_ROLE_TABLE_CELL:
    case ATSPI_ROLE_TREE_ITEM:
        return QStringLiteral("AXCell");
    case ATSPI_ROLE_COLUMN_HEADER:
    case ATSPI_ROLE_ROW_HEADER:
    case ATSPI_ROLE_TABLE_COLUMN_HEADER:
    case ATSPI_ROLE_TABLE_ROW_HEADER:
        return QStringLiteral("AXHeaderCell");
    case ATSPI_ROLE_HEADING:
        return QStringLiteral("AXHeading");
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_ARTICLE:
    case ATSPI_ROLE_BLOCK_QUOTE:
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FILLER:
    case ATSPI_ROLE_GROUPING:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_LANDMARK:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_FOOTER:
    case ATSPI_ROLE_LIST_ITEM:
    case ATSPI_ROLE_DESCRIPTION_VALUE:
    case ATSPI_ROLE_DEFINITION:
    case ATSPI_ROLE_FOOTNOTE:
    case ATSPI_ROLE_COMMENT:
    case ATSPI_ROLE_INTERNAL_FRAME:
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_DOCUMENT_EMAIL:
    case ATSPI_ROLE_DOCUMENT_PRESENTATION:
    case ATSPI_ROLE_DOCUMENT_SPREADSHEET:
    case ATSPI_ROLE_PAGE:
    case ATSPI_ROLE_ROOT_PANE:
    case ATSPI_ROLE_LAYERED_PANE:
    case ATSPI_ROLE_OPTION_PANE:
    case ATSPI_ROLE_STATUS_BAR:
    case ATSPI_ROLE_INFO_BAR:
    case ATSPI_ROLE_NOTIFICATION:
    case ATSPI_ROLE_LOG:
    case ATSPI_ROLE_MARQUEE:
    case ATSPI_ROLE_TIMER:
        return QStringLiteral("AXGroup");
    case ATSPI_ROLE_SCROLL_PANE:
    case ATSPI_ROLE_VIEWPORT:
        return QStringLiteral("AXScrollArea");
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX:
    case ATSPI_ROLE_DESCRIPTION_LIST:
        return QStringLiteral("AXList");
    case ATSPI_ROLE_TABLE:
        return QStringLiteral("AXTable");
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE:
        return QStringLiteral("AXOutline");
    case ATSPI_ROLE_TABLE_ROW:
        return QStringLiteral("AXRow");
    case ATSPI_ROLE_TOOL_BAR:
        return QStringLiteral("AXToolbar");
    case ATSPI_ROLE_SPLIT_PANE:
        return QStringLiteral("AXSplitGroup");
    case ATSPI_ROLE_PAGE_TAB_LIST:
        return QStringLiteral("AXTabGroup");
    case ATSPI_ROLE_ICON:
    case ATSPI_ROLE_ANIMATION:
    case ATSPI_ROLE_CANVAS:
    case ATSPI_ROLE_IMAGE_MAP:
    case ATSPI_ROLE_VIDEO:
    case ATSPI_ROLE_AUDIO:
        return QStringLiteral("AXImage");
    case ATSPI_ROLE_PROGRESS_BAR:
        return QStringLiteral("AXProgressIndicator");
    case ATSPI_ROLE_SCROLL_BAR:
        return QStringLiteral("AXScrollBar");
    case ATSPI_ROLE_SLIDER:
    case ATSPI_ROLE_DIAL:
        return QStringLiteral("AXSlider");
    case ATSPI_ROLE_SPIN_BUTTON:
        return QStringLiteral("AXIncrementor");
    case ATSPI_ROLE_LEVEL_BAR:
    case ATSPI_ROLE_RATING:
        return QStringLiteral("AXRelevanceIndicator");
    default:
        return QStringLiteral("AXUnknown");
    }
}

Roles rolesFor(int atspiRole, int part, const std::function<bool(int)>& hasState,
               const std::function<std::optional<int>()>& parentRole)
{
    switch (AtspiRole(atspiRole)) {
    case ATSPI_ROLE_PASSWORD_TEXT:
        return {QStringLiteral("AXTextField"), QStringLiteral("AXSecureTextField")};
    case ATSPI_ROLE_ENTRY:
        return {QStringLiteral("AXTextField"), {}};
    case ATSPI_ROLE_TEXT:
        return {hasState(ATSPI_STATE_SINGLE_LINE) ? QStringLiteral("AXTextField") : QStringLiteral("AXTextArea"), {}};
    case ATSPI_ROLE_COMBO_BOX:
        return {QStringLiteral("AXComboBox"), {}};
    case ATSPI_ROLE_DOCUMENT_WEB:
        return {QStringLiteral("AXWebArea"), {}};
    case ATSPI_ROLE_IMAGE:
        return {QStringLiteral("AXImage"), {}};
    case ATSPI_ROLE_EMBEDDED:
        return {QStringLiteral("AXAttachment"), {}};
    case ATSPI_ROLE_MENU_BAR:
        return {QStringLiteral("AXMenuBar"), {}};
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM:
        return {QStringLiteral("AXMenuItem"), {}};
    case ATSPI_ROLE_MENU:
        if (part == 0) {
            // A GTK menu folds a title (or a submenu's item) and its menu into one object.
            const std::optional<int> parent = parentRole();
            if (parent == ATSPI_ROLE_MENU_BAR)
                return {QStringLiteral("AXMenuBarItem"), {}};
            if (parent == ATSPI_ROLE_MENU)
                return {QStringLiteral("AXMenuItem"), {}};
        }
        return {QStringLiteral("AXMenu"), {}};
    case ATSPI_ROLE_POPUP_MENU:
        return {QStringLiteral("AXMenu"), {}};
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_ALERT:
        return {QStringLiteral("AXWindow"), {}};
    case ATSPI_ROLE_APPLICATION:
        return {QStringLiteral("AXApplication"), {}};
    case ATSPI_ROLE_PUSH_BUTTON:
        return {QStringLiteral("AXButton"), {}};
    default:
        return {roleFor(nullptr, atspiRole), {}};
    }
}

bool isTextRun(const AccessibleElement& element)
{
    return element.part >= textRunPart && std::get_deleter<TextRunHolder>(element.native) != nullptr;
}

AXValue textRunAttribute(const AccessibleElement& element, const QString& name)
{
    const TextRunHolder* run = std::get_deleter<TextRunHolder>(element.native);
    if (name == QLatin1String("AXRole"))
        return QStringLiteral("AXStaticText");
    if (name == QLatin1String("AXValue"))
        return run->text;
    auto* container = static_cast<AtspiAccessible*>(element.native.get());
    if (name == QLatin1String("AXShowing"))
        return hasState(container, ATSPI_STATE_SHOWING);
    if (name == QLatin1String("AXFrame")) {
        // Where the run's characters stand: the container's whole frame would cover its other
        // runs and block children too.
        AtspiText* text = atspi_accessible_get_text_iface(container);
        if (!text || run->end <= run->start) {
            if (text)
                g_object_unref(text);
            return {};
        }
        GError* error = nullptr;
        AtspiRect* rect = atspi_text_get_range_extents(text, run->start, run->end, ATSPI_COORD_TYPE_SCREEN, &error);
        g_object_unref(text);
        if (failed(error) || !rect) {
            g_free(rect);
            return {};
        }
        const QRectF root(rect->x, rect->y, rect->width, rect->height);
        g_free(rect);
        if (root.width() <= 0 || root.height() <= 0)
            return {};
        // AT-SPI answers in the root window's space (see "AXFrame" of elements).
        return root.translated(-screenOrigin());
    }
    return {};
}

std::optional<AXValue> attribute(AtspiAccessible* accessible, int atspiRole, const AccessibleElement& element,
                                 const QString& name)
{
    const AtspiRole role = AtspiRole(atspiRole);
    if (name == QLatin1String("AXValue")) {
        if (isSecret(role) || element.part != 0)
            return AXValue{};
        if (AtspiTree::isCheckableRole(role))
            return AXValue{hasState(accessible, ATSPI_STATE_CHECKED) ? 1.0 : 0.0};
        switch (role) {
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_TEXT:
            // An input's value is its own text, whose offsets its selection counts in.
            return std::nullopt;
        default:
            break;
        }
        if (hasState(accessible, ATSPI_STATE_EDITABLE))
            return std::nullopt;
        if (const std::unique_ptr<Hypertext> hypertext = hypertextOf(accessible))
            return AXValue{expandedText(*hypertext, 0)};
        if (AtspiValue* value = atspi_accessible_get_value_iface(accessible)) {
            GError* error = nullptr;
            const double current = atspi_value_get_current_value(value, &error);
            g_object_unref(value);
            if (!failed(error))
                return AXValue{current};
        }
        return AXValue{};
    }
    if (name == QLatin1String("AXURL")) {
        if (role != ATSPI_ROLE_DOCUMENT_WEB && role != ATSPI_ROLE_DOCUMENT_FRAME)
            return AXValue{};
        AtspiDocument* document = atspi_accessible_get_document_iface(accessible);
        if (!document)
            return AXValue{};
        std::optional<QString> address;
        // Firefox names the address "DocURL", Chromium "URI".
        for (const char* key : {"DocURL", "URI"}) {
            GError* error = nullptr;
            address = takeString(atspi_document_get_document_attribute_value(document, const_cast<gchar*>(key), &error), error);
            if (address && !address->isEmpty())
                break;
            address.reset();
        }
        g_object_unref(document);
        return address ? AXValue{*address} : AXValue{};
    }
    if (name == QLatin1String("AXWindows")) {
        if (role != ATSPI_ROLE_APPLICATION)
            return AXValue{};
        QList<AccessibleElement> windows;
        for (AtspiAccessible* window : childrenOf(accessible))
            windows.append(wrap(window));
        return AXValue{windows};
    }
    if (name == QLatin1String("AXChildren") && element.part == 0) {
        if (isSecret(role))
            return AXValue{QList<AccessibleElement>{}};
        // Menus keep their own structure: their items are what the menu readers look for.
        if (keepsNativeChildren(role))
            return std::nullopt;
        const QString treeRole = roleFor(accessible, role);
        if (isTextLeafRole(treeRole) || role == ATSPI_ROLE_PUSH_BUTTON || role == ATSPI_ROLE_ENTRY
            || role == ATSPI_ROLE_TEXT) {
            // Its text, read as its value, already holds what its children say.
            if (const std::optional<QString> text = ownText(accessible); text && !isBlank(*text))
                return AXValue{QList<AccessibleElement>{}};
            return std::nullopt;
        }
        if (std::optional<QList<AccessibleElement>> children = runsAndBlocks(accessible, element))
            return AXValue{*children};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Platform::AtspiTree
