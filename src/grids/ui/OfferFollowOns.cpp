/*
 * Turns the current row of the offers grid into follow-up requests: a JSON question for the hotels
 * view, two tabs opened by messages to the main window, and a text for the clipboard. The grid
 * supplies the row, and its owner bar, where there is one, the travellers. The last rental-car
 * range is kept between calls and compared with the new one before a tab opens; Clear forgets it
 * together with the transfer link.
 */
#include "grids/ui/OfferFollowOns.h"

#include <ctime>
#include <filesystem>

#include "application/GridsContext.h"
#include "common/ApplicationLog.h"
#include "common/AppPaths.h"
#include "common/AtomicFile.h"
#include "common/SecretMasking.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/OfferPageLinks.h"
#include "grids/ResultPageRequest.h"
#include "grids/SelectedOffer.h"
#include "grids/UspRequest.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView3.h"
#include "net/SessionIdParameter.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "platform/WindowMessages.h"
#include "search/ui/OfferDlgBar.h"

using namespace OfferCol;

namespace {

constexpr const wchar_t* kTransferOnlyFile = L"VTO_TransOnly.ini";

// Text without a leading number gives 0.
std::int64_t ToInt64(const CString& text)
{
    return static_cast<std::int64_t>(std::wcstoll(text.GetString(), nullptr, 10));
}

}  // namespace

COfferFollowOns::COfferFollowOns(CGridView3& grid)
    : m_grid(grid)
    , m_context(grid.Context())
{ }

// The last USP text and the transfer partner's address stay, as they are not part of what is
// forgotten here.
void COfferFollowOns::Clear()
{
    m_rentalRange.Empty();
    m_rentalDestination.Empty();
    m_transferLink.Empty();
    m_transferTitle.Empty();
}

CString COfferFollowOns::BuildUspText() const
{
    const int type = m_grid.Port();
    const int row = m_grid.m_nCurrentRow;
    // Row 0 is the header, so a current row below 1 means that no offer is chosen.
    if ((type != TravelType::Package && type != TravelType::HotelOnly) || row < 1 || row > m_grid.Model().GetRowCount())
        return {};
    auto cell = [&](int col) { return m_grid.Model().GetValue(row, col); };
    SUspRequest request;
    request.tourOperator = cell(OperatorSent);
    request.travelType = cell(TravelTypeCode);
    request.programType = cell(ProgramType);
    request.departureAirport = cell(From);
    request.hotelCode = cell(HotelCode);
    request.bookingCode = cell(BookingCode);
    request.duration = cell(Days);
    // The row holds the departure in seconds; the request wants a local calendar date such as
    // 2024-07-15.
    request.travelDate = LocalDateText(ToInt64(cell(DepartureSeconds)), L"%Y-%m-%d");
    request.bookingDate = LocalDateText(static_cast<std::int64_t>(std::time(nullptr)), L"%Y-%m-%d");
    request.productType = type == TravelType::Package ? L"Package" : L"HotelOnly";
    // The airport chosen in the search bar counts only when a hotels grid exists beside this one;
    // otherwise the row's own destination is sent.
    if (m_grid.m_pOwnerBar != nullptr && m_grid.OtherGrid(GridKind::Hotels) != nullptr)
        request.destination = m_grid.m_pOwnerBar->GetSelectedDestinationAirport();
    else
        request.destination = cell(To);
    request.lcfilter = cell(ServiceFlags);
    request.zfilter = cell(RoomBits);
    // Needs both the agent's feature bit and a grid that is not the marketplace.
    request.allowPriceViews =
        (m_context.Agent().m_session.GetFeatures2() & Feature1::ProductComparison) != 0 && !m_grid.IsMarketplace();
    return BuildUspRequestJson(request);
}

void COfferFollowOns::RequestUsp()
{
    const CString text = BuildUspText();
    // Without a question the previous text stays in m_lastUsp and the view is left as it is.
    if (text.IsEmpty())
        return;
    m_lastUsp = text;
    WriteApplicationDetailLog(L"klusp.log", text, true, false);
    // The selling points show in the panel area of the hotels view; its page asks the USP
    // service with the text.
    ISearchBarFrame* frame = m_grid.m_pOwnerBar != nullptr ? m_grid.m_pOwnerBar->GetFrame() : nullptr;
    // Owner bar, frame or view may be missing, or the view may be of another class; the text is
    // then only remembered and logged.
    if (auto* view =
            frame != nullptr ? dynamic_cast<CGridView*>(frame->GetResultGridView(GridKind::Hotels, false)) : nullptr)
        view->ShowUsp(text);
}

