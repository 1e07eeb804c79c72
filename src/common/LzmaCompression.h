#pragma once

// The .lzma file of a crash report (the "LZMA alone" format): the 5 property bytes of the
// encoder, the uncompressed size as 8 bytes little-endian, then the LZMA stream without an end
// marker. Level 5 with its defaults of the original encoder: dictionary 16 MiB, lc 3, lp 0,
// pb 2, so the property byte is 0x5D. Any .lzma reader (xz --format=lzma, lzma_alone_decoder)
// reads the file back.

#include <cstdint>
#include <string>
#include <string_view>

namespace LzmaResult {
inline constexpr int Ok = 0;
inline constexpr int NoMemory = 2;      // the encoder's memory could not be had
inline constexpr int BadParameter = 5;  // the encoder refused its settings
inline constexpr int Failed = 11;       // any other encoder failure
}  // namespace LzmaResult

inline constexpr std::size_t kLzmaHeaderBytes = 13;
inline constexpr std::uint32_t kLzmaDictionaryBytes = 1U << 24;

// Compresses `input` into `output` (header included); one of LzmaResult.
int CompressToLzma(std::string_view input, std::string& output);
