#pragma once

// The parsers of the reference-data sections and keyed lines that the application object
// keeps itself (the search models parse their own sections).
//
//   hotel suggestions   records by "#", fields by "|" (leading blanks dropped):
//                       id|name|{number|text|text|link} x 3; missing fields stay 0 or empty
//   tour-operator colours   records "CODE;RRGGBB" by "|"; a colour of other than six
//                       characters skips the record
//   range table         records "type;lower;upper;symbol" by "|"; empty records skipped;
//                       no symbol gives "-"
//   hotel mark colours  lines "hC<n>=<id>,<id>..." with n 1 or 2; a hotel in both lists gets
//                       mark colour 3
//   CID                 the line "CID=<value>[=...]"; the last one wins

#include <map>
#include <string_view>
#include <vector>

#include "application/AppRecords.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CReferenceDataText;

class CReferenceDataParsers
{
public:
    static std::vector<SHotelVorschlag> ParseHotelSuggestions(std::wstring_view data);
    static std::vector<SVaColor> ParseVaColors(std::wstring_view data);
    static std::vector<SToepfe> ParseToepfe(std::wstring_view data);

    // Hotel id -> mark colour (index into `markColors`: 1, 2, or 3 for both).
    static std::map<UINT, COLORREF> ParseHotelColors(const CReferenceDataText& text, const COLORREF (&markColors)[4]);

    // Empty when no line starts with "CID=".
    static CString ParseCid(const CReferenceDataText& text);

    // The pieces of `text` between `separator`s, empty pieces included.
    static std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator);
};
