/*
 * Hands out consecutive numbers from one atomic counter, without a lock.
 */
#include "application/TabIdCounter.h"

#include <atomic>

int CTabIdCounter::Next()
{
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}
