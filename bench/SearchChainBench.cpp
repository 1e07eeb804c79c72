// The search chain regions -> hotels -> offers as the agent waits for it: a choice in one grid to
// the next grid's rows, against the in-process test server with the search endpoints the server
// program registers (its own fixture, Basic authorisation), under a display
// (xvfb-run -a build/bin/bench_SearchChainBench):
//   BM_BareOffersGet        libcurl GET of the very URL the offers grid sent, with the same Basic
//                           header, on one easy handle kept alive: what the server and the
//                           loopback cost (the baseline)
//   BM_BareHotelsGet        the same for the hotels grid's URL (the baseline of the hotels click)
//   BM_ClickToFilledGrid/hotels
//                           the choice of a region (the hotels grid's SetData as the search bar
//                           calls it) until the hotels grid holds all the region's hotels
//   BM_ClickToFilledGrid/offers
//                           the choice of a hotel until the offers grid holds the offers the
//                           fixture passes for the grid's question (the fixture is asked for 200
//                           offers per hotel here, a whole page; the question's criteria pass
//                           most of them)
// Both grids are the real ones of CreateResultGrid, in a shown frame with their search bar; the
// request goes through the global request service and its transport, the answer is read and
// the rows filled by the grid's own code.
// Goal: a region's hotels in the grid within 15 ms and a hotel's 200 offers within 30 ms of the
// click on this loopback (well under the tenth of a second an agent still takes as at once);
// x_bare tells how much of it is the client's (the request thread's hand-over, the reading of
// the answer, the fill of the model) rather than the server's and the loopback's.
// Counters: ms_per_click (milliseconds per click or GET), rows (rows in the grid after a click,
// the same grid's rows for a GET) and, for a click, x_bare: its time over its bare GET's in the
// same run (run the baselines too; a ratio of two runs means little on a busy machine).
#include "support/BareGet.h"
#include "support/LoopbackAgent.h"
#include "support/WxBenchApp.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "application/OfferViewApp.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/ResultGrids.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "search/RegionTable.h"
#include "search/SearchResultGrid.h"
#include "search/ui/OfferDlgBar.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/SearchFilter.h"
#include "server/TestServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <json/json.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int kOfferRows = 200;
constexpr const char* kMarket = "DE";
constexpr int kPort = 654;
const CString kParams = L"&personen=25;25;";

// The main frame as the search bar sees it: the two grids of the chain.
class CChainFrame : public ISearchBarFrame
{
public:
    ISearchResultGrid* GetResultGrid(int kind) override
    {
        if (kind == GridKind::Hotels)
            return hotels;
        return kind == GridKind::Offers ? offers : nullptr;
    }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }

    CGridView2* hotels = nullptr;
    CGridView3* offers = nullptr;
};

// One click of the chain: the grid, the key its SetData gets and the rows it must then hold.
struct SClick
{
    CStdGrid* grid = nullptr;
    CString key;
    int rows = 0;
    std::string url;  // what the grid sent, for the bare GET
};

// An agent of the German market logged in against the test server, the search bar and the
// hotels and offers grids in a shown frame: made once.
struct SChainSetup
{
    SChainSetup()
    {
        if (!StartBenchWxApp())
            return;
        pump = std::make_unique<CWxMessagePump>();
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        const char* home = std::getenv("HOME");
        CProfile::OpenFile(std::filesystem::path(home != nullptr ? home : ".") / "bench-profile.sqlite");
        if (!LoadRegionTable())
            return;
        StartServer();
        LogIn();
        MakeWindows();
        ChooseKeys();
        ready = Click(hotels) && Click(offers) && !hotels.url.empty() && !offers.url.empty();
    }

    ~SChainSetup()
    {
        RequestThreadData(nullptr, false, false);
        RunBenchLoopUntil([] { return !IsRequestRunning(); }, 5s);
    }

