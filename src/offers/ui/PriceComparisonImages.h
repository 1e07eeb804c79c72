#pragma once

// The pictures of the price comparison: the status images of its list (CPreisVergleich's
// kImage... indices: tick, cross, the two frames of the waiting animation, the question mark,
// each 16 x 16 on white, the list's background) and the calendar button's picture.

#include <wx/bitmap.h>

#include <memory>

class wxImageList;

class CPriceComparisonImages
{
public:
    static std::unique_ptr<wxImageList> StatusImages();
    // A small sheet with a red head, on the dialog's background.
    static wxBitmap CalendarButton();

private:
    static wxBitmap WaitingFrame(bool middleLit);
};
