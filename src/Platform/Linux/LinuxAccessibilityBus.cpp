/*
 * Reads other applications' accessibility trees with blocking D-Bus calls over a connection of its
 * own, without calling libatspi. A walk starts at applicationElement(), which finds the process
 * among the registry's children, and goes on through attribute(). Each element made here carries a
 * node that remembers answers for as long as the handle or a copy of it lives. Requests to
 * elements pass through call(), which applies the application's time-out and records when one runs
 * out. m_mutex guards the time-outs and the screen origin, and is not held while a request is
 * waiting. Text that mixes characters with embedded objects is either flattened into one string or
 * split into runs and blocks.
 */
#include "Platform/Linux/LinuxAccessibilityBus.h"

#include "Platform/Linux/LinuxAccessibilityTree.h"

#include <atspi/atspi-constants.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>

#include <unistd.h>

namespace Platform {

// What the reader learnt of an element while the handle lives: its role, interfaces, states and
// text are asked once per walk. A text run also carries its text and where it lies in its
// container's, whose bus and path it has.
struct LinuxAccessibilityBus::Node {
    // Filled by a successful answer alone; after a failure the role is asked again next time.
    std::optional<int> role;
    // Unlike the role, a failed request is kept as an empty list, so the element then counts as
    // having no interfaces.
    std::optional<QStringList> interfaces;
    // State n is bit n, with the first of the two 32-bit words of the answer in the lower half.
    std::optional<quint64> states;
    // The outer optional tells whether the text was asked, the inner one whether there is any.
    std::optional<std::optional<QString>> text;
    bool isRun = false;
    // Includes the text of inline children, so its length need not equal end - start. "See ", a
    // link reading "docs" and " now" give 12 characters here, but a range of 0 to 9, as the link
    // takes one place in the container.
    QString runText;
    // Character offsets in the container's own text, as AT-SPI counts them; `end` is the first one
    // after the run.
    int start = 0;
    int end = 0;
};

namespace {

using Node = LinuxAccessibilityBus::Node;

// Used for applications that were given no time-out of their own, and for requests to the bus
// services.
constexpr int defaultTimeoutMs = 1000;
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString hypertextInterface = QStringLiteral("org.a11y.atspi.Hypertext");
const QString hyperlinkInterface = QStringLiteral("org.a11y.atspi.Hyperlink");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString valueInterface = QStringLiteral("org.a11y.atspi.Value");
const QString editableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");
// The path that stands for "no object"; reference() turns it into an empty result.
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");

// The connection to the accessibility bus, made once the session's bus tells where it is.
QDBusConnection accessibilityBus()
{
    static QMutex mutex;
    static std::optional<QDBusConnection> connection;
    const QString name = QStringLiteral("veltora-accessibility-walk");
    // Held during the whole lookup, so two threads cannot both connect under the one name. All
    // readers in the process share this connection.
    QMutexLocker lock(&mutex);
    if (connection && connection->isConnected())
        return *connection;
    // A bus that went away (the session restarted its accessibility bus) is looked up again.
    if (connection) {
        // Our handle goes first, then the name is freed: connectToBus() would hand back the
        // existing connection for a name still in use.
        connection.reset();
        QDBusConnection::disconnectFromBus(name);
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, defaultTimeoutMs);
    // No connection of this name exists at this point, so the caller gets an unconnected one,
    // whose calls return errors. `connection` stays empty and the next call asks for the address
    // again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QDBusConnection(name);
    connection = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), name);
    return *connection;
}

Node* nodeOf(const AccessibleElement& element)
{
    // The cast is unchecked: a native handle must come from makeElement() in this file. Without a
    // handle the result is null, and the callers then work without remembering anything.
    return static_cast<Node*>(element.native.get());
}

AccessibleElement makeElement(const QString& bus, const QString& path, int part = 0, Node node = {})
{
    AccessibleElement element;
    element.bus = bus;
    element.path = path;
    element.part = part;
    // Copies of an element share the node, so what is learnt through one copy is known to the
    // others.
    element.native = std::make_shared<Node>(std::move(node));
    return element;
}

