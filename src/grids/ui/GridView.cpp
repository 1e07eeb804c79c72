/*
 * Runs one pane of the results workspace: a caption strip with buttons, a grid below it,
 * optionally a market place page on top and a tabbed area of info panels at the foot. CreateGrid
 * sets the kind and the owner bar, which decide the buttons and where searches and page commands
 * go. The layout follows from m_nFlags and the client size, so a flag has to change before the
 * layout is computed. Tab positions, the shown flags in the context and m_nUspTab together tell
 * which panel a tab opens and must change together. The host, the installed creators and the
 * active view are shared by all views.
 */
#include "grids/ui/GridView.h"

#include "grids/ui/GridView3.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <functional>

#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/GridsContext.h"
#include "application/SPLITTER.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridViewHost.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/ResultGrids.h"
#include "grids/ui/StdGrid.h"
#include "net/UrlDirectory.h"
#include "offers/VakanzData.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabBarKL.h"
#include "platform/wx/TextScale.h"
#include "platform/wx/ContentWidthEvent.h"

namespace {

// Feature word 1 of the session.
constexpr DWORD kFeatureNoMarketPlace = 0x2000;
// Both bits are tested when the buttons are made and again when their command runs.
constexpr DWORD kFeatureHotelTags = 0x10000;
constexpr DWORD kFeatureHotelComments = 0x20000;

// Page result callbacks and title commands of the view's web panels.
constexpr int kPanelCommandId = 4;
constexpr int kMarketPlaceCommandId = 3;
// Page functions (CPageFunctions ids).
constexpr int kPageTransfer = 7;
constexpr int kPageRequestMarketPlace = 8;

// The title strip, its buttons and the info tabs' row at 96 dots per inch; they grow with the
// desktop's text (HeaderHeight() and the others).
constexpr int kHeaderHeight = 24;
constexpr int kButtonHeight = 20;
constexpr int kTabRowHeight = 26;
constexpr int kCaptionTop = 5;

// Goes through ScaleForText at each call, so layout, painting and width measurement must use this
// function and not the constant.
int HeaderHeight()
{
    return ScaleForText(kHeaderHeight);
}

int TabRowHeight()
{
    return ScaleForText(kTabRowHeight);
}

int CaptionTop()
{
    return ScaleForText(kCaptionTop);
}

// COLORREF holds blue, green, red from the high byte down: 0xA9ECFD is red FD, green EC, blue A9.
constexpr COLORREF kHeaderStrip = 0xA9ECFD;
constexpr COLORREF kPanelFill = 0xF5F0ED;
constexpr COLORREF kPanelFrame = 0x666666;
// The low byte is red, so this is a strong red and not a blue.
constexpr COLORREF kCaptionActive = 0x0000FA;
constexpr COLORREF kCaptionInactive = 0x630000;

// Not owned. It is null until SetHost is called, so its users test it first.
IGridViewHost* g_host = nullptr;
CGridView::VacancyListCreator g_vacancyListCreator;

CGridView::HotelCommentsOpener g_commentsOpener;

// The dialogs the view opens unless a test gives its own: the comments through the opener the
// application installs (the comments windows lie above the grids), the tags through the tag
// dialog of the hotel tags.
class CDefaultHotelDialogs : public IHotelDialogs
{
public:
    void OpenHotelComments(const CString& hotelName, int iff, wxWindow* parent) override
    {
        // With no opener installed the command does nothing.
        if (g_commentsOpener)
            g_commentsOpener(hotelName, iff, parent);
    }
    bool OpenHotelTags(
        int region, const std::vector<int>& iffs, const CString& hotelName, UINT, wxWindow* parent) override
    {
        return HotelGridTags().OpenTagsDialog(EHotelTagStore::Hotel, region, iffs, hotelName, parent);
    }
};

CDefaultHotelDialogs g_defaultDialogs;
// Never null: SetHotelDialogs puts the default object back when it is given null.
IHotelDialogs* g_dialogs = &g_defaultDialogs;

// Word 0 selects the first feature word; any other number selects the second.
DWORD SessionFeatures(const IGridsContext& context, int word)
{
    return word == 0 ? context.Agent().m_session.GetFeatures() : context.Agent().m_session.GetFeatures2();
}

bool IsDebugMode(const IGridsContext& context)
{
    return (context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
}

// The address depends on the session's country and the program's language, so it is looked up at
// each use and not kept.
CString EndpointUrl(const IGridsContext& context, int id)
{
    CString url;
    CUrlDirectory::Instance().GetUrl(id, url, context.Agent().m_session.GetCountry(), context.Program().m_strLanguage);
    return url;
}

CString AppString(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return text;
}

// The view that is active now; the caption of the others is drawn inactive.
CGridView* g_activeView = nullptr;

}  // namespace

void CGridView::SetHost(IGridViewHost* host)
{
    g_host = host;
}

IGridViewHost* CGridView::GetHost()
{
    return g_host;
}

void CGridView::SetVacancyListCreator(VacancyListCreator creator)
{
    // An empty creator switches the vacancy list off: AttachVacancyList then makes none.
    g_vacancyListCreator = std::move(creator);
}

void CGridView::SetHotelCommentsOpener(HotelCommentsOpener opener)
{
    g_commentsOpener = std::move(opener);
}

void CGridView::SetHotelDialogs(IHotelDialogs* dialogs)
{
    // Not owned: dialogs given here must outlive their use or be replaced by null before they go.
    g_dialogs = dialogs != nullptr ? dialogs : &g_defaultDialogs;
}

CGridView::CGridView(IGridsContext& context, wxWindow* parent)
    : CGridViewBase(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE)
    , m_context(context)
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_nHeaderY = CaptionTop();
    // Gives the view a message handle. The tab bar is created with it, and its UM_TABCHANGED
    // arrives in OnMessage. The handler captures `this`, so the target must not outlive the view.
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    Bind(wxEVT_PAINT, &CGridView::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CGridView::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &CGridView::OnSize, this);
    Bind(wxEVT_BUTTON, &CGridView::OnButton, this);
    Bind(wxEVT_SET_CURSOR, &CGridView::OnSetCursor, this);
    Bind(wxEVT_LEFT_DOWN, &CGridView::OnLeftDown, this);
    Bind(wxEVT_CHILD_FOCUS, &CGridView::OnChildFocus, this);
}

