#pragma once

// The BUMA channel: service "STINET", topic "RESERVATION", item "LAMISRECORD"; the record goes
// as 8-bit text with a closing zero byte, and the poke counts only when the client acknowledged
// it.

#include "export/DdeClient.h"
#include "export/ExportFeedback.h"
#include "platform/CString.h"
#include "platform/CodePage.h"

class CBumaDdeExport
{
public:
    static bool ExportViaDde(
        IDdeClient& client, const CString& record, EAnsiCodePage codePage, IExportFeedback& feedback);
};
