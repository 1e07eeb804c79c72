// The tag windows against the velmora-testserver program: the tag dialog of two hotels from the
// hotels grid's menu (a tag on one of them shows mixed), the agency-tags settings page (an
// uploaded icon, a new tag, order, delete, Apply to the service), an icon change undone by
// Cancel and the question when the window is closed with edits not sent, a define and a delete
// thrown away by Cancel unsent, an Apply the service refuses (the edits stay), the name field's
// completion, the hotel-tag popup of the search bar and the tag balloon over the grid.
#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "GridTestSupport.h"
#include "grids/GridsStringIds.h"
#include "tags/TagsStringIds.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridBalloons.h"
#include "grids/ui/HotelGridMenu.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "grids/ui/TagsTooltipDlg.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "search/ui/HoteltagsSearchDlg.h"
#include "search/ui/TagCheckList.h"
#include "server/FaultSwitch.h"
#include "shell/ui/ACEdit.h"
#include "shell/ui/ACListWnd.h"
#include "support/TestFiles.h"
#include "support/TestPng.h"
#include "support/TestServerProcess.h"
#include "support/gui/GridWaits.h"
#include "support/gui/XTools.h"
#include "tags/TagStores.h"
#include "tags/ui/HotelGridTagStores.h"
#include "tags/ui/IconPicker.h"
#include "tags/ui/IconPreviewDlg.h"
#include "tags/ui/TagList.h"
#include "tags/ui/TagMessages.h"
#include "tags/ui/TagSettingsDlg.h"
#include "tags/ui/TagsCaptureDlg.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using korvell::basetags::CTagList;
using korvell::basetags::CTagListModel;
using korvell::basetags::CTagsCaptureDlg;
using korvell::basetags::CTagSettingsDlg;
using korvell::basetags::CTagSettingsPage;
using korvell::basetags::ITags;

namespace {

// Only a picture waits for the windows to be drawn: a drop-down list of a field may never count
// as on the screen, and no result of the test depends on the picture.
void ReadyForPictureIfWanted()
{
    if (vel::test::PicturesWanted())
        (void)vel::test::ReadyForPicture(std::chrono::seconds(3));
}

constexpr DWORD kAgencyTagsFeature = 0x800000;
// Hotels of region 100 of the search fixture, as server/data/tags tags them: 1100001 carries
// hotel tags 3 and 4, 1100002 tag 3, 1100003 tags 1 to 5. Defined order: 3, 4, 1, 2, 5.
constexpr int kFirstTaggedHotel = 1100001;

template <class Dialog> Dialog* ShownDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog != nullptr && dialog->IsShown())
            return dialog;
    }
    return nullptr;
}

void SendKey(wxWindow& window, int keyCode, wxEventType type = wxEVT_KEY_DOWN)
{
    wxKeyEvent key(type);
    key.m_keyCode = keyCode;
    key.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(key);
}

void Press(wxWindow& button)
{
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(click);
}

class TagWindows : public vel::test::GridTestBase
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
        SetTagMessageBox([this](UINT id, long, wxWindow*) {
            m_asked.push_back(id);
            return m_answer;
        });
        m_frame->Show();
    }
    void TearDown() override
    {
        SetTagMessageBox({});
        SetHotelGridTags(nullptr);
    }

    ITags& HotelTags() { return m_app.TagStores().HotelTags(); }
    ITags& AgencyTags() { return m_app.TagStores().AgencyTags(); }
    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }

    // The server's log after `mark` once it holds `part` (it writes a line after its answer).
    std::string ServerLogWith(std::size_t mark, const std::string& part)
    {
        std::string log;
        vel::test::RunLoopUntil(
            [&] {
                log = vel::test::ReadFileBytes(ServerLogPath()).substr(mark);
                return log.find(part) != std::string::npos;
            },
            5s);
        return log;
    }
    std::size_t ServerLogMark() const { return vel::test::ReadFileBytes(ServerLogPath()).size(); }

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

    // A grid of five hotels of region 100 with its hotel menu.
    CStdGrid& MakeGrid()
    {
        m_grid =
            new CStdGrid(m_app.GridsContext(), m_frame, wxID_ANY, nullptr, HotelCol::Count, HotelCol::Percent, 0, 200);
        m_grid->PreSubclassWindow();
        m_grid->Model().SetColCount(HotelCol::Count - 1);
        CGridModel& model = m_grid->Model();
        model.SetRowCount(5);
        for (int row = 1; row <= 5; ++row) {
            model.SetValue(row, HotelCol::Key, CString(std::to_wstring(kFirstTaggedHotel + row - 1).c_str()));
            CString name;
            name.Format(L"Hotel Playa %d", row);
            model.SetValue(row, HotelCol::Name, name);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        m_menu = std::make_unique<CHotelGridMenu>(*m_grid);
        return *m_grid;
    }

    std::set<ITags::Id> TagsOf(ITags& store, int hotel)
    {
        std::set<ITags::Id> tags;
        store.GetObjectTags(tags, static_cast<ITags::Id>(hotel));
        return tags;
    }

    std::unique_ptr<CHotelGridTagStores> m_gridTags;
    std::optional<vel::test::TestServerProcess> m_server;
    CStdGrid* m_grid = nullptr;
    std::unique_ptr<CHotelGridMenu> m_menu;
    std::vector<UINT> m_asked;
    int m_answer = wxYES;
};

}  // namespace

