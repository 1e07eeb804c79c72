/*
 * Turns offer messages of a search bar into web pages and windows: vacancy and multi-vacancy
 * pages, a workspace tab, link and start pop-up pages, the image clip, the price calculation and
 * the kill rules. A handler typically reads its data through a pointer in the message parameters,
 * builds an address from session, URL directory and bar state, and navigates a frame to it. Both
 * vacancy handlers set the multi-vacancy flag first and then go through the bar's OnBa. The
 * booking, information and image clip frames are held in the bar's own pointers, so later calls
 * can find them again.
 */
#include "search/ui/BarOfferPages.h"

#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <json/value.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "common/RequestService.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "export/CrsExportHub.h"
#include "export/IrisPlusPage.h"
#include "export/ExportLogRequest.h"
#include "grids/OfferHandOver.h"
#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"
#include "net/SslConnection.h"
#include "net/TextTests.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/BarDateRules.h"
#include "search/BarFormValues.h"
#include "search/BarPageUrls.h"
#include "search/SearchBarFrameRules.h"
#include "search/SearchBarIds.h"
#include "search/SearchChain.h"
#include "search/TravelTypeDisplayFlags.h"
#include "search/TravelTypeRow.h"
#include "search/ui/OfferDlgBarBase.h"
#include "search/ui/BarOfferDialogs.h"
#include "search/ui/DreamReader.h"
#include "search/ui/FlightBarTemplates.h"
#include "search/ui/OfferFollowUps.h"
#include "search/ui/PageCommandDispatcher.h"
#include "shell/ui/LinkButton.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/MyFrame.h"
#include "shell/ui/WxPopupPlacement.h"

