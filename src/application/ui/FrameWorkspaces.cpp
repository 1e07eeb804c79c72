/*
 * Keeps the list of workspaces in step with the tab strip: entry i of m_workspaces belongs to tab
 * i, and m_current is the entry on screen. A tab change stores the search bar's form in the record
 * being left and puts the new record's form into the bar, because workspaces share the bars.
 * Opening and closing tabs edit strip and list together, while CWorkspaceRules decides positions
 * and permissions from shapes of the records. Records live by value in a vector, so a pointer to
 * one must be fetched again after a step that may insert or erase.
 */
#include "application/ui/FrameWorkspaces.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>
#include <optional>

#include "application/FrameCommandTables.h"
#include "application/OfferViewApp.h"
#include "application/TabIdCounter.h"
#include "application/WebContentPlan.h"
#include "application/WorkspaceFlags.h"
#include "application/ui/FrameSupport.h"
#include "application/ui/MainFrameKeys.h"
#include "application/ApplicationStringIds.h"
#include "common/SwitchBits.h"
#include "export/ui/MaskeView.h"
#include "grids/ui/GridView.h"
#include "net/UrlDirectory.h"
#include "net/ui/LoginDlg.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarBlau.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/CustomerTabRules.h"
#include "shell/ui/FittedSplitter.h"
#include "shell/ui/GadgetsFrame.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"

using namespace WorkspaceFlags;
using namespace FrameSupport;

namespace {

// The smallest pane of the workspaces' splitters.
constexpr int kMinimumPane = 50;

// The width a pane of a workspace needs: a grid view the width at which its grid shows every
// price, date and code without a sideways scroll, and would like its caption and buttons whole;
// a nested splitter what the wider of its grids needs and wants.
CFittedSplitter::SPaneRoom PaneRoom(wxWindow* pane)
{
    if (const auto* view = dynamic_cast<const CGridView*>(pane))
        return {view->ScrollFreeWidth(), view->HeaderWidth()};
    const auto* nested = dynamic_cast<const wxSplitterWindow*>(pane);
    // A pane that is neither a grid view nor a splitter reports the default room, so it makes no
    // demand on the sash.
    if (nested == nullptr)
        return {};
    CFittedSplitter::SPaneRoom room;
    // The nested panes lie one above the other and share one width, so the larger demand counts,
    // not the sum.
    for (wxWindow* child : {nested->GetWindow1(), nested->GetWindow2()}) {
        if (child == nullptr)
            continue;
        // The child is narrower than its splitter by the frame around it. With a splitter of 410
        // and a child of 404 the border is 6, so a grid that needs 300 asks for 306.
        const int border = nested->GetSize().x - child->GetSize().x;
        const CFittedSplitter::SPaneRoom inner = PaneRoom(child);
        room.need = std::max(room.need, inner.need + border);
        room.want = std::max(room.want, inner.want + border);
    }
    return room;
}

}  // namespace

CFrameWorkspaces::CFrameWorkspaces(IFrameWindow& frame)
    : CFramePart(frame)
{ }

// Takes the first match in tab order: with exact the whole flag word must be equal, otherwise one
// shared bit is enough. Returns FALSE when nothing matches, and nothing is created then.
BOOL CFrameWorkspaces::ActivateWorkspace(DWORD flags, const CString& url, const CString& formData, BOOL exact)
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        SPLITTER& workspace = m_workspaces[i];
        if (exact ? workspace.nFlags != flags : (workspace.nFlags & flags) == 0)
            continue;
        if (workspace.nFlags & OwnWebPage) {
            // The new address or form is just noted here. Clearing bNavigated makes ShowWorkspace
            // load the page; with both arguments empty the page already loaded stays as it is.
            if (!url.IsEmpty()) {
                workspace.strUrl = url;
                workspace.bNavigated = 0;
            }
            if (!formData.IsEmpty()) {
                workspace.strPostData = formData;
                workspace.bNavigated = 0;
            }
        }
        // OnTabChanged skips a selection that equals m_current, so the workspace already on screen
        // has to be shown directly for a new address to load. FALSE keeps the form now in the bar
        // from being overwritten by the older stored one.
        if (i == m_current) {
            ShowWorkspace(i, FALSE);
            return TRUE;
        }
        return SelectTab(i);
    }
    return FALSE;
}

// A snapshot for the rules, index for index the same as m_workspaces; take a new one after
// inserting or erasing a workspace.
std::vector<SWorkspaceShape> CFrameWorkspaces::Shapes() const
{
    std::vector<SWorkspaceShape> shapes;
    for (const SPLITTER& workspace : m_workspaces)
        shapes.push_back(SWorkspaceShape::Of(workspace));
    return shapes;
}

// Points into the vector, so the result is good only until the next insert or erase. Null when
// m_current names no entry, for instance while the list is empty.
SPLITTER* CFrameWorkspaces::GetCurrentWorkspace()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_workspaces.size()))
        return nullptr;
    return &m_workspaces[m_current];
}

// Unlike the index, the id stays with the workspace when tabs before it come or go. 0 stands for
// no current workspace.
int CFrameWorkspaces::GetCurrentCustomerTabId()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr ? workspace->nTabId : 0;
}

