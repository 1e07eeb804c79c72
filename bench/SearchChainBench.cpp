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
//   BM_BareBigGet/hotels, BM_BareBigGet/offers, BM_BigClickToFilledGrid/hotels|offers
//                           the same for big result lists: the grids' page size and the
//                           fixture's hotels per region or offers per hotel raised to 10,000
//                           hotels and 20,000 offers; the server answers each big question from
//                           the answer it made the first time, so that neither the click nor
//                           its bare GET times the fixture's making up of the rows (goal: fill
//                           linear, ms_per_1000_rows as the small pages')
//   BM_BigGridSort/<list>_<column>
//                           on that filled grid, a header click (the grid's own OnCellClick:
//                           sort, the chosen row found again, the redraw asked for) and the one
//                           repaint after it (Update), against a plain stable sort of the same
//                           keys read once and a repaint of the grid as it stands (Refresh,
//                           Update), in the same iteration: x_plain_painted = (click + its
//                           repaint) / (plain sort + plain repaint), goal <= 3; x_plain = click /
//                           plain sort, the sorts alone
//   BM_BigGridPageDown/<list>
//                           page-down frames of that grid against wx's bare virtual grid with the
//                           same texts and column widths, alternated: x_bare (medians); goal
//                           <= 1.2
// Both grids are the real ones of CreateResultGrid, in a shown frame with their search bar; the
// request goes through the global request service and its transport, the answer is read and
// the rows filled by the grid's own code.
// Goal: a region's hotels and a hotel's 200 offers in the grid within 5 ms of their bare GET on
// this loopback (ms_over_bare): what the client adds (the request thread's hand-over, the
// reading of the answer, the fill of the model) beyond the server's and the loopback's part.
// Counters: ms_per_click (milliseconds per click or GET), rows (rows in the grid after a click,
// the same grid's rows for a GET) and, for a click, x_bare and ms_over_bare: its time over and
// beyond that of a bare GET of its URL right before it, medians of those pairs (the first click
// of a case finds the URL and has no pair; a ratio of two runs means little on a busy machine).
#include "support/Median.h"
#include "support/PlainSort.h"
#include "support/BareGet.h"
#include "support/PageDownFrames.h"
#include "support/LoopbackAgent.h"
#include "support/WxBenchApp.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "application/OfferViewApp.h"
#include "grids/HotelColumns.h"
#include "grids/OfferColumns.h"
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
#include <optional>
#include <sstream>
#include <string>

