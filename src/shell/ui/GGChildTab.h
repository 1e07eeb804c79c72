#pragma once

// One sub-tab of a tabbed widget: its record from the widgets XML, its caption, where its tab
// was drawn last and its view (made with the widget).

#include <wx/gdicmn.h>

#include "shell/GGTabChildSettings.h"

class wxWindow;

struct CGGChildTab
{
    CGGTabChildSettings settings;
    CString caption;
    wxRect rect;
    wxWindow* view = nullptr;
};