// Works in two ways: with the AddingWorkspace switch it inserts a bare record without windows at
// m_current, otherwise it builds a complete classic workspace with splitter, grids and main bar
// and makes it current.
BOOL CFrameWorkspaces::OnCreateClient()
{
    if (SwitchWord() & Switch0::AddingWorkspace) {
        // The caller fills in flags and windows of the blank record.
        SPLITTER blank;
        blank.nFlags = Classic;
        blank.nTabId = CTabIdCounter::Next();
        // The clamp keeps the insert position valid: with three workspaces an m_current of 5
        // becomes 3, the end, and -1 becomes 0.
        const int at = std::clamp(m_current, 0, static_cast<int>(m_workspaces.size()));
        m_workspaces.insert(m_workspaces.begin() + at, blank);
        return TRUE;
    }

    SPLITTER workspace;
    workspace.nFlags = Classic;
    workspace.nKid = SessionKid();
    workspace.pDlgBar = Bars().GetMainBar();
    Bars().SetCurrentBar(Bars().GetMainBar());
    Bars().GetMainBar()->InitSearchData(workspace.searchData);
    // The profile holds the port as an offset to 650, so the default 4 gives 654. The stored value
    // counts for the first workspace alone; later ones start at 654.
    int port = ProfileInt(L"UI", L"RA", 4) + 650;
    if (!m_workspaces.empty()) {
        port = 654;
        const COfferViewApp* app = AfxGetApp();
        if (app != nullptr && app->LacksFeatures0x24())
            workspace.searchData.nVABit = 8;
        // The main bar may still show another tab's form. Applying the freshly initialised data
        // replaces it before the new workspace uses the bar.
        Bars().GetMainBar()->ApplySearchData(workspace.searchData, 0);
        // The comparison with the mask demands that its bits are all set; a single one of them
        // does not bring in the user defaults.
        if ((SwitchWord() & kSwitchUserDefaults) == kSwitchUserDefaults)
            Bars().GetMainBar()->ApplyUserDefaults();
    }
    Bars().GetMainBar()->SetPort(port);

    auto* splitter = new CFittedSplitter(m_frame.ClientArea(), kFirstPaneId, kMinimumPane);
    splitter->SetPaneNeed(PaneRoom);
    auto* hotels = new CGridView(AfxGetApp()->GridsContext(), splitter);
    // The splitter starts with this one view and no split. LayoutWorkspace below takes the lone
    // view for the right pane and puts the left side next to it.
    splitter->Initialize(hotels);
    m_frame.ClientSizer()->Add(splitter, 1, wxEXPAND);
    workspace.pSplitter = splitter;
    workspace.nTabId = CTabIdCounter::Next();

    // NewCustomerTab sets the position beforehand. A value of -1 or one past the last entry
    // appends: with four workspaces, position 4 goes to the end and position 2 goes in front of
    // the third.
    if (m_insertPosition < 0 || m_insertPosition >= static_cast<int>(m_workspaces.size())) {
        m_workspaces.push_back(workspace);
        m_current = static_cast<int>(m_workspaces.size()) - 1;
    } else {
        m_workspaces.insert(m_workspaces.begin() + m_insertPosition, workspace);
        m_current = m_insertPosition;
    }
    // This must follow the insertion, because LayoutWorkspace works on the current workspace and
    // would otherwise rebuild the one shown before.
    LayoutWorkspace(port == 652, TRUE);
    return TRUE;
}

// Finds a grid by its place in the splitters. The cast yields null when the pane holds something
// else, such as the nested splitter in the left half of the hotel layout.
CGridView* CFrameWorkspaces::PaneView(const SPLITTER& workspace, EGridPane pane) const
{
    wxSplitterWindow* main = workspace.pSplitter;
    wxSplitterWindow* nested = workspace.pNestedSplitter;
    auto left = [](wxSplitterWindow* splitter) -> wxWindow* {
        return splitter != nullptr && splitter->IsSplit() ? splitter->GetWindow1() : nullptr;
    };
    auto right = [](wxSplitterWindow* splitter) -> wxWindow* {
        if (splitter == nullptr)
            return nullptr;
        // An unsplit wxSplitterWindow keeps its single pane as window 1. Here that pane counts as
        // the right one, so MainRight finds the hotel view before and after the split, and
        // MainLeft is null before it.
        return splitter->IsSplit() ? splitter->GetWindow2() : splitter->GetWindow1();
    };
    switch (pane) {
    case EGridPane::MainLeft:
        return dynamic_cast<CGridView*>(left(main));
    case EGridPane::MainRight:
        return dynamic_cast<CGridView*>(right(main));
    case EGridPane::NestedTop:
        return nested != nullptr ? dynamic_cast<CGridView*>(nested->GetWindow1()) : nullptr;
    case EGridPane::NestedBottom:
        return nested != nullptr ? dynamic_cast<CGridView*>(nested->GetWindow2()) : nullptr;
    case EGridPane::Widget:
    case EGridPane::None:
        break;
    }
    return nullptr;
}

// CWorkspaceRules names the place for the grid kind, and this method turns it into a view, either
// a widget of the gadgets frame or a splitter pane. Null is an ordinary answer when the workspace
// has no such grid, so callers test for it.
CGridView* CFrameWorkspaces::GetGridView(int kind, BOOL skipWidgets)
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return nullptr;
    const SGridPlace place = CWorkspaceRules::GridPlace(
        SWorkspaceShape::Of(*workspace), kind, skipWidgets, Bars().GetCurrentBar()->GetPortText());
    if (place.pane == EGridPane::Widget) {
        if (workspace->pGadgetsFrame == nullptr || place.widget == nullptr)
            return nullptr;
        return dynamic_cast<CGridView*>(workspace->pGadgetsFrame->FindGridWidget(place.widget, TRUE));
    }
    return PaneView(*workspace, place.pane);
}

CStdGrid* CFrameWorkspaces::GetGrid(int kind)
{
    CGridView* view = GetGridView(kind, FALSE);
    return view != nullptr ? view->GetGrid() : nullptr;
}

