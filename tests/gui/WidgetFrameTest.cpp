// Widget workspaces against velmora-testserver: the booking-mask tab and the test server's
// widgets document with a widget of every kind. Columns, the folding side bar, the caption keys,
// page commands on their way to the search bar, the state kept across a restart, and the one web
// process all widget views share.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/WorkspaceFlags.h"
#include "application/ui/MainFrame.h"
#include "common/AppStrings.h"
#include "common/ShellExecute.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "export/ui/MaskeView.h"
#include "grids/ui/GridView.h"
#include "offers/ui/VakanzListView.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "shell/WidgetFlags.h"
#include "shell/WidgetsDocument.h"
#include "shell/ui/GGChild.h"
#include "shell/ui/GadgetsFrame.h"
#include "shell/ui/KLHtmlView.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/RecordingShell.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

// From gdk/gdkx.h, whose X11 macros would clash with the headers above.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

constexpr const wchar_t* kWidgetSession = L"SID-w1dg";

// The WebKit web processes under this program (its whole tree: the views' processes are its
// children).
int WebProcessesInTree()
{
    std::map<int, int> parents;
    std::vector<int> webProcesses;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream statFile(entry.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > stat.size())
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        const int pid = std::stoi(name);
        parents[pid] = parent;
        if (stat.compare(open + 1, 15, "WebKitWebProces") == 0)
            webProcesses.push_back(pid);
    }
    int count = 0;
    for (int pid : webProcesses) {
        for (int up = pid; up > 1 && parents.count(up) != 0; up = parents[up]) {
            if (up == getpid()) {
                ++count;
                break;
            }
        }
    }
    return count;
}

std::vector<CString> Names(const std::vector<CGGChild*>& column)
{
    std::vector<CString> names;
    for (const CGGChild* widget : column)
        names.push_back(widget->GetIndex());
    return names;
}

class WidgetFrame : public vel::test::LoggedInFrame
{
protected:
    WidgetFrame()
        : LoggedInFrame({.needsXdotool = false,
              .regions = false,
              .requestsToServer = false,
              .germanAgent = false,
              .operators = false,
              .nameSearchDropDown = false,
              .size = wxSize(1200, 820)})
    {
    }

    void ArrangeApplication() override
    {
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_app.MutableAgent().m_strAgencyName = L"SONNE";
        m_app.MutableAgent().m_strSubAgencyName = L"Süd";
        m_app.MutableAgent().m_strUserName = L"jan.meier";
        m_app.MutableAgent().SetSessionId(kWidgetSession);
        SetShellExecuteDesktop(&m_shell);
    }

    void ArrangeFrame() override
    {
        m_frame->SetQuestion([](UINT) { return IDYES; });
        m_frame->SetLoginRunner([](int) { return IDCANCEL; });
    }

    void SetUp() override
    {
        LoggedInFrame::SetUp();
        if (m_frame != nullptr)
            m_barMessages.Watch(m_frame->Bars().GetMainBar());
    }

    void TearDown() override
    {
        if (m_widgetWindow != nullptr)
            m_widgetWindow->Destroy();
        SetShellExecuteDesktop(nullptr);
        LoggedInFrame::TearDown();
    }

    fs::path ProfileFile() const { return m_home.ConfigHome() / "profile.sqlite"; }

    bool WaitForPage(const std::string& page, const std::string& text, std::chrono::milliseconds patience = 15s)
    {
        return RunLoopUntil([&] { return PageLog(page).find(text) != std::string::npos; }, patience);
    }

