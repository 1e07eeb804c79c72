#pragma once

#include <optional>
#include <string>

#include <httplib.h>

#include "server/FaultSwitch.h"

class CTestServer;

// The fault switch over HTTP, for tests that run the server as a program:
//   POST   /__control/fault  path=<p>&kind=<delay|status500|truncated|garbage|reset>
//                            [&count=<n>][&delay_ms=<ms>][&content_type=<type>]
//   DELETE /__control/fault[?path=<p>]   clears one path, or all without a path
// Fields may come in the query or as a form body.
class CFaultControl
{
public:
    static constexpr const char* kPathPrefix = "/__control/";
    static constexpr const char* kFaultPath = "/__control/fault";

    static void Register(CTestServer& server);

    // The fault the fields describe, or the reason they describe none.
    static std::optional<SFault> ParseFault(const httplib::Request& request, std::string& error);

private:
    static void Handle(CFaultSwitch& faults, const httplib::Request& request, httplib::Response& response);
    static void Arm(CFaultSwitch& faults, const httplib::Request& request, httplib::Response& response);
    static void Clear(CFaultSwitch& faults, const httplib::Request& request, httplib::Response& response);
};
