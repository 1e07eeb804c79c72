// The product comparison answer (JSON) with a measure that gives every text a size: reading it,
// and scrolling over the products it holds, never reaches past them.
//   ./build-fuzz/bin/fuzz_ProductComparisonFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "offers/ComparisonTextMeasure.h"
#include "offers/ProductComparisonAnswer.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class CFixedMeasure : public IComparisonTextMeasure
{
public:
    SIZE Measure(EComparisonFont, const CString& text) const override { return SIZE{7 * text.GetLength(), 14}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString answer(FuzzWideInput(data, size));
    SComparisonContext context;
    context.title = L"Vergleich";
    context.baseOfferId = L"1";
    context.travelType = size % 2 == 0 ? L"653" : L"651";
    context.market = L"DE";
    context.currencySuffix = L" EUR";
    context.operatorName = [](const CString& code) { return code; };
    CProductComparisonAnswer comparison;
    if (!comparison.Parse(answer, context, CFixedMeasure()))
        return 0;
    const int count = comparison.ProductCount();
    Check(count >= 0);
    for (int index = -1; index <= count; ++index)
        Check((comparison.Product(index) != nullptr) == (index >= 0 && index < count));
    // Scroll positions as the scroll bar gives them, and -1 when the window has none.
    for (int position = -1; position <= count + 1; ++position) {
        comparison.ScrollTo(position, 3);
        for (int slot = 0; slot < 3; ++slot) {
            const int product = comparison.ProductOfSlot(slot);
            Check(product < count);
        }
    }
    return 0;
}
