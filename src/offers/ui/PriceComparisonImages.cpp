/*
 * Draws the status images and the calendar picture of the price comparison into memory bitmaps.
 * StatusImages fills one list in a fixed order, with the two frames from WaitingFrame between the
 * cross and the question mark. Nothing is kept here: each call draws anew and hands the result to
 * the caller.
 */
#include "offers/ui/PriceComparisonImages.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/pen.h>

#include "offers/ui/CheckStatusIcons.h"
#include "offers/ui/PreisVergleich.h"
#include "offers/ui/TitleBarPainter.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kImageSize = CCheckStatusIcons::Size;

}  // namespace

std::unique_ptr<wxImageList> CPriceComparisonImages::StatusImages()
{
    using EIcon = CCheckStatusIcons::EIcon;
    auto images = std::make_unique<wxImageList>(kImageSize, kImageSize, false, 5);
    // An image is addressed by its position in the list, so the Add calls below must follow this
    // order. The assertion catches renumbered constants, not swapped calls.
    static_assert(CPreisVergleich::kImageAvailable == 0 && CPreisVergleich::kImageNotAvailable == 1 &&
        CPreisVergleich::kImageWaitA == 2 && CPreisVergleich::kImageWaitB == 3 &&
        CPreisVergleich::kImageUndefined == 4);
    images->Add(CCheckStatusIcons::Draw(EIcon::Tick, *wxWHITE));
    images->Add(CCheckStatusIcons::Draw(EIcon::Cross, *wxWHITE));
    images->Add(WaitingFrame(true));
    images->Add(WaitingFrame(false));
    images->Add(CCheckStatusIcons::Draw(EIcon::Question, *wxWHITE));
    return images;
}

wxBitmap CPriceComparisonImages::WaitingFrame(bool middleLit)
{
    wxBitmap bitmap(kImageSize, kImageSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Three dots; the frames light the outer or the middle one.
    for (int dot = 0; dot < 3; ++dot) {
        // With middleLit true only dot 1 is lit; with false dots 0 and 2 are.
        const bool lit = (dot == 1) == middleLit;
        const wxColour colour = lit ? ToWxColour(CTitleBarPainter::TitleColour) : wxColour(170, 180, 210);
        dc.SetPen(wxPen(colour));
        dc.SetBrush(wxBrush(colour));
        dc.DrawCircle(3 + dot * 5, 8, 2);
    }
    // Releases the bitmap from the context before it is returned, as it must not stay selected
    // while others use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap CPriceComparisonImages::CalendarButton()
{
    const wxColour darkBlue = ToWxColour(CTitleBarPainter::TitleColour);
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(ToWxColour(CTitleBarPainter::Background)));
    dc.Clear();
    dc.SetPen(wxPen(darkBlue));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(1, 2, 14, 13);
    dc.SetBrush(wxBrush(wxColour(204, 0, 0)));
    dc.DrawRectangle(1, 2, 14, 4);
    dc.SetPen(wxPen(darkBlue));
    // Points at x 3, 6, 9, 12 and y 8, 11: two rows of days below the head.
    for (int x = 3; x < 14; x += 3)
        for (int y = 8; y < 14; y += 3)
            dc.DrawPoint(x, y);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
