#pragma once

// The server's answer to an export request: the target system's record, the server's
// numbered error ("ERROR #<n>: <text>" at the start of a line), nothing at all, or an answer that
// is no text (random bytes, a binary file), which no reservation client may be handed. A record
// whose fields stand empty is no offer either: it is never handed on.

#include <vector>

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
    // The names of the fields of `record` that have no value, in order: "NAME=" lines of a
    // record of lines, "name=" pairs of a record in query form ("a=1&b=&c=3"). Only plain names
    // (letters, digits, "_", "-", ".") count, so the markup of an XML record is no field.
    static std::vector<CString> EmptyFields(const CString& record);
    // "Export to <name> failed. (#<n>, <text>)", the log line of a numbered error.
    static CString ErrorLogLine(int exportType, const SExportReply& reply);
};
