/*
 * Compresses a whole buffer in memory into a .lzma image. The header is written by hand from the
 * same options the raw encoder gets, since a raw encoder emits none; the two must stay in step or
 * a reader would decode with wrong settings.
 */
#include "common/LzmaCompression.h"

#include <lzma.h>

namespace {

int ResultOf(lzma_ret code)
{
    switch (code) {
    case LZMA_OK:
    case LZMA_STREAM_END:
        return LzmaResult::Ok;
    case LZMA_MEM_ERROR:
        return LzmaResult::NoMemory;
    case LZMA_OPTIONS_ERROR:
        return LzmaResult::BadParameter;
    default:
        return LzmaResult::Failed;
    }
}

}  // namespace

int CompressToLzma(std::string_view input, std::string& output)
{
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, 5) != 0)
        return LzmaResult::BadParameter;
    options.dict_size = kLzmaDictionaryBytes;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    // The size stands in the header, so the stream ends without a marker (ext_flags 0).
    options.ext_flags = 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_stream stream = LZMA_STREAM_INIT;
    if (const lzma_ret started = lzma_raw_encoder(&stream, filters); started != LZMA_OK)
        return ResultOf(started);

    // A failure before this point leaves the caller's output as it was; a later one leaves it
    // empty.
    output.clear();
    // Packs the three settings into one byte: (2 * 5 + 0) * 9 + 3 = 93, or 0x5D.
    output.push_back(static_cast<char>((options.pb * 5 + options.lp) * 9 + options.lc));
    for (int shift = 0; shift < 32; shift += 8)
        output.push_back(static_cast<char>((options.dict_size >> shift) & 0xFF));
    const std::uint64_t size = input.size();
    for (int shift = 0; shift < 64; shift += 8)
        output.push_back(static_cast<char>((size >> shift) & 0xFF));

    stream.next_in = reinterpret_cast<const std::uint8_t*>(input.data());
    stream.avail_in = input.size();
    char chunk[64 * 1024];
    lzma_ret code = LZMA_OK;
    do {
        stream.next_out = reinterpret_cast<std::uint8_t*>(chunk);
        stream.avail_out = sizeof(chunk);
        // All input is already supplied, hence LZMA_FINISH from the first call. LZMA_OK means that
        // more output is due, so the chunk is emptied and offered again.
        code = lzma_code(&stream, LZMA_FINISH);
        output.append(chunk, sizeof(chunk) - stream.avail_out);
    } while (code == LZMA_OK);
    lzma_end(&stream);
    if (code != LZMA_STREAM_END) {
        // Drops the header and any partial stream.
        output.clear();
        return ResultOf(code);
    }
    return LzmaResult::Ok;
}