namespace {

// Page commands of the booking page, the image clip and the start pop-up.
constexpr int kBookingContext = 2;
constexpr int kImageClipContext = 6;
// UM_SHOWWEBPAGE: a link of the desk application, the start pop-up of the login.
constexpr WPARAM kLinkPage = 9;
constexpr WPARAM kStartPopupPage = 10;
constexpr UINT kOpenBookingMaskCommand = 32773;  // "&Buchungsmaske"
constexpr int kImageClipWidth = 470;
constexpr int kImageClipHeight = 410;

// Collects the session values the page addresses share, copied at the moment of the call. The
// debug flag is a parameter because callers differ: the booking page and the image clip pass the
// bar's debug switch, the price calculation and the kill rules always pass false.
CBarPageUrls::SSession PageSession(const ISearchContext& app, bool debug)
{
    const SAgentSession& agent = app.Agent();
    CBarPageUrls::SSession session;
    session.country = agent.m_strCountry;
    session.sessionId = agent.SessionId();
    session.kid = agent.m_session.GetKid();
    session.subAgency = agent.m_session.GetSubAgencyId();
    session.agencyName = agent.m_strAgencyName;
    session.userName = agent.m_strUserName;
    session.terminal = agent.m_strTerminal;
    session.version = app.Program().m_strVersion;
    session.currency = app.CurrencyCode(true);
    session.exchangeRatio = agent.m_session.GetExchangeRatio();
    session.debug = debug;
    return session;
}

// Looks up a directory address for the agent's country and the program's language. The result
// stays empty when the directory writes nothing into it.
CString DirectoryUrl(const ISearchContext& app, int id)
{
    CString url;
    CUrlDirectory::Instance().GetUrl(id, url, app.Agent().m_strCountry, app.Program().m_strLanguage);
    return url;
}

// The address without its query: what a log line may show of a page (the query holds the
// session id).
CString WithoutQuery(const CString& url)
{
    // "page?sid=5" gives "page"; an address without a question mark comes back whole.
    const int question = url.Find(L'?');
    return question >= 0 ? url.Left(question) : url;
}

// A RECT stores its edges and a wxRect its size, so left 100 and right 900 become x 100 and width
// 800.
wxRect ToWxRect(const RECT& rect)
{
    return wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

CBarOfferPages::CBarOfferPages(COfferDlgBarBase& bar)
    : m_bar(bar)
{ }

// Opens the vacancy page for one offer. Only the front part of the address is built here, from two
// directory addresses, the ini settings and the travel type text; the hand-over supplies operator,
// hotel code and offer. The result is 0 whether or not a page was opened.
LRESULT CBarOfferPages::GetVacancyUrl(WPARAM, LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    // The multi-vacancy page is asked for by its own message; this one opens a single offer.
    m_bar.Context().SetMultiVacancyPage(false);
    // A reference into the message payload, not a copy: the offer passed on below by address lives
    // there, so the payload has to stay valid until OnBa returns.
    SOfferHandOver& handOver = CMessagePayload::Get<SOfferHandOver>(lParam);
    CBarPageUrls::SVacancyPrefix prefix;
    prefix.country = m_bar.Context().Agent().m_strCountry;
    prefix.vacancyUrl = DirectoryUrl(m_bar.Context(), URLID_VAKANZ);
    prefix.klxmlUrl = DirectoryUrl(m_bar.Context(), URLID_VAKANZ_OVER_KLXML);
    ReadIniValue(IniFolderData, L"vr.ini", L"xml_modus=", prefix.xmlModus, false);
    ReadXmlTarget(prefix.xmlTarget);
    prefix.portText = m_bar.GetPortText();
    CString url = CBarPageUrls::VacancyPrefix(prefix);
    m_bar.OnBa(url, handOver.tourOperator, handOver.hotelCode, &handOver.offer);
    // OnBa clears this itself only when it reaches its end. Its early returns leave the grid set,
    // and without this line the next, unrelated request would report to it.
    m_nextRequestingGrid = nullptr;
    return 0;
}

LRESULT CBarOfferPages::OpenMultiVacancy(WPARAM, LPARAM lParam)
{
    // The address ends in the question mark that opens its query, so parameters can follow
    // directly.
    CString url = DirectoryUrl(m_bar.Context(), URLID_MULTIVAKANZ) + L"?";
    // The booking frame treats the page it opens next as the multi-vacancy page.
    m_bar.Context().SetMultiVacancyPage(true);
    if (lParam == 0) {
        m_bar.OnBa(url, CString(), CString(), nullptr);
        return 0;
    }
    SOfferHandOver& handOver = CMessagePayload::Get<SOfferHandOver>(lParam);
    m_bar.OnBa(url, handOver.tourOperator, handOver.hotelCode, &handOver.offer);
    m_nextRequestingGrid = nullptr;
    return 0;
}

// Opens the page as a tab of the main frame, so without a frame there is nothing to do. The offer
// parameters are optional: with lParam 0 the page is opened with the bar's search parameters
// alone.
LRESULT CBarOfferPages::OnIrisPlusPage(LPARAM lParam)
{
    if (m_bar.GetFrame() == nullptr)
        return 0;
    const SAgentSession& agent = m_bar.Context().Agent();
    SIrisPlusPageInput input;
    input.serverBase = m_bar.Context().Program().m_strServerRoot;
    // Ensures exactly one added slash when the root lacks it: "root" becomes "root/", "root/"
    // stays. An empty root stays empty rather than turning into a bare "/".
    if (!input.serverBase.IsEmpty() && input.serverBase.Right(1) != L"/")
        input.serverBase += L"/";
    input.version = m_bar.Context().Program().m_strVersion;
    input.kid = agent.m_session.GetKid();
    input.travelTypeCode = m_bar.GetPortText();
    input.country = agent.m_strCountry;
    input.sessionId = agent.SessionId();
    input.regionKey = m_bar.State().strSelectedRegion;
    input.hotelKey = m_bar.State().strSelectedHotel;
    if (lParam != 0)
        input.offerParams = *reinterpret_cast<const CString*>(lParam);
    input.barParams = m_bar.GetParams(-1, 0, CString());
    input.subAgencyId = static_cast<int>(agent.m_session.GetSubAgencyId());
    input.debug = m_bar.IsDebugSwitchSet();
    m_bar.GetFrame()->OpenWorkspaceTab(
        CIrisPlusPage::Url(input), CIrisPlusPage::kTabLabel, CIrisPlusPage::kWorkspaceFlags, TRUE);
    return 0;
}

// Returns the booking frame, reusing the one the bar already holds, restored if it was minimized,
// or creating a new one. A new frame is shown at once only if visible is set; a reused one is
// shown by OnBa after the page was opened.
CMyFrame* CBarOfferPages::PrepareBookingFrame(bool visible)
{
    CPopupPlacement* placement = m_bar.GetFrame() != nullptr
        ? m_bar.GetFrame()->GetPopupPlacement(ISearchBarFrame::EPopupPlacement::Vacancy)
        : nullptr;
    if (m_bar.BookingRequestFrame() != nullptr) {
        if (m_bar.BookingRequestFrame()->IsIconized())
            m_bar.BookingRequestFrame()->Restore();
        m_bar.BookingRequestFrame()->SetPlacement(placement);
        return m_bar.BookingRequestFrame();
    }
    // Fallback for a bar without a stored placement.
    wxRect rect(0, 0, 800, 600);
    if (placement != nullptr) {
        // The reset has to come before GetValidRect, so that the rectangle read next is based on
        // the default size and not on the size of an earlier window.
        placement->ResetToDefaultSize();
        RECT valid{};
        placement->GetValidRect(valid);
        rect = ToWxRect(valid);
    }
    auto* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), ToWx(LoadAppText(IDS_BOOKING_REQUEST_TITLE)), rect);
    frame->SetOwnerReference(&m_bar.BookingRequestFrame());
    m_bar.BookingRequestFrame() = frame;
    if ((m_bar.Context().Switches().m_dwSwitches2 & Switch1::WaitForHtmlLoaded) != 0)
        frame->EnableTransferButton(FALSE);
    if (visible)
        frame->Show();
    return frame;
}