CGridView::~CGridView()
{
    // Goes first, so that no message can reach the handler while the view is being taken down.
    m_target.Destroy();
    // Otherwise the next focus change would call SetActive through a dangling pointer.
    if (g_activeView == this)
        g_activeView = nullptr;
}

// ---- grid and header buttons

void CGridView::CreateGrid(UINT captionId, int kind, COfferDlgBarBase* ownerBar)
{
    // Replaces the view's grid by one of the given kind and fits caption, buttons and owner to it.
    // It may be called again on a living view; the header buttons are then reused and not made
    // anew.
    LoadAppString(m_strCaption, captionId);
    m_strCaptionExtra.Empty();
    SetLabel(ToWx(m_strCaption));
    // Only the strip changes here; the grid's area is covered by the new grid.
    RefreshRect(wxRect(0, 0, 800, m_nHeaderY + HeaderHeight()));

    const wxRect place = GridRectFor(GetClientSize());
    if (m_pGrid != nullptr)
        m_pGrid->Destroy();
    m_pGrid = CreateResultGrid(m_context, kind, this, ownerBar);
    m_pGrid->SetSize(place);
    m_pGrid->Show();
    m_pGrid->CreateHeaderFilters();

    // Kind and owner come before the button calls: these read m_nKind, and SetOwnerBar also hands
    // the bar to the grid just made.
    m_nKind = kind;
    SetOwnerBar(ownerBar);
    // The bar's number, not its text: a travel-type change lays the grids out before the text
    // follows, and the grids are made for the new travel type.
    const CString travelType = ownerBar != nullptr ? ownerBar->GetPortNumberText() : CString();

    CreateRefreshButton();
    CreateMapButton(travelType);
    const bool hotelButtons = kind == GridKind::Hotels && (travelType == L"654" || travelType == L"653");
    if (hotelButtons) {
        CreateHotelButtons((SessionFeatures(m_context, 1) & kFeatureHotelTags) != 0,
            (SessionFeatures(m_context, 1) & kFeatureHotelComments) != 0);
    } else {
        // Buttons of an earlier hotels grid are hidden, not destroyed, so that CreateHotelButtons
        // can show them again.
        for (CVRColorButton* button : {m_btnTags, m_btnComments}) {
            if (button != nullptr)
                button->Hide();
        }
    }
    // Comes last, when it is settled which buttons exist and which kind the view has.
    LayoutButtons(GetClientSize().x);
}

// Makes a header button, disabled at first; CreateRefreshButton, UpdateHeader or EnableTagButtons
// enable it later. Position and size are provisional, as LayoutButtons sets both.
CVRColorButton* CGridView::MakeButton(int id, UINT textId, bool green)
{
    auto* button = new CVRColorButton(this, id, ToWx(AppString(textId)), wxPoint(0, 2), wxSize(green ? 205 : 80, 20));
    if (green)
        button->SetColors(0x009900, 0x009900, 0x00AD00, 0x009900, kHeaderStrip, 0xB7FFB7, 5, false, false);
    else {
        button->SetColors(0x990000, 0x990000, 0xC40000, 0x990000, kHeaderStrip, 0xFFB7B7, 7, false, false);
        button->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    button->Disable();
    // Enter on a focused header button works as a click, as on the space bar.
    button->Bind(wxEVT_KEY_DOWN, [button](wxKeyEvent& event) {
        if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && button->IsEnabled()) {
            // The click is queued, so it is handled after the key event has finished. The event
            // object must be the button, because OnButton compares it with GetButton(id).
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->AddPendingEvent(click);
        } else {
            event.Skip();
        }
    });
    return button;
}

void CGridView::CreateRefreshButton()
{
    if (m_btnRefresh == nullptr) {
        m_btnRefresh = MakeButton(
            IdRefresh, m_nKind == GridKind::Regions ? IDS_GRIDVIEW_REFRESH_REGIONS : IDS_GRIDVIEW_REFRESH, true);
        // Only the regions search can start without a choice in another grid.
        m_btnRefresh->Enable(m_nKind == GridKind::Regions);
    } else {
        // A reused button starts disabled and waits for UpdateHeader to enable it.
        m_btnRefresh->SetLabel(ToWx(AppString(IDS_GRIDVIEW_REFRESH)));
        m_btnRefresh->Disable();
    }
}

void CGridView::CreateMapButton(const CString& travelType)
{
    // The map belongs to the regions view; the hotels view shows the tags and comments buttons
    // in its place.
    if (m_nKind != GridKind::Regions || travelType == L"652") {
        // The button may exist from an earlier travel type or kind, so it is hidden here and not
        // merely left unmade.
        if (m_btnMap != nullptr)
            m_btnMap->Hide();
        return;
    }
    if (m_btnMap == nullptr) {
        m_btnMap = MakeButton(IdMap, IDS_GRIDVIEW_MAP, false);
        m_btnMap->SetDropDownArrow(true);
    } else {
        m_btnMap->SetLabel(ToWx(AppString(IDS_GRIDVIEW_MAP)));
        m_btnMap->Show();
        // Shown but not usable until UpdateHeader is called with bit 0x2.
        m_btnMap->Disable();
    }
    // Holiday homes have no map outside Germany, Austria and Switzerland.
    if (travelType == L"655" && m_context.IsOrvadoMode(false))
        m_btnMap->Hide();
}

