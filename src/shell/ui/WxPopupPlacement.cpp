/*
 * Converts between a placement's RECT edges and a window's position and size.
 */
#include "shell/ui/WxPopupPlacement.h"

#include <wx/toplevel.h>
#include <wx/window.h>

void ApplyPlacement(CPopupPlacement& placement, wxWindow* window)
{
    if (window == nullptr)
        return;
    RECT rect;
    placement.GetValidRect(rect);
    // With this flag a coordinate of -1 is a real position; without it wx would read -1 as a
    // default.
    window->SetSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, wxSIZE_ALLOW_MINUS_ONE);
}

void RememberPlacement(CPopupPlacement& placement, wxWindow* window)
{
    if (window == nullptr)
        return;
    const auto* frame = dynamic_cast<const wxTopLevelWindow*>(window);
    // Windows that are not top-level count as neither.
    const bool minimisedOrMaximised = frame != nullptr && (frame->IsIconized() || frame->IsMaximized());
    const wxRect rect = window->GetScreenRect();
    placement.Remember({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, minimisedOrMaximised);
}
