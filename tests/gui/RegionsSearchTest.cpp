// The regions grid against the test server's own search endpoint and fixture, as velmain talks
// to it: the program's Basic authorisation, the search path of the grid, the fixture's regions
// named by the market's region table, sorting and a choice that reaches the bar; and the
// answers the server forces (an absurd count, a server error).
#include "grids/ui/GridView1.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "GridTestSupport.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "common/WindowMessageIds.h"
#include "common/DeploymentSettings.h"
#include "grids/ui/ResultGrids.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"
#include "search/RegionTable.h"
#include "search/ui/OfferDlgBar.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/gui/LoopWaits.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// This fixture runs the real search endpoints in the test process. Each line the server logs is
// stored and counts as one request, which is how a test knows that its search has arrived.
class RegionsSearch : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vel::test::LoadReferenceRegionTable("DE"));

        CTestServer::SOptions options;
        // The server calls this from its own side while the test reads the list, so every access
        // to m_targets takes the mutex.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_targets.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        // The endpoints are registered before the server starts, so no request can meet a server
        // without them. The search endpoints are kept because a test can force their next answer.
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        // The credential has to be in place before the first search, as the endpoint is used with
        // the program's Basic authorisation.
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");

        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        m_barMessages.Watch(m_bar);
        m_bar->Hide();
        m_grid = static_cast<CGridView1*>(CreateResultGrid(m_app.GridsContext(), GridKind::Regions, m_frame, m_bar));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
    }

    // Lets a request still under way finish, for at most 5 seconds, before the windows and the
    // server go.
    void TearDown() override
    {
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
    }

    std::size_t RequestCount()
    {
        std::lock_guard lock(m_mutex);
        return m_targets.size();
    }

    // Returns a copy, because the list may grow as soon as the lock is released. Without any
    // request the result is empty.
    std::string LastTarget()
    {
        std::lock_guard lock(m_mutex);
        return m_targets.empty() ? std::string() : m_targets.back();
    }

    void Search()
    {
        // Taken before the search starts, so that the wait cannot be satisfied by an earlier
        // request.
        const std::size_t before = RequestCount();
        m_grid->SetData(L"", L"&personen=25;25;");
        ASSERT_TRUE(RunLoopUntil([&] { return RequestCount() > before && !IsRequestRunning(); }));
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the answer was not handled";
    }

    // The mutex and the list are declared before the server and are therefore destroyed after it;
    // a line logged while the server shuts down still finds them alive.
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
    COfferDlgBar* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    CGridView1* m_grid = nullptr;
};

TEST_F(RegionsSearch, TheFixturesRegionsFillSortAndAChoiceGoesToTheBar)
{
    Search();
    EXPECT_NE(LastTarget().find("&uc=re"), std::string::npos) << LastTarget();
    const CGridModel& model = m_grid->Model();
    // The test needs several rows: the order of prices says little about one or two, and row 2 is
    // clicked later.
    ASSERT_GT(model.GetRowCount(), 3);
    std::set<std::wstring> names;
    for (int row = 1; row <= model.GetRowCount(); ++row) {
        const CString& name = model.GetValue(row, 1);
        EXPECT_FALSE(name.IsEmpty()) << "row " << row << " has a region the table does not name";
        // The expected name is looked up with the id in the hidden column 0, so the check ties
        // each name to its own row and not just to the table.
        EXPECT_EQ(name,
            CRegionTable::Global().GetRegionName(
                static_cast<int>(std::wcstol(model.GetValue(row, 0).GetString(), nullptr, 10)), L"654"));
        names.insert(name.GetString());
    }
    // The set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(model.GetRowCount())) << "one row per region";

    m_grid->SimulateClick(0, 4);  // the price header sorts by the plain price of column 8
    // The prices are compared as numbers, because as texts "1200" would come before "85".
    std::vector<int> prices;
    for (int row = 1; row <= model.GetRowCount(); ++row)
        prices.push_back(static_cast<int>(std::wcstol(model.GetValue(row, 8).GetString(), nullptr, 10)));
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end())) << "ascending by price";

    // The click comes after the sort, so row 2 is now the second cheapest region. The expected
    // text below is read from the same sorted model: id, destination and reference of that row.
    m_grid->SimulateClick(2, 2);
    ASSERT_TRUE(RunLoopUntil([&] {
        for (const auto& received : m_barMessages.Received())
            if (received.message == UM_REGIONCHOSEN)
                return true;
        return false;
    }));
    const CString expected = model.GetValue(2, 0) + L";" + model.GetValue(2, 2) + L";" + model.GetValue(2, 7);
    EXPECT_EQ(m_barMessages.Received().back().text, expected);
}

TEST_F(RegionsSearch, TheServersForcedAnswersShowAsRowsOrAsAnError)
{
    m_search->ForceAnswer(ESearchKind::Regions, {EForcedAnswer::HugeCount, "", 1});
    Search();
    // The rows follow the records that were sent; the announced count must neither create rows nor
    // reject the answer.
    EXPECT_EQ(m_grid->Model().GetRowCount(), 3) << "count 1000000000 with three records";

    m_search->ForceAnswer(ESearchKind::Regions, {EForcedAnswer::ErrorText, "ERROR:0002#Wartung", 1});
    Search();
    // The grid held three rows from the search before, so 0 shows that the error has emptied it.
    EXPECT_EQ(m_grid->Model().GetRowCount(), 0);
    ASSERT_FALSE(m_shell.messages.empty());
    // The message must carry the server's own text; what surrounds it is left open.
    EXPECT_NE(m_shell.messages.back().text.Find(L"ERROR:0002#Wartung"), -1) << m_shell.messages.back().text.GetString();
}

}  // namespace
