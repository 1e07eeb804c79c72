// Every result grid against the test server when a search goes wrong: an HTTP 500, a damaged
// answer (the server's random bytes under 200) and an empty result each show their own text and
// write their own log line with the kind, what happened, the time and the path without the
// session id. And a hostile answer with a 10 MB field fills the grid without the memory of the
// window running away.
#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "search/SearchStringIds.h"
#include "grids/ui/ResultGrids.h"
#include "grids/ui/StdGrid.h"
#include "platform/CodePage.h"
#include "search/ui/OfferDlgBar.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/gui/LoopWaits.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

struct SSearchKind
{
    int gridKind;
    ESearchKind serverKind;
    const char* logName;      // as the log line names the search
    const wchar_t* key;       // the parent row's key the grid is given
    const wchar_t* params;    // the bar's parameters
    const char* emptyAnswer;  // a result without rows, in the page's form
};

const SSearchKind kKinds[] = {
    {GridKind::Regions, ESearchKind::Regions, "regions", L"", L"&personen=25;25;", "0\n1\n0\n500\n0\n"},
    {GridKind::Hotels, ESearchKind::Hotels, "hotels", L"101", L"&personen=25;25;", "1\nPalma:5001\n0\n"},
    {GridKind::Offers, ESearchKind::Offers, "offers", L"1001002;Hotel Sol;11", L"&personen=25;25;", "0\n"},
    {GridKind::OutboundFlights, ESearchKind::OneWay, "one-way outbound", L"",
        L"&abflughafen=FRA;100&DLCRegion=PMI&personen=25;25;", "0\n"},
};

std::size_t ProcessRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6));
    }
    return 0;
}

