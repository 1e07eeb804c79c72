// The ANSI code page follows the agent's market: after a Polish login, option pushes, POST
// bodies and a proxy.ini written on a Polish Windows keep their Polish letters.
#include "application/OfferViewApp.h"
#include "net/PushOptionsToSession.h"
#include "net/SessionContext.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include "NetTestSupport.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace fs = std::filesystem;
using nettest::CLoopbackServer;

namespace {

// Each test logs in for a country with Login, which makes the application switch the process-wide
// ANSI code page, and then lets the real client code send or read text against a loopback server.
// The handlers run on server threads and record the raw target, the decoded query and the body
// under m_mutex, so a test takes the same lock before it looks at them. Expected values are
// written as bytes for what goes out and as wide text for what comes in. MarketProxyIniTest adds a
// current folder of its own and works on the global g_sslConnection.
class MarketCodePageTest : public ::testing::Test
{
protected:
    MarketCodePageTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_server = CLoopbackServer::Http();
        const auto record = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_target = request.target;
            m_query = request.params;
            m_body = request.body;
            response.set_content("{\"ok\":true}", "application/json");
        };
        (*m_server)->Get("/littlejobs.php", record);
        (*m_server)->Get("/ansi", [](const httplib::Request&, httplib::Response& response) {
            // "Łódź" in Windows-1250, sent without a charset: the answer is in the ANSI code page.
            response.set_content("\xA3\xF3"
                                 "d\x9F",
                "text/plain");
        });
        (*m_server)->Post("/form", record);
        m_server->Start();
    }
    ~MarketCodePageTest() override
    {
        // The code page outlives the fixture, so it goes back to Windows-1252; otherwise a test
        // after a Polish login would start with Windows-1250.
        SetAnsiCodePage(EAnsiCodePage::Windows1252);
        CProfile::Close();
    }

    void Login(const char* country)
    {
        // The stored login answer is used whole and only its country is replaced, so two logins in
        // one test differ in nothing but the market.
        Json::Value answer;
        std::ifstream(fs::path(VEL_TEST_DATA_DIR) / "login" / "complete.json") >> answer;
        answer["country"] = country;
        CSessionContext session;
        session.ParseLoginJson(answer);
        m_app.ApplyLoginData(answer, session);
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    std::unique_ptr<CLoopbackServer> m_server;
    std::mutex m_mutex;
    std::string m_target;
    httplib::Params m_query;
    std::string m_body;
};

TEST_F(MarketCodePageTest, APolishOptionPushArrivesInWindows1250)
{
    Login("pl");
    CPushOptionsToSession options;
    options.SetOption(L"SID_Ort", L"Łódź");
    options.SetOption(L"SID_Name", L"Zażółć");
    options.PushTo(CString(Utf8ToWide(m_server->Url("/littlejobs.php"))), L"S1", L"5.5.9.1937");

    std::lock_guard lock(m_mutex);
    // Ł, ó and ź are A3, F3 and 9F in Windows-1250 and go out percent-encoded, while d stays as it
    // is. The & on both sides pins the whole value, not just a part of it.
    EXPECT_NE(m_target.find("&SIDvalue[0]=%A3%F3d%9F&"), std::string::npos) << m_target;
    const auto value = [this](const char* name) {
        const auto found = m_query.find(name);
        return found == m_query.end() ? std::string("<missing>") : found->second;
    };
    // The literal is in two parts because a hex escape takes in every hex digit after it: \xF3d
    // would be read as one escape.
    EXPECT_EQ(value("SIDvalue[0]"),
        "\xA3\xF3"
        "d\x9F");
    EXPECT_EQ(value("SIDvalue[1]"), "Za\xBF\xF3\xB3\xE6");
}

TEST_F(MarketCodePageTest, AfterAGermanLoginTheSamePushIsWindows1252)
{
    // The Polish login comes first so that the German one has to switch the code page back; alone
    // it could pass on the default.
    Login("pl");
    Login("de");
    CPushOptionsToSession options;
    options.SetOption(L"SID_Ort", L"Köln Łódź");
    options.PushTo(CString(Utf8ToWide(m_server->Url("/littlejobs.php"))), L"S1", L"5.5.9.1937");
    std::lock_guard lock(m_mutex);
    // Windows-1252 has ö (F6) and ó (F3) but neither Ł nor ź, so those two become question marks.
    EXPECT_EQ(m_query.find("SIDvalue[0]")->second,
        "K\xF6ln ?\xF3"
        "d?");
}

