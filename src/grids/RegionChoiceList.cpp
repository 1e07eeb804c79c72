#include "grids/RegionChoiceList.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The name with the German umlauts folded to their base letters, as UTF-16 code units, so that
// names order as the server's Windows clients order them (a character beyond the BMP sorts by
// its surrogates, after U+D7FF and before U+E000).
std::u16string SortKey(const CString& name)
{
    std::u16string key;
    key.reserve(name.Std().size());
    for (wchar_t ch : name.Std()) {
        switch (ch) {
        case L'Ä':
            ch = L'A';
            break;
        case L'Ö':
            ch = L'O';
            break;
        case L'Ü':
            ch = L'U';
            break;
        case L'ä':
            ch = L'a';
            break;
        case L'ö':
            ch = L'o';
            break;
        case L'ü':
            ch = L'u';
            break;
        default:
            break;
        }
        const auto codePoint = static_cast<char32_t>(ch);
        if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
            const char32_t offset = codePoint - 0x10000;
            key += static_cast<char16_t>(0xD800 + (offset >> 10));
            key += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        } else {
            key += static_cast<char16_t>(codePoint);
        }
    }
    return key;
}

}  // namespace

void SortRegionNames(std::vector<CString>& names)
{
    std::vector<std::pair<std::u16string, CString>> keyed;
    keyed.reserve(names.size());
    for (CString& name : names)
        keyed.emplace_back(SortKey(name), std::move(name));
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

CString BuildRegionChoiceList(const CString& allRegionsText, const std::vector<CString>& sortedNames)
{
    std::wstring list = allRegionsText.Std();
    for (const CString& name : sortedNames) {
        list += L'\n';
        list += name.Std();
    }
    return CString(std::move(list));
}