void COfferFollowOns::OpenRentalCar(std::int64_t departure, int days)
{
    const CString market = m_grid.Market();
    if (market != L"DE" && market != L"AT" && market != L"CH")
        return;
    const CString range = BuildRentalCarRange(departure, days);
    const CString destination = m_grid.Model().GetValue(m_grid.m_nCurrentRow, To);
    // Compares with the range of the previous call, so the new one may be stored only after this
    // test.
    if (!ShouldOpenRentalCar(range, m_rentalRange, destination))
        return;
    m_rentalRange = range;
    m_rentalDestination = destination;
    if (m_grid.MainHwnd() != nullptr) {
        // The array lives on the stack and only its address is sent. That works because
        // SendMessage returns after the receiver has handled it; a posted message would find the
        // array gone, and a receiver must copy what it wants to keep.
        CString pair[2] = {m_rentalRange, m_rentalDestination};
        SendMessage(m_grid.MainHwnd(), UM_RENTALCARTAB, reinterpret_cast<WPARAM>(pair), 0);
    }
}

void COfferFollowOns::OpenTransferLink(std::int64_t departure, int days)
{
    const int type = m_grid.Port();
    if (type == TravelType::Charter || type == TravelType::HolidayHome)
        return;
    CString forward;
    CUrlDirectory::Instance().GetUrl(
        URLID_PAGES_FORWARD, forward, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
    forward += L"?";
    AppendSessionId(forward, m_context.Agent().SessionId());
    forward += CString(m_context.Agent().m_session.GetAgentParam(true).c_str());
    forward += L"&target=vtoTransOnly";
    // The file is read by other programs of the agency: the session id stays out of it.
    CString folder;
    if (CAppPaths::GetDataFolder(folder, true)) {
        const std::string line = WideToUtf8((MaskSecretsForLog(forward) + L"\n").Std());
        CAtomicFile::Options options;
        options.keepBackup = false;
        int error = 0;
        // A failed write is only logged; the tab below opens all the same.
        if (!CAtomicFile::Write(std::filesystem::path((folder + kTransferOnlyFile).Std()), line, options, error))
            WriteApplicationLogWithError(L"GW3 - VTO_TransOnly.ini not written", error);
    }
    STransferRoute route;
    route.baseAddress = m_transferPartner;
    route.terminal = m_context.Agent().m_strTerminal;
    route.departure = departure;
    route.days = days;
    // Without an owner bar the traveller fields keep the defaults of STransferRoute.
    if (m_grid.m_pOwnerBar != nullptr) {
        route.adults = m_grid.m_pOwnerBar->GetAdultCount();
        route.packedChildAges = static_cast<unsigned>(m_grid.m_pOwnerBar->GetChildAges());
    }
    route.hotelNumber = m_grid.m_nHotelNumber;
    if (CStdGrid* hotels = m_grid.OtherGrid(GridKind::Hotels)) {
        route.hasHotelsGrid = true;
        hotels->GetCellText(5, route.hotelsGridCode);
    }
    CString escaped = BuildTransferRoute(route);
    // The route becomes the value of one parameter, so it is escaped before it is appended; a bare
    // & inside it would end the URL parameter early.
    UrlEscapeSpecialChars(escaped);
    m_transferLink = forward + L"&URL=" + escaped;
    m_transferTitle = L"Transfer - " + m_grid.Model().GetValue(m_grid.m_nCurrentRow, To);
    if (m_grid.MainHwnd() != nullptr) {
        // As with the rental car, the pair has to live until SendMessage returns.
        CString pair[2] = {m_transferLink, m_transferTitle};
        SendMessage(m_grid.MainHwnd(), UM_OPENWEBTAB, reinterpret_cast<WPARAM>(pair), 0);
    }
}

void COfferFollowOns::CopyRowToClipboard()
{
    const int row = m_grid.m_nCurrentRow;
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return;
    CString text;
    // Charter offers leave the first field empty, but its separator is still written.
    if (m_grid.Port() != TravelType::Charter) {
        if (CStdGrid* hotels = m_grid.OtherGrid(GridKind::Hotels))
            hotels->GetCellText(0, text);
    }
    text += L"|" + m_grid.Model().GetValue(row, BookingId) + L"|";
    // The order of the columns is the format of the copied text. An empty cell still adds its bar,
    // so later fields keep their positions.
    for (int col :
        {OperatorSent, DepartureSeconds, Date, Days, From, HotelCode, TravelTypeCode, ProgramType, BookingCode})
        text += m_grid.Model().GetValue(row, col) + L"|";
    // The travellers come last and without a closing bar.
    if (m_grid.m_pOwnerBar != nullptr)
        text += m_grid.m_pOwnerBar->GetPersonsParam(CString(), 0);
    m_context.CopyToClipboard(text, m_grid.GetSafeHwnd());
}