namespace {

using vel::bench::Median;

using namespace std::chrono_literals;

constexpr int kOfferRows = 200;
constexpr int kBigHotelRows = 10000;
constexpr int kBigOfferRows = 20000;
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
    // The grid's page size, and the fixture's least hotels per region and offers per hotel
    // while the click's question is answered.
    int pageSize = 200;
    int minimumHotels = 0;
    int minimumOffers = 0;
    // Big lists: the server answers from the first answer to the same question.
    bool cachedAnswers = false;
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
        ChooseBigKeys();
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
            if (cacheAnswers && AnswerFromCache(request, response))
                return;
            NoteOfferRows(request);
            search->Handle(request, response);
            if (cacheAnswers) {
                std::lock_guard lock(targetMutex);
                cachedAnswers[request.target] = {
                    response.status, response.body, response.get_header_value("Content-Type"), offerRows.load()};
            }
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
        hotelsRegion = most->regionId;
        hotels = {frame.hotels, CString(std::to_wstring(most->regionId).c_str()),
            static_cast<int>(search->Fixture().Hotels(kMarket, travelType, most->regionId).size()), {}};
        const SSearchHotel hotel = search->Fixture().Hotels(kMarket, travelType, fewest->regionId).front();
        offersIff = hotel.iff;
        offers = {
            frame.offers, CString(Utf8ToWide(std::to_string(hotel.iff) + ";" + hotel.name).c_str()), kOfferRows, {}};
        offers.minimumOffers = kOfferRows;
        bar->State().strSelectedHotel = offers.key;
    }

    // The big lists: the same region and hotel, their pages raised.
    void ChooseBigKeys()
    {
        bigHotels = hotels;
        bigHotels.url.clear();
        bigHotels.pageSize = kBigHotelRows;
        // A few of the region's hotels have no offer for the question: more are made than the
        // page takes.
        bigHotels.minimumHotels = kBigHotelRows + kBigHotelRows / 20;
        bigHotels.cachedAnswers = true;
        search->SetMinimumHotelsPerRegion(bigHotels.minimumHotels);
        const std::size_t made = search->Fixture().Hotels(kMarket, std::to_string(kPort), hotelsRegion).size();
        search->SetMinimumHotelsPerRegion(0);
        bigHotels.rows = static_cast<int>(std::min<std::size_t>(made, kBigHotelRows));
        bigOffers = offers;
        bigOffers.url.clear();
        bigOffers.pageSize = kBigOfferRows;
        // The question's criteria pass most of a hotel's offers, not all.
        bigOffers.minimumOffers = kBigOfferRows + kBigOfferRows / 4;
        bigOffers.cachedAnswers = true;
        bigOffers.rows = kBigOfferRows;
    }

    // Only the offers need whole pages; the hotels and regions stay as cheap as the fixture makes
    // them. The big lists raise the page and the fixture's rows.
    void UsePagesOf(const SClick& click)
    {
        click.grid->SetRowLimit(click.pageSize);
        search->SetMinimumHotelsPerRegion(click.minimumHotels);
        search->SetMinimumOffersPerHotel(click.minimumOffers);
        cacheAnswers = click.cachedAnswers;
    }

    // A big question asked before: its first answer again (and the offers it held).
    bool AnswerFromCache(const httplib::Request& request, httplib::Response& response)
    {
        std::lock_guard lock(targetMutex);
        const auto found = cachedAnswers.find(request.target);
        if (found == cachedAnswers.end())
            return false;
        response.status = found->second.status;
        response.set_content(found->second.body, found->second.contentType);
        if (request.get_param_value("IFF") == std::to_string(offersIff))
            offerRows = found->second.offerRows;
        return true;
    }

    // One choice: the grid empties (not timed by the callers), its request goes out, and the
    // loop runs until the answer is in its rows.
    bool Click(SClick& click)
    {
        UsePagesOf(click);
        click.grid->Model().SetRowCount(0);
        // Before the request goes out: the server may note the offers question, on its own
        // thread, before SetData returns.
        offerRows = -1;
        click.grid->SetData(click.key, kParams);
        const bool filled = RunBenchLoopUntil(
            [this, &click] { return !IsRequestRunning() && click.grid->Model().GetRowCount() == RowsOf(click); },
            click.cachedAnswers ? 30s : 10s);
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
    int RowsOf(const SClick& click) const
    {
        return click.grid == offers.grid ? std::min(offerRows.load(), click.pageSize) : click.rows;
    }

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
    int hotelsRegion = 0;
    std::atomic<int> offerRows{-1};  // -1 until the server has the offers question
    std::shared_ptr<CSearchEndpoints> search;
    CTestServer server;
    CChainFrame frame;
    wxFrame* window = nullptr;
    COfferDlgBar* bar = nullptr;
    SClick hotels;
    SClick offers;
    SClick bigHotels;
    SClick bigOffers;
    struct SCachedAnswer
    {
        int status = 0;
        std::string body;
        std::string contentType;
        int offerRows = -1;
    };
    std::atomic<bool> cacheAnswers{false};
    std::map<std::string, SCachedAnswer> cachedAnswers;  // by target, under targetMutex
};

SChainSetup& Setup()
{
    static SChainSetup setup;
    return setup;
}

SClick& ClickOf(SChainSetup& setup, int kind)
{
    return kind == GridKind::Offers ? setup.offers : setup.hotels;
}

SClick& BigClickOf(SChainSetup& setup, int kind)
{
    return kind == GridKind::Offers ? setup.bigOffers : setup.bigHotels;
}

// The big lists' first click makes up the answer the server keeps (and finds the URL).
bool ReadyForBigList(benchmark::State& state, SChainSetup& setup, SClick& click)
{
    if (!setup.ready) {
        state.SkipWithError("no display, or a grid was not filled");
        return false;
    }
    if (click.url.empty() && !setup.Click(click)) {
        state.SkipWithError("the big list's grid was not filled");
        return false;
    }
    return true;
}

