#pragma once

// The search parameter string of the main search bar and the shared parameter items (persons,
// duration, destination airports, season). It reads the form and the bar state, writes the
// form's values to the profile section "UI" through the host, and gives the string, "-1" (no
// offers possible) or "-2" (the agent was told already).
//
// The string is a row of "&name=value" items. Every text the agent typed goes out escaped with
// UrlEscapeSpecialChars, as the server decodes the hotel name; lists keep their separators
// (";" between ids and weighted parts, "," between departure airports) and only their parts
// are escaped. The agent and KID values are percent-encoded like the session's agent item.

#include <ctime>
#include <optional>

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
    // the operator field. A desk request's pending destination goes with the first regions
    // string that is built without a refusal, and is forgotten then.
    CString GetParams(int kind, int flag, const CString& operatorText);
    // The text after the "?" of the hotel-name field: "ops;name;code;extra;date;nights;ages;airport".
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
    // Outcome of a date text: a time, nothing (empty text) or the refusal "-1"/"-2".
    struct SDate
    {
        std::optional<std::time_t> time;
        CString refusal;
    };

    CString BuildParams(int kind, int flag, const CString& operatorText, bool& destinationSent);
    bool IsHolidayHomes() const;
    CString BuildPersons(bool holidayHomes);
    CString AgencyItems() const;
    CString DevelopmentItems();
    CString TransferItem() const;
    CString HotelNameItems(int kind);
    CString TagFilterItems(int kind);
    CString PlaceItems(int kind);
    CString StarsItem();
    CString BoardItem(const std::optional<SOffersGridFilters>& grid);
    CString RoomItems(const std::optional<SOffersGridFilters>& grid);
    CString AttributeItems(int kind);
    CString PriceItem();
    bool OperatorItems(const std::optional<SOffersGridFilters>& grid, const CString& operatorText, CString& out);
    CString DestinationItems(int kind, const std::optional<SOffersGridFilters>& grid);
    CString DepartureItem(const std::optional<SOffersGridFilters>& grid);
    // The dates (with their checks) appended to `params`; false with `params` set to the refusal.
    bool AppendDates(const std::optional<SOffersGridFilters>& grid, CString& params);
    SDate ReadDate(CString text);
    std::tm Today() const;
    std::time_t StartOfToday() const;
    CString TagFilter(int regionId, bool hotelList);
    void ForgetTagSelections();
    void SetSwitch(DWORD bit, bool on);

    CSearchForm& m_form;
    SSearchBarState& m_state;
    SSearchEnvironment& m_env;
    ISearchParamsHost& m_host;
};
