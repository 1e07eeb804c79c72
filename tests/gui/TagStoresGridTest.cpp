// The tag stores in the hotels grid against the velmora-testserver program: the login's tag
// data (the inventory line "hoteltags=" for the stores' change queries) reaches the grid's tag
// cells with the service's icons; a tag set from the hotel's menu reaches the service and is
// there again after a restart of the stores (caches of the first run, update of the login).
// The program's hotels grid shows its agency-tags column with the agency's icons while the
// agency store holds taggings, and hides it when the last one goes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "GridTestSupport.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridMenu.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/ResultGrids.h"
#include "grids/ui/StdGrid.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "search/ui/OfferDlgBarBase.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"
#include "tags/TagStores.h"
#include "tags/ui/HotelGridTagStores.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using korvell::basetags::ITags;

namespace {

constexpr DWORD kAgencyTagsFeature = 0x800000;
// Hotels of region 100 (Mallorca) of the search fixture, as server/data/tags tags them.
constexpr int kFirstHotel = 1100001;

class TagCellsGrid : public CStdGrid
{
public:
    TagCellsGrid(IGridsContext& context, wxWindow* parent)
        : CStdGrid(context, parent, wxID_ANY, nullptr, HotelCol::Count, HotelCol::Percent, 0, 200)
        , painter(*this)
    {
        Model().SetColCount(HotelCol::Count - 1);
        const std::pair<int, float> shares[] = {{HotelCol::Name, 0.3F}, {HotelCol::HotelTags, 0.15F},
            {HotelCol::AgencyTags, 0.1F}, {HotelCol::Place, 0.15F}};
        for (const auto& [col, share] : shares)
            m_widthFractions[static_cast<std::size_t>(col)] = share;
    }
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override
    {
        CStdGrid::OnDrawCell(dc, row, col, rect);
        painter.DrawCell(dc, row, col, rect);
    }
    CHotelGridPainter painter;
};

wxImage ScreenPicture(wxWindow& window)
{
    const wxRect area(window.GetScreenPosition(), window.GetClientSize());
    wxBitmap bitmap(area.GetSize(), 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage();
}

class TagStoresGrid : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["features"][0] = 0;
        login["features"][1] = Feature1::HotelTags | kAgencyTagsFeature;
        login["sub_agency"]["id"] = 7;
        login["agency"]["id"] = 3;
        m_app.MutableAgent().m_session.ParseLoginJson(login);

        LogIn(m_app.TagStores());
        m_gridTags = std::make_unique<CHotelGridTagStores>(m_app.TagStores());
        SetHotelGridTags(m_gridTags.get());

        m_grid = new TagCellsGrid(m_app.GridsContext(), m_frame);
        m_grid->PreSubclassWindow();
        CGridModel& model = m_grid->Model();
        model.SetRowCount(5);
        for (int row = 1; row <= 5; ++row) {
            model.SetValue(row, HotelCol::Key, CString(std::to_wstring(kFirstHotel + row - 1).c_str()));
            CString name;
            name.Format(L"Hotel Playa %d", row);
            model.SetValue(row, HotelCol::Name, name);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        m_grid->LayoutColumnWidths();
        m_grid->SetColWidthPixels(HotelCol::HotelTags, 120);
        m_menu = std::make_unique<CHotelGridMenu>(*m_grid);
    }
    void TearDown() override { SetHotelGridTags(nullptr); }

    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }

    // What the login does for the stores: session and owners, the caches, then the inventory
    // answer's "hoteltags=" line for the stores' change queries.
    void LogIn(CTagStores& stores)
    {
        const std::string base = m_server->BaseUrl() + "/vr-scripts/api/";
        stores.SetServiceUrls(
            CString(Utf8ToWide(base + "hoteltags.php").c_str()), CString(Utf8ToWide(base + "agencytags.php").c_str()));
        const CString queries = stores.ChangedAfterQueries();
        stores.AttachSession(m_app.Agent().m_session);
        stores.HotelTags().SetSessionId(L"SESSION42");
        stores.AgencyTags().SetSessionId(L"SESSION42");
        const auto client = m_server->NewClient();
        const httplib::Result answer =
            client->Get("/vr-scripts/api/inventory.php?SID=SESSION42" + WideToUtf8(queries.Std()));
        ASSERT_TRUE(answer);
        const std::size_t key = answer->body.find("\nhoteltags=");
        ASSERT_NE(key, std::string::npos);
        const std::size_t start = key + 11;
        Json::Value root;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(answer->body.substr(start, answer->body.find('\n', start) - start), root, errors));
        std::wstring log;
        stores.ApplyLoginUpdate(root, log);
    }

    std::unique_ptr<CHotelGridTagStores> m_gridTags;
    std::optional<vel::test::TestServerProcess> m_server;
    TagCellsGrid* m_grid = nullptr;
    std::unique_ptr<CHotelGridMenu> m_menu;
};

}  // namespace