// Rebuilds the left side of the current workspace for the travel type of the current bar. The
// right view is kept and just gets another grid; the left window is replaced each time. The bar
// must therefore be switched before this is called.
void CFrameWorkspaces::LayoutWorkspace(BOOL flightLayout, BOOL hotels)
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    const int port = Bars().GetCurrentBar()->GetPort();
    // These two ports are shown as web pages, so the page is brought up and the grids stay
    // untouched.
    if (port == 777 || port == 667) {
        Pages().ShowTravelTypePage(port);
        return;
    }
    const CString portText = Bars().GetCurrentBar()->GetPortText();
    // The workspace is coming back from a web page to its grids. The page is hidden and its bits
    // are cleared, because ShowWorkspace goes by the flags and would bring the web view up again
    // at the next tab change.
    if (portText == L"777" || portText == L"667" || workspace->pWebView != nullptr) {
        if (workspace->pWebView != nullptr)
            workspace->pWebView->Hide();
        workspace->nFlags &= ~(CityTrip | OwnWebPage | ShowsBar);
    }
    wxSplitterWindow* main = workspace->pSplitter;
    if (main == nullptr)
        return;
    main->Show();
    wxWindow* right = main->IsSplit() ? main->GetWindow2() : main->GetWindow1();
    wxWindow* oldLeft = main->IsSplit() ? main->GetWindow1() : nullptr;
    // The sash positions have to be written before the old left side goes: the nested splitter is
    // destroyed further down, and its successor takes its height from the profile.
    if (oldLeft != nullptr)
        SaveSplitterPositions();
    const int width = ProfileInt(L"DESIGN", L"MAINSPLITTER", PrimaryScreenWidth() / 2);
    auto* rightView = dynamic_cast<CGridView*>(right);

    wxWindow* newLeft = nullptr;
    CGridView* firstGrid = nullptr;
    // Two grids side by side. A bar with flight grids gets outbound and return flights, kinds 3
    // and 4; otherwise regions and flight offers, kinds 0 and 2.
    if (flightLayout) {
        const bool flights = Bars().GetCurrentBar()->UsesFlightGrids();
        auto* view = new CGridView(AfxGetApp()->GridsContext(), main);
        view->CreateGrid(
            flights ? IDS_GRID_OUTBOUND_FLIGHTS : IDS_GRID_REGIONS, flights ? 3 : 0, Bars().GetCurrentBar());
        if (rightView != nullptr)
            rightView->CreateGrid(
                flights ? IDS_GRID_RETURN_FLIGHTS : IDS_GRID_FLIGHT_OFFERS, flights ? 4 : 2, Bars().GetCurrentBar());
        if (flights)
            Pages().NavigateInfoPage(view, TRUE);
        // A nested splitter of the former layout is the old left window and is destroyed below, so
        // the record must not keep pointing to it.
        workspace->pNestedSplitter = nullptr;
        newLeft = view;
        firstGrid = view;
    } else {
        // A stored height below 70 is raised to 70, so a saved 40 still leaves the upper grid
        // visible; without a stored value it is 300.
        const int nestedHeight = std::max(ProfileInt(L"DESIGN", L"NESTEDSPLITTER", 300), 70);
        auto* nested =
            new wxSplitterWindow(main, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
        nested->SetMinimumPaneSize(kMinimumPane);
        auto* regions = new CGridView(AfxGetApp()->GridsContext(), nested);
        regions->CreateGrid(IDS_GRID_REGIONS, 0, Bars().GetCurrentBar());
        auto* offers = new CGridView(AfxGetApp()->GridsContext(), nested);
        offers->CreateGrid(IDS_GRID_OFFERS, 2, Bars().GetCurrentBar());
        nested->SplitHorizontally(regions, offers, nestedHeight);
        if (rightView != nullptr)
            rightView->CreateGrid(hotels ? IDS_GRID_HOTELS : IDS_GRID_HOLIDAY_HOMES, 1, Bars().GetCurrentBar());
        workspace->pNestedSplitter = nested;
        newLeft = nested;
        firstGrid = regions;
    }
    auto* fitted = dynamic_cast<CFittedSplitter*>(main);
    // ReplaceWindow exchanges the pane but does not delete the old window, so that is done here.
    // The stored width is needed just for a first split; an existing sash is merely fitted to the
    // new panes.
    if (oldLeft != nullptr) {
        main->ReplaceWindow(oldLeft, newLeft);
        oldLeft->Destroy();
        if (fitted != nullptr)
            fitted->FitSash();
    } else if (fitted != nullptr) {
        fitted->SplitVerticallyAt(newLeft, right, width);
    } else {
        main->SplitVertically(newLeft, right, width);
    }
    if (rightView != nullptr)
        Pages().NavigateInfoPage(rightView, FALSE);
    if (firstGrid != nullptr)
        firstGrid->SetFocus();
    m_frame.RecalcLayout();
}

// LayoutWorkspace shows the splitter whenever it lays out grids, so its final visibility is
// settled after that call. With CityTrip or ScheduledFlightPage set it is hidden even if
// showSplitter is TRUE.
void CFrameWorkspaces::OnSearchPortChanged(BOOL flightLayout, BOOL hotels, BOOL showSplitter)
{
    LayoutWorkspace(flightLayout, hotels);
    if (CGridView* hotelsView = GetGridView(1, TRUE))
        hotelsView->CreateMarketPlaceView(Bars().GetCurrentBar()->GetPort());
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && workspace->pSplitter != nullptr)
        workspace->pSplitter->Show(showSplitter && !(workspace->nFlags & (CityTrip | ScheduledFlightPage)));
    m_frame.RecalcLayout();
    Bars().GetCurrentBar()->ResetSelection();
}

void CFrameWorkspaces::OnBarPortChanged(int port)
{
    // A travel-type radio of a bar: the bar of the port's kind takes over, the workspace follows.
    SwitchSearchBar(port);
    // The switch comes first because the layout reads port and grids from the current bar. Port
    // 652 or 666 gives the flight layout, 655 the nested layout with holiday homes, and another
    // port such as 654 the nested layout with hotels.
    OnSearchPortChanged(port == 652 || port == 666, port != 655, TRUE);
}

// The two values are not kept per workspace: what is saved last is what the next layout starts
// with, whichever tab it belongs to.
void CFrameWorkspaces::SaveSplitterPositions()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || workspace->pSplitter == nullptr || !CProfile::IsOpen())
        return;
    // A splitter that was never laid out has no sizes worth keeping.
    wxSplitterWindow* main = workspace->pSplitter;
    // The agent's wish is kept, not where a narrow window made the sash stand.
    const auto* fitted = dynamic_cast<const CFittedSplitter*>(main);
    const int position = fitted != nullptr ? fitted->GetWantedSashPosition() : main->GetSashPosition();
    if (main->IsSplit() && position > 0 && main->GetClientSize().x > 0)
        CProfile::Instance().WriteInt(L"DESIGN", L"MAINSPLITTER", position);
    wxSplitterWindow* nested = workspace->pNestedSplitter;
    if (nested != nullptr && nested->IsSplit() && nested->GetSashPosition() > 0 && nested->GetClientSize().y > 0)
        CProfile::Instance().WriteInt(L"DESIGN", L"NESTEDSPLITTER", nested->GetSashPosition());
}

