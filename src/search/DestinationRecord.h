#pragma once

// The destination record the main frame hands to the main bar when it opens a search in a
// customer tab: '|'-separated fields, read into what the form shows.
//
//   0 hotel name, 1 room code, 2 board code, 3 duration, 4 operators, 5 departure (seconds),
//   6 departure airports, 7 destination airports, 9 hotel filter, 11 ages ("25;25;8;12").
//   Fields 8 and 10 belong to the main frame.

#include <ctime>
#include <vector>

#include "platform/CString.h"

struct SDestinationRecord
{
    CString hotelName;
    int roomIndex = 0;   // entry of the room list, 0 the first ("no preference")
    int boardIndex = 0;  // entry of the board list
    CString duration;
    CString operators;
    CString departureDate;  // "ddmmyy", empty without a time
    CString departureAirports;
    CString destinationAirports;
    CString iffFilter;
    bool hasAges = false;            // field 11 holds at least one age
    int adults = 0;                  // the "25" entries
    std::vector<CString> childAges;  // at most four

    // The room and board codes are read from the string tables.
    static SDestinationRecord Parse(const CString& record);
    // The list entry of a code (1-based), 0 when no code matches.
    static int RoomIndexOf(const CString& code);
    static int BoardIndexOf(const CString& code);
    // A departure in seconds as the date field shows it ("ddmmyy", local time).
    static CString DateText(std::time_t time);
};

// The '|'-separated field `index` of a record ("" past its end).
CString RecordField(const CString& record, int index);
