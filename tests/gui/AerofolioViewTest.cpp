// The flight booking-form plug-in in the window it makes its view in (the booking-view host's
// site), in the test's own process, against the form page of the test server over HTTPS: the
// session post, offers before and after the page is ready, the error pages, the
// debug frame and the keys the form keeps. The plug-in is the library the build made.
#include "shell/ui/BookingViewSite.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "platform/CodePage.h"
#include "server/FlightFormPages.h"
#include "server/TestServer.h"
#include "support/LocalPort.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"
#include "shell/ui/KLHtmlView.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WebProcesses.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// Drives the plug-in through its host window and judges it by what can be seen from outside: the
// code a command returns, the title of the page and the lines the server logs. The fixture starts
// the server, points the plug-in cache at the built library and shows the host in a frame. A test
// then creates the view, sends the form's address and session with Open and offers with Offer.
// Pages load while the event loop runs, so a result is awaited by title or log line before it is
// checked. Without a view, commands are refused.
constexpr const char* kFormPath = "/klvelmoapplications/bookingmaskflight/public/index/";

// The engine trusts the test server's certificate for the loopback host, as the system's CA
// store trusts the real form server's.
void TrustTestServerCertificate()
{
    // GLib fills this in on failure, and its message goes into the assertion's text. It stays null
    // on success, hence the check before it is read.
    GError* error = nullptr;
    GTlsCertificate* certificate =
        g_tls_certificate_new_from_file(vel::test::TestCertificates::Shared().Server().certFile.c_str(), &error);
    ASSERT_NE(certificate, nullptr) << (error != nullptr ? error->message : "");
    // The exception covers this one certificate at this one host in the default web context; other
    // hosts are still checked as usual.
    webkit_web_context_allow_tls_certificate_for_host(webkit_web_context_get_default(), certificate, "127.0.0.1");
    g_object_unref(certificate);
}

// Searches depth first, the window itself included, and returns the first web view met or null.
// The tests thus need not know how deep the plug-in nests its browser. The window passed in must
// not be null.
wxWebView* FindWebView(wxWindow* window)
{
    if (auto* view = dynamic_cast<wxWebView*>(window))
        return view;
    for (wxWindow* child : window->GetChildren()) {
        if (wxWebView* view = FindWebView(child))
            return view;
    }
    return nullptr;
}

class AerofolioView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        CTestServer::SOptions options;
        options.certFile = vel::test::TestCertificates::Shared().Server().certFile;
        options.keyFile = vel::test::TestCertificates::Shared().Server().keyFile;
        // The server may log from its own threads while the test reads, so the list is touched
        // only under the lock.
        options.log = [this](const std::string& line) {
            const std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        // The endpoints are in place before the server starts, so no request can meet a server
        // that lacks the form page.
        RegisterFlightFormEndpoints(*m_server);
        m_server->Start();
        // Comes before a view loads its first page, since the form is fetched over HTTPS with the
        // test certificate.
        TrustTestServerCertificate();
        // The cache is one instance shared by the tests of this process, and one test points it at
        // a folder without plug-ins. Setting it here for each test undoes that.
        CBookingViewPluginCache::Instance().SetFolder(fs::path(VEL_BIN_DIR) / "plugins" / "BookingView");

        m_frame = new wxFrame(nullptr, wxID_ANY, "Aerofolio", wxPoint(20, 20), wxSize(820, 620));
        m_host = new CBookingViewSite(m_frame, wxID_ANY);
        m_host->SetProductPage(L"https://www.korvell.example/velmora/");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_host, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
    }

    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy only marks a top-level window for deletion. Idle processing deletes it, so the
        // frame and its web view are gone before the server they talk to is taken down.
        wxTheApp->ProcessIdle();
        m_server.reset();
    }

    std::string FormUrl(const char* path = kFormPath) const { return m_server->BaseUrl() + path; }

    // Text A carries the address and text B the session token. The returned code tells whether the
    // plug-in took the command, not whether the page loaded: an address that ends in an error page
    // still gives Done.
    int Open(const std::u16string& token, const std::string& url)
    {
        CViewCommandRecord open(BookingView::OpenForm);
        open.SetTextA(CString(Utf8ToWide(url).c_str()));
        open.SetTextB(CString(Utf16ToWide(token).c_str()));
        return m_host->SendViewCommand(open);
    }

    // Text A is the offer's id, text B its session and text C its travellers. The selector picks
    // the name the form receives as XmlModus: 2 arrives as "SAIR", 1 as "SE3FLIGHT".
    int Offer(const wchar_t* offerId, const wchar_t* session, int selector = 2)
    {
        CViewCommandRecord offer(BookingView::TransferOffer);
        offer.SetTextA(offerId);
        offer.SetTextB(session);
        offer.SetTextC(L"25;25;8;");
        offer.SetShowPriceDetails(1);
        offer.SetShowInvoicePriceDetails(0);
        offer.SetXmlModus(selector);
        return m_host->SendViewCommand(offer);
    }

    // Returns copies made under the lock, so the caller can look through them while the server
    // goes on logging.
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

    // Gives an empty title while there is no web view, so a wait for a title can keep polling
    // instead of failing on null.
    wxString PageTitle() const
    {
        wxWebView* view = FindWebView(m_host);
        return view != nullptr ? view->GetCurrentTitle() : wxString();
    }

    // The title is how the pages report their state: "offers 0" is the form ready with no offer
    // yet, "offers 2" the form after two. The error pages have titles of their own.
    bool WaitForTitle(const wxString& title, std::chrono::milliseconds patience = 15s)
    {
        return RunLoopUntil([&] { return PageTitle() == title; }, patience);
    }

    vel::test::TempHome m_home;
    std::mutex m_logLock;
    std::vector<std::string> m_log;
    // Declared after the log and its lock, so it is destroyed before them; its log callback writes
    // to both.
    std::unique_ptr<CTestServer> m_server;
    wxFrame* m_frame = nullptr;
    CBookingViewSite* m_host = nullptr;
};

