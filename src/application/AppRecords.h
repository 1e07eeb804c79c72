#pragma once

// The records of the application object's reference-data tables, filled at each login from
// the reference data (see application/ReferenceDataParsers.h).
//
// Tour-operator codes are kept whole: the server's codes have up to seven characters, and a
// longer one must not be cut into a code that names another operator.

#include "platform/CString.h"
#include "platform/WinTypes.h"

// Colour of a tour-operator code.
struct SVaColor
{
    CString code;
    COLORREF color = 0;
};

// One row of the range table: a number within [lowerBound, upperBound] of a travel type (a
// port such as 650) is shown with `symbol`.
struct SToepfe
{
    int travelType = 0;
    int lowerBound = 0;
    int upperBound = 0;
    wchar_t symbol = L'-';
};

// A tour operator as the offers grid lists it.
struct SVeranstalter
{
    CString text;
    CString name;
    int value = 0;
};

// A hotel suggestion: id, name and three groups of a number, two texts and a link (stored
// URL-escaped).
struct SHotelVorschlag
{
    struct Group
    {
        int number = 0;
        CString text1;
        CString text2;
        CString link;
    };

    int id = 0;
    CString name;
    Group groups[3];
};

using KL_VERANSTALTER = SVeranstalter;
