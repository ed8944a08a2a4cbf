#include "UI/Shell/HotkeyField.h"

#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/KeyCodeTable.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include <mutex>

namespace {

constexpr int fieldWidth = 110;
constexpr int fieldHeight = 24;
constexpr int textPadding = 8;
constexpr qreal cornerRadius = 6;
constexpr qreal borderWidth = 1;
constexpr double fontPointSize = 12;
constexpr qreal trackingFillAlpha = 0.12;
constexpr quint32 escapeKeyCode = 53;

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

std::optional<quint32> virtualKeyCode(const QKeyEvent* event)
{
    return Platform::KeyCodeTable::virtualKeyCodeOfKeyEvent(event->nativeScanCode(), event->key());
}

} // namespace

// Presents the field as a button whose value is the text it shows; pressing it starts recording.
class HotkeyFieldAccessible final : public QAccessibleWidget {
public:
    explicit HotkeyFieldAccessible(HotkeyField* field)
        : QAccessibleWidget(field, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* field = static_cast<const HotkeyField*>(widget());
        if (t == QAccessible::Value)
            return field->labelText();
        if (t == QAccessible::Name)
            return field->accessibleName();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& actionName) override
    {
        auto* field = static_cast<HotkeyField*>(widget());
        if (actionName == pressAction() || actionName == setFocusAction()) {
            if (field->window()->isVisible())
                field->setFocus(Qt::OtherFocusReason);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

HotkeyField::HotkeyField(QWidget* parent)
    : QWidget(parent)
{
    static std::once_flag factoryOnce;
    std::call_once(factoryOnce, [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String("HotkeyField") && object && object->isWidgetType())
                return new HotkeyFieldAccessible(static_cast<HotkeyField*>(object));
            return nullptr;
        });
    });

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(VeltoTypography::systemFont(fontPointSize, QFont::Medium, true));
    refresh();
}

HotkeyField::~HotkeyField()
{
    // Destroyed while recording: no focus-out reaches this class any more, but the global
    // hotkeys must not stay off.
    if (m_tracking) {
        m_tracking = false;
        releaseKeyboard();
        HotkeyRegistration::runApplicationPass();
    }
}

void HotkeyField::setSpec(const HotkeySpec& spec)
{
    const bool changed = !(spec == m_spec);
    m_spec = spec;
    m_displayString = spec.nativeText();
    updateGeometry();
    refresh();
    if (changed)
        Q_EMIT specChanged(m_spec);
}

QString HotkeyField::title() const
{
    return accessibleName();
}

void HotkeyField::setTitle(const QString& title)
{
    setAccessibleName(title);
}

void HotkeyField::setAccepts(Accepts accepts)
{
    m_accepts = std::move(accepts);
}

QString HotkeyField::labelText() const
{
    return m_tracking ? L("Press the shortcut key…") : m_displayString;
}

QSize HotkeyField::sizeHint() const
{
    // The desktop's key names are longer than glyphs ("Ctrl+Alt+Shift+O"): the field grows to
    // show the whole shortcut rather than cut it.
    return {std::max(fieldWidth, fontMetrics().horizontalAdvance(m_displayString) + 2 * textPadding), fieldHeight};
}

QSize HotkeyField::minimumSizeHint() const
{
    return sizeHint();
}

bool HotkeyField::event(QEvent* event)
{
    if (m_tracking) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every combination is the field's while it records, also the menus' and the
            // window's shortcuts (Ctrl+Q is offered to accepts() instead of quitting).
            event->accept();
            return true;
        case QEvent::KeyPress:
            // Before QWidget's Tab handling, which would move the focus.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void HotkeyField::keyPressEvent(QKeyEvent* event)
{
    if (!m_tracking) {
        // Focused without recording (the window gave it the focus on activation): it acts as
        // the button it is presented as.
        if (event->modifiers() == Qt::NoModifier
            && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            event->accept();
            startRecording();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isModifierKey(event->key()))
        return; // the combination is not complete yet
    const auto keyCode = virtualKeyCode(event);
    if (event->key() == Qt::Key_Escape || keyCode == escapeKeyCode) {
        clearFocus();
        return;
    }
    const Qt::KeyboardModifiers flags
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (flags == Qt::NoModifier || !onKey(keyCode, flags)) {
        refuse();
        return;
    }
    refresh();
    clearFocus();
}

bool HotkeyField::onKey(std::optional<quint32> keyCode, Qt::KeyboardModifiers flags)
{
    const auto spec = keyCode ? HotkeySpec::fromKeyEvent(quint16(*keyCode), flags) : std::nullopt;
    if (!spec)
        return false;
    if (m_accepts && !m_accepts(*spec))
        return false;
    setSpec(*spec);
    Q_EMIT specRecorded(*spec);
    return true;
}

void HotkeyField::refuse()
{
    QApplication::beep();
    Q_EMIT combinationRefused();
}

void HotkeyField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (hasFocus())
        startRecording();
    else
        setFocus(Qt::MouseFocusReason);
}

void HotkeyField::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A window hands its first focusable widget the focus when it is activated; that alone
    // must not switch the global hotkeys off.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        startRecording();
}

void HotkeyField::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    endRecording();
    // Losing the focus to another window or a popup ends recording for good: coming back must
    // not resume it, so the field stops being the window's focus widget.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        clearFocus();
}

void HotkeyField::startRecording()
{
    if (m_tracking)
        return;
    m_tracking = true;
    HotkeyCenter::shared().unregisterAll();
    // A combination another program has grabbed would go to that program and never reach the
    // field: while recording, the field holds the keyboard itself.
    grabKeyboard();
    refresh();
    Q_EMIT recordingChanged(true);
}

void HotkeyField::endRecording()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    releaseKeyboard();
    HotkeyRegistration::runApplicationPass();
    refresh();
    Q_EMIT recordingChanged(false);
}

void HotkeyField::refresh()
{
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, labelText());
        QAccessible::updateAccessibility(&change);
    }
}

void HotkeyField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    const QColor accent = VeltoTheme::accent().resolve(this);
    QColor border = VeltoTheme::hairline().resolve(this);
    if (m_tracking) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(VeltoTheme::withOpacity(accent, trackingFillAlpha));
        painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
        border = accent;
    }
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);

    painter.setPen(VeltoTheme::textPrimary().resolve(this));
    const QString text = fontMetrics().elidedText(labelText(), Qt::ElideRight, width() - textPadding);
    painter.drawText(rect(), Qt::AlignCenter, text);
}
#include "moc_HotkeyField.cpp"
