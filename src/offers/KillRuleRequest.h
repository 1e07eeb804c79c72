#pragma once

// The kill-rule request of the administration dialog: a rule that suppresses (kills) or
// re-admits (unkills) offers of a kind, optionally limited to a date or price range and
// weighted by a margin, sent to the search server as "&killdata=type;von;bis;margin;code"
// behind the offer's search parameters and the agent's agency.
//
// Everything here is text in, text out: the dialog reads its controls into SKillRuleInput
// and shows and sends what Build returns.

#include <array>
#include <ctime>
#include <optional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SKillRule
{
    const wchar_t* name;  // the combo's text
    int code;             // what the server gets
    int flags;            // CKillRuleRequest::kFlag...
};

struct SKillRuleInput
{
    int requestType = 0;  // 0 RT_PAUSCHAL, 1 RT_FLUG, 2 RT_HOTEL, 3 RT_TRANSFER
    int rule = -1;        // index into Rules(); -1 while none is chosen
    CString von;
    CString bis;
    CString margin;
};

struct SKillRuleRequest
{
    CString path;      // what "Senden" sends
    CString killData;  // "%d;%ld;%ld;%f;%d"
    // False when a bound that must be a date is none (the path then carries 0 for it and must
    // not be sent); 1 names the von text, 2 the bis text.
    bool datesValid = true;
    int invalidDateField = 0;
};

class CKillRuleRequest
{
public:
    static constexpr int kFlagVon = 1;
    static constexpr int kFlagBis = 2;
    static constexpr int kFlagDates = 4;
    static constexpr int kFlagPrices = 8;
    static constexpr std::size_t kRuleCount = 39;

    static const std::array<SKillRule, kRuleCount>& Rules();

    // `searchParams` as the search bar built them; `agencyName` as the session holds it.
    CKillRuleRequest(CString searchParams, CString agencyName);

    // The request for the controls' state; without a chosen rule, the path without kill data.
    SKillRuleRequest Build(const SKillRuleInput& input) const;

    // The text with every "&" and "?" turned into a line feed: one parameter per line.
    static CString PerLine(const CString& text);
    // "&agent=" and the agency name in capitals, percent-encoded as UTF-8.
    static CString AgentParam(const CString& agencyName);
    // A date "DDMMYY" (year 2000 + YY) as the seconds of its noon in local time; nothing for
    // a text that is not six digits or not a day of the calendar.
    static std::optional<std::time_t> ParseDate(const CString& ddmmyy);
    // The margin as typed: a '.' or a ',' before the decimals, whatever the locale; 0 for a
    // text that is no number.
    static double ParseMargin(const CString& text);
    // The kill data; the margin always with a '.' and six decimals.
    static CString FormatKillData(int requestType, long von, long bis, double margin, int code);
    // The string ids of the von and bis labels for a rule's flags.
    static std::pair<UINT, UINT> LabelIds(int flags);

private:
    CString m_searchParams;
    CString m_agencyName;
};
