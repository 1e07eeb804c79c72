/*
 * Turns the program's arguments into a filled CTestServerCommandLine, or into nothing plus an
 * error text. One pass from left to right handles the bare switches first and takes everything
 * else as a name followed by its value. Parsing only stores what it reads: no file is opened and
 * no port is bound here.
 */
#include "server/TestServerCommandLine.h"

#include <charconv>

namespace {

// from_chars skips no blanks and stops at the first character that is no digit, so comparing `end`
// refuses "80x". "70000" fits an int and fails on the range; "0" passes.
std::optional<int> PortNumber(const std::string& text)
{
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace

// A repeated option overwrites its earlier value. `error` is written only when nothing is
// returned, so callers must test the result, not the text.
std::optional<CTestServerCommandLine> CTestServerCommandLine::Parse(
    const std::vector<std::string>& arguments, std::string& error)
{
    CTestServerCommandLine commandLine;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Returns at once, so later arguments and the certificate check at the end are skipped.
        if (name == "--help" || name == "-h") {
            commandLine.showHelp = true;
            return commandLine;
        }
        if (name == "--control") {
            commandLine.serverOptions.control = true;
            continue;
        }
        if (name == "--compress") {
            commandLine.serverOptions.compression = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        // Taking the value also steps past it. It may look like an option itself: "--log --help"
        // logs to a file named "--help".
        const std::string& value = arguments[++i];
        if (name == "--port") {
            const auto port = PortNumber(value);
            if (!port) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            commandLine.serverOptions.port = *port;
        } else if (name == "--cert") {
            commandLine.serverOptions.certFile = value;
        } else if (name == "--key") {
            commandLine.serverOptions.keyFile = value;
        } else if (name == "--data") {
            commandLine.serverOptions.dataDir = value;
        } else if (name == "--basic") {
            commandLine.serverOptions.basicCredential = value;
        } else if (name == "--log") {
            commandLine.logFile = value;
        } else if (name == "--state") {
            commandLine.serverOptions.stateDir = value;
        } else if (name == "--stand-ins") {
            commandLine.standInsFolder = value;
        } else {
            error = "unknown argument " + name;
            return std::nullopt;
        }
    }
    // Checked after the loop because the two may come in either order.
    if (commandLine.serverOptions.certFile.empty() != commandLine.serverOptions.keyFile.empty()) {
        error = "--cert and --key go together";
        return std::nullopt;
    }
    return commandLine;
}
