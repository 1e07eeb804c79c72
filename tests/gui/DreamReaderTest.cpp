// The name and airport drop-down under the type-ahead fields, against the test server's name
// search: filled from a real answer, placed under its field, drawn in its colours, and driven
// with real keys and clicks (xdotool under Xvfb) through the application's key filter.
#include "search/ui/DreamReader.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/sizer.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "common/WindowMessageIds.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/SearchBarState.h"
#include "search/ui/DreamReaderListCtrl.h"
#include "search/ui/TypeAhead.h"
#include "server/NameSearchEndpoints.h"
#include "server/TestServer.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"
#include "shell/ui/KLEdit.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

// The application's key filter, as velmain installs it.
class CKeyUpFilter : public wxEventFilter
{
public:
    // Sees each event before its window does. The type is tested first because the cast to
    // wxKeyEvent holds only for key events. When the drop-down claims the key, Event_Processed
    // ends its handling there; all else goes on as usual.
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KEY_UP &&
            CDreamReader::OnApplicationKeyUp(static_cast<wxKeyEvent&>(event).GetKeyCode()))
            return Event_Processed;
        return Event_Skip;
    }
};

// Which text colours a part of a picture holds: full black, or the detail's green.
struct STextInks
{
    bool black = false;
    bool green = false;
};

// Counts exact colour matches only, so the blended pixels at the edges of smoothed letters set
// neither flag. The area is clipped to the picture first; one wholly outside leaves nothing to
// loop over and both flags false.
STextInks InksIn(const wxImage& picture, const wxRect& area)
{
    STextInks inks;
    const wxRect inside = area.Intersect(wxRect(picture.GetSize()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            const wxColour pixel = vel::test::PixelAt(picture, x, y);
            inks.black = inks.black || pixel == *wxBLACK;
            inks.green = inks.green || pixel == wxColour(0, 179, 0);
        }
    }
    return inks;
}