// Opens the booking page for an offer, or hands the offer to the agent's reservation system. The
// url is both input and output: it comes in as the address prefix and leaves as the complete page
// address. TRUE means only that the offer went to the reservation system; FALSE is returned for
// the failures and also after a page was opened.
BOOL CBarOfferPages::OnBa(CString& url, const CString& tourOperator, const CString& second, const CSelectedOffer* offer)
{
    if (offer == nullptr) {
        WriteApplicationLog(L"OnBa invalid Parameter");
        return FALSE;
    }
    CString bookingParams = offer->GetBookingParams();
    const CSessionContext& session = m_bar.Context().Agent().m_session;

    // A mask tour operator's offer goes straight to the agent's reservation system.
    if (session.IsMaskTourOperator(tourOperator.GetString())) {
        const int exportType =
            CBarPageUrls::MaskOperatorExportType(session.GetReservationSystems(), session.GetBookingSystems());
        // A negative type means that no export fits the agent's systems; the offer then takes the
        // normal way through the booking page.
        if (exportType >= 0) {
            // SendMessage returns only after the bar has handled the request, so the pointer to
            // the local text stays valid. A posted message would arrive after the text is gone.
            SendMessage(m_bar.GetSafeHwnd(), UM_CRSEXPORTREQUEST, static_cast<WPARAM>(exportType),
                reinterpret_cast<LPARAM>(&bookingParams));
            return TRUE;
        }
    }

    // Recorded before the page is opened. A bar without a frame counts as a customer tab.
    m_bar.Context().SetVacancySource(m_bar.GetFrame() != nullptr && m_bar.GetFrame()->IsMarketplaceWorkspace()
            ? EVacancySource::Marketplace
            : EVacancySource::CustomerTab);
    // In the French market the page checks in the background unless the agent wants to see it.
    const bool visible = m_bar.Context().Agent().m_strCountry != L"FR" ||
        (m_bar.Context().Switches().m_dwSwitches2 & Switch1::AlwaysShowVacancy) != 0;

    // Read before the frame is prepared, so that a refusal neither creates a booking window nor
    // changes an open one. The text "-1" is the refusal: the user gets the message about changed
    // persons and no page is opened.
    const CString params = m_bar.GetParams(-1, 0, CString());
    if (params == L"-1") {
        m_bar.ShowBarMessage(IDS_BOOKING_REQUEST_PERSONS_CHANGED);
        return FALSE;
    }
    CMyFrame* frame = PrepareBookingFrame(visible);
    if (frame == nullptr) {
        WriteApplicationLog(L"OnBa new Wnd failed");
        return FALSE;
    }

    CBarPageUrls::SBooking booking;
    booking.prefix = url;
    booking.portText = m_bar.GetPortText();
    // The field counts only while it is shown. Its label is the starting value, and a text control
    // replaces it with what was typed; surrounding blanks are trimmed before it enters the
    // address.
    if (const wxWindow* kidField = m_bar.FindWindow(BarId::KidManipulation);
        kidField != nullptr && kidField->IsShown()) {
        booking.kidField = FromWx(kidField->GetLabel());
        if (const auto* edit = dynamic_cast<const wxTextCtrl*>(kidField))
            booking.kidField = FromWx(edit->GetValue());
        booking.kidField.Trim();
    }
    booking.regionKey = m_bar.State().strSelectedRegion;
    booking.hotelKey = m_bar.State().strSelectedHotel;
    booking.params = params;
    booking.agentParam = CString(session.GetAgentParam(true).c_str());
    booking.bookingParams = bookingParams;
    if (m_bar.Context().Agent().m_strCountry == L"GB")
        GetVRIniValue(booking.ukConnect, L"uk_connect=");
    url = CBarPageUrls::BookingPage(PageSession(m_bar.Context(), m_bar.IsDebugSwitchSet()), booking);

    frame->SetOfferContext(tourOperator, second, m_bar.State().nPort);
    frame->SetCommandContext(kBookingContext);
    frame->SetOfferParams(bookingParams);
    frame->OpenOffer(offer->m_offer, url, offer->m_strBookingId);
    WriteApplicationLog(L"OnBa: " + WithoutQuery(url) + L" Angebot " + offer->m_strBookingId, false, false);

    // The offers grid hears the page's vacancy status and its cross comparisons.
    if (m_bar.GetFrame() != nullptr) {
        // A grid named in advance for this request wins; otherwise the frame's result grid 2 is
        // taken. The same grid is given to the bar for comparisons, so both always point to one
        // grid.
        m_requestingGrid = m_nextRequestingGrid != nullptr ? m_nextRequestingGrid : m_bar.GetFrame()->GetResultGrid(2);
        m_bar.SetComparisonGrid(m_requestingGrid);
    }
    // The advance choice holds for one opening only.
    m_nextRequestingGrid = nullptr;
    if (visible) {
        frame->Show();
        frame->Raise();
    }
    return FALSE;
}