// Adds the tab to the strip first and the workspace to the list second, both at the same position.
// Until OnCreateClient has run, the strip is one tab ahead of the list, so nothing that relies on
// matching indexes may come in between.
void CFrameWorkspaces::NewCustomerTab(const CString& name, DWORD extraFlags)
{
    SaveSplitterPositions();
    const int position = CWorkspaceRules::CustomerTabInsertPosition(Shapes(), m_fixedTabs);
    // OnCreateClient takes no arguments and reads its position from this member, which is why both
    // ways out of this method set it back to -1.
    m_insertPosition = position;
    const int old = m_current;
    const int index = Bars().GetTabStrip()->AddTab(name, position, true);
    LogTab(L"Kundentab neu", TabLabel(index));
    Bars().GetMainBar()->SetLayoutValue(1519);
    // The old form must be saved now, while the shared bar still shows it: OnCreateClient fills
    // the same bar with the data of the new tab.
    HideWorkspace(old, TRUE);
    m_current = index;
    OnCreateClient();
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr) {
        m_insertPosition = -1;
        return;
    }
    // The extra flags come in after OnCreateClient, which gives the record Classic; the code below
    // then decides by the complete flag word.
    workspace->nFlags |= extraFlags;
    if (!(workspace->nFlags & Marketplace)) {
        if (CGridView* hotels = GetGridView(1, TRUE))
            hotels->CreateMarketPlaceView(654);
    }
    if (workspace->nFlags & (Classic | GridWidgets)) {
        if (workspace->pDlgBar != nullptr)
            workspace->pDlgBar->Show();
        if (workspace->nFlags & GridWidgets) {
            Bars().GetBlueBar()->SetViewMode(0x20);
            Bars().GetBlueBar()->Show();
        }
    }
    m_frame.RecalcLayout();
    UpdateTabCloseButton(-1, TRUE);
    Bars().GetCurrentBar()->GetSearchContextJson(Bars().GetCurrentBar()->GetParams(-1), 1);
    // Left standing, the position would send the next workspace made by OnCreateClient to this
    // place instead of the end.
    m_insertPosition = -1;
    LogSelectedTab();
    // The agent who opens a customer tab goes on typing its search: the keyboard goes to the new
    // bar's first field instead of staying with a control of the workspace left (now hidden).
    if (m_frame.Keys() != nullptr)
        m_frame.Keys()->FocusFirstField();
}

BOOL CFrameWorkspaces::NewCustomerTabNamed(const CString& name)
{
    NewCustomerTab(name);
    return TRUE;
}

// Hides the windows of one workspace and, with saveForm, moves the bar's form into its record,
// from which ShowWorkspace takes it back. An index outside the list is ignored, so a caller may
// pass an m_current that names nothing.
void CFrameWorkspaces::HideWorkspace(int index, BOOL saveForm)
{
    if (index < 0 || index >= static_cast<int>(m_workspaces.size()))
        return;
    SPLITTER& workspace = m_workspaces[index];
    Bars().GetBlueBar()->Hide();
    if (workspace.pOverlayView != nullptr) {
        workspace.pOverlayView->Hide();
        if (workspace.nFlags == Overlay && workspace.pDlgBar != nullptr)
            workspace.pDlgBar->Hide();
    } else if (workspace.pWebView != nullptr) {
        workspace.pWebView->Hide();
    }
    if (workspace.pPluginView != nullptr && (workspace.nFlags & (PluginHost | FlightForm)))
        workspace.pPluginView->Hide();
    if (workspace.pSplitter != nullptr)
        workspace.pSplitter->Hide();
    if (workspace.pMaskView != nullptr)
        workspace.pMaskView->Hide();
    if (workspace.pGadgetsFrame != nullptr)
        workspace.pGadgetsFrame->Hide();
    // Workspaces with one of these flags do not keep a search form. Reading the bar for them would
    // store whatever the shared bar happens to show.
    if (saveForm && !(workspace.nFlags & (NoForm | StartPage | WebNoForm)) && workspace.pDlgBar != nullptr) {
        workspace.pDlgBar->GetSearchData(workspace.searchData);
        workspace.pDlgBar->Hide();
    }
}

// Shows the first thing the workspace has, in the order overlay, booking mask, web view, widgets,
// bar. The splitter with the grids is not shown here; callers that switch workspaces do that
// through RaiseWindow.
void CFrameWorkspaces::ShowWorkspace(int index, BOOL applyForm)
{
    if (index < 0 || index >= static_cast<int>(m_workspaces.size()))
        return;
    SPLITTER& workspace = m_workspaces[index];
    if (applyForm && workspace.pDlgBar != nullptr)
        workspace.pDlgBar->ApplySearchData(workspace.searchData, 0);
    if (workspace.pOverlayView != nullptr) {
        workspace.pOverlayView->Show();
        // The bar appears only when the flag word is exactly Overlay. An overlay laid over a
        // classic workspace has further bits set, and there the bar is hidden.
        if (workspace.pDlgBar != nullptr)
            workspace.pDlgBar->Show(workspace.nFlags == Overlay);
        return;
    }
    if (workspace.pMaskView != nullptr) {
        workspace.pMaskView->Show();
        return;
    }
    // A web view can exist without being what the agent should see: a plain Classic workspace, or
    // one whose web results are hidden, falls through to the widgets or the bar.
    if (workspace.pWebView != nullptr && workspace.nFlags != Classic && !(workspace.nFlags & WebResultsHidden)) {
        // The switch is good for one reload: it is cleared before the page is marked for loading,
        // so the next visit to the tab does not load it again. When this branch does not apply, a
        // page with RefreshWidgets is told to update itself without a new load.
        if ((SwitchWord() & Switch0::ReloadServiceCenter) && (workspace.nFlags & ServiceCenter)) {
            SetSwitchBits(Switch0::ReloadServiceCenter, false);
            workspace.bNavigated = 0;
        } else if (workspace.nFlags & RefreshWidgets) {
            workspace.pWebView->CallJSVoidFunction(4, CString());
        }
        // Pages load when their workspace is first shown, so a tab the agent does not open costs
        // no request. Later visits find bNavigated set and keep the page.
        if (!workspace.bNavigated)
            NavigateWorkspaceView(workspace);
        if (workspace.nFlags & (ShowsBar | CityTrip)) {
            (workspace.pDlgBar != nullptr ? workspace.pDlgBar : Bars().GetCurrentBar())->Show();
        } else if (!(workspace.nFlags & (OwnWebPage | WebResultsShown))) {
            Bars().GetBlueBar()->SetViewMode(0x10);
            Bars().GetBlueBar()->Show();
        }
        return;
    }
    if (workspace.pGadgetsFrame != nullptr) {
        if (workspace.pWebView != nullptr && (workspace.nFlags & WebResultsHidden))
            workspace.pWebView->Hide();
        workspace.pGadgetsFrame->Show();
        Bars().GetBlueBar()->SetViewMode((workspace.nFlags & WebBookingMask) ? 0x40 : 0x20);
        Bars().GetBlueBar()->Show();
        if (workspace.pDlgBar != nullptr)
            workspace.pDlgBar->Show((workspace.nFlags & GridWidgets) != 0);
        return;
    }
    if (workspace.pDlgBar != nullptr)
        workspace.pDlgBar->Show();
}

