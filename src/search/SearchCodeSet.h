#pragma once

// A named group of tour-operator codes from the login answer ("SearchCodeSet"). Typing the
// group's name, or any of its codes, into the tour-operator field stands for the whole group.

#include <vector>

#include "platform/CString.h"

class CSearchCodeSet
{
public:
    CString strSearchCode;       // the group's name
    std::vector<CString> codes;  // sorted ascending

    friend bool operator==(const CSearchCodeSet&, const CSearchCodeSet&) = default;
};
