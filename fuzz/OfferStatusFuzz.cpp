// The vacancy status text a booking page hands to an offer row ("<codes>_<unit prices>;<currency>
// _<IATA>"): codes are read in order without repeats, a price only with a code 9.
//   ./build-fuzz/bin/fuzz_OfferStatusFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "grids/OfferStatusUpdate.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SOfferStatusUpdate update = ParseOfferStatusText(CString(FuzzWideInput(data, size)));
    for (std::size_t i = 1; i < update.codes.size(); ++i)
        Check(update.codes[i] != update.codes[i - 1]);
    Check(!update.toVacancyList || (!update.codes.empty() && (update.codes.back() == 0 || update.codes.back() == 9)));
    return 0;
}
