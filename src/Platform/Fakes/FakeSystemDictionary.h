#pragma once

#include "Platform/SystemDictionary.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace Platform {

// A dictionary whose definitions the test sets; it remembers the words it was asked for.
class FakeSystemDictionary final : public SystemDictionary {
public:
    std::optional<QString> definition(const QString& word) const override;

    void setDefinition(const QString& word, const QString& text);
    QStringList askedWords() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_definitions;
    mutable QStringList m_asked;
};

} // namespace Platform