    // The market's region table, as the login loads it.
    static bool LoadRegionTable()
    {
        std::ifstream table(std::string(VEL_SOURCE_DIR) + "/server/data/reference/regions-" + kMarket + ".txt");
        std::stringstream text;
        text << table.rdbuf();
        return CRegionTable::Global().Load(CString(Utf8ToWide(text.str()).c_str()));
    }

    void StartServer()
    {
        search = RegisterSearchEndpoints(server, RegisterInventoryEndpoints(server));
        // The same endpoints, and the target of each request kept for the bare GETs.
        server.OnGet(CSearchEndpoints::kPath, [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(targetMutex);
                lastTarget = request.target;
            }
            NoteOfferRows(request);
            search->Handle(request, response);
        });
        server.Start();
        vel::test::UseLoopbackServer(server.Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
    }

    void LogIn() { vel::test::LogInGermanAgent(app, L"/vr-scripts/api/search.php?VERSION=5"); }

    void MakeWindows()
    {
        window = new wxFrame(nullptr, wxID_ANY, "search chain bench", wxPoint(0, 0), wxSize(1200, 900));
        bar = new COfferDlgBar(window, app.SearchContext(), 352);
        bar->Hide();
        bar->SetPort(kPort);
        bar->SetFrame(&frame);
        frame.hotels = static_cast<CGridView2*>(CreateResultGrid(app.GridsContext(), GridKind::Hotels, window, bar));
        frame.offers = static_cast<CGridView3*>(CreateResultGrid(app.GridsContext(), GridKind::Offers, window, bar));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(frame.hotels, 1, wxEXPAND);
        sizer->Add(frame.offers, 1, wxEXPAND);
        window->SetSizer(sizer);
        window->Show();
        window->Layout();
        RunBenchLoopUntil([] { return false; }, 100ms);
    }

    // The hotels click chooses the region with the most hotels; the offers click the first
    // hotel of the region with the fewest (each offers answer makes up its region's hotels, so
    // a small region keeps the server's share small).
    void ChooseKeys()
    {
        const std::string travelType = std::to_string(kPort);
        const std::vector<SSearchRegion> regions = search->Fixture().Regions(kMarket, travelType);
        if (regions.empty())
            return;
        const auto [fewest, most] = std::minmax_element(regions.begin(), regions.end(),
            [](const SSearchRegion& a, const SSearchRegion& b) { return a.hotelCount < b.hotelCount; });
        hotels = {frame.hotels, CString(std::to_wstring(most->regionId).c_str()),
            static_cast<int>(search->Fixture().Hotels(kMarket, travelType, most->regionId).size()), {}};
        const SSearchHotel hotel = search->Fixture().Hotels(kMarket, travelType, fewest->regionId).front();
        offersIff = hotel.iff;
        offers = {
            frame.offers, CString(Utf8ToWide(std::to_string(hotel.iff) + ";" + hotel.name).c_str()), kOfferRows, {}};
        bar->State().strSelectedHotel = offers.key;
    }

    // Only the offers need whole pages; the hotels and regions stay as cheap as the fixture makes
    // them.
    void UseFullOfferPages(bool full) { search->SetMinimumOffersPerHotel(full ? kOfferRows : 0); }

    // One choice: the grid empties (not timed by the callers), its request goes out, and the
    // loop runs until the answer is in its rows.
    bool Click(SClick& click)
    {
        UseFullOfferPages(&click == &offers);
        click.grid->Model().SetRowCount(0);
        // Before the request goes out: the server may note the offers question, on its own
        // thread, before SetData returns.
        offerRows = -1;
        click.grid->SetData(click.key, kParams);
        const bool filled = RunBenchLoopUntil(
            [this, &click] { return !IsRequestRunning() && click.grid->Model().GetRowCount() == RowsOf(click); }, 10s);
        click.rows = RowsOf(click);
        if (click.url.empty())
            click.url = server.BaseUrl() + LastTarget();
        return filled;
    }

