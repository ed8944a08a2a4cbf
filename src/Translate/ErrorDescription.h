#pragma once

#include <QString>

#include <exception>

// The user-facing message of an error that ended a run, in the interface language: the error
// type's own description() for the application's error types, else the standard message text.
QString localizedDescription(const std::exception_ptr& error);

// Whether the error is a CancellationError: a run that was given up on, which is never reported.
bool isCancellation(const std::exception_ptr& error);
