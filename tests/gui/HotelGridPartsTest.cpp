// The hotels grid's context menu, colour groups, painted cells, tooltips and balloons, on a plain
// grid laid out with the hotels grid's columns.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <httplib.h>
#include <wx/menu.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/sizer.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "common/ApplicationLog.h"
#include "common/ShellExecute.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridBalloons.h"
#include "grids/ui/HotelGridMenu.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "server/LoginEndpoints.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "shell/ui/RatingsBallon.h"

#include "GridTestSupport.h"

using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

// Drives the menu, painter and balloon classes directly, while the surroundings are replaced by
// recorders: tags come from in-memory maps, and clipboard texts, messages and questions are stored
// for the checks. The fixture registers the tag source globally, then builds a shown grid with
// four hotels and a menu on it. A test sets the feature words with SetWords, picks rows with
// Select, and then creates the menu, runs a command or moves the mouse, in that order, because the
// words and the selection decide the outcome. One test needs no grid and draws the tag frame into
// a bitmap.
constexpr DWORD kFeature1ColourGroups = 0x8;
constexpr DWORD kFeature1Comments = 0x20000;
constexpr DWORD kFeature1AgencyTags = 0x800000;
constexpr DWORD kFeature1WorldMap = 0x4000000;
constexpr DWORD kFeature0Smiley = 0x8000000;
constexpr DWORD kFeature0FullRating = 0x10000000;
// Same bit value as kFeature1Comments, but in another word. The words are plain DWORD arguments of
// SetWords, so a constant passed in the wrong position compiles and switches on something else.
constexpr DWORD kSwitch0ServiceCenterHoldsOffers = 0x20000;

// A tag store of `count` defined tags 1..count named "Tag <n>" (tag 4 has no text).
class TestTagStore : public ISearchTagStore
{
public:
    explicit TestTagStore(int count)
        : m_count(count)
    { }
    int GetDefinedTagCount() const override { return m_count; }
    // Indexes start at 0 and tags at 1, so index 2 gives tag 3. An index past the end gives 0,
    // which is no defined tag here.
    DWORD GetDefinedTagAt(int index) const override { return index < m_count ? static_cast<DWORD>(index + 1) : 0; }
    CString GetTagText(DWORD tag) const override
    {
        CString text;
        // Tag 4 stays defined but nameless, so the menu test can check the replacement label
        // "Unbekannt".
        if (tag != 4)
            text.Format(L"Tag %u", tag);
        return text;
    }
    bool HasTaggings() const override { return true; }
    std::vector<DWORD> FindObjectsWithAnyTag(const std::set<DWORD>&, int) const override { return {}; }

private:
    int m_count;
};

// The stores as the tags library will give them: tags per hotel, comment counts, and what the
// menu sent.
class TestTags : public IHotelGridTags
{
public:
    // The two stores differ in size on purpose: 12 hotel tags overflow a submenu of ten, 3 agency
    // tags leave it partly empty.
    const ISearchTagStore& Store(EHotelTagStore store) const override
    {
        return store == EHotelTagStore::Hotel ? m_hotel : m_agency;
    }
    std::vector<DWORD> GetObjectTags(EHotelTagStore store, int iff) const override
    {
        const auto& tags = store == EHotelTagStore::Hotel ? hotelTags : agencyTags;
        const auto found = tags.find(iff);
        // A hotel without an entry has no tags. The lookup uses find because operator[] would
        // insert an entry and does not compile on a const map.
        return found != tags.end() ? found->second : std::vector<DWORD>{};
    }
    // Records the request and answers with acceptUpdates, but leaves hotelTags and agencyTags as
    // they are. Each later command therefore starts from the tags the test wrote, not from the
    // result of the previous command. A refused request is recorded too.
    bool UpdateTagging(EHotelTagStore store, const std::set<DWORD>& tags, int, int iff) override
    {
        updates.push_back({store, iff, tags});
        return acceptUpdates;
    }
    bool OpenTagsDialog(EHotelTagStore store, int, const std::vector<int>& iffs, const CString&, wxWindow*) override
    {
        dialogs.push_back({store, iffs});
        return true;
    }
    void OpenAgencyTagSettings(wxWindow*) override { ++settingsOpened; }
    int GetCommentCount(int iff) const override
    {
        const auto found = comments.find(iff);
        return found != comments.end() ? found->second : 0;
    }

    struct Update
    {
        EHotelTagStore store;
        int iff;
        std::set<DWORD> tags;
    };
    struct Dialog
    {
        EHotelTagStore store;
        std::vector<int> iffs;
    };
    // These three maps are keyed by the hotel key in HotelCol::Key, not by the grid row: row 1 is
    // looked up as 10.
    std::map<int, std::vector<DWORD>> hotelTags;
    std::map<int, std::vector<DWORD>> agencyTags;
    std::map<int, int> comments;
    std::vector<Update> updates;
    std::vector<Dialog> dialogs;
    int settingsOpened = 0;
    bool acceptUpdates = true;

private:
    TestTagStore m_hotel{12};
    TestTagStore m_agency{3};
};

