// The hotel comments against the velmora-testserver program, typed with real keys (xdotool
// under Xvfb), opened as the agent opens them: by the hotels view's "Kommentare" button. The
// login's index marks a commented hotel in the grid with the comment picture and a tooltip with
// its count; the button lists its comments; a new comment with "&" and umlauts written in the
// form opened from the list is shown at the top and counted; deleted with the Delete key. A
// hotel without comments gets the form at once, and the marker comes and goes with its comment.
// A refused comment keeps every typed character and shows the service's reason; Cancel while a
// comment is sent never lets the same comment go out twice.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the list, the form and the grid.
#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "application/SPLITTER.h"
#include "application/ApplicationStringIds.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridViewHost.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/HotelGridTags.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "support/ChildProcess.h"
#include "support/TestServerProcess.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"
#include "tags/ui/CommentIcons.h"
#include "tags/ui/CommentMessageBox.h"
#include "tags/ui/CommentsViewer.h"
#include "tags/ui/HotelCommentsCaptureDlg.h"
#include "tags/ui/HotelCommentsOpener.h"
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
constexpr const char* kCommentPath = "/vr-scripts/api/hotelcomments.php";

// The main window as the view sees it: one workspace and no other grids.
struct TestHost : IGridViewHost
{
    SPLITTER* GetCurrentWorkspace() override { return &workspace; }
    CStdGrid* GetGrid(int) override { return nullptr; }
    IExternalDispatch* GetPageDispatch() override { return nullptr; }
    SPLITTER workspace;
};

// The first shown dialog of that class, or null.
template <class Dialog> Dialog* ShownDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog != nullptr && dialog->IsShown())
            return dialog;
    }
    return nullptr;
}

// True once `condition` has held for `span` without a break (the windows have painted since).
class Steady
{
public:
    explicit Steady(std::chrono::milliseconds span)
        : m_span(span)
    { }
    bool operator()(bool condition)
    {
        if (!condition) {
            m_since.reset();
            return false;
        }
        if (!m_since)
            m_since = std::chrono::steady_clock::now();
        return std::chrono::steady_clock::now() - *m_since >= m_span;
    }

private:
    std::chrono::milliseconds m_span;
    std::optional<std::chrono::steady_clock::time_point> m_since;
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

// What the agent does while the dialogs' own loops run: each step waits (on the UI thread)
// until its condition holds, runs its checks there, then types its keys on a thread of its own.
class Scene
{
public:
    struct Step
    {
        std::function<bool()> until;
        std::function<void()> then;
        std::vector<std::vector<std::string>> keys;
    };

    explicit Scene(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Advance(); });
        m_poll.Start(20);
    }
    ~Scene() { m_poll.Stop(); }
    bool Done() const { return m_next == m_steps.size() && (m_typist == nullptr || m_typist->done); }
    std::size_t StepsTaken() const { return m_next; }

