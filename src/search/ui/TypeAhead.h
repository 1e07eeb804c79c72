#pragma once

// The type-ahead fields of the main search bar: hotel name, place, departure and destination
// airports and tour operators. A change arms the field's 50 ms timer (the bar's timers 2 to 6);
// when it fires, the name search asks the server (hotel name, place) or the drop-down filters
// the local airport or operator list; a row the agent takes goes into the field.
//
// The suggestions of the server travel on their own request channel (CNameSearchChannel): a
// keystroke never cancels a search, export or job of the global request service, and only the
// answer to the newest text is shown.

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchBarState.h"
#include "search/SearchEnvironment.h"

class wxTextCtrl;
class wxWindow;
class CDreamReader;
class ISearchContext;

class CTypeAhead
{
public:
    // `bar` holds the fields (found by id); `barTarget` is the bar's message target (its timers
    // and UM_CHILDNOTIFY arrive there and the bar hands them on).
    CTypeAhead(ISearchContext& context, wxWindow* bar, HWND barTarget, SSearchBarState& state);
    ~CTypeAhead();

    void SetEnvironment(const SSearchEnvironment& environment);

    // EN_CHANGE of one of the five fields; false for other ids.
    bool OnTextChanged(int controlId);
    // UM_CHILDNOTIFY (a field lost the focus, or the drop-down's choice).
    LRESULT OnChildNotify(WPARAM wParam, LPARAM lParam);
    // WM_TIMER 2 to 6; false for other ids.
    bool OnTimer(UINT_PTR id);
    // Whether the focus is in the field that the drop-down's current mode serves.
    bool IsNameSearchFocused() const;

    // The delay of the fields' timers.
    static constexpr UINT kTimerDelayMs = 50;

    // A type-ahead field: its control id, its notify id (also the drop-down's mode), the bar's
    // timer that serves it, and whether it has suggestions only in the "FR" market.
    struct SField
    {
        int control;
        int mode;
        UINT_PTR timer;
        bool franceOnly;
    };

private:
    wxTextCtrl* Edit(const SField& field) const;
    bool IsFranceMarket() const;
    void HideDropDown();
    void AskServer(const SField& field, wxTextCtrl& edit, CDreamReader& dropDown);
    void FilterLocalList(const SField& field, wxTextCtrl& edit, CDreamReader& dropDown);
    void TakeChoice(const SField& field, wxTextCtrl& edit, CDreamReader& dropDown, LPARAM what);
    CString NameSearchUrl(const SField& field, const CString& needle) const;

    ISearchContext& m_context;
    wxWindow* m_bar;
    HWND m_target;
    SSearchBarState& m_state;
    SSearchEnvironment m_env;
};
