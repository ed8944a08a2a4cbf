#include "Platform/Linux/LinuxPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Platform {

LinuxPasteboard::LinuxPasteboard(QObject* parent)
    : Pasteboard(parent)
{
}

QClipboard* LinuxPasteboard::clipboard()
{
    // Connected on first use: processes without a GUI application (the browser host) never reach it.
    if (!m_clipboard && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_clipboard = QGuiApplication::clipboard();
        connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                onClipboardChanged();
        });
    }
    return m_clipboard;
}

void LinuxPasteboard::onClipboardChanged()
{
    // Our own write is counted where it is made, and Qt passes on no echo of it. Whether we still
    // own the selection is not asked here: when another client first clears the selection and then
    // takes it (LibreOffice does so on a copy that follows ours), Qt goes on believing it owns
    // the selection, and every later change would be lost.
    if (m_writing)
        return;
    ++m_changeCount;
    Q_EMIT changed();
}

qint64 LinuxPasteboard::changeCount()
{
    clipboard();
    return m_changeCount;
}

bool LinuxPasteboard::isMetaType(const QString& type)
{
    static const QStringList meta{QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"), QStringLiteral("TIMESTAMP"),
                                  QStringLiteral("SAVE_TARGETS")};
    // Qt's decoded-image type stands for the image/* targets, which carry the bytes themselves.
    return meta.contains(type) || type.startsWith(QLatin1String("application/x-qt-image"));
}

QStringList LinuxPasteboard::types()
{
    QStringList out;
    QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!mime)
        return out;
    for (const QString& type : mime->formats()) {
        if (!isMetaType(type) && !out.contains(type))
            out.append(type);
    }
    return out;
}

std::optional<QByteArray> LinuxPasteboard::data(const QString& type)
{
    QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!mime || isMetaType(type) || !mime->hasFormat(type))
        return std::nullopt;
    return mime->data(type);
}

std::optional<QString> LinuxPasteboard::string()
{
    QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!mime || !mime->hasText())
        return std::nullopt;
    // GTK hands its text out with CR LF line breaks on the text/plain target that Qt asks for
    // first (mousepad's "a\nb" arrives as "a\r\nb"); X11 text breaks lines with LF alone.
    QString text = mime->text();
    if (mime != m_ours)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

PasteboardContents LinuxPasteboard::saveContents()
{
    PasteboardContents out;
    QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!mime)
        return out;
    // Every type is fetched now: another client's data is handed over only on request, and is
    // gone once we own the selection.
    for (const QString& type : types()) {
        if (mime->hasFormat(type))
            out.append(PasteboardEntry{type, mime->data(type)});
    }
    return out;
}

void LinuxPasteboard::own(const PasteboardContents& contents, const QImage& image)
{
    QClipboard* board = clipboard();
    if (!board)
        return;
    auto* mime = new QMimeData;
    if (!image.isNull())
        mime->setImageData(image);
    for (const PasteboardEntry& entry : contents)
        mime->setData(entry.type, entry.data);
    m_writing = true;
    m_ours = mime;
    board->setMimeData(mime, QClipboard::Clipboard);
    m_writing = false;
    ++m_changeCount;
    Q_EMIT changed();
}

void LinuxPasteboard::clearContents()
{
    own({});
}

void LinuxPasteboard::writeContents(const PasteboardContents& contents)
{
    own(contents);
}

void LinuxPasteboard::setString(const QString& text)
{
    own({PasteboardEntry{QString::fromLatin1(plainTextType), text.toUtf8()}});
}

void LinuxPasteboard::writeImage(const QImage& image, const PasteboardContents& contents)
{
    own(contents, image);
}

} // namespace Platform
#include "moc_LinuxPasteboard.cpp"
