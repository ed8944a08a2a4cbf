/*
 * Ties hotkey identifiers to platform registrations and runs the matching action on a press. An
 * identifier becomes a lasting numeric token, and the tables of specs, platform references and
 * actions are all keyed by it. registerHotkey() fills the three together on success, and
 * unregisterAll() empties them together. A press goes from the platform's handler through a queued
 * call to handlePress(), which looks the token up only then.
 */
#include "Hotkey/HotkeyCenter.h"

#include "Platform/Services.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QMetaObject>
#include <QPointer>

namespace {

struct TitleRow {
    const char* id;
    const char* title;
};

const TitleRow titles[] = {
    {"panel", LN("Word translation")},
    {"region", LN("Screenshot translation")},
    {"regionOCRCopy", LN("Screenshot only mentions text")},
    {"input", LN("Enter translation")},
    {"inject", LN("Web page translation")},
    {"ocr", LN("Whole window OCR")},
    {"summarize", LN("Summarize current page")},
    {"clipboard", LN("Clipboard history")},
    {"inputInPlace", LN("In-place translation of input box")},
    {"clipboardTranslation", LN("Quick translation clipboard")},
};

} // namespace

HotkeyCenter& HotkeyCenter::shared()
{
    // Never destroyed: the delegate unregisters everything at termination, and destroying it
    // after the application object would talk to a closed display connection.
    static HotkeyCenter* instance = new HotkeyCenter(Platform::Services::shared<Platform::GlobalHotkeys>());
    return *instance;
}

HotkeyCenter::HotkeyCenter(std::shared_ptr<Platform::GlobalHotkeys> backend, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
    // Registration and the handler set-up below use the backend without another null test, so a
    // missing one ends the process here.
    if (!m_backend)
        qFatal("HotkeyCenter: no GlobalHotkeys service is installed");
    // The handler may run on the platform's delivery thread: it only posts the token to the
    // main thread, where the action table lives. The guarded pointer drops presses that arrive
    // after the center is gone.
    QPointer<HotkeyCenter> self(this);
    m_backend->setPressHandler([self](Platform::GlobalHotkeys::HotKeyID hotKeyID) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, hotKeyID] {
                if (self)
                    self->handlePress(hotKeyID);
            },
            Qt::QueuedConnection);
    });
    m_handlerInstalled = true;
}

HotkeyCenter::~HotkeyCenter()
{
    // The shortcuts are released first; then an empty handler replaces the one that captured this
    // center.
    unregisterAll();
    if (m_handlerInstalled)
        m_backend->setPressHandler({});
}

QString HotkeyCenter::title(const QString& id)
{
    for (const TitleRow& row : titles) {
        if (id == QLatin1String(row.id))
            return L(row.title);
    }
    return id;
}

quint32 HotkeyCenter::token(const QString& id)
{
    // Looking up before allocating keeps the number stable: if "panel" gets 1 and "region" gets 2,
    // registering "panel" again still gives 1, even after unregisterAll().
    const auto it = m_tokens.constFind(id);
    if (it != m_tokens.constEnd())
        return *it;
    const quint32 token = m_nextID++;
    m_tokens.insert(id, token);
    return token;
}

bool HotkeyCenter::registerHotkey(const HotkeySpec& spec, const QString& id, Action action)
{
    const quint32 tok = token(id);

    // The identifier's old shortcut is released before anything is checked. If the new one is then
    // refused, the identifier is left with no shortcut, since the old one is not restored.
    if (const auto ref = m_refs.constFind(tok); ref != m_refs.constEnd()) {
        // Copied out first, because erasing the entry invalidates the iterator.
        const auto reference = *ref;
        m_refs.erase(ref);
        m_backend->unregisterHotKey(reference);
    }
    m_actions.remove(tok);
    m_registeredSpecs.remove(tok);

    const QString name = title(id);
    // Searches this center's own table, so a duplicate is turned down with its own message before
    // the platform is asked.
    for (auto it = m_registeredSpecs.cbegin(); it != m_registeredSpecs.cend(); ++it) {
        if (it.key() != tok && it.value() == spec) {
            appendIssue(Lf("%1$@: %2$@ is duplicated by another item, please modify the shortcut key.", name,
                           spec.nativeText()));
            return false;
        }
    }

    const auto registration = m_backend->registerHotKey(spec.keyCode, spec.carbonModifiers, {signature, tok});
    // Both a clean status and a nonzero reference are required. The tables are written only here,
    // so a refused identifier leaves no entry in them.
    if (registration.status == Platform::GlobalHotkeys::noError && registration.reference != 0) {
        m_registeredSpecs.insert(tok, spec);
        m_refs.insert(tok, registration.reference);
        m_actions.insert(tok, std::move(action));
        return true;
    }

    appendIssue(Lf("%1$@: Registration of %2$@ failed and may have been occupied by other applications.", name,
                   spec.nativeText()));
    Log::warn(QStringLiteral("XGrabKey failed for ") + id + QStringLiteral(": ")
              + Platform::GlobalHotkeys::describeStatus(registration.status));
    return false;
}

void HotkeyCenter::unregisterAll()
{
    for (const auto reference : std::as_const(m_refs))
        m_backend->unregisterHotKey(reference);
    m_refs.clear();
    m_registeredSpecs.clear();
    m_actions.clear();
    // Listeners hear of this only when there were issues to drop, and they then receive the
    // emptied list.
    if (!m_registrationIssues.isEmpty()) {
        m_registrationIssues.clear();
        Q_EMIT registrationIssuesChanged(m_registrationIssues);
    }
}

void HotkeyCenter::appendIssue(const QString& message)
{
    m_registrationIssues.append(message);
    Q_EMIT registrationIssuesChanged(m_registrationIssues);
}

void HotkeyCenter::handlePress(Platform::GlobalHotkeys::HotKeyID hotKeyID)
{
    // A press queued before unregisterAll() can arrive after it and finds no entry. An empty
    // action is skipped too, since calling an empty std::function throws.
    const auto it = m_actions.constFind(hotKeyID.id);
    if (it == m_actions.constEnd() || !*it)
        return;
    // A copy: the action may unregister everything, which destroys the stored one mid-call.
    const Action action = *it;
    action();
}
#include "moc_HotkeyCenter.cpp"
