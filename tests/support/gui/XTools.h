#pragma once

// The X tools the gui tests drive windows and take pictures with (xdotool, ImageMagick's import).
//
// Header only, like the rest of the gui support.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace vel::test {

// Runs an X tool to its end: its output, or nothing when it cannot start, fails or hangs.
inline std::optional<std::string> RunTool(const std::string& program, std::vector<std::string> arguments,
    std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    try {
        ChildProcess tool(program, {.arguments = std::move(arguments), .captureStdout = true});
        std::string output = tool.ReadStdoutToEnd(patience);
        const std::optional<int> exitCode = tool.Wait(std::chrono::seconds(1));
        if (!exitCode || *exitCode != 0)
            return std::nullopt;
        return output;
    } catch (const std::runtime_error&) {
        return std::nullopt;  // the tool cannot be started
    }
}

// A picture of the whole screen as <name>.png in VEL_SCREENSHOT_DIR, for a person to look at;
// nothing when that is unset or import is missing.
inline void Screenshot(const std::string& name)
{
    const char* folder = std::getenv("VEL_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0' || !ChildProcess::FindInPath("import"))
        return;
    std::filesystem::create_directories(folder);
    RunTool("import", {"-window", "root", (std::filesystem::path(folder) / (name + ".png")).string()});
}

}  // namespace vel::test
