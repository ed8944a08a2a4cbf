#pragma once

#include <utility>

// The receivers of the events a lower layer reports upward (a struct of std::function members),
// installed once by the layer above that acts on them. Main thread.
template <typename Receivers>
class EventReceivers {
public:
    static Receivers& installed()
    {
        static Receivers value;
        return value;
    }

    static void install(Receivers value) { installed() = std::move(value); }
};