TEST_F(TagStoresGrid, GridShowsTheTagsAndIconsOfTheLogin)
{
    // Hotel 3 carries five hotel tags, shown in the defined order 3, 4, 1, 2, 5.
    EXPECT_EQ(
        HotelGridTags().GetObjectTags(EHotelTagStore::Hotel, kFirstHotel + 2), (std::vector<DWORD>{3, 4, 1, 2, 5}));
    EXPECT_EQ(HotelGridTags().GetObjectTags(EHotelTagStore::Agency, kFirstHotel), (std::vector<DWORD>{8}));
    EXPECT_EQ(HotelGridTags().Store(EHotelTagStore::Hotel).GetTagText(6), L"Zażółć gęślą jaźń");
    m_grid->RedrawAll();
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_grid)) << "the grid is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_grid)) << "the grid was not painted";
    vel::test::Screenshot("tag-stores-grid");

    // The first icon of hotel 1 is tag 3's: the service's yellow square (240, 200, 30).
    const wxImage picture = ScreenPicture(*m_grid);
    const wxRect cell = m_grid->GetCellRectClient(1, HotelCol::HotelTags);
    const int x = cell.x + 1 + 8;
    const int y = cell.y + 8;
    EXPECT_EQ(picture.GetRed(x, y), 240) << x << "," << y;
    EXPECT_EQ(picture.GetGreen(x, y), 200);
    EXPECT_EQ(picture.GetBlue(x, y), 30);
    // Its second icon, tag 4's green square, one icon further.
    EXPECT_EQ(picture.GetGreen(x + 17, y), 170);
}

TEST_F(TagStoresGrid, TagFromTheHotelMenuReachesTheServiceAndSurvivesARestart)
{
    const std::size_t mark = vel::test::ReadFileBytes(ServerLogPath()).size();
    // Tag 5 ("Ruhige Lage") stands fifth in the hotel menu's tag items.
    m_grid->Model().SelectRows(1, 1, true);
    m_menu->RunCommand(CHotelGridMenu::CmdHotelTagFirst + 4, 1, HotelCol::Name);
    EXPECT_EQ(HotelGridTags().GetObjectTags(EHotelTagStore::Hotel, kFirstHotel), (std::vector<DWORD>{3, 4, 5}));
    // The server writes its log line after the answer.
    std::string log;
    vel::test::RunLoopUntil(
        [&] {
            log = vel::test::ReadFileBytes(ServerLogPath()).substr(mark);
            return log.find("ressource=update_taggings") != std::string::npos;
        },
        5s);
    EXPECT_NE(log.find("/vr-scripts/api/hoteltags.php?SID=***&ressource=update_taggings"), std::string::npos) << log;
    EXPECT_TRUE(m_shell.messages.empty()) << "no failure was told";

    // A new run: fresh stores on the caches of this one, brought up to date by the login.
    CTagStores restarted;
    LogIn(restarted);
    std::set<ITags::Id> tags;
    restarted.HotelTags().GetObjectTags(tags, kFirstHotel);
    EXPECT_EQ(tags, (std::set<ITags::Id>{3, 4, 5}));
}

TEST_F(TagStoresGrid, HotelsGridShowsTheAgencyTagsWhileTheAgencyStoreHasTaggings)
{
    // The program's hotels grid of a hotel-only search with five hotels of the tag fixture.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hotels grid", wxDefaultPosition, wxSize(1000, 300));
    auto* bar = new COfferDlgBarBase(frame, m_app.SearchContext(), 2000);
    bar->Hide();
    bar->SetPortText(L"653");
    auto* grid = static_cast<CGridView2*>(CreateResultGrid(m_app.GridsContext(), GridKind::Hotels, frame, bar));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    struct SCloser
    {
        wxFrame* frame;
        ~SCloser() { frame->Destroy(); }
    } closer{frame};
    grid->Model().SetRowCount(5);
    for (int row = 1; row <= 5; ++row) {
        grid->Model().SetValue(row, HotelCol::Key, CString(std::to_wstring(kFirstHotel + row - 1).c_str()));
        CString name;
        name.Format(L"Hotel Playa %d", row);
        grid->Model().SetValue(row, HotelCol::Name, name);
    }
    grid->LayoutColumnWidths();
    ASSERT_TRUE(vel::test::WaitUntilShown(*frame)) << "the hotels grid is not on the screen";
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the hotels grid was not laid out";

    // The agent takes the agency tags off both tagged hotels: the column goes with the last one.
    for (const int iff : {kFirstHotel, kFirstHotel + 3})
        EXPECT_TRUE(HotelGridTags().UpdateTagging(EHotelTagStore::Agency, {}, 100, iff));
    EXPECT_TRUE(vel::test::RunLoopUntil([&] { return !grid->IsColumnShown(HotelCol::AgencyTags); }, 5s));
    EXPECT_FALSE(HotelGridTags().Store(EHotelTagStore::Agency).HasTaggings());

    // A new tagging brings it back, with the hotel's tag icon: tag 7's orange square (250, 120, 0).
    EXPECT_TRUE(HotelGridTags().UpdateTagging(EHotelTagStore::Agency, {7}, 100, kFirstHotel + 1));
    EXPECT_TRUE(vel::test::RunLoopUntil([&] { return grid->IsColumnShown(HotelCol::AgencyTags); }, 5s));
    grid->RedrawAll();
    ASSERT_TRUE(vel::test::ShowPainted(*grid)) << "the hotels grid was not painted";
    vel::test::Screenshot("tag-stores-hotels-grid-agency-tags");
    const wxImage picture = ScreenPicture(*grid);
    const wxRect cell = grid->GetCellRectClient(2, HotelCol::AgencyTags);
    ASSERT_GT(cell.width, 17);
    const int x = cell.x + 1 + 8;
    const int y = cell.y + 8;
    EXPECT_EQ(picture.GetRed(x, y), 250) << x << "," << y;
    EXPECT_EQ(picture.GetGreen(x, y), 120);
    EXPECT_EQ(picture.GetBlue(x, y), 0);
    EXPECT_TRUE(m_shell.messages.empty()) << "no failure was told";
}
