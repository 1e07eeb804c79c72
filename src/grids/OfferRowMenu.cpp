/*
 * Turns the state of a right click on an offers row into an ordered list of menu entries.
 * OfferRowMenuEntries first sorts the row's operator and the market into the bits of kind, then
 * goes through the entries from top to bottom, each block testing its own conditions. Entries are
 * appended as they are found, so the order of the blocks is the order of the menu. No command is
 * carried out here; the caller gets numbers and texts.
 */
#include "grids/OfferRowMenu.h"

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/TextHelpers.h"
#include "grids/OfferColumns.h"
#include "grids/OffersAnswer.h"
#include "net/SessionContext.h"
#include "net/TextTests.h"

std::vector<SOfferMenuEntry> OfferRowMenuEntries(const SOfferMenuState& state)
{
    using M = SOfferMenuCommands;
    std::vector<SOfferMenuEntry> menu;
    // The reservation systems and one feature word come from the session, so without one the list
    // stays empty.
    if (state.session == nullptr)
        return menu;
    const CSessionContext& session = *state.session;
    const DWORD features = state.features;
    const DWORD switches = state.switches;
    const DWORD switches2 = state.switches2;
    const CString& market = state.market;
    const bool kl = state.agencyName == L"KL";
    const int type = state.travelType;
    const int selected = state.selectedRows;
    const bool one = selected == 1;
    const CString& code = state.shownOperator;
    const CString& fullCode = state.sentOperator;
    // Exactly one of the bits 1, 2, 4 and 8 is set, and GB adds 0x10. A test of bit 0x1 ignores
    // the market, while a test with == also excludes GB: a BUY operator there has kind 0x12, so
    // kind == 2 fails.
    int kind = 1;
    if (code == L"BUY")
        kind = 2;
    else if (code == L"SPT")
        kind = 4;
    else if (session.IsMaskTourOperator(code.GetString()))
        kind = 8;
    if (market == L"GB")
        kind |= 0x10;
    auto add = [&](int id, UINT text) { menu.push_back({id, LoadAppText(text), true}); };
    auto separator = [&] { menu.push_back({}); };
    // Works on entries already in the list, so it must follow the add of the same command.
    auto disable = [&](int id) {
        for (SOfferMenuEntry& entry : menu)
            if (entry.command == id)
                entry.enabled = false;
    };

    if (one && (session.GetReservationSystems() & 0x1) != 0 && ((kind & 0x1) != 0 || kind == 8) && market != L"FR") {
        add(M::MenuMultiVacancy, IDS_OFFER_MENU_MULTI_VACANCY);
        add(M::MenuBookingRequest, IDS_OFFER_MENU_BOOKING_REQUEST);
    }
    // Two ways lead to the booking mask: reservation bit 0x40 for an ordinary operator outside GB,
    // or a mask tour operator outside GB, which needs no such bit.
    const bool maskAllowed = one &&
        (((session.GetReservationSystems() & 0x40) != 0 && (kind & 0x1) != 0 && (kind & 0x10) == 0) || kind == 8);
    if (maskAllowed && (features & Feature0::BookingMaskOperators) != 0 && code.Find(L'-') >= 0) {
        add(M::MenuMaskFlight, IDS_OFFER_MENU_MASK_FLIGHT);
        add(M::MenuMaskHotel, IDS_OFFER_MENU_MASK_HOTEL);
    } else if (maskAllowed) {
        add(M::MenuBookingMask, IDS_OFFER_MENU_MASK);
    }
    // The dash is looked for in the operator as sent, because DisplayedOperatorCode drops it from
    // a shown code outside GB.
    if (one && kl && fullCode.Find(L'-') >= 0)
        add(M::MenuAlternatives, IDS_OFFER_MENU_ALTERNATIVE_FLIGHTS);
    if (one && (features & Feature0::PriceComparison) != 0 && !state.marketplace)
        add(M::MenuPriceComparison,
            IsSpecialAgencyCode(state.agencyNo) ? IDS_OFFER_MENU_TOTAL_PRICE : IDS_OFFER_MENU_PRICE_COMPARISON);
    // This feature word is read from the session, not from the state as the others are.
    if (one && (session.GetFeatures2() & Feature1::ProductComparison) != 0 && type != TravelType::Charter &&
        type != TravelType::HolidayHome && !state.marketplace) {
        add(M::MenuProductComparison, IDS_OFFER_MENU_PRODUCT_COMPARISON);
        if (kl)
            add(M::MenuProductComparisonXml, IDS_OFFER_MENU_PRODUCT_COMPARISON_XML);
    }
    if (one && kind == 2)
        add(M::MenuBuy, IDS_OFFER_MENU_BUY);
    if (one && kind == 4)
        add(M::MenuSpecialTours, IDS_OFFER_MENU_SPECIAL_TOURS);
    if (one && (switches & Switch0::CarRental) != 0) {
        separator();
        add(M::MenuRentalCar, IDS_OFFER_MENU_RENTAL_CAR);
    }
    // These entries do not need a single selected row. Five rows can still be marked; from six on,
    // the mark entry stays visible but disabled and carries the text about the limit.
    if ((features & Feature0::ServiceCenter) != 0 || (switches2 & Switch1::MarketUk) != 0) {
        if (one)
            separator();
        add(M::MenuServiceCenter, IDS_MENU_SERVICECENTER);
        if (selected > 5) {
            add(M::MenuServiceCenterMark, IDS_MENU_SC_MAX5);
            disable(M::MenuServiceCenterMark);
        } else {
            add(M::MenuServiceCenterMark, IDS_MENU_SC_MARK);
        }
        // With the UK switch there is no unmark entry; otherwise it is listed, but disabled while
        // the marks switch is off.
        if ((switches2 & Switch1::MarketUk) == 0) {
            add(M::MenuServiceCenterUnmark, IDS_MENU_SC_UNMARK);
            if ((switches & Switch0::ServiceCenterMarks) == 0)
                disable(M::MenuServiceCenterUnmark);
        }
    }
    if (one && type != TravelType::Charter) {
        separator();
        add(M::MenuCatalogue, IDS_OFFER_MENU_CATALOGUE);
    }
    if (one && type != TravelType::HotelOnly && type != TravelType::HolidayHome)
        add(M::MenuAirportInfo, IDS_OFFER_MENU_AIRPORT_INFO);
    if (one && (features & Feature0::OfferAdmin) != 0) {
        separator();
        add(M::MenuAdmin, IDS_OFFER_MENU_ADMIN);
    }
    if (one && (switches2 & Switch1::RevealPricing) != 0) {
        separator();
        add(M::MenuPriceCalculation, IDS_OFFER_MENU_PRICE_CALCULATION);
    }
    if (state.col == OfferCol::BookingId) {
        separator();
        CString text;
        // The loaded text serves as the format, so it needs a placeholder for the value. The
        // escaping keeps an "&" in the data from being taken for a shortcut mark by the menu.
        text.Format(LoadAppText(IDS_OFFER_MENU_COPY_BOOKING_ID).GetString(), EscapeMnemonics(state.bookingId));
        menu.push_back({M::MenuCopyBookingId, text, true});
    } else if (kl && !state.cellValue.IsEmpty()) {
        separator();
        CString text;
        text.Format(LoadAppText(IDS_GRID_COPY_VALUE).GetString(), EscapeMnemonics(state.cellValue));
        menu.push_back({M::MenuCopyValue, text, true});
    }
    // The last two entries depend on their switches alone, so they appear for any number of
    // selected rows.
    if ((switches & Switch0::GridToClipboard) != 0)
        add(M::MenuCopyGrid, IDS_GRID_COPY_ALL);
    if ((switches & Switch0::CopyOfferParams) != 0)
        add(M::MenuCopyOffer, IDS_OFFER_MENU_COPY_OFFER);
    return menu;
}