TEST_F(TagWindows, TwoHotelsFromTheGridMenuShowAMixedTagAndKeysSaveTheirTags)
{
    CStdGrid& grid = MakeGrid();
    grid.Model().SetSelectionMode(EGridSelection::MultipleRows);
    grid.Model().SelectRows(1, 2, true);
    std::map<ITags::Id, int> shown;
    CString title;
    wxString caption;
    const std::size_t mark = ServerLogMark();
    wxTheApp->CallAfter([&] {
        auto* dialog = ShownDialog<CTagsCaptureDlg>();
        ASSERT_NE(dialog, nullptr);
        shown = dialog->List().GetTagStates();
        title = dialog->Title();
        caption = dialog->GetTitle();
        ReadyForPictureIfWanted();
        vel::test::Screenshot("tag-dialog-two-hotels");
        // The list has the focus on its first row (tag 3); Down to tag 4, Space checks it, Enter
        // saves.
        CTagList& list = dialog->List();
        EXPECT_EQ(wxWindow::FindFocus(), &list);
        SendKey(list, WXK_DOWN);
        EXPECT_EQ(list.GetSelectedTag(), 4U);
        SendKey(list, WXK_SPACE);
        SendKey(*dialog, WXK_RETURN, wxEVT_CHAR_HOOK);
    });
    m_menu->RunCommand(CHotelGridMenu::CmdHotelTags, 1, HotelCol::Name);

    // Tag 3 is on both hotels, tag 4 on one of them, the others on none.
    EXPECT_EQ(shown, (std::map<ITags::Id, int>{{3, 2}, {4, 1}, {1, 0}, {2, 0}, {5, 0}}));
    EXPECT_EQ(title, L"2 Hotels ausgewählt");
    EXPECT_EQ(caption.utf8_string(), "Doro-Attribute setzen");
    const std::string log = ServerLogWith(mark, "ressource=update_taggings");
    EXPECT_NE(log.find("/vr-scripts/api/hoteltags.php?SID=***&ressource=update_taggings"), std::string::npos) << log;
    EXPECT_EQ(TagsOf(HotelTags(), kFirstTaggedHotel), (std::set<ITags::Id>{3, 4}));
    EXPECT_EQ(TagsOf(HotelTags(), kFirstTaggedHotel + 1), (std::set<ITags::Id>{3, 4}));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(TagWindows, ClearingAllTagsOfOneHotelAndARefusedSaveThatKeepsTheDialogOpen)
{
    const std::size_t mark = ServerLogMark();
    bool stayedOpen = false;
    wxTheApp->CallAfter([&] {
        auto* dialog = ShownDialog<CTagsCaptureDlg>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Title(), L"Hotel Playa 3");
        Press(*dialog->FindWindow(CTagsCaptureDlg::IdClear));
        EXPECT_TRUE(dialog->List().GetCheckedTags().empty());
        // The service fails the first save: the agent is told and the dialog stays.
        m_server->SetFault("/vr-scripts/api/hoteltags.php#update_taggings", SFault{EFaultKind::Status500, 0ms, 1});
        dialog->OnOk();
        stayedOpen = dialog->IsModal();
        dialog->OnOk();
    });
    EXPECT_TRUE(
        HotelGridTags().OpenTagsDialog(EHotelTagStore::Hotel, 100, {kFirstTaggedHotel + 2}, L"Hotel Playa 3", m_frame));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_HOTELMENU_TAGS_SAVE_FAILED}));
    EXPECT_TRUE(TagsOf(HotelTags(), kFirstTaggedHotel + 2).empty());
    EXPECT_NE(ServerLogWith(mark, "update_taggings").find("update_taggings"), std::string::npos);
}