// The flags decide whether a missing button is made; a button that already exists gets its text
// again and is shown.
void CGridView::CreateHotelButtons(bool tags, bool comments)
{
    if (m_btnMap != nullptr)
        m_btnMap->Hide();
    if (m_btnTags != nullptr) {
        m_btnTags->SetLabel(ToWx(AppString(IDS_GRIDVIEW_TAGS)));
        m_btnTags->Show();
    } else if (tags) {
        m_btnTags = MakeButton(IdTags, IDS_GRIDVIEW_TAGS, false);
    }
    if (m_btnComments != nullptr) {
        m_btnComments->SetLabel(ToWx(AppString(IDS_GRIDVIEW_COMMENTS)));
        m_btnComments->Show();
    } else if (comments) {
        m_btnComments = MakeButton(IdComments, IDS_GRIDVIEW_COMMENTS, false);
    }
}

void CGridView::LayoutButtons(int width)
{
    const int height = ScaleForText(kButtonHeight);
    // Centres the button in the strip: at normal text size (24 - 20) / 2 leaves 2 pixels above it,
    // plus the market place's height when that is shown.
    const int y = ((m_nFlags & FlagMarketPlaceShown) ? MarketPlaceHeight : 0) + (HeaderHeight() - height) / 2;
    // Works from the right edge inwards with 4 pixels after each button: at width 800 a refresh
    // button of 107 starts at 689, and a map button of 80 to its left at 605.
    int x = width;
    ForEachHeaderButton([&](CVRColorButton* button, int buttonWidth) {
        x -= buttonWidth + 4;
        button->SetSize(x, y, buttonWidth, height);
    });
}

// Calls `each` for the buttons of this kind of view, from right to left. LayoutButtons and
// HeaderWidth both use it, so the measured width matches the placement. What counts is the kind,
// not visibility: a hidden button of the right kind keeps its space.
void CGridView::ForEachHeaderButton(const std::function<void(CVRColorButton*, int)>& each) const
{
    const auto place = [&](CVRColorButton* button, int designWidth, bool applies) {
        if (button == nullptr || !applies)
            return;
        // The design's width, or what the caption (and its drop arrow) needs in the agent's
        // language and the desktop's text size when that is more.
        each(button, std::max(ScaleForText(designWidth), button->CaptionNeed()));
    };
    place(m_btnRefresh, 107, true);
    place(m_btnMap, 80, m_nKind != GridKind::Hotels);
    place(m_btnTags, 120, m_nKind == GridKind::Hotels);
    place(m_btnComments, 120, m_nKind == GridKind::Hotels);
}

// Used for measuring in HeaderWidth and for drawing in OnPaint; the two must agree or the caption
// would not fit the width reported.
wxFont CGridView::CaptionFont()
{
    wxFont font = DesignFont(15, false, wxS("Arial"));
    font.SetNumericWeight(800);
    return font;
}

// The width at which caption and buttons fit side by side.
int CGridView::HeaderWidth() const
{
    int buttons = 0;
    ForEachHeaderButton([&](CVRColorButton*, int buttonWidth) { buttons += buttonWidth + 4; });
    // Measuring changes nothing in the window, but wxClientDC takes a non-const pointer.
    wxClientDC dc(const_cast<CGridView*>(this));
    dc.SetFont(CaptionFont());
    // A gap between the caption and the first button as wide as the caption's left margin.
    return 2 * m_nHeaderX + dc.GetTextExtent(GetLabel()).x + buttons;
}

// Null for an unknown id and for a button not made yet. OnButton relies on this to recognise its
// own buttons.
CVRColorButton* CGridView::GetButton(int id) const
{
    switch (id) {
    case IdRefresh:
        return m_btnRefresh;
    case IdMap:
        return m_btnMap;
    case IdTags:
        return m_btnTags;
    case IdComments:
        return m_btnComments;
    default:
        return nullptr;
    }
}

CString CGridView::GetHeaderText() const
{
    return FromWx(GetLabel());
}

// Bit 0x1 of `flags` enables the search button and bit 0x2 a visible map button; 3 enables both.
// With 0 the rating and hotel tabs are removed too. A text is appended to the caption, and an
// empty one takes an earlier addition away.
void CGridView::UpdateHeader(int flags, const CString& text)
{
    if (m_btnRefresh != nullptr)
        m_btnRefresh->Enable((flags & 0x1) != 0);
    if (flags == 0) {
        ShowRatingTab(CString());
        ShowHotelTab(false);
    }
    if (m_btnMap != nullptr && m_btnMap->IsShown())
        m_btnMap->Enable((flags & 0x2) != 0);
    if (!text.IsEmpty()) {
        m_strCaptionExtra = text;
        SetLabel(ToWx(m_strCaption + L" - " + text));
    } else if (!m_strCaptionExtra.IsEmpty()) {
        SetLabel(ToWx(m_strCaption));
        m_strCaptionExtra.Empty();
    } else {
        // The caption was plain and stays so: no repaint, and no event that would make others lay
        // out again.
        return;
    }
    RefreshRect(wxRect(0, 0, 800, m_nHeaderY + HeaderHeight()));
    // The splitter above may give the longer caption room.
    auto* changed = new wxCommandEvent(VEL_EVT_CONTENT_WIDTH_CHANGED, GetId());
    changed->SetEventObject(this);
    // wxQueueEvent takes ownership of the heap event and delivers it later, so it must not be
    // deleted or used here afterwards.
    wxQueueEvent(this, changed);
}

void CGridView::FlipMapButton()
{
    if (m_btnMap == nullptr)
        return;
    m_btnMap->FlipArrow();
    m_btnMap->Refresh();
}

bool CGridView::IsMapButtonFlipped() const
{
    // The button starts with its arrow down; the open map turns it up.
    return m_btnMap != nullptr && m_btnMap->ArrowDirection() < 0;
}

void CGridView::EnableTagButtons(bool enable)
{
    // Either button may be missing, as each depends on its own feature bit.
    for (CVRColorButton* button : {m_btnTags, m_btnComments}) {
        if (button != nullptr)
            button->Enable(enable);
    }
}