// The workspace must have a web view; the one caller here has tested it. bNavigated is set as soon
// as the load is started, without waiting for its outcome.
void CFrameWorkspaces::NavigateWorkspaceView(SPLITTER& workspace)
{
    // A page that asks for the application's authorization header gets it only from our own
    // servers over HTTPS (or loopback): the login answer's tabs may name any host.
    CString authorization;
    const COfferViewApp* app = AfxGetApp();
    if ((workspace.nFlags & AuthorizedWebPage) && app != nullptr &&
        MayCarryCredentials(CUrlDirectory::Instance().OwnHosts(), workspace.strUrl.Std()))
        authorization = L"Authorization: Basic " + app->GetDeploymentSettings().basicCredential + L"\n";
    // Stored form data turns the load into a POST. It stays in the record, so marking the
    // workspace as not navigated posts the same form again.
    if (workspace.strPostData.IsEmpty()) {
        workspace.pWebView->Navigate(workspace.strUrl, authorization);
    } else {
        workspace.pWebView->Navigate2Post(
            workspace.strUrl, FormDataBytes(workspace.strPostData), kFormPostHeader + authorization);
    }
    workspace.bNavigated = 1;
}

wxWindow* CFrameWorkspaces::WindowOf(const SPLITTER& workspace, EWorkspaceWindow which) const
{
    switch (which) {
    case EWorkspaceWindow::Overlay:
        return workspace.pOverlayView;
    case EWorkspaceWindow::WebView:
        return workspace.pWebView;
    case EWorkspaceWindow::Plugin:
        return workspace.pPluginView;
    case EWorkspaceWindow::Splitter:
        return workspace.pSplitter;
    case EWorkspaceWindow::MaskView:
        return workspace.pMaskView;
    case EWorkspaceWindow::Gadgets:
        return workspace.pGadgetsFrame;
    case EWorkspaceWindow::None:
        break;
    }
    return nullptr;
}

// Shows the window without hiding another one, and does nothing when the workspace has no window
// of that kind.
void CFrameWorkspaces::RaiseWindow(const SPLITTER& workspace, EWorkspaceWindow which)
{
    if (wxWindow* window = WindowOf(workspace, which))
        window->Show();
}

void CFrameWorkspaces::CheckWorkspaceKid()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr || workspace->nKid == 0 || workspace->nKid == SessionKid())
        return;
    // The workspace belongs to another customer number: offer its login; a declined login
    // makes the workspace the current session's.
    int result = IDCANCEL;
    if (m_frame.ReplacedLogin()) {
        result = m_frame.ReplacedLogin()(workspace->nKid);
    } else {
        CLoginDlg login(&m_frame.Window(), AfxGetApp()->NetContext(), -1, workspace->nKid);
        result = login.DoModal();
    }
    // The modal login runs its own message loop, and the workspaces may have changed in the
    // meantime, so the pointer from above must not be used any more.
    workspace = GetCurrentWorkspace();
    if (workspace != nullptr && result != IDOK)
        workspace->nKid = SessionKid();
}

// Reacts to the strip's selection, which may be the add tab, the current tab or another workspace.
// m_current still names the workspace being left until the switch in the middle.
LRESULT CFrameWorkspaces::OnTabChanged()
{
    Bars().GetCurrentBar()->ClosePopups(0);
    const int selection = Bars().GetTabStrip()->GetCurSel();
    // The add tab stands behind the workspaces and has no entry in the list: with four workspaces
    // the strip has five tabs and selection 4 is the add tab. m_current stays, as no workspace is
    // left.
    if (Bars().GetTabStrip()->HasAddTab() && selection == Bars().GetTabStrip()->GetTabCount() - 1) {
        Bars().GetTabStrip()->ShowNewCustomerBalloon(m_current);
        return 0;
    }
    Bars().GetTabStrip()->HideBalloon();
    Bars().GetBlueBar()->Hide();
    // Code that has already set m_current before selecting the tab finds both equal and skips the
    // switch; the bar, the close button and the layout are brought up to date all the same.
    if (selection != m_current && selection >= 0 && selection < static_cast<int>(m_workspaces.size())) {
        RaiseWindow(
            m_workspaces[selection], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[selection])));
        // The order matters: the form of the old workspace has to be read from the bar before
        // ShowWorkspace writes the new one into it.
        HideWorkspace(m_current, TRUE);
        m_current = selection;
        ShowWorkspace(selection, TRUE);
        CheckWorkspaceKid();
    }
    // Fetched only now because the login offered by CheckWorkspaceKid may have changed the list.
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && workspace->pDlgBar != nullptr && workspace->pDlgBar != Bars().GetCurrentBar() &&
        Bars().GetFlightBar()->IsShown()) {
        Bars().GetMainBar()->Hide();
        Bars().GetFlightBar()->Hide();
        workspace->pDlgBar->Show();
    }
    // A workspace without a bar of its own falls back to the main bar, so calls through
    // GetCurrentBar do not reach the bar of the tab just left.
    Bars().SetCurrentBar(
        workspace != nullptr && workspace->pDlgBar != nullptr ? workspace->pDlgBar : Bars().GetMainBar());
    UpdateTabCloseButton(-1, TRUE);
    Bars().GetTabStrip()->Refresh();
    m_frame.RecalcLayout();
    LogSelectedTab();
    // The control that had the keyboard may have gone with the workspace left: without one, GTK
    // would spend the next key on finding one.
    if (m_frame.Keys() != nullptr)
        m_frame.Keys()->KeepFocus();
    return 0;
}

// The nested splitter is not in the list because it is a child of the main splitter and goes with
// it. The search bar is left alone, as other workspaces use it too. With the pointers cleared, a
// second call does nothing.
void CFrameWorkspaces::DestroyWorkspaceWindows(SPLITTER& workspace)
{
    for (wxWindow* window : std::initializer_list<wxWindow*>{workspace.pSplitter, workspace.pOverlayView,
             workspace.pWebView, workspace.pPluginView, workspace.pMaskView, workspace.pGadgetsFrame}) {
        if (window != nullptr) {
            m_frame.ClientSizer()->Detach(window);
            window->Destroy();
        }
    }
    workspace.pSplitter = nullptr;
    workspace.pNestedSplitter = nullptr;
    workspace.pOverlayView = nullptr;
    workspace.pWebView = nullptr;
    workspace.pPluginView = nullptr;
    workspace.pMaskView = nullptr;
    workspace.pGadgetsFrame = nullptr;
}