TEST_F(TagWindows, AgencyTagWithAnUploadedIconOrderDeleteAndApply)
{
    // Files the agent might pick: too big, not a PNG, the wrong size, and a good one.
    const fs::path folder = m_home.Root() / "icons";
    fs::create_directories(folder);
    vel::test::WriteFileBytes(folder / "big.png", vel::test::MakePng(16, 16, 0x00FF00FF, 2049));
    vel::test::WriteFileBytes(folder / "gif.png", std::string("GIF89a\x10\x00\x10\x00", 10) + std::string(40, '\0'));
    vel::test::WriteFileBytes(folder / "large.png", vel::test::MakePng(17, 17, 0x00FF00FF));
    vel::test::WriteFileBytes(folder / "sonne.png", vel::test::MakePng(16, 16, 0xFFC800FF, 2048));

    auto* dialog = new CTagSettingsDlg(m_frame, AgencyTags(), CTagSettingsPage::EKind::AgencyTags);
    dialog->Show();
    CTagSettingsPage& page = dialog->Page();
    fs::path chosen;
    page.SetFileChooser([&](wxWindow*) { return chosen; });
    int previews = 0;
    page.SetPreviewConfirm([&](const wxImage& image, wxWindow*) {
        ++previews;
        return image.GetWidth() == 16;
    });
    EXPECT_EQ(page.Picker().Model().GetCount(), 0) << "every icon of the fixture is in use";
    page.NameField().ChangeValue(L"Neu");
    page.OnAdd();
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_CHOOSE_ICON}));
    m_asked.clear();

    for (const char* name : {"big.png", "gif.png", "large.png"}) {
        chosen = folder / name;
        Press(*page.FindWindow(CTagSettingsPage::IdUpload));
    }
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_FILE_TOO_BIG, IDS_TAGPAGE_PNG_ONLY, IDS_TAGPAGE_ICON_SIZE}));
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(dialog->ApplyButton().IsEnabled());
    m_asked.clear();

    chosen = folder / "sonne.png";
    Press(*page.FindWindow(CTagSettingsPage::IdUpload));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(m_asked.empty());
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return page.Picker().Model().GetCount() == 1; }, 2s))
        << "the uploaded icon is not offered";
    EXPECT_TRUE(dialog->ApplyButton().IsEnabled()) << "a new icon is an edit";

    // The icon by keyboard. A name that is defined already (case ignored) shows that tag; an
    // empty one is refused.
    page.Picker().SetFocus();
    SendKey(page.Picker(), WXK_RIGHT);
    EXPECT_NE(page.Picker().GetSelectedIconId(), 0U);
    page.NameField().ChangeValue(L"vertragshotel");
    page.OnAdd();
    EXPECT_EQ(page.List().GetSelectedTag(), 8U);
    page.NameField().ChangeValue(L"   ");
    page.OnAdd();
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_NAME_EXISTS, IDS_TAGPAGE_NAME_MISSING}));
    m_asked.clear();

    // The name typed, Enter in the field defines the tag.
    page.NameField().ChangeValue(L"  Sonne & Meer ");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CTagSettingsPage::IdName);
    enter.SetEventObject(&page.NameField());
    page.NameField().GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(page.NameField().GetValue().empty());
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return page.List().GetItemCount() == 3; }, 2s));
    const ITags::Id added = page.List().GetTagAt(0);
    std::wstring text;
    ASSERT_TRUE(AgencyTags().GetTagText(added, text));
    EXPECT_EQ(text, L"Sonne & Meer");
    EXPECT_TRUE(m_asked.empty());

    // Order: the new tag one down. The read-only tag 8 cannot be deleted; tag 7 can.
    page.List().SelectTag(added);
    Press(*page.FindWindow(CTagSettingsPage::IdDown));
    EXPECT_EQ(AgencyTags().GetDefinedTagAt(1), added);
    page.List().SelectTag(8);
    page.OnDelete();
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_READ_ONLY}));
    page.List().SelectTag(7);
    Press(*page.FindWindow(CTagSettingsPage::IdDelete));
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_READ_ONLY, IDS_TAGPAGE_DELETE_ASK}));
    ReadyForPictureIfWanted();
    vel::test::Screenshot("tag-settings-agency");

    const std::size_t mark = ServerLogMark();
    Press(dialog->ApplyButton());
    const std::string log = ServerLogWith(mark, "ressource=update_defined_tags");
    EXPECT_NE(log.find("/vr-scripts/api/agencytags.php?SID=***&ressource=update_defined_tags"), std::string::npos)
        << log;
    EXPECT_FALSE(dialog->ApplyButton().IsEnabled());
    EXPECT_FALSE(AgencyTags().HasUnsavedChanges());
    EXPECT_FALSE(AgencyTags().HasNewIcons());
    // The service numbered the new tag; it stands second, after tag 8, and tag 7 is gone.
    ASSERT_EQ(AgencyTags().GetDefinedTagCount(), 2);
    EXPECT_EQ(AgencyTags().GetDefinedTagAt(0), 8U);
    const ITags::Id saved = AgencyTags().GetDefinedTagAt(1);
    EXPECT_LT(saved, ITags::FirstTemporaryId - 1000) << "a server id, not a temporary one";
    ASSERT_TRUE(AgencyTags().GetTagText(saved, text));
    EXPECT_EQ(text, L"Sonne & Meer");
    dialog->Destroy();
}

