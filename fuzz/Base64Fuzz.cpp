// Base64 decoders against any text: no read or write outside the buffers, and the encoder's
// output always decodes back to its input.
//   ./build-fuzz/bin/fuzz_Base64Fuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzWideInput.h"
#include "net/Base64.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void DecodeNarrow(const std::string& text)
{
    std::string decoded;
    Base64Decode(text, decoded);
    Check(decoded.size() <= text.size() / 4 * 3);

    for (bool urlSafe : {false, true}) {
        std::string encoded;
        std::string back;
        Base64Encode(text, encoded, urlSafe);
        Check(Base64Decode(encoded, back) && back == text);
    }
}

void DecodeWide(const std::wstring& text)
{
    // Exactly the size the header promises, on the heap so that ASan sees one byte too far.
    std::vector<char> buffer(Base64DecodedBufferSize(text.size()));
    Base64DecodeWide(buffer, text);
    Check(std::memchr(buffer.data(), '\0', buffer.size()) != nullptr);

    std::vector<char> tiny(1 + text.size() % 3);
    Base64DecodeWide(tiny, text);
    Check(std::memchr(tiny.data(), '\0', tiny.size()) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DecodeNarrow(std::string(reinterpret_cast<const char*>(data), size));
    DecodeWide(FuzzWideInput(data, size));

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<char> encoded(Base64EncodedBufferSize(size));
    Base64EncodeToBuffer(encoded, bytes.data(), bytes.size());
    std::vector<char> decoded(Base64DecodedBufferSize(std::strlen(encoded.data())));
    std::wstring wideEncoded(encoded.data(), encoded.data() + std::strlen(encoded.data()));
    Base64DecodeWide(decoded, wideEncoded);
    // The buffer form stops at the first zero byte of the decoded bytes.
    Check(std::strcmp(decoded.data(), std::string(bytes.c_str()).c_str()) == 0);
    return 0;
}
