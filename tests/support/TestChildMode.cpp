#include "support/TestChildMode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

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
    std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        words.emplace_back(all, start, end - start);
        start = end + 1;
    }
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

class ChildModeEnvironment : public testing::Environment
{
public:
    void SetUp() override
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
        testing::AddGlobalTestEnvironment(new ChildModeEnvironment);
    Modes()[name] = main;
    return true;
}

ChildProcess StartChildMode(std::string_view name, std::vector<std::string> arguments, ChildProcess::Options options)
{
    // Every test is selected, so that gtest sets its environments up; sharding and filters the
    // parent inherited could otherwise leave the child nothing to run.
    options.arguments = {"--gtest_filter=*", std::string(kArgumentsMarker)};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment.emplace_back(kModeVariable, std::string(name));
    options.environment.emplace_back("GTEST_FILTER", std::nullopt);
    options.environment.emplace_back("GTEST_SHARD_INDEX", std::nullopt);
    options.environment.emplace_back("GTEST_TOTAL_SHARDS", std::nullopt);
    return ChildProcess(ChildProcess::SelfPath(), std::move(options));
}

}  // namespace vel::test
