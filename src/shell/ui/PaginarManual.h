#pragma once

// The trip-page manual: the "i" button beside a trip-page option (the comparisons, the offer
// frame's bar) opens it in the desktop's browser (URL directory entry 27 for the session's market
// and language). The button's tool tip is the same everywhere.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CPaginarManual
{
public:
    // The button's tool tip ("Paginar?").
    static CString ToolTip();
    // The manual's address for the current session; empty when the directory has none.
    static CString Url();
    // Opens it; a failure is logged (common/ShellExecute.h).
    static void Open(HWND owner);
};