// The hotels grid's hooks as its view forwards them.
class HotelGrid : public CStdGrid
{
public:
    // The painter and the balloons receive this grid while it is still being constructed. As
    // members they are built after the CStdGrid base, so the base part they refer to already
    // exists.
    HotelGrid(IGridsContext& context, wxWindow* parent)
        : CStdGrid(context, parent, wxID_ANY, nullptr, HotelCol::Count, HotelCol::Percent, 0, 200)
        , painter(*this)
        , balloons(*this)
    {
        // Columns count from 1, so the last usable one is HotelCol::Count - 1.
        Model().SetColCount(HotelCol::Count - 1);
        // Shares of the shown columns; the hidden ones stay at 0.
        const std::pair<int, float> shares[] = {{HotelCol::OperatorCount, 0.05F}, {HotelCol::Name, 0.22F},
            {HotelCol::HotelTags, 0.08F}, {HotelCol::AgencyTags, 0.08F}, {HotelCol::Airport, 0.08F},
            {HotelCol::Place, 0.1F}, {HotelCol::Stars, 0.05F}, {HotelCol::Smiley, 0.06F}, {HotelCol::Price, 0.08F},
            {HotelCol::Percent, 0.08F}};
        // Only stores the shares, which add up to 0.88. They become pixel widths when
        // LayoutColumnWidths runs, which SetUp calls once the frame has been laid out.
        for (const auto& [col, share] : shares)
            m_widthFractions[static_cast<std::size_t>(col)] = share;
    }
    // The base draws first so that the painter's icons and smileys land on top of the cell instead
    // of below its background and text.
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override
    {
        CStdGrid::OnDrawCell(dc, row, col, rect);
        painter.DrawCell(dc, row, col, rect);
    }
    // The painter's text wins, and its empty string means that it has nothing to say at this spot,
    // so the base answers. The tooltip test calls TooltipAt directly and therefore sees the empty
    // string itself.
    CString CellTooltip(int row, int col, const wxPoint& point) const override
    {
        const CString tip = painter.TooltipAt(row, col, point.x);
        return tip.IsEmpty() ? CStdGrid::CellTooltip(row, col, point) : tip;
    }
    void OnMouseOverCell(int row, int col, const wxPoint& point) override { balloons.OnMouseOverCell(row, col, point); }
    // As the hotels view names a row's hotel pages.
    void GetHotelPageParams(CString& params, int row) override
    {
        // Row 1 gives "&IFF=10". The balloon test finds this text at the start of the review
        // parameters, where the balloon has added its own "&START=9".
        params = L"&IFF=" + Model().GetValue(row, HotelCol::Key);
    }
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The balloons get the first look at a timer. OnTimer returns false for an id that is not
        // theirs, and the message then goes on to the base grid. Without that fall-through the
        // grid's own timers would be lost.
        if (message == WM_TIMER && balloons.OnTimer(wParam))
            return 0;
        return CStdGrid::OnGridMessage(message, wParam, lParam);
    }
    CHotelGridPainter painter;
    CHotelGridBalloons balloons;
};

// The grid as the screen shows it, in the grid's client coordinates (the cells of CGridCtrl).
wxImage ScreenPicture(wxWindow& grid)
{
    // Combines the screen position with the client size, so pixel (x, y) of the picture matches
    // the rectangles from GetCellRectClient. What is copied is the screen itself, so the grid must
    // be visible and painted before the call.
    const wxRect area(grid.GetScreenPosition(), grid.GetClientSize());
    wxBitmap bitmap(area.GetSize(), 24);
    {
        // The inner scope destroys the memory DC, which releases the bitmap before it is
        // converted. A bitmap still selected into a DC must not be read elsewhere.
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage();
}

struct MenuItemState
{
    // The defaults describe a missing item, which is what ItemOf returns when the id is not found.
    bool present = false;
    bool enabled = false;
    bool checked = false;
    std::string label;
};

MenuItemState ItemOf(wxMenu& menu, int id)
{
    wxMenu* owner = nullptr;
    // FindItem also searches the submenus, so tag and ServiceCenter items are found from the top
    // menu wherever they hang.
    wxMenuItem* item = menu.FindItem(id, &owner);
    if (item == nullptr)
        return {};
    // IsCheckable is asked first because wxWidgets asserts when the check state of a plain item is
    // read. GetItemLabelText drops mnemonics and turns "&&" back into "&", so labels compare as
    // the user reads them.
    return {true, item->IsEnabled(), item->IsCheckable() && item->IsChecked(),
        item->GetItemLabelText().ToStdString(wxConvUTF8)};
}

class HotelGridParts : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        // Registered before the grid exists, so that no early paint or menu call can meet a
        // missing tag source. The global keeps a plain pointer to a fixture member, which is why
        // TearDown has to clear it.
        SetHotelGridTags(&m_tags);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        m_grid = new HotelGrid(m_app.GridsContext(), m_frame);
        m_grid->PreSubclassWindow();
        m_grid->Model().SetSelectionMode(EGridSelection::MultipleRows);
        FillRows();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        // The order matters from here on. The shares need a laid-out client width to be turned
        // into pixels, and the fixed tag widths come last because LayoutColumnWidths would
        // overwrite them.
        m_frame->Show();
        m_frame->Layout();
        m_grid->LayoutColumnWidths();
        // A hotel with five tags in a column for three.
        m_grid->SetColWidthPixels(HotelCol::HotelTags, 60);
        m_grid->SetColWidthPixels(HotelCol::AgencyTags, 60);
        m_menu = std::make_unique<CHotelGridMenu>(*m_grid);
        // Takes the place of the question box: the text is kept and m_answerYes is the reply, so a
        // command that asks does not stop the test in a modal dialog.
        m_menu->SetQuestion([this](const CString& text) {
            m_questions.push_back(text);
            return m_answerYes;
        });
    }
    void TearDown() override
    {
        // Clears the global pointer while m_tags is still alive. The fixture's members are
        // destroyed right after this, and the next test brings its own.
        SetHotelGridTags(nullptr);
        RequestThreadData(nullptr, false, false);
    }

    // Rows: 1 hotel 10 "Strand & Meer" with a rating, 2 hotel 20, 3 hotel 30, 4 hotel 40.
    void FillRows()
    {
        CGridModel& model = m_grid->Model();
        model.SetRowCount(4);
        const struct
        {
            const wchar_t* iff;
            const wchar_t* name;
            const wchar_t* rating;
        } rows[] = {{L"10", L"Strand & Meer", L"45"}, {L"20", L"Hotel Zwei", L"100"}, {L"30", L"Hotel Drei", L"8"},
            {L"40", L"Hotel Vier", L"0"}};
        // Data rows start at 1 since row 0 is the header, hence rows[row - 1]. The ratings are
        // picked for their cases: 45 and 8 have a smiley, 100 and 0 have none.
        for (int row = 1; row <= 4; ++row) {
            model.SetValue(row, HotelCol::Key, rows[row - 1].iff);
            model.SetValue(row, HotelCol::Name, rows[row - 1].name);
            model.SetValue(row, HotelCol::Airport, L"PMI");
            model.SetValue(row, HotelCol::Rating, rows[row - 1].rating);
            CString details;
            // The rating is the fourth field between the underscores, as in "10_x_y_45_z", which
            // the ratings balloon shows as "4.5".
            details.Format(L"%s_x_y_%s_z", rows[row - 1].iff, rows[row - 1].rating);
            model.SetValue(row, HotelCol::RatingDetails, details);
        }
    }

    // The words take two routes: feature1 and agvHandling go through a parsed login answer, the
    // other three are written straight into the switches. Arguments left out are set to 0, so a
    // call replaces the words of an earlier one and does not add to them. An agent value set by
    // hand belongs after this call, because the login is parsed anew.
    void SetWords(DWORD feature0, DWORD feature1, DWORD switches0 = 0, DWORD switches2 = 0, int agvHandling = 0)
    {
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["features"][0] = 0;
        login["features"][1] = feature1;
        login["agv_handling"] = agvHandling;
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.MutableSwitches().m_dwFeatures = feature0;
        m_app.MutableSwitches().m_dwSwitches = switches0;
        m_app.MutableSwitches().m_dwSwitches2 = switches2;
    }

    void Select(std::initializer_list<int> rows)
    {
        // Starts from an empty selection, so the result is exactly the given rows. Adding them one
        // at a time allows gaps such as {1, 3}.
        m_grid->Model().ClearSelection();
        for (int row : rows)
            m_grid->Model().SelectRows(row, row, true);
    }

    // Reads the name column, since the hidden key column is not coloured with its row and would
    // show no group.
    COLORREF RowColour(int row) const { return m_grid->Model().Cell(row, HotelCol::Name).interior; }

    TestTags m_tags;
    // Owned by m_frame, its wxWidgets parent, which deletes its children. The fixture must not
    // delete it.
    HotelGrid* m_grid = nullptr;
    std::unique_ptr<CHotelGridMenu> m_menu;
    std::vector<CString> m_questions;
    bool m_answerYes = true;
};

