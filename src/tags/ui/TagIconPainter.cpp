/*
 * Turns the PNG bytes of tag icons into bitmaps and draws them, with a red hatched placeholder
 * where no usable picture exists. The plain drawing calls fetch the image from the store and go
 * through DrawImage to BitmapOf, which keeps one cache for the whole program, keyed by serial. The
 * blended drawing bypasses that cache and decodes afresh each time.
 */
#include "tags/ui/TagIconPainter.h"

#include <cstdint>
#include <map>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// Images no longer in any store are dropped when the cache grows past this.
constexpr std::size_t kMaxCachedBitmaps = 1024;

std::map<std::uint64_t, wxBitmap>& Bitmaps()
{
    static std::map<std::uint64_t, wxBitmap> bitmaps;  // invalid: does not decode
    return bitmaps;
}

}  // namespace

// The icon's pixels; not OK when they do not decode to 16 x 16.
wxImage CTagIconPainter::ImageOf(const STagIconImage& image)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(image.png.data(), image.png.size());
    wxImage decoded;
    wxLogNull quiet;  // a damaged icon is drawn as the placeholder, not announced
    if (!decoded.LoadFile(stream, wxBITMAP_TYPE_PNG) || decoded.GetWidth() != CTagIconList::IconSize ||
        decoded.GetHeight() != CTagIconList::IconSize)
        return wxImage();
    return decoded;
}

const wxBitmap* CTagIconPainter::BitmapOf(const STagIconImage& image)
{
    auto& bitmaps = Bitmaps();
    auto cached = bitmaps.find(image.serial);
    if (cached == bitmaps.end()) {
        // The cache is emptied whole, not by age: the 1025th image clears the 1024 held, and icons
        // still on screen are decoded again at their next drawing. Pointers handed out earlier
        // dangle after that, so a caller must use the result before it asks for another.
        if (bitmaps.size() >= kMaxCachedBitmaps)
            bitmaps.clear();
        const wxImage decoded = ImageOf(image);
        // A failed decode is stored too, as an invalid bitmap, so a damaged icon is not decoded
        // again at every repaint.
        cached = bitmaps.emplace(image.serial, decoded.IsOk() ? wxBitmap(decoded, 32) : wxBitmap()).first;
    }
    return cached->second.IsOk() ? &cached->second : nullptr;
}

void CTagIconPainter::DrawPlaceholder(wxDC& dc, int x, int y)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 0), wxBRUSHSTYLE_BDIAGONAL_HATCH));
    dc.DrawRectangle(x, y, CTagIconList::IconSize, CTagIconList::IconSize);
}

void CTagIconPainter::DrawImage(wxDC& dc, const std::shared_ptr<const STagIconImage>& image, int x, int y)
{
    const wxBitmap* bitmap = image != nullptr ? BitmapOf(*image) : nullptr;
    if (bitmap == nullptr)
        DrawPlaceholder(dc, x, y);
    else
        dc.DrawBitmap(*bitmap, x, y, true);
}

void CTagIconPainter::DrawTagIcon(
    wxDC& dc, const korvell::basetags::ITags& store, korvell::basetags::ITags::Id tag, int x, int y)
{
    DrawImage(dc, store.GetTagImage(tag), x, y);
}

void CTagIconPainter::DrawIcon(
    wxDC& dc, const korvell::basetags::ITags& store, korvell::basetags::ITags::Id icon, int x, int y)
{
    DrawImage(dc, store.GetIconImage(icon), x, y);
}

void CTagIconPainter::DrawIconBlended(wxDC& dc, const korvell::basetags::ITags& store,
    korvell::basetags::ITags::Id icon, int x, int y, const wxColour& highlight)
{
    const std::shared_ptr<const STagIconImage> image = store.GetIconImage(icon);
    wxImage pixels = image != nullptr ? ImageOf(*image) : wxImage();
    if (!pixels.IsOk()) {
        DrawPlaceholder(dc, x, y);
        return;
    }
    // Only one cell is selected at a time: blended when drawn, not kept.
    unsigned char* rgb = pixels.GetData();
    const unsigned char mix[3] = {highlight.Red(), highlight.Green(), highlight.Blue()};
    // GetData holds three bytes a pixel, so i % 3 picks the red, green or blue of the highlight; a
    // byte of 200 mixed with 100 becomes 150. Alpha is stored apart and stays as it was.
    for (int i = 0; i < pixels.GetWidth() * pixels.GetHeight() * 3; ++i)
        rgb[i] = static_cast<unsigned char>((rgb[i] + mix[i % 3]) / 2);
    dc.DrawBitmap(wxBitmap(pixels, 32), x, y, true);
}
