/*
 * Looks up interface strings in compiled Qt translation tables and fills printf-style
 * placeholders. A lookup runs from L through translate to tableEntry, which loads a language's
 * tables on first use, and falls back to the English source when no table has an entry. One mutex
 * guards both the current language and the table cache. format works only on its arguments and
 * takes no lock.
 */
#include "Util/Localization.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Not recursive: a function holding it must not call another that locks it, such as
// currentLanguage.
QMutex mutex;
QString languageCode = QStringLiteral("en");
// Each area keeps its own table per language (translations/<area>_<language>.ts), so a language
// is the set of every compiled table whose name ends in "_<language>.qm".
QHash<QString, std::shared_ptr<std::vector<std::unique_ptr<QTranslator>>>> translators;

std::shared_ptr<std::vector<std::unique_ptr<QTranslator>>> translatorsFor(const QString& code)
{
    // Called with the mutex held.
    auto it = translators.find(code);
    // An empty list is cached as well, so a language without tables costs one directory scan, not
    // one per lookup.
    if (it != translators.end())
        return it.value();
    auto list = std::make_shared<std::vector<std::unique_ptr<QTranslator>>>();
    // Table file names use underscores, so "zh-Hans" looks for names ending in "_zh_Hans.qm".
    QString suffix = code;
    suffix.replace(QLatin1Char('-'), QLatin1Char('_'));
    suffix = QLatin1Char('_') + suffix + QStringLiteral(".qm");
    // Sorting by name fixes the search order: when two tables hold the same source string,
    // tableEntry returns the entry of the first file.
    QStringList files = QDir(QStringLiteral(":/i18n")).entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/") + file))
            list->push_back(std::move(translator));
    }
    translators.insert(code, list);
    return list;
}

QLocale localeFor(const QString& code)
{
    QString name = code;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLocale(name);
}

} // namespace

namespace Localization {

QString currentLanguage()
{
    QMutexLocker lock(&mutex);
    return languageCode;
}

void setCurrentLanguage(const QString& code)
{
    QMutexLocker lock(&mutex);
    languageCode = code.isEmpty() ? QStringLiteral("en") : code;
}

// English has no table and returns before the lock is taken. The lock is then held through the
// search, not just the loading.
QString tableEntry(const char* source, const QString& code)
{
    if (code.isEmpty() || code == QLatin1String("en"))
        return QString();
    QMutexLocker lock(&mutex);
    const auto list = translatorsFor(code);
    for (const auto& translator : *list) {
        const QString found = translator->translate(context, source);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString translate(const char* source, const QString& code)
{
    const QString found = tableEntry(source, code);
    return found.isEmpty() ? QString::fromUtf8(source) : found;
}

// Loads and caches the language's tables as a side effect; a file that fails to load does not
// count.
bool hasTables(const QString& code)
{
    if (code.isEmpty() || code == QLatin1String("en"))
        return false;
    QMutexLocker lock(&mutex);
    return !translatorsFor(code)->empty();
}

// Scans the pattern once, copying plain text and parsing each placeholder as position, precision,
// length modifiers and conversion. With the arguments "a" and 3, "%2$lld of %1$@" gives "3 of a".
QString format(const QString& pattern, std::initializer_list<Arg> args, const QString& code)
{
    const QList<Arg> list(args);
    const QLocale locale = localeFor(code);
    QString out;
    out.reserve(pattern.size() + 16 * list.size());
    int sequential = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        // A lone "%" at the very end is ordinary text, as in "50%".
        if (c != QLatin1Char('%') || i + 1 >= n) {
            out.append(c);
            continue;
        }
        if (pattern.at(i + 1) == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Optional position: digits followed by '$'.
        int position = -1;
        qsizetype k = j;
        while (k < n && pattern.at(k).isDigit())
            ++k;
        // Digits count as a position only when "$" follows; otherwise j stays on the first digit
        // and no field width is read. The position is 1-based in the pattern and 0-based here.
        if (k > j && k < n && pattern.at(k) == QLatin1Char('$')) {
            position = pattern.mid(j, k - j).toInt() - 1;
            j = k + 1;
        }
        // Optional precision.
        int precision = -1;
        if (j < n && pattern.at(j) == QLatin1Char('.')) {
            qsizetype p = j + 1;
            while (p < n && pattern.at(p).isDigit())
                ++p;
            precision = pattern.mid(j + 1, p - j - 1).toInt();
            j = p;
        }
        // Length modifiers carry no meaning here.
        while (j < n && (pattern.at(j) == QLatin1Char('l') || pattern.at(j) == QLatin1Char('h')
                         || pattern.at(j) == QLatin1Char('z') || pattern.at(j) == QLatin1Char('q')))
            ++j;
        // The pattern ended inside a placeholder, so the remainder is copied as it stands.
        if (j >= n) {
            out.append(pattern.mid(i));
            break;
        }
        const QChar conversion = pattern.at(j);
        static const QString conversions = QStringLiteral("@dDiuUfFsxX");
        // Only the "%" is written, and scanning resumes right after it, so "%5d" comes out
        // unchanged and uses up no argument.
        if (!conversions.contains(conversion)) {
            out.append(c);
            continue;
        }
        // Only placeholders without a position advance the counter: in "%2$@ %@" the second one
        // takes the first argument.
        const int index = position >= 0 ? position : sequential++;
        if (index < 0 || index >= list.size()) {
            // A pattern asking for more than it was given keeps the placeholder visible.
            out.append(pattern.mid(i, j - i + 1));
            i = j;
            continue;
        }
        const Arg& arg = list.at(index);
        if ((conversion == QLatin1Char('f') || conversion == QLatin1Char('F')) && (arg.isDouble() || arg.isInteger())) {
            const double value = arg.isDouble() ? arg.number() : double(arg.integer());
            // printf rounding (ties to even on the binary value), as the tables' format strings expect.
            char buffer[512];
            // The cap of 60 keeps the text within the buffer: the largest double has 309 integer
            // digits, and with sign, point, 60 decimals and the final NUL that makes 372 bytes.
            std::snprintf(buffer, sizeof buffer, "%.*f", qBound(0, precision >= 0 ? precision : 6, 60), value);
            QString text = QString::fromLatin1(buffer);
            text.replace(QLatin1Char('.'), locale.decimalPoint());
            out.append(text);
        } else if ((conversion == QLatin1Char('x') || conversion == QLatin1Char('X')) && arg.isInteger()) {
            QString text = QString::number(arg.integer(), 16);
            out.append(conversion == QLatin1Char('X') ? text.toUpper() : text);
        } else if (arg.isDouble() && conversion == QLatin1Char('@')) {
            // Writes the shortest digits that read back as the same double. The argument's own
            // text holds only six significant digits, so 0.1234567 would become 0.123457.
            out.append(QString::number(arg.number(), 'g', QLocale::FloatingPointShortest));
        } else {
            // Everything else uses the argument's stored text, including a text argument given to
            // a numeric conversion.
            out.append(arg.text());
        }
        // Leaves i on the conversion character; the loop's increment then steps past it.
        i = j;
    }
    return out;
}

} // namespace Localization

// currentLanguage releases the mutex before translate takes it, so the two calls do not deadlock.
QString L(const char* source)
{
    return Localization::translate(source, Localization::currentLanguage());
}
