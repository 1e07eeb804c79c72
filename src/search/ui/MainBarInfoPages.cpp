/*
 * Opens the web pages that accompany a search. A page request gathers the session, language and
 * season in InfoContext, usually takes a base address from DirectoryUrl, lets CInfoPageUrls put
 * the address together and shows it in a tab of a result view, in the shared information frame or
 * in the map popup. The pointers to those two frames belong to the bar, not to this class, whose
 * only state of its own is the last hotel code. The bar may have no frame around it, so the grids
 * and views are checked for null before use.
 */
#include "search/ui/MainBarInfoPages.h"

#include <wx/settings.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "application/SearchContext.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/TextHelpers.h"
#include "grids/HotelColumns.h"
#include "net/TextTests.h"
#include "net/UrlDirectory.h"
#include "platform/wx/WxConversions.h"
#include "search/DestinationRecord.h"
#include "search/SearchBarIds.h"
#include "search/SearchParamsBuilder.h"
#include "search/ui/OfferDlgBar.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/MyFrame.h"

namespace {

// Command contexts of the bar's pop-ups: the map, the hotel and region information.
constexpr int kMapContext = 1;
constexpr int kInformationContext = 7;
// UM_SHOWHOTELINFO's wParam that adds the hotels grid's current row.
constexpr WPARAM kAddHotelRowIds = 3;
// Client sizes in pixels; OnShowMap takes the second one for travel code 655.
const wxSize kMapSize(681, 423);
const wxSize kHolidayHomeMapSize(548, 406);

// Field `index` of a text separated by `separator`; "" past its end.
CString RecordFieldOf(const CString& text, int index, wchar_t separator)
{
    // RecordField splits at '|', so the other separator is turned into it on a copy first. A '|'
    // already in the text then separates fields too.
    CString record = text;
    record.Replace(separator, L'|');
    return RecordField(record, index);
}

void FlipButton(CVRColorButton* button)
{
    // The map button comes from a message parameter that may be 0, so null is accepted here and in
    // MapPosition.
    if (button == nullptr)
        return;
    button->FlipArrow();
    button->Refresh();
}

// Right-aligned under the button, its left edge not off the screen.
wxPoint MapPosition(const wxSize& size, const CVRColorButton* button)
{
    if (button == nullptr)
        return wxPoint(0, 0);
    const wxRect anchor = button->GetScreenRect();
    // wxRect's GetRight and GetBottom name the last pixel inside, hence the + 1. A button from x =
    // 700 with width 100 and a map 681 wide give 799 + 1 - 681 = 119; a button ending at 400 would
    // give a negative edge and is held at 0.
    return wxPoint(std::max(0, anchor.GetRight() + 1 - size.x), anchor.GetBottom() + 1);
}

}  // namespace

CMainBarInfoPages::CMainBarInfoPages(COfferDlgBar& bar)
    : m_bar(bar)
{ }

SInfoPageContext CMainBarInfoPages::InfoContext()
{
    // Filled anew for each page, so a change of travel type, session or dates is picked up by the
    // next address.
    SInfoPageContext context;
    context.travelCode = m_bar.State().strPort;
    const SAgentSession& agent = m_bar.Context().Agent();
    const CSessionContext& session = agent.m_session;
    context.version = m_bar.Context().Program().m_strVersion;
    context.kid = session.GetKid();
    context.kidText.Format(L"%u", static_cast<unsigned>(session.GetKid()));
    context.sessionId = agent.SessionId();
    context.agentParam = CString(session.GetAgentParam(true).c_str());
    context.userIdParam = CString(session.GetUserIdParam().c_str());
    context.agencyIdParams = CString(session.GetAgencyIdParams().c_str());
    CString language = m_bar.Context().Program().m_strLanguage;
    // Works on a local copy, as does MakeLower below, which changes its string in place: the
    // program's and the agent's own settings stay as they are.
    LanguageNameToCode(language, false);
    context.language = language;
    CString country = agent.m_strCountry;
    context.country = country.MakeLower();
    context.debug = (m_bar.Context().Switches().m_dwSwitches & Switch0::DebugMode) != 0;
    context.mapType = session.GetMapType();

    // The season of the offer shown first, else of the form's dates.
    CString topRowDate;
    // The date stays empty and the time 0 when there is no offers grid (kind 2), and GetSeason has
    // to do without a top row.
    std::int64_t topRowTime = 0;
    if (ISearchResultGrid* offers = m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetResultGrid(2) : nullptr)
        topRowDate = offers->GetTopRowInfo(topRowTime);
    std::time_t time = 0;
    // `time` goes into GetSeason and is read on the next line as the page's timestamp, so the two
    // lines must keep this order.
    context.season = m_bar.GetSeason(time, topRowDate, static_cast<std::time_t>(topRowTime));
    context.timestamp = static_cast<long long>(time);
    return context;
}

