#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace Platform {

// Runs scripts that drive other applications (the automation scripts of browsers and system
// services). The caller turns results and errors into text and typed failures; the host only
// reports what the scripting facility gave back.
class ScriptHost {
public:
    // The value a script produced.
    struct Result {
        enum class Type { none, text, integer32, boolean, list, record, other };
        Type type = Type::none;
        // The value as text, when the value can give one.
        std::optional<QString> text;
        qint32 integer = 0;
        bool boolean = false;
    };

    // What the facility reported about a failed run; either entry may be missing or of another
    // type than expected, exactly as delivered.
    struct Failure {
        QVariant number;
        QVariant message;
    };

    struct Outcome {
        // False when no script object could be made from the source.
        bool created = false;
        std::optional<Result> result;
        std::optional<Failure> failure;
    };

    virtual ~ScriptHost() = default;
    // Compiles and runs the source; blocks until the script has finished.
    virtual Outcome execute(const QString& source) = 0;
};

// This desktop has no application scripting: no script object can be made, so every run fails
// the way a script that cannot be compiled fails.
class LinuxScriptHost final : public ScriptHost {
public:
    Outcome execute(const QString& source) override;
};

} // namespace Platform
