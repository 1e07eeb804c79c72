#pragma once

// Where a secret lies in a file a program wrote (a crash dump, a report, a log): as UTF-8, and
// as the UTF-16 and UTF-32 text in which the web engine and CString keep it in memory. Header
// only.

#include <string>
#include <vector>

namespace vel::test {

// The places of `secret` (ASCII) in `bytes`, as "<encoding> at <offset>"; empty when it is in
// none of the three forms.
inline std::vector<std::string> SecretOccurrences(const std::string& bytes, const std::string& secret)
{
    std::vector<std::string> found;
    const auto look = [&](const char* encoding, const std::string& pattern) {
        for (std::size_t at = bytes.find(pattern); at != std::string::npos; at = bytes.find(pattern, at + 1))
            found.push_back(std::string(encoding) + " at " + std::to_string(at));
    };
    std::string utf16;
    std::string utf32;
    for (char ch : secret) {
        utf16 += std::string{ch, '\0'};
        utf32 += std::string{ch, '\0', '\0', '\0'};
    }
    look("UTF-8", secret);
    look("UTF-16", utf16);
    look("UTF-32", utf32);
    return found;
}

}  // namespace vel::test
