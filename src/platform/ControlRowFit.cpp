#include "platform/ControlRowFit.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr int kLeastTextGap = 4;

bool CentreWithin(const SControlPlace& place, const SControlPlace& band)
{
    const int centre = place.y + place.height / 2;
    return centre >= band.y && centre < band.y + band.height;
}

// By their centres: a control grown taller than its row (GTK's least height of a choice)
// reaches into the rows above and below without joining them.
bool ShareARow(const SControlPlace& a, const SControlPlace& b)
{
    return CentreWithin(a, b) || CentreWithin(b, a);
}

void GrowToWantedSize(SControlPlace& place)
{
    place.width = std::max(place.width, place.wantedWidth);
    if (place.wantedHeight > place.height) {
        place.y -= (place.wantedHeight - place.height) / 2;
        place.height = place.wantedHeight;
    }
}

}  // namespace

void FitPlacesToText(std::vector<SControlPlace>& places)
{
    const std::vector<SControlPlace> before = places;
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Left to right, so a place has its final x before the places to its right look at it.
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before[a].x < before[b].x; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        SControlPlace& place = places[order[i]];
        GrowToWantedSize(place);
        const SControlPlace& was = before[order[i]];
        for (std::size_t j = 0; j < i; ++j) {
            const SControlPlace& leftWas = before[order[j]];
            const SControlPlace& left = places[order[j]];
            if (leftWas.x == was.x || !ShareARow(leftWas, was))
                continue;
            // The gap the template left between the two (none where they overlapped) stays, and
            // a text leaves at least kLeastTextGap before its neighbour: a label whose last
            // letter touches its field reads as part of it.
            const int gap = std::max(0, was.x - (leftWas.x + leftWas.width));
            int reach = left.x + left.width + gap;
            if (left.wantedWidth > 0)
                reach = std::max(reach, left.x + left.wantedWidth + kLeastTextGap);
            place.x = std::max(place.x, reach);
        }
    }
}

namespace {

int Right(const SControlPlace& place)
{
    return place.x + place.width;
}

int Centre(const SControlPlace& place)
{
    return place.y + place.height / 2;
}

// The row of places[index], left to right.
std::vector<std::size_t> RowOf(const std::vector<SControlPlace>& places, std::size_t index)
{
    std::vector<std::size_t> row;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (i == index || ShareARow(places[i], places[index]))
            row.push_back(i);
    std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) { return places[a].x < places[b].x; });
    return row;
}

// The first place past the limit, from the top row down.
std::size_t FirstPastTheLimit(const std::vector<SControlPlace>& places, int rightLimit)
{
    std::size_t found = places.size();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (Right(places[i]) <= rightLimit)
            continue;
        if (found == places.size() || Centre(places[i]) < Centre(places[found]))
            found = i;
    }
    return found;
}

// Takes up to `overflow` pixels out of the row's gaps, the rightmost gap first; what it could
// not take is returned.
int ShrinkGaps(std::vector<SControlPlace>& places, const std::vector<std::size_t>& row, int overflow)
{
    for (std::size_t k = row.size() - 1; k > 0 && overflow > 0; --k) {
        const SControlPlace& left = places[row[k - 1]];
        const int leastGap = kLeastTextGap;
        const int spare = places[row[k]].x - (Right(left) + leastGap);
        const int take = std::min(std::max(spare, 0), overflow);
        for (std::size_t m = k; m < row.size(); ++m)
            places[row[m]].x -= take;
        overflow -= take;
    }
    return overflow;
}

// How far below the row the next one starts: the distance of their tops, or the row's height
// and the least gap under the lowest row.
int RowPitch(const std::vector<SControlPlace>& places, const std::vector<std::size_t>& row)
{
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (std::size_t i : row) {
        top = std::min(top, places[i].y);
        bottom = std::max(bottom, places[i].y + places[i].height);
    }
    int nextTop = std::numeric_limits<int>::max();
    for (const SControlPlace& place : places)
        if (Centre(place) >= bottom)
            nextTop = std::min(nextTop, place.y);
    return nextTop != std::numeric_limits<int>::max() ? nextTop - top : bottom - top + kLeastTextGap;
}

}  // namespace

int FitRowsWithin(std::vector<SControlPlace>& places, int rightLimit)
{
    if (rightLimit <= 0 || places.empty())
        return 0;
    int leftEdge = std::numeric_limits<int>::max();
    for (const SControlPlace& place : places)
        leftEdge = std::min(leftEdge, place.x);
    int lowered = 0;
    // Each pass settles one row or breaks one line off it: at most a pass per place.
    for (std::size_t pass = 0; pass < places.size(); ++pass) {
        const std::size_t over = FirstPastTheLimit(places, rightLimit);
        if (over == places.size())
            break;
        const std::vector<std::size_t> row = RowOf(places, over);
        int overflow = 0;
        for (std::size_t i : row)
            overflow = std::max(overflow, Right(places[i]) - rightLimit);
        // A row the gaps can save stays one line; otherwise it keeps its gaps and breaks.
        const std::vector<SControlPlace> whole = places;
        overflow = ShrinkGaps(places, row, overflow);
        if (overflow <= 0)
            continue;
        places = whole;
        for (std::size_t i : row)
            overflow = std::max(overflow, Right(places[i]) - rightLimit);
        // The line breaks before the first place past the limit, or before the label it goes with.
        std::size_t start = 0;
        while (start < row.size() && Right(places[row[start]]) <= rightLimit)
            ++start;
        while (start > 0 && places[row[start - 1]].keepWithNext)
            --start;
        if (start == 0) {
            // Nothing to break off: the row's first place moves left as far as it may.
            for (std::size_t i : row)
                places[i].x = std::max(leftEdge, places[i].x - overflow);
            continue;
        }
        const int pitch = RowPitch(places, row);
        int rowBottom = std::numeric_limits<int>::min();
        for (std::size_t i : row)
            rowBottom = std::max(rowBottom, places[i].y + places[i].height);
        for (std::size_t i = 0; i < places.size(); ++i)
            if (Centre(places[i]) >= rowBottom)
                places[i].y += pitch;
        const int shift = places[row[start]].x - leftEdge;
        for (std::size_t k = start; k < row.size(); ++k) {
            places[row[k]].y += pitch;
            places[row[k]].x -= shift;
        }
        lowered += pitch;
    }
    return lowered;
}
