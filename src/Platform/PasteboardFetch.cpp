#include "Platform/Pasteboard.h"

#include "Util/Text/Graphemes.h"

#include <memory>

namespace Platform {

PasteboardFetchGuard textLimitGuard(int characterLimit)
{
    auto nextLook = std::make_shared<qsizetype>(characterLimit);
    return [characterLimit, nextLook](const QByteArray& soFar, qint64) {
        // Every character takes at least one byte: below the limit in bytes, below it in characters.
        if (soFar.size() <= *nextLook)
            return true;
        *nextLook = soFar.size() + soFar.size() / 4;
        // The last character may be cut (up to three replacement characters) or join what follows:
        // past the limit by more than that, the whole text is past it too.
        const QString arrived = QString::fromUtf8(soFar).trimmed();
        return !Graphemes::exceeds(arrived, characterLimit + 4);
    };
}

} // namespace Platform