// An object reference, (so); none for the null object.
std::optional<AccessibleElement> reference(const QDBusArgument& argument)
{
    QString bus;
    QDBusObjectPath path;
    // The whole structure is read before it is judged. A null reference inside an array is thus
    // consumed as well, and the next one is read from the right place.
    argument.beginStructure();
    argument >> bus >> path;
    argument.endStructure();
    if (bus.isEmpty() || path.path().isEmpty() || path.path() == nullPath)
        return std::nullopt;
    return makeElement(bus, path.path());
}

QDBusArgument argumentOf(const QDBusMessage& reply)
{
    // A failed call gives an empty argument whose type is neither array nor structure, so the
    // callers' type checks cover errors too.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusArgument>();
}

} // namespace

void LinuxAccessibilityBus::setScreenOrigin(QPointF origin)
{
    QMutexLocker lock(&m_mutex);
    m_origin = origin;
}

void LinuxAccessibilityBus::setMessagingTimeout(const AccessibleElement& application, double seconds)
{
    QMutexLocker lock(&m_mutex);
    // Stored under the bus name, so it holds for every element of that application. 0.25 seconds
    // becomes 250.
    m_timeouts.insert(application.bus, int(std::lround(seconds * 1000)));
}

bool LinuxAccessibilityBus::takeTimedOut()
{
    // Reads and clears in one step, so a time-out noted by another thread in between is not lost.
    return m_timedOut.exchange(false);
}

