/*
 * Cuts a horizontal strip into square bitmaps when the single instance is first asked for and
 * paints them by index; a strip that fails to load or has another height leaves no bitmaps, and
 * Draw then returns at once.
 */
#include "tags/ui/CommentIcons.h"

#include <wx/dc.h>

#include "shell/ui/ResourceImage.h"

const CCommentIcons& CCommentIcons::Instance()
{
    static const CCommentIcons icons;
    return icons;
}

CCommentIcons::CCommentIcons()
{
    const wxImage strip = LoadResourceImage("icons", "comment-icons.png");
    if (!strip.IsOk() || strip.GetHeight() != Size)
        return;
    for (int x = 0; x + Size <= strip.GetWidth(); x += Size)
        m_icons.emplace_back(strip.GetSubImage(wxRect(x, 0, Size, Size)), 32);
}

void CCommentIcons::Draw(wxDC& dc, int index, int x, int y) const
{
    if (m_icons.empty())
        return;
    if (index < 0 || index >= Count())
        index = Fallback;
    dc.DrawBitmap(m_icons[static_cast<std::size_t>(index)], x, y, true);
}
