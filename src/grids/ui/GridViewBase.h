#pragma once

// What the search bar asks of every window that hosts a result grid: the grid view of a pane and
// the grid child of the widget frames. All operations do nothing here.

#include <wx/panel.h>

#include "platform/CString.h"
#include "search/SearchResultGrid.h"

class CGridViewBase : public wxPanel, public ISearchGridView
{
public:
    using wxPanel::wxPanel;

    // The search bar's view of the header: the same as UpdateHeader.
    void SetHeaderState(int mode, const CString& text) override { UpdateHeader(mode, text); }
    // The map closed: the map button turns back when it shows the map as open.
    void ResetMapButton() override
    {
        if (IsMapButtonFlipped())
            FlipMapButton();
    }

    // Bit 0x1 enables the refresh button, bit 0x2 the map button; `text` goes behind the caption.
    virtual void UpdateHeader(int /*flags*/, const CString& /*text*/) { }
    // The map opened or closed: the map button's arrow turns round.
    virtual void FlipMapButton() { }
    virtual bool IsMapButtonFlipped() const { return false; }
    virtual void OpenHotelComments() { }
    virtual void OpenHotelTags() { }
};
