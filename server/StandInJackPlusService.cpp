/*
 * Runs an HTTP server on a loopback port of the system's choosing and keeps each call to its two
 * paths for the test to inspect. The constructor binds the port, then starts the thread that
 * listens. Handlers run on the server's threads, so the calls and the log pointer are shared under
 * m_mutex, while the status is atomic.
 */
#include "server/StandInJackPlusService.h"

#include <chrono>
#include <stdexcept>

#include "server/StandInLog.h"

CStandInJackPlusService::CStandInJackPlusService()
{
    auto record = [this](const httplib::Request& request, httplib::Response& response) { Record(request, response); };
    m_server.Get("/airob/fill", record);
    m_server.Post("/airob/filliris", record);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("stand-in JackPlus service: no port");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // The socket is bound and listens already; the thread only starts taking connections.
    for (int tries = 0; tries < 200 && !m_server.is_running(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

CStandInJackPlusService::~CStandInJackPlusService()
{
    // Ends listen_after_bind; without it the join below would not return.
    m_server.stop();
    m_thread.join();
}

std::string CStandInJackPlusService::BaseUri() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/airob/";
}

void CStandInJackPlusService::SetLog(std::shared_ptr<CStandInLog> log)
{
    std::lock_guard lock(m_mutex);
    m_log = std::move(log);
}

std::vector<CStandInJackPlusService::SCall> CStandInJackPlusService::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void CStandInJackPlusService::Record(const httplib::Request& request, httplib::Response& response)
{
    const std::size_t query = request.target.find('?');
    std::shared_ptr<CStandInLog> log;
    {
        std::lock_guard lock(m_mutex);
        // Stored before the answer goes out, so a client that has its reply finds the call in
        // Calls(). For "/airob/fill?a=1" the query is "a=1".
        m_calls.push_back({request.method, request.path,
            query == std::string::npos ? std::string() : request.target.substr(query + 1), request.body});
        log = m_log;
    }
    // Outside the lock, so a slow file does not hold up Calls().
    if (log != nullptr)
        log->Append(request.method + " " + request.target, request.body);
    response.status = m_status;
    response.set_content(m_status < 300 ? "OK" : "FAILED", "text/plain");
}
