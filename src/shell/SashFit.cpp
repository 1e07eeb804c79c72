/*
 * Tries three levels in turn, wants, then needs, then a proportional split, and the first that
 * fits the room decides the width.
 */
#include "shell/SashFit.h"

#include <algorithm>

int FitFirstPaneWidth(const SSashFit& fit)
{
    if (fit.room <= 0)
        return std::max(fit.wanted, 0);
    const int firstWant = std::max({fit.firstNeed, fit.firstWant, fit.minimum});
    const int secondWant = std::max({fit.secondNeed, fit.secondWant, fit.minimum});
    // The test also guarantees std::clamp a lower bound no higher than its upper one. With room
    // 1000 and wants 500 and 400, the sash may lie from 500 to 600.
    if (firstWant + secondWant <= fit.room)
        return std::clamp(fit.wanted, firstWant, fit.room - secondWant);
    const int firstNeed = std::max(fit.firstNeed, fit.minimum);
    const int secondNeed = std::max(fit.secondNeed, fit.minimum);
    if (firstNeed + secondNeed <= fit.room)
        return std::clamp(fit.wanted, firstNeed, fit.room - secondNeed);
    // Both cannot have their need: each gets the same part of it.
    const long long shared = static_cast<long long>(fit.room) * firstNeed / (firstNeed + secondNeed);
    return static_cast<int>(shared);
}
