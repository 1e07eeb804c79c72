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

const wxBitmap* CTagIconPainter::BitmapOf(const STagIconImage& image)
{
    auto& bitmaps = Bitmaps();
    auto cached = bitmaps.find(image.serial);
    if (cached == bitmaps.end()) {
        if (bitmaps.size() >= kMaxCachedBitmaps)
            bitmaps.clear();
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        wxMemoryInputStream stream(image.png.data(), image.png.size());
        wxImage decoded;
        wxBitmap bitmap;
        wxLogNull quiet;  // a damaged icon is drawn as the placeholder, not announced
        if (decoded.LoadFile(stream, wxBITMAP_TYPE_PNG) && decoded.GetWidth() == CTagIconList::IconSize &&
            decoded.GetHeight() == CTagIconList::IconSize)
            bitmap = wxBitmap(decoded, 32);
        cached = bitmaps.emplace(image.serial, bitmap).first;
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
