#pragma once

// Where this checkout and its build lie. The folders are named in one source file of the test
// support, not on every test file's command line, so a test file compiles the same in every
// checkout and a compiler cache can share it between them.

namespace vel::test {

const char* SourceFolder();      // the checkout
const char* TestDataFolder();    // tests/data of the checkout
const char* ProgramFolder();     // the build's bin/, where the programs under test lie
const char* BuildFolder();       // the build tree
const char* CmakeCommand();      // the cmake that configured the build
const char* TestPluginFolder();  // the build's test plug-ins

}  // namespace vel::test

#define VEL_SOURCE_DIR (::vel::test::SourceFolder())
#define VEL_TEST_DATA_DIR (::vel::test::TestDataFolder())
#define VEL_BIN_DIR (::vel::test::ProgramFolder())
#define VEL_BUILD_DIR (::vel::test::BuildFolder())
#define VEL_CMAKE_COMMAND (::vel::test::CmakeCommand())
#define VEL_TEST_PLUGIN_DIR (::vel::test::TestPluginFolder())
