#include "Translate/TranslateEvents.h"

namespace TranslateEvents {
namespace {

Receivers& receivers()
{
    static Receivers value;
    return value;
}

} // namespace

void install(Receivers value)
{
    receivers() = std::move(value);
}

void cloudUsage(qint64 characters)
{
    if (receivers().cloudUsage)
        receivers().cloudUsage(characters);
}

void translationSucceeded()
{
    if (receivers().translationSucceeded)
        receivers().translationSucceeded();
}

void gatewayStatus(int status, const QString& token)
{
    if (receivers().gatewayStatus)
        receivers().gatewayStatus(status, token);
}

} // namespace TranslateEvents