private:
    void Advance()
    {
        if ((m_typist != nullptr && !m_typist->done) || m_next == m_steps.size())
            return;
        Step& step = m_steps[m_next];
        if (!step.until())
            return;
        ++m_next;
        if (step.then)
            step.then();
        m_typist.reset();
        if (!step.keys.empty())
            m_typist = std::make_unique<Typist>(step.keys);
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    std::unique_ptr<Typist> m_typist;
    wxTimer m_poll;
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
        CGridView::SetHotelCommentsOpener({});
        CGridView::SetHost(nullptr);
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

    // A hotels view filling the frame, its grid with the two hotels of the fixture, opened as
    // the comments windows are opened in the program.
    void ShowHotelsView()
    {
        CGridView::SetHost(&m_host);
        CGridView::SetHotelDialogs(nullptr);
        CGridView::SetHotelCommentsOpener([this](const CString& hotelName, int iff, wxWindow* parent) {
            if (iff > 0)
                OpenHotelComments(m_app.HotelComments(), hotelName, static_cast<std::uint32_t>(iff), parent);
        });
        m_bar = new COfferDlgBarBase(m_frame, m_app.SearchContext(), 2000);
        m_bar->Hide();
        m_bar->SetPortText(L"654");
        m_view = new CGridView(m_app.GridsContext(), m_frame);
        m_frame->SetSize(wxSize(900, 300));
        m_view->SetSize(m_frame->GetClientSize());
        m_view->CreateGrid(IDS_GRID_HOTELS, GridKind::Hotels, m_bar);
        m_grid = dynamic_cast<CGridView2*>(m_view->GetGrid());
        ASSERT_NE(m_grid, nullptr);
        m_grid->Model().SetRowCount(2);
        const std::pair<std::uint32_t, const wchar_t*> hotels[] = {
            {kCommented, L"Hotel Playa 1"}, {kUncommented, L"Hotel Playa 2"}};
        for (int row = 1; row <= 2; ++row) {
            const auto& [iff, name] = hotels[row - 1];
            m_grid->Model().SetValue(row, HotelCol::Key, CString(std::to_wstring(iff).c_str()));
            m_grid->Model().SetValue(row, HotelCol::Name, name);
        }
        m_grid->RedrawAll();
        ASSERT_TRUE(vel::test::ReadyForPicture()) << "the grid was not shown and painted";
    }

    // The agent picks the hotel's row and presses "Kommentare"; returns when its dialog closed.
    void PressCommentsButton(int row)
    {
        m_grid->SelectRow(row);
        CVRColorButton* button = m_view->GetButton(CGridView::IdComments);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << "a chosen hotel enables the button";
        wxCommandEvent click(wxEVT_BUTTON, CGridView::IdComments);
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        // The view redrew the grid for the new count.
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the comments' closing did not come to rest";
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the grid was not painted anew";
    }

    // The comment marker of the row's hotel cell as painted: comment picture 1 (the speech
    // bubble) pixel for pixel where it is opaque, in the square the grid keeps for it (give or
    // take a pixel or two of the cell's frame).
    bool HasCommentMarker(int row)
    {
        const wxImage picture = vel::test::WindowPicture(*m_grid);
        const wxRect cell = m_grid->GetCellRectClient(row, HotelCol::Name);
        const int left = cell.GetRight() + 1 - CHotelGridPainter::kCommentIconLeft;
        const std::vector<std::pair<wxPoint, wxColour>> opaque = MarkerPixels();
        EXPECT_GT(opaque.size(), 40u) << "the comment pictures loaded";
        const auto drawnAt = [&](int x0, int y0) {
            for (const auto& [at, colour] : opaque) {
                const int x = x0 + at.x;
                const int y = y0 + at.y;
                if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight())
                    return false;
                const wxColour painted = vel::test::PixelAt(picture, x, y);
                if (std::abs(painted.Red() - colour.Red()) + std::abs(painted.Green() - colour.Green()) +
                        std::abs(painted.Blue() - colour.Blue()) >
                    24)
                    return false;
            }
            return !opaque.empty();
        };
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (drawnAt(left + dx, cell.y + dy))
                    return true;
            }
        }
        return false;
    }

    // The pixels of comment picture 1 that its background does not shine through.
    static std::vector<std::pair<wxPoint, wxColour>> MarkerPixels()
    {
        const auto drawnOn = [](const wxColour& background) {
            wxBitmap bitmap(CCommentIcons::Size, CCommentIcons::Size, 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(wxBrush(background));
                dc.Clear();
                CCommentIcons::Instance().Draw(dc, CCommentIcons::CommentedHotel, 0, 0);
            }
            return bitmap.ConvertToImage();
        };
        const wxImage onBlack = drawnOn(*wxBLACK);
        const wxImage onWhite = drawnOn(*wxWHITE);
        std::vector<std::pair<wxPoint, wxColour>> pixels;
        for (int y = 0; y < CCommentIcons::Size; ++y) {
            for (int x = 0; x < CCommentIcons::Size; ++x) {
                const wxColour black = vel::test::PixelAt(onBlack, x, y);
                if (black == vel::test::PixelAt(onWhite, x, y))
                    pixels.emplace_back(wxPoint(x, y), black);
            }
        }
        return pixels;
    }

    // The tooltip over the marker of the row's hotel cell.
    CString MarkerTooltip(int row) const
    {
        const wxRect cell = m_grid->GetCellRectClient(row, HotelCol::Name);
        return m_grid->Painter().TooltipAt(
            row, HotelCol::Name, cell.GetRight() + 1 - CHotelGridPainter::kCommentIconLeft + 8);
    }

    // The comments of a hotel as the service holds them for the session.
    Json::Value ServiceComments(std::uint32_t iff)
    {
        const auto answer =
            m_server->NewClient()->Post(std::string(kCommentPath) + "?SID=" + m_sessionId + "&ressource=load",
                "{\"iff\":" + std::to_string(iff) + "}", "application/json");
        Json::Value comments;
        std::string errors;
        EXPECT_TRUE(answer && ParseJsonText(answer->body, comments, errors));
        return comments;
    }

    void Control(const std::string& path, const std::string& fields)
    {
        const auto answer = m_server->NewClient()->Post(path, fields, "application/x-www-form-urlencoded");
        ASSERT_TRUE(answer && answer->status == 200) << path << " " << fields;
    }

    std::optional<vel::test::TestServerProcess> m_server;
    std::string m_sessionId;
    TestHost m_host;
    COfferDlgBarBase* m_bar = nullptr;
    CGridView* m_view = nullptr;
    CGridView2* m_grid = nullptr;
    std::unique_ptr<CHotelGridTagStores> m_gridTags;
    std::vector<CString> m_asked;
    wxTimer m_watchdog;
};

}  // namespace

