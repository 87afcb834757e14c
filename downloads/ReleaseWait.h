#pragma once

#include <functional>

// How long the window's thread waits for another thread to let go of a
// media file (the download worker, the decoder) before it acts on the file:
// a sleeping or unplugged drive may hold that thread for good, and the
// window must not freeze with it. Past the wait the file counts as held.
class ReleaseWait {
public:
    static constexpr int LongestMs = 3000;

    // Looks at released until it holds or the wait is over; whether it holds.
    static bool Until(const std::function<bool()>& released);
};
