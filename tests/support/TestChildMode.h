#pragma once

// Lets a test program act as its own helper process, for tests that need a second process doing
// the same work at the same time (two writers of one database, a second instance of a program).
//
// In the test file:
//
//   VEL_TEST_CHILD_MODE(ProfileWriter) {          // `arguments`: what the parent passed
//     ...                                         // the child's work
//     return 0;                                   // the child's exit code
//   }
//
//   TEST(Profile, TwoWriters) {
//     vel::test::ChildProcess child = vel::test::StartChildMode("ProfileWriter", {"a", "b"});
//     EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 0);
//   }
//
// The child is the same test program, started with VEL_TEST_CHILD_MODE=<name> in its
// environment. A test event listener registered by the macro runs the mode when the test run
// starts, before any global test environment is set up and before any test, and ends the process
// with its exit code, so no test and no environment of the program runs in the child. A program
// holds all the test files of its folder: mode names are unique per folder (a second definition
// aborts the program). gtest_main's banner still goes to the child's stdout first; a mode that
// talks to its parent through stdout writes after it and the parent skips lines it does not
// expect.

#include <string>
#include <string_view>
#include <vector>

#include "support/ChildProcess.h"

namespace vel::test {

using ChildModeMain = int (*)(const std::vector<std::string>& arguments);

bool RegisterChildMode(const char* name, ChildModeMain main);

// Starts this test program in child mode `name` with `arguments`; `options` may add environment
// changes and pipes (its arguments are replaced).
ChildProcess StartChildMode(
    std::string_view name, std::vector<std::string> arguments = {}, ChildProcess::Options options = {});

}  // namespace vel::test

#define VEL_TEST_CHILD_MODE(name)                                                                                      \
    static int VelChildMode_##name(const std::vector<std::string>& arguments);                                         \
    [[maybe_unused]] static const bool kVelChildModeRegistered_##name =                                                \
        ::vel::test::RegisterChildMode(#name, &VelChildMode_##name);                                                   \
    static int VelChildMode_##name([[maybe_unused]] const std::vector<std::string>& arguments)