// ---- the menu ----------------------------------------------------------------------------------

TEST_F(HotelGridParts, MenuItemsFollowTheFeatureWordsAndTheSelection)
{
    struct Case
    {
        const char* what;
        DWORD feature0, feature1, switches0, switches2;
        std::initializer_list<int> selected;
        int col;
        std::vector<std::pair<int, bool>> enabledItems;  // present, with this enabled state
        std::vector<int> absentItems;
        std::vector<std::pair<int, std::string>> labels;
    };
    // The first case selects row 2 but opens the menu on row 1. Its copy label names '10', the key
    // of the clicked row, and not '20' of the selected one. In the second case six selected hotels
    // disable the mark item and turn its label into the limit, while unmarking remains possible.
    const Case cases[] = {
        {"one hotel, every feature", Feature0::ServiceCenter, kFeature1ColourGroups | kFeature1WorldMap,
            Switch0::GridToClipboard, 0, {2}, HotelCol::Key,
            {{CHotelGridMenu::CmdHotelInfo, true}, {CHotelGridMenu::CmdWorldMap, true},
                {CHotelGridMenu::CmdServiceCenter, true}, {CHotelGridMenu::CmdServiceCenterMark, true},
                {CHotelGridMenu::CmdServiceCenterUnmark, false}, {CHotelGridMenu::CmdColourGroup1, true},
                {CHotelGridMenu::CmdColourSave, true}, {CHotelGridMenu::CmdCopyValue, true},
                {CHotelGridMenu::CmdCopyGrid, true}, {CHotelGridMenu::CmdCancel, true}},
            {}, {{CHotelGridMenu::CmdCopyValue, "IFF '10' in die Zwischenablage kopieren"}}},
        {"six hotels: at most five for the ServiceCenter", Feature0::ServiceCenter, 0, kSwitch0ServiceCenterHoldsOffers,
            0, {1, 2, 3, 4, 5, 6}, HotelCol::Name,
            {{CHotelGridMenu::CmdServiceCenterMark, false}, {CHotelGridMenu::CmdServiceCenterUnmark, true}},
            {CHotelGridMenu::CmdHotelInfo, CHotelGridMenu::CmdWorldMap, CHotelGridMenu::CmdCopyValue,
                CHotelGridMenu::CmdColourGroup1, CHotelGridMenu::CmdCopyGrid},
            {{CHotelGridMenu::CmdServiceCenterMark, "Maximal 5 Hotels"}}},
        {"market GB without the ServiceCenter feature", 0, 0, 0, Switch1::MarketUk, {1}, HotelCol::Key,
            {{CHotelGridMenu::CmdServiceCenter, true}, {CHotelGridMenu::CmdServiceCenterMark, true}},
            {CHotelGridMenu::CmdServiceCenterUnmark}, {}},
        {"a value of another column is copied only by the agency KL", 0, 0, 0, 0, {1}, HotelCol::Airport, {},
            {CHotelGridMenu::CmdCopyValue, CHotelGridMenu::CmdServiceCenter}, {}},
    };
    // Two more rows make a selection of six possible, one above the limit of five. They also make
    // row 7 the first row beyond the end, which the last check of this test uses.
    m_grid->Model().SetRowCount(6);
    for (int row = 5; row <= 6; ++row)
        m_grid->Model().SetValue(row, HotelCol::Key, row == 5 ? L"50" : L"60");
    for (const Case& c : cases) {
        SetWords(c.feature0, c.feature1, c.switches0, c.switches2);
        Select(c.selected);
        const std::unique_ptr<wxMenu> menu = m_menu->CreateMenu(1, c.col);
        ASSERT_TRUE(menu) << c.what;
        for (const auto& [id, enabled] : c.enabledItems) {
            const MenuItemState item = ItemOf(*menu, id);
            EXPECT_TRUE(item.present) << c.what << ": item " << id;
            EXPECT_EQ(item.enabled, enabled) << c.what << ": item " << id;
        }
        for (int id : c.absentItems)
            EXPECT_FALSE(ItemOf(*menu, id).present) << c.what << ": item " << id;
        for (const auto& [id, label] : c.labels)
            EXPECT_EQ(ItemOf(*menu, id).label, label) << c.what;
        // Positions count from 0, so the last item is at the item count minus one.
        EXPECT_EQ(menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->GetId(), CHotelGridMenu::CmdCancel)
            << c.what << ": Abbrechen comes last";
    }

    // The agency KL copies any value; a '&' of the value is no mnemonic in the label.
    m_app.MutableAgent().m_strAgencyName = L"KL";
    // The last case left all words at 0, so the agency name alone allows copying from the name
    // column here.
    Select({1});
    const std::unique_ptr<wxMenu> menu = m_menu->CreateMenu(1, HotelCol::Name);
    EXPECT_EQ(
        ItemOf(*menu, CHotelGridMenu::CmdCopyValue).label, "Den Wert 'Strand & Meer' in die Zwischenablage kopieren");
    // Runs the command without opening the menu. The clipboard must receive the raw cell value
    // with a single '&', not the text escaped for the label.
    m_menu->RunCommand(CHotelGridMenu::CmdCopyValue, 1, HotelCol::Name);
    ASSERT_EQ(m_shell.clipboard.size(), 1U);
    EXPECT_EQ(WideToUtf8(m_shell.clipboard.back().Std()), "Strand & Meer");

    // Rows outside the data yield a null menu, so a caller has to test the pointer before showing
    // it.
    EXPECT_FALSE(m_menu->CreateMenu(0, 1)) << "no menu on the header row";
    EXPECT_FALSE(m_menu->CreateMenu(7, 1)) << "no menu beyond the rows";
}

