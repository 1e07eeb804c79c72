#pragma once

// The median of a benchmark's rounds (the mean of the two middle ones for an even count); 0 for
// none. A round slowed by a neighbour on the machine does not move it.

#include <algorithm>
#include <vector>

namespace vel::bench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace vel::bench
