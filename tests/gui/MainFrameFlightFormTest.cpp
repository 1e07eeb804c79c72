// The scheduled-flight booking form in the main window: the first request opens its tab and
// sends the session, every request hands over the booking offer, a second one reuses the tab,
// the vacancy list's message and the ServiceCenter's hand-over reach it, and without the plug-in
// library the agent hears of it once. Against the form page of the test server over HTTPS.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/WorkspaceFlags.h"
#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxMessagePump.h"
#include "server/FlightFormPages.h"
#include "server/TestServer.h"
#include "shell/BookingViewPluginCache.h"
#include "shell/ui/TabDlgBar.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

constexpr const char* kSessionId = "SID-4f1c&9+ä";

class MainFrameFlightForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        CTestServer::SOptions options;
        options.certFile = vel::test::TestCertificates::Shared().Server().certFile;
        options.keyFile = vel::test::TestCertificates::Shared().Server().keyFile;
        options.log = [this](const std::string& line) {
            const std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        RegisterFlightFormEndpoints(*m_server);
        m_server->Start();
        std::ofstream(KnownFolders::DataFolder() / "klurls.ini")
            << "url_sair_mask=" << m_server->BaseUrl() << "/klvelmoapplications/bookingmaskflight/public/index/\n";
        GTlsCertificate* certificate =
            g_tls_certificate_new_from_file(vel::test::TestCertificates::Shared().Server().certFile.c_str(), nullptr);
        ASSERT_NE(certificate, nullptr);
        webkit_web_context_allow_tls_certificate_for_host(webkit_web_context_get_default(), certificate, "127.0.0.1");
        g_object_unref(certificate);
        CBookingViewPluginCache::Instance().SetFolder(fs::path(VEL_BIN_DIR) / "plugins" / "BookingView");

        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(kSessionId).c_str()));
        m_app.MutableAgent().m_strUserName = L"meier";
        m_frame = new CMainFrame();
        m_frame->SetQuestion([this](UINT question) {
            m_questions.push_back(question);
            return IDOK;
        });
        m_frame->SetSize(1000, 700);
        m_frame->Show();
    }

    void TearDown() override
    {
        m_frame->SetQuestion([](UINT) { return IDYES; });
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        m_server.reset();
        CProfile::Close();
    }

    // What a vacancy check leaves for the form.
    void FillOffer(const wchar_t* offerId, const wchar_t* session, int kind)
    {
        CBookingOfferData& offer = m_app.GetBookingOfferData();
        offer.offerId = offerId;
        offer.VakanzSessionId = session;
        offer.travellers = L"25;25;";
        offer.xmlModus = kind;
    }

    std::vector<std::string> LogLinesWith(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(m_logLock);
        std::vector<std::string> lines;
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(lines),
            [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        return lines;
    }

    std::string WholeLog()
    {
        const std::lock_guard<std::mutex> lock(m_logLock);
        std::string all;
        for (const std::string& line : m_log)
            all += line + "\n";
        return all;
    }

    int FlightFormIndex() const
    {
        for (int i = 0; i < m_frame->GetWorkspaceCount(); ++i) {
            if (m_frame->GetWorkspace(i).nFlags & WorkspaceFlags::FlightForm)
                return i;
        }
        return -1;
    }

    int FlightFormTabs() const
    {
        int count = 0;
        for (int i = 0; i < m_frame->GetWorkspaceCount(); ++i)
            count += (m_frame->GetWorkspace(i).nFlags & WorkspaceFlags::FlightForm) != 0;
        return count;
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    std::mutex m_logLock;
    std::vector<std::string> m_log;
    std::unique_ptr<CTestServer> m_server;
    CMainFrame* m_frame = nullptr;
    std::vector<UINT> m_questions;
};

TEST_F(MainFrameFlightForm, OneTabTakesTheSessionOnceAndEveryOffer)
{
    FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
    m_frame->OnOpenFlightBookingForm();
    ASSERT_EQ(FlightFormTabs(), 1);
    const int tab = m_frame->GetCurrentIndex();
    EXPECT_EQ(m_frame->GetWorkspace(tab).nFlags, WorkspaceFlags::FlightFormTab);
    CString label;
    m_frame->GetTabStrip()->GetTabText(label, tab);
    EXPECT_NE(label.Find(L"Linienflug"), -1) << label.GetLength();
    // The vacancy session went with the offer.
    EXPECT_TRUE(m_app.GetBookingOfferData().VakanzSessionId.IsEmpty());
    EXPECT_TRUE(m_app.GetBookingOfferData().offerId.IsEmpty());
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=A-1").empty(); })) << WholeLog();
    EXPECT_NE(LogLinesWith("offer OfferId=A-1")[0].find("XmlModus=SAIR"), std::string::npos);
    EXPECT_NE(
        LogLinesWith("offer OfferId=A-1")[0].find("session-fp=" + SessionFingerprint("vak-1")), std::string::npos);

    // The second offer, from the vacancy list's message, while another tab is shown.
    m_frame->NewCustomerTab(L"Meier");
    ASSERT_NE(m_frame->GetCurrentIndex(), FlightFormIndex());
    FillOffer(L"B-2", L"vak-2", CBookingOfferData::XmlSe3Flight);
    PostMessage(m_frame->GetSafeHwnd(), UM_OPENFLIGHTFORM, 0, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=B-2").empty(); })) << WholeLog();
    EXPECT_NE(LogLinesWith("offer OfferId=B-2")[0].find("XmlModus=SE3FLIGHT"), std::string::npos);
    EXPECT_EQ(FlightFormTabs(), 1);
    EXPECT_EQ(m_frame->GetCurrentIndex(), FlightFormIndex());

    const std::vector<std::string> posts = LogLinesWith("POST /klvelmoapplications/bookingmaskflight/public/index/");
    ASSERT_EQ(posts.size(), 1u) << WholeLog();
    EXPECT_NE(posts[0].find("sid-fp=" + SessionFingerprint(kSessionId)), std::string::npos) << posts[0];
    EXPECT_EQ(WholeLog().find("SID-4f1c"), std::string::npos);
    EXPECT_TRUE(m_questions.empty());
    vel::test::Screenshot("flight-form-tab");
}

TEST_F(MainFrameFlightForm, TheServiceCenterHandsItsFlightOfferToTheForm)
{
    Json::Value args(Json::arrayValue);
    args.append(0);
    args.append("{\"VRExportId\":\"25\",\"offerId\":\"SC-9\",\"sessionId\":\"vak-sc\",\"travellers\":\"25;\"}");
    Json::Value result;
    ASSERT_TRUE(m_frame->InvokeExternal("PrayerSCHandover", args, result));
    EXPECT_EQ(result, Json::Value(true));
    EXPECT_EQ(FlightFormTabs(), 1);
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=SC-9").empty(); })) << WholeLog();
}

TEST_F(MainFrameFlightForm, WithoutThePluginTheTabStaysEmptyAndTheAgentHearsOnce)
{
    CBookingViewPluginCache::Instance().SetFolder(m_home.Root() / "no-plugins");
    FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
    m_frame->OnOpenFlightBookingForm();
    FillOffer(L"A-2", L"vak-2", CBookingOfferData::XmlSair);
    m_frame->OnOpenFlightBookingForm();
    EXPECT_EQ(FlightFormTabs(), 1);
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_FLIGHTFORM_PLUGIN_MISSING});
    EXPECT_TRUE(m_app.GetBookingOfferData().VakanzSessionId.IsEmpty());
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest";
    EXPECT_TRUE(LogLinesWith("bookingmaskflight").empty());
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the frame was not drawn";
    vel::test::Screenshot("flight-form-missing");
}