TEST_F(HotelGridParts, TagSubmenusOfferTheFirstTenTagsCheckedByTheHotelsTags)
{
    SetWords(0, Feature1::HotelTags | kFeature1AgencyTags, 0, 0, 2);
    // Tag 3 lies within the first ten and tag 11 outside. That shows both the check mark and what
    // happens to a tag the submenu does not list.
    m_tags.hotelTags[10] = {3, 11};
    m_tags.agencyTags[10] = {2};
    Select({1});
    const std::unique_ptr<wxMenu> menu = m_menu->CreateMenu(1, HotelCol::Name);
    for (int position = 0; position < 10; ++position)
        EXPECT_TRUE(ItemOf(*menu, CHotelGridMenu::CmdHotelTagFirst + position).present) << position;
    EXPECT_FALSE(ItemOf(*menu, CHotelGridMenu::CmdHotelTagFirst + 10).present) << "the 11th tag only through more";
    // An item's offset is the position in the store, one less than the tag: offset 2 is tag 3,
    // which the hotel has, and offset 1 is tag 2, which it has not.
    EXPECT_TRUE(ItemOf(*menu, CHotelGridMenu::CmdHotelTagFirst + 2).checked);
    EXPECT_FALSE(ItemOf(*menu, CHotelGridMenu::CmdHotelTagFirst + 1).checked);
    EXPECT_EQ(ItemOf(*menu, CHotelGridMenu::CmdHotelTagFirst + 3).label, "Unbekannt");
    EXPECT_EQ(ItemOf(*menu, CHotelGridMenu::CmdHotelTags).label, "Weitere ...");
    EXPECT_TRUE(ItemOf(*menu, CHotelGridMenu::CmdAgencyTagFirst + 1).checked);
    // The agency store defines three tags at offsets 0 to 2, so offset 3 has no item even though
    // the submenu has room for ten.
    EXPECT_FALSE(ItemOf(*menu, CHotelGridMenu::CmdAgencyTagFirst + 3).present);
    // A tag item shows no shortcut: Ctrl+N, Ctrl+O and the like belong to the frame's commands.
    for (int first : {CHotelGridMenu::CmdHotelTagFirst, CHotelGridMenu::CmdAgencyTagFirst}) {
        for (int position = 0; position < 10; ++position) {
            wxMenuItem* item = menu->FindItem(first + position);
            if (item == nullptr)
                continue;
            // GTK returns a null pointer for an empty list. The caller frees the list itself but
            // not the closures in it, and g_list_free accepts null.
            GList* shortcuts = gtk_widget_list_accel_closures(item->GetMenuItem());
            EXPECT_EQ(shortcuts, nullptr) << "the tag item " << item->GetItemLabelText() << " shows a shortcut";
            g_list_free(shortcuts);
        }
    }

    // A tag item turns the tag on or off for the hotel; a refused change is told.
    m_menu->RunCommand(CHotelGridMenu::CmdHotelTagFirst + 2, 1, HotelCol::Name);
    m_menu->RunCommand(CHotelGridMenu::CmdHotelTagFirst + 0, 1, HotelCol::Name);
    // Both commands start from {3, 11}. Offset 2 removes tag 3 and leaves {11}; offset 0 adds tag
    // 1 and gives {1, 3, 11}. The request carries the hotel's complete new set, so tag 11 is kept
    // although the submenu does not offer it.
    ASSERT_EQ(m_tags.updates.size(), 2U);
    EXPECT_EQ(m_tags.updates[0].tags, (std::set<DWORD>{11}));
    EXPECT_EQ(m_tags.updates[1].tags, (std::set<DWORD>{1, 3, 11}));
    EXPECT_TRUE(m_shell.messages.empty());
    m_tags.acceptUpdates = false;
    m_menu->RunCommand(CHotelGridMenu::CmdAgencyTagFirst + 0, 1, HotelCol::Name);
    ASSERT_EQ(m_shell.messages.size(), 1U);
    EXPECT_EQ(m_shell.messages[0].text, CString(L"Speichern der Einstellungen fehlgeschlagen."));

    // Several hotels: the plain items open the dialog for all of them.
    Select({1, 3});
    // With more than one hotel a single check mark could not stand for all of them, as hotel 10
    // has tags here and hotel 30 has none. The submenu gives way to one item that opens the
    // dialog.
    const std::unique_ptr<wxMenu> several = m_menu->CreateMenu(1, HotelCol::Name);
    EXPECT_FALSE(ItemOf(*several, CHotelGridMenu::CmdHotelTagFirst).present);
    EXPECT_EQ(ItemOf(*several, CHotelGridMenu::CmdHotelTags).label, "Doro-Attribute");
    m_menu->RunCommand(CHotelGridMenu::CmdHotelTags, 1, HotelCol::Name);
    ASSERT_EQ(m_tags.dialogs.size(), 1U);
    // The dialog gets the keys of the selected rows 1 and 3, not just the clicked row's and not
    // the row numbers.
    EXPECT_EQ(m_tags.dialogs[0].iffs, (std::vector<int>{10, 30}));
}

