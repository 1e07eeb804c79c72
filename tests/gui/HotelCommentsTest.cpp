// The hotel comments against the velmora-testserver program, typed with real keys (xdotool
// under Xvfb): the login's index marks a commented hotel in the grid with its count; the list
// of its comments, a new comment with "&" and umlauts written in the form opened from the
// list, shown at the top and counted; deleted with the Delete key; a refused comment keeps
// every typed character and shows the service's reason.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the list, the form and the grid.
#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "support/ChildProcess.h"
#include "support/TestServerProcess.h"
#include "support/gui/XTools.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"
#include "tags/ui/CommentMessageBox.h"
#include "tags/ui/CommentsViewer.h"
#include "tags/ui/HotelCommentsCaptureDlg.h"
#include "tags/ui/HotelCommentsShowDlg.h"
#include "tags/ui/HotelGridTagStores.h"

using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunTool;

namespace {

constexpr DWORD kCommentsFeature = 0x20000;
// Hotels of region 100 of the search fixture; jan.meier's sub-agency 12 comments on two.
constexpr std::uint32_t kCommented = 1100001;
constexpr std::uint32_t kUncommented = 1100002;

class CommentCellsGrid : public CStdGrid
{
public:
    explicit CommentCellsGrid(wxWindow* parent)
        : CStdGrid(parent, wxID_ANY, nullptr, HotelCol::Count, HotelCol::Percent, 0, 200)
        , painter(*this)
    {
        Model().SetColCount(HotelCol::Count - 1);
        m_widthFractions[static_cast<std::size_t>(HotelCol::Name)] = 0.4F;
    }
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override
    {
        CStdGrid::OnDrawCell(dc, row, col, rect);
        painter.DrawCell(dc, row, col, rect);
    }
    CHotelGridPainter painter;
};

// Runs xdotool commands on a thread of its own, so that the dialogs' loops go on meanwhile.
class Typist
{
public:
    explicit Typist(std::vector<std::vector<std::string>> commands)
        : m_thread([this, commands = std::move(commands)] {
            for (const std::vector<std::string>& command : commands) {
                if (command.size() == 2 && command[0] == "window") {
                    ChildProcess search("xdotool",
                        {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^" + command[1] + "$"},
                            .captureStdout = true});
                    const std::optional<std::string> window = search.ReadStdoutLine(20s);
                    search.Wait(1s);
                    if (window)
                        RunTool("xdotool", {"windowfocus", "--sync", *window});
                    continue;
                }
                RunTool("xdotool", command);
            }
            done = true;
        })
    { }
    ~Typist() { m_thread.join(); }
    std::atomic<bool> done{false};

private:
    std::thread m_thread;
};

class HotelCommentsTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(vel::test::TestServerProcess::SOptions{});
        m_server->Start();
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["features"][1] = kCommentsFeature;
        login["sub_agency"]["id"] = 12;
        login["session"]["id"] = LogInAtTheServer();
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.HotelComments().SetServiceUrl(
            CString(Utf8ToWide(m_server->BaseUrl() + "/vr-scripts/api/hotelcomments.php").c_str()));
        LoginUpdate();

