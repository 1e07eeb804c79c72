#pragma once

// What the main window decides for the controls of whichever search bar is current: which of
// them may be used for the bar's travel type and the agent's product rights, and where Enter in
// the bar sends the search.
//
// Travel types: the xva toggle 2244 is a package choice (654 only); the operator-mode button
// 2246 and control 2019 have no meaning for holiday homes (655); the hotel choices (attributes,
// features, place, hotel tags ...) have none for charter flights (652). "Hotelbewertung" 2401
// needs both rating rights of feature word 0, whatever the travel type. The return calendar 2105
// waits while a one-leg flight is asked for (radio 2097 checked).

#include <optional>

#include "platform/WinTypes.h"

class CSearchBarFrameRules
{
public:
    // The two rights of feature word 0 that the hotel ratings need together.
    static constexpr DWORD HotelRatingRights = 0x8000000 | 0x10000000;

    struct SState
    {
        int travelCode = 0;          // the bar's numeric travel-type code
        DWORD features = 0;          // the application's copy of feature word 0
        bool oneLegChecked = false;  // radio 2097 of the bar (its current sub tab) is checked
    };

    // Whether the control may be used now; empty for a control the window has no rule for (its
    // state stays as the bar sets it).
    static std::optional<bool> IsEnabled(int controlId, const SState& state);

    // Where Enter sends the search: nowhere while the terminal booking mask is shown or the
    // keyboard is outside the current bar and the tab strip; to the active view when it has an
    // enabled search button (command 100); else to the regions view.
    enum class EEnterTarget
    {
        Nothing,
        ActiveView,
        RegionsView,
    };
    static EEnterTarget EnterTarget(bool terminalMaskShown, bool focusInBarOrTabStrip, bool activeViewCanSearch);
};
