#include "Util/Localization.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

QMutex mutex;
QString languageCode = QStringLiteral("en");
QHash<QString, std::shared_ptr<QTranslator>> translators;

std::shared_ptr<QTranslator> translatorFor(const QString& code)
{
    // Called with the mutex held.
    auto it = translators.find(code);
    if (it != translators.end())
        return it.value();
    auto translator = std::make_shared<QTranslator>();
    QString file = code;
    file.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (!translator->load(QStringLiteral(":/i18n/veltora_%1.qm").arg(file)))
        translator.reset();
    translators.insert(code, translator);
    return translator;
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

QString translate(const char* source, const QString& code)
{
    const QString english = QString::fromUtf8(source);
    if (code.isEmpty() || code == QLatin1String("en"))
        return english;
    QMutexLocker lock(&mutex);
    const auto translator = translatorFor(code);
    if (!translator)
        return english;
    const QString found = translator->translate(context, source);
    return found.isEmpty() ? english : found;
}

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
        if (j >= n) {
            out.append(pattern.mid(i));
            break;
        }
        const QChar conversion = pattern.at(j);
        static const QString conversions = QStringLiteral("@dDiuUfFsxX");
        if (!conversions.contains(conversion)) {
            out.append(c);
            continue;
        }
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
            std::snprintf(buffer, sizeof buffer, "%.*f", qBound(0, precision >= 0 ? precision : 6, 60), value);
            QString text = QString::fromLatin1(buffer);
            text.replace(QLatin1Char('.'), locale.decimalPoint());
            out.append(text);
        } else if ((conversion == QLatin1Char('x') || conversion == QLatin1Char('X')) && arg.isInteger()) {
            QString text = QString::number(arg.integer(), 16);
            out.append(conversion == QLatin1Char('X') ? text.toUpper() : text);
        } else if (arg.isDouble() && conversion == QLatin1Char('@')) {
            out.append(QString::number(arg.number(), 'g', QLocale::FloatingPointShortest));
        } else {
            out.append(arg.text());
        }
        i = j;
    }
    return out;
}

} // namespace Localization

QString L(const char* source)
{
    return Localization::translate(source, Localization::currentLanguage());
}