        m_gridTags = std::make_unique<CHotelGridTagStores>(m_app.TagStores());
        m_gridTags->SetHotelComments(&m_app.HotelComments());
        SetHotelGridTags(m_gridTags.get());
        SetCommentMessageBoxHandler([this](const CString& text, long style) {
            m_asked.push_back(text);
            return (style & wxYES_NO) != 0 ? wxYES : wxOK;
        });
        m_frame->Show();
        // A form that keys did not close would hold the test for ever: it is ended and fails.
        m_watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal()) {
                    ADD_FAILURE() << "a modal dialog was still open: " << dialog->GetTitle().utf8_string();
                    dialog->EndModal(wxID_CANCEL);
                }
            }
        });
        m_watchdog.Start(60000, wxTIMER_ONE_SHOT);
    }
    void TearDown() override
    {
        m_watchdog.Stop();
        SetCommentMessageBoxHandler(nullptr);
        SetHotelGridTags(nullptr);
    }

    std::string LogInAtTheServer()
    {
        auto client = m_server->NewClient();
        client->set_basic_auth("jan.meier", "Sommer-2024");
        const auto answer = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=SONNE");
        Json::Value login;
        std::string errors;
        EXPECT_TRUE(answer && ParseJsonText(answer->body, login, errors));
        m_sessionId = login["session"]["id"].asString();
        return m_sessionId;
    }

    // What the login does: the change queries, the session and caches, then the inventory
    // line "hoteltags=" whose member "commented_hotels" is the sub-agency's index.
    void LoginUpdate()
    {
        CTagStores& stores = m_app.TagStores();
        const CString queries = stores.ChangedAfterQueries();
        stores.AttachSession(m_app.Agent().m_session);
        const auto answer =
            m_server->NewClient()->Get("/vr-scripts/api/inventory.php?SID=" + m_sessionId + WideToUtf8(queries.Std()));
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

    std::optional<vel::test::TestServerProcess> m_server;
    std::string m_sessionId;
    std::unique_ptr<CHotelGridTagStores> m_gridTags;
    std::vector<CString> m_asked;
    wxTimer m_watchdog;
};

}  // namespace

TEST_F(HotelCommentsTest, GridCountsTheCommentsOfTheLoginIndex)
{
    EXPECT_EQ(HotelGridTags().GetCommentCount(kCommented), 2);
    EXPECT_EQ(HotelGridTags().GetCommentCount(kUncommented), 0);

    auto* grid = new CommentCellsGrid(m_frame);
    grid->PreSubclassWindow();
    grid->Model().SetRowCount(2);
    grid->Model().SetValue(1, HotelCol::Key, CString(std::to_wstring(kCommented).c_str()));
    grid->Model().SetValue(1, HotelCol::Name, L"Hotel Playa 1");
    grid->Model().SetValue(2, HotelCol::Key, CString(std::to_wstring(kUncommented).c_str()));
    grid->Model().SetValue(2, HotelCol::Name, L"Hotel Playa 2");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Layout();
    grid->LayoutColumnWidths();
    grid->RedrawAll();
    vel::test::RunLoopUntil([] { return false; }, 300ms);
    vel::test::Screenshot("hotel-comments-grid");

    // The comment mark of the commented hotel's name cell, none beside the other one.
    const wxImage picture = vel::test::WindowPicture(*grid);
    const auto markAt = [&](int row) {
        const wxRect cell = grid->GetCellRectClient(row, HotelCol::Name);
        const int x = cell.GetRight() + 1 - CHotelGridPainter::kCommentIconLeft + 8;
        return picture.GetRed(x, cell.y + 6) != picture.GetRed(cell.x + 2, cell.y + 1) ||
            picture.GetBlue(x, cell.y + 6) != picture.GetBlue(cell.x + 2, cell.y + 1);
    };
    EXPECT_TRUE(markAt(1));
    EXPECT_FALSE(markAt(2));
}

