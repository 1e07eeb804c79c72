#pragma once

// Draws the product comparison into a device context: the title band, the info line about the
// search, the label column, the base column and the alternatives with their headlines, product
// data, traits and flight times, the frame around the selected column, the footer note and the
// status icons. The window draws into a memory bitmap and copies it in one go.
//
// Drawing writes the rectangle of each drawn product's room line into the product ("LCodeX1" ..
// "LCodeY2"): that is the link to the product's date list.

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <array>

#include "offers/ProductComparisonAnswer.h"
#include "offers/ui/ComparisonFonts.h"

struct SComparisonPaintInput
{
    CProductComparisonAnswer* answer = nullptr;
    const SComparisonContext* context = nullptr;
    const CComparisonFonts* fonts = nullptr;
    wxSize client;
    bool waiting = false;  // no answer yet
    int selected = -1;     // product index
    int visibleColumns = 4;
    bool transferIcon = false;
    int operatorSetBits = 0;
    bool freeTextRed = false;
    CString title;
    std::array<int, 10> statusIconX{};
    int statusIconY = 0;
};

struct SComparisonPaintOutput
{
    // The info line needs this width; 0 when it fits.
    int infoLineWidth = 0;
    // The foot note needs this width; 0 when it fits.
    int footNoteWidth = 0;
    std::array<wxPoint, 10> columnMarks{};
    wxRect selection;
};

class CProductComparisonPainter
{
public:
    static constexpr COLORREF kHeader = 0x66CCFF;
    static constexpr COLORREF kInfo = 0xCDF3FD;
    static constexpr COLORREF kHeaderLine = 0x000000;
    static constexpr COLORREF kSelectionFrame = 0x009900;
    static constexpr COLORREF kLabelColumn = 0xCDF3FD;
    static constexpr COLORREF kBaseColumn = 0xF9E7DD;
    static constexpr COLORREF kAlternativeA = 0xEEEEEE;
    static constexpr COLORREF kAlternativeB = 0xFFFFFF;
    static constexpr COLORREF kText = 0x820000;
    static constexpr COLORREF kFreeTextRed = 0x0000FF;
    static constexpr COLORREF kBaseHeadline = 0x820000;
    static constexpr COLORREF kAlternativeHeadline = 0xEEEEEE;
    static constexpr COLORREF kSelectedHeadline = 0xBEE3BE;
    static constexpr COLORREF kBaseHeadlineText = 0xFFFFFF;
    static constexpr COLORREF kAlternativeHeadlineText = 0x666666;
    static constexpr COLORREF kSelectedHeadlineText = 0x000000;
    static constexpr COLORREF kAvailable = 0x5EAF00;
    static constexpr COLORREF kBookedOut = 0x4527FB;
    static constexpr COLORREF kOnRequest = 0x028DFF;
    static constexpr int kStatusIconSize = 15;

    CProductComparisonPainter();

    SComparisonPaintOutput Paint(wxDC& dc, const SComparisonPaintInput& input) const;
    // The status icons: blue "i" for a checked product, grey for an unchecked one.
    const wxBitmap& StatusIcon(bool checked) const { return checked ? m_checked : m_unchecked; }
    static wxBitmap CloseIcon();

private:
    void DrawTitle(wxDC& dc, const SComparisonPaintInput& input) const;
    int DrawInfoLine(wxDC& dc, const wxRect& band, const Json::Value& first, const SComparisonPaintInput& input) const;
    void DrawLabelColumn(wxDC& dc, const wxRect& rect, const SComparisonPaintInput& input) const;
    void DrawColumn(wxDC& dc, const wxRect& rect, COLORREF columnColour, COLORREF headlineColour, COLORREF headlineText,
        Json::Value& product, const SComparisonPaintInput& input) const;
    void DrawStatusIcons(wxDC& dc, const SComparisonPaintInput& input) const;

    wxBitmap m_checked;
    wxBitmap m_unchecked;
    wxBitmap m_logo;
    wxBitmap m_transfer;
};
