#pragma once

// A stand-in for the JackPlus local HTTP client service: GET <base>fill?<record> and form POST
// <base>filliris on the loopback, each recorded and answered with the status the test sets.

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CStandInLog;

class CStandInJackPlusService
{
public:
    struct SCall
    {
        std::string method;
        std::string path;
        std::string query;  // as sent, still percent-encoded
        std::string body;
    };

    CStandInJackPlusService();
    ~CStandInJackPlusService();
    CStandInJackPlusService(const CStandInJackPlusService&) = delete;
    CStandInJackPlusService& operator=(const CStandInJackPlusService&) = delete;

    // "http://127.0.0.1:<port>/airob/"
    std::string BaseUri() const;
    void SetStatus(int status) { m_status = status; }
    // Every call from now on is also appended to `log`: method and target, then the body.
    void SetLog(std::shared_ptr<CStandInLog> log);
    std::vector<SCall> Calls() const;

private:
    void Record(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    int m_port = 0;
    std::atomic<int> m_status{200};
    mutable std::mutex m_mutex;
    std::vector<SCall> m_calls;
    std::shared_ptr<CStandInLog> m_log;
    std::thread m_thread;
};
