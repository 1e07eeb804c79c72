#include "platform/wx/TextScale.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDesignResolution = 96.0;

}  // namespace

double TextScale()
{
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr)
        return 1.0;
    // GTK keeps the screen's resolution at the desktop's font resolution (with GDK_DPI_SCALE
    // applied); -1 when it was never told one.
    const double resolution = gdk_screen_get_resolution(screen);
    if (resolution <= 0)
        return 1.0;
    return std::max(1.0, resolution / kDesignResolution);
}

int ScaleForText(int designPixels)
{
    return static_cast<int>(std::lround(designPixels * TextScale()));
}

wxSize ScaleForText(const wxSize& design)
{
    return wxSize(design.x < 0 ? design.x : ScaleForText(design.x), design.y < 0 ? design.y : ScaleForText(design.y));
}

wxPoint ScaleForText(const wxPoint& design)
{
    return wxPoint(ScaleForText(design.x), ScaleForText(design.y));
}

wxRect ScaleForText(const wxRect& design)
{
    // Both corners scaled, so that places side by side stay side by side after rounding.
    const wxPoint topLeft = ScaleForText(design.GetTopLeft());
    const wxPoint end = ScaleForText(wxPoint(design.x + design.width, design.y + design.height));
    return wxRect(topLeft, wxSize(end.x - topLeft.x, end.y - topLeft.y));
}

wxFont DesignFont(int pixelHeight, bool bold, const wxString& face)
{
    wxFontInfo info(wxSize(0, ScaleForText(pixelHeight)));
    info.FaceName(face);
    if (bold)
        info.Bold();
    return wxFont(info);
}