CString CMainBarInfoPages::DirectoryUrl(int id) const
{
    CString url;
    CUrlDirectory::Instance().GetUrl(
        id, url, m_bar.Context().Agent().m_strCountry, m_bar.Context().Program().m_strLanguage);
    return url;
}

ISearchGridView* CMainBarInfoPages::HotelsView() const
{
    return m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetResultGridView(1, true) : nullptr;
}

void CMainBarInfoPages::ShowHotelInfo(const CString& productCode)
{
    // Travel code 652 has no hotel page here. The comparison keeps repeated calls for one hotel
    // from loading its page again.
    if (m_bar.State().strPort == L"652" || productCode == m_lastHotelInfoCode)
        return;
    // Set before the view is looked up, so LastHotelInfoCode names the last code asked for, even
    // if there was no view to show it.
    m_lastHotelInfoCode = productCode;
    ISearchGridView* view = HotelsView();
    ISearchResultGrid* hotels = m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetResultGrid(1) : nullptr;
    if (view == nullptr || hotels == nullptr)
        return;
    const CString rowParams = hotels->GetHotelRowParams();
    CString giataParams;
    hotels->AppendGiataParams(giataParams);
    view->ShowHotelInfo(
        CInfoPageUrls(InfoContext()).HotelInfo(DirectoryUrl(URLID_PAGES_INFO), productCode, rowParams, giataParams));
}

CMyFrame* CMainBarInfoPages::PrepareInformationFrame(UINT titleId, ISearchBarFrame::EPopupPlacement which)
{
    // A reference to the bar's own pointer: assigning `frame` below stores the new frame in the
    // bar, and &frame is the address of that member, which is still valid after this method
    // returns.
    CMyFrame*& frame = m_bar.InformationFrame();
    CPopupPlacement* placement = m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetPopupPlacement(which) : nullptr;
    const wxString title = ToWx(LoadAppText(titleId));
    if (frame == nullptr) {
        // Used as it stands only if the bar's frame offers no stored placement.
        wxRect area(100, 100, 795, 750);
        if (placement != nullptr) {
            RECT rect{};
            placement->GetValidRect(rect);
            // From edges to position and size: left 100, top 50, right 900, bottom 650 become 800
            // x 600 at (100, 50).
            area = wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        }
        frame = new CMyFrame(0, m_bar.GetSafeHwnd(), title, area);
        frame->SetOwnerReference(&frame);
        frame->SetCommandTarget(m_bar.GetSafeHwnd(), kInformationContext);
        frame->SetCommandContext(kInformationContext);
        CMyFrame* made = frame;
        // Captures the frame itself, not the bar's pointer, which can change later. Keys other
        // than Escape are skipped so that they still reach the page.
        made->Bind(wxEVT_CHAR_HOOK, [made](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE)
                made->Close();
            else
                event.Skip();
        });
    }
    // From here on for a reused frame too: hotel and region pages share it, so title and placement
    // still belong to the page shown before. An iconized frame has to be restored before it can
    // come to the front.
    frame->SetTitle(title);
    if (frame->IsIconized())
        frame->Iconize(false);
    frame->Raise();
    frame->SetPlacement(placement);
    return frame;
}