TEST_F(AerofolioView, TheFormGetsTheSessionAndAnOfferThatCameBeforeIt)
{
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio")) << m_host->LoadResult().reason;
    EXPECT_TRUE(WaitForTitle("AerofolioInfo"));
    // The plus, slash, equals sign, ampersand and space would be changed or split if the form body
    // did not escape them, and the last letter takes two bytes in UTF-8. Matching fingerprints
    // show that the token arrived whole.
    const std::u16string token = u"S1D+/=&x \u00e4";
    EXPECT_EQ(Open(token, FormUrl()), BookingView::Done);
    // The page has no transfer function yet: the offer waits for it.
    EXPECT_EQ(Offer(L"4711", L"vak-1"), BookingView::CommandFailed);
    // The refused command was still remembered: the offer arrives without being sent again.
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=4711").empty(); })) << WholeLog();

    const std::vector<std::string> posts = LogLinesWith("POST " + std::string(kFormPath));
    // Exactly one post may arrive; keeping an offer back must not load the form a second time.
    ASSERT_EQ(posts.size(), 1u) << WholeLog();
    EXPECT_NE(posts[0].find("sid-fp=" + SessionFingerprint(WideToUtf8(Utf16ToWide(token)))), std::string::npos)
        << posts[0];
    // The body is UTF-8 and the request says so.
    EXPECT_NE(posts[0].find("type=\"application/x-www-form-urlencoded; charset=utf-8\""), std::string::npos)
        << posts[0];
    EXPECT_NE(posts[0].find("agent=\"Aerofolio-Client\""), std::string::npos) << posts[0];
    EXPECT_EQ(WholeLog().find("S1D"), std::string::npos) << "the session id stays out of the log";

    const std::vector<std::string> offers = LogLinesWith("offer OfferId=");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NE(offers[0].find("offer OfferId=4711 Travellers=25;25;8; XmlModus=SAIR showPriceDetails=1 "
                             "ShowInvoicePriceDetails=0 session-fp=" +
                  SessionFingerprint("vak-1")),
        std::string::npos)
        << offers[0];

    // Now the page is ready: the next offer reaches it at once.
    EXPECT_EQ(Offer(L"4712", L"vak-2", 1), BookingView::Done);
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=4712").empty(); })) << WholeLog();
    EXPECT_NE(LogLinesWith("offer OfferId=4712")[0].find("XmlModus=SE3FLIGHT"), std::string::npos);
    // The form counts both offers, the one that waited and the one sent to the ready page.
    EXPECT_TRUE(WaitForTitle("offers 2"));
    vel::test::Screenshot("aerofolio-form");
}