void CGridView::SetActive(bool active)
{
    // Stores the state only; the caller repaints the strip, as OnChildFocus does.
    m_bActive = active;
}

void CGridView::OnButton(wxCommandEvent& event)
{
    // The header buttons, and a command queued to the view itself (the regions grid asks for a
    // new search so); a button of another child with the same id is not the view's.
    const int id = event.GetId();
    const wxObject* source = event.GetEventObject();
    // The grid posts the search button itself when one of its header filters changes.
    const bool ownSource =
        source == nullptr || source == GetButton(id) || source == this || (id == IdRefresh && source == m_pGrid);
    if (id < IdRefresh || id > IdComments || !ownSource) {
        // Lets other handlers see a command that is not the view's.
        event.Skip();
        return;
    }
    switch (id) {
    case IdRefresh:
        if (m_pOwnerBar == nullptr)
            return;
        m_pOwnerBar->ClosePopups(0);
        // The offers view stops its running request and, with header filters, refreshes
        // through its filter state, which asks the bar for the same search. Every other view
        // asks the bar for the search of its kind.
        if (auto* offers = dynamic_cast<CGridView3*>(m_pGrid)) {
            offers->CancelRequest();
            if (offers->HasHeaderFilters()) {
                offers->UpdateFilterState();
                // Leaves the switch before the message below; otherwise the bar would be asked for
                // the same search twice.
                break;
            }
        }
        // SendMessage returns after the bar has handled the message. The grid kind in wParam tells
        // it which search is wanted.
        SendMessage(m_pOwnerBar->GetSafeHwnd(), UM_STARTSEARCH, static_cast<WPARAM>(m_nKind), 0);
        break;
    case IdMap:
        if (m_pOwnerBar == nullptr)
            return;
        m_pOwnerBar->ClosePopups(1);
        // The button travels as a pointer in lParam, valid for the duration of this synchronous
        // call.
        SendMessage(
            m_pOwnerBar->GetSafeHwnd(), UM_SHOWMAP, static_cast<WPARAM>(m_nKind), reinterpret_cast<LPARAM>(m_btnMap));
        break;
    case IdTags:
        OpenHotelTags();
        break;
    case IdComments:
        OpenHotelComments();
        break;
    default:
        break;
    }
}

void CGridView::OpenHotelComments()
{
    // The conditions are tested again because OnButton also accepts commands that did not come
    // from a button.
    if (!(SessionFeatures(m_context, 1) & kFeatureHotelComments) || m_nKind != GridKind::Hotels || m_pGrid == nullptr)
        return;
    const int iff = m_pGrid->GetCellInt(0, 0);
    const CString name = m_pGrid->GetCellString(2);
    g_dialogs->OpenHotelComments(name, iff, this);
    // The comment marker follows the new count.
    if (auto* hotels = dynamic_cast<CGridView2*>(m_pGrid))
        hotels->RedrawCell(HotelCol::Name);
    else
        m_pGrid->Refresh();
}

void CGridView::OpenHotelTags()
{
    if (!(SessionFeatures(m_context, 1) & kFeatureHotelTags) || m_nKind != GridKind::Hotels || m_pGrid == nullptr ||
        g_host == nullptr)
        return;
    CStdGrid* regions = g_host->GetGrid(GridKind::Regions);
    // Region 0 stands for "no regions grid".
    const int region = regions != nullptr ? regions->GetCellInt(9, 0) : 0;
    auto* hotels = dynamic_cast<CGridView2*>(m_pGrid);
    const std::vector<int> iffs = hotels != nullptr ? hotels->GetSelectedHotelIffs() : std::vector<int>();
    // A name is passed for a single hotel only; with three selected it stays empty, since one name
    // would not describe them.
    const CString name = iffs.size() == 1 ? m_pGrid->GetCellString(2) : CString();
    if (g_dialogs->OpenHotelTags(region, iffs, name, IDS_GRIDVIEW_SET_TAGS, this))
        m_pGrid->Refresh();
}

// ---- layout and drawing

int CGridView::HeaderTop() const
{
    return (m_nFlags & FlagMarketPlaceShown) ? MarketPlaceHeight : 0;
}

// The width the view needs for its grid to show its columns without horizontal scrolling, with
// room for the vertical scrollbar whether or not it is there now.
int CGridView::ScrollFreeWidth() const
{
    if (m_pGrid == nullptr)
        return 0;
    // The scrollbar is counted before it shows: the rows of the next answer bring it.
    const int scrollbar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pGrid), 0);
    const int frame = m_pGrid->GetSize().x - m_pGrid->GetClientSize().x;
    const bool scrollbarShown = frame >= scrollbar;
    // With a scrollbar of 17 and borders of 2, the frame is 2 without the bar and 19 with it; both
    // cases reserve 19, so the result does not jump when rows arrive.
    const int reserve = scrollbarShown ? frame : frame + scrollbar;
    return m_pGrid->GetScrollFreeClientWidth() + (GetSize().x - m_pGrid->GetSize().x) + reserve;
}

// The room between the header strip and whatever is at the foot: the panel area, else the plain
// news strip, else nothing. A client of 800 by 600 with neither foot nor market place gives y 24
// and height 600 - 24 - 2 = 574 at normal text size. A client too low gives height 0, never a
// negative one.
wxRect CGridView::GridRectFor(const wxSize& client) const
{
    const int top = HeaderTop();
    int foot = 0;
    if (m_nFlags & FlagPanelArea)
        foot = PanelAreaHeight;
    else if (m_pNewsView != nullptr)
        foot = m_pNewsView->GetSize().y;
    return wxRect(0, top + HeaderHeight(), client.x, std::max(client.y - top - foot - HeaderHeight() - 2, 0));
}

