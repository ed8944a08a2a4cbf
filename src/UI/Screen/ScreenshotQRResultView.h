#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class CopyActionButton;
class FloatingPanelDragArea;
class QTextEdit;
class VeltoButton;

// The region result panel's content for the codes found in an image: their texts, a link
// button for the first web address among them, translation of all of them, and copying.
class ScreenshotQRResultView : public QWidget {
    Q_OBJECT

public:
    ScreenshotQRResultView(const QStringList& payloads, std::function<void(const QString&)> onTranslate,
                           std::function<void()> onClose, QWidget* parent = nullptr);

    // The first payload that is a strictly valid http or https address, in list order.
    static std::optional<QUrl> primaryURL(const QStringList& payloads);

    QStringList payloads() const { return m_payloads; }
    bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned);

    FloatingPanelDragArea* dragArea() const { return m_dragArea; }
    VeltoButton* pinButton() const { return m_pinButton; }
    VeltoButton* closeButton() const { return m_closeButton; }
    QTextEdit* textView() const { return m_text; }
    // None when no payload is a web address.
    VeltoButton* openLinkButton() const { return m_openLink; }
    VeltoButton* translateButton() const { return m_translate; }
    CopyActionButton* copyButton() const { return m_copyButton; }

private:
    void refreshPin();

    QStringList m_payloads;
    bool m_pinned = false;
    std::function<void(const QString&)> m_onTranslate;
    std::function<void()> m_onClose;
    FloatingPanelDragArea* m_dragArea = nullptr;
    VeltoButton* m_pinButton = nullptr;
    VeltoButton* m_closeButton = nullptr;
    QTextEdit* m_text = nullptr;
    VeltoButton* m_openLink = nullptr;
    VeltoButton* m_translate = nullptr;
    CopyActionButton* m_copyButton = nullptr;
};
