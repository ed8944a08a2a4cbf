#include "UI/DesignSystem/ImagePasteShortcut.h"

#include "Translate/Assistant/ExplanationAttachment.h"
#include "UI/DesignSystem/KeyModifiers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>

ImagePasteShortcut::ImagePasteShortcut(QWidget* anchor, bool enabled, std::function<void()> action)
    : QObject(anchor)
    , m_anchor(anchor)
    , m_enabled(enabled)
    , m_action(std::move(action))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ImagePasteShortcut::~ImagePasteShortcut()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool ImagePasteShortcut::isPasteShortcut(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::ControlModifier)
        return false;
    // Qt does not count Caps Lock as a modifier; X11 reports it in the event's state, and the
    // shortcut is meant for the plain chord only.
    if (KeyModifiers::capsLockOn(event))
        return false;
    // The key is recognised by the character it types in the current layout, not by its place.
    return event.key() == Qt::Key_V;
}

bool ImagePasteShortcut::takes(const QKeyEvent& event) const
{
    if (!m_enabled)
        return false;
    QWidget* anchor = m_anchor.data();
    if (!anchor)
        return false;
    QWidget* window = anchor->window();
    if (!window || !window->isVisible())
        return false;
    if (QApplication::activeWindow() != window)
        return false;
    if (!isPasteShortcut(event))
        return false;
    return ExplanationAttachment::hasPasteableImage(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

bool ImagePasteShortcut::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // A press reaches the filter for the window and again for each widget it is passed on to;
    // a consumed press goes no further, so the action runs once.
    auto* key = static_cast<QKeyEvent*>(event);
    if (!takes(*key))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // Keep the application's own Paste shortcuts from taking the press first; the press
        // itself then comes here and is consumed.
        event->accept();
        return true;
    }
    // The action runs shortly after, not inside the key handling.
    QTimer::singleShot(0, this, [this] {
        if (m_action)
            m_action();
    });
    return true;
}

ImagePasteShortcut* onImagePasteShortcut(QWidget* view, bool enabled, std::function<void()> action)
{
    return new ImagePasteShortcut(view, enabled, std::move(action));
}
#include "moc_ImagePasteShortcut.cpp"
