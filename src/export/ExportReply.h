#pragma once

// The server's answer to an export request: the target system's record, the server's
// numbered error ("ERROR #<n>: <text>" at the start of a line), or nothing at all.

#include "platform/CString.h"

struct SExportReply
{
    enum class EKind
    {
        Record,  // the record to hand on
        Error,   // the server's numbered error
        Empty,   // no record (nothing but white space)
    };
    EKind kind = EKind::Empty;
    int errorNumber = 0;
    CString errorText;
};

class CExportReply
{
public:
    static SExportReply Read(const CString& reply);
    // "Export to <name> failed. (#<n>, <text>)", the log line of a numbered error.
    static CString ErrorLogLine(int exportType, const SExportReply& reply);
};
