#include "support/BuildPaths.h"

// The folders come from the build as this file's own definitions (tests/CMakeLists.txt).

namespace vel::test {

const char* SourceFolder()
{
    return VEL_BUILD_PATH_SOURCE;
}

const char* TestDataFolder()
{
    return VEL_BUILD_PATH_TEST_DATA;
}

const char* ProgramFolder()
{
    return VEL_BUILD_PATH_PROGRAMS;
}

const char* BuildFolder()
{
    return VEL_BUILD_PATH_BUILD;
}

const char* CmakeCommand()
{
    return VEL_BUILD_PATH_CMAKE;
}

const char* TestPluginFolder()
{
    return VEL_BUILD_PATH_TEST_PLUGINS;
}

}  // namespace vel::test