// A plug-in that ends the process loading it, at loading or at making its view, ends only the
// probe: the program lives on with every tab it had, and the agent hears that the form is missing.
TEST_F(MainFrameFlightForm, APluginThatCrashesEndsOnlyTheProbe)
{
    // The agent hears it once for the frame, at the first library.
    for (const char* library : {"CrashInView.so", "AbortOnLoad.so", "CrashInGuid.so"}) {
        SCOPED_TRACE(library);
        const fs::path folder = m_home.Root() / "hostile" / library;
        fs::create_directories(folder);
        // The fakes are built beside the program folder of the build.
        fs::copy_file(fs::path(VEL_BIN_DIR).parent_path() / "test-plugins" / library, folder / "Aerofolio.so");
        CBookingViewPluginCache::Instance().SetFolder(folder);
        const int tabsBefore = m_frame->GetWorkspaceCount();
        FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
        m_frame->OnOpenFlightBookingForm();
        EXPECT_EQ(m_frame->GetWorkspaceCount(), tabsBefore + 1);
        EXPECT_EQ(FlightFormTabs(), 1);
        EXPECT_FALSE(CBookingViewPluginCache::Instance().IsLoaded(L"Aerofolio"));
        EXPECT_TRUE(LogLinesWith("bookingmaskflight").empty());
        // The next library gets a tab of its own to open in.
        m_frame->CloseWorkspaceByFlags(WorkspaceFlags::FlightForm, 0);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(m_frame->GetWorkspaceCount(), tabsBefore);
    }
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_FLIGHTFORM_PLUGIN_MISSING});
    EXPECT_TRUE(m_frame->IsShown());
}

}  // namespace
