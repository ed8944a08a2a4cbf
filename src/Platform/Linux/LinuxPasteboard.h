#pragma once

#include "Platform/Pasteboard.h"

#include <QMimeData>
#include <QPointer>

class QClipboard;

namespace Platform {

// The X11 CLIPBOARD selection through QClipboard. X11 keeps no change count, so this one counts
// for itself: another client's change arrives as Qt's `changed` signal (through XFixes) while
// that client owns the selection; a change of ours is counted once, synchronously, and the later
// echo of our own ownership is not counted again. Clearing takes ownership with no targets, so
// that its echo, too, is recognisably ours.
class LinuxPasteboard final : public Pasteboard {
    Q_OBJECT

public:
    explicit LinuxPasteboard(QObject* parent = nullptr);

    qint64 changeCount() override;
    QStringList types() override;
    std::optional<QByteArray> data(const QString& type) override;
    std::optional<QString> string() override;
    // On a connection and thread of its own (LinuxPrimarySelection.cpp); INCR transfers piece by piece.
    QFuture<PasteboardFetch> fetch(const QString& type, const PasteboardFetchGuard& guard) override;
    PasteboardContents saveContents() override;
    void clearContents() override;
    void writeContents(const PasteboardContents& contents) override;
    void setString(const QString& text) override;
    void writeImage(const QImage& image, const PasteboardContents& contents) override;
    // PRIMARY on a connection of its own (LinuxPrimarySelection.cpp).
    QCoro::Task<std::optional<SelectedText>> primarySelection() override;

    // The selection protocol's own targets, which describe the selection rather than hold data.
    static bool isMetaType(const QString& type);

private:
    QClipboard* clipboard();
    void own(const PasteboardContents& contents, const QImage& image = QImage());
    void onClipboardChanged();

    QClipboard* m_clipboard = nullptr;
    qint64 m_changeCount = 0;
    bool m_writing = false;
    // What we last put on the clipboard; Qt deletes it once another client owns the selection.
    QPointer<QMimeData> m_ours;
};

} // namespace Platform
