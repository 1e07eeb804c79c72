#pragma once

// The booking-mask text of a rental-car protocol call ("…:mwxml=F0|F1|F2|F3|F4|F5"): tour
// operator, service code, departure and return date, address and name become one XML text that
// the terminal booking mask reads. The values come from a URL anybody can write, so each is
// XML-escaped, and the text starts with a well-formed declaration.

#include "platform/CString.h"

class CRentalCarMaskXml
{
public:
    // The six fields of the call: the text between the first and the second "=" of the URL,
    // "%7C" read as "|" and the URL escapes undone, split at "|" (missing fields are empty).
    static bool SplitFields(const CString& url, CString (&fields)[6]);
    static CString Build(const CString (&fields)[6]);
};
