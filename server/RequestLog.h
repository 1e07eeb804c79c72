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
// same way and cut short.
class CRequestLog
{
public:
    using Sink = std::function<void(const std::string& line)>;

    explicit CRequestLog(Sink sink);

    void Write(const httplib::Request& request, const httplib::Response& response, std::chrono::microseconds duration,
        const std::string& note);

    static std::string FormatLine(const httplib::Request& request, const httplib::Response& response,
        std::chrono::microseconds duration, const std::string& note);
    static std::string MaskParameters(std::string_view encodedParameters);
    static bool IsSecretName(std::string_view encodedName);

private:
    std::mutex m_mutex;
    Sink m_sink;
};