TEST_F(HotelGridParts, WorldMapPageGetsTheKeyAndSessionEscaped)
{
    // Records the address instead of starting a browser. It answers true, as a desktop that opened
    // the page would.
    struct RecordingDesktop : vel::test::GridTestShell
    {
        bool OpenUrl(const CString& url) override
        {
            urls.push_back(WideToUtf8(url.Std()));
            return true;
        }
        std::vector<std::string> urls;
    } desktop;
    SetShellExecuteDesktop(&desktop);
    SetWords(0, kFeature1WorldMap);
    m_app.MutableAgent().SetSessionId(L"S&1 2");
    // Key and session contain characters that would split or end a query parameter. Escaped, ';'
    // becomes %3B, the blank %20 and '&' %26, so "S&1 2" arrives as "S%261%202".
    m_grid->Model().SetValue(2, HotelCol::Key, L"123;AB C&D");
    Select({2});
    const std::unique_ptr<wxMenu> menu = m_menu->CreateMenu(2, HotelCol::Name);
    EXPECT_TRUE(ItemOf(*menu, CHotelGridMenu::CmdWorldMap).present);
    m_menu->RunCommand(CHotelGridMenu::CmdWorldMap, 2, HotelCol::Name);
    // Reset before the first ASSERT, because a failing ASSERT leaves the function at once and the
    // global would keep pointing to a destroyed local.
    SetShellExecuteDesktop(nullptr);
    ASSERT_EQ(desktop.urls.size(), 1U);
    const std::string& url = desktop.urls[0];
    const std::string tail = "?target=weltkarte&SID=S%261%202&IFF=123%3BAB%20C%26D";
    // Guards the subtraction below: the sizes are unsigned, so a shorter address would wrap round
    // and make substr throw.
    ASSERT_GE(url.size(), tail.size());
    EXPECT_EQ(url.substr(url.size() - tail.size()), tail) << url;
}

// ---- colour groups -----------------------------------------------------------------------------

TEST_F(HotelGridParts, ColourGroupsColourTheRowsAndSurviveExportAndImport)
{
    // The index works like a pair of bits: 0 is no group, 1 is group 1, 2 is group 2 and 3 is
    // both. Adding group 1 to a hotel with colours[2] therefore gives colours[3].
    const auto& colours = m_app.ReferenceData().m_markColors;
    m_app.MutableReferenceData().m_hotelColors = {{20, colours[2]}};
    Select({1});
    m_menu->RunCommand(CHotelGridMenu::CmdColourGroup1, 1, HotelCol::Name);
    Select({2});
    m_menu->RunCommand(CHotelGridMenu::CmdColourGroup1, 2, HotelCol::Name);
    EXPECT_EQ(RowColour(1), colours[1]);
    EXPECT_EQ(RowColour(2), colours[3]) << "group 1 on a hotel of group 2: both groups";
    EXPECT_EQ(m_grid->Model().Cell(2, HotelCol::Key).interior, m_grid->Model().Cell(3, HotelCol::Key).interior)
        << "the hidden key column keeps its look";

    const auto file = m_home.Root() / "HotelColors.txt";
    // Export and import ask the same chooser, so both use this one file. The bool argument is
    // ignored.
    m_menu->SetFileChooser([&](bool) { return std::optional(file); });
    m_menu->RunCommand(CHotelGridMenu::CmdColourExport, 1, HotelCol::Name);
    std::ifstream written(file);
    std::string first, second;
    std::getline(written, first);
    std::getline(written, second);
    // Hotel 20 appears in both lines because it belongs to both groups. Its combined colour is not
    // written as a third group.
    EXPECT_EQ(first, "hC1=20,10,");
    EXPECT_EQ(second, "hC2=20,");

    // Both hotels leave their groups; the import brings them back and repaints every row.
    Select({1, 2});
    m_menu->RunCommand(CHotelGridMenu::CmdColourRemove, 1, HotelCol::Name);
    EXPECT_EQ(RowColour(1), colours[0]);
    // Leaving the groups erases a hotel's entry; it is not kept with the colour for no group.
    EXPECT_TRUE(m_app.ReferenceData().m_hotelColors.empty());
    m_app.MutableReferenceData().m_hotelColors[30] = colours[2];
    // Hotel 30 is coloured in the data and in the grid after the export, so the file does not know
    // it. The import has to replace the groups, not merge them, and must repaint rows that the
    // file does not mention.
    m_grid->Model().SetInterior(3, 1, 3, HotelCol::Count - 1, colours[2]);
    m_menu->RunCommand(CHotelGridMenu::CmdColourImport, 1, HotelCol::Name);
    EXPECT_EQ(RowColour(1), colours[1]);
    EXPECT_EQ(RowColour(2), colours[3]);
    EXPECT_EQ(RowColour(3), colours[0]) << "a hotel the imported groups do not hold loses its colour";
}

