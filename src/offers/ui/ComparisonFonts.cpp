/*
 * Creates the fonts of the comparison once and measures texts in them, remembering each result.
 * The fonts are set only in the constructor, so a remembered size stays right.
 */
#include "offers/ui/ComparisonFonts.h"

#include <wx/bitmap.h>

#include "platform/wx/WxConversions.h"

namespace {

wxFont MakeFont(int pixelHeight, wxFontWeight weight, bool underlined)
{
    // A width of 0 lets the system choose the one that fits the height. The height is in pixels,
    // not points.
    wxFontInfo info(wxSize(0, pixelHeight));
    info.FaceName("Verdana").Weight(weight).Underlined(underlined);
    return wxFont(info);
}

}  // namespace

CComparisonFonts::CComparisonFonts()
{
    m_fonts[static_cast<int>(EComparisonFont::Normal)] = MakeFont(13, wxFONTWEIGHT_NORMAL, false);
    m_fonts[static_cast<int>(EComparisonFont::Underlined)] = MakeFont(13, wxFONTWEIGHT_NORMAL, true);
    m_fonts[static_cast<int>(EComparisonFont::Bold)] = MakeFont(13, wxFONTWEIGHT_BOLD, false);
    m_fonts[static_cast<int>(EComparisonFont::Title)] = MakeFont(15, wxFONTWEIGHT_BOLD, false);
    m_fonts[static_cast<int>(EComparisonFont::Small)] = MakeFont(12, wxFONTWEIGHT_NORMAL, false);
    // A memory DC needs a bitmap selected before it can measure; nothing is drawn on this one.
    m_measureDc.SelectObject(m_measureBitmap);
}

const wxFont& CComparisonFonts::Font(EComparisonFont font) const
{
    return m_fonts[static_cast<int>(font)];
}

SIZE CComparisonFonts::Measure(EComparisonFont font, const CString& text) const
{
    // One cache per font, as the same text has a different size in each.
    auto& known = m_measured[static_cast<int>(font)];
    const auto found = known.find(text.Std());
    if (found != known.end())
        return found->second;
    m_measureDc.SetFont(Font(font));
    const wxSize size = m_measureDc.GetTextExtent(ToWx(text));
    return known.emplace(text.Std(), SIZE{size.x, size.y}).first->second;
}
