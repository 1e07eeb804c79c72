#include "grids/ColumnShares.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

namespace {

// The profile writes shares with three decimals ("%0.3f"): anything smaller was not written by
// the program. A column many times wider than the grid is no width a user can drag either.
constexpr float kSmallestShare = 0.0005F;
constexpr float kLargestShare = 10.0F;

// A stored share as the profile writes it ("0.150"), read with '.' whatever the user's locale;
// a text that is no number, or a share too small to have been written, counts 0 (the column
// keeps its width); a larger one than any grid shows is cut to the largest. So the shares
// always add up to a sum whose inverse is finite.
float ParseShare(const CString& text)
{
    std::wistringstream stream(text.Std());
    stream.imbue(std::locale::classic());
    float value = 0;
    if (!(stream >> value) || !std::isfinite(value) || std::fabs(value) < kSmallestShare)
        return 0;
    return std::clamp(value, -kLargestShare, kLargestShare);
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
    for (float share : shares) {
        // In double, and cut to what an int holds: no share may turn into an undefined conversion.
        const double width = static_cast<double>(share) * clientWidth;
        const bool usable = share > 0 && std::isfinite(width);
        widths.push_back(usable ? static_cast<int>(std::min(width, static_cast<double>(INT_MAX))) : -1);
    }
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
