#pragma once

#include <QString>

// The plan an account is on. The account service names none, so every account is on the managed
// cloud's one plan; the type is there for what the views show beside the account.
class SubscriptionPlan {
public:
    enum Value { managedCloud };

    constexpr SubscriptionPlan(Value value = managedCloud)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // The plan's name in the current interface language: the managed cloud's short name.
    QString displayName() const;

private:
    Value m_value;
};