// The engine writes the address in its own form (here without the dot segment) before the
// request goes: the charset still goes with it.
TEST_F(AerofolioView, TheSessionPostSaysItsCharsetAlsoToAnAddressTheEngineRewrites)
{
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio"));
    EXPECT_EQ(Open(u"token", FormUrl("/klvelmoapplications/./bookingmaskflight/public/index/")), BookingView::Done);
    ASSERT_TRUE(WaitForTitle("offers 0")) << WholeLog();
    // The search uses the address without the dot segment, so a line is found only if the engine
    // sent it in the rewritten form.
    const std::vector<std::string> posts = LogLinesWith("POST " + std::string(kFormPath));
    ASSERT_EQ(posts.size(), 1u) << WholeLog();
    EXPECT_NE(posts[0].find("type=\"application/x-www-form-urlencoded; charset=utf-8\""), std::string::npos)
        << posts[0];
}

TEST_F(AerofolioView, TheFormSharesTheWebProcessOfTheProgramsViews)
{
    auto* programView = new CKLHtmlView(m_frame);
    programView->SetSize(0, 0, 200, 100);
    programView->Navigate(CString(Utf8ToWide(m_server->BaseUrl() + "/__health").c_str()));
    // The program's own view has to have its web process running first; otherwise there would be
    // nothing for the form to share.
    ASSERT_TRUE(RunLoopUntil([] { return vel::test::OwnWebProcesses() >= 1; }));
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio"));
    EXPECT_EQ(Open(u"token", FormUrl()), BookingView::Done);
    // The processes are counted after the form has loaded, when a second one would have been
    // started if the form needed it.
    ASSERT_TRUE(WaitForTitle("offers 0"));
    EXPECT_EQ(vel::test::OwnWebProcesses(), 1);
}

TEST_F(AerofolioView, OfTwoEarlyOffersOnlyTheLastReachesThePage)
{
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio"));
    EXPECT_EQ(Open(u"token", FormUrl()), BookingView::Done);
    EXPECT_EQ(Offer(L"1", L"vak-a"), BookingView::CommandFailed);
    EXPECT_EQ(Offer(L"2", L"vak-b"), BookingView::CommandFailed);
    // Both commands were answered with CommandFailed, yet one offer counts: the second took the
    // place of the first while the page loaded.
    ASSERT_TRUE(WaitForTitle("offers 1"));
    ASSERT_TRUE(RunLoopUntil([&] { return !LogLinesWith("offer OfferId=2").empty(); }));
    // The page posts its offers in turn: the first would have come before the second.
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the view did not come to rest after the offers";
    EXPECT_EQ(LogLinesWith("offer OfferId=").size(), 1u) << WholeLog();
    // An unknown command changes nothing.
    CViewCommandRecord unknown(0x803);
    EXPECT_EQ(m_host->SendViewCommand(unknown), BookingView::UnknownCommand);
    EXPECT_EQ(PageTitle(), "offers 1");
}

TEST_F(AerofolioView, ErrorsOfTheFormServerShowTheirPages)
{
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio"));
    m_server->SetFault("/broken/index/", SFault{EFaultKind::Status500});
    // This handler would answer with an ordinary page titled "form", so the error title expected
    // below has to come from the status 500 set for the path.
    m_server->OnPost("/broken/index/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><title>form</title></html>", "text/html");
    });
    // A form server that cannot be reached is a server error too, not the engine's own page.
    const vel::test::LocalPort refusing(vel::test::LocalPort::EKind::Refusing);
    // A missing session and a server that fails or cannot be reached lead to the server error
    // page; a 404 leads to the client error page. Only the title tells the two apart.
    const struct
    {
        const char* name;
        std::u16string token;
        std::string url;
        const char* title;
    } cases[] = {
        {"no session token", u"", FormUrl(), "AerofolioServerError"},
        {"404", u"t", FormUrl("/klvelmoapplications/nothing/"), "AerofolioClientError"},
        {"500", u"t", FormUrl("/broken/index/"), "AerofolioServerError"},
        {"unknown host", u"t", "https://form.velmora.invalid/index/", "AerofolioServerError"},
        {"refused", u"t", "https://127.0.0.1:" + std::to_string(refusing.Port()) + "/index/", "AerofolioServerError"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.token, c.url), BookingView::Done) << c.name;
        EXPECT_TRUE(WaitForTitle(c.title)) << c.name << ": " << PageTitle();
        // The view comes to rest before the next case opens its address, so a late load of this
        // one cannot change the title the next case waits for.
        EXPECT_TRUE(vel::test::RunLoopUntilIdle()) << c.name << ": the view did not come to rest";
    }
    // A post goes from the web process to the server, and nothing tells of one that was not
    // made: it is given this long to arrive.
    vel::test::QuietPeriod(200ms);
    EXPECT_TRUE(LogLinesWith("sid=none").empty()) << "a post without session never leaves the plug-in";
}

