#pragma once

// The parameters of a URL's query, in their order, as tests compare them (values stay as
// written, escapes included). Header only.

#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

namespace vel::test {

using QueryPairList = std::vector<std::pair<std::wstring, std::wstring>>;

inline QueryPairList QueryPairs(const CString& url)
{
    QueryPairList pairs;
    const std::wstring& text = url.Std();
    std::size_t start = text.find(L'?');
    while (start != std::wstring::npos) {
        const std::size_t end = text.find(L'&', start + 1);
        const std::wstring pair = text.substr(start + 1, end == std::wstring::npos ? end : end - start - 1);
        const std::size_t equals = pair.find(L'=');
        pairs.emplace_back(pair.substr(0, equals), equals == std::wstring::npos ? L"" : pair.substr(equals + 1));
        start = end;
    }
    return pairs;
}

}  // namespace vel::test
