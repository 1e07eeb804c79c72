#pragma once

// The search record of the fixed web-start forms, brought into the field layout the search bars
// read. Partner pages write these records by hand: fields are missing, airports come with their
// names ("PMI Mallorca") or several in one field. NormaliseWebStartRecord inserts the missing empty fields,
// turns a package search for a single destination into a hotel search, and cuts destination
// and departure fields down to their airport codes.

#include "platform/CString.h"

class CAirports;

class CWebStartRecord
{
public:
    // `record` is the whole "|"-separated web-start text; field 3 is the search kind (1 package,
    // 2 charter, 3 hotel only; other kinds come back unchanged). `airports` may be null: no text
    // is then taken for an airport code.
    static CString NormaliseWebStartRecord(const CString& record, CAirports* airports);
};