    static std::size_t Occurrences(const std::string& text, const std::string& what)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // The keyboard's focus in `window`'s top-level window (no window manager gives it), then on
    // the window itself.
    void FocusOn(wxWindow* window)
    {
        wxWindow* top = wxGetTopLevelParent(window);
        const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(top->GetHandle()));
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", std::to_string(xid)});
        vel::test::RunLoopUntilHolds([top] { return vel::test::HasTopLevelFocus(*top); }, 20s);
        window->SetFocus();
        RunLoopUntil([window] { return window->HasFocus(); }, 2s);
    }

    void Key(const std::string& key)
    {
        vel::test::RunTool("xdotool", {"key", key});
        vel::test::RunLoopUntilInputHandled();
    }

    // The test server's widgets document in a window of its own, serving the main search bar;
    // `enableAddView` hears whether the frame holds widgets the blue strip could bring back.
    CGadgetsFrame* OpenFixtureWidgets(std::function<void(bool)> enableAddView = {})
    {
        const auto answer = m_server->NewClient()->Get("/vr-scripts/pages/widgets.php");
        EXPECT_TRUE(answer && answer->status == 200);
        m_widgetWindow = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(0, 0), wxSize(1200, 860));
        auto* gadgets = new CGadgetsFrame(m_app.ShellContext());
        gadgets->SetWidgetsXml(CWidgetsDocument::FromUtf8(answer ? answer->body : std::string()));
        gadgets->SetOwnerBars(m_frame->Bars().GetMainBar(), m_frame->Bars().GetMainBar()->GetSafeHwnd(), std::move(enableAddView));
        gadgets->SetCustomerTabId(5);
        EXPECT_TRUE(gadgets->Create(m_widgetWindow, wxID_ANY, wxPoint(0, 0), m_widgetWindow->GetClientSize(), true));
        m_widgetWindow->Show();
        gadgets->SetSize(m_widgetWindow->GetClientSize());
        EXPECT_TRUE(vel::test::WaitUntilShown(*m_widgetWindow));
        return gadgets;
    }

    void CloseFixtureWidgets()
    {
        m_widgetWindow->Destroy();
        m_widgetWindow = nullptr;
        wxTheApp->ProcessIdle();
        vel::test::RunLoopUntilQueueHandled();
    }

    // The page-command texts the main search bar received with this context.
    std::vector<std::string> BarCommands(WPARAM context) const
    {
        std::vector<std::string> texts;
        for (const auto& received : m_barMessages.Received()) {
            if (received.message == UM_TITLECOMMAND && received.wParam == context)
                texts.push_back(WideToUtf8(received.text.Std()));
        }
        return texts;
    }

    vel::test::RecordingShell m_shell;
    vel::test::CBarMessageRecorder m_barMessages;
    wxFrame* m_widgetWindow = nullptr;
};

TEST_F(WidgetFrame, BookingMaskTabShowsTheMaskAndTheFoldingNotepadInOneWebProcess)
{
    m_app.MutableSwitches().m_dwSwitches |= Switch0::WebMaskMode;
    m_frame->Workspaces().NewCustomerTab(L"Meier");
    m_frame->ShowBookingMask(TRUE);
    const SPLITTER& tab = m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex());
    ASSERT_NE(tab.pGadgetsFrame, nullptr);
    CGadgetsFrame& gadgets = *tab.pGadgetsFrame;
    CGGChild* mask0 = gadgets.FindChild(L"KLWebMask", CGadgetsFrame::MaskHtml);
    EXPECT_EQ(std::vector<CString>{L"KLWebMask"}, Names(gadgets.LeftColumn()));
    EXPECT_EQ(std::vector<CString>{L"MZettel"}, Names(gadgets.RightColumn()));
    // Without a machine code the mask is the server's error page; it is posted either way.
    ASSERT_TRUE(WaitForPage("maskerror", "geladen"));
    EXPECT_FALSE(mask0->GetHtmlView()->GetPostData().IsEmpty());
    ASSERT_TRUE(WaitForPage("notepad", "geladen"));
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());

    // The notepad starts folded: a 28-pixel strip at the right edge, the mask takes the rest.
    CGGChild* mask = gadgets.FindChild(L"KLWebMask", CGadgetsFrame::MaskHtml);
    CGGChild* notepad = gadgets.FindChild(L"MZettel", CGadgetsFrame::MaskHtml);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(notepad, nullptr);
    const int width = gadgets.GetClientSize().x;
    EXPECT_EQ(notepad->GetRect().width, 28);
    EXPECT_EQ(notepad->GetRect().x, width - 28 - 10);
    EXPECT_EQ(mask->GetRect().width, width - 28 - 30);
    EXPECT_FALSE(notepad->GetInnerView()->IsShown());
    vel::test::Screenshot("widgets-booking-mask-folded");

    // Space on the focused notepad opens the side bar, again folds it.
    FocusOn(notepad);
    Key("space");
    EXPECT_EQ(notepad->GetRect().width, 360);
    EXPECT_TRUE(notepad->GetInnerView()->IsShown());
    EXPECT_EQ(mask->GetRect().width, width - 360 - 30);
    EXPECT_EQ(notepad->GetRect().height, gadgets.GetClientSize().y - 10);
    vel::test::Screenshot("widgets-booking-mask-open");
    Key("Return");
    EXPECT_EQ(notepad->GetRect().width, 28);

    // Both widget pages and the main window's views share one web process.
    EXPECT_EQ(WebProcessesInTree(), 1);
}

