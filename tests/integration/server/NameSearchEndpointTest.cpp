// The name search of the test server reached the way the type-ahead fields reach it: the query
// of CNameSearchQuery on the endpoint's path of the URL directory, sent on the suggestions' own
// channel with the program's Basic authorisation, its answer read by CNameSearchAnswer.
#include <chrono>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "common/WindowMessageIds.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"
#include "search/NameSearchAnswer.h"
#include "search/NameSearchChannel.h"
#include "search/NameSearchQuery.h"
#include "server/NameSearchEndpoints.h"
#include "server/SearchEndpoints.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"

namespace {

using namespace std::chrono_literals;

struct SReceived
{
    UINT message = 0;
    WPARAM kind = 0;
    SNameSearchReply reply;
};

class NameSearchEndpoint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vel::test::TestServerProcess::SOptions options;
        options.logFile = (m_home.Root() / "server.log").string();
        m_server = std::make_unique<vel::test::TestServerProcess>(options);
        m_server->Start();
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        SetRequestTransport(&g_sslConnection);
        g_sslConnection.SetSecure(false);
        g_sslConnection.m_strServerName = L"127.0.0.1";
        g_sslConnection.m_nPort = m_server->Port();
        g_sslConnection.m_receiveTimeout = 5s;
        ASSERT_TRUE(CUrlDirectory(true).GetPath(URLID_API_NAMESEARCH, m_path, L"DE", L"de"));
    }

    void TearDown() override
    {
        RequestThreadData(nullptr, false, false);
        CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s);
        SetRequestTransport(nullptr);
    }

    CString Url(const SNameSearchInput& input) const
    {
        return CNameSearchChannel::ConnectionRootUrl() + m_path +
            CNameSearchQuery::Build(input, [](const CString& code) { return code == L"PMI" || code == L"QQQ"; });
    }

    static SNameSearchInput Input(const CString& needle, bool places)
    {
        SNameSearchInput input;
        input.sessionId = L"0123456789abcdef0123456789abcdef";
        input.needle = needle;
        input.places = places;
        input.portText = L"654";
        return input;
    }

    // Sends and pumps until this channel's answer (or failure) arrives.
    SReceived Ask(const CString& url)
    {
        const size_t before = m_received.size();
        CNameSearchChannel::Instance().Send(url, m_target.GetSafeHwnd());
        EXPECT_TRUE(CMessageRouter::Global().PumpUntil([&] { return m_received.size() > before; }, 10s));
        return m_received.size() > before ? m_received.back() : SReceived{};
    }

    std::vector<SNameMatch> Matches(const SNameSearchInput& input)
    {
        const SReceived received = Ask(Url(input));
        EXPECT_EQ(received.message, UM_REQUESTDATA) << "code " << received.reply.code;
        return CNameSearchAnswer::Parse(received.reply.body).value_or(std::vector<SNameMatch>{});
    }

    std::string ServerLog() const
    {
        std::ifstream file(m_home.Root() / "server.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The server writes a request's log line after the answer has left: the log as soon as it
    // holds `text`, or after a few seconds without it.
    std::string ServerLogWith(const std::string& text) const
    {
        std::string log;
        vel::test::PollUntil([&] { return (log = ServerLog()).find(text) != std::string::npos; }, 5s);
        return log;
    }

    vel::test::TempHome m_home;
    std::unique_ptr<vel::test::TestServerProcess> m_server;
    CString m_path;
    std::vector<SReceived> m_received;
    CMessageTarget m_target{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == UM_REQUESTDATA || message == UM_REQUESTDONE)
            m_received.push_back({message, wParam, CMessagePayload::Get<SNameSearchReply>(lParam)});
        return 0;
    }};
};

TEST_F(NameSearchEndpoint, HotelsAndPlacesArriveAsTheDropDownReadsThem)
{
    EXPECT_EQ(m_path, CString(L"/vr-scripts/api/namesearch.php"));
    const std::vector<SNameMatch> hotels = Matches(Input(L"a", false));
    ASSERT_FALSE(hotels.empty());
    EXPECT_LE(hotels.size(), CNameSearchEndpoints::kMaxMatches);
    for (const SNameMatch& hotel : hotels) {
        EXPECT_TRUE(hotel.id.Std().starts_with(L"100")) << hotel.id.Std().size();
        CString name = hotel.name;
        name.MakeUpper();
        EXPECT_GE(name.Find(L"A"), 0);
        EXPECT_FALSE(hotel.detail.IsEmpty()) << "the hotel's place";
    }

    const std::vector<SNameMatch> places = Matches(Input(L"e", true));
    ASSERT_FALSE(places.empty());
    for (const SNameMatch& place : places)
        EXPECT_TRUE(place.id.Std().starts_with(L"50")) << "place ids are 500000 + 10 * region + position";

    EXPECT_TRUE(Matches(Input(L"zzzzqqq", false)).empty());
    const std::string log = ServerLogWith("GET /vr-scripts/api/namesearch.php");
    EXPECT_NE(log.find("GET /vr-scripts/api/namesearch.php"), std::string::npos) << log;
    EXPECT_NE(log.find("auth=Basic"), std::string::npos) << "the program's authorisation went along";
}