// The hotel tags' page has no upload: the service offers the icons a new tag can take.
TEST_F(TagWindows, AHotelTagIsDefinedWithAnIconTheServiceOffers)
{
    auto* dialog = new CTagSettingsDlg(m_frame, HotelTags(), CTagSettingsPage::EKind::HotelTags);
    dialog->Show();
    CTagSettingsPage& page = dialog->Page();
    EXPECT_EQ(page.FindWindow(CTagSettingsPage::IdUpload), nullptr);
    ASSERT_GE(page.Picker().Model().GetCount(), 1) << "the picker offers no icon for a new tag";
    const int before = HotelTags().GetDefinedTagCount();

    page.Picker().SetFocus();
    SendKey(page.Picker(), WXK_RIGHT);
    const ITags::Id icon = page.Picker().GetSelectedIconId();
    EXPECT_NE(icon, 0U);
    page.NameField().ChangeValue(L"Meerblick");
    page.OnAdd();
    EXPECT_TRUE(m_asked.empty());
    ASSERT_EQ(HotelTags().GetDefinedTagCount(), before + 1);
    ReadyForPictureIfWanted();
    vel::test::Screenshot("tag-settings-hotel-define");

    const std::size_t mark = ServerLogMark();
    Press(dialog->ApplyButton());
    const std::string log = ServerLogWith(mark, "ressource=update_defined_tags");
    EXPECT_NE(log.find("hoteltags.php?SID=***&ressource=update_defined_tags"), std::string::npos) << log;
    EXPECT_FALSE(HotelTags().HasUnsavedChanges());
    bool found = false;
    for (int index = 0; index < HotelTags().GetDefinedTagCount(); ++index) {
        std::wstring text;
        found = found || (HotelTags().GetTagText(HotelTags().GetDefinedTagAt(index), text) && text == L"Meerblick");
    }
    EXPECT_TRUE(found) << "the new tag is not among the saved ones";
    dialog->Destroy();
}

