#pragma once

// The "dauer" item of a search string, shared by the package and the flight forms: a nights
// range typed into two fields, a duration the offers grid's filter fixes, or the one- or
// two-character duration an agent may type into a return-date field.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SDurationRange
{
    UINT from = 0;
    UINT to = 0;
    // The fields must be shown with other numbers than the agent typed.
    bool corrected = false;
};

// A negative number reads as an empty field; the range is kept usable (NormalizeDurationRange).
SDurationRange ReadDurationRange(int typedFrom, int typedTo);

// The item for the nights the offers grid's filter chose.
CString GridDurationItem(int nights);

// The item for a typed range; without one, a short return-date text counts as the duration.
// Empty when there is no duration at all.
CString DurationItem(const SDurationRange& range, const CString& returnText);
