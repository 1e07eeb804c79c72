#pragma once

// The five fonts of the product comparison (Verdana 13 normal, underlined, bold, title bold 15,
// small 12) and the measuring of texts in them for the comparison's sizing. Measured texts are
// kept: the same operator names, labels and headlines come back for every product.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <string>
#include <unordered_map>

#include "offers/ComparisonTextMeasure.h"

class CComparisonFonts : public IComparisonTextMeasure
{
public:
    CComparisonFonts();

    const wxFont& Font(EComparisonFont font) const;
    SIZE Measure(EComparisonFont font, const CString& text) const override;

private:
    wxFont m_fonts[5];
    wxBitmap m_measureBitmap{1, 1};
    mutable std::unordered_map<std::wstring, SIZE> m_measured[5];
    mutable wxMemoryDC m_measureDc;
};
