/*
 * Builds the right-click menu of the offers grid from the state of one row, carries out the
 * command chosen from it, and runs the action of a double click. The chosen offer is not kept
 * here: RunCommand and RunDoubleClickAction write the operator, booking id, selected offer and
 * parameter text into fields of the grid. BuildSelectedOffer therefore runs before a command is
 * dispatched, and TakeUpOffer before PostHandOver. Work for the owner bar goes out as window
 * messages, sent when a pointer to a text travels with them and posted when numbers are enough.
 */
#include "grids/ui/OfferGridMenu.h"

#include <wx/menu.h>

#include "application/GridsContext.h"
#include "common/ApplicationLog.h"
#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/OfferRowMenu.h"
#include "grids/ServiceCenterOffer.h"
#include "grids/ui/GridAppContext.h"
#include "grids/ui/GridView3.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"
#include "offers/SCTransferItems.h"
#include "offers/ui/GetHotelForSDruck.h"
#include "offers/ui/OfferCheckRunner.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBar.h"

using namespace OfferCol;

namespace {

constexpr UINT kErrorIcon = 0x10;

}  // namespace

// The context is fetched from the grid right here, so the grid must already have it when this
// object is made. Both are held as references, and the grid has to outlive the menu object.
COfferGridMenu::COfferGridMenu(CGridView3& grid)
    : m_grid(grid)
    , m_context(grid.Context())
{ }

// Gathers everything the entries depend on into one state object and lets OfferRowMenuEntries
// decide which entries appear. A new condition for an entry therefore needs its value filled in
// here first.
std::unique_ptr<wxMenu> COfferGridMenu::CreateMenu(int row, int col) const
{
    auto menu = std::make_unique<wxMenu>();
    SOfferMenuState state;
    // A borrowed pointer into the agent's data; the state object holding it ends with this call.
    state.session = &m_context.Agent().m_session;
    state.features = m_context.Switches().m_dwFeatures;
    state.switches = m_context.Switches().m_dwSwitches;
    state.switches2 = m_context.Switches().m_dwSwitches2;
    state.market = m_grid.Market();
    state.agencyName = m_context.Agent().m_strAgencyName;
    state.agencyNo = m_context.Agent().m_strAgencyNo;
    state.travelType = m_grid.Port();
    state.marketplace = m_grid.IsMarketplace();
    state.selectedRows = m_grid.SelectedRowCount();
    state.col = col;
    state.shownOperator = m_grid.Model().GetValue(row, Operator);
    state.sentOperator = m_grid.Model().GetValue(row, OperatorSent);
    state.bookingId = m_grid.Model().GetValue(row, BookingId);
    state.cellValue = m_grid.Model().GetValue(row, col);
    for (const SOfferMenuEntry& entry : OfferRowMenuEntries(state)) {
        // Command 0 stands for a separator, so no real command may have the number 0. PopUpRowMenu
        // also returns 0 when nothing was chosen.
        if (entry.command == 0) {
            menu->AppendSeparator();
            continue;
        }
        menu->Append(entry.command, ToWx(entry.text));
        if (!entry.enabled)
            menu->Enable(entry.command, false);
    }
    return menu;
}

