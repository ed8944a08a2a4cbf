#pragma once

#include "Platform/Pasteboard.h"

#include <QMimeData>
#include <QSet>

#include <functional>
#include <memory>

namespace Platform {

// A clipboard in memory whose contents the test sets, and which counts changes the way the real
// one does: one per clear or write, ours or "another program's".
class FakePasteboard final : public Pasteboard {
    Q_OBJECT

public:
    using Pasteboard::Pasteboard;

    qint64 changeCount() override { return m_changeCount; }
    QStringList types() override;
    std::optional<QByteArray> data(const QString& type) override;
    std::optional<QString> string() override;
    PasteboardContents saveContents() override;
    void clearContents() override;
    void writeContents(const PasteboardContents& contents) override;
    void setString(const QString& text) override;
    void writeImage(const QImage& image, const PasteboardContents& contents) override;
    QCoro::Task<std::optional<SelectedText>> primarySelection() override;

    // Control interface.
    // Another program takes the clipboard with these contents.
    void writeFromOtherProgram(const PasteboardContents& contents);
    void writeStringFromOtherProgram(const QString& text);
    // What primarySelection() answers, and what happens while it is read.
    std::optional<SelectedText> primary;
    std::function<void()> onPrimaryRead;
    // The contents as they are now, without counting a read.
    const PasteboardContents& contents() const { return m_contents; }
    // The contents as MIME data, for the functions that read a clipboard that way: each type
    // whose data can be read, with its bytes, and the image object of the last writeImage.
    std::unique_ptr<QMimeData> mimeData();
    // Types whose owner does not answer: offered, but their data cannot be read.
    QSet<QString> unreadableTypes;
    // The image of the last writeImage, until the clipboard changes again.
    QImage image;
    // A plain text written by setString is refused: the clipboard stays as it was.
    bool refusesStrings = false;
    int clears = 0;
    int writes = 0;
    int reads = 0;

private:
    void replace(const PasteboardContents& contents);

    PasteboardContents m_contents;
    qint64 m_changeCount = 0;
};

} // namespace Platform
