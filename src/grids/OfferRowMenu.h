#pragma once

// The row menu of the offers grid: its commands, and which entries a right click on a row shows
// for the session, the agency's switches, the travel type and the selection.

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CSessionContext;

struct SOfferMenuCommands
{
    enum EMenuCommand
    {
        MenuCancel = 0,
        MenuMultiVacancy = 99,
        MenuBookingRequest = 100,
        MenuBookingMask = 101,
        MenuCatalogue = 102,
        MenuRentalCar = 103,
        MenuAirportInfo = 104,
        MenuAlternatives = 105,
        MenuMaskFlight = 106,
        MenuMaskHotel = 107,
        MenuBuy = 116,
        MenuSpecialTours = 117,
        MenuServiceCenterMark = 120,
        MenuServiceCenter = 121,
        MenuServiceCenterUnmark = 122,
        MenuCopyBookingId = 123,
        MenuPriceComparison = 300,
        MenuProductComparison = 301,
        MenuProductComparisonXml = 302,
        MenuCopyValue = 400,
        MenuAdmin = 500,
        MenuCopyGrid = 900,
        MenuCopyOffer = 901,
        MenuPriceCalculation = 902,
    };
};

// An entry of the menu; command 0 is a separator.
struct SOfferMenuEntry
{
    int command = 0;
    CString text;
    bool enabled = true;

    friend bool operator==(const SOfferMenuEntry&, const SOfferMenuEntry&) = default;
};

// What the entries depend on.
struct SOfferMenuState
{
    const CSessionContext* session = nullptr;
    DWORD features = 0;   // feature word 0
    DWORD switches = 0;   // switch word 0
    DWORD switches2 = 0;  // switch word 1
    CString market;
    CString agencyName;
    CString agencyNo;
    int travelType = 0;
    bool marketplace = false;
    int selectedRows = 0;
    int col = 0;
    CString shownOperator;  // the row's operator column
    CString sentOperator;   // the operator as sent
    CString bookingId;
    CString cellValue;  // the value of the clicked cell
};

std::vector<SOfferMenuEntry> OfferRowMenuEntries(const SOfferMenuState& state);
