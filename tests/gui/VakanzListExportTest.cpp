// An offer of the vacancy list goes by keyboard through the list's menu to the agent's
// reservation system: the search bar's export request to the test server's export service, and
// the record to a stand-in Sabre client on the loopback, byte for byte in its code page.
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
#include "common/StringIds.h"
#include "export/ExportTargetTable.h"
#include "export/ui/BarExportHost.h"
#include "offers/VakanzData.h"
#include "offers/ui/VakanzList.h"
#include "offers/ui/VakanzListView.h"
#include "platform/KnownFolders.h"
#include "platform/MessageTarget.h"
#include "export/CrsExportHub.h"
#include "search/ui/OfferDlgBar.h"
#include "server/Endpoints.h"
#include "server/StandInTcpClient.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/LoopbackAgent.h"
#include "support/TestFiles.h"
#include "support/gui/XTools.h"

namespace {

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

class CExportMainWindow : public IMainWindow
{
public:
    void HandelLogin(const SLoginResult&) override { }
    HWND GetSafeHwnd() const override { return m_target.GetSafeHwnd(); }

private:
    CMessageTarget m_target{[](UINT, WPARAM, LPARAM) -> LRESULT { return 0; }};
};

class VakanzListExport : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        RegisterAllEndpoints(m_server);
        m_server.Start();
        vel::test::UseLoopbackServer(m_server.Port());
        vel::test::LogInGermanAgent(m_app, L"/search");
        // The agent may export to MySabre+merlin and prefers it.
        m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
        m_app.SetMainWindow(&m_main);
        CBarExportHost::InstallBarExports();
        CBarExportHost::SetMessageSink([this](UINT id, const CString&) { m_told.push_back(id); });

        m_client = CStandInTcpClient::InRange(12000, 12250);
        vel::test::WriteFileBytes(
            KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(m_client->Port()) + "\n");

        m_bar = new COfferDlgBar(m_frame, 352);
        m_bar->Hide();
        m_data = std::make_shared<CVakanzData>();
        auto* view = new CVakanzListView(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(680, 200));
        view->SetHost({[this] { return m_bar->GetSafeHwnd(); }, [](int) {}});
        view->Attach(m_data);
        m_list = view->GetList();
        m_frame->SetTitle("vacancy export");
        m_frame->SetSize(700, 260);
        m_frame->Show();
    }

    void TearDown() override
    {
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        CBarExportHost::SetMessageSink(nullptr);
        COfferDlgBarBase::SetExportHostFactory(nullptr);
        m_app.SetMainWindow(nullptr);
    }

    COfferRecord Offer() const
    {
        COfferRecord offer;
        offer.vera = L"TUI";
        offer.hotelname = L"Hotel Sol";
        offer.port = 654;
        offer.iff = 4711;
        offer.personen = L"25;25;8;";
        offer.OfferID = L"B1";
        offer.prices.unitPrices = {400, 500, 200};
        offer.prices.price = 500;
        offer.prices.total = 1100;
        return offer;
    }

    CTestServer m_server;
    CExportMainWindow m_main;
    std::unique_ptr<CStandInTcpClient> m_client;
    COfferDlgBar* m_bar = nullptr;
    std::shared_ptr<CVakanzData> m_data;
    CVakanzList* m_list = nullptr;
    std::vector<UINT> m_told;
};

TEST_F(VakanzListExport, MenuByKeyboardHandsTheOfferToTheSabreClient)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    m_data->AddOffer(Offer(), 1);
    const std::vector<SExportTargetEntry> targets =
        CExportTargetTable::MenuEntries(CExportRights::Context(m_app), L"TUI");
    ASSERT_FALSE(targets.empty());
    ASSERT_EQ(targets[0].exportType, 1) << "MySabre+merlin is the menu's first item";
    m_frame->Raise();
    m_list->SetFocus();
    m_list->Refresh();
    m_list->Update();

    std::atomic<bool> done{false};
    const std::string shot = (std::filesystem::temp_directory_path() / "vakanz-export-menu.png").string();
    std::thread typing([&] {
        const auto windows =
            vel::test::RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^vacancy export$"}, 10s);
        if (windows && !windows->empty())
            vel::test::RunTool("xdotool", {"windowfocus", "--sync", windows->substr(0, windows->find('\n'))});
        vel::test::Settle(400ms);
        vel::test::RunTool("xdotool", {"key", "--delay", "150", "Down"});
        vel::test::Settle(300ms);
        vel::test::RunTool("xdotool", {"key", "--delay", "150", "Menu"});
        vel::test::Settle(600ms);
        vel::test::RunTool("import", {"-window", "root", shot}, 10s);
        // The first item is the preferred reservation system.
        vel::test::RunTool("xdotool", {"key", "--delay", "150", "Down", "Return"});
        done = true;
    });
    RunLoopUntil([&] { return done.load(); }, 30s);
    typing.join();

    ASSERT_TRUE(RunLoopUntil([&] { return !m_client->Received().empty(); }, 15s))
        << "no record reached the client; told " << m_told.size();
    EXPECT_EQ(m_client->Received()[0],
        "KLEXPORT Merlin-Web TOMA\r\nVA=TUI\r\nBID=B1\r\nPORT=654\r\nPERSONEN=25;25;8;\r\nPREIS=1299 \x80\r\n"
        "ORT=D\xFCsseldorf\r\n");
    RunLoopUntil([&] { return m_bar->GetExportHub() != nullptr && !m_bar->GetExportHub()->IsChannelRunning(); }, 5s);
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_bar->GetPendingExportType(), 1);
}

}  // namespace
