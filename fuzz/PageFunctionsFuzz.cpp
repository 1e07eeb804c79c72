// The answer of a page function as the page's script returns it (JSON, CPageFunctions::Decode),
// and the scripts built around any argument, which must stay one string literal.
//   ./build-fuzz/bin/fuzz_PageFunctionsFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "shell/PageFunctions.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    const CPageFunctions::SAnswer answer = CPageFunctions::Decode(json);
    CString text;
    if (CPageFunctions::AsText(answer, text))
        Check(answer.kind == CPageFunctions::SAnswer::EKind::Value);
    const CString argument(FuzzWideInput(data, size));
    const std::string call = CPageFunctions::CallScript(L"setValue", argument);
    // The argument is quoted: no line break of it reaches the script as one.
    Check(call.find('\n') == std::string::npos);
    static_cast<void>(CPageFunctions::ResultScript(argument));
    return 0;
}
