#pragma once

// Draws the 16 x 16 icons of the tag stores: each PNG image is decoded once (by its serial,
// which no other image of the run shares) and drawn blended at its place; an image that does
// not decode, or a tag without a usable icon, draws the red hatched placeholder. Shared by the
// hotels grid and the tag windows (UI thread only).

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include "tags/TagIconList.h"
#include "tags/Tags.h"

class wxDC;

class CTagIconPainter
{
public:
    // Not OK when the image does not decode to 16 x 16 pixels.
    static wxImage ImageOf(const STagIconImage& image);
    // Null when the image does not decode to 16 x 16 pixels.
    static const wxBitmap* BitmapOf(const STagIconImage& image);
    static void DrawPlaceholder(wxDC& dc, int x, int y);
    static void DrawImage(wxDC& dc, const std::shared_ptr<const STagIconImage>& image, int x, int y);
    static void DrawTagIcon(
        wxDC& dc, const korvell::basetags::ITags& store, korvell::basetags::ITags::Id tag, int x, int y);
    static void DrawIcon(
        wxDC& dc, const korvell::basetags::ITags& store, korvell::basetags::ITags::Id icon, int x, int y);
    // The icon of a selected cell: every pixel half its own colour and half `highlight`, its
    // transparency kept (the placeholder of a missing icon as it is).
    static void DrawIconBlended(wxDC& dc, const korvell::basetags::ITags& store, korvell::basetags::ITags::Id icon,
        int x, int y, const wxColour& highlight);
};
