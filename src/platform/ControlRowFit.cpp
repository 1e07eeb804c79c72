#include "platform/ControlRowFit.h"

#include <algorithm>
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
