#pragma once

// The hotel filters and operator sets of the main search bar: the four feature checks and the
// attribute words, the attribute dialogs, the extended hotel search by ratings, the hotel-tag
// search with its four quick tag checks, the agency-tag combo, the operator-set checks and the
// "W" toggle, and their tooltips. The bar creates the controls (its template) and hands their
// commands and messages to this class; the filter state lives in the bar's SSearchBarState.

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchBarState.h"
#include "search/SearchEnvironment.h"

class wxWindow;

class CBarHotelFilters
{
public:
    // `bar`: the main bar window holding the controls (found by id); `messageTarget`: the bar's
    // message target, which receives UM_ATTRIBUTESCLOSED, UM_HOTELSEARCHOK, UM_HOTELSEARCHCLOSED
    // and UM_TAGSEARCHCLOSED from the popups.
    CBarHotelFilters(wxWindow* bar, HWND messageTarget, SSearchBarState& state);
    ~CBarHotelFilters();

    // Reads the session words the filters depend on (feature word 1, the second switch word).
    void SetEnvironment(const SSearchEnvironment& environment);

    // A command of one of the filter controls (2024-2027, 1043, 1044, 2401, 2361, 2362-2365,
    // 2246-2249, 2393). False when the id is not a filter control.
    bool OnCommand(int id);
    // UM_ATTRIBUTESCLOSED, UM_HOTELSEARCHOK, UM_HOTELSEARCHCLOSED, UM_TAGSEARCHCLOSED.
    // False for other messages.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Closes the attribute dialog, the extended hotel search and the tag search (ClosePopups).
    void ClosePopups();
    bool IsPopupOpen() const;

    // The feature checks from the stored words (true: holiday homes).
    void UpdateFeatureChecks(bool holidayHomes);
    void UpdateTagChecks();
    void UpdateHotelSearchButton(bool flip);
    void UpdateAttributesButton();
    void ShowOperatorSets(bool show);
    void ToggleOperatorMode();
    // bits: the default search's set bits; setsMode: its operator mode is sets.
    void ApplyDefaultOperatorSets(int setBits, bool setsMode);
    // Tooltip text of a filter control; empty when it has none.
    CString GetToolTipText(int id) const;

private:
    wxWindow* m_bar;
    HWND m_target;
    SSearchBarState& m_state;
    SSearchEnvironment m_env;
};