// Opens the booking mask first and then delivers the content in one of two ways. A text in lParam
// goes out as an export request; otherwise a text in wParam goes to the mask through the shared
// answer buffer. If both are set, lParam wins and wParam is ignored.
LRESULT CBarOfferPages::OnBookingHandOver(WPARAM wParam, LPARAM lParam)
{
    // The customer data is copied before the mask is opened; for the country GB this step is left
    // out.
    if (m_bar.GetFrame() != nullptr) {
        if (m_bar.Context().Agent().m_strCountry != L"GB")
            m_bar.GetFrame()->CopyCustomerToBookingMaskTab();
    }
    // The main window's own command: it opens the mask only for agents allowed to use it.
    if (m_bar.MainWindowTarget() != nullptr)
        SendMessage(m_bar.MainWindowTarget(), WM_COMMAND, kOpenBookingMaskCommand, 0);
    // The text is stored in the bar before the request is posted, because the post carries just a
    // number and is handled after this method has returned.
    if (lParam != 0) {
        // The export request that names no text takes the bar's export offer text.
        m_bar.SetExportOfferText(*reinterpret_cast<const CString*>(lParam));
        PostMessage(m_bar.GetSafeHwnd(), UM_CRSEXPORTREQUEST, 100, 0);
    } else if (wParam != 0) {
        // No worker may write the answer buffer while it takes the hand-over.
        RequestThreadData(nullptr, false, false);
        g_strResponse = *reinterpret_cast<const CString*>(wParam);
        // The text is in the answer buffer now; the sender's string may be gone when the post
        // arrives, so the post carries no pointer to it.
        // The car joins the package the mask may hold already.
        if (m_bar.MainWindowTarget() != nullptr)
            PostMessage(m_bar.MainWindowTarget(), UM_OFFERTOBOOKINGMASK, REQUESTDATA_COMPLETE, kHandOverJoinsPackage);
    }
    return 0;
}

