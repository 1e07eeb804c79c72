#pragma once

// One sub-tab of a tabbed widget as the widgets XML describes it.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct CGGTabChildSettings
{
    CString label;
    CString url;
    CString index;
    DWORD flags = 0;       // type bits and the navigation bits of the sub-tab
    HWND owner = nullptr;  // where the sub-tab's page sends its results; none from the XML
    int callbackId = -1;
};
