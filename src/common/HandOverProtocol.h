#pragma once

// The wire format between a second start of the program and the running instance, over the
// Unix socket in the runtime folder (CHandOverClient sends, CHandOverServer receives).
//
// Request, one per connection, numbers little-endian:
//   "VLMH"  magic
//   u32     version (1)
//   16      request id: random, the same on every retry of one hand-over, so that the receiver
//           can answer a repeated request without delivering it twice
//   u32     window message for the main frame (0 = only bring the window to the front)
//   u32     length of the text in bytes (at most MaxTextBytes)
//   ...     the text, UTF-8
// Answer, one byte: AckDelivered once the message is queued for the main frame (or was queued
// for an earlier copy of the request), AckRefused when there is no live main frame to take it.

#include <sys/socket.h>
#include <sys/un.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace handover {

inline constexpr std::string_view Magic = "VLMH";
inline constexpr std::uint32_t Version = 1;
inline constexpr std::size_t IdSize = 16;
inline constexpr std::size_t HeaderSize = 4 + 4 + IdSize + 4 + 4;
// Far above any URL a browser passes on, small enough that a confused sender cannot make the
// receiver hold much memory.
inline constexpr std::uint32_t MaxTextBytes = 1u << 20;
inline constexpr UINT ActivateOnly = 0;
inline constexpr char AckDelivered = 'A';
inline constexpr char AckRefused = 'N';

using RequestId = std::array<unsigned char, IdSize>;

inline void AppendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline std::uint32_t ReadU32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline std::string EncodeRequest(const RequestId& id, UINT message, std::string_view utf8Text)
{
    std::string request(Magic);
    AppendU32(request, Version);
    request.append(reinterpret_cast<const char*>(id.data()), id.size());
    AppendU32(request, message);
    AppendU32(request, static_cast<std::uint32_t>(utf8Text.size()));
    request.append(utf8Text);
    return request;
}

// The socket address of `path`; false when the path does not fit (sun_path is 108 bytes).
inline bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    const std::string& text = path.native();
    address = {};
    address.sun_family = AF_UNIX;
    if (text.empty() || text.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace handover
