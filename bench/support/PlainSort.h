#pragma once

// The baseline of a grid's header-click sort: the keys read once with their place and stable
// sorted, as numbers or as texts, with nothing of the grid around them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel::bench {

inline void PlainStableSort(const std::vector<std::wstring>& keyTexts, bool numbers, bool descending)
{
    const auto sortKeys = [descending](auto& keys) {
        std::stable_sort(keys.begin(), keys.end(), [descending](const auto& left, const auto& right) {
            return descending ? left.first > right.first : left.first < right.first;
        });
        benchmark::DoNotOptimize(keys.data());
    };
    if (numbers) {
        std::vector<std::pair<double, int>> keys;
        keys.reserve(keyTexts.size());
        for (std::size_t i = 0; i < keyTexts.size(); ++i)
            keys.emplace_back(std::wcstod(keyTexts[i].c_str(), nullptr), static_cast<int>(i));
        sortKeys(keys);
        return;
    }
    std::vector<std::pair<std::wstring_view, int>> keys;
    keys.reserve(keyTexts.size());
    for (std::size_t i = 0; i < keyTexts.size(); ++i)
        keys.emplace_back(keyTexts[i], static_cast<int>(i));
    sortKeys(keys);
}

}  // namespace vel::bench
