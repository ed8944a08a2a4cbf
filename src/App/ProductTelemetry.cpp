/*
 * Holds one recorder for the whole process and passes each event on to whichever one is installed
 * at that moment.
 */
#include "App/ProductTelemetry.h"

namespace {

ProductTelemetry::Recorder& recorder()
{
    static ProductTelemetry::Recorder instance;
    return instance;
}

} // namespace

QString ProductTelemetry::name(Event event)
{
    switch (event) {
    case Event::firstTranslation:
        return QStringLiteral("first_translation");
    case Event::accountSignedIn:
        return QStringLiteral("account_signed_in");
    }
    return QString();
}

void ProductTelemetry::setRecorder(Recorder newRecorder)
{
    recorder() = std::move(newRecorder);
}

void ProductTelemetry::recordOnce(Event event)
{
    // The test comes first because calling an empty std::function throws.
    if (const Recorder& current = recorder())
        current(event);
}
