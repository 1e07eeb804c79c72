/*
 * Derives what the bar shows and which export type it starts from the bits in m_switches, computed
 * afresh on every call. Layout is the central decision: TransferCaption and ExportType both branch
 * on it, so caption and target stay in step. A new layout needs a case in both.
 */
#include "export/PopupBarRules.h"

#include "common/SwitchBits.h"

namespace {

constexpr DWORD kOwnBookingMaskConfiguration = 0x40000;  // switch word 0
constexpr DWORD kWebMaskBookingSystem = 0x40;

}  // namespace

bool CPopupBarRules::ExportChoiceOff() const
{
    return (m_switches.switches1 & Switch1::MarketFranceOrUk) != 0;
}

bool CPopupBarRules::OwnBookingMaskConfiguration() const
{
    return (m_switches.switches0 & kOwnBookingMaskConfiguration) != 0;
}

CPopupBarRules::ELayout CPopupBarRules::Layout() const
{
    // Tested first, so it outranks the own booking mask even when both of that layout's switches
    // are set.
    if (ExportChoiceOff())
        return ELayout::NoChoice;
    if (OwnBookingMaskConfiguration() && (m_switches.switches1 & Switch1::OwnIrisPlus) != 0)
        return ELayout::OwnMaskAndIris;
    return ELayout::ExportCombo;
}

CPopupBarRules::ECaption CPopupBarRules::TransferCaption() const
{
    switch (Layout()) {
    case ELayout::NoChoice:
        return ECaption::TamselMask;
    case ELayout::OwnMaskAndIris:
        return ECaption::BookingMask;
    case ELayout::ExportCombo:
        break;
    }
    return ECaption::Transfer;
}

bool CPopupBarRules::UkWithoutWebMaskBooking() const
{
    return (m_switches.switches1 & Switch1::MarketUkOnly) != 0 &&
        (m_switches.bookingSystems & kWebMaskBookingSystem) == 0;
}

bool CPopupBarRules::TransferHidden() const
{
    // Both conditions are needed: with the export choice on, the button stays even for a UK market
    // without web mask booking.
    return ExportChoiceOff() && UkWithoutWebMaskBooking();
}

int CPopupBarRules::ExportType(int selectedType) const
{
    switch (Layout()) {
    case ELayout::NoChoice:
        return kWebBookingMaskExport;
    case ELayout::OwnMaskAndIris:
        return kOwnBookingMaskExport;
    case ELayout::ExportCombo:
        break;
    }
    // The caller's selection counts only in the combo layout; the other two ignore it.
    return selectedType;
}

bool CPopupBarRules::TripPageShown(bool allowed) const
{
    return allowed && (m_switches.features1 & kTripPageRight) != 0;
}

int CPopupBarRules::TripPageCheckFor(int travelType) const
{
    // -1 stands apart from the check states 1 and 0 and is returned for every other travel type.
    if (travelType != kPackageDefaultTravelType)
        return -1;
    return (m_switches.features1 & kTripPagePreselected) != 0 ? 1 : 0;
}

bool CPopupBarRules::AppliesShowRequest() const
{
    // A copy, because MakeUpper changes the string in place; "gb" therefore matches too.
    CString country = m_switches.country;
    country.MakeUpper();
    return ExportChoiceOff() && country == L"GB";
}

bool CPopupBarRules::ShowState(bool requested) const
{
    // Can only turn a request down, never show something that was not requested.
    return requested && !UkWithoutWebMaskBooking();
}
