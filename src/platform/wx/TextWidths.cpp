/*
 * Adds up cached character advances: Width finds or creates the font's entry, has MeasureRun fill
 * each gap through the dc, then rounds the sum to whole pixels.
 */
#include "platform/wx/TextWidths.h"

namespace {

constexpr int kRunLength = 16;

}  // namespace

CTextWidths::SFontWidths& CTextWidths::WidthsOf(const wxFont& font)
{
    for (SFontWidths& widths : m_fonts)
        if (widths.font.IsSameAs(font))
            return widths;
    // Adding a font may move the others, so a reference returned earlier no longer holds.
    SFontWidths& added = m_fonts.emplace_back();
    added.font = font;
    added.table.assign(static_cast<std::size_t>(kTableSize), 0);
    return added;
}

std::uint32_t CTextWidths::MeasureRun(wxDC& dc, const wxFont& font, wchar_t ch)
{
    if (!dc.GetFont().IsSameAs(font))
        dc.SetFont(font);
    const wxCoord width = dc.GetTextExtent(wxString(static_cast<std::size_t>(kRunLength), ch)).x;
    // The added 1 keeps a zero-width character from looking unmeasured.
    return static_cast<std::uint32_t>(std::max<wxCoord>(width, 0)) + 1;
}

int CTextWidths::Width(wxDC& dc, const wxFont& font, std::wstring_view text)
{
    if (text.empty())
        return 0;
    SFontWidths& widths = WidthsOf(font);
    std::uint64_t runs = 0;
    for (wchar_t ch : text) {
        std::uint32_t* known = nullptr;
        if (ch >= 0 && ch < kTableSize) {
            known = &widths.table[static_cast<std::size_t>(ch)];
        } else {
            // A new entry starts at 0, so it gets measured below.
            known = &widths.beyond[ch];
        }
        if (*known == 0) [[unlikely]]
            *known = MeasureRun(dc, font, ch);
        runs += *known - 1;
    }
    // Three advances of 7.25 sum to 348 sixteenths: 363 / 16 gives 22, plus 1 is 23.
    return static_cast<int>((runs + kRunLength - 1) / kRunLength) + 1;
}
