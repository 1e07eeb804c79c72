/*
 * Decides from the travel code, the rights and the one-leg choice whether a search bar control may
 * be used, and picks where Enter sends the search. IsEnabled asks the switch first and then the
 * two id lists; an id found in none of them gets no answer. Both functions work on their arguments
 * alone and keep no state.
 */
#include "search/SearchBarFrameRules.h"

#include <algorithm>
#include <array>

#include "search/SearchBarIds.h"

namespace {

constexpr int kControl2019 = 2019;
constexpr int kControl2023 = 2023;

// Hotel choices that a charter flight has no use for.
constexpr std::array kUnlessCharter = {
    BarId::AttributesActive,
    BarId::AttributesButton,
    BarId::Room,
    BarId::HotelName,
    BarId::Board,
    kControl2023,
    BarId::FeatureFamily,
    BarId::FeatureBeach,
    BarId::FeatureSeaView,
    BarId::FeatureWellness,
    BarId::Place,
    BarId::HotelTagButton,
};

constexpr std::array kAlwaysEnabled = {
    BarId::ClearInputs,
    BarId::CmdReturnToMainFrame,
    BarId::FullTextSearch,
    BarId::ToggleVaMix,
    BarId::CalendarHin,
};

// N is deduced, so the lists may differ in length.
template <std::size_t N> bool Contains(const std::array<int, N>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::optional<bool> CSearchBarFrameRules::IsEnabled(int controlId, const SState& state)
{
    switch (controlId) {
    case BarId::ExtendedHotelSearch:
        // Comparing with the whole mask demands both bits; 0x8000000 alone gives false.
        return (state.features & HotelRatingRights) == HotelRatingRights;
    case BarId::ToggleXva:
        return state.travelCode == TravelCode::PackageAndLastMinute;
    case kControl2019:
    case BarId::OperatorModeButton:
        return state.travelCode != TravelCode::HolidayHomes;
    case BarId::CalendarRue:
        return !state.oneLegChecked;
    default:
        break;
    }
    if (Contains(kAlwaysEnabled, controlId))
        return true;
    if (Contains(kUnlessCharter, controlId))
        return state.travelCode != TravelCode::Charter;
    return std::nullopt;
}

CSearchBarFrameRules::EEnterTarget CSearchBarFrameRules::EnterTarget(
    bool terminalMaskShown, bool focusInBarOrTabStrip, bool activeViewCanSearch)
{
    // The terminal mask and the focus come first: a view that can search receives nothing while
    // either rules Enter out.
    if (terminalMaskShown || !focusInBarOrTabStrip)
        return EEnterTarget::Nothing;
    return activeViewCanSearch ? EEnterTarget::ActiveView : EEnterTarget::RegionsView;
}
