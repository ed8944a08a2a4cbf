/*
 * Trims slashes by moving two indexes inwards before a single copy, and reads a page's host
 * through a tolerant QUrl parse, where an invalid address gives the empty text.
 */
#include "Util/Text/UrlText.h"

#include <QUrl>

namespace UrlText {

QString trimmedOfSlashes(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char('/'))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char('/'))
        --end;
    return text.mid(begin, end - begin);
}

QString pageHost(const QString& address)
{
    const QUrl parsed(address, QUrl::TolerantMode);
    if (!parsed.isValid())
        return {};
    return parsed.host().toLower();
}

} // namespace UrlText
