/*
 * Changes only the weight of a window's font, by setting a modified copy and repainting.
 */
#include "net/ui/WindowFontWeight.h"

#include <wx/font.h>
#include <wx/window.h>

bool SetWindowFontWeight(wxWindow* window, int weight)
{
    if (window == nullptr)
        return false;
    wxFont font = window->GetFont();
    font.SetNumericWeight(weight);
    window->SetFont(font);
    window->Refresh();
    return true;
}
