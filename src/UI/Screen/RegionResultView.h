#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CopyActionButton;
class FloatingPanelDragArea;
class QTextEdit;
class VeltoButton;

// The content of a floating result panel that shows plain lines of text: a title strip that
// moves the panel, a pin toggle and a close button; the lines as selectable text in a scroll
// area; and a button that copies the lines joined by line feeds. Moving the panel by its strip
// pins it; the pin changes nothing but its own look. Closing is the host's work, asked for
// through `onClose`.
class RegionResultView : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 14;
    // The text is drawn at this size and weight with this much extra space between lines, the
    // same figures a host uses to size its panel for the text.
    static constexpr double textPointSize = 14;
    static constexpr double lineSpacing = 3;
    static constexpr int contentPadding = 14;
    static constexpr int lineGap = 10;

    // `title` and `copyTitle` are shown as given (callers pass them already localised); `icon`
    // names a symbol. The panel starts pinned or not as `isPinned` says.
    RegionResultView(const QStringList& lines, const QString& title, const QString& icon, const QString& copyTitle,
                     std::function<void()> onClose, bool isPinned, QWidget* parent = nullptr);

    QStringList lines() const { return m_lines; }
    QString title() const { return m_title; }
    QString icon() const { return m_icon; }

    bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned);

    // The parts a host or a test reaches.
    FloatingPanelDragArea* dragArea() const { return m_dragArea; }
    VeltoButton* pinButton() const { return m_pinButton; }
    VeltoButton* closeButton() const { return m_closeButton; }
    CopyActionButton* copyButton() const { return m_copyButton; }
    QTextEdit* textView() const { return m_text; }

    // The font of the lines.
    static QFont lineFont();

Q_SIGNALS:
    void pinnedChanged(bool pinned);

private:
    void updatePinButton();

    QStringList m_lines;
    QString m_title;
    QString m_icon;
    bool m_pinned = false;
    std::function<void()> m_onClose;
    FloatingPanelDragArea* m_dragArea = nullptr;
    VeltoButton* m_pinButton = nullptr;
    VeltoButton* m_closeButton = nullptr;
    CopyActionButton* m_copyButton = nullptr;
    QTextEdit* m_text = nullptr;
};
