// The scheduled-flight booking form in the main window: the first request opens its tab and
// sends the session, every request hands over the booking offer, a second one reuses the tab,
// the vacancy list's message and the ServiceCenter's hand-over reach it, and without the plug-in
// library the agent hears of it once. The plug-in runs in the booking-view host: one that
// crashes, aborts or hangs leaves the program with its tabs. Against the form page of the test
// server.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/timer.h>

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
#include "shell/PluginProbe.h"
#include "shell/ui/BookingViewPlaceholder.h"
#include "shell/ui/TabDlgBar.h"
#include "support/TempHome.h"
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
        // The form runs in the booking-view host, a process of its own that trusts only the
        // system's certificates: the form page is served over plain HTTP here (AerofolioViewTest
        // has the form over HTTPS).
        CTestServer::SOptions options;
        options.log = [this](const std::string& line) {
            const std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        RegisterFlightFormEndpoints(*m_server);
        m_server->Start();
        std::ofstream(KnownFolders::DataFolder() / "klurls.ini")
            << "url_sair_mask=" << m_server->BaseUrl() << "/klvelmoapplications/bookingmaskflight/public/index/\n";
        CBookingViewPluginCache::Instance().SetFolder(fs::path(VEL_BIN_DIR) / "plugins" / "BookingView");
        CBookingViewPluginCache::Instance().ForgetRefusals();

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
        CBookingViewPluginCache::Instance().SetStartPatience(30s);
        CBookingViewPluginCache::Instance().ForgetRefusals();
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
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i) {
            if (m_frame->Workspaces().GetWorkspace(i).nFlags & WorkspaceFlags::FlightForm)
                return i;
        }
        return -1;
    }

    // The form tab's placeholder; null without a form tab.
    BookingViewPlaceholder* FormHost() const
    {
        const int index = FlightFormIndex();
        return index < 0 ? nullptr : static_cast<BookingViewPlaceholder*>(m_frame->Workspaces().GetWorkspace(index).pPluginView);
    }

    static fs::path HostilePluginFile(const char* library)
    {
        // The fakes are built beside the program folder of the build.
        return fs::path(VEL_BIN_DIR).parent_path() / "test-plugins" / library;
    }

    static std::string ApplicationLog()
    {
        std::ifstream file(KnownFolders::DataFolder() / "Application.log");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The fake becomes the flight form's library.
    void UseHostilePlugin(const char* library)
    {
        const fs::path folder = m_home.Root() / "hostile" / library;
        fs::create_directories(folder);
        fs::copy_file(HostilePluginFile(library), folder / "Aerofolio.so", fs::copy_options::overwrite_existing);
        CBookingViewPluginCache::Instance().SetFolder(folder);
    }

    int FlightFormTabs() const
    {
        int count = 0;
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i)
            count += (m_frame->Workspaces().GetWorkspace(i).nFlags & WorkspaceFlags::FlightForm) != 0;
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
    m_frame->WebContent().OnOpenFlightBookingForm();
    ASSERT_EQ(FlightFormTabs(), 1);
    const int tab = m_frame->Workspaces().GetCurrentIndex();
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(tab).nFlags, WorkspaceFlags::FlightFormTab);
    CString label;
    m_frame->Bars().GetTabStrip()->GetTabText(label, tab);
    EXPECT_NE(label.Find(L"Linienflug"), -1) << label.GetLength();
    // The vacancy session went with the offer.
    EXPECT_TRUE(m_app.GetBookingOfferData().VakanzSessionId.IsEmpty());
    EXPECT_TRUE(m_app.GetBookingOfferData().offerId.IsEmpty());
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=A-1").empty(); })) << WholeLog();
    EXPECT_NE(LogLinesWith("offer OfferId=A-1")[0].find("XmlModus=SAIR"), std::string::npos);
    EXPECT_NE(
        LogLinesWith("offer OfferId=A-1")[0].find("session-fp=" + SessionFingerprint("vak-1")), std::string::npos);

    // The second offer, from the vacancy list's message, while another tab is shown.
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    ASSERT_NE(m_frame->Workspaces().GetCurrentIndex(), FlightFormIndex());
    FillOffer(L"B-2", L"vak-2", CBookingOfferData::XmlSe3Flight);
    PostMessage(m_frame->GetSafeHwnd(), UM_OPENFLIGHTFORM, 0, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=B-2").empty(); })) << WholeLog();
    EXPECT_NE(LogLinesWith("offer OfferId=B-2")[0].find("XmlModus=SE3FLIGHT"), std::string::npos);
    EXPECT_EQ(FlightFormTabs(), 1);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), FlightFormIndex());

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
    m_frame->WebContent().OnOpenFlightBookingForm();
    FillOffer(L"A-2", L"vak-2", CBookingOfferData::XmlSair);
    m_frame->WebContent().OnOpenFlightBookingForm();
    EXPECT_EQ(FlightFormTabs(), 1);
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_FLIGHTFORM_PLUGIN_MISSING});
    EXPECT_TRUE(m_app.GetBookingOfferData().VakanzSessionId.IsEmpty());
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest";
    EXPECT_TRUE(LogLinesWith("bookingmaskflight").empty());
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the frame was not drawn";
    vel::test::Screenshot("flight-form-missing");
}

