// The one-way flights answer and the vacancy status a booking page reports for a row: rows read
// whatever the text holds, with and without price conversion and airport names.
//   ./build-fuzz/bin/fuzz_OneWayAnswerFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "grids/OneWayAnswer.h"
#include "offers/OfferRecord.h"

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
    SOneWayRules rules;
    rules.pricePrefix = size % 2 == 0 ? L"£" : L"";
    rules.priceSuffix = L",-";
    if (size % 3 == 0) {
        rules.convertPrice = [](const CString& price) { return price + L"0"; };
        rules.airportName = [](const CString& code) { return code.GetLength() == 3 ? code + L" Airport" : CString(); };
    }
    const SOneWayAnswer flights = ReadOneWayAnswer(answer, rules, L"PMI", L"Palma");
    static_cast<void>(flights);
    const SOneWayStatus status = ReadOneWayStatus(answer);
    Check(!status.price || status.status == 9);
    static_cast<void>(OneWayPriceText(rules, answer));
    return 0;
}