TEST_F(MarketCodePageTest, APolishPostBodyKeepsItsLetters)
{
    Login("pl");
    CSslConnection connection;
    connection.SetSecure(false);
    connection.m_strServerName = L"127.0.0.1";
    connection.m_nPort = m_server->Port();
    connection.SetRequestPath(L"/form");
    ASSERT_TRUE(connection.Connect());
    ASSERT_TRUE(connection.SendHttpRequest(L"POST", L"miasto=Łódź")) << connection.GetLastErrorText();
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_body,
        "miasto=\xA3\xF3"
        "d\x9F");
}

TEST_F(MarketCodePageTest, AnAnswerWithoutCharsetIsReadInTheCodePageOfTheMarketOfTheLatestLogin)
{
    const auto fetch = [this] {
        CSslConnection connection;
        connection.SetSecure(false);
        connection.m_strServerName = L"127.0.0.1";
        connection.m_nPort = m_server->Port();
        connection.SetRequestPath(L"/ansi");
        EXPECT_TRUE(connection.Connect());
        EXPECT_TRUE(connection.SendHttpRequest(L"GET", L"")) << connection.GetLastErrorText();
        std::wstring answer;
        connection.ReadResponse(answer);
        return answer;
    };
    Login("de");
    // Read as Windows-1252, the same four bytes A3 F3 64 9F are £, ó, d and Ÿ.
    EXPECT_EQ(fetch(), L"\u00A3\u00F3d\u0178");
    Login("pl");
    EXPECT_EQ(fetch(), L"Łódź") << "the decoder follows a change of the code page";
}

class MarketProxyIniTest : public MarketCodePageTest
{
protected:
    MarketProxyIniTest()
    {
        m_previousFolder = fs::current_path();
        fs::create_directories(m_home.Root() / "work");
        fs::current_path(m_home.Root() / "work");  // proxy.ini is read from the current folder
    }
    ~MarketProxyIniTest() override
    {
        // The current folder lies inside m_home, so it is left before the base class destroys
        // that. The credentials belong to the global connection and would otherwise reach later
        // tests.
        fs::current_path(m_previousFolder);
        g_sslConnection.m_strProxyUserName.clear();
        g_sslConnection.m_strProxyPassword.clear();
    }

    static void WriteProxyIni(const std::string& bytes) { std::ofstream("proxy.ini", std::ios::binary) << bytes; }

    fs::path m_previousFolder;
};

TEST_F(MarketProxyIniTest, AFileFromAPolishWindowsIsReadAgainInItsCodePage)
{
    WriteProxyIni("proxy_user:ewa.nowak\r\nproxy_pw:has\xB3o-\xBF\r\n");
    ASSERT_TRUE(g_sslConnection.ReadProxyIni());
    EXPECT_EQ(g_sslConnection.m_strProxyPassword, L"has³o-¿") << "before the login: Windows-1252";
    // ReadProxyIni is not called again: the login alone must turn B3 from ³ into ł and BF from ¿
    // into ż.
    Login("pl");
    EXPECT_EQ(g_sslConnection.m_strProxyUserName, L"ewa.nowak");
    EXPECT_EQ(g_sslConnection.m_strProxyPassword, L"hasło-ż");
    EXPECT_EQ(WideToAnsi(g_sslConnection.m_strProxyPassword), "has\xB3o-\xBF") << "the file's bytes go out again";
}

TEST_F(MarketProxyIniTest, AUtf8FileIsReadAsUtf8WhateverTheMarket)
{
    WriteProxyIni("proxy_user:ewa\nproxy_pw:has\xC5\x82o\n");
    ASSERT_TRUE(g_sslConnection.ReadProxyIni());
    EXPECT_EQ(g_sslConnection.m_strProxyPassword, L"hasło");
    Login("pl");
    EXPECT_EQ(g_sslConnection.m_strProxyPassword, L"hasło");
    // The file held ł as the two bytes C5 82; after the Polish login it goes out as the single
    // Windows-1250 byte B3.
    EXPECT_EQ(WideToAnsi(g_sslConnection.m_strProxyPassword), "has\xB3o");
}

}  // namespace