class SearchFailures : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        CTestServer::SOptions options;
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            (void)line;
        };
        m_server = std::make_unique<CTestServer>(options);
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        m_bar->Hide();
        m_frame->SetSize(1100, 500);
    }

    void TearDown() override
    {
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
    }

    CStdGrid* MakeGrid(int kind)
    {
        CStdGrid* grid = CreateResultGrid(m_app.GridsContext(), kind, m_frame, m_bar);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        return grid;
    }

    std::size_t Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    void Search(CStdGrid& grid, const SSearchKind& kind)
    {
        const std::size_t before = Requests();
        grid.SetData(kind.key, kind.params);
        ASSERT_TRUE(RunLoopUntil([&] { return Requests() > before && !IsRequestRunning(); }, 10s));
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    std::string ApplicationLog() const
    {
        std::ifstream file(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::mutex m_mutex;
    std::size_t m_requests = 0;
    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
    COfferDlgBar* m_bar = nullptr;
};

TEST_F(SearchFailures, AServerErrorADamagedAnswerAndNoResultEachHaveTheirTextAndLogLine)
{
    struct SFault
    {
        const char* name;
        std::function<void(CTestServer&, CSearchEndpoints&, const SSearchKind&)> arm;
        CString text;         // what the agent reads
        std::string logWhat;  // what the log line says happened
    };
    const SFault faults[] = {
        {"HTTP 500",
            [](CTestServer& server, CSearchEndpoints&, const SSearchKind& kind) {
                server.Faults().Set(CSearchEndpoints::FaultKey(kind.serverKind), {EFaultKind::Status500, {}, 1});
            },
            RequestFailureText(REQUESTDONE_OTHER_ERROR, 500), ": HTTP 500 after "},
        {"damaged answer",
            [](CTestServer& server, CSearchEndpoints&, const SSearchKind& kind) {
                server.Faults().Set(CSearchEndpoints::FaultKey(kind.serverKind),
                    {EFaultKind::GarbageBody, {}, 1, "text/plain; charset=utf-8"});
            },
            UnreadableAnswerText(), ": unreadable answer \""},
        {"no result",
            [](CTestServer&, CSearchEndpoints& search, const SSearchKind& kind) {
                search.ForceAnswer(kind.serverKind, {EForcedAnswer::ErrorText, kind.emptyAnswer, 1});
            },
            LoadAppText(IDS_NO_OFFERS), ": no result after "},
    };
    std::set<std::wstring> texts;
    for (const SFault& fault : faults)
        texts.insert(fault.text.Std());
    ASSERT_EQ(texts.size(), 3u) << "the agent can tell the three apart";

    for (const SSearchKind& kind : kKinds) {
        CStdGrid* grid = MakeGrid(kind.gridKind);
        for (const SFault& fault : faults) {
            SCOPED_TRACE(std::string(kind.logName) + ": " + fault.name);
            m_shell.messages.clear();
            const std::size_t logBefore = ApplicationLog().size();
            fault.arm(*m_server, *m_search, kind);
            Search(*grid, kind);

            ASSERT_EQ(m_shell.messages.size(), 1u);
            EXPECT_EQ(m_shell.messages[0].text, fault.text) << WideToUtf8(m_shell.messages[0].text.Std());
            EXPECT_EQ(grid->Model().GetRowCount(), 0);

            const std::string added = ApplicationLog().substr(logBefore);
            const std::string expected = "Search " + std::string(kind.logName) + fault.logWhat;
            const std::size_t at = added.find(expected);
            ASSERT_NE(at, std::string::npos) << added;
            const std::string line = added.substr(at, added.find('\n', at) - at);
            EXPECT_NE(line.find(" ms - /vr-scripts/api/search.php?"), std::string::npos) << line;
            EXPECT_NE(line.find("SID=***"), std::string::npos) << line;
            const std::string sessionId = WideToUtf8(m_app.Agent().SessionId().Std());
            ASSERT_FALSE(sessionId.empty());
            EXPECT_EQ(line.find(sessionId), std::string::npos) << line;
        }
        m_frame->SetSizer(nullptr);
        grid->Destroy();
    }
}

TEST_F(SearchFailures, AHugeFieldIsCutAndTheGridStaysLight)
{
    const SSearchKind& hotels = kKinds[1];
    CStdGrid* grid = MakeGrid(hotels.gridKind);
    // A first search brings the grid, its fonts and the request service to their working size.
    Search(*grid, hotels);
    grid->Update();

    // One hotel whose name is 10 MB.
    const std::string huge(10'000'000, 'A');
    std::string answer =
        "1\nPalma:5001\n1\n" + huge + "\n1001\n\n\n\nPalma\n\n101\nPMI\n80\n0\n7\n499\n3;3;4;\n0\nTUI\nTUI;4;-;2\n";
    m_search->ForceAnswer(hotels.serverKind, {EForcedAnswer::ErrorText, std::move(answer), 1});
    const std::size_t rssBefore = ProcessRssKb();
    Search(*grid, hotels);
    // Paint it, and hover the name so that its tooltip is made.
    grid->Refresh();
    grid->Update();
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the grid was not painted";
    const std::size_t rssAfter = ProcessRssKb();

    ASSERT_EQ(grid->Model().GetRowCount(), 1);
    for (int col = 0; col <= grid->Model().GetColCount(); ++col) {
        EXPECT_LE(grid->Model().GetValue(1, col).GetLength(), GRID_MAX_CELL_TEXT) << col;
        EXPECT_LE(grid->Model().Cell(1, col).tooltip.GetLength(), 3 * GRID_MAX_CELL_TEXT) << col;
    }
    EXPECT_NE(ApplicationLog().find("Search hotels: 1 answer fields cut to 1000 characters"), std::string::npos)
        << ApplicationLog();
    // The grid took the answer over (10 MB, 40 MB as wide characters): no copy of it stays behind
    // as the request service's text, and receiving, reading, filling and painting it leave less
    // than 50 MB (painting the whole field took 1.3 GB; the answer kept until the next request
    // alone took 40 MB).
    EXPECT_TRUE(g_strResponse.IsEmpty()) << g_strResponse.GetLength();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers keep freed memory in quarantine and shadow every byte: RSS says nothing
    // about the program there.
    (void)rssBefore;
    (void)rssAfter;
#else
    EXPECT_LT(rssAfter - std::min(rssAfter, rssBefore), 50u * 1024u)
        << "RSS grew from " << rssBefore << " kB to " << rssAfter << " kB";
#endif
}

}  // namespace
