#pragma once

// The baseline of the benchmarks that time an answer parser: the answer's lines found with
// wmemchr into a vector of views, the least any line-record reader must do; and the bytes of
// the answer text as the benchmark's throughput.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"

namespace vel::bench {

inline void SplitLines(const std::wstring& text, std::vector<std::wstring_view>& lines)
{
    lines.clear();
    const wchar_t* position = text.data();
    const wchar_t* const end = text.data() + text.size();
    while (position < end) {
        const wchar_t* lineEnd = std::wmemchr(position, L'\n', static_cast<std::size_t>(end - position));
        if (lineEnd == nullptr)
            lineEnd = end;
        lines.emplace_back(position, static_cast<std::size_t>(lineEnd - position));
        position = lineEnd + 1;
    }
}

inline double TextBytes(const CString& text)
{
    return static_cast<double>(text.Std().size() * sizeof(wchar_t));
}

inline void SetBytes(benchmark::State& state, const CString& text)
{
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.Std().size() * sizeof(wchar_t)));
}

}  // namespace vel::bench