TEST_F(WidgetFrame, FixtureWidgetsStandInTheirColumnsWithTheirViews)
{
    CGadgetsFrame* gadgets = OpenFixtureWidgets();
    EXPECT_EQ(gadgets->GetFrameType(), CString(L"customer"));
    // The switched-off fare wizard is not made; the unknown type is a caption without content.
    EXPECT_EQ((std::vector<CString>{L"NewsView", L"Grid1", L"KDaten", L"Later"}), Names(gadgets->LeftColumn()));
    EXPECT_EQ((std::vector<CString>{L"Grid2", L"TabbedView", L"Terminal", L"Bar", L"KLWebMask"}),
        Names(gadgets->RightColumn()));

    CGGChild* news = gadgets->FindChild(L"NewsView", CGadgetsFrame::MaskHtml);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->GetWidgetLabel(), CString(L"Übersicht der Neuigkeiten"));
    EXPECT_NE(dynamic_cast<CGridView*>(gadgets->FindGridWidget(L"Grid1", TRUE)), nullptr);
    EXPECT_NE(dynamic_cast<CGridView*>(gadgets->FindGridWidget(L"Grid2", TRUE)), nullptr);
    EXPECT_EQ(gadgets->FindChild(L"Later", 0xFFFFFFFF)->GetInnerView(), nullptr);
    CGGChild* terminal = gadgets->FindChild(L"Terminal", WidgetFlag::TerminalMask);
    ASSERT_NE(terminal, nullptr);
    EXPECT_NE(dynamic_cast<CMaskeView*>(terminal->GetInnerView()), nullptr);
    EXPECT_FALSE(terminal->IsShown());
    EXPECT_FALSE(gadgets->FindChild(L"Bar", WidgetFlag::DialogBar)->IsShown());
    EXPECT_TRUE(gadgets->Columns()->FrameFlags() & CWidgetColumns::RightHoldsHidden);

    // The browser URLs carry the session, agency and tab id, percent-encoded.
    ASSERT_TRUE(WaitForPage("widget", "fields name=NewsView&SID=SID-w1dg&agent=SONNE|Süd"));
    ASSERT_TRUE(WaitForPage("widget", "fields name=MZettel&SID=SID-w1dg&CustomerTabId=5"));
    // The customer-data widget is posted: its query arrives as the form.
    ASSERT_TRUE(WaitForPage("widget", "served POST"));
    EXPECT_NE(PageLog("widget").find("fields name=KDaten&SID=SID-w1dg&KID=0&VERSION=5.5.9.1937"), std::string::npos)
        << PageLog("widget");
    // The sub-tab that waits for its first showing has not been loaded.
    EXPECT_EQ(PageLog("widget").find("name=TabNews"), std::string::npos);

    // Sub-tabs: the vacancy list, then the late news tab, whose placeholders are filled now.
    CGGChild* tabs = gadgets->FindChild(L"TabbedView", CGadgetsFrame::MaskTabbed);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabs().size(), 3u);  // the grid sub-tab was dropped
    FocusOn(tabs);
    Key("Right");
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    EXPECT_NE(dynamic_cast<CVakanzListView*>(tabs->GetInnerView()), nullptr);
    Key("Right");
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_TRUE(WaitForPage("widget", "fields name=TabNews&SID=SID-w1dg"));
    vel::test::Screenshot("widgets-fixture");

    EXPECT_EQ(WebProcessesInTree(), 1);
}