// The colour save against the test server: the session's groups arrive with the built-in
// credential; the agent hears success only for a positive answer.
TEST_F(HotelGridParts, SavingTheColourGroupsTellsSuccessOnlyForAPositiveAnswer)
{
    CTestServer server(CTestServer::SOptions{});
    const std::shared_ptr<CLoginServerData> login = RegisterLoginEndpoints(server);
    server.Start();
    vel::test::UseLoopbackServer(server.Port());
    SetBuiltInCredential(CString(Utf8ToWide(server.BasicCredential())));
    {
        // Logs in with a client of its own, which makes the server create a session. The save
        // below needs a session the server knows, and its id is read from the login data
        // afterwards.
        httplib::Client client("127.0.0.1", server.Port());
        client.set_basic_auth("jan.meier", "Sommer-2024");
        ASSERT_TRUE(client.Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=sonne"));
    }
    const std::string sessionId = login->LastSessionOf("jan.meier");
    ASSERT_FALSE(sessionId.empty());
    m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(sessionId)));
    const auto& colours = m_app.ReferenceData().m_markColors;
    // One hotel for each group value: 10 in group 1, 20 in group 2 and 30 in both. The server
    // should then hold 10 and 30 for the first group, 20 and 30 for the second.
    m_app.MutableReferenceData().m_hotelColors = {{10, colours[1]}, {20, colours[2]}, {30, colours[3]}};

    m_menu->RunCommand(CHotelGridMenu::CmdColourSave, 1, HotelCol::Name);
    ASSERT_EQ(m_questions.size(), 1U);
    EXPECT_EQ(m_questions[0], CString(L"Sollen die Gruppeneinstellungen auf dem Server aktiviert werden?"));
    ASSERT_EQ(m_shell.messages.size(), 1U);
    EXPECT_EQ(m_shell.messages[0].text, CString(L"Einstellungen wurden erfolgreich gespeichert."));
    const auto session = login->Session(sessionId);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->hotelColors1, "30,10,");
    EXPECT_EQ(session->hotelColors2, "30,20,");

    const CString failure =
        L"Fehler beim Speichern der Hotelfarben.\n\nBitte exportieren Sie Ihre Einstellungen lokal und versuchen "
        L"Sie es später\nerneut die Einstellungen zu importieren und zu aktivieren.";
    struct Case
    {
        const char* what;
        // Sets up the failure. It runs after the loop has restored the normal state, so it changes
        // just the one thing its case is about.
        std::function<void()> arm;
        EHotelColorSave expected;
    };
    const Case cases[] = {
        {"an error answer", [&] { login->SetForcedJobAnswer("saveHotelColors", "ERROR: Datenbank gesperrt"); },
            EHotelColorSave::Refused},
        {"an error page after a good answer",
            [&] {
                // Leaves a good answer from before in the global response, so the case fails if
                // the save judges that old text instead of the failed request.
                g_strResponse = L"OK";
                server.Faults().Set("/vr-scripts/api/littlejobs.php", SFault{});
            },
            EHotelColorSave::Unreachable},
        {"an empty answer", [&] { login->SetForcedJobAnswer("saveHotelColors", " "); }, EHotelColorSave::NoAnswer},
        {"another credential than the program's", [&] { SetBuiltInCredential(L"b3UmXIC5V6KiVPEahVdupK=="); },
            EHotelColorSave::Refused},
        {"no server listening", [&] { g_sslConnection.m_nPort = 1; }, EHotelColorSave::Unreachable},
        {"an unknown session", [&] { m_app.MutableAgent().SetSessionId(L"0123"); }, EHotelColorSave::Refused},
    };
    // Credential, port, forced answers and faults are restored for each case, the agent's session
    // id is not. The case that changes it therefore has to stay last.
    for (const Case& c : cases) {
        login->ClearForcedAnswers();
        server.ClearFaults();
        m_shell.messages.clear();
        SetBuiltInCredential(CString(Utf8ToWide(server.BasicCredential())));
        g_sslConnection.m_nPort = server.Port();
        c.arm();
        // Called directly instead of through RunCommand because the enum tells the causes apart,
        // while the message to the agent is the same for each of them.
        EXPECT_EQ(m_menu->SaveColorGroups(), c.expected) << c.what;
        ASSERT_EQ(m_shell.messages.size(), 1U) << c.what;
        EXPECT_EQ(m_shell.messages[0].text, failure) << c.what;
    }

    // No yes, no request.
    m_answerYes = false;
    const int saves = login->Session(sessionId)->hotelColorSaves;
    m_menu->RunCommand(CHotelGridMenu::CmdColourSave, 1, HotelCol::Name);
    EXPECT_EQ(login->Session(sessionId)->hotelColorSaves, saves);
}

// ---- painting and tooltips ---------------------------------------------------------------------

TEST_F(HotelGridParts, PainterDrawsIconsSmileysAndTooltips)
{
    SetWords(kFeature0Smiley, Feature1::HotelTags | kFeature1AgencyTags | kFeature1Comments);
    m_tags.hotelTags[10] = {1, 2, 3, 5, 6};  // five tags, three fit into 60 pixels
    m_tags.hotelTags[20] = {2};
    m_tags.agencyTags[10] = {1, 2};
    m_tags.comments[10] = 3;
    m_tags.comments[20] = 1;
    // The tags and comments were filled in after the grid was first shown, so the cells have to be
    // drawn again before the screen is read.
    m_grid->RedrawAll();
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the grid's frame is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_frame)) << "the grid was not painted";
    vel::test::Screenshot("hotel-grid-painted");

    const wxImage picture = ScreenPicture(*m_grid);
    const wxRect smiley = m_grid->GetCellRectClient(1, HotelCol::Smiley);
    const wxColour centre =
        vel::test::PixelAt(picture, smiley.x + smiley.width / 2 - 3, smiley.y + smiley.height / 2 - 4);
    EXPECT_NE(centre, *wxWHITE) << "a rating of 45 draws a smiley";
    const wxRect noRating = m_grid->GetCellRectClient(2, HotelCol::Smiley);
    EXPECT_EQ(vel::test::PixelAt(picture, noRating.x + noRating.width / 2, noRating.y + noRating.height / 2), *wxWHITE)
        << "\"100\" draws none";
    const wxRect tags = m_grid->GetCellRectClient(1, HotelCol::HotelTags);
    // The frame's right edge is the last pixel before x + 17 * 3 + 1.
    EXPECT_EQ(vel::test::PixelAt(picture, tags.x + 3 * 17, tags.y + 6), wxColour(255, 0, 0))
        << "the frame that tells of more tags ends after the third icon";
    EXPECT_EQ(vel::test::PixelAt(picture, tags.x + 3 * 17 + 1, tags.y + 6), *wxWHITE);

    // Icons stand 17 pixels apart, so three take 51 of the 60 pixels and a fourth would need 68.
    EXPECT_EQ(CHotelGridPainter::TagIconsThatFit(60), 3);
    EXPECT_EQ(CHotelGridPainter::TagIconsThatFit(1), 0);
    // Ratings go in steps of ten from 1: 1 to 10 give index 0, 11 starts index 1 and 45 gives 4.
    // The last step is longer, as 69 still gives 5. For 0 and from 70 on the index is -1, which
    // means no smiley.
    const std::pair<int, int> smileys[] = {
        {0, -1}, {1, 0}, {10, 0}, {11, 1}, {45, 4}, {51, 5}, {69, 5}, {70, -1}, {100, -1}};
    for (const auto& [rating, index] : smileys)
        EXPECT_EQ(CHotelGridPainter::SmileyIndexOf(rating), index) << rating;

    const wxRect name = m_grid->GetCellRectClient(1, HotelCol::Name);
    // GetRight is the last pixel inside the rectangle, so one more gives the edge from which the
    // comment icon is measured.
    const int right = name.GetRight() + 1;
    struct Tip
    {
        int row, col, x;
        const wchar_t* text;
    };
    // The comment icon is hit 10 pixels from the right edge but not at 30 or at 4. Tag icons are
    // hit by their 17 pixel step: tags.x + 20 lies on the second one. Agency icons start at the
    // right, so the cell's last pixel names the first tag. Without tags, a hotel tag cell shows a
    // hint and an agency tag cell nothing.
    const Tip tips[] = {
        {1, HotelCol::Name, right - 10, L"Es sind 3 Kommentare vorhanden."},
        {2, HotelCol::Name, right - 10, L"Es ist ein Kommentar vorhanden."},
        {1, HotelCol::Name, right - 30, L""},  // left of the icon: the cell's own text
        {1, HotelCol::Name, right - 4, L""},
        {1, HotelCol::HotelTags, tags.x + 17 + 3, L"Tag 2"},
        {1, HotelCol::HotelTags, tags.x + 2 * 17 + 3, L"Tag 3"},
        {1, HotelCol::HotelTags, tags.x + 3 * 17 + 3, L""},  // no icon there
        {3, HotelCol::HotelTags, tags.x + 3,
            L"Klicken Sie auf den Doro-Attribute Button, um die Attribute zu bearbeiten."},
        {1, HotelCol::AgencyTags, m_grid->GetCellRectClient(1, HotelCol::AgencyTags).GetRight(), L"Tag 1"},
        {2, HotelCol::AgencyTags, 0, L""},
    };
    for (const Tip& tip : tips) {
        EXPECT_EQ(m_grid->painter.TooltipAt(tip.row, tip.col, tip.x).Std(), std::wstring(tip.text))
            << "row " << tip.row << " col " << tip.col << " x " << tip.x;
    }
}

