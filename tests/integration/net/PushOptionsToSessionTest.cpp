// The session-option pusher: the list it keeps and the one request it sends.

#include "net/InternetSessionManager.h"
#include "net/PushOptionsToSession.h"
#include "platform/CodePage.h"

#include "NetTestSupport.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using nettest::CLoopbackServer;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

namespace {

// Checks the option list on its own first, then the request built from it against a loopback
// server. PushTo sends what BuildUrl composes from the pairs, and the handler stores a copy of the
// request and counts it under m_mutex. LastRequest and the counter are read under the same lock,
// because the handler runs on a server thread.
TEST(PushOptionsToSessionListTest, KeepsOnePairPerExactKeyInTheOrderOfFirstInsertion)
{
    CPushOptionsToSession options;
    options.SetOption(L"SID_Sort", L"price");
    options.SetOption(L"SID_Rows", 25);
    // Setting a key again replaces its value but keeps its place, so SID_Sort stays ahead of
    // SID_Rows. The lower-case sid_sort below is a different key and gets a pair of its own.
    options.SetOption(L"SID_Sort", L"name");
    options.SetOption(L"sid_sort", L"date");
    EXPECT_EQ(options.Options(), (Pairs{{L"SID_Sort", L"name"}, {L"SID_Rows", L"25"}, {L"sid_sort", L"date"}}));
}

class PushOptionsToSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = CLoopbackServer::Http();
        (*m_server)->Get("/littlejobs.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            m_request = request;
            response.set_content("{\"ok\":true}", "application/json");
        });
        m_server->Start();
    }

    httplib::Request LastRequest()
    {
        std::lock_guard lock(m_mutex);
        return m_request;
    }

    vel::test::TempHome m_home;
    std::unique_ptr<CLoopbackServer> m_server;
    std::mutex m_mutex;
    int m_requests = 0;
    httplib::Request m_request;
};

TEST_F(PushOptionsToSessionTest, SendsEveryPairEncodedSoThatTheServerGetsExactlyThem)
{
    CPushOptionsToSession options;
    options.SetOption(L"SID_Filter", L"a&b=c d");
    options.SetOption(L"SID_Ort", L"Köln");
    const CString endpoint(Utf8ToWide(m_server->Url("/littlejobs.php")));
    // In the value, & becomes %26, = becomes %3D, the blank %20 and ö its Windows-1252 byte %F6.
    // The brackets of the indexed names stay unescaped.
    EXPECT_EQ(options.BuildUrl(endpoint, L"S1", L"5.5.9.1937").Std(),
        endpoint.Std() +
            L"?SID=S1&job=saveOptions&VERSION=5.5.9.1937"
            L"&SIDkey[0]=SID_Filter&SIDvalue[0]=a%26b%3Dc%20d&SIDkey[1]=SID_Ort&SIDvalue[1]=K%F6ln");

    options.PushTo(endpoint, L"S1", L"5.5.9.1937");
    const httplib::Request request = LastRequest();
    EXPECT_EQ(request.get_param_value("job"), "saveOptions");
    EXPECT_EQ(request.get_param_value("SIDkey[0]"), "SID_Filter");
    EXPECT_EQ(request.get_param_value("SIDvalue[0]"), "a&b=c d") << "the value was split into further parameters";
    EXPECT_EQ(request.get_param_value("SIDvalue[1]"), "K\xF6ln") << "the value is sent in Windows-1252";
    // An unescaped & would have ended the value after "a" and made "b" a parameter of its own.
    EXPECT_FALSE(request.has_param("b"));
}

TEST_F(PushOptionsToSessionTest, AnEmptyListSendsNothing)
{
    CPushOptionsToSession options;
    options.PushTo(CString(Utf8ToWide(m_server->Url("/littlejobs.php"))), L"S1", L"5.5.9.1937");
    options.Push();
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_requests, 0);
}

}  // namespace
