/*
 * Carries what the command line asked for from Parse to the program's start, next to the usage
 * texts. Parse begins with a default object and overwrites only what an argument names, so an
 * option left out keeps the default from CTestServer::SOptions or from the fields below. The usage
 * texts are plain literals that Parse does not consult; a new option therefore has to be added
 * both there and in Parse. The same holds for the control paths they describe, which are served by
 * other code.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/TestServer.h"

// The options of the velmora-testserver program.
class CTestServerCommandLine
{
public:
    // The form of the command line, shown with an argument the program refuses.
    static constexpr const char* kSynopsis =
        "Usage: velmora-testserver [--port N] [--cert FILE --key FILE] [--data DIR] [--log FILE] [--control]\n"
        "                          [--compress] [--basic BASE64] [--state DIR] [--stand-ins DIR]\n"
        "       velmora-testserver --help\n";
    // What --help prints after the synopsis: every option and the fault switches.
    static constexpr const char* kOptions =
        "  --port N     port on 127.0.0.1; 0 (the default) takes any free port\n"
        "  --cert/--key serve HTTPS with this PEM certificate chain and key\n"
        "  --data DIR   fixture folder (default: testserver-data beside the program, else the\n"
        "               installed share/velmora-testserver/data, else the source tree's)\n"
        "  --log FILE   one line per request (default: stderr)\n"
        "  --control    offer the fault switches below, for tests\n"
        "  --compress   compress answers (gzip, brotli) for clients that accept it; off by default\n"
        "  --basic B64  the credential search answers want after \"Authorization: Basic \" (default: the program's)\n"
        "  --state DIR  keep the stores (tags, comments, ServiceCenter jobs, desk packages) in DIR: read at\n"
        "               start, written whole after each change; without it they live in memory only\n"
        "  --stand-ins DIR  also run the local reservation clients' stand-ins, each logging what it\n"
        "               received in DIR: the Sabre and Sabre Holidays TCP clients (standin-sabre.log,\n"
        "               standin-sabreholidays.log) and the JackPlus HTTP service (standin-jackplus.log);\n"
        "               their ports follow the car-rental partner's line, one line each:\n"
        "                 stand-in sabre on 127.0.0.1:<port> (tcp, log <file>)\n"
        "                 stand-in sabreholidays on 127.0.0.1:<port> (tcp, log <file>)\n"
        "                 stand-in jackplus at http://127.0.0.1:<port>/airob/ (http, log <file>)\n"
        "  --help       show this text and exit\n"
        "\n"
        "fault switches (with --control; fields in the query or as a form body):\n"
        "  POST /__control/fault    arms a fault for one path\n"
        "    path=P                 the request path, or * for every path without a fault of its own\n"
        "    kind=K                 delay        answer normally after delay_ms\n"
        "                           status500    500 instead of the answer\n"
        "                           truncated    half the announced body, then the connection closes\n"
        "                           garbage      200 with random bytes\n"
        "                           reset        the connection drops without an answer\n"
        "    count=N                spoil only the next N requests; 0 (the default) until cleared\n"
        "    delay_ms=MS            the pause of kind=delay (required there)\n"
        "    content_type=TYPE      the Content-Type of kind=garbage (default application/octet-stream)\n"
        "  DELETE /__control/fault[?path=P]   clears the fault of one path, or all of them\n"
        "  a search job has a path of its own: /vr-scripts/api/search.php#re (#ho #of #ow #lc2iff #reg)\n"
        "\n"
        "forced search answers (with --control):\n"
        "  POST /__control/search   kind=re|ho|of|ow|lc2iff|reg answer=canceled|error|huge|norecords\n"
        "                           [text=ERROR:...] [count=N]\n"
        "  DELETE /__control/search[?kind=K]  clears the forced answer of one job, or all of them\n"
        "\n"
        "refused saves (with --control):\n"
        "  POST /__control/settings answer=TEXT   every operator-set save answers TEXT (e.g. ERROR:0003#...)\n"
        "  DELETE /__control/settings             saves are answered normally again\n"
        "  POST /__control/comments refuse_add=TEXT   every comment add answers {\"error\": TEXT}; empty ends it\n";

    // Nothing, with `error` set, for arguments it cannot use.
    static std::optional<CTestServerCommandLine> Parse(const std::vector<std::string>& arguments, std::string& error);

    CTestServer::SOptions serverOptions;  // without the log sink
    // Kept as given and not opened by Parse, so a path that cannot be written shows up only when
    // the log is opened. An empty value after --log counts as no file.
    std::string logFile;                  // empty = stderr
    // Stands apart from serverOptions because CTestServer has no part in it; Parse does not check
    // that the folder exists.
    std::string standInsFolder;           // empty = no stand-ins of local clients
    // Look at this before the other fields, as they may be half filled when it is true. "--cert
    // a.pem --help" returns with a certificate but no key, a pair that CTestServer refuses with an
    // exception, and "--help --port 8080" leaves the port at 0.
    bool showHelp = false;                // --help: print the usage, serve nothing
};
