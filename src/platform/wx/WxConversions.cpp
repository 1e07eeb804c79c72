/*
 * Converts texts whole and colours channel by channel, keeping no state between calls.
 */
#include "platform/wx/WxConversions.h"

wxString ToWx(const CString& text)
{
    return wxString(text.Std());
}

CString FromWx(const wxString& text)
{
    return CString(text.ToStdWstring());
}

wxColour ToWxColour(COLORREF colour)
{
    // 0x00112233 gives red 0x33, green 0x22, blue 0x11.
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF FromWxColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return RGB(0, 0, 0);
    // Alpha is dropped: a translucent colour comes back opaque.
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}
