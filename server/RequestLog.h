#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <httplib.h>

// One line per request: time, method, path with query, status, bytes,
// duration, the User-Agent, and whether an Authorization header came (its
// value never shows). Values of parameters whose names look like secrets become "***",
// so that a log handed around with a bug report leaks no password or session.
// Bodies are never written; of a form post only its fields are, masked the
// same way and cut short. Of the headers the line names the address the
// request came in on, the scheme of an Authorization header ("auth=none"
// without one; never its value) and the User-Agent.
class CRequestLog
{
public:
    using Sink = std::function<void(const std::string& line)>;

    explicit CRequestLog(Sink sink);

    void Write(const httplib::Request& request, const httplib::Response& response, std::chrono::microseconds duration,
        const std::string& note);

    static std::string FormatLine(const httplib::Request& request, const httplib::Response& response,
        std::chrono::microseconds duration, const std::string& note);
    // " at <address> auth=<scheme|none> agent=\"...\"".
    static std::string HeaderSummary(const httplib::Request& request);
    static std::string MaskParameters(std::string_view encodedParameters);
    static bool IsSecretName(std::string_view encodedName);

private:
    std::mutex m_mutex;
    Sink m_sink;
};