// The type behind lParam depends on wParam: a CString address for a link, a StartPopupInfo for the
// start pop-up. Other wParam values are turned away before the cast, and a new page kind needs its
// own branch here, or its data would be read as a StartPopupInfo.
LRESULT CBarOfferPages::OnShowWebPage(WPARAM wParam, LPARAM lParam)
{
    if ((wParam != kLinkPage && wParam != kStartPopupPage) || lParam == 0)
        return 0;
    // Any open information frame is closed first, including one that shows a price calculation,
    // since both use the same pointer. This method therefore always builds a new frame, unlike
    // OnShowPriceCalc, which reuses it.
    COfferDlgBarBase::CloseAndForget(m_bar.InformationFrame());
    CPopupPlacement* placement = m_bar.GetFrame() != nullptr
        ? m_bar.GetFrame()->GetPopupPlacement(ISearchBarFrame::EPopupPlacement::Web)
        : nullptr;
    wxRect rect(0, 0, 800, 600);
    if (placement != nullptr) {
        RECT valid{};
        placement->GetValidRect(valid);
        rect = ToWxRect(valid);
    }
    auto* frame = new CMyFrame(0, nullptr, wxEmptyString, rect);
    frame->SetOwnerReference(&m_bar.InformationFrame());
    m_bar.InformationFrame() = frame;
    frame->SetPlacement(placement);

    CString url;
    if (wParam == kLinkPage) {
        frame->SetTitle(wxS("KL-Velmora2"));
        url = *reinterpret_cast<const CString*>(lParam);
    } else {
        const auto& popup = *reinterpret_cast<const StartPopupInfo*>(lParam);
        frame->SetTitle(ToWx(CString(popup.title.c_str())));
        url = CString(popup.url.c_str());
        // The pop-up brings its own size. It is set on the placement, not on the frame, and
        // reaches the frame through ApplyPlacement below.
        if (placement != nullptr) {
            placement->SetWidth(static_cast<int>(popup.width));
            placement->SetHeight(static_cast<int>(popup.height));
        }
        // Only a pop-up with a transfer level other than 0 gets the bar as the target of its
        // commands.
        if (popup.transferLevel != 0)
            frame->SetCommandTarget(m_bar.GetSafeHwnd(), popup.transferLevel);
    }
    // Centring comes after the width and height were set, so that it works with the final size;
    // the frame was created with the earlier rectangle and is moved only now.
    if (placement != nullptr) {
        placement->CenterOnMonitor();
        ApplyPlacement(*placement, frame);
    }
    frame->Navigate(url);
    frame->Show();
    frame->Raise();
    return 0;
}

