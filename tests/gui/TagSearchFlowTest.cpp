// A hotel-tag filter of the main search bar against the velmora-testserver program: the agent
// opens the tag popup with a click, checks a tag with the mouse, confirms with OK and starts a
// hotel-only search with Enter; the regions search asks only for the hotels that carry the tag (the server's
// log shows their list). The bar's tag check boxes show the first four defined tags, each in its
// own width, and the agency-tag combo comes and goes with the agency's taggings.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <wx/bmpcbox.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GridTestSupport.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/ui/BarTemplate.h"
#include "search/ui/DreamReader.h"
#include "search/ui/HoteltagsSearchDlg.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/TagCheckList.h"
#include "server/SearchEndpoints.h"
#include "support/RecordingShell.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "tags/TagStores.h"
#include "tags/ui/TagList.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr DWORD kAgencyTagsFeature = 0x800000;

class TagSearchFlow : public vel::test::LoggedInFrame
{
protected:
    TagSearchFlow()
        : LoggedInFrame({.pagesFromServer = false, .focus = true})
    { }

    void ArrangeAgent() override
    {
        m_app.SetShell(&m_shell);
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["sub_agency"]["id"] = 7;
        login["agency"]["id"] = 3;
        login["features"][0] = 0;
        login["features"][1] = Feature1::HotelTags | kAgencyTagsFeature;
        m_app.MutableAgent().m_session.ParseLoginJson(login);
    }

    void ArrangeApplication() override
    {
        ASSERT_NO_FATAL_FAILURE(LogInTagStores());
        SetTagCheckListMaker(korvell::basetags::CTagList::MakerFor(m_app.TagStores()));
    }

    void TearDown() override
    {
        SetTagCheckListMaker({});
        LoggedInFrame::TearDown();
        m_app.SetShell(nullptr);
    }

