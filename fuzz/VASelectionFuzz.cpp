// The tour-operator codes an agent types, read by CVASelection: every code read has the code
// form and stands in the text, none is both included and excluded, and swapping the meaning of
// the "-" only swaps the two lists.
//   ./build-fuzz/bin/fuzz_VASelectionFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzWideInput.h"
#include "search/VASelection.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsCodeStart(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9');
}

bool IsCodeForm(const CString& code)
{
    const std::wstring& text = code.Std();
    if (text.size() < 2 || !IsCodeStart(text.front()))
        return false;
    for (const wchar_t ch : text) {
        if (!IsCodeStart(ch) && ch != L'_' && ch != L':' && ch != L'.')
            return false;
    }
    return true;
}

void CheckCodes(const std::set<CString>& codes, const std::set<CString>& others, const std::wstring& typed)
{
    for (const CString& code : codes) {
        Check(IsCodeForm(code));
        Check(typed.find(code.Std()) != std::wstring::npos);
        Check(!others.contains(code));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring typed = FuzzWideInput(data, size);
    const int travelType = 650 + static_cast<int>(size % 8);
    const CVASelection listed = CVASelection::TypedCodes(travelType, CString(typed), true, true);
    CheckCodes(listed.includeCodes, listed.excludeCodes, typed);
    CheckCodes(listed.excludeCodes, listed.includeCodes, typed);
    Check(listed.nPort == travelType && !listed.bUseSets && !listed.bExactCodes);

    const CVASelection swapped = CVASelection::TypedCodes(travelType, CString(typed), false, false);
    Check(swapped.includeCodes == listed.excludeCodes && swapped.excludeCodes == listed.includeCodes);
    Check(!swapped.bKeepX);

    const CVASelection exact = CVASelection::ExactCodes(travelType, CString(typed));
    Check(exact.bExactCodes && exact.includeCodes == listed.includeCodes && exact.excludeCodes == listed.excludeCodes);

    // Reading again replaces what was read before.
    CVASelection reread = listed;
    reread.ParseCodes(CString(typed));
    Check(reread.GetIncludeCodes() == listed.GetIncludeCodes() && reread.GetExcludeCodes() == listed.GetExcludeCodes());
    reread.ParseCodes(CString());
    Check(reread.includeCodes.empty() && reread.excludeCodes.empty());
    return 0;
}