// Shows the clip in a small frame that floats above the bar and has no taskbar entry. A missing
// parameter text gives -1 here, where the other handlers return 0.
LRESULT CBarOfferPages::OnShowImageClip(WPARAM wParam)
{
    if (wParam == 0)
        return -1;
    const CString& clipParams = *reinterpret_cast<const CString*>(wParam);
    const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - wxSystemSettings::GetMetric(wxSYS_CAPTION_Y);
    // Centred on the screen less one caption height. On 1920 x 1080 with a caption of 23, left is
    // (1920 - 470) / 2 = 725 and top is (1057 - 410) / 2 = 323, rounded down.
    const wxRect rect(
        (screenWidth - kImageClipWidth) / 2, (screenHeight - kImageClipHeight) / 2, kImageClipWidth, kImageClipHeight);
    const CString url = CBarPageUrls::ImageClip(PageSession(m_bar.Context(), m_bar.IsDebugSwitchSet()),
        DirectoryUrl(m_bar.Context(), URLID_PAGES_POPUP), m_bar.GetPortText(),
        CString(m_bar.Context().Agent().m_session.GetAgentParam(true).c_str()), clipParams);
    // An open clip window gets only the size again, not the position, so it stays where the user
    // moved it.
    if (m_bar.ImageClipFrame() != nullptr) {
        m_bar.ImageClipFrame()->SetSize(rect.GetSize());
    } else {
        m_bar.ImageClipFrame() = new CMyFrame(0, m_bar.GetSafeHwnd(), wxEmptyString, rect, &m_bar,
            wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
        m_bar.ImageClipFrame()->SetOwnerReference(&m_bar.ImageClipFrame());
        m_bar.ImageClipFrame()->SetCommandContext(kImageClipContext);
    }
    m_bar.ImageClipFrame()->Navigate(url);
    m_bar.ImageClipFrame()->Show();
    m_bar.ImageClipFrame()->Raise();
    return 0;
}

// Shows the price calculation in the information frame, which it shares with OnShowWebPage. An
// open frame is taken over with new size and title, and its former page is replaced.
LRESULT CBarOfferPages::OnShowPriceCalc(LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    const CString& offerParams = *reinterpret_cast<const CString*>(lParam);
    const wxString title = ToWx(LoadAppText(IDS_PRICE_CALCULATION_TITLE));
    if (m_bar.InformationFrame() != nullptr) {
        m_bar.InformationFrame()->SetSize(wxSize(800, 600));
        m_bar.InformationFrame()->SetTitle(title);
        if (m_bar.InformationFrame()->IsIconized())
            m_bar.InformationFrame()->Restore();
    } else {
        m_bar.InformationFrame() = new CMyFrame(0, m_bar.GetSafeHwnd(), title, wxRect(0, 0, 800, 600));
        m_bar.InformationFrame()->SetOwnerReference(&m_bar.InformationFrame());
    }
    // A frame taken over from OnShowWebPage still has the web placement; the fixed size used here
    // does not belong to it.
    m_bar.InformationFrame()->SetPlacement(nullptr);
    const CString url = CBarPageUrls::PriceCalculation(PageSession(m_bar.Context(), false),
        DirectoryUrl(m_bar.Context(), URLID_PAGES_POPUP), m_bar.GetPortText(), m_bar.GetPersonsParam(L"&persons=", 1),
        offerParams);
    m_bar.InformationFrame()->Navigate(url);
    m_bar.InformationFrame()->Show();
    m_bar.InformationFrame()->Raise();
    return 0;
}

// Builds the search parameter string for the kill rules and passes it to the application's dialog
// runner. The runner is optional: without one the request is only logged, and the result is 0 in
// either case.
LRESULT CBarOfferPages::OnOpenKillRules(LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    const CString params = CBarPageUrls::KillRules(PageSession(m_bar.Context(), false),
        m_bar.Context().Program().m_strSearchUrl, m_bar.GetPortText(), *reinterpret_cast<const CString*>(lParam),
        m_bar.State().strSelectedRegion, m_bar.State().strSelectedHotel, m_bar.GetPersonsParam(L"&personen=", 0));
    if (IBarOfferDialogs* dialogs = m_bar.GetOfferDialogs())
        dialogs->RunKillRules(m_bar, params);
    else
        WriteApplicationLog(L"OpenKillRules: kein Dialog für die Regeln vorhanden", false, false);
    return 0;
}
