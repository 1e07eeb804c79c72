#pragma once

// The search parameter string of the main search bar and the shared parameter items (persons,
// duration, destination airports, season). It reads the form and the bar state, writes the
// form's values to the profile section "UI" through the host, and gives the string, "-1" (no
// offers possible) or "-2" (the agent was told already).

#include <ctime>

#include "platform/CString.h"
#include "search/SearchBarState.h"
#include "search/SearchEnvironment.h"
#include "search/SearchForm.h"

class CSearchParamsBuilder
{
public:
    CSearchParamsBuilder(
        CSearchForm& form, SSearchBarState& state, SSearchEnvironment& environment, ISearchParamsHost& host);

    // kind 0 regions, 1 hotels, 2 offers; negative: the short string of the hand-overs.
    // flag 1 lets a negative kind skip the persons check. A non-empty operator text replaces
    // the operator field.
    CString GetParams(int kind, int flag, const CString& operatorText);
    CString GetQuickQueryParams(const CString& query);
    CString GetTagRegionFilter();
    CString GetTagHotelFilter(int regionId);

    // The shared items.
    CString GetPersonsParam(const CString& prefix, int flag) const;
    CString GetDurationParam(int kind, const CString& returnText);
    CString GetDestAirportParam(int kind);
    // 0 summer, 1 winter; `time` gets the date it was taken from. `topRowDate`: the offers
    // grid's top row date text ("dd.mm.yy") when there is such a grid, else empty.
    int GetSeason(std::time_t& time, const CString& topRowDate, std::time_t topRowTime);

private:
    CSearchForm& m_form;
    SSearchBarState& m_state;
    SSearchEnvironment& m_env;
    ISearchParamsHost& m_host;
};
