/*
 * Answers script runs from prepared outcomes and keeps each source it was given. A queued outcome
 * is used first, then the answer callback, then an empty result; the static builders make the
 * outcomes that a test queues or returns.
 */
#include "Platform/Fakes/FakeScriptHost.h"

namespace Platform {

ScriptHost::Outcome FakeScriptHost::execute(const QString& source)
{
    sources.append(source);
    // With one outcome queued and answer set, the first run takes the queued one and the second
    // calls answer.
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    if (answer)
        return answer(source);
    return nothing();
}

ScriptHost::Outcome FakeScriptHost::text(const QString& value)
{
    Result r;
    r.type = Result::Type::text;
    r.text = value;
    return Outcome{true, r, std::nullopt};
}

ScriptHost::Outcome FakeScriptHost::integer(qint32 value)
{
    // An integer descriptor does not hand out text by itself; the runner formats it.
    Result r;
    r.type = Result::Type::integer32;
    r.integer = value;
    return Outcome{true, r, std::nullopt};
}

ScriptHost::Outcome FakeScriptHost::boolean(bool value)
{
    Result r;
    r.type = Result::Type::boolean;
    r.boolean = value;
    return Outcome{true, r, std::nullopt};
}

ScriptHost::Outcome FakeScriptHost::nothing()
{
    return Outcome{true, Result{}, std::nullopt};
}

ScriptHost::Outcome FakeScriptHost::failure(const QVariant& number, const QVariant& message)
{
    return Outcome{true, std::nullopt, Failure{number, message}};
}

ScriptHost::Outcome FakeScriptHost::notCompiled()
{
    return Outcome{};
}

} // namespace Platform
