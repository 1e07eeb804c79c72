#include "platform/ColumnFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A price, date or code cut off cannot be read: unless the agent sized the column, it is as
// wide as its values (a column without values, such as pictures, keeps its asked width).
int CodeWidth(const SColumnFit& column)
{
    if (column.need <= 0)
        return std::max(column.asked, column.least);
    const int widest = std::max(column.need, column.least);
    return column.user ? std::clamp(column.asked, column.least, widest) : widest;
}

// Takes `excess` pixels from the columns of `members` above their least, in proportion to what
// each has above it; returns what could not be taken.
int GiveUpWidth(std::vector<int>& widths, const std::vector<SColumnFit>& columns,
    const std::vector<std::size_t>& members, int excess)
{
    long long above = 0;
    for (std::size_t col : members)
        above += widths[col] - columns[col].least;
    if (excess <= 0 || above <= 0)
        return std::max(excess, 0);
    const int taken = static_cast<int>(std::min<long long>(excess, above));
    int left = taken;
    for (std::size_t col : members) {
        const int room = widths[col] - columns[col].least;
        const int share = static_cast<int>(static_cast<long long>(taken) * room / above);
        widths[col] -= share;
        left -= share;
    }
    // What the rounding left: one pixel each, from the first columns that still have room.
    for (std::size_t col : members) {
        if (left <= 0)
            break;
        if (widths[col] > columns[col].least) {
            --widths[col];
            --left;
        }
    }
    return excess - taken + left;
}

}  // namespace

std::vector<int> FitColumnWidths(const std::vector<SColumnFit>& columns, int clientWidth)
{
    std::vector<int> widths(columns.size(), 0);
    std::vector<std::size_t> text, code;
    for (std::size_t col = 0; col < columns.size(); ++col) {
        if (!columns[col].shown)
            continue;
        (columns[col].text ? text : code).push_back(col);
    }
    if (text.empty()) {
        for (std::size_t col : code) {
            const SColumnFit& column = columns[col];
            widths[col] = std::max(column.asked, column.user ? column.least : std::max(column.least, column.need));
        }
        return widths;
    }
    int used = 0;
    for (std::size_t col : code) {
        widths[col] = CodeWidth(columns[col]);
        used += widths[col];
    }
    // The text columns share what is left, as their asked widths share among themselves; when
    // the room holds what each needs, each gets that first and the rest is shared.
    const int left = std::max(clientWidth - used, 0);
    long long asked = 0;
    int needed = 0;
    for (std::size_t col : text) {
        asked += std::max(columns[col].asked, 1);
        needed += std::max(columns[col].need, columns[col].least);
    }
    const bool needsFit = needed <= left;
    const int shared = needsFit ? left - needed : left;
    int given = 0;
    for (std::size_t col : text) {
        const int base = needsFit ? std::max(columns[col].need, columns[col].least) : 0;
        widths[col] = base + static_cast<int>(static_cast<long long>(shared) * std::max(columns[col].asked, 1) / asked);
        given += widths[col];
    }
    if (!text.empty())
        widths[text.front()] += left - given;
    int excess = 0;
    for (std::size_t col : text) {
        if (widths[col] < columns[col].least) {
            excess += columns[col].least - widths[col];
            widths[col] = columns[col].least;
        }
    }
    excess = GiveUpWidth(widths, columns, text, excess);
    // Then only columns the agent sized give up width: a price or date the program cut would
    // be read as another value, so the grid scrolls instead.
    std::vector<std::size_t> sized;
    for (std::size_t col : code)
        if (columns[col].user)
            sized.push_back(col);
    GiveUpWidth(widths, columns, sized, excess);
    return widths;
}

int ScrollFreeWidth(const std::vector<SColumnFit>& columns, int clientWidth)
{
    int fixed = 0;
    double following = 0.0;  // the part of the width the columns without values take
    for (const SColumnFit& column : columns) {
        if (!column.shown)
            continue;
        if (column.text || column.user)
            fixed += column.least;
        else if (column.need > 0)
            fixed += std::max(column.need, column.least);
        else if (clientWidth > 0 && column.asked > column.least)
            following += static_cast<double>(column.asked) / clientWidth;
        else
            fixed += std::max(column.asked, column.least);
    }
    // Pictures asking for most of the width would ask for any width: they get their header.
    constexpr double kMostFollowing = 0.5;
    if (following > kMostFollowing)
        following = kMostFollowing;
    return static_cast<int>(std::ceil(fixed / (1.0 - following)));
}
