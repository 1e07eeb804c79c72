#pragma once

// The parameter strings of the flight-only bar's two sub tabs, without windows: the charter
// search (regions, then the offers of a region) and the one-way legs (outbound kind 3, return
// kind 4). The tab reads its controls into SFlightTabValues, the builder gives the string or a
// refusal, and the tab writes back what the builder changed (the duration fields) through the
// host.
//
// Refusals. Charter: "-1" no offers possible (persons changed, no tour operator, a date text
// that cannot be completed), "-2" the agent was told already (impossible date, dates in the
// wrong order or in the past). One-way: "0" stopped quietly (the agent said No or was told
// already), "-1" the outbound leg is incomplete, "-2" the return leg is incomplete, "-3" a date
// text too short to be completed (one or two characters; nothing was shown), "-4" no tour
// operator, "-5" a date in the past (message shown). Every refusal is a code, never a string to
// send: the tab shows its message for "-1", "-2", "-4" and sends nothing for any of them, "-3"
// included.
//
// Dates are days: a departure of today is not in the past, one of yesterday is. Date texts are
// read with their dots removed, so the completed form "dd.mm.yyyy" reads as well as "ddmmyy".
//
// Every text the agent typed goes out escaped with UrlEscapeSpecialChars (so "&", "=", "?",
// "#", "+" or "/" cannot start another item), lists part by part so that their separators stay:
// departure airports split at ",", destination airports at ";". Postal codes, leg codes and the
// price are escaped whole. The operator part names only codes the tour-operator model knows.
// Without a main window the one-way builder gives an empty text; without the leg's grid it
// shows "ERROR" and gives the text built so far (which the tab must not send either).

#include <ctime>
#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchEnvironment.h"

// The controls of a flight sub tab as the tab reads them (texts as typed).
struct SFlightTabValues
{
    int adultsIndex = 1;               // 1001: selected index (adults - 1), -1 none selected
    CString childAges[4];              // 2009..2012
    CString departureDate;             // 2017
    CString returnDate;                // 2018: a date, or a number of days of one or two digits
    std::optional<CString> operators;  // 1000; nullopt when the field is missing or hidden
    // Charter only.
    bool vaMix = false;                 // 2245 checked: the typed codes are excluded
    CString departure;                  // 2015 airports or postal codes
    CString destination;                // 2016 destination airports
    CString durationFrom;               // 1078
    std::optional<CString> durationTo;  // 2335 (only the wide template has it)
    CString price;                      // 1089
    // One-way only.
    CString outboundFrom, outboundTo;  // 2100, 2102
    CString returnFrom, returnTo;      // 2101, 2103
};

class IFlightParamsHost : public ISearchParamsHost
{
public:
    // A question box with a string-table text and Yes/No buttons; true for Yes.
    virtual bool AskYesNo(UINT stringId) = 0;
    // Whether the main window is there (the grids' filters and the one-way grids live in it).
    virtual bool HasMainWindow() = 0;
    // Whether the one-way grid of a kind (3, 4) exists in the current tab.
    virtual bool HasFlightGrid(int kind) = 0;
    // Before a leg's search: the grid of `kind` gets the leg's destination code and whether the
    // route is on the one-way black list.
    virtual void SetLegRoute(int kind, const CString& destinationCode, bool blackListed) = 0;
    // The profile's one-way black list (";FRA;AYT;"), empty when none.
    virtual CString GetOneWayBlackList() = 0;
    // The charter duration fields were normalised: write them back (0 as an empty field).
    virtual void RewriteDurationFields(int from, int to) = 0;
};

// "personen=" + "25;" per adult + "%d;" per child age above 0.
CString FlightPersonsValue(const SFlightTabValues& values);
// Trimmed; ";", ",", " ", "+" and "|" become `separator`; doubled separators collapsed.
CString NormalizeSeparators(const CString& text, wchar_t separator);

class CFlightParamsBuilder
{
public:
    CFlightParamsBuilder(SSearchEnvironment& environment, IFlightParamsHost& host);

    // kind 0 regions, 1 offers of a region, 2 offers with the offers grid's header filters,
    // negative: whether the persons still match `lastPersons`. A positive kind sets
    // `lastPersons` to the persons value.
    CString GetCharterParams(const SFlightTabValues& values, int kind, CString& lastPersons, int showAll);
    // kind 3 outbound leg, 4 return leg; other kinds no leg. Sets `lastPersons` every time.
    CString GetOneWayParams(const SFlightTabValues& values, int kind, CString& lastPersons, int showAll);

private:
    // A completed date text: the day's local midnight, or the refusal the caller maps.
    struct SDay
    {
        std::optional<std::time_t> time;
        int parseResult = 0;
    };

    CString SwitchItems(int showAll) const;
    CString PriceItem(const SFlightTabValues& values);
    // False when the selection leaves no tour operator.
    bool OperatorItems(const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid, CString& out);
    CString DepartureItem(const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid);
    CString DestinationItem(const SFlightTabValues& values, int kind);
    // The charter dates with their checks appended to `params`; false with `params` the refusal.
    bool AppendCharterDates(
        const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid, CString& params);
    CString DurationItem(const SFlightTabValues& values, const std::optional<SOffersGridFilters>& grid);
    // One leg's airports appended to `params`; false when a code is not three characters.
    bool AppendLeg(int kind, const CString& from, const CString& to, CString& params);
    // The date item of a one-way leg appended to `params`; on a refusal `params` becomes it.
    void AppendLegDate(const SFlightTabValues& values, int kind, CString& params);
    SDay ReadDay(CString text);
    bool IsBeforeToday(std::time_t time) const;

    SSearchEnvironment& m_env;
    IFlightParamsHost& m_host;
};
