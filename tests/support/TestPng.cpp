/*
 * Assembles a PNG in memory as a string: signature, header chunk, image data, optional padding and
 * end chunk. Pixel rows are wrapped in an uncompressed zlib stream, and PutChunk then frames that
 * stream with its length and checksum. Multi-byte numbers go through PutU32, which writes the high
 * byte first as PNG requires.
 */
#include "support/TestPng.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vel::test {

namespace {

std::uint32_t Crc32(const std::string& bytes, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts at the position
    // after the length.
    const std::size_t start = out.size();
    out += type;
    out += data;
    PutU32(out, Crc32(out, start));
}

std::string Zlib(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    std::size_t offset = 0;
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465,
    // the second marked as last. The length and its complement are written low byte first. The
    // loop body runs once even for empty input, since the stream needs a final block.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, (b << 16) | a);
    return out;
}

}  // namespace

// For a 1x1 image the signature, IHDR and IDAT take 8 + 25 + 28 = 61 bytes, and IEND brings the
// file to 73. With padTo 100 the padding chunk carries 100 - 61 - 24 = 15 bytes of data, and 61 +
// 27 + 12 gives exactly 100. Up to padTo 85 no padding is added, as a chunk must have at least one
// byte here.
std::string MakePng(int width, int height, std::uint32_t rgba, std::size_t padTo)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // A row starts with its filter type, 0 for unfiltered, so a row of two pixels takes 1 + 2
        // * 4 = 9 bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(rgba >> 24));
            raw.push_back(static_cast<char>(rgba >> 16));
            raw.push_back(static_cast<char>(rgba >> 8));
            raw.push_back(static_cast<char>(rgba));
        }
    }
    PutChunk(png, "IDAT", Zlib(raw));
    // Each chunk costs 12 bytes besides its data.
    if (padTo > png.size() + 12 + 12)
        PutChunk(png, "vlPd", std::string(padTo - png.size() - 12 - 12, 'x'));
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace vel::test