void CFrameWorkspaces::OnCloseCustomerTab()
{
    if (GetCurrentWorkspace() == nullptr)
        return;
    // Every customer keeps a tab: the last customer tab, the fixed tabs and the pages that
    // belong to the frame are not closed.
    if (!CWorkspaceRules::CanCloseTab(Shapes(), m_current, -1, false,
            STabStripCounts{Bars().GetTabStrip()->GetCurSel(), Bars().GetTabStrip()->GetTabCount(),
                Bars().GetTabStrip()->HasAddTab(), m_fixedTabs}))
        return;
    // A copy, because erase drops the record while its windows and flags are still needed below.
    // The windows are destroyed after the next workspace has been shown.
    SPLITTER closed = m_workspaces[m_current];
    LogTab(L"Kundentab geschlossen", TabLabel(m_current));
    int selection = 0;
    // For a marketplace tab the left neighbour is selected, so closing tab 3 leads to tab 2 and
    // closing tab 0 stays at 0. For other tabs the strip chooses the successor.
    if (closed.nFlags & Marketplace) {
        Bars().GetTabStrip()->CloseTab(m_current, true);
        Bars().GetTabStrip()->SelectTab(std::max(m_current - 1, 0), true);
        selection = Bars().GetTabStrip()->GetCurSel();
    } else {
        selection = Bars().GetTabStrip()->CloseTab(m_current);
    }
    // m_fixedTabs serves as the index of the first customer tab, so it has to shrink along with
    // the booking-mask and web tabs in front.
    if ((closed.nFlags == BookingMaskTab || closed.pWebView != nullptr) && !(closed.nFlags & Classic))
        m_fixedTabs = std::max(m_fixedTabs - 1, 0);
    if (closed.pDlgBar != nullptr)
        closed.pDlgBar->Hide();
    m_workspaces.erase(m_workspaces.begin() + m_current);
    // After the last of four workspaces is erased, a selection of 3 becomes 2; with an empty list
    // the result is 0.
    selection = std::clamp(selection, 0, std::max(static_cast<int>(m_workspaces.size()) - 1, 0));
    if (!m_workspaces.empty()) {
        SPLITTER& next = m_workspaces[selection];
        RaiseWindow(next, CWorkspaceRules::WindowAfterClose(SWorkspaceShape::Of(next)));
        if (next.pDlgBar != nullptr && next.pDlgBar != Bars().GetCurrentBar()) {
            Bars().GetMainBar()->Hide();
            Bars().GetFlightBar()->Hide();
            Bars().SetCurrentBar(next.pDlgBar);
        }
        ShowWorkspace(selection, TRUE);
    }
    DestroyWorkspaceWindows(closed);
    m_current = selection;
    m_frame.RecalcLayout();
    CheckWorkspaceKid();
    UpdateTabCloseButton(-1, TRUE);
    // Closing the marketplace may leave just the fixed tabs. If no classic workspace stands behind
    // them, an unnamed customer tab is opened, so the agent still has a place to search.
    if (closed.nFlags & Marketplace) {
        bool classicLeft = false;
        for (int i = m_fixedTabs; i < static_cast<int>(m_workspaces.size()); ++i)
            classicLeft = classicLeft || (m_workspaces[i].nFlags & Classic);
        if (!classicLeft)
            NewCustomerTab(CString());
    }
    LogSelectedTab();
}

// Leaves m_current and m_fixedTabs as they are; the caller corrects both. The index must be valid,
// and the label is logged first because the strip forgets it with the tab.
void CFrameWorkspaces::RemoveWorkspaceDirectly(int index)
{
    LogTab(L"Kundentab geschlossen", TabLabel(index));
    Bars().GetTabStrip()->CloseTab(index);
    DestroyWorkspaceWindows(m_workspaces[index]);
    m_workspaces.erase(m_workspaces.begin() + index);
}

// Closes at most one workspace matching the mask and returns the index it had, or -1 when the
// rules find none to close.
int CFrameWorkspaces::CloseWorkspaceByFlags(DWORD mask, int from)
{
    const SCloseByFlags close = CWorkspaceRules::CloseByFlags(Shapes(), mask, from, m_current);
    if (close.index < 0)
        return -1;
    if (close.selectFirstCustomerTab)
        Bars().GetTabStrip()->SelectTab(m_fixedTabs, false);
    // OnCloseCustomerTab works on the current workspace, so the tab is selected before the command
    // runs.
    if (close.throughCloseCommand) {
        Bars().GetTabStrip()->SelectTab(close.index, false);
        OnCloseCustomerTab();
        return close.index;
    }
    LogTab(L"Kundentab geschlossen", TabLabel(close.index));
    Bars().GetTabStrip()->CloseTab(close.index, close.selectFirstCustomerTab);
    DestroyWorkspaceWindows(m_workspaces[close.index]);
    m_workspaces.erase(m_workspaces.begin() + close.index);
    // Entries behind the closed one move up. If workspace 4 is current and 2 is closed, the same
    // workspace is now number 3; the clamp covers the case that the current one was last and has
    // gone.
    if (m_current > close.index)
        --m_current;
    m_current = std::clamp(m_current, 0, std::max(static_cast<int>(m_workspaces.size()) - 1, 0));
    LogSelectedTab();
    return close.index;
}

// Returns the workspace that is current afterwards, which is another record once the settings tab
// has closed, or null if none is left. A caller goes on with this result and not with an earlier
// pointer.
SPLITTER* CFrameWorkspaces::CloseSettingsTab()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace != nullptr && (workspace->nFlags & Settings)) {
        CloseWorkspaceByFlags(Settings, 0);
        Bars().GetTabStrip()->SetSettingsButtonState(false);
        m_frame.RecalcLayout();
    }
    return GetCurrentWorkspace();
}