TEST_F(WidgetFrame, PageCommandsReachTheSearchBarOrTheWidget)
{
    CGadgetsFrame* gadgets = OpenFixtureWidgets();
    ASSERT_TRUE(WaitForPage("widget", "geladen"));
    CGGChild* customer = gadgets->FindChild(L"KDaten", CGadgetsFrame::MaskHtml);
    CGGChild* news = gadgets->FindChild(L"NewsView", CGadgetsFrame::MaskHtml);
    ASSERT_NE(customer, nullptr);
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(WaitForPage("widget", "bereit KDaten")) << PageLog("widget");
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());

    // A notepad-kind widget passes an unknown word on with context -1: the dispatcher's web
    // tabs and widgets.
    const std::size_t before = BarCommands(static_cast<WPARAM>(-1)).size();
    ASSERT_TRUE(customer->GetHtmlView()->CallJSVoidFunction(L"befehlSenden", L"KLVM_NEWOFFERCOUNT#2"));
    ASSERT_TRUE(RunLoopUntil([&] { return BarCommands(static_cast<WPARAM>(-1)).size() > before; }, 5s));
    EXPECT_EQ(BarCommands(static_cast<WPARAM>(-1)).back(), "KLVM_NEWOFFERCOUNT#2");

    // Its page's answer after loading asks for 400 pixels: the widget grows by what its view lacks.
    ASSERT_TRUE(RunLoopUntil([&] { return customer->GetInnerView()->GetSize().y == 400; }, 5s))
        << customer->GetInnerView()->GetSize().y;
    EXPECT_EQ(customer->GetSize().y, 400 + CGGChild::kCaptionHeight + 2);
    CGGChild* below = gadgets->FindChild(L"Later", 0xFFFFFFFF);
    EXPECT_EQ(below->GetPosition().y, customer->GetRect().GetBottom() + 1 + 10);

    // The tabbed widget showing its notepad selects the news sub-tab when the notepad asks.
    CGGChild* tabs = gadgets->FindChild(L"TabbedView", CGadgetsFrame::MaskTabbed);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetSelectedTab(), 0);
    ASSERT_TRUE(WaitForPage("widget", "bereit MZettel")) << PageLog("widget");
    ASSERT_TRUE(tabs->GetHtmlView()->CallJSVoidFunction(L"befehlSenden", L"KLVM_NEWSVIEW_HV_ACTIVE"));
    EXPECT_TRUE(RunLoopUntil([&] { return tabs->GetSelectedTab() == 2; }, 5s));

    // The program's page functions reach widget pages by their ids.
    EXPECT_TRUE(customer->GetHtmlView()->CallJSVoidFunction(4, L"notepad"));
    EXPECT_TRUE(customer->GetHtmlView()->CallJSVoidFunction(3, L"7"));
    EXPECT_TRUE(WaitForPage("widget", "generalWidgetRefresh got notepad"));
    EXPECT_TRUE(WaitForPage("widget", "toggleWiedervorlageByVR got 7"));

    // The news widget hands everything to the news context.
    ASSERT_TRUE(WaitForPage("widget", "bereit NewsView")) << PageLog("widget");
    ASSERT_TRUE(news->GetHtmlView()->CallJSVoidFunction(L"befehlSenden", L"KLVM_NEWSVIEW_HV_ACTIVE"));
    ASSERT_TRUE(RunLoopUntil([&] { return !BarCommands(4).empty(); }, 5s));
    EXPECT_EQ(BarCommands(4).back(), "KLVM_NEWSVIEW_HV_ACTIVE");
}

