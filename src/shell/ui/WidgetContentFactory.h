#pragma once

// The inner views of widgets that live in libraries above the shell: result grids, the
// terminal booking mask and the vacancy list. The program registers one maker
// (CGadgetsFrame::SetContentFactory); without it such widgets show their caption only.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class wxWindow;

class IWidgetContentFactory
{
public:
    virtual ~IWidgetContentFactory() = default;
    // The result grid of a grid widget ("Grid1" to "Grid5"), serving `ownerBar`; null for any
    // other name.
    virtual wxWindow* CreateGrid(wxWindow* parent, const CString& index, wxWindow* ownerBar) = 0;
    // The terminal-style booking mask; `frame` hears its close request.
    virtual wxWindow* CreateTerminalMask(wxWindow* parent, HWND frame) = 0;
    virtual wxWindow* CreateVacancyList(wxWindow* parent) = 0;
};