void CMainBarInfoPages::OpenInInformationFrame(CMyFrame* frame, const CString& url)
{
    WriteApplicationDetailLog(L"klveq.log", CInfoPageUrls::LogText(url), false, false);
    frame->Navigate(url);
    frame->Show();
    // Show does nothing for a frame that is already visible, so a reused one is brought forward
    // separately.
    frame->Raise();
    frame->SetFocus();
}

LRESULT CMainBarInfoPages::OnShowHotelPopup(WPARAM wParam, LPARAM lParam)
{
    CMyFrame* frame = PrepareInformationFrame(
        CInfoPageUrls::HotelPopupTitleId(m_bar.State().strPort), ISearchBarFrame::EPopupPlacement::HotelInfo);
    if (frame == nullptr)
        return 0;
    // lParam is 0 or points to a string of the sender, which must still exist while the message is
    // handled. The copy makes the rest independent of it.
    const CString extra = lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString();
    SHotelRowIds ids;
    const SHotelRowIds* row = nullptr;
    ISearchResultGrid* hotels = m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetResultGrid(1) : nullptr;
    if (wParam == kAddHotelRowIds && hotels != nullptr) {
        const CString key = hotels->GetCurrentRowCell(HotelCol::Key);
        // `iff` takes the whole key, `crsCode` just the third part: "123;ABC;45/6" gives "45/6"
        // and then "45_6". Without the row flag or a hotels grid `row` stays null and the address
        // is built without row ids.
        ids.iff = key;
        // A holiday home's key is "IFF;operator;object code"; the page reads '/' as '_'.
        ids.crsCode = RecordFieldOf(key, 2, L';');
        ids.crsCode.Replace(L"/", L"_");
        ids.countryRef = hotels->GetCurrentRowCell(HotelCol::RegionRef);
        row = &ids;
    }
    OpenInInformationFrame(frame, CInfoPageUrls(InfoContext()).HotelPopup(DirectoryUrl(URLID_VEQ), extra, row));
    return 0;
}

LRESULT CMainBarInfoPages::OnShowRegionPopup(LPARAM lParam)
{
    CMyFrame* frame = PrepareInformationFrame(IDS_REGION_INFO, ISearchBarFrame::EPopupPlacement::RegionInfo);
    if (frame == nullptr)
        return 0;
    // The same contract as for the hotel popup: 0 for no parameters, else a string that lives
    // through the call.
    const CString params = lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString();
    OpenInInformationFrame(frame, CInfoPageUrls(InfoContext()).RegionPopup(DirectoryUrl(URLID_VEQ), params));
    return 0;
}

