#pragma once

// The application's airport list: IATA code, name and markets text of every airport the server
// knows. Filled at each login from the airport section of the reference data (Parse) and, when
// a code is tested before any login, from the section's cache file `init/dlc.init`. The search
// bars test tokens with IsAirportCode, the grids and hand-overs turn codes into names, and the
// name and airport drop-down walks the list with the two selectors.
//
// Text format: records separated by "|" (one after the last record is allowed), each
// "<code>;<name>;<markets>": the code is 0 to 3 capitals "A"-"Z", the name runs to the next ";",
// the markets text to the next "|" or the end. Cache file: U+FEFF and that text, UTF-16LE, one
// line without a line end.
//
// The list stays sorted by code (ordinal), so code lookups and the start of a code selector are
// binary searches. UI thread only; no lock.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/CString.h"

class CAirports
{
public:
    struct Airport
    {
        CString code;     // upper case
        CString name;     // as received
        CString markets;  // lower case; searched by substring for a market's country code
    };

    // Walks the entries that match a needle and a market filter:
    //   for (auto s = airports.CreateIataCodeSelector(L"fr", L""); s && s->IsMatch(); s->Next()) ...
    // A selector reads the list it was made from; it must not outlive it. Should the list be
    // replaced while a selector exists, the selector answers from the new list and never reads
    // past its end.
    class AirportSelector
    {
    public:
        AirportSelector(const std::vector<Airport>& airports, const CString& needle, const CString& filter);
        AirportSelector(const AirportSelector&) = delete;
        AirportSelector& operator=(const AirportSelector&) = delete;
        virtual ~AirportSelector() = default;

        virtual bool IsMatch() const = 0;
        virtual void Next() = 0;
        // The current entry's code and name; empty at the end.
        CString GetCode() const;
        CString GetName() const;

    protected:
        bool AtEnd() const { return m_position >= m_airports.size(); }
        const Airport& Current() const { return m_airports[m_position]; }
        bool PassesFilter(const Airport& airport) const;

        const std::vector<Airport>& m_airports;
        std::size_t m_position;
        CString m_needle;
        CString m_filter;  // lower case; empty = every market
    };

    // Codes that begin with a needle of 1 to 3 letters (any case), in code order.
    class IataCodeSelector : public AirportSelector
    {
    public:
        IataCodeSelector(const std::vector<Airport>& airports, const CString& needle, const CString& filter);
        bool IsMatch() const override;
        void Next() override;

    private:
        bool CodeBeginsWithNeedle() const;
        void SkipFilteredOut();
    };

    // Names that begin with the needle ignoring case, in code order (a linear scan).
    class AirportNameSelector : public AirportSelector
    {
    public:
        AirportNameSelector(const std::vector<Airport>& airports, const CString& needle, const CString& filter);
        bool IsMatch() const override;
        void Next() override;

    private:
        bool Passes(const Airport& airport) const;
        void ScanFrom(std::size_t position);
    };

    // Replaces the list with the records of `text`. False at the first malformed record; the
    // records before it are kept (sorted). The caller logs "AirportsStruct nicht gültig".
    bool Parse(std::wstring_view text);
    // Fills the list from the cache file. A missing folder or file leaves it unchanged (true); a
    // read error is logged with its cause text and gives false.
    bool LoadCache();

    // Exact, case-sensitive. An empty list is first filled from the cache file.
    bool IsAirportCode(const CString& code);
    // Empties `name`, then copies the name of the airport with exactly this code.
    bool GetAirportName(const CString& code, CString& name) const;

    // Null only when memory is exhausted; the drop-down then shows no airport rows.
    std::unique_ptr<IataCodeSelector> CreateIataCodeSelector(const CString& needle, const CString& filter) const;
    std::unique_ptr<AirportNameSelector> CreateAirportNameSelector(const CString& needle, const CString& filter) const;

    const std::vector<Airport>& GetAirports() const { return m_airports; }

    // The cause texts of the file errors that LoadCache logs, by cause number 0 to 14; any other
    // number gives the empty text.
    static const wchar_t* FileErrorCauseText(int cause);

private:
    const Airport* FindCode(const CString& code) const;

    std::vector<Airport> m_airports;
};