    // The login's tag data, as the login hands it to the stores.
    void LogInTagStores()
    {
        CTagStores& stores = m_app.TagStores();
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

    void Xdotool(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(RunTool("xdotool", std::move(arguments)).has_value());
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }
    void ClickAt(const wxPoint& point)
    {
        Xdotool({"mousemove", "--sync", std::to_string(point.x), std::to_string(point.y)});
        Xdotool({"click", "1"});
    }
    COfferDlgBar& Bar() { return *m_frame->Bars().GetMainBar(); }
    wxWindow& Control(int id) { return *Bar().FindWindow(id); }
    void ClickOn(int id)
    {
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = Control(id).GetScreenRect();
        ClickAt(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

    vel::test::RecordingShell m_shell;
};

}  // namespace

TEST_F(TagSearchFlow, ATagCheckedInThePopupNarrowsTheNextSearchToItsHotels)
{
    ClickOn(BarId::RadioHotelOnly);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().GetPortText() == L"653"; }, 2s));
    ASSERT_TRUE(Control(BarId::HotelTagButton).IsShown());
    ClickOn(BarId::HotelTagButton);
    CHoteltagsSearchDlg* popup = nullptr;
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* shown = dynamic_cast<CHoteltagsSearchDlg*>(window); shown != nullptr && shown->IsShown())
                    popup = shown;
            return popup != nullptr;
        },
        3s));
    auto* list = dynamic_cast<korvell::basetags::CTagList*>(popup->FindWindow(CHoteltagsSearchDlg::IdList));
    ASSERT_NE(list, nullptr) << "the popup shows the tag windows' list";
    // "Ruhige Lage" (tag 5) is the fifth row of the defined order 3, 4, 1, 2, 5.
    ASSERT_EQ(list->GetTagAt(4), 5U);
    const wxRect rows = list->GetScreenRect();
    ClickAt(wxPoint(rows.x + 60, rows.y + 4 * korvell::basetags::CTagList::RowHeight + 10));
    EXPECT_EQ(popup->GetSelectedTags(), (std::set<DWORD>{5}));
    vel::test::Screenshot("tag-search-flow-popup");
    // OK by mouse (the popup never takes the keyboard from the bar without a window manager).
    const wxRect ok = popup->FindWindow(1)->GetScreenRect();
    ClickAt(wxPoint(ok.x + ok.width / 2, ok.y + ok.height / 2));
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<CHoteltagsSearchDlg*>(window) != nullptr && window->IsShown())
                    return false;
            return true;
        },
        3s))
        << "OK leaves the popup open";
    EXPECT_EQ(Bar().State().selectedHotelTags, (std::set<DWORD>{5})) << "the bar did not take the tag";

    const std::size_t mark = ServerLog().size();
    ClickOn(BarId::Place);
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Control(BarId::Place); }, 2s));
    Xdotool({"type", "--delay", "40", "Palma"});
    // The place's suggestions come and go; Enter then starts the search.
    vel::test::RunLoopUntilHolds(
        [] { return CDreamReader::Instance() != nullptr && CDreamReader::Instance()->IsShown(); }, 5s);
    if (CDreamReader::Instance() != nullptr && CDreamReader::Instance()->IsShown())
        Xdotool({"key", "Escape"});
    EXPECT_EQ(Bar().State().selectedHotelTags, (std::set<DWORD>{5})) << "the place dropped the tag";
    Xdotool({"key", "Return"});
    std::string line;
    RunLoopUntil(
        [&] {
            const std::string log = ServerLog().substr(mark);
            const std::size_t at = log.find(CSearchEndpoints::kPath);
            if (at == std::string::npos)
                return false;
            line = log.substr(at, log.find('\n', at) - at);
            return true;
        },
        10s);
    std::string told;
    for (const CString& message : m_shell.messages)
        told += WideToUtf8(message.Std()) + "\n";
    ASSERT_FALSE(line.empty()) << ServerLog().substr(mark) << "\ntold: " << told;
    // The hotels anywhere that carry the tag: 1100003 and 1100005 (region 100), 1101002 (101).
    EXPECT_NE(line.find("udfregionen=vrdummy"), std::string::npos) << line;
    EXPECT_NE(line.find("1100003,1100005,1101002"), std::string::npos) << line;
}

