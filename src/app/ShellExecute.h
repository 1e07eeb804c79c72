#pragma once

// Opening a page, a file or a program through the desktop (xdg-open with an argument vector,
// never a shell). A failure is written to the application log with a readable reason; callers
// that must tell the agent do so themselves.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class IApplicationShell;

// The desktop that opens things; the application installs it at start-up (null: every open
// fails and is logged).
void SetShellExecuteDesktop(IApplicationShell* shell);

// `verb` is "open"; `showCommand` is kept for the log line.
void ShellExecuteAndLog(HWND owner, const CString& verb, const CString& file, const CString& parameters,
    const CString& folder, int showCommand);
