// The starter's rewrite of its own protocol in an argument: only the four spellings of
// "KLVelmo://" become "velmora://", and a text without any of them stays as it is.
//   ./build-fuzz/bin/fuzz_StarterProtocolFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "starter/StarterApp.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool HasOldPrefix(const std::string& text)
{
    for (const char* prefix : {"KLVelmo://", "klvelmo://", "klVelmo://", "KLVELMO://"}) {
        if (text.find(prefix) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string argument(reinterpret_cast<const char*>(data), size);
    const std::string rewritten = CStarterApp::RewriteProtocolPrefix(argument);
    if (!HasOldPrefix(argument))
        Check(rewritten == argument);
    Check(rewritten.size() <= argument.size());
    return 0;
}
