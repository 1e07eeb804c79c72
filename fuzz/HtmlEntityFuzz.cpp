// The numeric character reference helpers against any text: no crash, the decoder never
// lengthens a text, and the encoder leaves nothing but ASCII.
//   ./build-fuzz/bin/fuzz_HtmlEntityFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "net/HtmlEntities.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzWideInput(data, size);

    CString decoded = text;
    HtmlDecodeNumericEntities(decoded);
    Check(decoded.GetLength() <= static_cast<int>(text.size()));
    if (text.find(L"&#") == std::wstring::npos) {
        Check(decoded.Std() == text);
    }

    CString encoded = text;
    HtmlEncodeNonAscii(encoded);
    for (wchar_t ch : encoded.Std()) {
        Check(static_cast<std::uint32_t>(ch) < 0x80);
    }
    return 0;
}