// The real form out of process: its view is embedded in the tab, and the keys the form keeps are
// taken by the plug-in in its host, with the host's own focus window; others take the normal route.
TEST_F(MainFrameFlightForm, TheEmbeddedFormKeepsItsEditingKeysThroughItsHost)
{
    ASSERT_TRUE(vel::test::FocusTopLevel(*m_frame));
    FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
    m_frame->WebContent().OnOpenFlightBookingForm();
    BookingViewPlaceholder* host = FormHost();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return host->HasView(); })) << static_cast<int>(host->State());
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=A-1").empty(); })) << WholeLog();
    EXPECT_EQ(host->PluginWindow()->GetRect(), wxRect(wxPoint(0, 0), host->GetClientSize()));
    host->PluginWindow()->SetFocus();
    // The focus reaches the form's engine view in the host over XEmbed.
    EXPECT_TRUE(RunLoopUntil([&] { return host->OfferKey(BookingView::KeyDown, WXK_TAB, wxMOD_NONE); }));
    EXPECT_TRUE(host->OfferKey(BookingView::KeyDown, 'C', wxMOD_CONTROL));
    EXPECT_FALSE(host->OfferKey(BookingView::KeyDown, WXK_F5, wxMOD_NONE));
    EXPECT_FALSE(host->OfferKey(BookingView::KeyDown, 'N', wxMOD_CONTROL));
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    vel::test::Screenshot("flight-form-embedded");
}

// A plug-in that ends the process running it before its view is ready (loading, making its view,
// or only outside the plug-in probe, which would pass it) ends only its host: the program lives
// on with every tab it had, the plug-in stays refused for the session, and the agent hears once
// that the form is missing.
TEST_F(MainFrameFlightForm, APluginThatEndsItsHostBeforeItsViewIsRefusedForTheSession)
{
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    const struct
    {
        const char* library;
        const char* how;
    } cases[] = {
        {"CrashInView.so", "signal 11"},
        {"AbortOnLoad.so", "signal 6"},
        {"CrashOutsideProbe.so", "signal 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        CBookingViewPluginCache::Instance().ForgetRefusals();
        UseHostilePlugin(c.library);
        const int tabsBefore = m_frame->Workspaces().GetWorkspaceCount();
        FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
        m_frame->WebContent().OnOpenFlightBookingForm();
        EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), tabsBefore + 1);
        ASSERT_TRUE(
            RunLoopUntil([&] { return CBookingViewPluginCache::Instance().Refusal(L"Aerofolio").has_value(); }));
        EXPECT_NE(CBookingViewPluginCache::Instance().Refusal(L"Aerofolio")->find(c.how), std::string::npos)
            << *CBookingViewPluginCache::Instance().Refusal(L"Aerofolio");
        EXPECT_NE(ApplicationLog().find(std::string("Plug-in \"Aerofolio\" abgewiesen: the host died of ") + c.how),
            std::string::npos)
            << ApplicationLog();
        EXPECT_EQ(FormHost()->State(), BookingViewPlaceholder::EState::Empty);
        EXPECT_TRUE(LogLinesWith("bookingmaskflight").empty());
        // Refused for the session: the next tab starts no host and shows the installation text.
        m_frame->Workspaces().CloseWorkspaceByFlags(WorkspaceFlags::FlightForm, 0);
        wxTheApp->ProcessIdle();
        m_frame->WebContent().OnOpenFlightBookingForm();
        EXPECT_EQ(FormHost()->State(), BookingViewPlaceholder::EState::Empty);
        EXPECT_NE(ApplicationLog().find("Plug-in \"Aerofolio\" bleibt abgewiesen"), std::string::npos);
        m_frame->Workspaces().CloseWorkspaceByFlags(WorkspaceFlags::FlightForm, 0);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), tabsBefore);
    }
    // The probe passes the one that crashes only outside it: the host is what keeps it out.
    const CPluginProbe::SOutcome probed =
        CPluginProbe(CPluginProbe::DefaultProgram()).Run(HostilePluginFile("CrashOutsideProbe.so"));
    EXPECT_EQ(probed.verdict, CPluginProbe::EVerdict::Passed) << probed.text;
    ASSERT_TRUE(RunLoopUntil([&] { return !m_questions.empty(); }));
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_FLIGHTFORM_PLUGIN_MISSING});
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_GE(m_frame->Workspaces().GetWorkspaceCount(), 2) << "the customer tab is still there";
}

