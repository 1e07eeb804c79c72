#pragma once

// Opening a page, a file or a program through the desktop (xdg-open, or the program itself,
// with an argument vector, never a shell). A failure is written to the application log with a
// readable reason; callers that must tell the agent do so themselves.
//
// The log line keeps the form support tools read:
//   "ShellExecute( 0000002a, 'open', '<file>', '<parameters>', '<folder>', 1 ) failed.\n\tError #2: ..."
// with the Windows result codes (0-32) the desktop's outcome maps to; credentials and session
// ids in the file and the parameters are masked.

#include <string>
#include <vector>

#include "common/ApplicationShell.h"
#include "common/SecretMasking.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The desktop that opens things; the application installs it at start-up (null: every open
// fails and is logged).
void SetShellExecuteDesktop(IApplicationShell* shell);

// `verb` is "open" (the only one the desktop knows; it is kept for the log line); a file with
// `parameters` is started as a program, one without is opened with the desktop's handler.
// `showCommand` is kept for the log line. Returns at once: an opener that fails later is logged
// when it ends.
void ShellExecuteAndLog(HWND owner, const CString& verb, const CString& file, const CString& parameters,
    const CString& folder, int showCommand);

// The Windows result code (0-32) for a failed open.
int ShellExecuteResultOf(const SDesktopOpenFailure& failure);
// The readable text of a result code; "Unknown." for a code without one.
const wchar_t* ShellExecuteErrorText(int resultCode);
// The whole failure entry (without the system error text the log appends).
CString ShellExecuteFailureLine(HWND owner, const CString& verb, const CString& file, const CString& parameters,
    const CString& folder, int showCommand, int resultCode);

// A parameter text split into arguments as a Windows command line is: blanks separate,
// double quotes group (a quote is written as \" or as "" inside quotes), backslashes are literal
// unless they precede a quote.
std::vector<std::wstring> SplitCommandLine(const CString& parameters);
