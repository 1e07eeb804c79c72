// The booking session JSON that a booking page or the ServiceCenter hands over
// (CBookingOfferData::FromSessionJson), and everything built from it for the booking request.
//   ./build-fuzz/bin/fuzz_BookingOfferDataFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "offers/BookingOfferData.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CBookingOfferData offer;
    if (!offer.FromSessionJson(CString(FuzzWideInput(data, size)))) {
        Check(!offer.LastParseError().IsEmpty());
        return 0;
    }
    static_cast<void>(offer.GetBookingUrlParams());
    static_cast<void>(offer.GetOccupancy());
    static_cast<void>(offer.FormatStayStart(L"%d.%m.%Y"));
    static_cast<void>(offer.FormatStayEnd(L"%d.%m.%Y"));
    CString json;
    static_cast<void>(offer.BuildPaginarRequest(json, L"TOMA", L"DE", L"Deutsch", 7, L"", L"S1"));
    return 0;
}
