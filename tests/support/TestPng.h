#pragma once

// Real PNG files for tests: a width x height RGBA image of one colour, written with stored
// (uncompressed) deflate blocks, so any PNG decoder reads it. `padTo` appends a private ancillary
// chunk until the file has that many bytes (when it is larger than the image alone).

#include <cstddef>
#include <cstdint>
#include <string>

namespace vel::test {

std::string MakePng(int width, int height, std::uint32_t rgba = 0xFF0000FF, std::size_t padTo = 0);

}  // namespace vel::test
