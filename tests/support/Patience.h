#pragma once

// How long a test waits for something the program does. VEL_TEST_PATIENCE (a whole factor, 1 by
// default) stretches every wait: the sanitizer builds run the program several times slower, and a
// wait sized for the plain build would fail there without anything being wrong.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace vel::test {

inline long PatienceFactor()
{
    static const long factor = [] {
        const char* text = std::getenv("VEL_TEST_PATIENCE");
        const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
        return value >= 1 && value <= 20 ? value : 1;
    }();
    return factor;
}

inline std::chrono::milliseconds Patience(std::chrono::milliseconds wait)
{
    return wait * PatienceFactor();
}

// Looks every `step` (50 ms unless told) whether `done` holds, until it does or the patience is
// over: for what another process or thread does (a file it writes, a window of another program,
// a request a server received). Whether it came to hold.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20),
    std::chrono::milliseconds step = std::chrono::milliseconds(50))
{
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// A pause that gives the windows time to catch up with what a test just did to them; a wait on
// what the pause stands for (LoopWaits.h, VelmainProgram.h) is what new tests use.
inline void Settle(std::chrono::milliseconds pause)
{
    std::this_thread::sleep_for(Patience(pause));
}

// A quiet period for what has no event to wait on: a test that checks that something did NOT
// happen gives it this long to happen; as long again for every step of the patience factor.
inline void QuietPeriod(std::chrono::milliseconds pause)
{
    std::this_thread::sleep_for(Patience(pause));
}

}  // namespace vel::test
