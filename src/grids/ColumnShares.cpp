#include "grids/ColumnShares.h"

#include <cmath>
#include <sstream>

namespace {

// A stored share as the profile writes it ("0.150"), read with '.' whatever the user's locale;
// a text that is no number counts 0 (the column keeps its width).
float ParseShare(const CString& text)
{
    std::wistringstream stream(text.Std());
    stream.imbue(std::locale::classic());
    float value = 0;
    if (!(stream >> value))
        return 0;
    return value;
}

}  // namespace

void NormaliseColumnShares(
    std::vector<float>& shares, const std::vector<CString>& storedValues, const std::vector<bool>& hidden)
{
    for (std::size_t column = 0; column < shares.size() && column < storedValues.size(); ++column) {
        if (!storedValues[column].IsEmpty())
            shares[column] = ParseShare(storedValues[column]);
    }
    float sum = 0;
    for (std::size_t column = 0; column < shares.size(); ++column) {
        // The sign carries the hidden state, so a second pass over shares already normalised
        // (a grid reloads its widths when its columns change) keeps hidden columns hidden.
        const bool isHidden = column < hidden.size() && hidden[column];
        shares[column] = isHidden ? -std::fabs(shares[column]) : std::fabs(shares[column]);
        if (!isHidden)
            sum += shares[column];
    }
    if (sum == 0)
        return;
    const float scale = 1 / sum;
    for (float& share : shares)
        share *= scale;
}

std::vector<int> ColumnPixelWidths(const std::vector<float>& shares, int clientWidth)
{
    std::vector<int> widths;
    widths.reserve(shares.size());
    for (float share : shares)
        widths.push_back(share > 0 ? static_cast<int>(share * static_cast<float>(clientWidth)) : -1);
    return widths;
}

bool ShareOfResize(int width, int clientWidth, float& share)
{
    // A client area of 4 pixels or less has no room for columns; a share of it would be
    // infinite or negative.
    if (width < 10 || clientWidth <= 4)
        return false;
    share = static_cast<float>(width) / static_cast<float>(clientWidth - 4);
    return true;
}

CString FormatShare(float share)
{
    CString text;
    text.Format(L"%0.3f", static_cast<double>(share));
    return text;
}