LRESULT CMainBarInfoPages::OnShowMap(WPARAM wParam, LPARAM lParam)
{
    // wParam is the kind of the grid, lParam its map button or 0. A map open for the same grid is
    // closed, one open for another grid is moved and reloaded, and without one a new frame is
    // made. The button's arrow flips on each of these ways.
    const int kind = static_cast<int>(wParam);
    auto* button = reinterpret_cast<CVRColorButton*>(lParam);
    CMyFrame* map = m_bar.GetMapPopup();
    if (map != nullptr && map->GetGridKind() == kind) {
        // The same grid's button again: the map goes.
        m_bar.SetMapPopup(nullptr, kind);
        // The bar forgets the map first, so nothing that runs during the closing finds it there.
        // The argument true means the close cannot be vetoed.
        map->Close(true);
        FlipButton(button);
        return 0;
    }
    const bool homes = m_bar.State().strPort == L"655";
    const wxSize client = homes ? kHolidayHomeMapSize : kMapSize;
    wxRect placed;
    if (map != nullptr) {
        map->Hide();
        // The map still carries the kind of the grid it was opened for; read it before SetGridKind
        // below overwrites it, or the wrong view would reset its button.
        if (ISearchGridView* previous =
                m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetResultGridView(map->GetGridKind(), false) : nullptr)
            previous->ResetMapButton();
        placed = wxRect(MapPosition(client, button), client);
        map->SetSize(placed);
    } else {
        map = new CMyFrame(0, m_bar.GetSafeHwnd(), wxEmptyString, wxRect(0, 0, client.x, client.y),
            wxGetTopLevelParent(&m_bar), wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
        // An undecorated popup: its client area is the whole frame.
        wxPoint position = MapPosition(client, button);
        // GetMetric answers -1 for a metric the platform does not know; that counts as no caption.
        const int caption = std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, map));
        const int limit = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y, map) - caption;
        // Keeps the map's lower edge on the screen. With a limit of 1057 and the map at y = 700,
        // 700 + 423 is too far down, so y becomes 1057 - 1 - 423 = 633. An unknown screen height
        // makes the limit negative and skips the step.
        if (limit > 0 && position.y + client.y > limit)
            position.y = limit - 1 - client.y;
        placed = wxRect(position, client);
        map->SetSize(placed);
        map->SetCommandTarget(m_bar.GetSafeHwnd(), kMapContext);
        map->SetCommandContext(kMapContext);
    }
    FlipButton(button);
    map->SetGridKind(kind);
    m_bar.SetMapPopup(map, kind);

    // The place fields keep these defaults when there is no hotels grid.
    SMapTarget target{m_bar.State().strSelectedHotel, m_bar.State().strCountryRef, {}, 0};
    if (ISearchResultGrid* hotels = m_bar.GetFrame() != nullptr ? m_bar.GetFrame()->GetResultGrid(1) : nullptr) {
        target.placeList = hotels->GetPlaceIffList();
        target.placeIff = hotels->GetSelectedPlaceIff();
    }
    const CString base = DirectoryUrl(homes ? URLID_KARTE_FEWO : URLID_KARTE);
    map->Navigate(CInfoPageUrls(InfoContext()).Map(base, target));
    map->Show();
    // A hidden frame may not take its new place before it is shown again.
    map->SetSize(placed);
    map->Raise();
    return 0;
}

void CMainBarInfoPages::ShowNews(const CString& url)
{
    ISearchGridView* view = HotelsView();
    if (view == nullptr)
        return;
    // An empty address stands for the general news page of the directory.
    view->ShowNewsTab(url.IsEmpty() ? CInfoPageUrls(InfoContext()).News(DirectoryUrl(URLID_PAGES_INFO)) : url);
}

void CMainBarInfoPages::ShowSearchNews(const CString& url, int flag)
{
    // Flag 0 means nothing to show. An empty address falls back to the general news; any other is
    // completed with the fields of the form.
    if (flag == 0)
        return;
    if (url.IsEmpty()) {
        ShowNews(CString());
        return;
    }
    SSearchNewsFields fields;
    fields.params = m_bar.GetParams(-1, 1);
    // These two texts are results of GetParams that carry no parameters, so there is no search to
    // show news for.
    if (fields.params == L"-1" || fields.params == L"-2")
        return;
    const CSearchForm& form = m_bar.ReadForm();
    fields.departureDate = form.GetText(BarId::DateHin);
    fields.returnDate = form.GetText(BarId::DateRue);
    // wcstol reads the leading digits: "7-14" gives 7, an empty or unreadable field gives 0.
    fields.duration = static_cast<int>(std::wcstol(form.GetText(BarId::Duration).GetString(), nullptr, 10));
    fields.departureAirports = form.GetText(BarId::DepartureAirports);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const std::optional<CString> news = CInfoPageUrls(InfoContext()).SearchNews(url, fields, today);
    if (!news)
        return;  // a date the agent typed cannot be read: no page rather than a wrong one
    if (ISearchGridView* view = HotelsView())
        view->ShowNewsTab(*news);
}

void CMainBarInfoPages::OpenHotelSearchPage()
{
    if (m_bar.GetFrame() != nullptr)
        m_bar.GetFrame()->ShowInStartTab(CInfoPageUrls(InfoContext()).HotelSearch(DirectoryUrl(URLID_VTS)));
}