TEST(HotelGridTagFrame, RedFrameRoundTheIconsWithAWhitePlusInItsCorner)
{
    // Each call paints on a fresh white bitmap. The DC is closed before the conversion, so the
    // bitmap is no longer selected when it is read.
    const auto draw = [](int count) {
        wxBitmap bitmap(80, 50, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            CHotelGridPainter::DrawTagFrame(dc, 10, 20, count);
        }
        return bitmap.ConvertToImage();
    };
    const wxColour red(255, 0, 0);
    const wxColour white(255, 255, 255);
    // Green and blue are 255 * (255 - 127) / 255 = 128, while red stays at 255 because both
    // colours have it in full.
    const wxColour halfRed(255, 128, 128);  // alpha 127 over white
    const wxImage three = draw(3);
    vel::test::KeepScreenshot(three, "hotel-grid-tag-frame.png");
    struct Pixel
    {
        int x, y;
        wxColour colour;
        const char* what;
    };
    // The icons start at (10, 20). The frame begins one pixel above them at y 19, and its right
    // edge is 10 + 3 * 17 = 61. The mark covers x 57 to 60 and so touches that edge from inside.
    const Pixel pixels[] = {
        {10, 19, red, "upper left corner"},
        {61, 19, red, "upper right corner"},
        {10, 34, red, "lower left corner"},
        {61, 34, red, "lower right corner"},
        {62, 25, white, "right of the frame"},
        {30, 35, white, "below the frame"},
        {30, 18, white, "above the frame"},
        {11, 25, white, "inside"},
        // The 4 x 4 mark from (57, 20): rows RRWR, RWWW, hRWR, thRR.
        {57, 20, red, "mark 0,0"},
        {58, 20, red, "mark 1,0"},
        {59, 20, white, "mark 2,0"},
        {60, 20, red, "mark 3,0"},
        {57, 21, red, "mark 0,1"},
        {58, 21, white, "mark 1,1"},
        {60, 21, white, "mark 3,1"},
        {57, 22, halfRed, "mark 0,2"},
        {59, 22, white, "mark 2,2"},
        {57, 23, white, "mark 0,3"},
        {58, 23, halfRed, "mark 1,3"},
        {59, 23, red, "mark 2,3"},
        {60, 23, red, "mark 3,3"},
        {56, 21, white, "left of the mark"},
        {58, 24, white, "below the mark"},
    };
    for (const Pixel& p : pixels) {
        const wxColour seen = vel::test::PixelAt(three, p.x, p.y);
        // A tolerance of 2 allows for rounding when the half transparent pixels are blended.
        EXPECT_NEAR(seen.Red(), p.colour.Red(), 2) << p.what;
        EXPECT_NEAR(seen.Green(), p.colour.Green(), 2) << p.what;
        EXPECT_NEAR(seen.Blue(), p.colour.Blue(), 2) << p.what;
    }

    // No icons: no frame.
    const wxImage none = draw(0);
    // Scans the whole bitmap, since a stray frame could be anywhere. ASSERT stops at the first
    // wrong pixel instead of reporting up to 4000 of them.
    for (int y = 0; y < none.GetHeight(); ++y)
        for (int x = 0; x < none.GetWidth(); ++x)
            ASSERT_EQ(vel::test::PixelAt(none, x, y), white) << x << "," << y;
}

// ---- balloons ----------------------------------------------------------------------------------

