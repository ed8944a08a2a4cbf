/*
 * Wraps the shared progress reporter in a callback for finished chunks; the sink is moved into the
 * closure, which outlives this call.
 */
#include "Translate/BlockProgress.h"

#include "Util/Localization.h"
#include "Util/TranslateProgress.h"

ChunkDone blockProgress(ProgressSink requestSink)
{
    return [requestSink = std::move(requestSink)](int done, int total) {
        TranslateProgress::shared().report(done, total,
                                           Lf("Block %1$@/%2$@", QString::number(done), QString::number(total)),
                                           requestSink);
    };
}
