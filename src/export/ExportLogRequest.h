#pragma once

// The export-log job: after a record went to the program's own booking mask the server hears of
// it ("job=WriteExportLog" of the littlejobs service); its answer is not read.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SExportLogInput
{
    CString path;            // the littlejobs service's path
    CString record;          // the export record (its third "&" field names the tour operator)
    int exportPort = -1;     // the exported offer's travel-type code, -1 none yet
    CString travelTypeCode;  // the bar's travel-type code
    CString agentParam;      // "&agent=…" of the session
    DWORD kid = 0;
    CString regionKey;
    CString hotelKey;
};

class CExportLogRequest
{
public:
    static CString Url(const SExportLogInput& input);
};