void COfferGridMenu::RunCommand(int command, int row, int col)
{
    // Data rows count from 1 and row 0 is the header, so with 20 rows the values 1 to 20 pass.
    // Anything else leaves the grid's fields untouched.
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return;
    const CGridModel& model = m_grid.Model();
    m_grid.m_strOperatorText = model.GetValue(row, Operator);
    m_grid.m_strLastBookingId = model.GetValue(row, BookingId);
    // The two mask commands differ from MenuBookingMask just in a suffix on the booking id: 4711
    // becomes 4711_0_0000_1 for the flight and 4711_0_0000_2 for the hotel. The suffix goes on
    // before BuildSelectedOffer runs, and from here on both commands take the MenuBookingMask
    // branch.
    if (command == MenuMaskFlight || command == MenuMaskHotel) {
        m_grid.m_strLastBookingId += command == MenuMaskFlight ? L"_0_0000_1" : L"_0_0000_2";
        command = MenuBookingMask;
    }
    // A booking request builds the offer with the operator code that was sent, the other commands
    // with the code the row shows.
    m_grid.BuildSelectedOffer(
        row, command == MenuBookingRequest ? model.GetValue(row, OperatorSent) : m_grid.m_strOperatorText, nullptr);
    m_grid.m_strVacancyOperator = model.GetValue(row, Operator);
    m_grid.m_strVacancyHotel = model.GetValue(row, HotelCode);
    // Null when the grid has no owner bar. The branches that message the bar test for this and
    // then do nothing.
    const HWND bar = m_grid.OwnerBarHwnd();
    // Most targets (vacancy page, exports, comparisons, the ServiceCenter dialog) are the bar's;
    // the log shows what was asked of it.
    if (command != MenuCancel) {
        CString line;
        line.Format(L"GW3 - menu command %d for offer %s", command, model.GetValue(row, BookingId));
        WriteApplicationLog(line, false, false);
    }
    switch (command) {
    case MenuMultiVacancy:
        // The alternatives have to be collected before the parameters are read, because
        // GetBookingParams is asked of the offer they were collected into.
        m_grid.CollectAlternatives(m_grid.m_selectedOffer, row);
        m_grid.m_strParams = m_grid.m_selectedOffer.GetBookingParams();
        m_grid.TakeUpOffer(m_grid.m_offer, true);
        m_grid.m_selectedOffer.m_pGrid = &m_grid;
        m_grid.PostHandOver(UM_OPENMULTIVACANCY);
        break;
    case MenuBookingRequest:
        m_grid.TakeUpOffer(m_grid.m_offer, true);
        m_grid.m_selectedOffer.m_pGrid = &m_grid;
        m_grid.PostHandOver(UM_OPENVACANCY);
        break;
    case MenuBookingMask:
        if (bar != nullptr)
            SendMessage(bar, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&m_grid.m_strParams));
        break;
    case MenuCatalogue:
        m_grid.GetOperatorPageParams(row, m_grid.m_strParams);
        if (bar != nullptr)
            SendMessage(bar, UM_SHOWHOTELINFO, 3, reinterpret_cast<LPARAM>(&m_grid.m_strParams));
        break;
    case MenuRentalCar:
        // The car is picked up where the offer lands (the text lives during the call).
        if (bar != nullptr) {
            // A local text is enough here because SendMessage returns after the bar has handled
            // it. With PostMessage the pointer would outlive the text.
            const CString station = model.GetValue(row, To);
            SendMessage(bar, WM_COMMAND, 32772, reinterpret_cast<LPARAM>(&station));
        }
        break;
    case MenuAirportInfo:
        m_grid.m_strInfoText = L"&AF=" + QueryValue(model.GetValue(row, From));
        if (bar != nullptr)
            SendMessage(bar, UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&m_grid.m_strInfoText));
        break;
    case MenuAlternatives:
        for (int filterCol : COfferHeaderFilters::kColumns) {
            // Each filter column takes over the row's own value, so the next search looks for
            // offers like this one. An empty cell is passed over, and the filter of that column
            // stays as it was.
            const CString value = model.GetValue(row, filterCol);
            if (value.IsEmpty())
                continue;
            *m_grid.m_filters.ValueOf(filterCol) = value;
            m_grid.SetFilterHeader(filterCol, value, CGridView3::kFilterActive);
        }
        // Asked for before the search event is queued, so that the request is in place when the
        // search starts.
        m_context.RequestAlternativeOffersOnce();
        if (wxWindow* view = m_grid.GetParent()) {
            // The event is queued, not handled at once: the parent sees it after this method has
            // returned, when all the filters are set. AddPendingEvent keeps its own copy, so the
            // local event may go out of scope.
            wxCommandEvent search(wxEVT_BUTTON, 100);
            search.SetEventObject(&m_grid);
            view->GetEventHandler()->AddPendingEvent(search);
        }
        break;
    case MenuBuy:
    case MenuSpecialTours:
        if (bar != nullptr)
            SendMessage(
                bar, UM_CRSEXPORTREQUEST, command == MenuBuy ? 6 : 7, reinterpret_cast<LPARAM>(&m_grid.m_strParams));
        break;
    case MenuServiceCenterMark:
        MarkForServiceCenter();
        break;
    case MenuServiceCenter:
        if (bar != nullptr)
            PostMessage(bar, UM_SHOWSERVICECENTER, 0, 0);
        break;
    case MenuServiceCenterUnmark:
        if (m_grid.m_ask(LoadAppText(IDS_SC_UNMARK_QUESTION)) && m_grid.m_pOwnerBar != nullptr)
            m_grid.m_pOwnerBar->RunSCTransfer();
        break;
    case MenuCopyBookingId:
        m_context.CopyToClipboard(m_grid.m_strLastBookingId, m_grid.GetSafeHwnd());
        break;
    // The message number is the distance from MenuPriceComparison plus 1, so the price comparison
    // sends 1. The values of these three commands must keep their order and spacing, and 4 is
    // already used by the double click.
    case MenuPriceComparison:
    case MenuProductComparison:
    case MenuProductComparisonXml:
        if (bar != nullptr)
            PostMessage(bar, UM_COMPAREOFFER, static_cast<WPARAM>(command - MenuPriceComparison + 1), row);
        break;
    case MenuCopyValue:
        m_context.CopyToClipboard(model.GetValue(row, col), m_grid.GetSafeHwnd());
        break;
    case MenuAdmin:
        if (bar != nullptr)
            SendMessage(bar, UM_OPENKILLRULES, 0, reinterpret_cast<LPARAM>(&m_grid.m_strParams));
        break;
    case MenuCopyGrid:
        m_grid.CopyAllToClipboard();
        break;
    case MenuCopyOffer:
        m_grid.CopyRowToClipboard();
        break;
    case MenuPriceCalculation:
        if (bar != nullptr)
            SendMessage(bar, UM_SHOWPRICECALC, 0, reinterpret_cast<LPARAM>(&m_grid.m_strParams));
        break;
    default:
        break;
    }
    // The booking id serves one command and is cleared when that is done, by which time
    // MenuCopyBookingId has copied it. MenuBookingRequest alone leaves it standing.
    if (command != MenuBookingRequest)
        m_grid.m_strLastBookingId.Empty();
}