// Port 652 belongs to the flight bar and the other ports to the main bar. Returns FALSE when the
// bar in use already fits; otherwise the form, port and port text move from the old bar to the new
// one.
BOOL CFrameWorkspaces::SwitchSearchBar(int port)
{
    COfferDlgBarBase* old = Bars().GetCurrentBar();
    COfferDlgBarBase* bar = port == 652 ? static_cast<COfferDlgBarBase*>(Bars().GetFlightBar()) : Bars().GetMainBar();
    old->Hide();
    Bars().SetCurrentBar(bar);
    bar->Show();
    if (bar == old) {
        m_frame.RecalcLayout();
        return FALSE;
    }
    SPLITTER* workspace = GetCurrentWorkspace();
    ODDLGDATA form;
    form.strVRort = bar->GetPortText();
    old->GetDlgData(form);
    // Every customer tab shares the main bar, which shows the form of the tab that used it last
    // (another customer's, a desk package's). A tab keeps its own main-bar form while it searches
    // flights and gets it back under its travel type; the fields the two bars share then come
    // from the flight bar.
    std::optional<ODDLGDATA> own;
    if (workspace != nullptr && old == Bars().GetMainBar()) {
        workspace->searchData.strVRort = old->GetPortText();
        old->GetSearchData(workspace->searchData);
    } else if (workspace != nullptr && bar == Bars().GetMainBar()) {
        // Coming back from the flight bar, the record still holds the main-bar form saved on the
        // way there. It is copied, because the restore may run after the record has changed or
        // moved.
        own = workspace->searchData;
    }
    bar->SetDlgData(form, port);
    bar->SetPort(old->GetPort());
    bar->SetPortText(old->GetPortText());
    if (workspace != nullptr)
        workspace->pDlgBar = bar;
    m_frame.RecalcLayout();
    const int radio = CFrameCommandTables::RadioForSwitchedBar(port);
    // Everything is captured by value since the function has returned by the time CallAfter runs
    // this. It is mutable because the port text in the captured form is replaced.
    auto restore = [bar, radio, own, form, port]() mutable {
        if (radio != 0)
            bar->ClickRadio(radio);
        if (!own)
            return;
        // The tab's own form goes in first and the fields carried over from the flight bar second,
        // so where both have a value the one last used in the flight search stands.
        own->strVRort = bar->GetPortText();
        bar->ApplySearchData(*own, 0);
        bar->SetDlgData(form, port);
    };
    if (radio != 0)
        m_frame.Window().CallAfter(restore);
    else
        restore();
    return TRUE;
}

// The plan is made from the shapes before anything is removed, and its steps run in the given
// order, because each removal shifts the tabs behind it.
void CFrameWorkspaces::RemoveStaticTabs()
{
    const SStaticTabRemoval plan = CWorkspaceRules::PlanStaticTabRemoval(Shapes(), m_current, m_fixedTabs);
    for (const STabRemovalStep& step : plan.steps) {
        if (step.kind == STabRemovalStep::EKind::Select)
            Bars().GetTabStrip()->SelectTab(step.index, false);
        else
            RemoveWorkspaceDirectly(step.index);
    }
    // RemoveWorkspaceDirectly does not adjust these two, so they are taken from the plan, whose
    // current index must name a workspace that remains.
    m_fixedTabs = plan.fixedTabs;
    m_current = plan.currentIndex;
    // m_current already equals the new selection, and OnTabChanged would not switch anything. The
    // workspace is therefore shown here, its main window through RaiseWindow.
    Bars().GetTabStrip()->SelectTab(m_current, true);
    ShowWorkspace(m_current, FALSE);
    RaiseWindow(
        m_workspaces[m_current], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[m_current])));
    m_frame.RecalcLayout();
    LogSelectedTab();
}

// Reduces the list to its first workspace, whatever the flags of the others. The list must not be
// empty, as entry 0 is used afterwards.
void CFrameWorkspaces::CloseCustomerTabs()
{
    // Running from the back keeps the remaining indexes valid: with four workspaces 3, 2 and 1 are
    // removed in turn.
    for (int i = static_cast<int>(m_workspaces.size()) - 1; i >= 1; --i)
        RemoveWorkspaceDirectly(i);
    m_current = 0;
    Bars().GetTabStrip()->SelectTab(0, true);
    ShowWorkspace(0, FALSE);
    RaiseWindow(m_workspaces[0], CWorkspaceRules::WindowOnTabChange(SWorkspaceShape::Of(m_workspaces[0])));
    m_frame.RecalcLayout();
    LogSelectedTab();
}

// Asks the rules whether a tab may be closed and shows or hides the strip's close button to match.
// The callers here pass -1 when they mean no particular tab.
bool CFrameWorkspaces::UpdateTabCloseButton(int index, BOOL overlayCounts)
{
    if (Bars().GetTabStrip() == nullptr)
        return false;
    const STabStripCounts strip{Bars().GetTabStrip()->GetCurSel(), Bars().GetTabStrip()->GetTabCount(),
        Bars().GetTabStrip()->HasAddTab(), m_fixedTabs};
    const bool closable = CWorkspaceRules::CanCloseTab(Shapes(), m_current, index, overlayCounts, strip);
    Bars().GetTabStrip()->ShowCloseButton(closable);
    return closable;
}

// More than a query: asking also sets the close button to the answer for this tab.
bool CFrameWorkspaces::CanCloseTab(int index, bool overlayCounts)
{
    return UpdateTabCloseButton(index, overlayCounts);
}

bool CFrameWorkspaces::CanRenameCurrentWorkspace()
{
    return IsCustomerWorkspace();
}

void CFrameWorkspaces::OnTabRenamed(int index)
{
    LogTab(L"Kundentab umbenannt", TabLabel(index));
}

CString CFrameWorkspaces::TabLabel(int index) const
{
    CString label;
    Bars().GetTabStrip()->GetTabText(label, index);
    return label;
}

void CFrameWorkspaces::LogSelectedTab()
{
    // Called after every change of the workspaces; logs only when another tab became current.
    const int tabId = GetCurrentCustomerTabId();
    // Ids are compared, not positions. When a tab in front is closed, the current one may move
    // from 3 to 2 without being another tab, and nothing is logged.
    if (tabId == m_loggedTabId)
        return;
    m_loggedTabId = tabId;
    LogTab(L"Kundentab gewählt", TabLabel(m_current));
}

BOOL CFrameWorkspaces::IsMarketplaceWorkspace()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr && (workspace->nFlags & Marketplace);
}

BOOL CFrameWorkspaces::IsCustomerWorkspace()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    return workspace != nullptr && (workspace->nFlags & (GridWidgets | Classic));
}

// The limit is the number of workspaces, not of tabs, so the add tab at the end cannot be selected
// this way. m_current is not set here; OnTabChanged does that.
BOOL CFrameWorkspaces::SelectTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_workspaces.size()))
        return FALSE;
    Bars().GetTabStrip()->SelectTab(index, false);
    return TRUE;
}

