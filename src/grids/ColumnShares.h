#pragma once

// Column widths kept as shares of the grid's client width ("cs_%d" values of the profile).

#include <vector>

#include "platform/CString.h"

// Takes the non-empty stored values (decimal fractions, index = column) over the defaults,
// negates the shares of hidden columns, makes the visible ones positive and scales them to add
// up to 1 (a sum of 0 leaves the shares as they are).
void NormaliseColumnShares(
    std::vector<float>& shares, const std::vector<CString>& storedValues, const std::vector<bool>& hidden);
// The pixel width of each column for the client width: share x width truncated; -1 for a
// column whose share is 0 or below (it keeps its width).
std::vector<int> ColumnPixelWidths(const std::vector<float>& shares, int clientWidth);
// The share a user resize gives: width / (client width - 4); false below 10 pixels.
bool ShareOfResize(int width, int clientWidth, float& share);
// "%0.3f" in the "C" locale.
CString FormatShare(float share);