// Turns the selected rows into numbered transfer rows and opens the dialog with them. The one
// record m_offer is filled again for each row, so ServiceCenterOfferRow has to be called before
// the next row overwrites it.
void COfferGridMenu::MarkForServiceCenter()
{
    m_grid.m_strParams.Empty();
    m_grid.m_selectedOffer = CSelectedOffer();
    // The session's part of every offer (regions and hotels, persons, customer, travel type),
    // then each selected row's own part over it.
    m_grid.TakeUpOffer(m_grid.m_offer, false);
    const CGridModel& model = m_grid.Model();
    const bool airports = (m_grid.m_nResultColumnBits & 0x2) != 0;
    std::vector<SCTransferRow> items;
    for (int selectedRow : model.GetSelectedRows(true)) {
        // A row that cannot be filled is left out without a message. The error shows only when no
        // row is left or the dialog refuses the rows.
        if (!m_grid.FillOfferRecord(m_grid.m_offer, selectedRow))
            continue;
        // A charter offer is a flight alone, so the hotel name is replaced by the German word for
        // flight.
        if (m_grid.Port() == TravelType::Charter)
            m_grid.m_offer.hotelname = L"Flug";
        const SServiceCenterOfferCells cells{model.GetValue(selectedRow, Operator), model.GetValue(selectedRow, Date),
            model.GetValue(selectedRow, From), model.GetValue(selectedRow, Price)};
        // The number comes from the rows already taken, so it has no gaps: with rows 3, 5 and 8
        // selected and 5 refused, row 3 gets 1 and row 8 gets 2.
        items.push_back(ServiceCenterOfferRow(static_cast<int>(items.size()) + 1, cells, m_grid.m_offer, airports));
    }
    // Counted before the rows are moved into InitFromRows, as the vector can't be asked for its
    // size afterwards.
    const int count = static_cast<int>(items.size());
    CGetHotelForSDruck dialog(m_context.OffersContext(), nullptr);
    if (count > 0 &&
        dialog.InitFromRows(
            m_grid.GetOwnerBar(), std::move(items), count, m_grid.m_offer, CSCTransferItems::kModeOffers) == 1)
        dialog.DoModal();
    else
        GridApp::ShowMessage(m_context, LoadAppText(IDS_OFFER_EXPORT_ERROR), kErrorIcon);
}

