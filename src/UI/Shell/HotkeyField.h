#pragma once

#include "Hotkey/HotkeySpec.h"

#include <QWidget>

#include <functional>

// The control in which the user records a global shortcut: a small framed field showing the
// shortcut. Clicking it (or tabbing to it, or the accessibility press action) starts recording;
// the next key combination with at least one of Command (Ctrl), Option (Alt), Control (Super)
// or Shift is offered to accepts() and, when taken, becomes the spec. A plain key or a refused
// combination beeps and recording goes on; Escape ends it without change, and so does the focus
// moving away or the window losing activation.
//
// While a field records, every global hotkey is unregistered, so the combination being typed
// reaches the field instead of starting an action; when recording ends, the application's
// registration pass runs again.
class HotkeyField final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(HotkeySpec spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool recording READ isRecording NOTIFY recordingChanged)

public:
    using Accepts = std::function<bool(const HotkeySpec&)>;

    explicit HotkeyField(QWidget* parent = nullptr);
    ~HotkeyField() override;

    HotkeySpec spec() const { return m_spec; }
    void setSpec(const HotkeySpec& spec);

    // The name of the shortcut, for assistive technologies.
    QString title() const;
    void setTitle(const QString& title);

    // The caller's test of a newly recorded shortcut; absent accepts everything.
    void setAccepts(Accepts accepts);

    bool isRecording() const { return m_tracking; }
    // What the field shows: the prompt while recording, otherwise the shortcut in the desktop's
    // own key names ("Ctrl+Alt+T").
    QString labelText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void specChanged(const HotkeySpec& spec);
    // Every combination taken while recording, also one equal to the current spec.
    void specRecorded(const HotkeySpec& spec);
    void recordingChanged(bool recording);
    // A combination was refused (no modifier, an unknown key or accepts() said no).
    void combinationRefused();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class HotkeyFieldAccessible;

    bool onKey(std::optional<quint32> keyCode, Qt::KeyboardModifiers flags);
    void startRecording();
    void endRecording();
    void refresh();
    void refuse();

    HotkeySpec m_spec;
    QString m_displayString;
    Accepts m_accepts;
    bool m_tracking = false;
};
