#pragma once

// How long a test waits for something the program does. VEL_TEST_PATIENCE (a whole factor, 1 by
// default) stretches every wait: the sanitizer builds run the program several times slower, and a
// wait sized for the plain build would fail there without anything being wrong.

#include <chrono>
#include <cstdlib>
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

// A pause that gives the windows time to catch up with what a test just did to them (a focus, a
// key, a menu opened) before it goes on; as long again for every step of the patience factor.
inline void Settle(std::chrono::milliseconds pause)
{
    std::this_thread::sleep_for(Patience(pause));
}

}  // namespace vel::test