TEST_F(HotelCommentsTest, CommentsButtonListsWritesAndDeletes)
{
    ShowHotelsView();
    CHotelcommentsManager& comments = m_app.HotelComments();
    vel::test::Screenshot("hotel-comments-grid");
    EXPECT_TRUE(HasCommentMarker(1)) << "the login's index counts 2 comments";
    EXPECT_FALSE(HasCommentMarker(2));
    EXPECT_EQ(MarkerTooltip(1), CString(L"Es sind 2 Kommentare vorhanden."));
    EXPECT_TRUE(MarkerTooltip(2).IsEmpty());

    CCommentsViewer* viewer = nullptr;
    std::vector<CHotelComment> shown;
    {
        Steady painted(300ms);
        Steady repainted(300ms);
        // The list of its comments; from the list over Close to "Kommentar verfassen"; in the
        // form: the kind stays, name, text, then back to the name field, where Enter is OK.
        Scene scene(
            {{[&] {
                  auto* list = ShownDialog<CHotelCommentsShowDlg>();
                  viewer = list != nullptr ? list->GetViewer() : nullptr;
                  return painted(viewer != nullptr && viewer->GetComments().size() == 2);
              },
                 [] { vel::test::Screenshot("hotel-comments-list"); },
                 {{"window", "Hotelkommentare"}, {"key", "Tab"}, {"key", "Tab"}, {"key", "Return"},
                     {"window", "Hotelkommentar verfassen"}, {"key", "Tab"}, {"type", "--delay", "40", "Jörg & Söhne"},
                     {"key", "Tab"}, {"type", "--delay", "40", "Frühstück & Pool: schön"}, {"key", "shift+Tab"},
                     {"key", "Return"}}},
                {[&] { return repainted(viewer->GetComments().size() == 3); },
                    [&] {
                        shown = viewer->GetComments();
                        vel::test::Screenshot("hotel-comments-list-added");
                    },
                    {{"window", "Hotelkommentare"}, {"key", "Escape"}}}});
        PressCommentsButton(1);
        EXPECT_TRUE(scene.Done()) << "steps taken: " << scene.StepsTaken();
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.front().GetAuthor(), L"Jörg & Söhne");
    EXPECT_EQ(shown.front().GetMessage(), L"Frühstück & Pool: schön");
    EXPECT_EQ(shown.front().GetCategory(), OwnTravelExperience) << "the form's first kind";
    EXPECT_EQ(comments.GetCommentCount(kCommented), 3u);
    EXPECT_TRUE(HasCommentMarker(1));
    EXPECT_EQ(MarkerTooltip(1), CString(L"Es sind 3 Kommentare vorhanden."));

    {
        // Opened again, the list has the focus, its mark on the newest comment; Delete asks,
        // yes deletes it.
        Scene scene({{[&] {
                          auto* list = ShownDialog<CHotelCommentsShowDlg>();
                          viewer = list != nullptr ? list->GetViewer() : nullptr;
                          return viewer != nullptr && viewer->GetComments().size() == 3;
                      },
                         {}, {{"window", "Hotelkommentare"}, {"key", "Delete"}}},
            {[&] { return viewer->GetComments().size() == 2; }, [&] { shown = viewer->GetComments(); },
                {{"window", "Hotelkommentare"}, {"key", "Escape"}}}});
        PressCommentsButton(1);
        EXPECT_TRUE(scene.Done()) << "steps taken: " << scene.StepsTaken();
    }
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], CString(L"Soll der Kommentar gelöscht werden?"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown.front().GetAuthor(), L"Jörg & Söhne");
    EXPECT_EQ(comments.GetCommentCount(kCommented), 2u);
    EXPECT_EQ(ServiceComments(kCommented).size(), 2u);
    EXPECT_TRUE(HasCommentMarker(1));
    EXPECT_EQ(MarkerTooltip(1), CString(L"Es sind 2 Kommentare vorhanden."));

    {
        // The Delete key of the number pad ("Entf" without Num Lock) deletes as well.
        Scene scene({{[&] {
                          auto* list = ShownDialog<CHotelCommentsShowDlg>();
                          viewer = list != nullptr ? list->GetViewer() : nullptr;
                          return viewer != nullptr && viewer->GetComments().size() == 2;
                      },
                         {}, {{"window", "Hotelkommentare"}, {"key", "KP_Delete"}}},
            {[&] { return viewer->GetComments().size() == 1; }, {},
                {{"window", "Hotelkommentare"}, {"key", "Escape"}}}});
        PressCommentsButton(1);
        EXPECT_TRUE(scene.Done()) << "steps taken: " << scene.StepsTaken();
    }
    EXPECT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(comments.GetCommentCount(kCommented), 1u);
}

