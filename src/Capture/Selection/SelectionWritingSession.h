#pragma once

#include "Capture/Selection/WriteBackMode.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QString>

// A guarded write into another application that runs at most once: a selection carries one, and
// the result card, the composer and in-place translation write through it. Implemented by the
// write-back session of an ordinary input and by the Office edit session.
class SelectionWritingSession {
public:
    virtual ~SelectionWritingSession() = default;

    // The label of the insert-after action for this target.
    virtual QString insertionTitle() const = 0;
    // Whether a write has already been sent to the target.
    virtual bool hasAttemptedWrite() const = 0;
    // Writes the text into the source in that mode, verifies it, and throws with a user-facing
    // description (CaptureError::providerUnavailable) when the write is refused or cannot be
    // verified; CancellationError when the context is cancelled during a wait. The caller keeps
    // the session alive until the task ends.
    virtual QCoro::Task<> write(QString text, WriteBackMode mode, RequestContext context) = 0;
};