// The inside of the frame that OnPaint draws under the tabs. For 800 by 600 and a tab row of 26,
// tabFoot is 600 - 156 + 26 = 470 and the panel is 784 by 122 at (7, 473).
wxRect CGridView::PanelRect() const
{
    const wxSize client = GetClientSize();
    const int tabLeft = 4;
    const int tabFoot = client.y - 156 + TabRowHeight();
    return wxRect(tabLeft + 3, tabFoot + 3, std::max(client.x - tabLeft - 12, 0), std::max(client.y - tabFoot - 8, 0));
}

// A starting place for a new panel; LayoutView and ShowPanelOfTab size it properly later.
wxRect CGridView::NewsOrDefaultRect() const
{
    return m_pNewsView != nullptr ? m_pNewsView->GetRect() : wxRect(0, 0, 0, 100);
}

void CGridView::LayoutView()
{
    const wxSize client = GetClientSize();
    if (m_nFlags & FlagPanelArea) {
        if (m_pTabBar != nullptr)
            m_pTabBar->SetSize(4, client.y - 156, std::max(client.x - 8, 0), TabRowHeight());
        const wxRect panel = PanelRect();
        // Hidden panels are sized along with the visible one, as they all share the same place.
        for (wxWindow* view :
            std::initializer_list<wxWindow*>{m_pVacancyView, m_pNewsView, m_pRatingView, m_pHotelView, m_pUspView}) {
            if (view != nullptr)
                view->SetSize(panel);
        }
    } else if (m_pNewsView != nullptr) {
        // Before the tabs exist, the news strip keeps its own height and only follows the lower
        // edge and the width.
        const int height = m_pNewsView->GetSize().y;
        m_pNewsView->SetSize(0, client.y - height, client.x, height);
    }
    if (m_pMarketView != nullptr && (m_nFlags & FlagMarketPlaceShown))
        m_pMarketView->SetSize(0, 0, client.x, MarketPlaceHeight);
    // Computed after the news strip is placed, because GridRectFor reads its height. OnPaint uses
    // the stored rectangle as the border between strip and grid.
    m_rcGrid = GridRectFor(client);
    if (m_pGrid != nullptr)
        m_pGrid->SetSize(m_rcGrid);
    LayoutButtons(client.x);
}

void CGridView::OnSize(wxSizeEvent& event)
{
    LayoutView();
    Refresh();
    event.Skip();
}

void CGridView::OnEraseBackground(wxEraseEvent&)
{
    // The paint handler draws the whole background.
}

void CGridView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    const int stripTop = (m_pMarketView != nullptr && (m_nFlags & FlagMarketPlaceShown)) ? MarketPlaceHeight : 0;
    // Before the first layout m_rcGrid is empty, so the strip's normal height is used instead.
    const int gridTop = m_rcGrid.IsEmpty() ? stripTop + HeaderHeight() : m_rcGrid.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(kHeaderStrip)));
    dc.DrawRectangle(0, stripTop, client.x, gridTop - stripTop);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, gridTop, client.x, client.y - gridTop);

    dc.SetFont(CaptionFont());
    dc.SetTextForeground(ToWxColour(m_bActive ? kCaptionActive : kCaptionInactive));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(GetLabel(), m_nHeaderX, m_nHeaderY);

    if ((m_nFlags & FlagPanelArea) && m_pTabBar != nullptr) {
        const wxRect tabs = m_pTabBar->GetRect();
        // wxRect::GetBottom is the last row inside the rectangle, so one more is the first row
        // below the tabs.
        const int top = tabs.GetBottom() + 1;
        const int bottom = client.y - 3;
        const wxRect area(tabs.x, top, tabs.width, bottom - top);
        dc.SetBrush(wxBrush(ToWxColour(kPanelFill)));
        dc.DrawRectangle(area);
        dc.SetPen(wxPen(ToWxColour(kPanelFrame), 1));
        const int right = area.GetRight();
        // Three sides only: the tab row closes the top.
        dc.DrawLine(area.x, top, area.x, area.GetBottom());
        // DrawLine leaves out its end point, hence right + 1 to fill the corner.
        dc.DrawLine(area.x, area.GetBottom(), right + 1, area.GetBottom());
        dc.DrawLine(right, top, right, area.GetBottom());
    }
}

void CGridView::OnSetCursor(wxSetCursorEvent& event)
{
    if (IsRequestRunning())
        event.SetCursor(wxCursor(wxCURSOR_WAIT));
    else
        event.Skip();
}

void CGridView::OnLeftDown(wxMouseEvent& event)
{
    // A click on the view's own surface closes the bar's popups; Skip then lets the normal mouse
    // handling go on.
    if (m_pOwnerBar != nullptr)
        m_pOwnerBar->ClosePopups(0);
    event.Skip();
}

void CGridView::OnChildFocus(wxChildFocusEvent& event)
{
    // The view whose grid or button has the focus is the active one; its caption turns red.
    if (g_activeView != this) {
        if (g_activeView != nullptr) {
            // The view that loses the focus has to repaint its strip, or two captions would look
            // active at once.
            g_activeView->SetActive(false);
            g_activeView->RefreshRect(wxRect(0, g_activeView->m_nHeaderY, 800, HeaderHeight()));
        }
        g_activeView = this;
        SetActive(true);
        RefreshRect(wxRect(0, m_nHeaderY, 800, HeaderHeight()));
    }
    event.Skip();
}

// ---- panel area

CKLHtmlView* CGridView::MakeWebPanel(const wxRect& rect, bool visible, long style)
{
    auto* view = new CKLHtmlView(this);
    // A style of 0 adds nothing to the panel's own window style.
    if (style != 0)
        view->SetWindowStyleFlag(view->GetWindowStyleFlag() | style);
    view->SetSize(rect);
    view->Show(visible);
    // Outside debug mode the panel is kept silent.
    view->SetSilent(!IsDebugMode(m_context));
    // Every panel (news, rating, hotel, selling points) reports the commands its page gives,
    // as its load result and as its title, to the owner bar's news-panel commands.
    view->EnableResultCallback(kPanelCommandId);
    view->EnableTitleCommands(kPanelCommandId);
    // Without a bar the panel has no owner yet; SetOwnerBar sets it later.
    if (m_pOwnerBar != nullptr)
        view->SetOwner(m_pOwnerBar->GetSafeHwnd());
    return view;
}