TEST_F(HotelCommentsTest, HotelWithoutCommentsGetsTheFormAndTheMarkerFollows)
{
    ShowHotelsView();
    CHotelcommentsManager& comments = m_app.HotelComments();
    {
        Steady painted(300ms);
        Scene scene({{[&] {
                          return painted(ShownDialog<CHotelCommentsCaptureDlg>() != nullptr &&
                              ShownDialog<CHotelCommentsShowDlg>() == nullptr);
                      },
            [] { vel::test::Screenshot("hotel-comments-form"); },
            {{"window", "Hotelkommentar verfassen"}, {"key", "Tab"}, {"type", "--delay", "40", "Łucja Wójcik"},
                {"key", "Tab"}, {"type", "--delay", "40", "Ruhig & sauber"}, {"key", "shift+Tab"},
                {"key", "Return"}}}});
        PressCommentsButton(2);
        EXPECT_TRUE(scene.Done()) << "the form, not the list, opens for a hotel without comments";
    }
    EXPECT_EQ(comments.GetCommentCount(kUncommented), 1u);
    vel::test::Screenshot("hotel-comments-grid-added");
    EXPECT_TRUE(HasCommentMarker(2));
    EXPECT_EQ(MarkerTooltip(2), CString(L"Es ist ein Kommentar vorhanden."));

    {
        // Now it has one: the list; its only comment deleted, the marker goes.
        CCommentsViewer* viewer = nullptr;
        Scene scene({{[&] {
                          auto* list = ShownDialog<CHotelCommentsShowDlg>();
                          viewer = list != nullptr ? list->GetViewer() : nullptr;
                          return viewer != nullptr && viewer->GetComments().size() == 1;
                      },
                         {}, {{"window", "Hotelkommentare"}, {"key", "Delete"}}},
            {[&] { return viewer->GetComments().empty(); }, {}, {{"window", "Hotelkommentare"}, {"key", "Escape"}}}});
        PressCommentsButton(2);
        EXPECT_TRUE(scene.Done()) << "steps taken: " << scene.StepsTaken();
    }
    EXPECT_EQ(comments.GetCommentCount(kUncommented), 0u);
    EXPECT_FALSE(HasCommentMarker(2));
    EXPECT_TRUE(MarkerTooltip(2).IsEmpty());
    EXPECT_TRUE(ServiceComments(kUncommented).empty());
}

