// An offer of the vacancy list goes by keyboard through the list's menu to the agent's
// reservation system: the search bar's export request to the test server's export service, the
// record with the offer's own price and place to a stand-in Sabre client on the loopback, byte
// for byte in its code page, and the note in the status bar that it arrived.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "application/ExportRights.h"
#include "application/MainWindow.h"
#include "common/RequestService.h"
#include "export/ExportTargetTable.h"
#include "export/ui/BarExportHost.h"
#include "offers/VakanzData.h"
#include "offers/ui/VakanzList.h"
#include "offers/ui/VakanzListView.h"
#include "platform/KnownFolders.h"
#include "platform/MessageTarget.h"
#include "export/CrsExportHub.h"
#include "search/ui/OfferDlgBar.h"
#include "export/TcpExportChannel.h"
#include "platform/CodePage.h"
#include "common/RequestFailure.h"
#include "export/ExportMessageText.h"
#include "server/CrsExportEndpoints.h"
#include "server/Endpoints.h"
#include "server/FaultSwitch.h"
#include "server/SearchFixture.h"
#include "server/StandInTcpClient.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/LoopbackAgent.h"
#include "support/TestFiles.h"
#include "support/gui/TypistWaits.h"
#include "support/gui/XTools.h"

namespace {

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

// The main window handed to the application for this fixture. It gives out a real window handle,
// answers 0 to each message and ignores log-in results, because the tests look at the search bar,
// the client and the status bar instead.
class CExportMainWindow : public IMainWindow
{
public:
    void HandelLogin(const SLoginResult&) override { }
    HWND GetSafeHwnd() const override { return m_target.GetSafeHwnd(); }

private:
    CMessageTarget m_target{[](UINT, WPARAM, LPARAM) -> LRESULT { return 0; }};
};

// The whole way of an export in one process: the list gets the handle of m_bar, the bar gets the
// hub of m_barExports, and the record ends at m_client. Requests go to m_server on the loopback.
// The typed path and the direct OnCommand path share this wiring.
class VakanzListExport : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        // The port is read after Start, and the application is pointed at it before the agent is
        // logged in.
        RegisterAllEndpoints(m_server);
        m_server.Start();
        vel::test::UseLoopbackServer(m_server.Port());
        vel::test::LogInGermanAgent(m_app, L"/search");
        // The agent may export to MySabre+merlin and prefers it.
        m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
        m_app.SetMainWindow(&m_main);
        // The sink is set on the class, not on one host, and its lambda holds this fixture.
        // TearDown has to take it away again, or a later message would write into destroyed
        // vectors.
        CBarExportHost::SetMessageSink([this](UINT id, const CString& text) {
            m_told.push_back(id);
            m_toldTexts.push_back(text);
        });

        m_client = CStandInTcpClient::InRange(12000, 12250);
        vel::test::WriteFileBytes(
            KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(m_client->Port()) + "\n");

        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        // The host needs the finished bar, and the bar gets a plain pointer to the hub, which
        // m_barExports keeps.
        m_barExports = std::make_unique<CBarExportHost>(m_app.ExportContext(), *m_bar);
        m_bar->SetExportHub(&m_barExports->Hub());
        m_bar->Hide();
        m_data = std::make_shared<CVakanzData>();
        auto* view = new CVakanzListView(m_app.OffersContext(), m_frame, wxID_ANY, wxPoint(0, 0), wxSize(680, 200));
        // The bar's handle is fetched through a function, so it is read when the list needs it and
        // not stored here.
        view->SetHost({[this] { return m_bar->GetSafeHwnd(); }});
        view->Attach(m_data);
        m_list = view->GetList();
        m_frame->SetTitle("vacancy export");
        m_frame->SetSize(700, 260);
        m_frame->Show();
    }

    void TearDown() override
    {
        // A request still under way gets up to five seconds to end while the sink and the main
        // window are still there. Taking them away first would let a late answer meet a missing
        // receiver.
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        CBarExportHost::SetMessageSink(nullptr);
        m_app.SetMainWindow(nullptr);
    }

    // An offer of the test server's world, as the offers grid lists it.
    COfferRecord Offer()
    {
        // The hotel and the offer are taken from the server's own data and kept in members, so
        // that the expected record can be built from the same values. The calls of at() throw on
        // an empty world instead of reading past the end.
        const CSearchFixture world(m_server);
        const std::vector<SSearchRegion> regions = world.Regions("DE", "654");
        m_hotel = world.Hotels("DE", "654", regions.at(0).regionId).at(0);
        m_worldOffer = world.Offers("DE", "654", m_hotel.iff).at(0);
        COfferRecord offer;
        offer.vera = CString(Utf8ToWide(m_worldOffer.touroperator));
        offer.hotelname = CString(Utf8ToWide(m_hotel.name));
        offer.port = 654;
        offer.iff = m_hotel.iff;
        offer.personen = L"25;25;8;";
        offer.OfferID = CString(std::to_wstring(m_worldOffer.bookingId));
        // The price per person is the one amount set; the total is left alone. For the travellers
        // 25;25;8; the test expects two and a half prices in the record: 801 gives 1602 + 400 =
        // 2002, the half being rounded down.
        offer.prices.price = m_worldOffer.price;
        return offer;
    }

    CTestServer m_server;
    SSearchHotel m_hotel;
    SSearchOffer m_worldOffer;
    CExportMainWindow m_main;
    std::unique_ptr<CStandInTcpClient> m_client;
    COfferDlgBar* m_bar = nullptr;
    std::unique_ptr<CBarExportHost> m_barExports;
    std::shared_ptr<CVakanzData> m_data;
    CVakanzList* m_list = nullptr;
    std::vector<UINT> m_told;
    std::vector<CString> m_toldTexts;
};

