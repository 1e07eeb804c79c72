#pragma once

// The texts of an export for the agent. A message names the target the agent chose, by the
// caption the agent chose it by, above the string-table text with its detail: a text with "%s"
// takes the detail there; the "client is not responding" text names the client (the detail's
// first line) in place of "MerlinX" and shows the system's words below; any other text shows a
// detail below itself.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CExportMessageText
{
public:
    static CString Text(UINT stringId, const CString& detail);
    // `Text` under the heading that names `target`.
    static CString AboutTarget(const CString& target, UINT stringId, const CString& detail);
    // A text of its own (a failed request's) under that heading.
    static CString AboutTargetText(const CString& target, const CString& text);
    // The status-bar text of a record that reached `target`'s client.
    static CString Delivered(const CString& target);
    // The name the agent knows `exportType` by: the caption of its choice, else the name the
    // server knows it by.
    static CString TargetName(int exportType);
};
