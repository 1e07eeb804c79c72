#pragma once

// What the transfer bar of an offer frame shows and sends, from the application's switch words
// and the session's words: the export choice (a combo box of targets, or none where the market
// books through the web mask, or the own booking mask with the IRIS.plus button), the transfer
// button's caption and visibility, and the trip-page option.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SPopupBarSwitches
{
    DWORD switches0 = 0;       // application switch word 0
    DWORD switches1 = 0;       // application switch word 1
    DWORD features1 = 0;       // the session's second feature word
    DWORD bookingSystems = 0;  // the session's booking-system bits
    CString country;           // market country
};

class CPopupBarRules
{
public:
    enum class ELayout
    {
        ExportCombo,     // a combo box of export targets left of the transfer button
        NoChoice,        // export choice off: the transfer goes to the web booking mask
        OwnMaskAndIris,  // the transfer goes to the own booking mask; the IRIS.plus button beside it
    };
    enum class ECaption
    {
        Transfer,     // "Übertragen"
        TamselMask,   // "Tamsel Mask"
        BookingMask,  // "Buchungsmaske"
    };
    static constexpr int kNoSelection = -1;
    static constexpr int kWebBookingMaskExport = 16;
    static constexpr int kOwnBookingMaskExport = 100;
    static constexpr DWORD kTripPageRight = 0x40000;          // second feature word
    static constexpr DWORD kTripPagePreselected = 0x2000000;  // second feature word
    static constexpr int kPackageDefaultTravelType = 654;

    explicit CPopupBarRules(const SPopupBarSwitches& switches)
        : m_switches(switches)
    { }

    bool ExportChoiceOff() const;
    // The agency books in the program's own booking mask (switch word 0 bit 0x40000).
    bool OwnBookingMaskConfiguration() const;
    ELayout Layout() const;
    ECaption TransferCaption() const;
    // The transfer button of the kind-3 bar is hidden for good (a UK web-mask market whose
    // account may not book there).
    bool TransferHidden() const;
    // The export type the transfer sends: the web booking mask, the own booking mask, or the
    // chosen target's type (`selectedType`, kNoSelection when none is chosen).
    int ExportType(int selectedType) const;
    // The trip-page check box and its "i" button are shown.
    bool TripPageShown(bool allowed) const;
    // The check state the bar sets for a travel type when it shows or enables the check box;
    // nullopt-like -1: the agent's choice stays.
    int TripPageCheckFor(int travelType) const;
    // ShowTransferButton: whether a show request reaches the button at all, and the state it
    // gets.
    bool AppliesShowRequest() const;
    bool ShowState(bool requested) const;

private:
    bool UkWithoutWebMaskBooking() const;

    SPopupBarSwitches m_switches;
};
