#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The dictionaries installed on the machine. A word is only ever looked up as data: it never
// reaches a shell or a command line.
class SystemDictionary {
public:
    virtual ~SystemDictionary() = default;

    // The plain-text definition of exactly this word or phrase (letter case aside), with one sense
    // per line, or nothing when no installed dictionary has it. Synchronous; safe from any thread.
    virtual std::optional<QString> definition(const QString& word) const = 0;
};

} // namespace Platform
