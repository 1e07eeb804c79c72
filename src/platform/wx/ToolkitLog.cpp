#include "platform/wx/ToolkitLog.h"

#include "common/ApplicationLog.h"
#include "platform/wx/WxConversions.h"

void CToolkitLog::InstallForProcess()
{
    delete wxLog::SetActiveTarget(new CToolkitLog);
}

void CToolkitLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&)
{
    // Debug and trace lines are for whoever builds wx with them, not for the agent's log.
    if (level > wxLOG_Info)
        return;
    WriteApplicationLog(L"wx: " + FromWx(message));
}
