#pragma once

// The whole test server in the test's own process, every endpoint registered, with its request
// log kept in memory, and clients for it. A fixture takes it beside its ::testing::Test base and
// calls StartServer from its SetUp.
//
// Header only; for tests that link the test server's library.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Endpoints.h"
#include "server/TestServer.h"

namespace vel::test {

class ServerWithLog
{
protected:
    void StartServer()
    {
        CTestServer::SOptions options;
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        RegisterAllEndpoints(*m_server);
        m_server->Start();
    }

    // The request log's lines so far.
    std::vector<std::string> Log() const
    {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    // A client of the server at `baseUrl` (the server's own address unless given), patient for
    // `readTimeout` per answer.
    std::unique_ptr<httplib::Client> Client(
        const std::string& baseUrl, std::chrono::seconds readTimeout = std::chrono::seconds(10)) const
    {
        auto client = std::make_unique<httplib::Client>(baseUrl);
        client->set_read_timeout(readTimeout);
        return client;
    }
    std::unique_ptr<httplib::Client> Client(std::chrono::seconds readTimeout = std::chrono::seconds(10)) const
    {
        return Client(m_server->BaseUrl(), readTimeout);
    }

    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    // Last, so that it goes first: its workers may still write a request's log line into the log
    // above while the server stops.
    std::unique_ptr<CTestServer> m_server;
};

}  // namespace vel::test