class DreamReaderTest : public vel::test::GridTestBase
{
protected:
    // The order matters: the endpoints are registered before the server starts, and its port is
    // asked for after that. The type-ahead needs the frame and m_bar, and the frame is shown last,
    // when the fields are in place.
    void SetUp() override
    {
        m_server = std::make_unique<CTestServer>();
        RegisterNameSearchEndpoints(*m_server);
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php");
        // Each entry is code;name;country, closed by a bar. The tests rely on the choice: "P" fits
        // PMI alone, "MU" fits MUC and MUN.
        ASSERT_TRUE(m_app.MutableReferenceData().m_airports.Parse(
            L"MUC;München;de|MUN;Maturin;ve|PMI;Palma de Mallorca;de|FRA;Frankfurt;de|"));

        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (const auto& [id, notify] : {std::pair{BarId::DestAirports, BarId::NotifyDestAirports},
                 std::pair{BarId::Place, BarId::NotifyPlace}, std::pair{BarId::HotelName, BarId::NotifyHotelName}}) {
            auto* edit = new CKLEdit(m_frame, id, m_bar.GetSafeHwnd(), wxString(), wxDefaultPosition, wxSize(160, -1));
            edit->SetNotifyId(notify);
            sizer->Add(edit, 0, wxALL, 20);
        }
        m_frame->SetSizer(sizer);
        // The handler looks up m_typeAhead when an event arrives, so it may be bound before the
        // object is created, as long as no field's text changes in between.
        m_frame->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) { m_typeAhead->OnTextChanged(event.GetId()); });
        m_typeAhead = std::make_unique<CTypeAhead>(m_app.SearchContext(), m_frame, m_bar.GetSafeHwnd(), m_state);
        m_state.strPort = L"654";
        m_dropDown = CDreamReader::CreateInstance(m_app.SearchContext());
        // wx keeps only a pointer to the filter, so TearDown must remove it before the fixture's
        // member is gone.
        wxEvtHandler::AddFilter(&m_filter);
        m_frame->SetPosition(wxPoint(0, 0));
        m_frame->Show();
        m_frame->Layout();
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
    }

    // The filter goes first, so that no key release is passed to the drop-down once its instance
    // is destroyed. The idle turn at the end lets wx carry out deletions it had put off, before
    // the next test starts.
    void TearDown() override
    {
        wxEvtHandler::RemoveFilter(&m_filter);
        m_typeAhead.reset();
        CDreamReader::DestroyInstance();
        wxTheApp->ProcessIdle();
    }

    wxTextCtrl& Edit(int id) { return *static_cast<wxTextCtrl*>(m_frame->FindWindow(id)); }

    // Being shown is not enough: the tests index into the rows, so both conditions must hold.
    bool ShowsRows() const { return m_dropDown->IsShown() && m_dropDown->List().HasRows(); }

    // Real input: the X focus on the test frame, then xdotool's keys or clicks.
    bool Xdotool(std::vector<std::string> arguments)
    {
        // The loop runs even after a failed call, and the method returns only after the wait for
        // input, so that a caller can check the effect of its keys at once.
        const bool done = RunTool("xdotool", std::move(arguments)).has_value();
        vel::test::RunLoopUntilInputHandled();
        return done;
    }

    void FocusFrame()
    {
        const auto window = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^grid test$"});
        ASSERT_TRUE(window.has_value());
        // The search prints one id per line and the first is used: "123\n456" gives "123". Without
        // a line break find returns npos and the whole text is kept.
        const std::string id = window->substr(0, window->find('\n'));
        RunTool("xdotool", {"windowfocus", "--sync", id});
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }

    // Types `text` into field `id` with real keys and waits for the drop-down's rows.
    void TypeInto(int id, const std::string& text)
    {
        // Two kinds of focus are needed: xdotool types into the window that has the X focus, and
        // within the frame wx hands the keys to the focused field. The long wait for rows covers
        // the type-ahead's timer and the server's answer.
        FocusFrame();
        Edit(id).SetFocus();
        RunLoopUntil([&] { return wxWindow::FindFocus() == &Edit(id); }, 2s);
        ASSERT_TRUE(Xdotool({"type", "--delay", "30", text}));
        ASSERT_TRUE(RunLoopUntil([&] { return ShowsRows(); }, 10s)) << "no rows for " << text;
    }

    // Keeps the notifications with wParam 0, which carry the drop-down's marks, in the order they
    // came. The others are left out so that a test can compare the marks as a whole list.
    std::vector<LPARAM> DropDownNotifications() const
    {
        std::vector<LPARAM> notifications;
        for (const auto& [wParam, lParam] : m_notifications) {
            if (wParam == 0)
                notifications.push_back(lParam);
        }
        return notifications;
    }

    std::unique_ptr<CTestServer> m_server;
    SSearchBarState m_state;
    std::unique_ptr<CTypeAhead> m_typeAhead;
    // Not owned here: the instance is made by CreateInstance in SetUp and ended by DestroyInstance
    // in TearDown.
    CDreamReader* m_dropDown = nullptr;
    CKeyUpFilter m_filter;
    std::vector<std::pair<WPARAM, LPARAM>> m_notifications;
    // Stands in for the search bar's window and hands its messages to the type-ahead. Its handler
    // uses the members above, so it is declared last: members are destroyed in reverse order, and
    // the receiver goes before what it refers to.
    CMessageTarget m_bar{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_TIMER)
            m_typeAhead->OnTimer(wParam);
        if (message == UM_CHILDNOTIFY) {
            // Recorded before it is passed on, so the list keeps the order of arrival even if
            // handling one notification brings another.
            m_notifications.emplace_back(wParam, lParam);
            return m_typeAhead->OnChildNotify(wParam, lParam);
        }
        return 0;
    }};
};

