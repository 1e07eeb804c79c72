#pragma once

// The search trigger and the grid chain of the main bar: a search of kind 0 fills the regions
// grid, a chosen region searches its hotels, a chosen hotel its offers. The chain keeps the keys
// of the chosen rows in the bar state and drives the grids through ISearchBarFrame; the bar
// supplies the parameter strings and its own popups through ISearchChainHost.

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchBarState.h"
#include "search/SearchForm.h"
#include "search/SearchResultGrid.h"

// The hotel a row choice of the hotels grid hands to the bar (UM_HOTELCHOSEN's owned payload).
// A record, not a ';'-joined text: hotel names may hold any character.
struct SHotelChoice
{
    CString key;         // the hotel key, parent key of the offers search
    CString caption;     // the hotel name for the offers view's header
    CString countryRef;  // the region reference of the hotel
    CString operators;   // tour-operator text for the offers search; empty = the form's own
    CString airport;     // the hotel's destination airport
};

class ISearchChainHost
{
public:
    virtual ~ISearchChainHost() = default;
    // GetParams of the bar.
    virtual CString BuildParams(int kind, int flag, const CString& operatorText) = 0;
    virtual void ClearUspPanel() = 0;
    virtual void ClosePopups(int flags) = 0;
    virtual void ShowInformation(UINT stringId) = 0;
    // A plain message box; the information box unless the bar has its own.
    virtual void ShowMessage(UINT stringId) { ShowInformation(stringId); }
    // Stops the bar's delayed search (timer 1).
    virtual void StopDelayedSearch() = 0;
    virtual void DestroyBookingRequestFrame() = 0;
    // The form changed by the chain is written to the controls.
    virtual void PushForm() = 0;
    // UM_STARTSEARCH sent to the bar itself.
    virtual LRESULT SendStartSearch(int kind, int popupFlags) = 0;
    // Sets and clears bits of the application's first switch word.
    virtual void ChangeSwitches(DWORD set, DWORD clear) = 0;
    // Feature word 0 of the session.
    virtual DWORD GetFeatures() = 0;
    // nullptr when the bar has no main frame.
    virtual ISearchBarFrame* GetFrame() = 0;
    // Empties the result grids of the tab, the regions grid included.
    virtual void ClearResultGrids();
};

class CSearchChain
{
public:
    CSearchChain(CSearchForm& form, SSearchBarState& state, ISearchChainHost& host);

    // UM_STARTSEARCH: 0 handed to a grid or nothing to do; -1 refused or no frame.
    LRESULT OnButtonR(int kind, int popupFlags);
    // UM_REGIONCHOSEN with the ';'-separated record.
    void OnRegionChosen(const CString& record);
    // UM_HOTELCHOSEN.
    void OnHotelChosen(const SHotelChoice& choice);
    void ResetSelection();
    void SetHotelSelection(int iff, const CString& operators, const CString& hotelName, const CString& fallbackName);

private:
    // The grids the chain drives; nullptr where the tab has none (or the bar no frame).
    ISearchResultGrid* Grid(int kind) const;
    void SetHeaderState(int kind, int mode, const CString& text) const;
    void ClearOffers() const;
    // The chain messages' records: fields separated by ';', a missing field reads as empty.
    static CString RecordField(const CString& record, int index);

    CSearchForm& m_form;
    SSearchBarState& m_state;
    ISearchChainHost& m_host;
};
