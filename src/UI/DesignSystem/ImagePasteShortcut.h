#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// Lets a conversation composer take the paste shortcut (Ctrl+V) when the clipboard holds an
// image, or an image file, and run its own action instead of letting a text field paste. Any
// other key, a paste with other modifiers, a paste in another window, or a clipboard without an
// image passes on untouched, so text still pastes as usual.
//
// It watches every key press of the application for as long as it lives (also while disabled),
// and it lives as long as the view it was installed on.
class ImagePasteShortcut : public QObject {
    Q_OBJECT

public:
    ImagePasteShortcut(QWidget* anchor, bool enabled, std::function<void()> action);
    ~ImagePasteShortcut() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    QWidget* anchor() const { return m_anchor; }

    // Whether a key press is the paste shortcut by its modifiers and character: Ctrl and nothing
    // else (Caps Lock included), and the key that types "v" in the current layout.
    static bool isPasteShortcut(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takes(const QKeyEvent& event) const;

    QPointer<QWidget> m_anchor;
    bool m_enabled;
    std::function<void()> m_action;
};

// Installs the shortcut on `view` (its window is the one whose pastes it takes) and returns it;
// the view owns it. `enabled` and the action can be changed later on the returned object.
ImagePasteShortcut* onImagePasteShortcut(QWidget* view, bool enabled, std::function<void()> action);
