// Parses arbitrary text as an IRIS section; the printed table must parse back to itself and
// stay sorted, and lookups must answer for any code.
#include "net/IrisFlagTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text(data, data + size);
    CIrisFlagTable table;
    table.Parse(text);

    const auto& entries = table.GetEntries();
    const bool sorted = std::is_sorted(
        entries.begin(), entries.end(), [](const auto& left, const auto& right) { return left.key < right.key; });
    CIrisFlagTable again;
    again.Parse(table.ToString());
    if (!sorted || again.ToString() != table.ToString()) {
        __builtin_trap();
    }
    for (const auto& entry : entries) {
        if (!table.Contains(entry.key + L"-x")) {
            __builtin_trap();
        }
    }
    table.GetIrisExportMask(text);
    table.GetMidOfficeMask(text.substr(0, 4));
    return 0;
}
