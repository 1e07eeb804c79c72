// The travel-type tooltip line of the reference data: a failed parse keeps no text, no part
// grows past its cap, every stored text is found under the keys it came with, and the
// messages only ever grow.
//   ./build-fuzz/bin/fuzz_TravelTypTooltipsFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzWideInput.h"
#include "search/TravelTypTooltips.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::size_t CountOf(const std::wstring& text, wchar_t ch)
{
    std::size_t count = 0;
    for (const wchar_t c : text)
        count += c == ch ? 1 : 0;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzWideInput(data, size);
    CTravelTypTooltips tooltips;
    const bool complete = tooltips.Parse(text);
    Check(complete || tooltips.GetCount() == 0);
    // A text ends at ";", "#" or the end of the line.
    const std::wstring line = text.substr(0, text.find(L'\n'));
    Check(tooltips.GetCount() <= CountOf(line, L';') + CountOf(line, L'#'));

    const CString messages = tooltips.GetMessages();

    // A second parse on the same object: the texts are replaced, the messages stay.
    tooltips.Clear();
    Check(tooltips.GetCount() == 0);
    Check(tooltips.Parse(line) == complete);
    Check(tooltips.GetMessages().Left(messages.GetLength()) == messages);

    // The first record's keys and language name a text, when nothing in the line needs an
    // escape or is long enough to be skipped.
    if (complete && line.find(L'\\') == std::wstring::npos && line.size() <= 1018) {
        const std::size_t recordStart = line.find(L'#') + 1;
        const std::size_t key1End = line.find(L'|', recordStart);
        const std::size_t key2End = key1End == std::wstring::npos ? key1End : line.find(L'|', key1End + 1);
        const std::size_t languageEnd = key2End == std::wstring::npos ? key2End : line.find(L':', key2End + 1);
        if (languageEnd != std::wstring::npos) {
            const CString key1(line.substr(recordStart, key1End - recordStart));
            const CString key2(line.substr(key1End + 1, key2End - key1End - 1));
            const CString language(line.substr(key2End + 1, languageEnd - key2End - 1));
            const std::optional<CString> found = tooltips.GetText(key1, key2, language);
            Check(found.has_value() && found->GetLength() <= 1018);
        }
    }
    return 0;
}
