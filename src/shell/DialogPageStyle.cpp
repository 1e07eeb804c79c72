/*
 * Formats a short style sheet from a font name and a colour.
 */
#include "shell/DialogPageStyle.h"

CString CDialogPageStyle::Build(const CString& fontFace, unsigned char red, unsigned char green, unsigned char blue)
{
    CString css;
    css.Format(L"* {margin: 0; padding: 0; font-family: %s, System, MS Shell Dlg, Tahoma, Arial, Verdana; } ",
        fontFace.GetString());
    css += L"body, p, table, input { font-size: 10pt; } ";
    CString background;
    // Two digits per channel, zero-padded: 0, 128, 255 gives #0080ff.
    background.Format(L"body { background-color: #%02x%02x%02x; } ", red, green, blue);
    return css + background;
}