TEST_F(HotelCommentsTest, WriteFromTheListThenDeleteWithTheKeyboard)
{
    CHotelcommentsManager& comments = m_app.HotelComments();
    auto* list = new CHotelCommentsShowDlg(L"Hotel Playa 1", kCommented, comments, m_frame);
    list->Show();
    CCommentsViewer* viewer = list->GetViewer();
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return viewer->GetComments().size() == 2; }, 10s));
    vel::test::Screenshot("hotel-comments-list");

    {
        // From the list over Close to "Kommentar verfassen"; in the form: the kind stays, name,
        // text, then back to the name field, where Enter is OK.
        Typist typist({{"window", "Hotelkommentare"}, {"key", "Tab"}, {"key", "Tab"}, {"key", "Return"},
            {"window", "Hotelkommentar verfassen"}, {"key", "Tab"}, {"type", "--delay", "40", "Jörg & Söhne"},
            {"key", "Tab"}, {"type", "--delay", "40", "Frühstück & Pool: schön"}, {"key", "shift+Tab"},
            {"key", "Return"}});
        EXPECT_TRUE(vel::test::RunLoopUntil([&] { return typist.done && viewer->GetComments().size() == 3; }, 30s));
    }
    ASSERT_EQ(viewer->GetComments().size(), 3u);
    const CHotelComment& added = viewer->GetComments().front();
    EXPECT_EQ(added.GetAuthor(), L"Jörg & Söhne");
    EXPECT_EQ(added.GetMessage(), L"Frühstück & Pool: schön");
    EXPECT_EQ(added.GetCategory(), OwnTravelExperience) << "the form's first kind";
    EXPECT_EQ(comments.GetCommentCount(kCommented), 3u);
    EXPECT_EQ(HotelGridTags().GetCommentCount(kCommented), 3);
    vel::test::RunLoopUntil([] { return false; }, 200ms);
    vel::test::Screenshot("hotel-comments-list-added");

    {
        // Back from the form the focus is on "Kommentar verfassen"; Tab leads to the list, whose
        // focus mark starts on the newest comment; Delete asks, yes deletes it.
        Typist typist({{"window", "Hotelkommentare"}, {"key", "Tab"}, {"key", "Delete"}});
        EXPECT_TRUE(vel::test::RunLoopUntil([&] { return typist.done && viewer->GetComments().size() == 2; }, 20s));
    }
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], CString(L"Soll der Kommentar gelöscht werden?"));
    ASSERT_EQ(viewer->GetComments().size(), 2u);
    EXPECT_NE(viewer->GetComments().front().GetAuthor(), L"Jörg & Söhne");
    EXPECT_EQ(comments.GetCommentCount(kCommented), 2u);

    {
        // Escape closes the list.
        Typist typist({{"window", "Hotelkommentare"}, {"key", "Escape"}});
        vel::test::RunLoopUntil([&] { return typist.done && !list->IsShown(); }, 10s);
    }
    list->Destroy();
}

TEST_F(HotelCommentsTest, RefusedCommentKeepsTheTextAndShowsTheReason)
{
    auto control = m_server->NewClient();
    ASSERT_TRUE(control->Post("/__control/comments", "refuse_add=Kommentare f%C3%BCr dieses Hotel gesperrt",
        "application/x-www-form-urlencoded"));
    CHotelcommentsManager& comments = m_app.HotelComments();
    auto* form = new CHotelCommentsCaptureDlg(L"Hotel Playa 2", kUncommented, comments, m_frame);
    form->Show();
    {
        Typist typist({{"window", "Hotelkommentar verfassen"}, {"key", "Tab"}, {"type", "--delay", "40", "Ewa & Jörg"},
            {"key", "Tab"}, {"type", "--delay", "40", "Zimmer \"Süd\" & Meerblick"}, {"key", "shift+Tab"},
            {"key", "Return"}});
        EXPECT_TRUE(vel::test::RunLoopUntil([&] { return typist.done && !m_asked.empty(); }, 30s));
    }
    vel::test::Screenshot("hotel-comments-form-refused");
    ASSERT_EQ(m_asked.size(), 1u);
    const std::wstring asked = m_asked[0].Std();
    EXPECT_NE(asked.find(L"Speichern der Einstellungen fehlgeschlagen."), std::wstring::npos) << asked;
    EXPECT_NE(asked.find(L"Kommentare für dieses Hotel gesperrt"), std::wstring::npos) << asked;
    EXPECT_FALSE(form->IsSaving());
    EXPECT_EQ(form->GetAuthorField()->GetValue(), wxString(L"Ewa & Jörg"));
    EXPECT_EQ(form->GetMessageField()->GetValue(), wxString(L"Zimmer \"Süd\" & Meerblick"));
    EXPECT_EQ(comments.GetCommentCount(kUncommented), 0u);
    form->Destroy();
    control->Post("/__control/comments", "refuse_add=", "application/x-www-form-urlencoded");
}
