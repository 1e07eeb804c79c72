// The offers answer of the search server with and without its header block: never more records
// than the page or the announcement allows, and every line of a record reads as the grid reads
// it (percent, codes, status, remarks, transfer flags).
//   ./build-fuzz/bin/fuzz_OffersAnswerFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "grids/OffersAnswer.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString answer(FuzzWideInput(data, size));
    SOffersHeaderRules rules;
    rules.roomCode = [](DWORD bits) { return CString(std::to_wstring(bits)); };
    rules.mealCode = [](int bit) { return CString(std::to_wstring(bit)); };
    rules.knowsOperator = [](const CString& code) { return !code.IsEmpty(); };
    const int pageSize = size % 3 == 0 ? 2 : 200;
    const SOffersAnswer offers = ParseOffersAnswer(answer, size % 2 == 0 ? &rules : nullptr, pageSize);
    Check(offers.records.size() <= static_cast<std::size_t>(pageSize));
    for (const SOfferLines& lines : offers.records) {
        for (int line = 0; line < static_cast<int>(lines.size()); ++line)
            static_cast<void>(OfferField(lines, line));
        const SOfferPercent percent = ReadOfferPercent(lines[OfferLine::Percent]);
        static_cast<void>(percent);
        const SOfferCodes codes = SplitOfferCodes(lines[OfferLine::Codes]);
        static_cast<void>(codes);
        const int travelType = 650 + static_cast<int>(size % 9);
        SOfferRemarks remarks = BuildOfferRemarks(static_cast<unsigned>(size), lines[OfferLine::Codes], travelType);
        static_cast<void>(ApplyServiceFlags(OfferField(lines, OfferLine::Codes), travelType, remarks));
        static_cast<void>(StatusColourOf(OfferField(lines, OfferLine::TourOperator)));
        static_cast<void>(DisplayedOperatorCode(OfferField(lines, OfferLine::TourOperator), size % 4 == 0));
    }
    return 0;
}