TEST_F(DreamReaderTest, HotelSuggestionsOpenRightAlignedUnderTheFieldInTheirColours)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    TypeInto(BarId::HotelName, "a");
    const CDreamReaderListCtrl& list = m_dropDown->List();
    // Two rows are the least the checks below need, as they look at the colours and texts of rows
    // 0 and 1.
    ASSERT_GE(list.Rows().size(), 2u);
    EXPECT_LE(list.Rows().size(), CNameSearchEndpoints::kMaxMatches);
    EXPECT_EQ(m_dropDown->GetMode(), BarId::NotifyHotelName);

    const wxRect field = Edit(BarId::HotelName).GetScreenRect();
    const wxRect window = m_dropDown->GetScreenRect();
    // wxRect's bottom is the last pixel inside: a field with top 20 and height 30 ends at 49, and
    // the window starts on 49, covering that last line.
    EXPECT_EQ(window.GetTop(), field.GetBottom()) << "one pixel above the field's lower edge";
    EXPECT_EQ(window.GetRight(), field.GetRight() + 1) << "right-aligned with the field";
    EXPECT_GT(window.GetHeight(), 15 * list.RowHeight()) << "more than 15 rows: 15 shown";

    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the list was not painted";
    const wxImage picture = vel::test::WindowPicture(m_dropDown->List());
    vel::test::KeepScreenshot(picture, "dream-reader-hotels.png");
    vel::test::Screenshot("dream-reader-screen");
    const int rowHeight = list.RowHeight();
    // Rows count from 0, so the odd row sampled is the second one: with a height of 20 the pixel
    // is at y = 20 + 10 = 30.
    EXPECT_EQ(vel::test::PixelAt(picture, 2, rowHeight + rowHeight / 2), wxColour(229, 232, 239)) << "odd rows";
    EXPECT_EQ(vel::test::PixelAt(picture, 2, rowHeight / 2), *wxWHITE) << "even rows";

    // The text of the first rows: names in black, details in green.
    const int detailLeft = list.GetColumnWidth(0) + list.GetColumnWidth(1);
    // The first two columns together hold the name and the rest the detail. Each part must also
    // lack the other's colour, which would show a text drawn in the wrong column.
    for (int row = 0; row < 2; ++row) {
        const STextInks names = InksIn(picture, wxRect(0, row * rowHeight, detailLeft, rowHeight));
        const STextInks details =
            InksIn(picture, wxRect(detailLeft, row * rowHeight, picture.GetWidth() - detailLeft, rowHeight));
        EXPECT_TRUE(names.black && !names.green) << "row " << row << ": the name in black";
        EXPECT_TRUE(details.green && !details.black) << "row " << row << ": the detail in green";
    }
}

TEST_F(DreamReaderTest, BelowASingleAirportTheListHasTheNextRowsColour)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    TypeInto(BarId::DestAirports, "P");
    const CDreamReaderListCtrl& list = m_dropDown->List();
    ASSERT_EQ(list.Rows().size(), 1u);
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the list was not painted";
    const wxImage picture = vel::test::WindowPicture(m_dropDown->List());
    vel::test::KeepScreenshot(picture, "dream-reader-one-airport.png");
    const int rowHeight = list.RowHeight();
    // Keeps the sample below on free ground: with a row height of 20 the picture is at least 23
    // high, so height - 2 is 21 or more, past the row's last line at 19.
    ASSERT_GT(picture.GetHeight(), rowHeight + 2) << "room below the row";
    EXPECT_EQ(vel::test::PixelAt(picture, 2, rowHeight / 2), *wxWHITE);
    // The row that would follow row 0 is row 1, an odd one, hence the tinted colour.
    EXPECT_EQ(vel::test::PixelAt(picture, 2, picture.GetHeight() - 2), wxColour(229, 232, 239))
        << "below the last row: the colour of the row that would follow";
    const int nameLeft = list.GetColumnWidth(0) + list.GetColumnWidth(1);
    EXPECT_TRUE(InksIn(picture, wxRect(0, 0, nameLeft, rowHeight)).black) << "the code in black";
    EXPECT_TRUE(InksIn(picture, wxRect(nameLeft, 0, picture.GetWidth() - nameLeft, rowHeight)).green)
        << "the name in green";
}

