// The README's demo agent hands an offer of the real velmain to the reservation systems and the
// ServiceCenter the way an agent does: a search from the regions to the offers, the offer's menu,
// the price comparison with its target choice, and the ServiceCenter dialog. What arrived is read
// where it arrived: the bytes of a stand-in Sabre client, the request of a stand-in JackPlus
// service, and the ServiceCenter store of the test server; the status bar's note after each
// delivery is read from the application log's record of it.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of each step.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "export/TcpExportChannel.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "server/SearchFixture.h"
#include "server/StandInJackPlusService.h"
#include "server/StandInTcpClient.h"
#include "server/TestServer.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::SWindow;

namespace {

// The window's place and size and its main sash, so that the grids' rows lie where the steps
// click whatever the screen.
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kMainSash = 640;

class CrsExportProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
        const fs::path data = vel::test::VelmoraDataFolder(m_home);
        m_sabre = CStandInTcpClient::InRange(12000, 12250);
        vel::test::WriteFileBytes(data / "sabre_port.ini", std::to_string(m_sabre->Port()) + "\n");
        vel::test::WriteFileBytes(m_home.Home() / ".jackplus" / "local.services",
            "JackPlus.service.local.http.uri=" + m_jackPlus.BaseUri() + "\n");
        fs::create_directories(vel::test::ProfileFolder(m_home));
        CProfile profile(vel::test::ProfileFile(m_home));
        profile.WriteString(L"DESIGN", L"WINDOWPOS",
            CString(L"0 0 " + std::to_wstring(kWidth) + L" " + std::to_wstring(kHeight) + L" 1"));
        // The sash would otherwise follow the screen's width.
        profile.WriteInt(L"DESIGN", L"MAINSPLITTER", kMainSash);
    }

    void TearDown() override
    {
        if (m_velmain)
            m_velmain->Stop();
    }

    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    std::string ServerLog() const { return vel::test::ReadWholeFile(ServerLogPath()); }
    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    // Whether the server's log shows `text` after `mark` within `patience`.
    bool WaitForServer(const std::string& text, std::size_t mark, std::chrono::milliseconds patience = 20s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(patience);
        while (ServerLog().find(text, mark) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    bool WaitForLogAfter(const std::string& text, std::size_t mark, std::chrono::milliseconds patience = 20s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(patience);
        while (Log().find(text, mark) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    void StartAndLogIn()
    {
        m_velmain.emplace(vel::test::StartVelmain(m_home));
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        ASSERT_TRUE(dialog) << "no login dialog\n" << Log();
        vel::test::TypeLogin(
            *dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "crs-export-login");
        ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << Log();
        const auto frame = vel::test::WaitForWindow(vel::test::kDemoAgentTitle);
        ASSERT_TRUE(frame) << "the main window does not name the demo agent";
        m_frame = *frame;
    }

    // A point of the main window's client area, on the screen.
    std::pair<int, int> OnScreen(std::pair<int, int> point) const
    {
        return {m_frame.x + point.first, m_frame.y + point.second};
    }

    // A point of the main window's client area.
    void ClickAt(int x, int y, int button = 1) const
    {
        vel::test::RunTool("xdotool",
            {"mousemove", "--sync", std::to_string(m_frame.x + x), std::to_string(m_frame.y + y), "click",
                std::to_string(button)});
    }

    // Regions, the first region's hotels, the first hotel's offers: each step waits for the
    // server's answer to the click before it.
    void SearchToTheOffers()
    {
        std::size_t mark = ServerLog().size();
        const std::size_t logMark = Log().size();
        ClickAt(kRegionsRefresh.first, kRegionsRefresh.second);
        ASSERT_TRUE(WaitForServer("gebietsanzahl=", mark)) << "no regions search";
        // A click on a region row finds a row only once the answer is in the grid.
        ASSERT_TRUE(WaitForLogAfter("GW1 - SetData - FILL GRID", logMark)) << "the regions never reached the grid";
        mark = ServerLog().size();
        ClickAt(kFirstRegion.first, kFirstRegion.second);
        ASSERT_TRUE(WaitForServer("hotelanzahl=", mark)) << "no hotels search";
        ASSERT_TRUE(vel::test::WaitForInkAround(OnScreen(kFirstHotel))) << "the hotels never reached the grid";
        mark = ServerLog().size();
        ClickAt(kFirstHotel.first, kFirstHotel.second);
        ASSERT_TRUE(WaitForServer("formatierung=11776", mark)) << "no offers search";
        ASSERT_TRUE(vel::test::WaitForInkAround(OnScreen(kFirstOffer))) << "the offers never reached the grid";
        vel::test::Screenshot("crs-export-offers");
    }

    // The menu of offer row `row` (selected first, as the menu acts on the selection) and its item.
    void OfferMenu(int item, int row = 0) const
    {
        const int y = kFirstOffer.second + kRowHeight * row;
        // The right click comes after the left one, which has chosen the row by then.
        ClickAt(kFirstOffer.first, y);
        const std::set<std::string> known = vel::test::VisibleWindowIds();
        ClickAt(kFirstOffer.first, y, 3);
        ASSERT_TRUE(vel::test::WaitForNewWindow(known)) << "the offer's menu did not open";
        vel::test::Screenshot("crs-export-offer-menu");
        for (int i = 0; i <= item; ++i)
            vel::test::PressKey("Down");
        vel::test::PressKey("Return");
    }

    // The export requests the export service received.
    std::vector<std::string> ExportQueries() const
    {
        std::vector<std::string> queries;
        const auto response = m_server->NewClient()->Get("/test/crs-export");
        Json::Value journal;
        if (response && Json::Reader().parse(response->body, journal)) {
            for (const Json::Value& entry : journal) {
                if (entry["kind"].asString() == "export")
                    queries.push_back(entry["target"].asString());
            }
        }
        return queries;
    }

    // The jobs of the ServiceCenter store named `job`.
    std::vector<Json::Value> ServiceCenterJobs(const std::string& job) const
    {
        std::vector<Json::Value> jobs;
        const auto response = m_server->NewClient()->Get("/test/sc-store");
        Json::Value journal;
        if (response && Json::Reader().parse(response->body, journal)) {
            for (const Json::Value& entry : journal) {
                if (entry["job"].asString() == job)
                    jobs.push_back(entry);
            }
        }
        return jobs;
    }

    // The offer a query names, as the search world holds it.
    struct SWorldOffer
    {
        SSearchOffer offer;
        SSearchHotel hotel;
    };
    static std::optional<SWorldOffer> WorldOffer(const std::string& query)
    {
        const auto value = [&query](const std::string& name) {
            const std::size_t at = query.find("&" + name + "=");
            if (at == std::string::npos)
                return std::string();
            const std::size_t start = at + name.size() + 2;
            return query.substr(start, query.find('&', start) - start);
        };
        const CTestServer server;
        const CSearchFixture world(server);
        const int iff = std::atoi(value("IFF").c_str());
        const std::optional<SSearchHotel> hotel = world.FindHotel("DE", "654", iff);
        if (!hotel)
            return std::nullopt;
        for (const SSearchOffer& offer : world.Offers("DE", "654", iff)) {
            if (std::to_string(offer.bookingId) == value("Buchungs_ID"))
                return SWorldOffer{offer, *hotel};
        }
        return std::nullopt;
    }

    // The price comparison of the first offer, once it checked all its rows.
    std::optional<SWindow> OpenPriceComparison()
    {
        const std::size_t mark = Log().size();
        OfferMenu(3);
        if (!WaitForLogAfter("menu command 300", mark, 10s)) {
            ADD_FAILURE() << "the menu's fourth item is not the price comparison\n" << Log().substr(mark);
            return std::nullopt;
        }
        const auto window = vel::test::WaitForWindow("^Preisvergleich");
        if (!window || !WaitForLogAfter("Preisvergleich: alle ", mark, 30s)) {
            ADD_FAILURE() << "no price comparison that checked its rows";
            return std::nullopt;
        }
        vel::test::Focus(*window);
        if (!vel::test::WaitForFocus(*window)) {
            ADD_FAILURE() << "the price comparison did not get the keyboard";
            return std::nullopt;
        }
        return window;
    }

    static constexpr std::pair<int, int> kRegionsRefresh{582, 253 + vel::test::kDemoBarTagLine};
    static constexpr std::pair<int, int> kFirstRegion{60, 293 + vel::test::kDemoBarTagLine};
    static constexpr std::pair<int, int> kFirstHotel{731, 293 + vel::test::kDemoBarTagLine};
    static constexpr std::pair<int, int> kFirstOffer{250, 600 + vel::test::kDemoBarTagLine};
    static constexpr int kRowHeight = 20;
    // In the price comparison's window.
    static constexpr std::pair<int, int> kTargetBox{138, 412};
    static constexpr std::pair<int, int> kTransferButton{343, 411};

    vel::test::TempHome m_home;
    std::optional<vel::test::TestServerProcess> m_server;
    std::unique_ptr<CStandInTcpClient> m_sabre;
    CStandInJackPlusService m_jackPlus;
    std::optional<ChildProcess> m_velmain;
    SWindow m_frame;
};

}  // namespace

TEST_F(CrsExportProgram, ThePriceComparisonHandsTheOfferToTheSabreClientAndToJackPlus)
{
    StartAndLogIn();
    ASSERT_FALSE(HasFailure());
    SearchToTheOffers();
    ASSERT_FALSE(HasFailure());

    // The first row to the preferred target, MySabre+merlin: row, target box, button.
    ASSERT_TRUE(OpenPriceComparison());
    std::size_t mark = Log().size();
    for (const char* key : {"Down", "Tab", "Tab", "Return"})
        vel::test::PressKey(key);
    ASSERT_TRUE(m_sabre->WaitForRecords(1, vel::test::Patience(20s))) << Log().substr(mark);
    ASSERT_TRUE(WaitForLogAfter("Export to Merlin-Web delivered", mark)) << Log().substr(mark);
    vel::test::Screenshot("crs-export-sabre-status");
    std::vector<std::string> queries = ExportQueries();
    ASSERT_EQ(queries.size(), 1u);
    const std::optional<SWorldOffer> first = WorldOffer(queries[0]);
    ASSERT_TRUE(first) << "the export names no offer of the world: " << queries[0];
    const std::string record = "KLEXPORT Merlin-Web TOMA\r\nVA=" + first->offer.touroperator +
        "\r\nBID=" + std::to_string(first->offer.bookingId) +
        "\r\nPORT=654\r\nPERSONEN=25;25;\r\nPREIS=" + std::to_string(first->offer.price) +
        " \xE2\x82\xAC\r\nGESAMTPREIS=" + std::to_string(2 * first->offer.price) +
        " \xE2\x82\xAC\r\nORT=" + first->hotel.place + "\r\n";
    EXPECT_EQ(m_sabre->Received()[0],
        CTcpExportChannel::Encode(CString(Utf8ToWide(record)), EAnsiCodePage::Windows1252).bytes)
        << "the client gets the offer's own price, travellers and place in its code page";

    // The same row to Jack Plus, two entries further down the target box, and the button.
    const std::optional<SWindow> comparison = OpenPriceComparison();
    ASSERT_TRUE(comparison);
    mark = Log().size();
    vel::test::PressKey("Down");
    const auto clickIn = [&](std::pair<int, int> at) {
        vel::test::Click({comparison->x + at.first, comparison->y + at.second});
    };
    const std::set<std::string> known = vel::test::VisibleWindowIds();
    clickIn(kTargetBox);
    const auto list = vel::test::WaitForNewWindow(known);
    ASSERT_TRUE(list) << "the target box did not open its list";
    for (const char* key : {"Down", "Down", "Return"})
        vel::test::PressKey(key);
    ASSERT_TRUE(vel::test::WaitForWindowGone(list->id)) << "the target box's list stays open";
    vel::test::Screenshot("crs-export-jackplus-chosen");
    clickIn(kTransferButton);
    vel::test::PollUntil([&] { return !m_jackPlus.Calls().empty(); });
    ASSERT_EQ(m_jackPlus.Calls().size(), 1u) << Log().substr(mark);
    ASSERT_TRUE(WaitForLogAfter("Export to JackPlus delivered", mark)) << Log().substr(mark);
    queries = ExportQueries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_NE(queries[1].find("&crs=JackPlus"), std::string::npos) << queries[1];
    const std::optional<SWorldOffer> second = WorldOffer(queries[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(m_jackPlus.Calls()[0].method, "GET");
    EXPECT_EQ(m_jackPlus.Calls()[0].query,
        "fill=1&ziel=TOMA&va=" + second->offer.touroperator + "&bid=" + std::to_string(second->offer.bookingId) +
            "&personen=25;25;&preis=" + std::to_string(second->offer.price) +
            "&gesamtpreis=" + std::to_string(2 * second->offer.price) +
            "&ort=" + httplib::detail::encode_query_param(second->hotel.place));
}

// The first offer is booked out: its check leaves it unticked, and the agent who confirms is told
// that nothing went. The third offer's check leaves its vacancy open ("Undefined"): it stays
// ticked and reaches the ServiceCenter, and the menu's "ServiceCenter" then shows the tab.
TEST_F(CrsExportProgram, TheOffersMenuMarksTheOfferForTheServiceCenter)
{
    StartAndLogIn();
    ASSERT_FALSE(HasFailure());
    SearchToTheOffers();
    ASSERT_FALSE(HasFailure());
    const auto markFor = [&](int row, const std::string& picture) -> std::string {
        const std::size_t mark = Log().size();
        OfferMenu(6, row);
        EXPECT_TRUE(WaitForLogAfter("menu command 120 for offer ", mark, 10s))
            << "the seventh item is not the ServiceCenter's mark";
        const auto dialog = vel::test::WaitForWindow("^Datenübertragung ins ServiceCenter$");
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(WaitForLogAfter("SC -> Alle Vakanzen angefragt", mark, 30s)) << Log().substr(mark);
        if (!dialog)
            return {};
        vel::test::Focus(*dialog);
        EXPECT_TRUE(vel::test::WaitForFocus(*dialog)) << "the ServiceCenter dialog did not get the keyboard";
        vel::test::Screenshot(picture);
        vel::test::PressKey("Return");
        const std::string logged = Log().substr(mark);
        const std::size_t at = logged.find("menu command 120 for offer ");
        return at == std::string::npos ? std::string() : logged.substr(at + 27, logged.find('\n', at) - at - 27);
    };

    std::size_t mark = Log().size();
    const std::string bookedOut = markFor(0, "crs-export-sc-booked-out");
    ASSERT_EQ(std::stoll(bookedOut) % 4, 1) << "the test server's vacancy check books out " << bookedOut;
    ASSERT_TRUE(WaitForLogAfter("SC ERROR => Übergabestring ist leer", mark)) << Log().substr(mark);
    const auto told = vel::test::WaitForWindow(".", vel::test::IsMessageBox, 10s);
    ASSERT_TRUE(told) << "the agent is not told that nothing went";
    vel::test::Screenshot("crs-export-sc-nothing-ticked");
    vel::test::Focus(*told);
    vel::test::PressKey("Return");
    EXPECT_TRUE(ServiceCenterJobs("addSCOFFER").empty());

    mark = Log().size();
    const std::string open = markFor(2, "crs-export-sc-dialog");
    ASSERT_EQ(std::stoll(open) % 4, 3) << "the test server's vacancy check leaves " << open << " open";
    ASSERT_TRUE(WaitForLogAfter("Übertrag beendet mit 1 von 1 Angeboten", mark)) << Log().substr(mark);
    vel::test::Screenshot("crs-export-sc-status");
    const std::vector<Json::Value> added = ServiceCenterJobs("addSCOFFER");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["answer"].asString(), "SC-COUNT:1");
    ASSERT_EQ(added[0]["offers"].size(), 1u);
    // The offer's booking code in its transfer form: "BC" and the booking id's last five digits.
    const std::string code = "BC" + std::to_string(std::stoll(open) % 100000);
    EXPECT_NE(added[0]["offers"][0].asString().find(";" + code + "|"), std::string::npos)
        << code << " in " << added[0]["offers"][0].asString();

    // The menu's "ServiceCenter" shows the ServiceCenter tab (its page loaded at the login).
    mark = Log().size();
    OfferMenu(5, 2);
    EXPECT_TRUE(WaitForLogAfter("menu command 121", mark, 10s)) << "the sixth item is not the ServiceCenter";
    EXPECT_TRUE(WaitForLogAfter("Kundentab gewählt: 'ServiceCenter (1)'", mark)) << Log().substr(mark);
    vel::test::PauseForPicture(1s);
    vel::test::Screenshot("crs-export-sc-tab");
}
