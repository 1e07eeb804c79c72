#pragma once

// The starter's lines in the application log that it shares with velmain
// ($XDG_DATA_HOME/Korvell/Velmora/Application.log):
//
//   header   "\n\n=================[ Velmora start - <dd.mm.yyyy HH:MM> ]=================\n"
//   entry    "StartApp - <dd.mm.yyyy HH:MM> - <text> (<system text of the error number>)\n"
//
// Entries go through CApplicationLog (one locked append per line, so they never tear velmain's
// lines); the header, which has no line prefix, is appended the same way. When the file cannot
// be opened, logging stays off for the rest of the run: the start goes on without it.

#include <ctime>
#include <functional>
#include <memory>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "platform/CString.h"

class CStarterLog
{
public:
    using Clock = std::function<std::time_t()>;

    explicit CStarterLog(Clock clock = {});

    // The header that opens the starter's part of the log, with the product name.
    bool WriteHeader(const CString& productName);
    // One entry; `errorNumber` 0 gives the system's text for success.
    bool Write(const CString& text, int errorNumber = 0);

    bool IsOff() const { return m_off; }

private:
    CAppPaths m_paths;
    Clock m_clock;
    std::unique_ptr<CApplicationLog> m_log;
    bool m_off = false;
};
