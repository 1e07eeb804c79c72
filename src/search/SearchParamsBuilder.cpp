#include "search/SearchParamsBuilder.h"

CSearchParamsBuilder::CSearchParamsBuilder(
    CSearchForm& form, SSearchBarState& state, SSearchEnvironment& environment, ISearchParamsHost& host)
    : m_form(form)
    , m_state(state)
    , m_env(environment)
    , m_host(host)
{ }

CString CSearchParamsBuilder::GetParams(int, int, const CString&)
{
    return {};
}

CString CSearchParamsBuilder::GetQuickQueryParams(const CString&)
{
    return {};
}

CString CSearchParamsBuilder::GetTagRegionFilter()
{
    return {};
}

CString CSearchParamsBuilder::GetTagHotelFilter(int)
{
    return {};
}

CString CSearchParamsBuilder::GetPersonsParam(const CString& prefix, int) const
{
    return prefix;
}

CString CSearchParamsBuilder::GetDurationParam(int, const CString&)
{
    return {};
}

CString CSearchParamsBuilder::GetDestAirportParam(int)
{
    return {};
}

int CSearchParamsBuilder::GetSeason(std::time_t& time, const CString&, std::time_t)
{
    time = m_env.now;
    return 0;
}
