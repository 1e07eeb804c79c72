#include "support/TestChildMode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

#include "support/TestFiles.h"

namespace vel::test {

namespace {

constexpr const char* kModeVariable = "VEL_TEST_CHILD_MODE";
// Marks where the mode's own arguments begin on the command line, after gtest's flags.
constexpr std::string_view kArgumentsMarker = "--vel-child-arguments";

std::map<std::string, ChildModeMain>& Modes()
{
    static std::map<std::string, ChildModeMain> modes;
    return modes;
}

std::vector<std::string> ModeArguments()
{
    const std::vector<std::string> words = ReadFileLines("/proc/self/cmdline", '\0');
    std::vector<std::string> arguments;
    bool afterMarker = false;
    for (const std::string& word : words) {
        if (afterMarker)
            arguments.push_back(word);
        if (word == kArgumentsMarker)
            afterMarker = true;
    }
    return arguments;
}

// A listener, not a test environment: the program start comes before every environment's set-up,
// so the mode runs in the process as the parent left it, whatever environments the other test
// files of the program register (a shared temporary home, a wx application).
class ChildModeListener : public testing::EmptyTestEventListener
{
public:
    void OnTestProgramStart(const testing::UnitTest&) override
    {
        const char* name = std::getenv(kModeVariable);
        if (name == nullptr)
            return;
        auto mode = Modes().find(name);
        int exitCode = 127;
        if (mode == Modes().end()) {
            std::cerr << "unknown test child mode " << name << "\n";
        } else {
            exitCode = mode->second(ModeArguments());
        }
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        // gtest is in the middle of its run; its objects must not be torn down from here.
        std::_Exit(exitCode);
    }
};

}  // namespace

bool RegisterChildMode(const char* name, ChildModeMain main)
{
    if (Modes().empty())
        testing::UnitTest::GetInstance()->listeners().Append(new ChildModeListener);
    // The test files of a folder share one program, and so one table of modes.
    if (!Modes().emplace(name, main).second) {
        std::cerr << "test child mode " << name << " is defined twice in this program\n";
        std::abort();
    }
    return true;
}

ChildProcess StartChildMode(std::string_view name, std::vector<std::string> arguments, ChildProcess::Options options)
{
    // The mode runs at program start whatever is selected; the filter and sharding the parent
    // inherited are still dropped, so that the child's command line is the same from any test.
    options.arguments = {"--gtest_filter=*", std::string(kArgumentsMarker)};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment.emplace_back(kModeVariable, std::string(name));
    options.environment.emplace_back("GTEST_FILTER", std::nullopt);
    options.environment.emplace_back("GTEST_SHARD_INDEX", std::nullopt);
    options.environment.emplace_back("GTEST_TOTAL_SHARDS", std::nullopt);
    return ChildProcess(ChildProcess::SelfPath(), std::move(options));
}

}  // namespace vel::test