// Redirects the grid and the web panels made so far to the new bar, so that none of them keeps
// sending commands to the former bar's window. Null takes the owner away.
void CGridView::SetOwnerBar(COfferDlgBarBase* ownerBar)
{
    m_pOwnerBar = ownerBar;
    if (m_pGrid != nullptr)
        m_pGrid->SetOwnerBar(ownerBar);
    const HWND owner = ownerBar != nullptr ? ownerBar->GetSafeHwnd() : nullptr;
    for (CKLHtmlView* panel : {m_pNewsView, m_pRatingView, m_pHotelView, m_pUspView, m_pMarketView}) {
        if (panel != nullptr)
            panel->SetOwner(owner);
    }
}

CString CGridView::TabTitle(UINT id) const
{
    CString title;
    // The spaces are part of the tab's text, while ShowRatingTab and ShowHotelTab pass the bare
    // text to FindTab.
    title.Format(L"  %s      ", AppString(id).GetString());
    return title;
}

void CGridView::AttachVacancyList(const wxRect& rect)
{
    // Without a creator, a host or a workspace m_pVacancyView stays null, which the callers allow
    // for.
    if (!g_vacancyListCreator || g_host == nullptr)
        return;
    SPLITTER* workspace = g_host->GetCurrentWorkspace();
    if (workspace == nullptr)
        return;
    // The data belongs to the workspace and is made once; the list gets the shared pointer, so it
    // shows the same rows that ClearCurrentVacancyList empties.
    if (!workspace->pVakanzData)
        workspace->pVakanzData = std::make_shared<CVakanzData>();
    // Its id of the Windows program (0xE900) lies beyond what wx allows for a window id.
    m_pVacancyView = g_vacancyListCreator(this, wxID_ANY, rect, workspace->pVakanzData);
}

void CGridView::InitInfoViews(const CString& newsUrl)
{
    // The area is built once; a later call only loads the page into the news tab.
    if (m_nFlags & FlagPanelArea) {
        ShowNewsTab(newsUrl);
        return;
    }
    const wxSize client = GetClientSize();
    // An existing news strip gives its top to the tab bar: at y 400, c is 398 and the bar starts
    // at 400. Without one the bar starts at 2 until LayoutView moves it.
    const int c = m_pNewsView != nullptr ? m_pNewsView->GetPosition().y - 2 : 0;
    m_pTabBar = new CTabBarKL(this, IdTabBar, m_target.GetSafeHwnd(), wxPoint(5, c + 2),
        wxSize(std::max(client.x - 10, 0), TabRowHeight() - 2));
    // The order fixes tab 0 as vacancies and tab 1 as news, which ShowPanelOfTab and the fallback
    // selections take for granted.
    m_pTabBar->AppendTab(ToWx(TabTitle(IDS_INFO_TAB_VACANCIES)));
    m_pTabBar->AppendTab(ToWx(TabTitle(IDS_INFO_TAB_NEWS)));
    m_pTabBar->SelectTab(1);
    // Set before LayoutView runs, which chooses between tabbed area and plain news strip by this
    // flag.
    m_nFlags |= FlagPanelArea;

    const wxRect panel = PanelRect();
    AttachVacancyList(panel);
    // The news tab is selected at the start, so the list waits hidden.
    if (m_pVacancyView != nullptr)
        m_pVacancyView->Hide();
    if (m_pNewsView != nullptr) {
        // The strip's own border goes, because OnPaint draws a frame around the whole panel area.
        m_pNewsView->SetWindowStyleFlag(m_pNewsView->GetWindowStyleFlag() & ~wxBORDER_MASK);
        m_pNewsView->SetSize(panel);
    } else {
        m_pNewsView = MakeWebPanel(panel, true);
    }
    m_pNewsView->Navigate(newsUrl);
    // The rating, hotel and selling-points panels follow when first asked for: each web panel is
    // a browser process of its own.
    LayoutView();
    Refresh();
}

// Shows the news as a plain strip while there is no tabbed area; once InitInfoViews has run this
// does nothing. The height counts only when the strip is made.
void CGridView::NavigateNewsView(int height, const CString& url)
{
    if (m_nFlags & FlagPanelArea)
        return;
    if (m_pNewsView == nullptr)
        m_pNewsView = MakeWebPanel(wxRect(0, 0, 0, height), true, wxBORDER_SIMPLE);
    m_pNewsView->Navigate(url);
    LayoutView();
}

// False means that there is no news panel to load the page into.
bool CGridView::ShowNewsTab(const CString& url)
{
    if (m_pNewsView == nullptr)
        return false;
    m_context.SetRatingTabShown(false);
    m_pNewsView->Navigate(url);
    m_context.SetHotelPageShown(false);
    // Selects the news tab only when another one is open.
    if ((m_nFlags & FlagPanelArea) && m_pTabBar != nullptr && m_pTabBar->GetCurSel() != 1 &&
        m_pTabBar->GetTabCount() > 1)
        m_pTabBar->SelectTab(1);
    return true;
}

void CGridView::SelectInfoTab(int index)
{
    if (m_pTabBar != nullptr)
        m_pTabBar->SelectTab(index);
}

