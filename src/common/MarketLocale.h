#pragma once

// The C-runtime locale of the agent's market: dates and character classes follow the market,
// as start-up ("German") and each login (by market) ask.
//
// setlocale is process-wide here, so only the two categories the program means are changed,
// LC_TIME and LC_CTYPE, and only to UTF-8 locales (other code of the process relies on UTF-8
// character handling). LC_NUMERIC is never touched: every number written into a URL, a file
// or a request keeps "." as its decimal point whatever the market.

#include "platform/CString.h"

class CMarketLocale
{
public:
    // "German", "French", "Polish" or "English". False (and the locale unchanged, with a log
    // line) when the system has no such locale installed, or for any other name.
    static bool Apply(const wchar_t* languageName);

    // The locale a login sets for a market: "French" for FR, "Polish" for PL, "English" for
    // GB (any case); null for every other market, which keeps the start-up locale.
    static const wchar_t* LanguageNameOfMarket(const CString& country);
};