TEST_F(WidgetFrame, InclusiveServicesComeAndGoAsTheLastSubTabOfTheTabbedWidget)
{
    CGadgetsFrame* gadgets = OpenFixtureWidgets();
    CGGChild* tabs = gadgets->FindChild(L"TabbedView", CGadgetsFrame::MaskTabbed);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabs().size(), 3u);
    const auto question = [](const char* operatorCode, const char* hotel) {
        return CString(Utf8ToWide(std::string("{\"UspRequestData\":{\"TourOperator\":\"") + operatorCode +
            "\",\"HotelCode\":\"" + hotel + "\",\"ProductType\":\"Package\"}}"));
    };

    // The first offer: the page is made and loaded, and gets the data once it has loaded.
    const CString first = question("XYZ", "H100");
    gadgets->ShowInclusiveServicesTab(&first);
    ASSERT_EQ(tabs->GetTabs().size(), 4u);
    const CGGChildTab& added = tabs->GetTabs().back();
    EXPECT_EQ(added.settings.index, CString(L"INKLUSIVLEISTUNG"));
    EXPECT_EQ(added.caption, CString(L"Inklusivleistungen"));
    EXPECT_EQ(added.settings.flags, 0x4004u);
    EXPECT_EQ(added.settings.callbackId, 4);
    EXPECT_EQ(tabs->GetInclusiveServicesTab(), 3);
    EXPECT_EQ(tabs->GetSelectedTab(), 3);
    CKLHtmlView* page = tabs->GetInclusiveServicesView();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tabs->GetInnerView(), page);
    EXPECT_TRUE(page->IsShown());
    EXPECT_NE(page->GetUrl().Find(L"/orvado/uspWidget/"), -1) << page->GetUrl().GetString();
    ASSERT_TRUE(WaitForPage("uspwidget", "Leistungen 3 XYZ H100")) << PageLog("uspwidget");
    vel::test::LetWebKitPaintForPicture(500ms);
    vel::test::Screenshot("widgets-inclusive-services");

    // The next offer goes to the same page in the same sub-tab, shown again after another one.
    tabs->SelectTab(0);
    const CString second = question("ABC", "H200");
    gadgets->ShowInclusiveServicesTab(&second);
    EXPECT_EQ(tabs->GetTabs().size(), 4u);
    EXPECT_EQ(tabs->GetSelectedTab(), 3);
    EXPECT_EQ(tabs->GetInclusiveServicesView(), page);
    EXPECT_TRUE(WaitForPage("uspwidget", "Leistungen 3 ABC H200")) << PageLog("uspwidget");

    // No offer: the sub-tab goes, its neighbour is shown, the page waits hidden for the next.
    gadgets->ShowInclusiveServicesTab(nullptr);
    EXPECT_EQ(tabs->GetTabs().size(), 3u);
    EXPECT_EQ(tabs->GetInclusiveServicesTab(), -1);
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_EQ(tabs->GetInclusiveServicesView(), page);
    EXPECT_FALSE(page->IsShown());
    gadgets->ShowInclusiveServicesTab(nullptr);
    EXPECT_EQ(tabs->GetTabs().size(), 3u);
    gadgets->ShowInclusiveServicesTab(&first);
    EXPECT_EQ(tabs->GetTabs().size(), 4u);
    EXPECT_EQ(tabs->GetInnerView(), page);

    // Closing the sub-tab by its name ends its page; the next offer makes a new one.
    gadgets->CloseWidgetTab(L"TabbedView", L"INKLUSIVLEISTUNG");
    EXPECT_EQ(tabs->GetTabs().size(), 3u);
    EXPECT_EQ(tabs->GetInclusiveServicesView(), nullptr);
    EXPECT_EQ(tabs->GetInclusiveServicesTab(), -1);
    gadgets->ShowInclusiveServicesTab(&second);
    EXPECT_EQ(tabs->GetInclusiveServicesTab(), 3);
    EXPECT_NE(tabs->GetInclusiveServicesView(), nullptr);
}