TEST_F(HotelCommentsTest, CancelWhileSavingNeverSendsTheCommentTwice)
{
    // Each add waits 1.5 s at the service, which takes it (or refuses it) after the pause.
    struct Case
    {
        const char* name;
        bool refused;          // the service refuses the comment after the pause
        bool cancelTwice;      // the agent presses Cancel again while the answer is awaited
        bool stored;           // the service holds the comment afterwards
        bool formStaysOpen;    // with the texts, for another try
        const wchar_t* asked;  // the message box, if any
    };
    const Case cases[] = {
        {"taken after Cancel", false, false, true, false,
            L"Der Kommentar war schon beim Kommentardienst angekommen und ist gespeichert."},
        {"refused after Cancel", true, false, false, true, nullptr},
        {"closed while waiting", false, true, true, false, L"Änderungen verwerfen?"},
    };
    CHotelcommentsManager& comments = m_app.HotelComments();
    std::size_t held = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_asked.clear();
        Control("/__control/fault", "path=" + std::string(kCommentPath) + "%23add&kind=delay&delay_ms=1500&count=1");
        Control("/__control/comments", c.refused ? "refuse_add=gesperrt" : "refuse_add=");
        const std::uint32_t before = comments.GetCommentCount(kUncommented);
        auto* form = new CHotelCommentsCaptureDlg(L"Hotel Playa 2", kUncommented, comments, m_frame);
        form->Show();
        form->GetAuthorField()->ChangeValue(L"Ewa");
        form->GetMessageField()->ChangeValue(L"Spät & doch gesendet");
        form->OnOk();
        ASSERT_TRUE(form->IsSaving());
        form->OnCancel();
        EXPECT_TRUE(form->IsStopping());
        EXPECT_EQ(form->GetStatusText(), wxString(L"Wird abgebrochen …"));
        EXPECT_FALSE(form->FindWindow(wxID_OK)->IsEnabled()) << "the same comment cannot go out again";
        EXPECT_FALSE(form->GetMessageField()->IsEnabled());
        ASSERT_TRUE(vel::test::ReadyForPicture()) << "the form was not shown and painted";
        vel::test::Screenshot(std::string("hotel-comments-form-stopping-") + (c.refused ? "refused" : "taken"));
        form->OnOk();
        EXPECT_TRUE(m_asked.empty()) << "nothing asked yet";
        if (c.cancelTwice)
            form->OnCancel();

        ASSERT_TRUE(vel::test::RunLoopUntil(
            [&] { return !form->IsSaving() && (c.refused || comments.GetCommentCount(kUncommented) == before + 1); },
            10s));
        if (c.stored)
            ++held;
        EXPECT_EQ(ServiceComments(kUncommented).size(), held) << "never a second copy";
        EXPECT_EQ(comments.GetCommentCount(kUncommented), before + (c.stored ? 1 : 0));
        EXPECT_EQ(form->IsShown(), c.formStaysOpen);
        if (c.asked != nullptr) {
            ASSERT_EQ(m_asked.size(), 1u);
            EXPECT_EQ(m_asked[0], CString(c.asked));
        } else {
            EXPECT_TRUE(m_asked.empty());
        }
        if (c.formStaysOpen) {
            // Back to the agent, nothing lost: the next OK sends it once.
            EXPECT_EQ(form->GetStatusText(), wxString(L"Speichern abgebrochen."));
            EXPECT_EQ(form->GetMessageField()->GetValue(), wxString(L"Spät & doch gesendet"));
            EXPECT_TRUE(form->FindWindow(wxID_OK)->IsEnabled());
            Control("/__control/comments", "refuse_add=");
            form->OnOk();
            EXPECT_TRUE(vel::test::RunLoopUntil([&] { return !form->IsSaving(); }, 10s));
            EXPECT_FALSE(form->IsShown()) << "saved";
            EXPECT_EQ(ServiceComments(kUncommented).size(), ++held);
        }
        form->Destroy();
    }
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