TEST_F(TagWindows, IconChangeUndoneByCancelAndTheQuestionOnClosingWithEdits)
{
    auto* dialog = new CTagSettingsDlg(m_frame, HotelTags(), CTagSettingsPage::EKind::HotelTags);
    dialog->Show();
    CTagSettingsPage& page = dialog->Page();
    page.List().SelectTag(3);
    wxCommandEvent selected(wxEVT_LISTBOX, CTagSettingsPage::IdList);
    selected.SetEventObject(&page.List());
    page.List().GetEventHandler()->ProcessEvent(selected);
    EXPECT_TRUE(page.FindWindow(CTagSettingsPage::IdChangeIcon)->IsEnabled());
    Press(*page.FindWindow(CTagSettingsPage::IdChangeIcon));

    // Only a new icon can be chosen now; the tag's old icon is offered first.
    EXPECT_FALSE(page.List().IsEnabled());
    EXPECT_FALSE(page.NameField().IsEnabled());
    EXPECT_EQ(
        page.NameField().GetToolTipText().utf8_string(), "Beschreibung nicht änderbar. Wählen Sie ein neues Symbol.");
    EXPECT_EQ(page.NameField().GetValue().utf8_string(), "Strandnah");
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return page.Picker().GetSelectedIconId() == 13; }, 2s));
    EXPECT_EQ(HotelTags().GetTagIconId(3), ITags::IconBeingChanged);
    EXPECT_FALSE(page.FindWindow(CTagSettingsPage::IdUp)->IsEnabled());
    ReadyForPictureIfWanted();
    vel::test::Screenshot("tag-settings-icon-change");

    // Escape asks; "Abbrechen" in the question keeps the window, "Nein" throws the edit away.
    m_answer = wxCANCEL;
    SendKey(*dialog, WXK_ESCAPE, wxEVT_CHAR_HOOK);
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_UNSAVED_ASK}));
    EXPECT_TRUE(dialog->IsShown());
    m_answer = wxNO;
    SendKey(*dialog, WXK_ESCAPE, wxEVT_CHAR_HOOK);
    EXPECT_EQ(HotelTags().GetTagIconId(3), 13U) << "the tag has its old icon again";
    EXPECT_FALSE(HotelTags().HasUnsavedChanges());
    dialog->Destroy();

    // The name field completes from the texts that are not defined (tag 6).
    auto* again = new CTagSettingsDlg(m_frame, HotelTags(), CTagSettingsPage::EKind::HotelTags);
    again->Show();
    wxTextCtrl& name = again->Page().NameField();
    name.SetFocus();
    name.SetValue(L"za");
    CACListWnd* list = nullptr;
    ASSERT_TRUE(vel::test::RunLoopUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* shown = dynamic_cast<CACListWnd*>(window); shown != nullptr && shown->IsShown())
                    list = shown;
            return list != nullptr;
        },
        2s))
        << "no drop-down under the name field";
    EXPECT_EQ(list->Model().Shown(), (std::vector<std::wstring>{L"Zażółć gęślą jaźń"}));
    // The picture once the drop-down has been drawn.
    list->Update();
    ReadyForPictureIfWanted();
    vel::test::Screenshot("tag-settings-completion");
    SendKey(name, WXK_DOWN);
    EXPECT_EQ(name.GetValue().ToStdWstring(), L"Zażółć gęślą jaźń");
    SendKey(name, WXK_ESCAPE);
    EXPECT_FALSE(list->IsShown());
    again->Destroy();
}

TEST_F(TagWindows, CancelThrowsEditsAwayUnsentAndARefusedApplyKeepsThem)
{
    const fs::path icon = m_home.Root() / "sonne.png";
    vel::test::WriteFileBytes(icon, vel::test::MakePng(16, 16, 0xFFC800FF));
    const auto openSettings = [&] {
        auto* dialog = new CTagSettingsDlg(m_frame, AgencyTags(), CTagSettingsPage::EKind::AgencyTags);
        dialog->Show();
        dialog->Page().SetFileChooser([&](wxWindow*) { return icon; });
        dialog->Page().SetPreviewConfirm([](const wxImage&, wxWindow*) { return true; });
        return dialog;
    };
    const auto defined = [&] {
        std::vector<ITags::Id> tags;
        for (int index = 0; index < AgencyTags().GetDefinedTagCount(); ++index)
            tags.push_back(AgencyTags().GetDefinedTagAt(index));
        return tags;
    };
    const std::vector<ITags::Id> before = defined();
    ASSERT_EQ(before, (std::vector<ITags::Id>{8, 7}));
    const std::size_t mark = ServerLogMark();

    // A tag defined with an uploaded icon and tag 7 deleted, then Cancel: nothing is sent and
    // the store is as it was.
    CTagSettingsDlg* dialog = openSettings();
    CTagSettingsPage& page = dialog->Page();
    Press(*page.FindWindow(CTagSettingsPage::IdUpload));
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return page.Picker().Model().GetCount() == 1; }, 2s));
    page.Picker().SetFocus();
    SendKey(page.Picker(), WXK_RIGHT);
    page.NameField().ChangeValue(L"Sonnenterrasse");
    page.OnAdd();
    page.List().SelectTag(7);
    Press(*page.FindWindow(CTagSettingsPage::IdDelete));
    ASSERT_EQ(defined().size(), 2U) << "one tag in, one out";
    EXPECT_NE(defined(), before);
    Press(*dialog->FindWindow(wxID_CANCEL));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(defined(), before);
    EXPECT_FALSE(AgencyTags().HasUnsavedChanges());
    EXPECT_FALSE(AgencyTags().HasNewIcons());
    dialog->Destroy();

    // Tag 7 deleted and Apply refused by the service: the agent is told, the edit stays for
    // the next Apply, which the service takes.
    m_asked.clear();
    dialog = openSettings();
    dialog->Page().List().SelectTag(7);
    Press(*dialog->Page().FindWindow(CTagSettingsPage::IdDelete));
    m_server->SetFault("/vr-scripts/api/agencytags.php#update_defined_tags", SFault{EFaultKind::Status500, 0ms, 1});
    Press(dialog->ApplyButton());
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_DELETE_ASK, IDS_HOTELMENU_TAGS_SAVE_FAILED}));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(AgencyTags().HasUnsavedChanges());
    EXPECT_TRUE(dialog->ApplyButton().IsEnabled());
    EXPECT_EQ(defined(), (std::vector<ITags::Id>{8}));
    const std::string refused = ServerLogWith(mark, "ressource=update_defined_tags");
    EXPECT_EQ(refused.find("ressource=update_defined_tags"), refused.rfind("ressource=update_defined_tags"))
        << "the cancelled edits were sent:\n"
        << refused;
    Press(dialog->ApplyButton());
    EXPECT_FALSE(AgencyTags().HasUnsavedChanges());
    EXPECT_FALSE(dialog->ApplyButton().IsEnabled());
    EXPECT_EQ(defined(), (std::vector<ITags::Id>{8}));
    dialog->Destroy();
}

