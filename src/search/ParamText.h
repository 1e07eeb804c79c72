#pragma once

// Pieces the search bars' parameter builders share: typed texts escaped for the query (a list
// part by part, so its separators stay) and the local midnight of a day.

#include <ctime>

#include "platform/CString.h"

CString EscapedParam(CString text);
CString EscapedParamList(const CString& text, wchar_t separator);
// The start of the day of `date` in local time.
std::time_t LocalMidnight(std::tm date);
