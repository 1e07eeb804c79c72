#pragma once

// The server's answer to an export request: the target system's record, the server's
// numbered error ("ERROR #<n>: <text>" at the start of a line), nothing at all, or an answer that
// is no text (random bytes, a binary file), which no reservation client may be handed.

#include "platform/CString.h"

struct SExportReply
{
    enum class EKind
    {
        Record,      // the record to hand on
        Error,       // the server's numbered error
        Empty,       // no record (nothing but white space)
        Unreadable,  // characters no record holds: undecodable bytes, control characters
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
