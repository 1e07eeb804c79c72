// A scheduled flight reaches the flight booking form the way the agent takes it: the real velmain
// against velmora-testserver, the README's demo agent logged in with the keyboard. The agent
// searches one-way flights Frankfurt → Palma, opens a flight's vacancy page with a double click
// and closes it with Escape, so the confirmed flight joins the vacancy list; the list's menu hands
// it to the booking form ("Linienflug Buchungsmaske"). A second flight goes there from its
// vacancy page's transfer button. What the form page received (its script function posts each
// offer to the test server) is in the server's log.
//
// No window manager runs: each window is exactly its client area, so the controls lie at fixed
// offsets from the main window's corner; the lower panes follow the window's size.
// VEL_SCREENSHOT_DIR, when set, receives a picture of each step.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "server/FlightFormPages.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/LogLines.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::SWindow;

namespace {

// The first two one-way flights FRA → PMI of the fixture (no day asked: from 1 June 2027 on).
// The vacancy page reports the first free (77082304 % 4 == 0), the second to be confirmed.
constexpr const char* kFreeFlight = "77082304";
constexpr const char* kSecondFlight = "77082306";

constexpr const char* kOfferLogPath = "/klvelmoapplications/bookingmaskflight/public/offer";

class FlightFormProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
    }

    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    std::string ServerLog() const { return vel::test::ReadWholeFile(ServerLogPath()); }
    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }
    std::string Both() const { return "the log:\n" + Log() + "\nthe server's log:\n" + ServerLog(); }

    // Whether the program's log shows `text` after its first `offset` bytes, within `patience`.
    bool WaitForLogAfter(std::size_t offset, const std::string& text, std::chrono::milliseconds patience = 20s) const
    {
        return vel::test::PollUntil([&] { return Log().find(text, offset) != std::string::npos; }, patience);
    }

    // The first line of the server's log after `offset` that holds all of `parts`, once there is one.
    std::optional<std::string> ServerLineAfter(
        std::size_t offset, std::initializer_list<std::string> parts, std::chrono::milliseconds patience = 20s) const
    {
        std::optional<std::string> found;
        vel::test::PollUntil(
            [&] { return (found = vel::test::FindLogLine(ServerLog(), offset, parts)).has_value(); }, patience);
        return found;
    }

    void StartAndLogIn()
    {
        m_velmain.emplace(vel::test::StartVelmain(m_home));
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        ASSERT_TRUE(dialog) << "no login dialog\n" << Log();
        vel::test::TypeLogin(
            *dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "flight-form-login");
        const auto frame = vel::test::WaitForWindow(vel::test::kDemoAgentTitle);
        ASSERT_TRUE(frame) << "the main window does not name the demo agent\n" << Log();
        // The frame's set-up for the agent runs on after the title changed, to the end of the login.
        ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin")) << Log();
        m_frame = *frame;
    }

    // A point of the main window, from its top-left corner.
    std::pair<int, int> At(int x, int y) const { return {m_frame.x + x, m_frame.y + y}; }

    void DoubleClick(std::pair<int, int> point)
    {
        vel::test::RunTool("xdotool",
            {"mousemove", "--sync", std::to_string(point.first), std::to_string(point.second), "click", "--repeat", "2",
                "--delay", "80", "1"});
    }

    void RightClick(std::pair<int, int> point)
    {
        vel::test::RunTool("xdotool",
            {"mousemove", "--sync", std::to_string(point.first), std::to_string(point.second), "click", "3"});
    }

    // The flight bar's one-way tab with the route FRA → PMI typed, and its search started with Enter.
    void SearchOneWayFlights()
    {
        std::size_t mark = Log().size();
        vel::test::Click(At(238, 74));  // "Nur Flug"
        ASSERT_TRUE(WaitForLogAfter(mark, "COfferDlgBarBase::OnRadio3")) << "no flight bar\n" << Both();
        // The one-way tab lays out its grids and loads its notes page beside them. The bar is
        // laid out after the line that logs its choice: a click that comes before misses the
        // tab and is made again.
        bool oneWay = false;
        for (int attempt = 0; attempt < 3 && !oneWay; ++attempt) {
            mark = ServerLog().size();
            vel::test::Click(At(238, 105));  // its "Oneway" tab
            oneWay = ServerLineAfter(mark, {"page=ow_info&event=geladen"}, 10s).has_value();
        }
        ASSERT_TRUE(oneWay) << "no one-way tab\n" << Both();
        vel::test::Click(At(406, 136));  // "Hinflug von"
        vel::test::TypeKeys("FRA");
        ASSERT_TRUE(vel::test::WaitForInkAround(At(406, 136))) << "the departure field does not show FRA";
        vel::test::Click(At(510, 136));  // "nach"
        vel::test::TypeKeys("PMI");
        ASSERT_TRUE(vel::test::WaitForInkAround(At(510, 136))) << "the destination field does not show PMI";
        mark = ServerLog().size();
        vel::test::PressKey("Return");
        ASSERT_TRUE(ServerLineAfter(mark, {"packetmask=4", "abflughafen=FRA;100", "DLCRegion=PMI"}))
            << "no one-way search FRA → PMI\n"
            << Both();
        ASSERT_TRUE(vel::test::WaitForInkAround(At(200, 242))) << "the flights' grid shows no first row\n" << Both();
        ASSERT_TRUE(vel::test::WaitForInkAround(At(200, 242 + 19))) << "the flights' grid shows no second row";
        vel::test::Screenshot("flight-form-one-way-flights");
    }

    // Double-clicks the outbound flight of grid row `row` (1 first) and waits for its vacancy page.
    std::optional<SWindow> OpenVacancyPage(int row, const std::string& offerId)
    {
        const std::size_t mark = ServerLog().size();
        DoubleClick(At(200, 242 + 19 * (row - 1)));
        if (!ServerLineAfter(mark, {"/vr-scripts/vakanzweiche_5.2.0.php", "XMLModus=SAIR", "Buchungs_ID=" + offerId})) {
            ADD_FAILURE() << "no vacancy page for flight " << offerId << "\n" << Both();
            return std::nullopt;
        }
        // The page reports the offer type and its status as it loads, and then asks for its size
        // (800 pixels wide, and the frame's 5): the window's width shows the reports were handled.
        auto frame =
            vel::test::WaitForWindow("^Buchungsanfrage$", [](const SWindow& window) { return window.width == 805; });
        if (!frame) {
            vel::test::Screenshot("flight-form-vacancy-page-missing");
            std::string shown;
            for (const SWindow& window : vel::test::VisibleWindows("."))
                shown += "  \"" + vel::test::WindowName(window) + "\" " + std::to_string(window.width) + "x" +
                    std::to_string(window.height) + "\n";
            ADD_FAILURE() << "the vacancy page's window did not come in the page's size; the visible windows:\n"
                          << shown << Both();
        }
        return frame;
    }

    // The form page's log line of the offer `offerId` after `mark`: what its KLVRTRANSFER2BM got.
    void ExpectFormGot(std::size_t mark, const std::string& offerId)
    {
        const auto line = ServerLineAfter(mark, {kOfferLogPath, "OfferId=" + offerId});
        ASSERT_TRUE(line) << "the booking form did not get flight " << offerId << "\n" << Both();
        // The vacancy page's booking session, the travellers of the search, the scheduled-air
        // source and the user's price displays (both on by default).
        EXPECT_NE(line->find("Travellers=25;25; XmlModus=SAIR showPriceDetails=1 ShowInvoicePriceDetails=1"),
            std::string::npos)
            << *line;
        EXPECT_NE(line->find("session-fp=" + SessionFingerprint("VS-" + offerId)), std::string::npos) << *line;
    }

    vel::test::TempHome m_home;
    std::optional<vel::test::TestServerProcess> m_server;
    std::optional<ChildProcess> m_velmain;
    SWindow m_frame;
};

}  // namespace

