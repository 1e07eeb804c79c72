#pragma once

// The trip-page manual: the "i" button beside a trip-page option (the comparisons, the offer
// frame's bar) opens it in the desktop's browser (URL directory entry 27 for the session's market
// and language). The button's tool tip is the same everywhere.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class IShellContext;

class CPaginarManual
{
public:
    // The button's tool tip ("Paginar?").
    static CString ToolTip();
    // The manual's address for the session's market and language; empty when the directory has
    // none.
    static CString Url(const IShellContext& context);
    // Opens it; a failure is logged (common/ShellExecute.h).
    static void Open(const IShellContext& context, HWND owner);
    // With the running application's context, for the windows above the shell.
    static void Open(HWND owner);
};