TEST_F(WidgetFrame, CaptionKeysFoldReloadAndCloseAndTheFoldingOutlivesARestart)
{
    CGadgetsFrame* gadgets = OpenFixtureWidgets();
    ASSERT_TRUE(WaitForPage("widget", "fields name=NewsView"));
    CGGChild* news = gadgets->FindChild(L"NewsView", CGadgetsFrame::MaskHtml);
    CGGChild* grid = gadgets->FindChild(L"Grid1", CGadgetsFrame::MaskGrid);
    CGGChild* customer = gadgets->FindChild(L"KDaten", CGadgetsFrame::MaskHtml);
    ASSERT_NE(news, nullptr);
    const int newsHeight = news->GetSize().y;

    // F5 loads the page again.
    FocusOn(news);
    Key("F5");
    EXPECT_TRUE(RunLoopUntil([&] { return Occurrences(PageLog("widget"), "fields name=NewsView") >= 2; }, 10s));

    // Space folds it to its caption; the grid below moves up.
    Key("space");
    EXPECT_EQ(news->GetSize().y, CGGChild::kCaptionHeight + 2);
    EXPECT_TRUE(news->GetFlags() & WidgetFlag::Collapsed);
    EXPECT_EQ(grid->GetPosition().y, news->GetRect().GetBottom() + 1 + 10);
    Key("space");
    EXPECT_EQ(news->GetSize().y, newsHeight);
    Key("space");

    // Delete closes a widget that may be closed, and not one that may not (a grid, or one with
    // "closable" false).
    CGGChild* later = gadgets->FindChild(L"Later", 0xFFFFFFFF);
    ASSERT_NE(later, nullptr);
    for (CGGChild* kept : {customer, grid}) {
        FocusOn(kept);
        Key("Delete");
        EXPECT_TRUE(kept->IsShown()) << FromWx(kept->GetName()).GetString();
    }
    FocusOn(later);
    Key("Delete");
    EXPECT_FALSE(later->IsShown());
    EXPECT_TRUE(gadgets->Columns()->FrameFlags() & CWidgetColumns::LeftHoldsHidden);
    vel::test::Screenshot("widgets-fixture-folded");

    // A restart: the profile is opened again and the same document read.
    CloseFixtureWidgets();
    CProfile::Close();
    CProfile::OpenFile(ProfileFile());
    gadgets = OpenFixtureWidgets();
    news = gadgets->FindChild(L"NewsView", CGadgetsFrame::MaskHtml);
    later = gadgets->FindChild(L"Later", 0xFFFFFFFF);
    ASSERT_NE(news, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(news->GetFlags() & WidgetFlag::Collapsed);
    EXPECT_FALSE(news->GetInnerView()->IsShown());
    EXPECT_EQ(news->GetSize().y, CGGChild::kCaptionHeight + 2);
    EXPECT_TRUE(later->IsShown());  // closing is not kept
    EXPECT_EQ(CProfile::Instance().GetInt(L"USERS\\jan.meier\\GGC_customer\\NewsView", L"GGCBit", -1),
        static_cast<int>(news->GetFlags()));
}

}  // namespace

// The blue strip's "Ansicht hinzufügen" is enabled while the frame holds hidden widgets (closed
// by the agent, or not shown by the document), and brings them back, each in its column; the
// search bar's place holder stays hidden, and the command is then disabled again.
TEST_F(WidgetFrame, TheBlueStripsAddViewBringsBackTheHiddenWidgets)
{
    auto* strip = new COfferDlgBarBlau(m_frame);
    strip->SetViewMode(0x20);
    strip->SetSize(0, 0, 800, strip->GetBarHeight());
    CGadgetsFrame* gadgets = OpenFixtureWidgets([strip](bool hidden) { strip->EnableAddView(hidden); });
    strip->SetAddViewHandler([gadgets] { gadgets->ShowHiddenWidgets(); });
    CGGChild* terminal = gadgets->FindChild(L"Terminal", WidgetFlag::TerminalMask);
    CGGChild* bar = gadgets->FindChild(L"Bar", WidgetFlag::DialogBar);
    CGGChild* later = gadgets->FindChild(L"Later", 0xFFFFFFFF);
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(strip->IsAddViewEnabled()) << "the terminal mask is not shown by the document";
    ASSERT_FALSE(strip->AddViewRect().IsEmpty());

    later->Close();
    EXPECT_FALSE(later->IsShown());
    const auto click = [strip] {
        wxMouseEvent up(wxEVT_LEFT_UP);
        const wxRect command = strip->AddViewRect();
        up.SetPosition(wxPoint(command.x + command.width / 2, command.y + command.height / 2));
        up.SetEventObject(strip);
        strip->GetEventHandler()->ProcessEvent(up);
    };
    click();
    EXPECT_TRUE(later->IsShown());
    EXPECT_TRUE(terminal->IsShown());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(strip->IsAddViewEnabled());
    EXPECT_EQ((std::vector<CString>{L"NewsView", L"Grid1", L"KDaten", L"Later"}), Names(gadgets->LeftColumn()));
    // Shown widgets do not overlap in their column.
    const std::vector<CGGChild*> left = gadgets->LeftColumn();
    for (std::size_t i = 1; i < left.size(); ++i)
        EXPECT_GT(left[i]->GetPosition().y, left[i - 1]->GetRect().GetBottom()) << i;

    // A click while nothing is hidden does nothing; the thin strip has no room for the command.
    click();
    EXPECT_TRUE(later->IsShown());
    strip->SetViewMode(0x40);
    strip->SetSize(0, 0, 800, strip->GetBarHeight());
    EXPECT_TRUE(strip->AddViewRect().IsEmpty());
    strip->Destroy();
}