TEST_F(TagSearchFlow, TheBarsTagControlsFollowTheStores)
{
    using korvell::basetags::ITags;
    ClickOn(BarId::RadioHotelOnly);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().GetPortText() == L"653"; }, 2s));
    const int ids[] = {BarId::HotelTag1, BarId::HotelTag2, BarId::HotelTag3, BarId::HotelTag4};
    const auto box = [&](int position) { return dynamic_cast<CBarTagCheckBox*>(&Control(ids[position])); };
    // Each box as wide as its name, at least its template's width, the name whole (in its
    // tooltip too) and within the bar: a row without room for it breaks into a line of its own.
    const auto expectInItsWidth = [&](int position) {
        CBarTagCheckBox* check = box(position);
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->IsShown());
        EXPECT_EQ(check->GetSize().x, std::max(check->GetBestSize().x, 72)) << position;
        EXPECT_EQ(check->GetToolTipText(), check->GetTagText()) << position;
        EXPECT_EQ(check->GetLabelText(), check->GetTagText()) << position;
        EXPECT_LE(check->GetRect().GetRight(), Bar().GetClientSize().x) << position;
        const wxRect next = position < 3 ? box(position + 1)->GetRect() : wxRect();
        if (position < 3 && next.y == check->GetRect().y) {
            EXPECT_LT(check->GetRect().GetRight(), next.x) << "boxes overlap";
        }
    };
    // The defined order 3, 4, 1, 2, 5: the first four.
    const ISearchTagStore& hotelTags = m_app.TagStores().HotelTagView();
    for (int position = 0; position < 4; ++position) {
        ASSERT_NE(box(position), nullptr);
        EXPECT_EQ(box(position)->GetTagText(), ToWx(hotelTags.GetTagText(hotelTags.GetDefinedTagAt(position))));
        expectInItsWidth(position);
    }
    EXPECT_TRUE(Control(BarId::AgencyTags).IsShown()) << "the agency tags the fixture's hotels";
    // Each agency tag stands in its combo with its icon; the first item, no tag, has none.
    auto* agencyCombo = dynamic_cast<wxBitmapComboBox*>(&Control(BarId::AgencyTags));
    ASSERT_NE(agencyCombo, nullptr);
    ASSERT_EQ(agencyCombo->GetCount(), 3u);
    EXPECT_FALSE(agencyCombo->GetItemBitmap(0).IsOk());
    const ISearchTagStore& agencyTags = m_app.TagStores().AgencyTagView();
    for (unsigned item : {1u, 2u}) {
        const auto tag = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(agencyCombo->GetClientData(item)));
        const std::string png = agencyTags.GetTagIconPng(tag);
        wxMemoryInputStream stream(png.data(), png.size());
        wxImage wanted;
        ASSERT_TRUE(wanted.LoadFile(stream, wxBITMAP_TYPE_PNG)) << tag;
        const wxBitmap shown = agencyCombo->GetItemBitmap(item);
        ASSERT_TRUE(shown.IsOk()) << tag;
        EXPECT_EQ(shown.GetSize(), wxSize(16, 16));
        EXPECT_EQ(vel::test::PixelAt(shown.ConvertToImage(), 8, 8), vel::test::PixelAt(wanted, 8, 8)) << tag;
    }
    // Choosing a tag there makes it the bar's agency-tag filter.
    agencyCombo->SetSelection(2);
    wxCommandEvent chosen(wxEVT_COMBOBOX, BarId::AgencyTags);
    chosen.SetEventObject(agencyCombo);
    chosen.SetInt(2);
    agencyCombo->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(Bar().State().selectedAgencyTag,
        static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(agencyCombo->GetClientData(2))));
    EXPECT_NE(Bar().State().selectedAgencyTag, 0U);

    // Three tags undefined (1 is read-only and stays) and one defined with an '&' (unsaved
    // edits): the new tag stands first, the fourth position has no tag.
    ITags& store = m_app.TagStores().HotelTags();
    for (const ITags::Id tag : {3, 4, 2})
        store.UndefineTag(tag);
    const wxString added = wxString::FromUTF8("B&B am Strand \u2013 Meerblick");
    ASSERT_NE(store.DefineTag(11, added.ToStdWstring()), 0U);
    ASSERT_TRUE(RunLoopUntil([&] { return box(0)->GetTagText() == added; }, 3s));
    vel::test::ShowPainted(Bar());
    vel::test::Screenshot("tag-search-flow-bar-tags");
    EXPECT_TRUE(box(0)->GetLabel().StartsWith("B&&B")) << "no mnemonic: " << box(0)->GetLabel().utf8_string();
    EXPECT_EQ(box(1)->GetTagText(), ToWx(hotelTags.GetTagText(1)));
    EXPECT_EQ(box(2)->GetTagText(), "Ruhige Lage");
    EXPECT_EQ(box(3)->GetTagText(), "Unbekannt");
    for (int position = 0; position < 4; ++position)
        expectInItsWidth(position);
    store.DiscardChanges();

    // The agency's last tagging goes: the combo hides; a new one shows it again.
    CTagStores& stores = m_app.TagStores();
    for (const ITags::Id hotel : {1100001, 1100004})
        ASSERT_TRUE(stores.AgencyTags().UpdateTagging({}, 100, hotel));
    EXPECT_TRUE(RunLoopUntil([&] { return !Control(BarId::AgencyTags).IsShown(); }, 3s));
    ASSERT_TRUE(stores.AgencyTags().UpdateTagging({7}, 100, 1100002));
    EXPECT_TRUE(RunLoopUntil([&] { return Control(BarId::AgencyTags).IsShown(); }, 3s));
    EXPECT_TRUE(m_shell.messages.empty()) << "no failure was told";
}
