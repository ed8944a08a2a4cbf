#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <type_traits>

// Every user-visible string goes through L() or Lf(). The English source string is the key;
// the tables for zh-Hans, zh-Hant, ja and ko are compiled into the binary, and a string without
// an entry comes back in English. scripts/update-translations extracts L(), Lf() and LN() uses.
namespace Localization {

// The one translation context of the tables.
inline constexpr const char* context = "Veltora";

// The interface language L() and Lf() use ("en", "zh-Hans", "zh-Hant", "ja" or "ko").
QString currentLanguage();
void setCurrentLanguage(const QString& code);

// The entry for `source` in the table of `languageCode`, or the source itself.
QString translate(const char* source, const QString& languageCode);

// The entry for `source` in the tables of `languageCode`, or the empty text when none has one.
QString tableEntry(const char* source, const QString& languageCode);

// Whether the binary holds at least one compiled table for `languageCode` (never for "en", the
// language of the sources).
bool hasTables(const QString& languageCode);

// One argument of a formatted string: text, or a number.
class Arg {
public:
    Arg(const QString& text)
        : m_text(text)
    {
    }
    Arg(const char* text)
        : m_text(QString::fromUtf8(text))
    {
    }
    Arg(QStringView text)
        : m_text(text.toString())
    {
    }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Arg(T number)
        : m_text(QString::number(number))
        , m_isInteger(true)
        , m_integer(static_cast<qint64>(number))
    {
    }
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    Arg(T number)
        : m_text(QString::number(double(number)))
        , m_isDouble(true)
        , m_double(double(number))
    {
    }

    QString text() const { return m_text; }
    bool isInteger() const { return m_isInteger; }
    bool isDouble() const { return m_isDouble; }
    qint64 integer() const { return m_integer; }
    double number() const { return m_double; }

private:
    QString m_text;
    bool m_isInteger = false;
    bool m_isDouble = false;
    qint64 m_integer = 0;
    double m_double = 0;
};

// Fills the placeholders of a printf-style pattern: "%@", "%d", "%ld", "%lld", "%u", "%f",
// "%.1f", their positional forms ("%2$@", "%1$lld") and "%%". Positional placeholders take
// the argument they name, so a translation may reorder them; numbers are written with the
// decimal separator of `languageCode`.
QString format(const QString& pattern, std::initializer_list<Arg> args, const QString& languageCode);

} // namespace Localization

// The translation of `source` in the current interface language.
QString L(const char* source);

// The translation of `source` in the current interface language, with its placeholders filled.
template <typename... Args>
QString Lf(const char* source, const Args&... args)
{
    return Localization::format(L(source), {Localization::Arg(args)...}, Localization::currentLanguage());
}

// Marks a string for the tables without translating it yet (tables of static texts).
#define LN(source) source
