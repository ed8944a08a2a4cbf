#pragma once

#include "Translate/Engines/ProviderID.h"

#include <QString>

// One row of the engine comparison in the result card: the engine it stands for, the name it
// shows, and where its translation stands.
struct EngineComparisonItem {
    class State {
    public:
        enum class Kind { loading, done, failed, unconfigured };

        static State loading() { return State(Kind::loading, QString()); }
        // The translation.
        static State done(const QString& text) { return State(Kind::done, text); }
        // The localised description of the error that ended the translation.
        static State failed(const QString& description) { return State(Kind::failed, description); }
        // The engine is not configured, so no translation was started.
        static State unconfigured() { return State(Kind::unconfigured, QString()); }

        Kind kind() const { return m_kind; }
        // The translation or the error description; empty for the other cases.
        QString text() const { return m_text; }

        bool operator==(const State& other) const { return m_kind == other.m_kind && m_text == other.m_text; }

    private:
        State(Kind kind, QString text)
            : m_kind(kind)
            , m_text(std::move(text))
        {
        }

        Kind m_kind;
        QString m_text;
    };

    ProviderID id; // also the row's identity
    QString displayName;
    State state = State::loading();

    bool operator==(const EngineComparisonItem&) const = default;
};