// Brings the area back to its two fixed tabs and renews their texts.
void CGridView::ResetInfoTabs()
{
    if (!(m_nFlags & FlagPanelArea) || m_pTabBar == nullptr)
        return;
    m_pTabBar->SetTabText(0, ToWx(TabTitle(IDS_INFO_TAB_VACANCIES)));
    m_pTabBar->SetTabText(1, ToWx(TabTitle(IDS_INFO_TAB_NEWS)));
    // Later tabs move up after each deletion, so index 2 is always the next to go: five tabs take
    // three rounds.
    while (m_pTabBar->GetTabCount() > 2)
        m_pTabBar->DeleteTab(2);
    // The removed tabs take their flags with them; a later tab starts afresh.
    m_nUspTab = -1;
    m_context.SetRatingTabShown(false);
    m_context.SetHotelTabShown(false);
    // Deleting the selected tab can leave no selection; the news tab takes over.
    if (m_pTabBar->GetCurSel() < 0)
        m_pTabBar->SelectTab(1);
    // A null view gives a null result, so a missing vacancy list needs no test of its own.
    if (auto* list = dynamic_cast<IVakanzView*>(m_pVacancyView))
        list->InitColumns();
}

bool CGridView::DeleteTab(int index)
{
    return m_pTabBar != nullptr && m_pTabBar->DeleteTab(index);
}

void CGridView::ShowUsp(const CString& json)
{
    if (!(m_nFlags & FlagPanelArea) || m_pTabBar == nullptr)
        return;
    // An empty text means there is nothing to show: the tab goes and its index returns to -1, but
    // the panel is only hidden and keeps its loaded page.
    if (json.IsEmpty()) {
        if (m_nUspTab >= 0) {
            DeleteTab(m_nUspTab);
            m_nUspTab = -1;
            if (m_pUspView != nullptr)
                m_pUspView->Hide();
            if (m_pTabBar->GetCurSel() < 0)
                m_pTabBar->SelectTab(1);
        }
        return;
    }
    if (m_nUspTab < 0)
        m_nUspTab = m_pTabBar->InsertTab(99, ToWx(TabTitle(IDS_INFO_TAB_USP)));
    if (m_pUspView == nullptr) {
        m_pUspView = MakeWebPanel(NewsOrDefaultRect(), false);
        // Set before Navigate, so that the end of the first load cannot be missed.
        m_pUspView->SetDocumentCompleteHandler([this] { OnUspPageComplete(); });
        m_pUspView->Navigate(EndpointUrl(m_context, URLID_USP_TAB));
    }
    m_pTabBar->SelectTab(m_nUspTab);
    // A panel whose page is still loading gets the text when it has loaded.
    if (!m_pUspView->CallJSVoidFunction(kPageTransfer, json))
        m_strPendingUsp = json;
    else
        m_strPendingUsp.Empty();
    m_pUspView->SetSize(NewsOrDefaultRect());
    m_pTabBar->Refresh();
}

void CGridView::OnUspPageComplete()
{
    // Nothing pending means that the text has already been handed over.
    if (m_pUspView == nullptr || m_strPendingUsp.IsEmpty())
        return;
    // The text is dropped only after the page took it; otherwise it waits for the next completed
    // load.
    if (m_pUspView->CallJSVoidFunction(kPageTransfer, m_strPendingUsp))
        m_strPendingUsp.Empty();
}

// An address opens or reloads the rating tab, and an empty one removes it. True means that the tab
// was shown or removed.
bool CGridView::ShowRatingTab(const CString& url)
{
    if (!(m_nFlags & FlagPanelArea) || m_pTabBar == nullptr)
        return false;
    int index = m_pTabBar->FindTab(ToWx(AppString(IDS_INFO_TAB_RATING)));
    if (url.IsEmpty()) {
        // No tab of this kind is open, so the current selection is left alone.
        if (!m_context.Program().m_bRatingTabShown)
            return false;
        m_context.SetRatingTabShown(false);
        DeleteTab(index);
        // The selling-points tab moves up when a tab before it goes: with rating at 2 and selling
        // points at 3, m_nUspTab becomes 2.
        if (m_nUspTab > index && index >= 0)
            --m_nUspTab;
        m_pTabBar->SelectTab(1);
        return true;
    }
    if (index == -1) {
        index = m_pTabBar->InsertTab(2, ToWx(TabTitle(IDS_INFO_TAB_RATING)));
        // The opposite case: a selling-points tab at 2 is pushed to 3 by the insertion at 2.
        if (m_nUspTab >= index)
            ++m_nUspTab;
    }
    if (m_pRatingView == nullptr)
        m_pRatingView = MakeWebPanel(NewsOrDefaultRect(), true);
    m_pRatingView->Navigate(url);
    // Set before the tab is selected, since ShowPanelOfTab reads the flag to decide which panel
    // index 2 opens.
    m_context.SetRatingTabShown(true);
    m_pTabBar->SelectTab(index);
    return true;
}

void CGridView::ShowHotelTab(bool show)
{
    if (m_pTabBar == nullptr)
        return;
    int index = m_pTabBar->FindTab(ToWx(AppString(IDS_INFO_TAB_HOTEL)));
    if (!show) {
        if (m_context.Program().m_bHotelTabShown && index >= 0) {
            m_context.SetHotelTabShown(false);
            DeleteTab(index);
            // Keeps m_nUspTab on its tab when the deleted one stood before it.
            if (m_nUspTab > index)
                --m_nUspTab;
            // Falls back to the rating tab at 2 if there is one, else to the news.
            m_pTabBar->SelectTab(m_context.Program().m_bRatingTabShown ? 2 : 1);
        }
        return;
    }
    if (index == -1)
        index = m_pTabBar->AppendTab(ToWx(TabTitle(IDS_INFO_TAB_HOTEL)));
    // The hotel panel is made with its first page (ShowHotelInfo); the tab shows it from then on.
    if (m_pHotelView != nullptr && !m_context.Program().m_bHotelPageShown) {
        m_context.SetHotelTabShown(true);
        // An open rating tab keeps the selection; the hotel tab is then added without coming to
        // the front.
        if (index != m_pTabBar->GetCurSel() && !m_context.Program().m_bRatingTabShown)
            m_pTabBar->SelectTab(index);
    }
}