void BareGet(benchmark::State& state, SClick& click)
{
    SChainSetup& setup = Setup();
    setup.UsePagesOf(click);
    const double milliseconds =
        vel::bench::RunBareGets(state, click.url, SChainSetup::Narrow(GetBuiltInAuthorizationHeader()));
    if (state.iterations() == 0)
        return;
    state.counters["ms_per_click"] = milliseconds;
    state.counters["rows"] = click.rows;
}

void BM_BareOffersGet(benchmark::State& state)
{
    if (!Setup().ready) {
        state.SkipWithError("no display, or a grid was not filled");
        return;
    }
    BareGet(state, Setup().offers);
}
BENCHMARK(BM_BareOffersGet)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareHotelsGet(benchmark::State& state)
{
    if (!Setup().ready) {
        state.SkipWithError("no display, or a grid was not filled");
        return;
    }
    BareGet(state, Setup().hotels);
}
BENCHMARK(BM_BareHotelsGet)->UseRealTime()->Unit(benchmark::kMillisecond);

// Each click follows a bare GET of its URL (once the first click found it), so that both meet
// the machine's load of the same moment: x_bare and ms_over_bare are the medians of the pairs'
// ratios and differences.
void ClickToFilledGrid(benchmark::State& state, SClick& click)
{
    SChainSetup& setup = Setup();
    std::optional<vel::bench::CBareGetter> bare;
    std::chrono::duration<double, std::milli> spent{0};
    std::vector<double> overBare;
    std::vector<double> timesBare;
    for (auto _ : state) {
        double bareMs = 0;
        if (!click.url.empty()) {
            setup.UsePagesOf(click);
            if (!bare)
                bare.emplace(click.url, SChainSetup::Narrow(GetBuiltInAuthorizationHeader()));
            const auto asked = std::chrono::steady_clock::now();
            if (!bare->Get()) {
                state.SkipWithError("the bare GET failed");
                break;
            }
            bareMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
        }
        click.grid->Model().SetRowCount(0);
        const auto start = std::chrono::steady_clock::now();
        if (!setup.Click(click)) {
            state.SkipWithError("the grid was not filled");
            break;
        }
        const std::chrono::duration<double, std::milli> one = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(one.count() / 1000.0);
        spent += one;
        if (bareMs > 0) {
            overBare.push_back(one.count() - bareMs);
            timesBare.push_back(one.count() / bareMs);
        }
    }
    if (state.iterations() == 0)
        return;
    const double milliseconds = spent.count() / static_cast<double>(state.iterations());
    const int rows = click.grid->Model().GetRowCount();
    state.counters["ms_per_click"] = milliseconds;
    state.counters["rows"] = rows;
    state.counters["ms_per_1000_rows"] = milliseconds * 1000.0 / std::max(rows, 1);
    if (!overBare.empty()) {
        state.counters["x_bare"] = Median(timesBare);
        state.counters["ms_over_bare"] = Median(overBare);
    }
}

void BM_ClickToFilledGrid(benchmark::State& state, int kind)
{
    if (!Setup().ready) {
        state.SkipWithError("no display, or a grid was not filled");
        return;
    }
    ClickToFilledGrid(state, ClickOf(Setup(), kind));
}
// Manual time: the emptying of the grid between clicks is not the agent's wait.
BENCHMARK_CAPTURE(BM_ClickToFilledGrid, hotels, GridKind::Hotels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClickToFilledGrid, offers, GridKind::Offers)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- big result lists

