/*
 * Builds the engines' failures and words them for the user. Each factory fills just the fields its
 * kind needs, and description() picks the sentence by kind. The text is composed anew on each
 * call, so it follows the interface language.
 */
#include "Translate/TranslateError.h"

#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

TranslateError::TranslateError(Kind kind, int status, QString text, QStringList lines)
    : m_kind(kind)
    , m_status(status)
    , m_text(std::move(text))
    , m_lines(std::move(lines))
{
    // what() returns a raw pointer, so its bytes must live in the object. They keep the wording of
    // the moment of construction. This runs in the body because description() reads the other
    // members.
    m_what = description().toUtf8();
}

TranslateError TranslateError::notConfigured(const QString& what)
{
    return TranslateError(Kind::notConfigured, 0, what, {});
}

TranslateError TranslateError::http(int status, const QString& body)
{
    return TranslateError(Kind::http, status, body, {});
}

TranslateError TranslateError::badResponse(const QString& detail)
{
    return TranslateError(Kind::badResponse, 0, detail, {});
}

TranslateError TranslateError::notJSON(const QString& parserDetail)
{
    return TranslateError(Kind::notJSON, 0, parserDetail, {});
}

TranslateError TranslateError::unsupportedPair(const QString& message)
{
    return TranslateError(Kind::unsupportedPair, 0, message, {});
}

TranslateError TranslateError::allProvidersFailed(const QStringList& lines)
{
    return TranslateError(Kind::allProvidersFailed, 0, QString(), lines);
}

QString TranslateError::description() const
{
    switch (m_kind) {
    case Kind::notConfigured:
        return Lf("%1$@ has not been configured yet, please fill it in \"Settings\".", m_text);
    case Kind::http: {
        // Error pages can be whole HTML documents; the message keeps only their beginning.
        const QString body = Graphemes::exceeds(m_text, maxBodyLength)
                                 ? Graphemes::prefix(m_text, maxBodyLength) + QChar(0x2026)
                                 : m_text;
        // A body of 301 characters shows 300 and an ellipsis; text() still returns it whole.
        return Lf("Request failed (HTTP %1$@): %2$@", m_status, body);
    }
    case Kind::badResponse:
        return Lf("The returned content cannot be parsed: %1$@", m_text);
    case Kind::notJSON:
        // The parser's detail is left out of the message and stays readable through text().
        return L("The translation service returned an answer that is not valid JSON.");
    case Kind::unsupportedPair:
        return m_text;
    case Kind::allProvidersFailed:
        return L("All translation backends failed:\n") + m_lines.join(QLatin1Char('\n'));
    }
    return m_text;
}
