/*
 * Lets tests arm and clear faults over HTTP. One route leads to Handle, which sends POST to Arm
 * and DELETE to Clear; Arm stores a fault in the shared CFaultSwitch only after ParseFault has
 * accepted its fields, so a refused request changes nothing there.
 */
#include "server/FaultControl.h"

#include "server/ControlReplies.h"
#include "server/TestServer.h"

namespace { }  // namespace

void CFaultControl::Register(CTestServer& server)
{
    // The handler refers to the server's own switch, which must outlive the route.
    server.OnAny(kFaultPath, [&faults = server.Faults()](const httplib::Request& request, httplib::Response& response) {
        Handle(faults, request, response);
    });
}

void CFaultControl::Handle(CFaultSwitch& faults, const httplib::Request& request, httplib::Response& response)
{
    if (request.method == "POST") {
        Arm(faults, request, response);
    } else if (request.method == "DELETE") {
        Clear(faults, request, response);
    } else {
        ReplyControl(response, 405, "use POST to arm a fault, DELETE to clear");
    }
}

void CFaultControl::Arm(CFaultSwitch& faults, const httplib::Request& request, httplib::Response& response)
{
    std::string error;
    const auto fault = ParseFault(request, error);
    if (!fault) {
        ReplyControl(response, 400, error);
        return;
    }
    // The path is read again because SFault does not carry it. It may be a job key, whose # must
    // be sent as %23 in a query.
    faults.Set(request.get_param_value("path"), *fault);
    ReplyControl(response, 200, "armed");
}

void CFaultControl::Clear(CFaultSwitch& faults, const httplib::Request& request, httplib::Response& response)
{
    // An empty path field still counts as a path: it clears only that key, not all faults.
    if (request.has_param("path")) {
        faults.Clear(request.get_param_value("path"));
    } else {
        faults.ClearAll();
    }
    ReplyControl(response, 200, "cleared");
}

// Stops at the first bad field and names it in error; on success error is left untouched.
std::optional<SFault> CFaultControl::ParseFault(const httplib::Request& request, std::string& error)
{
    const std::string path = request.get_param_value("path");
    if (path.empty() || (path[0] != '/' && path != CFaultSwitch::kAnyPath)) {
        error = "path must start with '/' or be '*'";
        return std::nullopt;
    }
    const auto kind = CFaultSwitch::KindFromName(request.get_param_value("kind"));
    if (!kind) {
        error = "kind must be one of delay, status500, truncated, garbage, reset";
        return std::nullopt;
    }
    SFault fault;
    fault.kind = *kind;
    if (request.has_param("count")) {
        // "3x", "+3" and "2147483648" are refused, the last because it does not fit an int.
        const auto count = NonNegativeNumber(request.get_param_value("count"));
        if (!count) {
            error = "count must be a number >= 0";
            return std::nullopt;
        }
        fault.count = *count;
    }
    if (*kind == EFaultKind::Delay) {
        // A missing delay_ms reads as empty text and is refused, while 0 is accepted. Other kinds
        // ignore the field.
        const auto delay = NonNegativeNumber(request.get_param_value("delay_ms"));
        if (!delay) {
            error = "a delay needs delay_ms >= 0";
            return std::nullopt;
        }
        fault.delay = std::chrono::milliseconds(*delay);
    }
    if (request.has_param("content_type"))
        fault.contentType = request.get_param_value("content_type");
    return fault;
}
