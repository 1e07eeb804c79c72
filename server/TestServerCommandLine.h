#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/TestServer.h"

// The options of the velmora-testserver program.
class CTestServerCommandLine
{
public:
    static constexpr const char* kUsage =
        "usage: velmora-testserver [--port N] [--cert FILE --key FILE] [--data DIR] [--log FILE] [--control]\n"
        "  --port N     port on 127.0.0.1; 0 (the default) takes any free port\n"
        "  --cert/--key serve HTTPS with this PEM certificate chain and key\n"
        "  --data DIR   fixture folder (default: testserver-data beside the program, else the source tree's)\n"
        "  --log FILE   one line per request (default: stderr)\n"
        "  --control    offer /__control/fault for tests\n";

    // Nothing, with `error` set, for arguments it cannot use.
    static std::optional<CTestServerCommandLine> Parse(const std::vector<std::string>& arguments, std::string& error);

    CTestServer::SOptions serverOptions;  // without the log sink
    std::string logFile;                  // empty = stderr
};
