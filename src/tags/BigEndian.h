#pragma once

// Unsigned 32-bit big-endian numbers, the unit of every tag cache file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tagcache {

inline void PutU32(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// Reads the next number at `offset` and moves past it; false when fewer than 4 bytes remain.
inline bool TakeU32(std::string_view bytes, std::size_t& offset, std::uint32_t& value)
{
    if (bytes.size() < 4 || offset > bytes.size() - 4)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    value = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    offset += 4;
    return true;
}

}  // namespace tagcache
