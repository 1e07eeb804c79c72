#pragma once

// The two-letter market codes of the user-interface language keys, as the trip-page request
// sends them. Dutch has no row: its code is empty, as is that of any other key.
//
//   "DE" LANG_GERMAN, "FR" LANG_FRENCH, "PL" LANG_POLISH, "GB" LANG_ENGLISH

#include <array>

#include "platform/CString.h"

class CLanguageTable
{
public:
    struct Row
    {
        const wchar_t* code;
        const wchar_t* languageKey;
    };

    static const std::array<Row, 4>& Rows();
    // The code of the first row whose key equals `languageKey` exactly; empty when none does.
    static CString CodeOfLanguageKey(const CString& languageKey);
};