TEST_F(AerofolioView, DebugModeFramesTheFormInRed)
{
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio"));
    wxWindow* view = m_host->PluginWindow();
    ASSERT_NE(view, nullptr);
    m_host->EnableDebugMode();
    // The new layout is made as the loop runs, so the rectangle is read only after that.
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the view was not laid out anew";
    ASSERT_FALSE(view->GetChildren().empty());
    const wxRect form = view->GetChildren().front()->GetRect();
    const wxSize size = view->GetClientSize();
    // The frame leaves 6 pixels at the left, right and bottom and 18 at the top. A client area of
    // 800 by 600 would give the form (6, 18, 788, 576).
    EXPECT_EQ(form, wxRect(6, 18, size.x - 12, size.y - 24));
    vel::test::Screenshot("aerofolio-debug");
}

TEST_F(AerofolioView, TheFormKeepsItsEditingKeys)
{
    ASSERT_TRUE(m_host->CreatePluginView(L"Aerofolio"));
    wxWebView* browser = FindWebView(m_host);
    ASSERT_NE(browser, nullptr);
    const struct
    {
        // The window with the keyboard focus decides as much as the key: Tab is kept when the
        // browser has the focus and left to the program when the frame has it.
        wxWindow* focus;
        int key;
        int modifiers;
        bool taken;
    } cases[] = {
        {browser, WXK_TAB, wxMOD_NONE, true},
        {browser, WXK_TAB, wxMOD_SHIFT, true},
        {browser, WXK_RETURN, wxMOD_NONE, true},
        {browser, 'C', wxMOD_CONTROL, true},
        {browser, WXK_F5, wxMOD_NONE, false},
        {browser, 'N', wxMOD_CONTROL, false},
        {browser, 'C', wxMOD_ALT, false},
        {m_frame, WXK_TAB, wxMOD_NONE, false},
        {m_host, WXK_RETURN, wxMOD_NONE, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_host->OfferKey(c.focus, BookingView::KeyDown, c.key, c.modifiers), c.taken) << c.key;
    // The same Tab in the browser is kept as a key-down, so here the message alone makes the
    // difference.
    EXPECT_FALSE(m_host->OfferKey(browser, 0x200, WXK_TAB, 0)) << "no key message";
}

TEST_F(AerofolioView, WithoutTheLibraryTheHostSaysSoAndSendsNothing)
{
    // The folder does not exist in the temporary home, so the load ends in NotFound. The next
    // SetUp puts the real folder back.
    CBookingViewPluginCache::Instance().SetFolder(m_home.Root() / "no-plugins");
    EXPECT_FALSE(m_host->CreatePluginView(L"Aerofolio"));
    EXPECT_EQ(m_host->LoadResult().status, CBookingViewPluginCache::EStatus::NotFound);
    EXPECT_FALSE(m_host->HasView());
    EXPECT_EQ(m_host->PluginWindow(), nullptr);
    EXPECT_EQ(Open(u"token", FormUrl()), BookingView::NoView);
    // Must do nothing when there is no view; the calls after it show that the host still answers.
    m_host->EnableDebugMode();
    EXPECT_FALSE(m_host->OfferKey(m_host, BookingView::KeyDown, WXK_TAB, 0));
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the host did not come to rest";
    ASSERT_TRUE(vel::test::ShowPainted(*m_frame)) << "the host's frame was not painted";
    vel::test::Screenshot("aerofolio-missing");
    // No line with the form's path means that the refused Open sent no request.
    EXPECT_TRUE(LogLinesWith(kFormPath).empty());
}

}  // namespace