TEST_F(DreamReaderTest, DownStepsIntoTheListAndEnterTakesTheRowWithItsId)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    TypeInto(BarId::HotelName, "a");
    // The first Down only moves the focus from the field into the list. The wait must come before
    // the second Down, or that key could still go to the field.
    ASSERT_TRUE(Xdotool({"key", "Down"}));
    ASSERT_TRUE(RunLoopUntil([&] { return m_dropDown->IsFocused(); }, 3s)) << "the list took the focus";
    EXPECT_TRUE(m_notifications.empty() || m_notifications.back().first != 0 || m_dropDown->IsShown())
        << "the field's lost focus did not pull the focus back";
    ASSERT_TRUE(Xdotool({"key", "Down"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_dropDown->IsShown(); }, 3s));
    RunLoopUntil([&] { return wxWindow::FindFocus() == &Edit(BarId::HotelName); }, 2s);

    // The second Down led to row 1. The rows and the selected id can still be read after the
    // drop-down has closed.
    const SDropDownRow& row = m_dropDown->List().Rows()[1];
    EXPECT_EQ(FromWx(Edit(BarId::HotelName).GetValue()), row.code) << "the second row's name";
    CString id;
    m_dropDown->GetSelectedId(id);
    EXPECT_EQ(m_state.strPendingIffFilter, id);
    EXPECT_TRUE(m_state.strPendingIffFilter.Std().starts_with(L"100")) << "a hotel's IFF";
    EXPECT_EQ(m_state.strLastSetText, row.code);
    // The whole list is compared: taking a row must send exactly one mark, with no kLeftWithoutRow
    // beside it.
    EXPECT_EQ(DropDownNotifications(), std::vector<LPARAM>{CDropDownMarks::kRowTaken});
    EXPECT_EQ(wxWindow::FindFocus(), &Edit(BarId::HotelName));
}

TEST_F(DreamReaderTest, UpAtTheTopAndEscapeReturnToTheField)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    TypeInto(BarId::Place, "e");
    ASSERT_TRUE(Xdotool({"key", "Down"}));
    ASSERT_TRUE(RunLoopUntil([&] { return m_dropDown->IsFocused(); }, 3s));
    ASSERT_TRUE(Xdotool({"key", "Up"}));  // row 0 was reached
    EXPECT_TRUE(m_dropDown->IsFocused());
    ASSERT_TRUE(Xdotool({"key", "Up"}));  // the next Up leaves the list
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Edit(BarId::Place); }, 3s));
    EXPECT_TRUE(m_dropDown->IsShown()) << "the suggestions stay while the agent goes on typing";
    EXPECT_EQ(DropDownNotifications().back(), CDropDownMarks::kLeftWithoutRow);

    // Leaving with Up kept the list open, so Down must be able to enter it again without new
    // typing.
    ASSERT_TRUE(Xdotool({"key", "Down"}));
    ASSERT_TRUE(RunLoopUntil([&] { return m_dropDown->IsFocused(); }, 3s));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_dropDown->IsShown(); }, 3s));
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Edit(BarId::Place); }, 3s));
    EXPECT_EQ(FromWx(Edit(BarId::Place).GetValue()), CString(L"e")) << "nothing taken";
    EXPECT_TRUE(m_state.strPendingIffPlace.IsEmpty());
}

TEST_F(DreamReaderTest, AirportsOpenLeftAlignedAndADoubleClickTakesTheCode)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    // Only the entry after the last semicolon is looked up: "MU" finds MUC and MUN, while the
    // finished "PMI" adds no row.
    TypeInto(BarId::DestAirports, "PMI;MU");
    const CDreamReaderListCtrl& list = m_dropDown->List();
    ASSERT_EQ(list.Rows().size(), 2u) << "the second entry's codes";
    EXPECT_EQ(list.Rows()[1].code, CString(L"MUN"));
    EXPECT_EQ(m_dropDown->GetScreenRect().GetLeft(), Edit(BarId::DestAirports).GetScreenRect().GetLeft());
    vel::test::Screenshot("dream-reader-airports");

    // The rectangle is relative to the list, while xdotool needs screen coordinates. An empty one
    // is ruled out first, as the click would then miss the row. The point lies 10 pixels in and at
    // half the row's height.
    const wxRect row = list.GetItemRect(1);
    ASSERT_FALSE(row.IsEmpty());
    const wxPoint point = list.ClientToScreen(row.GetPosition() + wxPoint(10, row.GetHeight() / 2));
    // A move with --sync to where the pointer already is waits for a motion that never comes:
    // the pointer leaves first (a repeated run left it there).
    ASSERT_TRUE(Xdotool({"mousemove", "0", "0"}));
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(point.x), std::to_string(point.y)}));
    // Two clicks 60 ms apart are close enough to count as a double click.
    ASSERT_TRUE(Xdotool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_dropDown->IsShown(); }, 3s));
    EXPECT_EQ(FromWx(Edit(BarId::DestAirports).GetValue()), CString(L"PMI;MUN")) << "the first code and the chosen";
    EXPECT_FALSE(m_dropDown->TakeEnterPressed()) << "a click is no Enter";
}

}  // namespace
