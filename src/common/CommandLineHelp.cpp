/*
 * Answers a lone help or version argument on the given stream; a second argument, as in "--version
 * --help", leaves the stream untouched and yields no value.
 */
#include "common/CommandLineHelp.h"

std::optional<int> AnswerHelpOrVersion(std::string_view program, std::string_view version, std::string_view usage,
    const std::vector<std::string>& arguments, std::ostream& out)
{
    if (arguments.size() != 1)
        return std::nullopt;
    if (arguments.front() == "--help") {
        out << usage;
        return 0;
    }
    if (arguments.front() == "--version") {
        out << program << ' ' << version << '\n';
        return 0;
    }
    return std::nullopt;
}
