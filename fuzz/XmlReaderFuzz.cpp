// Drives CXmlReader over arbitrary text with a script of reader calls taken from the input,
// and checks that a sibling walk selects what a fresh count from the start selects.
#include "common/XmlReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Eight entries, since three bits of an operation choose one; the empty and the null name are
// meant to reach the reader.
const wchar_t* const kNames[] = {L"a", L"item", L"e", L"n", L"", nullptr, L"tourOperatorSet", L"x_y"};

std::wstring Widen(const std::uint8_t* data, std::size_t size)
{
    // One character per byte keeps the markup fully under the fuzzer's control.
    return std::wstring(data, data + size);
}

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void ReadChildData(const CXmlReader& reader, const wchar_t* name, int size, int count, bool decode)
{
    // The buffer is one character longer than the reader is told, and that last one is a sentinel:
    // a write past the given size changes it.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(size) + 1, L'#');
    buffer.back() = L'!';
    reader.GetChildData(name, buffer.data(), size, count, decode);
    Check(buffer.back() == L'!');
}

void RunScript(CXmlReader& reader, const std::uint8_t* script, std::size_t length)
{
    // The low three bits of a byte choose the call, the next three the name, the top two the
    // index. 0x4D is call 5 with name 1 ("item") and index 1; there the upper bits also give size
    // 3, count 2 and no decoding.
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t op = script[i];
        const wchar_t* name = kNames[(op >> 3) & 7];
        const int index = op >> 6;
        switch (op & 7) {
        case 0:
            reader.IsXmlDoc();
            break;
        case 1:
            reader.FindElem(name, index);
            break;
        case 2:
            reader.IntoElem();
            break;
        case 3:
            reader.OutOfElem();
            break;
        case 4: {
            wchar_t buffer[8];
            // Sizes 1, 3, 5 and 7, within the eight characters of the buffer.
            reader.GetAttrib(name, buffer, 1 + index * 2);
            break;
        }
        case 5:
            ReadChildData(reader, name, 1 + (op >> 5), 1 + index, (op & 0x20) != 0);
            break;
        case 6:
            reader.GetElemContent();
            break;
        default: {
            // GetAttrib answers with the first attribute of a name, cut to the buffer.
            const auto& attributes = reader.GetAttribs();
            if (!attributes.empty()) {
                // A name holding a NUL is cut there, so it may then match another attribute or
                // none.
                const std::wstring name = attributes.back().name.c_str();  // as far as a caller can pass it
                const auto first = std::find_if(attributes.begin(), attributes.end(),
                    [&](const PVAL& attribute) { return attribute.name == name; });
                wchar_t buffer[4];
                reader.GetAttrib(name.c_str(), buffer, 4);
                // Four characters hold three of the value and the terminator. The comparison ends
                // at the first NUL, so the expected text is cut there too.
                const std::wstring expected = first != attributes.end() ? first->value.substr(0, 3) : L"";
                Check(expected.substr(0, expected.find(L'\0')) == buffer);
            }
            break;
        }
        }
    }
}

void CompareSiblingWalk(const std::wstring& document, const wchar_t* name)
{
    CXmlReader walking(document);
    walking.IsXmlDoc();
    walking.IntoElem();
    // One reader is kept for all six indexes while the other is built anew for each, so a position
    // left over from an earlier lookup shows up as a difference.
    for (int n = 0; n < 6; ++n) {
        CXmlReader fresh(document);
        fresh.IsXmlDoc();
        fresh.IntoElem();
        const bool expected = fresh.FindElem(name, n);
        Check(walking.FindElem(name, n) == expected);
        Check(walking.GetElemContent() == fresh.GetElemContent());
        walking.OutOfElem();
        walking.IntoElem();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The low five bits of the first byte give the script length, capped by what follows; the top
    // three name the element of the sibling walk. 0x43 means three script bytes and the name "e".
    const std::size_t scriptLength = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::uint8_t* script = data + 1;
    const std::wstring document = Widen(data + 1 + scriptLength, size - 1 - scriptLength);

    CXmlReader reader(document);
    RunScript(reader, script, scriptLength);

    CompareSiblingWalk(document, kNames[data[0] >> 5]);

    // Decoding writes in place, so it gets a terminated copy of its own.
    std::vector<wchar_t> text(document.begin(), document.end());
    text.push_back(L'\0');
    CXmlReader::DecodeEntities(text.data());
    return 0;
}
