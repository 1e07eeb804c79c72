#pragma once

// The application object. For now it carries only the log entry points that every subsystem
// calls; the object's data and life cycle join it later.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferViewApp
{
public:
    // Appends one line to the application log. With sizeCheck nothing is written: a log above
    // the size limit is deleted instead (the start-up check). withSystemError appends the text
    // of the calling thread's errno, taken before anything else can change it.
    static bool WriteLog(const CString& text, bool sizeCheck = false, bool withSystemError = true);
    // The same line with the system text of the given error number.
    static bool WriteLogWithError(const CString& text, int errorNumber);

    // Appends a dated record to a detail log of the data folder that already exists, when the
    // account may log in full or `force` is set.
    static void WriteDetailLog(const CString& fileName, const CString& text, bool truncate, bool force);

    // Topic logs below the logging folder are no longer written; callers keep their calls.
    static BOOL WriteDebugLog(const CString& fileName, const CString& text, BOOL flag);
};
