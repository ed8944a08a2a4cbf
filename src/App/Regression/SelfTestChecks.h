#pragma once

namespace RuntimeRegression {

// The three checks of the self-test that need no desktop (chunking, language detection and the
// numbered-reply parser), each of whose lines must pass. A failed one records the assertion's
// message, not the line's detail.
void selfTestChecks();

} // namespace RuntimeRegression
