#pragma once

// The answers of the programs to "--help" and "--version" (also what their manual pages are
// made from): given before anything else starts, so that they need no display and touch no file.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// When `arguments` are exactly "--help" or "--version", writes `usage` or "<program> <version>"
// to `out` and returns the exit code 0; otherwise nothing.
std::optional<int> AnswerHelpOrVersion(std::string_view program, std::string_view version, std::string_view usage,
    const std::vector<std::string>& arguments, std::ostream& out);