QDBusMessage LinuxAccessibilityBus::call(const AccessibleElement& element, const QString& interface, const QString& method,
                                         const QVariantList& arguments)
{
    // The lock covers the lookup alone. Held over the blocking call below, it would make other
    // threads wait for a slow application.
    int timeout = defaultTimeoutMs;
    {
        QMutexLocker lock(&m_mutex);
        timeout = m_timeouts.value(element.bus, defaultTimeoutMs);
    }
    QDBusMessage message = QDBusMessage::createMethodCall(element.bus, element.path, interface, method);
    message.setArguments(arguments);
    // The connection is fetched for each call, so a bus that was replaced during a walk is picked
    // up here.
    const QDBusMessage reply = accessibilityBus().call(message, QDBus::Block, timeout);
    // Other errors, such as an object that has gone, are not time-outs; they reach the caller
    // through the reply alone.
    if (reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout")))
        m_timedOut = true;
    return reply;
}

QVariant LinuxAccessibilityBus::property(const AccessibleElement& element, const QString& interface, const QString& name)
{
    const QDBusMessage reply
        = call(element, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the property in a variant, which is taken off here. A failed request gives an
    // invalid QVariant, which callers can tell from an empty string.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

std::optional<int> LinuxAccessibilityBus::role(const AccessibleElement& element)
{
    Node* node = nodeOf(element);
    if (node && node->role)
        return node->role;
    const QDBusMessage reply = call(element, accessibleInterface, QStringLiteral("GetRole"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The answer is unsigned on the wire; it is kept as int to match the role constants and the
    // AtspiTree functions.
    const int found = int(reply.arguments().constFirst().toUInt());
    if (node)
        node->role = found;
    return found;
}

bool LinuxAccessibilityBus::hasInterface(const AccessibleElement& element, const QString& interface)
{
    Node* node = nodeOf(element);
    if (node && node->interfaces)
        return node->interfaces->contains(interface);
    // The list holds all interfaces, so one request serves the later questions about any of them.
    const QDBusMessage reply = call(element, accessibleInterface, QStringLiteral("GetInterfaces"));
    QStringList interfaces;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        interfaces = reply.arguments().constFirst().toStringList();
    if (node)
        node->interfaces = interfaces;
    return interfaces.contains(interface);
}

bool LinuxAccessibilityBus::hasState(const AccessibleElement& element, int state)
{
    Node* node = nodeOf(element);
    std::optional<quint64> states = node ? node->states : std::nullopt;
    if (!states) {
        const QDBusMessage reply = call(element, accessibleInterface, QStringLiteral("GetState"));
        // A failed request answers false and is not remembered, so the next question asks again.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        QList<uint> words;
        const QVariant value = reply.arguments().constFirst();
        // The list may arrive still packed as a QDBusArgument or already converted; both forms are
        // read.
        if (value.canConvert<QDBusArgument>())
            value.value<QDBusArgument>() >> words;
        else
            words = value.value<QList<uint>>();
        // value() gives 0 for a missing word, so a short answer means those states are unset.
        // State 40, for example, is bit 8 of the second word.
        states = quint64(words.value(0)) | (quint64(words.value(1)) << 32);
        // A run's states are its container's, asked for each run: not kept on the run's handle.
        if (node && !node->isRun)
            node->states = states;
    }
    // The range is checked before the shift, since shifting a 64-bit value by 64 or more, or by a
    // negative amount, is undefined.
    return state >= 0 && state < 64 && (*states >> state) & 1;
}

std::optional<QString> LinuxAccessibilityBus::ownText(const AccessibleElement& element)
{
    Node* node = nodeOf(element);
    // Also returns here when the element was asked before and has no text.
    if (node && node->text)
        return *node->text;
    std::optional<QString> text;
    if (hasInterface(element, textInterface)) {
        // From 0 to -1 means the whole text. An element that has the interface but no characters
        // gives an empty string, not none.
        const QDBusMessage reply = call(element, textInterface, QStringLiteral("GetText"), {0, -1});
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            text = reply.arguments().constFirst().toString();
    }
    // Stored even when there is no text or the request failed, so an element is asked once per
    // handle.
    if (node)
        node->text = text;
    return text;
}

// Each listing makes new handles with empty nodes, so what was remembered on the children of an
// earlier listing does not carry over.
QList<AccessibleElement> LinuxAccessibilityBus::children(const AccessibleElement& element)
{
    QList<AccessibleElement> out;
    const QDBusArgument argument = argumentOf(call(element, accessibleInterface, QStringLiteral("GetChildren")));
    if (argument.currentType() != QDBusArgument::ArrayType)
        return out;
    argument.beginArray();
    while (!argument.atEnd()) {
        // reference() advances the array even when it yields nothing, so null children are skipped
        // without stopping the loop.
        if (std::optional<AccessibleElement> child = reference(argument))
            out.append(*child);
    }
    argument.endArray();
    return out;
}

// The objects the U+FFFC characters of the element's text stand for, by character offset.
QHash<int, AccessibleElement> LinuxAccessibilityBus::embeddedObjects(const AccessibleElement& element)
{
    QHash<int, AccessibleElement> out;
    if (!hasInterface(element, hypertextInterface))
        return out;
    const QDBusMessage count = call(element, hypertextInterface, QStringLiteral("GetNLinks"));
    if (count.type() != QDBusMessage::ReplyMessage || count.arguments().isEmpty())
        return out;
    const int links = count.arguments().constFirst().toInt();
    // Each link costs up to three requests: the link, its start and its object. Ten links can mean
    // 30 calls on top of the count, which is why callers look for a replacement character in the
    // text first.
    for (int i = 0; i < links; ++i) {
        const QDBusArgument linkArgument = argumentOf(call(element, hypertextInterface, QStringLiteral("GetLink"), {i}));
        if (linkArgument.currentType() != QDBusArgument::StructureType)
            continue;
        const std::optional<AccessibleElement> link = reference(linkArgument);
        if (!link)
            continue;
        bool ok = false;
        const int start = property(*link, hyperlinkInterface, QStringLiteral("StartIndex")).toInt(&ok);
        // The first link at an offset is kept. The test stands before the object is requested, so
        // a duplicate costs one call less.
        if (!ok || out.contains(start))
            continue;
        // Index 0 is the link's first anchor, the object that stands at this place in the text.
        const QDBusArgument objectArgument = argumentOf(call(*link, hyperlinkInterface, QStringLiteral("GetObject"), {0}));
        if (objectArgument.currentType() != QDBusArgument::StructureType)
            continue;
        if (std::optional<AccessibleElement> object = reference(objectArgument))
            out.insert(start, *object);
    }
    return out;
}

namespace {

// Calls `text` for every character (as text) and `object` for every embedded object of a text, in
// order, with the object's character offset.
template <typename Text, typename Object>
void forEachPiece(const QString& s, Text text, Object object)
{
    // Counts characters while i counts UTF-16 units, because AT-SPI's offsets are characters.
    // After a letter and a surrogate pair, an embedded object has offset 2 although i is 3.
    int offset = 0;
    for (qsizetype i = 0; i < s.size(); ++offset) {
        // A high surrogate at the very end of the string has no partner and is passed on as a
        // single unit.
        const qsizetype length = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        if (s.at(i) == QChar(AtspiTree::objectReplacement))
            object(offset);
        else
            text(QStringView(s).mid(i, length));
        i += length;
    }
}

} // namespace

// The text of an element with every embedded object replaced by its own text, blocks set apart
// by a space; an object that cannot be read leaves nothing behind.
QString LinuxAccessibilityBus::expandedText(const AccessibleElement& element, int depth)
{
    // An element without text is treated like one with empty text. `depth` is the level of this
    // element and is passed on one higher for what is embedded in it.
    const QString text = ownText(element).value_or(QString());
    const QHash<int, AccessibleElement> embedded
        = text.contains(QChar(AtspiTree::objectReplacement)) ? embeddedObjects(element) : QHash<int, AccessibleElement>{};
    QString out;
    forEachPiece(
        text, [&out](QStringView piece) { out += piece; },
        [&](int offset) {
            const auto found = embedded.constFind(offset);
            if (found == embedded.cend())
                return;
            // The role is checked before any text is fetched, so the content of an unread role is
            // not requested at all.
            const std::optional<int> objectRole = role(*found);
            if (!objectRole || AtspiTree::isUnreadRole(*objectRole))
                return;
            const QString inner = inlineText(*found, depth + 1);
            // With "Total", an object reading "5" and "due", an inline object gives "Total5due"
            // and a block gives "Total 5 due". An empty block adds no spaces.
            if (AtspiTree::isInlineRole(*objectRole))
                out += inner;
            else if (!inner.isEmpty())
                out += QLatin1Char(' ') + inner + QLatin1Char(' ');
        });
    return out;
}

QString LinuxAccessibilityBus::inlineText(const AccessibleElement& element, int depth)
{
    // expandedText() and this method call each other; this limit ends the recursion for deep
    // nesting, and for objects that embed one another.
    if (depth > AtspiTree::inlineDepthLimit)
        return {};
    // Having text decides, not its length: an element with empty text gives an empty string and
    // its name is not used.
    if (ownText(element))
        return expandedText(element, depth);
    return property(element, accessibleInterface, QStringLiteral("Name")).toString();
}

// A container whose text holds runs of its own between children: the runs as elements of their
// own, the block children between them; the inline children are part of the runs.
std::optional<QList<AccessibleElement>> LinuxAccessibilityBus::runsAndBlocks(const AccessibleElement& element)
{
    const std::optional<QString> text = ownText(element);
    // None tells the caller to fall back on the native children, unlike an empty list, which would
    // say that there are none.
    if (!text || AtspiTree::isBlank(*text))
        return std::nullopt;
    const QHash<int, AccessibleElement> embedded
        = text->contains(QChar(AtspiTree::objectReplacement)) ? embeddedObjects(element) : QHash<int, AccessibleElement>{};
    QList<AccessibleElement> out;
    QString run;
    int runs = 0;
    int offset = 0;
    int runStart = 0;
    // Closes the run collected so far. A blank one is dropped without using up a number, so the
    // parts of a container's runs are consecutive. The part is what tells runs apart, as they
    // share bus and path.
    auto endRun = [&](int end) {
        if (!AtspiTree::isBlank(run)) {
            Node node;
            node.isRun = true;
            node.runText = run;
            node.start = runStart;
            node.end = end;
            out.append(makeElement(element.bus, element.path, AtspiTree::textRunPart + runs++, std::move(node)));
        }
        run.clear();
    };
    // With "ab", a block and "cd", the first run covers 0 to 2, the block stands at 2 and the
    // second run covers 3 to 5.
    forEachPiece(
        *text,
        [&](QStringView piece) {
            run += piece;
            ++offset;
        },
        [&](int at) {
            ++offset;
            const auto found = embedded.constFind(at);
            if (found == embedded.cend())
                return;
            const std::optional<int> objectRole = role(*found);
            // An object passed over here does not end the run, so the text on both sides stays
            // together. Secret objects are let through even if their role is unread: they remain
            // elements in the tree, while attribute() withholds their value and children.
            if (!objectRole || (AtspiTree::isUnreadRole(*objectRole) && !AtspiTree::isSecretRole(*objectRole)))
                return;
            if (AtspiTree::isInlineRole(*objectRole)) {
                run += inlineText(*found, 1);
                return;
            }
            endRun(at);
            // `offset` has already moved past the object, so the next run starts on the character
            // behind it.
            runStart = offset;
            out.append(*found);
        });
    // The text after the last block has no object to close it.
    endRun(offset);
    return out;
}

std::optional<QRectF> LinuxAccessibilityBus::rectangle(const QDBusMessage& reply) const
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    int x = 0, y = 0, width = 0, height = 0;
    const QVariantList values = reply.arguments();
    if (values.size() == 4) {
        // A text range's extents come as four values, a component's as one structure.
        x = values.at(0).toInt();
        y = values.at(1).toInt();
        width = values.at(2).toInt();
        height = values.at(3).toInt();
    } else {
        const QDBusArgument argument = argumentOf(reply);
        if (argument.currentType() != QDBusArgument::StructureType)
            return std::nullopt;
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
    }
    // Copied under the lock, since setScreenOrigin() may be called from another thread during a
    // walk.
    QPointF origin;
    {
        QMutexLocker lock(&m_mutex);
        origin = m_origin;
    }
    // AT-SPI answers in the root window's space, which starts elsewhere when a screen stands
    // above or left of the primary one.
    return QRectF(x, y, width, height).translated(-origin);
}

std::optional<AccessibleElement> LinuxAccessibilityBus::applicationElement(qint64 processIdentifier)
{
    if (processIdentifier <= 0 || processIdentifier == qint64(::getpid()))
        return std::nullopt;
    // The registry's root object has the running applications as its children.
    const AccessibleElement registry = makeElement(QStringLiteral("org.a11y.atspi.Registry"),
                                           QStringLiteral("/org/a11y/atspi/accessible/root"));
    for (const AccessibleElement& application : children(registry)) {
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("GetConnectionUnixProcessID"));
        ask << application.bus;
        // Sent directly, not through call(): the question goes to the bus daemon, so the
        // application's own time-out does not apply and a late answer is not noted as one.
        const QDBusMessage reply = accessibilityBus().call(ask, QDBus::Block, defaultTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && qint64(reply.arguments().constFirst().toUInt()) == processIdentifier)
            return application;
    }
    return std::nullopt;
}

AXValue LinuxAccessibilityBus::attribute(const AccessibleElement& element, const QString& name)
{
    const Node* node = nodeOf(element);
    // A run shares its container's bus and path, so any request made for it would be answered for
    // the container. It is therefore handled before the role is read.
    if (node && node->isRun) {
        if (name == QLatin1String("AXRole"))
            return QStringLiteral("AXStaticText");
        if (name == QLatin1String("AXValue"))
            return node->runText;
        if (name == QLatin1String("AXShowing"))
            return hasState(element, ATSPI_STATE_SHOWING);
        if (name == QLatin1String("AXFrame") && node->end > node->start) {
            // Where the run's characters stand: the container's whole frame would cover its
            // other runs and block children too.
            const std::optional<QRectF> rect = rectangle(call(element, textInterface, QStringLiteral("GetRangeExtents"),
                                                              {node->start, node->end, uint(ATSPI_COORD_TYPE_SCREEN)}));
            // An empty rectangle says nothing about where the run is, so it is answered as no
            // frame.
            if (rect && rect->width() > 0 && rect->height() > 0)
                return *rect;
        }
        return {};
    }
    // Needed by nearly every branch below, hence read first. If the application does not give a
    // role, no attribute is answered.
    const std::optional<int> atspiRole = role(element);
    if (!atspiRole)
        return {};
    const bool secret = AtspiTree::isSecretRole(*atspiRole);
    // A lambda, so that states and the parent are requested just for the two role attributes, and
    // then only if the mapping asks for them.
    const auto roles = [&] {
        return AtspiTree::rolesFor(
            *atspiRole, element.part, [&](int state) { return hasState(element, state); },
            [&]() -> std::optional<int> {
                const auto parent = property(element, accessibleInterface, QStringLiteral("Parent")).value<QDBusArgument>();
                if (parent.currentType() != QDBusArgument::StructureType)
                    return std::nullopt;
                const std::optional<AccessibleElement> up = reference(parent);
                return up ? role(*up) : std::nullopt;
            });
    };
    if (name == QLatin1String("AXRole"))
        return roles().role;
    if (name == QLatin1String("AXSubrole")) {
        const QString subrole = roles().subrole;
        return subrole.isEmpty() ? AXValue{} : AXValue{subrole};
    }
    if (name == QLatin1String("AXShowing"))
        return hasState(element, ATSPI_STATE_SHOWING);
    if (name == QLatin1String("AXWindows"))
        return *atspiRole == ATSPI_ROLE_APPLICATION ? AXValue{children(element)} : AXValue{};
    if (name == QLatin1String("AXChildren")) {
        if (secret)
            return QList<AccessibleElement>{};
        // Roles that keep their native children skip both text cases. For the others, returning
        // children whose words are already in the element's value would make a reader meet the
        // same text twice.
        if (!AtspiTree::keepsNativeChildren(*atspiRole)) {
            if (AtspiTree::isTextLeafRole(AtspiTree::roleFor(nullptr, *atspiRole)) || *atspiRole == ATSPI_ROLE_PUSH_BUTTON
                || *atspiRole == ATSPI_ROLE_ENTRY || *atspiRole == ATSPI_ROLE_TEXT) {
                // Its text, read as its value, already holds what its children say.
                if (const std::optional<QString> text = ownText(element); text && !AtspiTree::isBlank(*text))
                    return QList<AccessibleElement>{};
            } else if (std::optional<QList<AccessibleElement>> runs = runsAndBlocks(element)) {
                return *runs;
            }
        }
        return children(element);
    }
    // Role, subrole, showing state, windows and children are answered above for any part; what
    // follows describes the whole object.
    if (element.part != 0)
        return {};
    if (name == QLatin1String("AXValue")) {
        if (secret)
            return {};
        if (AtspiTree::isCheckableRole(*atspiRole))
            return hasState(element, ATSPI_STATE_CHECKED) ? 1.0 : 0.0;
        // An input's value is its own text.
        if (*atspiRole == ATSPI_ROLE_ENTRY || *atspiRole == ATSPI_ROLE_TEXT || hasState(element, ATSPI_STATE_EDITABLE)) {
            const std::optional<QString> text = ownText(element);
            return text ? AXValue{*text} : AXValue{};
        }
        // Even an empty text ends the search here; the numeric value is tried for elements without
        // text.
        if (ownText(element))
            return expandedText(element, 0);
        if (hasInterface(element, valueInterface)) {
            const QVariant current = property(element, valueInterface, QStringLiteral("CurrentValue"));
            if (current.isValid())
                return current.toDouble();
        }
        return {};
    }
    if (name == QLatin1String("AXTitle") || name == QLatin1String("AXDescription")) {
        // An empty name is passed on as an empty string; none is returned when the property could
        // not be read.
        const QVariant text = property(element, accessibleInterface,
                                       name == QLatin1String("AXTitle") ? QStringLiteral("Name") : QStringLiteral("Description"));
        return text.isValid() ? AXValue{text.toString()} : AXValue{};
    }
    if (name == QLatin1String("AXFrame")) {
        // The interface list is remembered, so elements without a position cost no further request
        // here.
        if (!hasInterface(element, componentInterface))
            return {};
        const std::optional<QRectF> rect
            = rectangle(call(element, componentInterface, QStringLiteral("GetExtents"), {uint(ATSPI_COORD_TYPE_SCREEN)}));
        return rect ? AXValue{*rect} : AXValue{};
    }
    return {};
}

bool LinuxAccessibilityBus::isAttributeSettable(const AccessibleElement& element, const QString& name)
{
    const Node* node = nodeOf(element);
    // The value of a whole element is the one thing that can be settable; a run is part of its
    // container's text.
    if (element.part != 0 || (node && node->isRun) || name != QLatin1String("AXValue"))
        return false;
    const std::optional<int> atspiRole = role(element);
    // Both the interface and the state are required, because an element can offer EditableText and
    // still be read-only. The checks that need a request come after the role test.
    return atspiRole && !AtspiTree::isSecretRole(*atspiRole) && hasInterface(element, editableTextInterface)
           && hasState(element, ATSPI_STATE_EDITABLE);
}

} // namespace Platform
