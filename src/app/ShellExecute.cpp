/*
 * Passes opens to one shared desktop pointer and logs failures.
 */
#include "app/ShellExecute.h"

#include "app/ApplicationLog.h"
#include "app/ApplicationShell.h"

namespace {
// Not owned here: the shell must outlive its use or be replaced by null.
IApplicationShell* g_desktop = nullptr;
}

void SetShellExecuteDesktop(IApplicationShell* shell)
{
    g_desktop = shell;
}

void ShellExecuteAndLog(HWND, const CString& verb, const CString& file, const CString&, const CString&, int)
{
    if (g_desktop != nullptr && g_desktop->OpenUrl(file))
        return;
    // Reached with no desktop, or when OpenUrl returns false.
    WriteApplicationLog(CString(L"ShellExecute( '") + verb + L"', '" + file + L"' ) failed.");
}
