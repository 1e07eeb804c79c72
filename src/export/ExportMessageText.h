#pragma once

// The text of an export message for the agent: the string-table text with its detail. A text
// with "%s" takes the detail there; the "client is not responding" text names the client (the
// detail's first line) in place of "MerlinX" and shows the system's words below; any other text
// shows a detail below itself.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CExportMessageText
{
public:
    static CString Text(UINT stringId, const CString& detail);
};
