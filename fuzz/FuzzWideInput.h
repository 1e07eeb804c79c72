#pragma once

// Turns fuzzer bytes into a wide text three ways, chosen by the first byte: as UTF-8 (the
// path answers take), as 16-bit units (surrogates on their own included) and as raw 32-bit
// values (values beyond Unicode and negative ones included).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/CodePage.h"

inline std::wstring FuzzWideInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return {};
    }
    const std::uint8_t mode = data[0] % 3;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t count = size - 1;
    if (mode == 0) {
        return Utf8ToWide(std::string_view(bytes, count));
    }
    std::wstring text;
    if (mode == 1) {
        for (std::size_t i = 0; i + 2 <= count; i += 2) {
            std::uint16_t unit = 0;
            std::memcpy(&unit, bytes + i, sizeof unit);
            text += static_cast<wchar_t>(unit);
        }
        return text;
    }
    for (std::size_t i = 0; i + sizeof(wchar_t) <= count; i += sizeof(wchar_t)) {
        wchar_t value = 0;
        std::memcpy(&value, bytes + i, sizeof value);
        text += value;
    }
    return text;
}
