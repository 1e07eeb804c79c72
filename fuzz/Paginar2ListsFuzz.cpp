// The trip-page lists of the reference data, as any bytes: every parse leaves a report, a
// failed one leaves no list behind, and IsAllowed answers from exactly the two lists.
//   ./build-fuzz/bin/fuzz_Paginar2ListsFuzz -max_total_time=60

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "search/Paginar2Lists.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    CPaginar2Lists lists;
    CString messages;
    const bool parsed = lists.Parse(json, messages);
    Check(!messages.IsEmpty());
    if (!parsed)
        Check(lists.GetAllowedTravelTypes().empty());

    for (const int travelType : lists.GetAllowedTravelTypes()) {
        Check(lists.IsAllowed(CString(L"\x1-x"), travelType) == !lists.GetBlockedCodes().contains(CString(L"\x1")));
        for (const CString& code : lists.GetBlockedCodes()) {
            // Only the part before the first "-" counts.
            Check(!lists.IsAllowed(code + L"-1", travelType) || code.Find(L'-') >= 0);
        }
    }
    const std::set<int>& allowed = lists.GetAllowedTravelTypes();
    if (allowed.empty() || *allowed.rbegin() < INT_MAX)
        Check(!lists.IsAllowed(CString(L"\x1"), allowed.empty() ? 651 : *allowed.rbegin() + 1));

    // The same bytes again give the same lists and the same report.
    CString again;
    CPaginar2Lists second;
    second.Parse(json, again);
    Check(again == messages);
    Check(second.GetAllowedTravelTypes() == lists.GetAllowedTravelTypes());
    Check(second.GetBlockedCodes() == lists.GetBlockedCodes());
    return 0;
}
