#pragma once

// How the product comparison measures its texts: the window answers with its fonts' metrics,
// tests and benchmarks with fixed ones, so the sizing of the comparison runs without a display.

#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class EComparisonFont
{
    Normal,
    Underlined,
    Bold,
    Title,
    Small,
};

class IComparisonTextMeasure
{
public:
    virtual ~IComparisonTextMeasure() = default;
    // Width and height of a single line of `text` in `font`.
    virtual SIZE Measure(EComparisonFont font, const CString& text) const = 0;
};
