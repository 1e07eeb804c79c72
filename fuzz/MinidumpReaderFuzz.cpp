// The minidump reader against any bytes (a dump left by an earlier run may be cut short or
// damaged): no read outside the input, and what a dump that reads holds lies within it.
//   ./build-fuzz/bin/fuzz_MinidumpReaderFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/MinidumpReader.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CMinidumpReader reader;
    if (!reader.Read(bytes)) {
        Check(!reader.Error().empty());
        return 0;
    }
    std::size_t stackBytes = 0;
    for (const CMinidumpReader::SThread& thread : reader.Threads())
        stackBytes += thread.stackMemory.size();
    Check(stackBytes <= size * reader.Threads().size());
    Check(reader.StreamTypes().size() >= 4);
    return 0;
}
