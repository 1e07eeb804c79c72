#pragma once

// The program's own drawing and its fixed places are measured for text at 96 dots per inch.
// The desktop may draw text larger (a font resolution of its own: Xft.dpi, GDK_DPI_SCALE, the
// "larger text" switch); GTK's controls follow it by themselves, so the fonts, heights and
// paddings the program sets must grow by as much, or its text is cut and runs into its
// neighbours. The device scale (GDK_SCALE) is another matter: wx's pixels are logical ones and
// grow with it on their own.

#include <wx/font.h>
#include <wx/gdicmn.h>

// The desktop's font resolution over 96 dots per inch; 1 when it names none, never below 1
// (the design's sizes are the least the texts need).
double TextScale();

// A length of the design (pixels at 96 dots per inch) at the desktop's text size.
int ScaleForText(int designPixels);
wxSize ScaleForText(const wxSize& design);
wxPoint ScaleForText(const wxPoint& design);
wxRect ScaleForText(const wxRect& design);

// The font of an owner-drawn part: `pixelHeight` pixels high at 96 dots per inch, grown with the
// desktop's text. A size in pixels alone would keep its height while every other text grew.
wxFont DesignFont(int pixelHeight, bool bold, const wxString& face = wxS("Verdana"));
