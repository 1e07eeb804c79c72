#pragma once

// What the grid tests and the search benchmarks share to run requests against a loopback
// server: the global request service pointed at it over plain HTTP, and an agent of the German
// market logged in with the minimal login answer of the test data. Header only and free of
// GoogleTest, so that the benchmarks use it too.

#include <json/json.h>

#include <chrono>
#include <fstream>
#include <string>

#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "application/OfferViewApp.h"
#include "net/SslConnection.h"
#include "support/Patience.h"

namespace vel::test {

// The global request service sends over plain HTTP to a loopback server on `port`.
inline void UseLoopbackServer(int port)
{
    using namespace std::chrono_literals;
    SetRequestTransport(&g_sslConnection);
    g_sslConnection.SetSecure(false);
    g_sslConnection.m_strServerName = L"127.0.0.1";
    g_sslConnection.m_nPort = port;
    // A silence of the server this long is a time-out; the slower sanitizer builds wait longer.
    g_sslConnection.m_receiveTimeout = Patience(5s);
    g_strRequestBody.Empty();
}

// An agent of the German market logged in with customer number 4711 (the minimal login answer
// of the test data), session "SESSION42", sub-agency 7, searching under `searchUrl`.
inline void LogInGermanAgent(COfferViewApp& app, const CString& searchUrl)
{
    app.MutableProgram().m_strSearchUrl = searchUrl;
    std::ifstream file(std::string(VEL_SOURCE_DIR) + "/tests/data/login/minimal.json");
    Json::Value login;
    file >> login;
    login["country"] = "de";
    login["kid"] = 4711;
    login["sub_agency"]["id"] = 7;
    login["agency"]["id"] = 3;
    app.MutableAgent().m_session.ParseLoginJson(login);
    app.MutableAgent().SetSessionId(L"SESSION42");
    app.MutableAgent().m_nSubAgencyId = 7;
    app.MutableAgent().m_strCountry = L"DE";
}

}  // namespace vel::test
