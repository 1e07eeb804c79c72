#pragma once

// What the search bar asks of every window that hosts a result grid: the grid view of a pane and
// the grid child of the widget frames. All operations do nothing here.

#include <wx/panel.h>

#include "platform/CString.h"

class CGridViewBase : public wxPanel
{
public:
    using wxPanel::wxPanel;

    // Bit 0x1 enables the refresh button, bit 0x2 the map button; `text` goes behind the caption.
    virtual void UpdateHeader(int /*flags*/, const CString& /*text*/) { }
    // The map opened or closed: the map button's arrow turns round.
    virtual void FlipMapButton() { }
    virtual void OpenHotelComments() { }
    virtual void OpenHotelTags() { }
};