TEST_F(VakanzListExport, MenuByKeyboardHandsTheOfferToTheSabreClient)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    const COfferRecord offer = Offer();
    m_data->AddOffer(offer, 1);
    // The typed keys take the first entry of the menu, whatever it is. These checks make sure
    // beforehand that it is export type 1, and that the vector has an entry to look at.
    const std::vector<SExportTargetEntry> targets =
        CExportTargetTable::MenuEntries(CExportRights::Context(m_app), offer.vera);
    ASSERT_FALSE(targets.empty());
    ASSERT_EQ(targets[0].exportType, 1) << "MySabre+merlin is the menu's first item";
    m_frame->Raise();
    m_list->SetFocus();
    m_list->Refresh();
    m_list->Update();

    // Set by the typing thread and read in the loop of the GUI thread, hence atomic.
    std::atomic<bool> done{false};
    vel::test::CTypistHandshake typist;
    const std::string shot = (std::filesystem::temp_directory_path() / "vakanz-export-menu.png").string();
    // The keys come from a second thread, because the GUI thread must go on running its loop to
    // handle them and to show the menu. The thread reports with ADD_FAILURE and still sets done,
    // so a failed step does not hold up the loop.
    std::thread typing([&] {
        // The search waits for a visible window with the title given in SetUp. It prints one
        // window id per line, and the first one gets the focus.
        const auto windows =
            vel::test::RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^vacancy export$"}, 10s);
        if (windows && !windows->empty())
            vel::test::RunTool("xdotool", {"windowfocus", "--sync", windows->substr(0, windows->find('\n'))});
        // Down selects the offer's line, and the menu key opens the menu for it.
        if (!typist.WaitUntilHandled() || !typist.PressKeys({"Down", "Menu"}))
            ADD_FAILURE() << "the list's menu did not open";
        // The picture is taken while the menu is open. Its result is not looked at, so it decides
        // nothing.
        vel::test::RunTool("import", {"-window", "root", shot}, 10s);
        // The first item is the preferred reservation system.
        if (!typist.PressKeys({"Down", "Return"}))
            ADD_FAILURE() << "the menu did not take its item";
        done = true;
    });
    RunLoopUntil(
        [&] {
            // The typist waits for the GUI thread to report its keys as handled, so the handshake
            // is polled here on each turn of the loop.
            typist.Poll();
            return done.load();
        },
        30s);
    // The thread uses local variables by reference and has to end before they do. The join also
    // stands before the next ASSERT, since leaving the test with a joinable thread would terminate
    // the program.
    typing.join();

    ASSERT_TRUE(RunLoopUntil([&] { return !m_client->Received().empty(); }, 15s))
        << "no record reached the client; told " << m_told.size();
    // The offer's own price per person, the travellers' total and the place, in the client's code page.
    const std::string record = "KLEXPORT Merlin-Web TOMA\r\nVA=" + m_worldOffer.touroperator +
        "\r\nBID=" + std::to_string(m_worldOffer.bookingId) +
        "\r\nPORT=654\r\nPERSONEN=25;25;8;\r\nPREIS=" + std::to_string(m_worldOffer.price) +
        " \xE2\x82\xAC\r\nGESAMTPREIS=" + std::to_string(2 * m_worldOffer.price + m_worldOffer.price / 2) +
        " \xE2\x82\xAC\r\nORT=" + m_hotel.place + "\r\n";
    // The expected text is written in UTF-8 and encoded as the channel does it. The euro sign
    // shrinks from three bytes to the single byte 0x80, which the next check looks for without the
    // help of Encode.
    EXPECT_EQ(m_client->Received()[0],
        CTcpExportChannel::Encode(CString(Utf8ToWide(record)), EAnsiCodePage::Windows1252).bytes);
    EXPECT_NE(m_client->Received()[0].find("PREIS=" + std::to_string(m_worldOffer.price) + " \x80"), std::string::npos);
    RunLoopUntil([&] { return m_bar->GetExportHub() != nullptr && !m_bar->GetExportHub()->IsChannelRunning(); }, 5s);
    // No message was told, so success shows in the status bar alone.
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_shell.statusTexts, std::vector<CString>{L"Das Angebot wurde an MySabre+merlin übergeben."});
    ASSERT_NE(m_bar->GetExportHub(), nullptr);
    EXPECT_EQ(m_bar->GetExportHub()->GetPendingExportType(), 1);
}

