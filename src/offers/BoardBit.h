#pragma once

// A meal plan as one bit of the search server's meal-plan set, and its short code ("HP") and long
// text ("Halbpension") in the user-interface language. Bit 64 is half board plus except in the
// British market, where it is self catering.

#include "platform/CString.h"

class CBoardBit
{
public:
    // Sets the bit whose short code is `code` (case ignored); false and 0 when none is.
    bool FromCode(const CString& code, const CString& market);
    CString GetShortText(const CString& market) const;
    CString GetLongText(const CString& market) const;

    int m_nValue = 0;
};