    // The offers the fixture gives the offers question of the chosen hotel, as many as the page
    // takes: what the offers grid must then hold (the question's criteria may pass fewer than
    // the hotel has).
    void NoteOfferRows(const httplib::Request& request)
    {
        if (request.get_param_value("IFF") != std::to_string(offersIff))
            return;
        const std::size_t passing =
            search->Fixture()
                .Offers(kMarket, std::to_string(kPort), offersIff, CSearchFilter::FromParameters(request.params))
                .size();
        const std::string page = request.get_param_value("anzahl_treffer_seite");
        const std::size_t pageSize = page.empty() ? static_cast<std::size_t>(kOfferRows) : std::stoul(page);
        offerRows = static_cast<int>(std::min(passing, pageSize));
    }

    // What a click's grid must hold once its answer is read.
    int RowsOf(const SClick& click) const { return &click == &offers ? offerRows.load() : click.rows; }

    std::string LastTarget()
    {
        std::lock_guard lock(targetMutex);
        return lastTarget;
    }

    static std::string Narrow(const CString& ascii)
    {
        std::string text;
        for (const wchar_t c : ascii.Std())
            text += static_cast<char>(c);
        return text;
    }

    bool ready = false;
    std::unique_ptr<CWxMessagePump> pump;
    COfferViewApp app;
    // Before the server: its handler uses them until the server has stopped.
    std::mutex targetMutex;
    std::string lastTarget;
    int offersIff = 0;
    std::atomic<int> offerRows{-1};  // -1 until the server has the offers question
    std::shared_ptr<CSearchEndpoints> search;
    CTestServer server;
    CChainFrame frame;
    wxFrame* window = nullptr;
    COfferDlgBar* bar = nullptr;
    SClick hotels;
    SClick offers;
};

SChainSetup& Setup()
{
    static SChainSetup setup;
    return setup;
}

std::map<int, double> g_bareMilliseconds;  // by grid kind

SClick& ClickOf(SChainSetup& setup, int kind)
{
    return kind == GridKind::Offers ? setup.offers : setup.hotels;
}

void BareGet(benchmark::State& state, int kind)
{
    SChainSetup& setup = Setup();
    if (!setup.ready) {
        state.SkipWithError("no display, or a grid was not filled");
        return;
    }
    SClick& click = ClickOf(setup, kind);
    setup.UseFullOfferPages(kind == GridKind::Offers);
    const double milliseconds =
        vel::bench::RunBareGets(state, click.url, SChainSetup::Narrow(GetBuiltInAuthorizationHeader()));
    if (state.iterations() == 0)
        return;
    g_bareMilliseconds[kind] = milliseconds;
    state.counters["ms_per_click"] = g_bareMilliseconds[kind];
    state.counters["rows"] = click.rows;
}

void BM_BareOffersGet(benchmark::State& state)
{
    BareGet(state, GridKind::Offers);
}
BENCHMARK(BM_BareOffersGet)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareHotelsGet(benchmark::State& state)
{
    BareGet(state, GridKind::Hotels);
}
BENCHMARK(BM_BareHotelsGet)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ClickToFilledGrid(benchmark::State& state, int kind)
{
    SChainSetup& setup = Setup();
    if (!setup.ready) {
        state.SkipWithError("no display, or a grid was not filled");
        return;
    }
    SClick& click = ClickOf(setup, kind);
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        click.grid->Model().SetRowCount(0);
        const auto start = std::chrono::steady_clock::now();
        if (!setup.Click(click)) {
            state.SkipWithError("the grid was not filled");
            break;
        }
        const std::chrono::duration<double, std::milli> one = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(one.count() / 1000.0);
        spent += one;
    }
    if (state.iterations() == 0)
        return;
    const double milliseconds = spent.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_click"] = milliseconds;
    state.counters["rows"] = click.grid->Model().GetRowCount();
    if (g_bareMilliseconds[kind] > 0)
        state.counters["x_bare"] = milliseconds / g_bareMilliseconds[kind];
}
// Manual time: the emptying of the grid between clicks is not the agent's wait.
BENCHMARK_CAPTURE(BM_ClickToFilledGrid, hotels, GridKind::Hotels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToFilledGrid, offers, GridKind::Offers)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