// Loads the hotel page and makes the panel on first use, but does not open the tab; that is the
// job of ShowHotelTab(true). An empty address closes the tab.
void CGridView::ShowHotelInfo(const CString& url)
{
    if (!(m_nFlags & FlagPanelArea) || m_pTabBar == nullptr)
        return;
    if (url.IsEmpty()) {
        if (m_context.Program().m_bHotelTabShown)
            ShowHotelTab(false);
        return;
    }
    if (m_pHotelView == nullptr)
        m_pHotelView = MakeWebPanel(NewsOrDefaultRect(), true);
    m_pHotelView->Navigate(url);
}

// Finds the panel for a tab position. Rating is at 2 when shown, and hotel follows at 3 with
// rating or at 2 without it. The selling-points index is compared before these, because that tab
// can itself stand at 2 or 3. If nothing matches, all panels are hidden.
void CGridView::ShowPanelOfTab(int index)
{
    const bool rating = m_context.Program().m_bRatingTabShown;
    const bool hotel = m_context.Program().m_bHotelTabShown;
    wxWindow* shown = nullptr;
    if (index == 0)
        shown = m_pVacancyView;
    else if (index == 1)
        shown = m_pNewsView;
    else if (index == m_nUspTab && m_nUspTab >= 0)
        shown = m_pUspView;
    else if (index == 2 && rating)
        shown = m_pRatingView;
    else if ((index == 3 && rating && hotel) || (index == 2 && hotel && !rating))
        shown = m_pHotelView;
    for (wxWindow* view :
        std::initializer_list<wxWindow*>{m_pVacancyView, m_pNewsView, m_pRatingView, m_pHotelView, m_pUspView}) {
        if (view != nullptr && view != shown)
            view->Hide();
    }
    if (shown != nullptr) {
        // Sized again here, as the panel may have been made with a provisional place.
        shown->SetSize(PanelRect());
        shown->Show();
    }
    if (m_pTabBar != nullptr)
        m_pTabBar->Refresh();
}

LRESULT CGridView::OnMessage(UINT message, WPARAM wParam, LPARAM)
{
    // wParam carries the index of the newly selected tab.
    if (message == UM_TABCHANGED && m_pTabBar != nullptr)
        ShowPanelOfTab(static_cast<int>(wParam));
    return 0;
}

// Empties the rows of the current workspace's list. The result is true even when there is no host,
// workspace or list.
bool CGridView::ClearCurrentVacancyList()
{
    if (g_host != nullptr) {
        if (SPLITTER* workspace = g_host->GetCurrentWorkspace(); workspace != nullptr && workspace->pVakanzData)
            workspace->pVakanzData->RemoveAllRows();
    }
    return true;
}

// ---- market place

bool CGridView::CreateMarketPlaceView(int travelType)
{
    // The bit forbids the market place, so a set bit hides it, as does any travel type other than
    // 654.
    if ((SessionFeatures(m_context, 1) & kFeatureNoMarketPlace) || travelType != 654) {
        ShowMarketPlace(false);
        return false;
    }
    // The page is loaded once per view; later calls keep it and just return true.
    if (m_pMarketView == nullptr) {
        const wxSize client = GetClientSize();
        m_pMarketView = new CKLHtmlView(this);
        // Starts hidden, which ShowMarketPlace relies on: it acts only when IsShown differs from
        // the wanted state.
        m_pMarketView->Hide();
        m_pMarketView->SetSize(0, 0, client.x, 65);
        m_pMarketView->SetSilent(!IsDebugMode(m_context));
        m_pMarketView->EnableTitleCommands(kMarketPlaceCommandId);
        if (m_pOwnerBar != nullptr)
            m_pMarketView->SetOwner(m_pOwnerBar->GetSafeHwnd());
        // Given before Navigate, so that the page finds the dispatch object when its scripts
        // start.
        if (g_host != nullptr)
            m_pMarketView->SetExternalDispatch(g_host->GetPageDispatch());
        const CString session = m_context.Agent().SessionId();
        m_pMarketView->Navigate(WithSessionId(EndpointUrl(m_context, URLID_MARKETPLACE) + L"?", session));
        m_nFlags |= FlagMarketPlaceView;
    }
    return true;
}

void CGridView::ShowMarketPlace(bool show)
{
    if (m_pMarketView != nullptr && m_pMarketView->IsShown() != show) {
        // m_nHeaderY includes the market place's height, so OnPaint can draw the caption there
        // directly.
        m_nHeaderY = (show ? MarketPlaceHeight : 0) + CaptionTop();
        if (show) {
            m_nFlags |= FlagMarketPlaceShown;
            m_pMarketView->SetSize(0, 0, GetClientSize().x, MarketPlaceHeight);
            m_pMarketView->Show();
        } else {
            m_pMarketView->Hide();
            // The flag must be right before GridRectFor and LayoutButtons run below, as both take
            // the top of the strip from it.
            m_nFlags &= ~FlagMarketPlaceShown;
        }
        // The grid keeps its lower edge; the header strip moves with the market place.
        m_rcGrid = GridRectFor(GetClientSize());
        if (m_pGrid != nullptr)
            m_pGrid->SetSize(m_rcGrid);
        LayoutButtons(GetClientSize().x);
        Refresh();
    }
    // Done even when the visibility did not change.
    RedrawPanels();
}

void CGridView::RedrawPanels()
{
    for (wxWindow* view : std::initializer_list<wxWindow*>{
             m_pTabBar, m_pVacancyView, m_pNewsView, m_pRatingView, m_pHotelView, m_pUspView}) {
        if (view != nullptr) {
            view->Refresh();
            // Refresh only marks the window; Update paints it at once, without waiting for the
            // event loop.
            view->Update();
        }
    }
}

void CGridView::RequestMarketPlace(const CString& json)
{
    // Without a market place view the request is dropped.
    if (m_pMarketView != nullptr)
        m_pMarketView->CallJSVoidFunction(kPageRequestMarketPlace, json);
}
