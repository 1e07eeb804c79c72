// The name-search answer of the type-ahead fields (JSON): any bytes give matches or nothing,
// and a text that reads gives the same matches a second time.
//   ./build-fuzz/bin/fuzz_NameSearchAnswerFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <optional>
#include <string_view>
#include <vector>

#include "search/NameSearchAnswer.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<SNameMatch>> matches = CNameSearchAnswer::Parse(text);
    Check(CNameSearchAnswer::Parse(text) == matches);
    return 0;
}