// A plug-in whose view is up and that crashes in a command or in a key ends only its host: the
// tab says that the form ended, the log has a line, the program and its other tabs go on.
TEST_F(MainFrameFlightForm, APluginThatCrashesInACommandOrAKeyLeavesTheProgramAndTheTabSaysSo)
{
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    ASSERT_TRUE(vel::test::FocusTopLevel(*m_frame));
    for (const char* library : {"CrashInCommand.so", "CrashInKeys.so"}) {
        SCOPED_TRACE(library);
        CBookingViewPluginCache::Instance().ForgetRefusals();
        UseHostilePlugin(library);
        const int tabsBefore = m_frame->Workspaces().GetWorkspaceCount();
        FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
        m_frame->WebContent().OnOpenFlightBookingForm();
        BookingViewPlaceholder* host = FormHost();
        ASSERT_NE(host, nullptr);
        if (std::string(library) == "CrashInKeys.so") {
            // The fake's view is embedded and takes the keys until one of them ends it.
            ASSERT_TRUE(RunLoopUntil([&] { return host->HasView(); }));
            host->PluginWindow()->SetFocus();
            ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
            vel::test::Screenshot("flight-form-hostile-view");
            ASSERT_TRUE(vel::test::PressKeysFromThread({"x"}));
        }
        ASSERT_TRUE(RunLoopUntil([&] { return host->State() == BookingViewPlaceholder::EState::Ended; }))
            << static_cast<int>(host->State());
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        vel::test::Screenshot(std::string("flight-form-ended-") + library);
        EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), tabsBefore + 1);
        EXPECT_FALSE(CBookingViewPluginCache::Instance().Refusal(L"Aerofolio").has_value());
        EXPECT_NE(
            ApplicationLog().find("Plug-in \"Aerofolio\": das Formular endete (the host died of signal 11 (SIGSEGV))"),
            std::string::npos)
            << ApplicationLog();
        m_frame->Workspaces().CloseWorkspaceByFlags(WorkspaceFlags::FlightForm, 0);
        wxTheApp->ProcessIdle();
    }
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(m_frame->IsShown());
}

// A plug-in whose constructor never returns holds up nothing: the frame's timers fire and the tab
// says the form is loading while the host waits, the host is ended when its patience is over,
// and a later tab does not wait again.
TEST_F(MainFrameFlightForm, APluginThatHangsLeavesTheWindowAnswering)
{
    CBookingViewPluginCache::Instance().SetStartPatience(2s);
    UseHostilePlugin("HangOnLoad.so");
    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    ticker.Start(50);
    const auto opened = std::chrono::steady_clock::now();
    FillOffer(L"A-1", L"vak-1", CBookingOfferData::XmlSair);
    m_frame->WebContent().OnOpenFlightBookingForm();
    EXPECT_LT(std::chrono::steady_clock::now() - opened, 1s) << "opening the tab waited on the plug-in";
    ASSERT_NE(FormHost(), nullptr);
    EXPECT_EQ(FormHost()->State(), BookingViewPlaceholder::EState::Starting);
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    vel::test::Screenshot("flight-form-starting");
    const int ticksBefore = ticks;
    ASSERT_TRUE(RunLoopUntil([&] { return ticks >= ticksBefore + 10; }, 5s)) << "the timer stood still";
    EXPECT_EQ(FormHost()->State(), BookingViewPlaceholder::EState::Starting);
    ASSERT_TRUE(RunLoopUntil([&] { return CBookingViewPluginCache::Instance().Refusal(L"Aerofolio").has_value(); }));
    EXPECT_NE(CBookingViewPluginCache::Instance().Refusal(L"Aerofolio")->find("did not get ready"), std::string::npos);
    CBookingViewPluginCache::Instance().SetStartPatience(30s);

    m_frame->Workspaces().CloseWorkspaceByFlags(WorkspaceFlags::FlightForm, 0);
    wxTheApp->ProcessIdle();
    const auto reopened = std::chrono::steady_clock::now();
    m_frame->WebContent().OnOpenFlightBookingForm();
    EXPECT_LT(std::chrono::steady_clock::now() - reopened, 1s);
    EXPECT_EQ(FormHost()->State(), BookingViewPlaceholder::EState::Empty);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_questions.empty(); }));
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_FLIGHTFORM_PLUGIN_MISSING});
}

}  // namespace