// Either posts a comparison and stops, or prepares the offer and hands it over for a vacancy
// check. Market and operator can end the second path early, so the order of the tests below
// decides which messages go out.
void COfferGridMenu::RunDoubleClickAction(int row)
{
    // SelectRow comes before the assignment of m_nCurrentRow: CStdGrid::SelectRow returns at once
    // when the row is already the current one, and the row would then not be selected.
    m_grid.SelectRow(row);
    m_grid.m_nCurrentRow = row;
    const CGridModel& model = m_grid.Model();
    const int setting = m_context.Switches().m_nDoubleClickAction;
    const int type = m_grid.Port();
    // Setting 0 leaves the choice to the session's feature bit, and setting 1 asks for the
    // comparison whatever the features say. Any other setting goes to the vacancy check.
    const bool comparisonFirst =
        ((m_context.Agent().m_session.GetFeatures2() & Feature1::DoubleClickComparison) != 0 && setting == 0) ||
        setting == 1;
    // Charter flights, holiday homes and the marketplace go to the vacancy check even when the
    // comparison is set.
    if (comparisonFirst && type != TravelType::Charter && type != TravelType::HolidayHome && !m_grid.IsMarketplace()) {
        if (m_grid.OwnerBarHwnd() != nullptr)
            PostMessage(m_grid.OwnerBarHwnd(), UM_COMPAREOFFER, 4, row);
        return;
    }
    m_grid.m_strLastBookingId = model.GetValue(row, BookingId);
    m_grid.m_strOperatorText = model.GetValue(row, Operator);
    m_grid.BuildSelectedOffer(row, model.GetValue(row, OperatorSent), &m_grid);
    UINT message = UM_OPENVACANCY;
    // Setting 2 asks for the multi-vacancy page, but only under a COfferDlgBar and when at least
    // one alternative was found. With none the message stays UM_OPENVACANCY.
    if (setting == 2 && dynamic_cast<COfferDlgBar*>(m_grid.m_pOwnerBar) != nullptr) {
        m_grid.CollectAlternatives(m_grid.m_selectedOffer, row);
        if (m_grid.m_selectedOffer.GetExtraOfferCount() != 0)
            message = UM_OPENMULTIVACANCY;
        m_grid.m_strParams = m_grid.m_selectedOffer.GetBookingParams();
    }
    m_grid.Model().SelectRows(row, row, true);
    m_grid.TakeUpOffer(m_grid.m_offer, true);
    const CString market = m_grid.Market();
    // The French market gets room and board as numbers added to the parameters, with -1 for a
    // board code that is not recognised. The method does not end here; the vacancy check below
    // still follows.
    if (market == L"FR") {
        CRoomBit room;
        room.FromCode(model.GetValue(row, RoomCode));
        CBoardBit board;
        const int boardBit = board.FromCode(model.GetValue(row, Board), market) ? board.m_nValue : -1;
        m_grid.m_strParams.AppendFormat(L"&ZimmerID=%d&VerpflegungID=%d", static_cast<int>(room.m_dwValue), boardBit);
        if (m_grid.OwnerBarHwnd() != nullptr)
            SendMessage(m_grid.OwnerBarHwnd(), UM_CRSEXPORTREQUEST, 16, reinterpret_cast<LPARAM>(&m_grid.m_strParams));
    }
    // Without this booking system bit the British market stops here: the row is selected and the
    // offer taken up, but nothing is handed over.
    if (market == L"GB" && (m_context.Agent().m_session.GetBookingSystems() & 0x1) == 0)
        return;
    m_grid.m_strVacancyOperator = model.GetValue(row, Operator);
    m_grid.m_strVacancyHotel = model.GetValue(row, HotelCode);
    // These two operators go out as export requests with the same numbers 6 and 7 that MenuBuy and
    // MenuSpecialTours send, and no vacancy check follows.
    if (m_grid.m_strVacancyOperator == L"BUY" || m_grid.m_strVacancyOperator == L"SPT") {
        if (m_grid.OwnerBarHwnd() != nullptr)
            SendMessage(m_grid.OwnerBarHwnd(), UM_CRSEXPORTREQUEST, m_grid.m_strVacancyOperator == L"BUY" ? 6 : 7,
                reinterpret_cast<LPARAM>(&m_grid.m_strParams));
        return;
    }
    // The row is noted before the hand-over, so that it is known when a result comes back for it.
    m_grid.m_nVacancyRow = row;
    m_grid.PostHandOver(message);
    // With a main frame the bar opens the booking page, which reports the vacancy to the row;
    // a bar on its own has no page, so the row checks the offer itself.
    if (m_grid.m_pOwnerBar == nullptr || m_grid.m_pOwnerBar->GetFrame() == nullptr)
        m_grid.m_checkRunner->Start(m_grid.m_offer);
}
