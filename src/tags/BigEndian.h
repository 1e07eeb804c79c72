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

// The number at `in`, whose four bytes the caller has checked are there.
inline std::uint32_t ReadU32(const unsigned char* in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

// Reads the next number at `offset` and moves past it; false when fewer than 4 bytes remain.
inline bool TakeU32(std::string_view bytes, std::size_t& offset, std::uint32_t& value)
{
    if (bytes.size() < 4 || offset > bytes.size() - 4)
        return false;
    value = ReadU32(reinterpret_cast<const unsigned char*>(bytes.data() + offset));
    offset += 4;
    return true;
}

}  // namespace tagcache
