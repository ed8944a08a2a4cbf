#pragma once

#include "Util/Async/CancelToken.h"

#include <QString>

#include <functional>

// Receives progress on the main thread: the fraction done (not clamped) and a label that is
// ready to show.
using ProgressSink = std::function<void(double fraction, const QString& label)>;

// What travels with one request through every asynchronous call: the run's cancel token and,
// when the caller shows progress of its own (inside a web page, in a reading bar), the sink for
// this request. Without a request sink, progress goes to the sink of the current run
// (TranslateProgress). Passed by value as the last parameter; helpers that start sub-operations
// hand them a copy, or a copy with a child token.
struct RequestContext {
    CancelToken token;
    ProgressSink progress;

    bool isCancelled() const { return token.isCancelled(); }
    void throwIfCancelled() const { token.throwIfCancelled(); }

    // The same request with another token (a child of this one, usually).
    RequestContext withToken(CancelToken other) const { return RequestContext{std::move(other), progress}; }
    // The same request with its own progress sink.
    RequestContext withProgress(ProgressSink sink) const { return RequestContext{token, std::move(sink)}; }
};