TEST_F(HotelGridParts, BalloonOpensAfterTheMouseRestsAndNotAfterItMovedOn)
{
    SetWords(kFeature0FullRating, Feature1::HotelTags);
    m_tags.hotelTags[10] = {1, 2, 3, 5, 6};
    m_tags.hotelTags[20] = {1};
    wxPoint cursor;
    // The balloons ask this source where the mouse is, so the test can move the cursor without
    // touching the real pointer.
    m_grid->balloons.SetCursorSource([&] { return cursor; });
    // Does both things a real mouse would: puts the cursor 3 pixels inside the cell in screen
    // coordinates and reports the cell. The report starts the timer, and the position is looked at
    // again when it fires.
    const auto restOn = [&](int row, int col) {
        cursor = m_grid->GetCellRectScreen(row, col).GetPosition() + wxPoint(3, 3);
        m_grid->balloons.OnMouseOverCell(row, col, wxPoint());
    };
    using EBalloon = CHotelGridBalloons::EBalloon;

    restOn(1, HotelCol::Smiley);
    // The row is set as soon as the wait begins, before a balloon is visible. 0 means that no
    // balloon is waiting or shown.
    EXPECT_EQ(m_grid->balloons.GetBalloonRow(), 1);
    ASSERT_TRUE(RunLoopUntil([&] { return m_grid->balloons.IsShown(EBalloon::Rating); }, 10s));
    // The ratings balloon shows the row's rating text "10_x_y_45_z" and links to its reviews.
    const korvell::balloons::CRatingsBallon& ratings = m_grid->balloons.RatingBalloon();
    EXPECT_EQ(ratings.GetShownRow(), 1);
    EXPECT_EQ(ratings.GetShownValue(2), L"4.5");
    EXPECT_EQ(ratings.GetReviewParams(), L"&IFF=10&START=9");
    ASSERT_TRUE(vel::test::WaitUntilShown(m_grid->balloons.RatingBalloon()))
        << "the ratings balloon is not on the screen";
    vel::test::Screenshot("hotel-grid-rating-balloon");

    // Five hotel tags in a cell for three: the tag balloon lists them all, the rating one hides.
    restOn(1, HotelCol::HotelTags);
    ASSERT_TRUE(RunLoopUntil([&] { return m_grid->balloons.IsShown(EBalloon::HotelTags); }, 10s));
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::Rating));
    EXPECT_EQ(m_grid->balloons.GetTitle(EBalloon::HotelTags), CString(L"Strand & Meer"));
    EXPECT_EQ(m_grid->balloons.GetBody(EBalloon::HotelTags), CString(L"Tag 1\nTag 2\nTag 3\nTag 5\nTag 6"));

    // A move on before the second is over: no balloon.
    m_grid->balloons.HideAll();
    // Row 3 has the rating 8, so its smiley cell does start a timer. With an unrated row the check
    // below would pass without testing the move.
    restOn(3, HotelCol::Smiley);
    restOn(3, HotelCol::Name);
    // Waits until the timers have run out, because a balloon that is merely late would look the
    // same as one that does not come.
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the balloon timer did not run out";
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::Rating));

    // Hotels without a rating or with tags that fit start no timer.
    restOn(2, HotelCol::Smiley);
    // The rating 100 has no smiley, and one tag fits into a cell for three, so there is nothing
    // for a balloon to add.
    EXPECT_EQ(m_grid->balloons.GetBalloonRow(), 0);
    restOn(2, HotelCol::HotelTags);
    EXPECT_EQ(m_grid->balloons.GetBalloonRow(), 0);

    // The cursor left the cell before the timer fired: nothing shows.
    restOn(3, HotelCol::Smiley);
    // Moves the cursor without reporting a new cell, so the timer keeps running and its handler
    // has to notice by itself that the mouse is gone.
    cursor = wxPoint(-100, -100);
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the balloon timer did not run out";
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::Rating));

    // Turned off while shown: hidden, and no balloon opens until turned on again.
    restOn(1, HotelCol::Smiley);
    ASSERT_TRUE(RunLoopUntil([&] { return m_grid->balloons.IsShown(EBalloon::Rating); }, 10s));
    m_grid->balloons.Enable(false);
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::Rating));
    restOn(1, HotelCol::Smiley);
    // A disabled balloon timer is still claimed with true, so its message does not reach the base
    // grid. Only the showing is suppressed.
    EXPECT_TRUE(m_grid->balloons.OnTimer(CHotelGridBalloons::kRatingTimer));
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::Rating));
    EXPECT_FALSE(m_grid->balloons.OnTimer(1)) << "other timers are the grid's";

    // Built anew: the shown balloon goes and a waiting timer shows nothing; the new tag balloon
    // has not shown row 1 yet, so it pops up for it.
    m_grid->balloons.Enable(true);
    restOn(1, HotelCol::Smiley);
    ASSERT_TRUE(RunLoopUntil([&] { return m_grid->balloons.IsShown(EBalloon::Rating); }, 10s));
    // Leaves a tag timer waiting while the rating balloon is still up, so the rebuild meets a
    // shown balloon and a pending one at once.
    restOn(1, HotelCol::HotelTags);
    m_grid->balloons.CreateBalloons();
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::Rating));
    EXPECT_EQ(m_grid->balloons.GetBalloonRow(), 0);
    ASSERT_TRUE(vel::test::RunLoopUntilTimersDone()) << "the balloon timer did not run out";
    EXPECT_FALSE(m_grid->balloons.IsShown(EBalloon::HotelTags));
    restOn(1, HotelCol::HotelTags);
    EXPECT_TRUE(RunLoopUntil([&] { return m_grid->balloons.IsShown(EBalloon::HotelTags); }, 10s));
}

// ---- keyboard ----------------------------------------------------------------------------------

TEST_F(HotelGridParts, MenuIsDrivenByTheKeyboard)
{
    // The keys come from an outside program that sends them to the X display. Without it the test
    // is skipped, not failed.
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    SetWords(0, 0);
    Select({1});
    // Items: hotel info, copy the IFF, cancel. Down, Down, Enter chooses the copy.
    const wxRect cell = m_grid->GetCellRectClient(3, HotelCol::Key + 1);
    // Showing a popup menu blocks until it closes, so the helper takes the call as a function and
    // types while it runs. The key column is hidden, so the position comes from the column beside
    // it; the row and column of the command are the arguments of ShowAt.
    ASSERT_TRUE(vel::test::TypeIntoPopupMenu(
        [&] { m_menu->ShowAt(3, HotelCol::Key, cell.GetPosition()); }, {"Down", "Down", "Return"}, 150))
        << "the menu did not come or took no keys";
    ASSERT_EQ(m_shell.clipboard.size(), 1U);
    EXPECT_EQ(m_shell.clipboard[0], CString(L"30"));
    // Row 1 was selected before. Opening the menu on row 3, outside that selection, moves the
    // selection there, which CreateMenu alone is not asked to do in these tests.
    EXPECT_EQ(m_grid->Model().GetSelectedRows(false), std::vector<int>{3}) << "the clicked row became the target";

    // Escape closes the menu without a command.
    ASSERT_TRUE(vel::test::TypeIntoPopupMenu([&] { m_menu->ShowAt(2, HotelCol::Key, cell.GetPosition()); }, {"Escape"}))
        << "the menu did not come or took no keys";
    // Still the one entry from the first menu, so closing with Escape copied nothing.
    EXPECT_EQ(m_shell.clipboard.size(), 1U);
}

}  // namespace
