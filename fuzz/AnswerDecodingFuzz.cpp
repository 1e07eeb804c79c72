// A server answer as the request service hands it on: its bytes decoded as Windows-1252 (zero
// bytes left out) or UTF-8, then its non-ASCII character references decoded. The text never
// grows, no ASCII character (the syntax of every answer) appears more often than it came,
// no lone surrogate appears where none came, and nothing before a reference can swallow it.
//   ./build-fuzz/bin/fuzz_AnswerDecodingFuzz -max_total_time=60

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzWideInput.h"
#include "common/RequestService.h"
#include "platform/CodePage.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsSurrogate(wchar_t ch)
{
    return ch >= 0xD800 && ch <= 0xDFFF;
}

std::array<std::size_t, 128> AsciiCounts(const std::wstring& text)
{
    std::array<std::size_t, 128> counts{};
    for (const wchar_t ch : text) {
        if (ch >= 0 && ch < 128)
            ++counts[static_cast<std::size_t>(ch)];
    }
    return counts;
}

void CheckDecoding(const std::wstring& answer)
{
    CString text(answer);
    DecodeNonAsciiCharacterReferences(text);
    const std::wstring& decoded = text.Std();
    Check(decoded.size() <= answer.size());
    if (answer.find(L"&#") == std::wstring::npos)
        Check(decoded == answer);
    const auto before = AsciiCounts(answer);
    const auto after = AsciiCounts(decoded);
    for (std::size_t ch = 0; ch < before.size(); ++ch)
        Check(after[ch] <= before[ch]);
    if (std::none_of(answer.begin(), answer.end(), IsSurrogate))
        Check(std::none_of(decoded.begin(), decoded.end(), IsSurrogate));

    CString probed(answer + L"&#228;");
    DecodeNonAsciiCharacterReferences(probed);
    Check(!probed.IsEmpty() && probed.Std().back() == L'\x00E4');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::erase(bytes, '\0');
    const std::wstring ansi = AnsiToWide(bytes);
    Check(ansi.size() == bytes.size());  // one character per byte, whatever the byte
    CheckDecoding(ansi);
    CheckDecoding(FuzzWideInput(data, size));
    return 0;
}
