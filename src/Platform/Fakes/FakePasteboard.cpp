/*
 * Keeps the clipboard as a list of typed entries beside a separate image object. Clears, plain
 * writes and writes by another program go through replace(), which swaps the entries, drops the
 * image, raises the change count and emits the signal; writeImage() takes the same steps itself to
 * keep its image. Reads of bytes go through data(), where unreadable types and the read counter
 * are handled.
 */
#include "Platform/Fakes/FakePasteboard.h"

namespace Platform {

QStringList FakePasteboard::types()
{
    QStringList out;
    for (const PasteboardEntry& entry : std::as_const(m_contents))
        out.append(entry.type);
    return out;
}

std::optional<QByteArray> FakePasteboard::data(const QString& type)
{
    // Counted before the lookup, so failed reads count too. string() adds one read, while
    // mimeData() and saveContents() add one for each entry.
    ++reads;
    if (unreadableTypes.contains(type))
        return std::nullopt;
    for (const PasteboardEntry& entry : std::as_const(m_contents)) {
        if (entry.type == type)
            return entry.data;
    }
    return std::nullopt;
}

std::optional<QString> FakePasteboard::string()
{
    const std::optional<QByteArray> bytes = data(QString::fromLatin1(plainTextType));
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::unique_ptr<QMimeData> FakePasteboard::mimeData()
{
    auto out = std::make_unique<QMimeData>();
    for (const PasteboardEntry& entry : std::as_const(m_contents)) {
        // An unreadable type is left out of the result altogether, although types() still lists
        // it.
        if (const std::optional<QByteArray> bytes = data(entry.type))
            out->setData(entry.type, *bytes);
    }
    if (!image.isNull())
        out->setImageData(image);
    return out;
}

PasteboardContents FakePasteboard::saveContents()
{
    PasteboardContents out;
    for (const PasteboardEntry& entry : std::as_const(m_contents)) {
        if (const std::optional<QByteArray> bytes = data(entry.type))
            out.append(PasteboardEntry{entry.type, *bytes});
    }
    return out;
}

void FakePasteboard::clearContents()
{
    ++clears;
    replace({});
}

void FakePasteboard::writeContents(const PasteboardContents& contents)
{
    ++writes;
    replace(contents);
}

void FakePasteboard::setString(const QString& text)
{
    // A refused string counts as a write but leaves the contents and change count alone and emits
    // no signal, so the change count is what tells the two cases apart.
    if (refusesStrings) {
        ++writes;
        return;
    }
    writeContents({PasteboardEntry{QString::fromLatin1(plainTextType), text.toUtf8()}});
}

void FakePasteboard::writeImage(const QImage& written, const PasteboardContents& contents)
{
    ++writes;
    // Calling replace() here would emit the signal with the image still empty. The state is
    // complete before changed() goes out, so a slot connected directly sees the new contents and
    // image.
    m_contents = contents;
    image = written;
    ++m_changeCount;
    Q_EMIT changed();
}

void FakePasteboard::writeFromOtherProgram(const PasteboardContents& contents)
{
    replace(contents);
}

void FakePasteboard::writeStringFromOtherProgram(const QString& text)
{
    replace({PasteboardEntry{QString::fromLatin1(plainTextType), text.toUtf8()}});
}

void FakePasteboard::replace(const PasteboardContents& contents)
{
    m_contents = contents;
    image = QImage();
    ++m_changeCount;
    Q_EMIT changed();
}

QCoro::Task<std::optional<SelectedText>> FakePasteboard::primarySelection()
{
    // The hook runs before the answer is read, so it can still change primary for this very call.
    if (onPrimaryRead)
        onPrimaryRead();
    co_return primary;
}

} // namespace Platform
#include "moc_FakePasteboard.cpp"
