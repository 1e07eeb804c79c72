#pragma once

// What an export tells: lines for the application log and messages for the agent (a string-table
// id, and a detail text for ids that take one). The search bar shows them; tests record them.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class IExportFeedback
{
public:
    virtual ~IExportFeedback() = default;
    virtual void Log(const CString& line) = 0;
    virtual void Tell(UINT stringId, const CString& detail) = 0;
};
