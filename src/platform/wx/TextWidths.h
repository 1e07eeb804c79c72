#pragma once

// How wide texts are in a font, from the advance of each character measured once: a grid fits
// its columns to every value of every row, and asking the drawing backend for each text took
// half the time of a search's fill. A character's advance is measured over a run of sixteen of
// it, so the sum keeps the fractions that a rounded width per character would lose; the width
// is rounded up and one pixel added, so that it is never less than the drawn text needs
// (kerning only narrows a text).
//
// UI thread only.

#include <wx/dc.h>
#include <wx/font.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTextWidths
{
public:
    // The width of `text` in `font`, in pixels; 0 for an empty text.
    int Width(wxDC& dc, const wxFont& font, std::wstring_view text);

private:
    struct SFontWidths
    {
        wxFont font;
        // Sixteen advances of each character + 1 (0: not measured yet), by character below
        // kTableSize; the others in `beyond`.
        std::vector<std::uint32_t> table;
        std::unordered_map<wchar_t, std::uint32_t> beyond;
    };
    static constexpr wchar_t kTableSize = 0x3000;

    SFontWidths& WidthsOf(const wxFont& font);
    static std::uint32_t MeasureRun(wxDC& dc, const wxFont& font, wchar_t ch);

    std::vector<SFontWidths> m_fonts;
};