TEST_F(NameSearchEndpoint, ThePlaceAndTheAirportFiltersNarrowTheHotels)
{
    const std::vector<SNameMatch> places = Matches(Input(L"a", true));
    ASSERT_FALSE(places.empty());
    SNameSearchInput inPlace = Input(L"a", false);
    inPlace.pendingPlaceId = places.front().id;
    const std::vector<SNameMatch> hotels = Matches(inPlace);
    for (const SNameMatch& hotel : hotels)
        EXPECT_EQ(hotel.detail, places.front().name) << "only hotels of the chosen place";

    SNameSearchInput unknownAirport = Input(L"a", false);
    unknownAirport.destAirports = L"QQQ";  // a code the client knows but no region is served by
    EXPECT_TRUE(Matches(unknownAirport).empty());
    EXPECT_NE(ServerLogWith("filter_airports=QQQ").find("filter_airports=QQQ"), std::string::npos);
}

TEST_F(NameSearchEndpoint, WithoutTheProgramsAuthorisationTheFailureReachesTheWindow)
{
    SetBuiltInCredential(L"d3Jvbmc6d3Jvbmc=");
    const SReceived received = Ask(Url(Input(L"a", false)));
    EXPECT_EQ(received.message, UM_REQUESTDONE);
    EXPECT_EQ(received.kind, REQUESTDONE_OTHER_ERROR);
    EXPECT_EQ(received.reply.code, 401u);
}

TEST_F(NameSearchEndpoint, ANewerKeystrokeReplacesTheOlderSuggestionOnly)
{
    m_server->SetFault(CNameSearchEndpoints::kPath, {EFaultKind::Delay, 600ms, 1});
    CNameSearchChannel::Instance().Send(Url(Input(L"a", false)), m_target.GetSafeHwnd());
    std::this_thread::sleep_for(100ms);  // the older request is on its way (and held by the server)
    const SReceived newer = Ask(Url(Input(L"e", true)));
    EXPECT_EQ(newer.message, UM_REQUESTDATA);
    EXPECT_TRUE(CNameSearchChannel::Instance().IsCurrent(newer.reply.generation));
    CMessageRouter::Global().PumpUntil([] { return false; }, 900ms);
    ASSERT_EQ(m_received.size(), 1u) << "the older answer came late and was dropped";
    const auto places = CNameSearchAnswer::Parse(m_received.front().reply.body);
    ASSERT_TRUE(places && !places->empty());
    EXPECT_TRUE(places->front().id.Std().starts_with(L"50"));
}

TEST_F(NameSearchEndpoint, SuggestionsLeaveARunningSearchOfTheRequestServiceAlone)
{
    // A regions search held 500 ms by the server, for its own window.
    m_server->SetFault(CSearchEndpoints::FaultKey(ESearchKind::Regions), {EFaultKind::Delay, 500ms, 1});
    std::vector<UINT> searchMessages;
    CMessageTarget searchWindow([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == UM_REQUESTDATA || message == UM_REQUESTDONE)
            searchMessages.push_back(message == UM_REQUESTDONE && wParam == REQUESTDONE_CANCELLED ? 0 : message);
        return 0;
    });
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/vr-scripts/api/search.php?uc=re&port=654&country=DE&anzahl_treffer_seite=50");
    RequestThreadData(searchWindow.GetSafeHwnd(), true, false);
    std::this_thread::sleep_for(100ms);

    for (const wchar_t* typed : {L"S", L"So", L"Sol"})
        CNameSearchChannel::Instance().Send(Url(Input(typed, false)), m_target.GetSafeHwnd());
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !searchMessages.empty(); }, 10s));
    EXPECT_EQ(searchMessages, std::vector<UINT>{UM_REQUESTDATA}) << "the search was not cancelled (0 = cancelled)";
    CMessageRouter::Global().PumpUntil([&] { return !m_received.empty(); }, 5s);
    ASSERT_FALSE(m_received.empty());
    EXPECT_TRUE(CNameSearchChannel::Instance().IsCurrent(m_received.back().reply.generation));
}

}  // namespace