TEST_F(TagWindows, SearchPopupListsTheHotelTagsAndReturnsTheChecked)
{
    SetTagCheckListMaker(CTagList::MakerFor(m_app.TagStores()));
    auto* popup = new CHoteltagsSearchDlg(m_app.TagStores().HotelTagView());
    ASSERT_TRUE(popup->Create(m_frame));
    popup->SetSelectedTags({4});
    popup->PlaceAt(wxRect(m_frame->GetScreenPosition() + wxPoint(40, 40), wxSize(80, 20)));
    popup->Show();
    auto* list = dynamic_cast<CTagList*>(popup->FindWindow(CHoteltagsSearchDlg::IdList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Model().GetRow(1).state, CTagListModel::On) << "a preset tag is drawn checked";
    ReadyForPictureIfWanted();
    vel::test::Screenshot("tag-search-popup");

    // Space on the first row (tag 3) checks it; a click on the preset row unchecks it.
    list->SetSelection(0);
    SendKey(*list, WXK_SPACE);
    list->ClickRow(1);
    EXPECT_EQ(popup->GetSelectedTags(), (std::set<DWORD>{3}));
    Press(*popup->FindWindow(CHoteltagsSearchDlg::IdClear));
    EXPECT_TRUE(popup->GetSelectedTags().empty());
    popup->Destroy();
    SetTagCheckListMaker({});
}

TEST_F(TagWindows, BalloonListsAHotelsTagsWithTheirIcons)
{
    CStdGrid& grid = MakeGrid();
    grid.LayoutColumnWidths();
    // Room for one icon: hotel 3's five tags do not fit, so the balloon shows them.
    grid.SetColWidthPixels(HotelCol::HotelTags, 30);
    CHotelGridBalloons balloons(grid);
    const wxRect cell = grid.GetCellRectScreen(3, HotelCol::HotelTags);
    balloons.SetCursorSource([cell] { return cell.GetPosition() + wxPoint(5, 5); });
    balloons.OnMouseOverCell(3, HotelCol::HotelTags, cell.GetPosition());
    ASSERT_TRUE(balloons.OnTimer(CHotelGridBalloons::kHotelTagsTimer));
    ASSERT_TRUE(balloons.IsShown(CHotelGridBalloons::EBalloon::HotelTags));
    EXPECT_EQ(balloons.GetShownTitle(CHotelGridBalloons::EBalloon::HotelTags), L"Hotel Playa 3");
    // In the store's order 3, 4, 1, 2, 5.
    EXPECT_EQ(balloons.GetBody(CHotelGridBalloons::EBalloon::HotelTags),
        L"Strandnah\nFamilienfreundlich\nŁódź – polecane\nCœur de ville\nRuhige Lage");
    ReadyForPictureIfWanted();
    vel::test::Screenshot("tag-balloon");
    balloons.HideAll();

    // 20 pixels a tag below a 28-pixel title, 120 wide; a hotel without tags shows the title.
    CTagsTooltipDlg balloon(EHotelTagStore::Hotel, &grid);
    const POINT point{cell.x + 5, cell.y + 5};
    for (const auto& [hotel, height] : {std::pair{kFirstTaggedHotel + 2, 128}, std::pair{kFirstTaggedHotel + 3, 28}}) {
        balloon.SetObject(L"Hotel", hotel);
        balloon.PopUp(&point);
        EXPECT_EQ(balloon.Geometry().Width(), 120);
        EXPECT_EQ(balloon.Geometry().Height(), height) << hotel;
    }
    balloon.Hide();
}
