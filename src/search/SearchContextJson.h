#pragma once

// The search context the market-place page of the hotels view receives: the fields of the
// search parameter string as JSON members, without the technical ones, plus the agency, the
// current region (later triggers), the place typed in the form and the trigger's name.

#include "platform/CString.h"

struct SSearchContextInput
{
    CString params;  // "&name=value&..." as GetParams gives it
    int agencyNumber = 0;
    int trigger = 0;     // 1 new customer, 2 regions, 3 hotels, 4 dates
    CString regionId;    // the regions grid's current region (triggers above 2)
    CString placeField;  // the form's place field
};

class CSearchContextJson
{
public:
    // The JSON object text (UTF-16). A key occurs at most once: the first field of a name wins.
    static CString Build(const SSearchContextInput& input);
    // "NEW_CUSTOMER", "REFRESH_REGIONLIST", "REFRESH_HOTELLIST", "REFRESH_TERMINLIST"; "" else.
    static CString TriggerName(int trigger);
};