// Requires every bit of flags, while ActivateWorkspace without exact is content with one. Returns
// the bar to work with, or null when no workspace fits or its tab cannot be selected.
COfferDlgBarBase* CFrameWorkspaces::ActivateWorkspaceWindow(DWORD flags)
{
    for (int i = 0; i < static_cast<int>(m_workspaces.size()); ++i) {
        if ((m_workspaces[i].nFlags & flags) != flags)
            continue;
        if (i != m_current && !SelectTab(i))
            return nullptr;
        return m_workspaces[i].pDlgBar != nullptr ? m_workspaces[i].pDlgBar : Bars().GetCurrentBar();
    }
    return nullptr;
}

bool CFrameWorkspaces::SelectOrCreateCustomerTab(const CString& label)
{
    if (SelectCustomerTab(label))
        return true;
    return NewCustomerTabNamed(label) != FALSE;
}

CString CFrameWorkspaces::CurrentCustomerTabCaption()
{
    CString caption;
    GetCustomerTabCaption(caption);
    return caption;
}

// The name has to be found by the strip; SelectOrCreateCustomerTab uses a FALSE from here to open
// a new tab.
BOOL CFrameWorkspaces::SelectCustomerTab(const CString& name)
{
    const int index = Bars().GetTabStrip()->FindTab(name);
    if (index < 0)
        return FALSE;
    return SelectTab(index);
}

// Brings up the customer's tab, opening it if there is none, sets the travel type and then the
// destination. The steps build on each other, since the tab decides which bar is the current one.
void CFrameWorkspaces::OpenSearchInCustomerTab(int port, int option, const CString& record)
{
    CString customer;
    int start = 0;
    // The customer is the eleventh field of the record: "0|1|2|3|4|5|6|7|8|9|Rome" gives "Rome". A
    // start of -1 marks the end of the text, so a record with fewer fields leaves the name empty.
    for (int field = 0; field <= 10 && start >= 0; ++field) {
        const int bar = record.Find(L'|', start);
        const CString text = bar < 0 ? record.Mid(start) : record.Mid(start, bar - start);
        if (field == 10)
            customer = text;
        start = bar < 0 ? -1 : bar + 1;
    }
    if (!SelectCustomerTab(customer))
        NewCustomerTabNamed(customer);
    if (Bars().GetCurrentBar()->GetPort() != port) {
        if (const int radio = CFrameCommandTables::RadioForCustomerSearch(port))
            Bars().GetCurrentBar()->ClickRadio(radio);
    }
    // The bar is asked for again because a change of travel type can swap it. The destination goes
    // in last, as OnSearchPortChanged ends by resetting the bar's selection.
    Bars().GetCurrentBar()->SetDestinationText(record, option);
}

// Takes away the innermost thing first: a mask, the settings, the web results or an overlay goes
// on its own and the tab stays, apart from the settings, which are a tab. Each request removes one
// layer.
LRESULT CFrameWorkspaces::OnCloseTabRequest()
{
    SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return 0;
    if (workspace->pMaskView != nullptr && workspace->nFlags != BookingMaskTab) {
        // A mask opened inside a customer tab: the mask goes (after its sub-mask), the tab stays.
        if (!workspace->pMaskView->CloseSubMaskOrSession())
            Pages().ShowBookingMask(FALSE);
        return 0;
    }
    if (workspace->nFlags & Settings) {
        CloseSettingsTab();
        return 0;
    }
    if (workspace->nFlags & WebResultsShown) {
        Pages().HideWebResults();
        return 0;
    }
    if (workspace->nFlags & Overlay) {
        if (workspace->pOverlayView != nullptr) {
            m_frame.ClientSizer()->Detach(workspace->pOverlayView);
            workspace->pOverlayView->Destroy();
        }
        // ShowWorkspace goes by this pointer before it looks at anything else, so it has to be
        // cleared with the flag for the grids to come back.
        workspace->pOverlayView = nullptr;
        workspace->nFlags &= ~Overlay;
        if (workspace->pSplitter != nullptr)
            workspace->pSplitter->Show();
        Bars().GetCurrentBar()->Show();
        m_frame.RecalcLayout();
        return 0;
    }
    const bool pluginTab = (workspace->nFlags & FlightForm) && workspace->pPluginView != nullptr;
    if (!pluginTab && workspace->pSplitter == nullptr && workspace->nFlags != BookingMaskTab &&
        !(workspace->nFlags & GridWidgets)) {
        // A page without grids is closed only if it is one of these kinds. Passing its own flags
        // and position makes the search start at this workspace instead of at an earlier one with
        // similar flags.
        if (workspace->nFlags & (OwnWebPage | RequestedWebTab | 0x800000))
            CloseWorkspaceByFlags(workspace->nFlags, m_current);
        return 0;
    }
    const int tabId = workspace->nTabId;
    // Web booking masks refer to a customer tab by its id. They are released here, so none goes on
    // naming a tab that is about to go.
    for (SPLITTER& other : m_workspaces) {
        if ((other.nFlags & WebBookingMask) && other.nTabId == tabId)
            other.nTabId = 0;
    }
    // Posted and not called directly, so the command is handled after this method has returned and
    // no longer uses its workspace pointer.
    PostMessage(m_frame.GetSafeHwnd(), WM_COMMAND, 57602, 0);
    return 0;
}

LRESULT CFrameWorkspaces::OnCloseMaskRequest()
{
    const SPLITTER* workspace = GetCurrentWorkspace();
    if (workspace == nullptr)
        return 0;
    // The online-booking tab is its mask; elsewhere the mask goes and the workspace stays.
    if (workspace->nFlags == BookingMaskTab)
        OnCloseCustomerTab();
    else if (workspace->pMaskView != nullptr)
        Pages().ShowBookingMask(FALSE);
    return 0;
}

void CFrameWorkspaces::GetCustomerTabCaption(CString& out)
{
    // The strip pads its labels; the caption names the tab by its label alone.
    const CString label = CCustomerTabRules::UnpadLabel(TabLabel(m_current));
    // Tab id 7 with the label "Rome" gives "7: Rome". With an empty label the trim leaves "7:".
    out.Format(L"%u: %s", static_cast<unsigned>(GetCurrentCustomerTabId()), static_cast<const wchar_t*>(label));
    out.Trim();
}
