#pragma once

#include <QString>

#include <exception>

// A run whose workflow this build does not have.
class WorkflowUnavailableError : public std::exception {
public:
    QString description() const;
    const char* what() const noexcept override { return "workflow unavailable"; }
};