TEST_F(FlightFormProgram, AScheduledFlightReachesTheBookingFormFromTheVacancyListAndFromItsVacancyPage)
{
    StartAndLogIn();
    ASSERT_FALSE(HasFailure());
    SearchOneWayFlights();
    ASSERT_FALSE(HasFailure());

    // The free flight's page, closed with Escape: the flight joins the vacancy list.
    auto page = OpenVacancyPage(1, kFreeFlight);
    ASSERT_TRUE(page);
    vel::test::Screenshot("flight-form-vacancy-page");
    vel::test::Focus(*page);
    vel::test::PressKey("Escape");
    ASSERT_TRUE(vel::test::WaitForNoWindow("^Buchungsanfrage$")) << "Escape did not close the vacancy page";

    // The vacancy list below the flights' right half: its tab, then its first line's menu; the
    // menu of a scheduled flight offers the booking form first.
    const std::pair<int, int> firstLine = At(m_frame.width * 1000 / 1600, m_frame.height - 119);
    vel::test::Click(At(m_frame.width * 860 / 1600, m_frame.height - 167));
    ASSERT_TRUE(vel::test::WaitForInkAround(firstLine)) << "the vacancy list shows no line";
    vel::test::Click(firstLine);
    const std::set<std::string> before = vel::test::VisibleWindowIds();
    RightClick(firstLine);
    ASSERT_TRUE(vel::test::WaitForNewWindow(before)) << "no menu for the vacancy list's line";
    vel::test::Screenshot("flight-form-vacancy-list-menu");
    std::size_t mark = ServerLog().size();
    vel::test::PressKey("Down");
    vel::test::PressKey("Return");
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Kundentab neu: 'Linienflug'")) << Both();
    ExpectFormGot(mark, kFreeFlight);
    // The form's session post says the charset of its body.
    EXPECT_TRUE(ServerLineAfter(mark,
        {"POST /klvelmoapplications/bookingmaskflight/public/index/",
            "type=\"application/x-www-form-urlencoded; charset=utf-8\""}))
        << Both();
    vel::test::PauseForPicture(1s);
    vel::test::Screenshot("flight-form-from-vacancy-list");

    // Back in the customer's tab, the second flight's page: its transfer choice is the booking
    // form alone, and "Übertragen" hands the flight to the form's tab.
    // (The log names a tab chosen only when the customer changes; the vacancy page that the
    // double click below must open shows that the tab came back.)
    vel::test::Click(At(620, 45));  // "Kunde 1", after the demo agent's five web tabs
    ASSERT_TRUE(vel::test::WaitForInkAround(At(200, 242 + 19))) << "the customer's flights are not back";
    page = OpenVacancyPage(2, kSecondFlight);
    ASSERT_TRUE(page);
    vel::test::Screenshot("flight-form-second-vacancy-page");
    mark = ServerLog().size();
    vel::test::Click({page->x + page->width - 70, page->y + page->height - 28});
    ExpectFormGot(mark, kSecondFlight);
    EXPECT_TRUE(vel::test::WaitForNoWindow("^Buchungsanfrage$")) << "the vacancy page stays after its transfer";
    vel::test::PauseForPicture(1s);
    vel::test::Screenshot("flight-form-from-vacancy-page");
    // One form tab for both.
    const std::string log = Log();
    const std::size_t first = log.find("Kundentab neu: 'Linienflug'");
    EXPECT_EQ(log.find("Kundentab neu: 'Linienflug'", first + 1), std::string::npos) << log;
}