void BM_BareBigGet(benchmark::State& state, int kind)
{
    SClick& click = BigClickOf(Setup(), kind);
    if (ReadyForBigList(state, Setup(), click))
        BareGet(state, click);
}
BENCHMARK_CAPTURE(BM_BareBigGet, hotels, GridKind::Hotels)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareBigGet, offers, GridKind::Offers)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BigClickToFilledGrid(benchmark::State& state, int kind)
{
    SClick& click = BigClickOf(Setup(), kind);
    if (ReadyForBigList(state, Setup(), click))
        ClickToFilledGrid(state, click);
}
BENCHMARK_CAPTURE(BM_BigClickToFilledGrid, hotels, GridKind::Hotels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_BigClickToFilledGrid, offers, GridKind::Offers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The grid of a big list filled (once; the sort and page-down cases leave its rows).
bool FilledBigGrid(benchmark::State& state, SClick& click)
{
    if (!ReadyForBigList(state, Setup(), click))
        return false;
    if (click.grid->Model().GetRowCount() == click.rows)
        return true;
    if (!Setup().Click(click)) {
        state.SkipWithError("the big list's grid was not filled");
        return false;
    }
    return true;
}

// One header column of a big list: the header clicked, the column its keys are read from.
struct SSortedHeader
{
    int kind;
    int header;
    int keyColumn;
    bool numbers;
};

void BM_BigGridSort(benchmark::State& state, SSortedHeader sorted)
{
    SClick& click = BigClickOf(Setup(), sorted.kind);
    if (!FilledBigGrid(state, click))
        return;
    CStdGrid& grid = *click.grid;
    CGridModel& model = grid.Model();
    std::vector<std::wstring> keyTexts;
    for (int row = 1; row <= model.GetRowCount(); ++row)
        keyTexts.emplace_back(model.GetValue(row, sorted.keyColumn).View());
    grid.Update();
    std::chrono::duration<double, std::milli> clicks{0};
    std::chrono::duration<double, std::milli> painting{0};
    std::chrono::duration<double, std::milli> plainSorts{0};
    std::chrono::duration<double, std::milli> plainPainting{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        grid.OnCellClick(0, sorted.header, 0, wxPoint(1, 1));
        const auto clicked = std::chrono::steady_clock::now();
        grid.Update();
        const auto painted = std::chrono::steady_clock::now();
        vel::bench::PlainStableSort(keyTexts, sorted.numbers, grid.IsSortDescending());
        const auto plain = std::chrono::steady_clock::now();
        grid.Refresh();
        grid.Update();
        const auto repainted = std::chrono::steady_clock::now();
        clicks += clicked - start;
        painting += painted - clicked;
        plainSorts += plain - painted;
        plainPainting += repainted - plain;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["sort_ms"] = clicks.count() / n;
    state.counters["paint_ms"] = painting.count() / n;
    state.counters["plain_sort_ms"] = plainSorts.count() / n;
    state.counters["repaint_ms"] = plainPainting.count() / n;
    state.counters["x_plain"] = clicks.count() / std::max(plainSorts.count(), 1e-9);
    state.counters["x_plain_painted"] =
        (clicks + painting).count() / std::max((plainSorts + plainPainting).count(), 1e-9);
    state.counters["rows"] = model.GetRowCount();
}
BENCHMARK_CAPTURE(BM_BigGridSort, hotels_name, SSortedHeader{GridKind::Hotels, HotelCol::Name, HotelCol::Name, false})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(
    BM_BigGridSort, hotels_price, SSortedHeader{GridKind::Hotels, HotelCol::Price, HotelCol::PriceKey, true})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(
    BM_BigGridSort, offers_price, SSortedHeader{GridKind::Offers, OfferCol::Price, OfferCol::PlainPrice, true})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_BigGridPageDown(benchmark::State& state, int kind)
{
    SClick& click = BigClickOf(Setup(), kind);
    if (!FilledBigGrid(state, click))
        return;
    CStdGrid& grid = *click.grid;
    wxWindow* parent = grid.GetParent();
    auto* bare = new wxGrid(parent, wxID_ANY, grid.GetPosition(), grid.GetSize());
    bare->SetTable(new vel::bench::CPlainTable(grid.Model()), true);
    bare->SetRowLabelSize(0);
    bare->SetColLabelSize(0);
    bare->SetDefaultRowSize(grid.GetDefaultRowSize(), true);
    for (int col = 0; col < bare->GetNumberCols(); ++col)
        bare->SetColSize(col, grid.GetColSize(col));
    RunBenchLoopUntil([] { return false; }, 50ms);
    std::vector<double> ours;
    std::vector<double> theirs;
    int ourTop = 0;
    int bareTop = 0;
    for (auto _ : state) {
        ours.push_back(vel::bench::PageDownFrameMs(grid, ourTop));
        theirs.push_back(vel::bench::PageDownFrameMs(*bare, bareTop));
    }
    bare->Destroy();
    if (ours.empty())
        return;
    state.counters["ms_frame"] = Median(ours);
    state.counters["bare_ms_frame"] = Median(theirs);
    state.counters["x_bare"] = Median(ours) / std::max(Median(theirs), 1e-9);
}
BENCHMARK_CAPTURE(BM_BigGridPageDown, hotels, GridKind::Hotels)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BigGridPageDown, offers, GridKind::Offers)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
