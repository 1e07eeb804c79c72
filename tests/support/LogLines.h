#pragma once

// The lines of a log (the test server's, the program's) as the tests look for them.

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

namespace vel::test {

// The first line of `log` after its first `offset` bytes that holds all of `parts`.
inline std::optional<std::string> FindLogLine(
    const std::string& log, std::size_t offset, std::initializer_list<std::string> parts)
{
    for (std::size_t start = std::min(offset, log.size()); start < log.size();) {
        const std::size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        if (std::all_of(parts.begin(), parts.end(),
                [&line](const std::string& part) { return line.find(part) != std::string::npos; }))
            return line;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace vel::test
