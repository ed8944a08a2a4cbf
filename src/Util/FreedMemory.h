#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Hands the heap's free pages back to the system. glibc keeps what large work freed (a document's
// pages and archives, a recognition's images and engine) for the process otherwise, so the
// resident size stays at its peak for the rest of the session. Safe from any thread; costs a few
// milliseconds, so it follows large work only.
inline void giveFreedMemoryBack()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}
