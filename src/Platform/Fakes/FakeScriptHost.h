#pragma once

#include "Platform/ScriptHost.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace Platform {

// A scriptable stand-in: answers each run with the next queued outcome (or with `answer`), and
// records every source it was given.
class FakeScriptHost final : public ScriptHost {
public:
    Outcome execute(const QString& source) override;

    static Outcome text(const QString& value);
    static Outcome integer(qint32 value);
    static Outcome boolean(bool value);
    static Outcome nothing();
    static Outcome failure(const QVariant& number, const QVariant& message);
    static Outcome notCompiled();

    void enqueue(const Outcome& outcome) { m_queue.append(outcome); }
    // Answers runs once the queue is empty; without it such runs return nothing.
    std::function<Outcome(const QString& source)> answer;
    QStringList sources;

private:
    QList<Outcome> m_queue;
};

} // namespace Platform
