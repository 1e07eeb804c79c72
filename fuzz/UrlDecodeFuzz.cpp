// The URL escaping helpers against any text: no crash, and a text without "%" and without the
// characters the unescape leaves coded comes back whole from escape and unescape.
//   ./build-fuzz/bin/fuzz_UrlDecodeFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "net/UrlEscaping.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool SurvivesRoundTrip(const std::wstring& text)
{
    return text.find_first_of(L"%\"\t{}#") == std::wstring::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzWideInput(data, size);

    CString unescaped = text;
    UrlUnescapeSpecialChars(unescaped);
    Check(unescaped.GetLength() <= static_cast<int>(text.size()));

    CString escaped = text;
    UrlEscapeSpecialChars(escaped);
    Check(escaped.GetLength() <= static_cast<int>(text.size()) * 3);
    if (SurvivesRoundTrip(text)) {
        UrlUnescapeSpecialChars(escaped);
        Check(escaped.Std() == text);
    }

    std::string encoded;
    UrlEncode(std::string(reinterpret_cast<const char*>(data), size), encoded);
    Check(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%") ==
        std::string::npos);
    return 0;
}
