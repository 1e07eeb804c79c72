// The hotels answer of the search server, in both layouts and with and without the places list:
// never more records than the page or the text holds, and each record's cell texts build.
//   ./build-fuzz/bin/fuzz_HotelsAnswerFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "grids/HotelsAnswer.h"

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
    const bool objectLayout = size % 2 == 0;
    const bool readPlaces = size % 3 == 0;
    const int pageSize = size % 5 == 0 ? 3 : 500;
    const SHotelsAnswer hotels = ParseHotelsAnswer(answer, objectLayout, readPlaces, pageSize);
    Check(hotels.records.size() <= static_cast<std::size_t>(pageSize));
    Check(hotels.records.size() <= static_cast<std::size_t>(answer.GetLength()));
    for (const SHotelRecord& record : hotels.records) {
        static_cast<void>(HotelKey(record, objectLayout));
        static_cast<void>(StarCells(record));
        static_cast<void>(RatingCells(record.rating.Std(), 5));
        static_cast<void>(TopOfferOperator(record));
        static_cast<void>(TopOfferText(record, L"DE"));
        const SOperatorCounts counts =
            CountOperators(record.operators.Std(), [](const CString& code) { return code.GetLength() % 2 == 0; });
        static_cast<void>(counts);
        for (int field = 0; field < 4; ++field)
            static_cast<void>(SemicolonField(record.topOffer, field));
    }
    return 0;
}
