#pragma once

#include <cstdlib>
#include <memory>

namespace Platform {

// An xcb reply (or any block xcb hands over), freed with free() when it goes.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbOwned = std::unique_ptr<T, XcbFree>;

} // namespace Platform
