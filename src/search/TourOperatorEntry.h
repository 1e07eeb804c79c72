#pragma once

// One tour operator of the agency's model: its code, long name, the two weight texts the search
// query carries, the flag word the travel-type masks are tested against (bit 0x80: an X
// operator) and its membership in the agency's operator sets (1 Set 1, 2 Set 2, 4 Set 3).

#include "platform/CString.h"

class CTourOperatorEntry
{
public:
    static constexpr int kXOperatorFlag = 0x80;

    CString strCode;
    CString strName;  // empty unless the tour-operator XML names the operator
    CString strWeights1;
    CString strWeights2;
    int nFlags = 0;
    int nSetBits = 0;

    friend bool operator==(const CTourOperatorEntry&, const CTourOperatorEntry&) = default;
};