// A failed export (HTTP 500, an unreadable answer) is told with its target; the list keeps the
// offer, and the next export of it reaches the client.
TEST_F(VakanzListExport, AFailedExportIsToldAndTheListKeepsTheOffer)
{
    // The same export type that the keyboard test finds first in the menu.
    constexpr int kMySabre = 1;
    const COfferRecord offer = Offer();
    m_data->AddOffer(offer, 1);
    ASSERT_EQ(m_list->GetItemCount(), 1);
    m_list->SelectItem(0);
    const struct
    {
        SFault fault;
        CString text;
    } failures[] = {
        {{EFaultKind::Status500, 0ms, 1}, RequestFailureText(REQUESTDONE_OTHER_ERROR, 500)},
        {{EFaultKind::GarbageBody, 0ms, 1, "text/plain; charset=utf-8"}, UnreadableAnswerText()},
    };
    const CString target = CExportMessageText::TargetName(kMySabre);
    for (const auto& failure : failures) {
        m_toldTexts.clear();
        m_server.SetFault(CCrsExportData::kPath, failure.fault);
        // The command goes straight to the list without the menu, so this test needs no keyboard
        // tool.
        m_list->OnCommand(CVakanzList::CmdExportBase + kMySabre, m_list->GetRow(0));
        ASSERT_TRUE(RunLoopUntil([&] { return !m_toldTexts.empty(); }, 15s)) << "the failure was not told";
        EXPECT_EQ(m_toldTexts[0], CExportMessageText::AboutTargetText(target, failure.text))
            << WideToUtf8(m_toldTexts[0].Std());
        EXPECT_TRUE(m_list->IsShownOnScreen());
        EXPECT_EQ(m_list->GetItemCount(), 1) << "the list keeps the offer";
        // A request that failed sends nothing to the client, not even a part of a record.
        EXPECT_TRUE(m_client->Received().empty());
        // The next round starts once the hub is idle, so that two exports do not overlap.
        RunLoopUntil(
            [&] { return m_bar->GetExportHub() != nullptr && !m_bar->GetExportHub()->IsChannelRunning(); }, 5s);
    }
    m_server.ClearFaults();
    // The same row and the same command as before: the failures have left neither the list nor the
    // hub in a state that blocks the offer.
    m_list->OnCommand(CVakanzList::CmdExportBase + kMySabre, m_list->GetRow(0));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_client->Received().empty(); }, 15s)) << "the next try did not arrive";
    // The booking id is enough here, as the keyboard test compares the full record.
    EXPECT_NE(m_client->Received()[0].find("BID=" + std::to_string(m_worldOffer.bookingId)), std::string::npos);
}

}  // namespace
