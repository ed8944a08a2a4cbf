#pragma once

#include "Util/Async/Async.h"
#include "Util/Async/RequestContext.h"

// The progress of an engine's batch: after each finished chunk, "Block done/total" goes to the
// request's own sink, or to the current run's when the request has none.
ChunkDone blockProgress(ProgressSink requestSink);
