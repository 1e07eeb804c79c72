// The price comparison answer: the count of line 0 and the listed records, completed from an
// offer record, with every context callback answering.
//   ./build-fuzz/bin/fuzz_PriceComparisonFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzWideInput.h"
#include "offers/OfferRecord.h"
#include "offers/PriceComparisonAnswer.h"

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
    SPriceComparisonContext context;
    context.port = 650 + static_cast<int>(size % 9);
    context.marketFr = size % 2 == 0;
    context.market = context.marketFr ? L"FR" : L"DE";
    context.currencySuffix = L" EUR";
    context.currencyCode = L"EUR";
    context.priceFactor = size % 3 == 0 ? 1.1 : 0.0;
    context.operatorName = [](const CString& code) { return code + L" Reisen"; };
    context.airportName = [](const CString& code, CString& name) {
        name = code + L" Airport";
        return code.GetLength() == 3;
    };
    context.offerTypeLetter = [](int number, int) { return number % 2 == 0 ? L'P' : L'-'; };
    static_cast<void>(CPriceComparisonAnswer::ReadCount(answer));
    const COfferRecord offer;
    const std::vector<SPriceComparisonRow> rows = CPriceComparisonAnswer::Read(answer, offer, context);
    // A record takes twenty lines: no row comes from nothing.
    Check(rows.size() <= static_cast<std::size_t>(answer.GetLength()) / 20 + 1);
    return 0;
}
