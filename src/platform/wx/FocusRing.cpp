/*
 * Carries the keyboard focus around a ring of windows listed by a callback. Step, Jump and Home
 * each fetch the list once per call, so an index holds for that snapshot alone and no position is
 * remembered in between. Step and Jump turn the focused window into an index and walk on from
 * there, while TabOrder chooses the control inside a region.
 */
#include "platform/wx/FocusRing.h"

#include <wx/window.h>

#include "platform/wx/TabOrder.h"

namespace {

int FindRegion(const std::vector<wxWindow*>& regions, const wxWindow* window)
{
    if (window == nullptr)
        return -1;
    for (std::size_t index = 0; index < regions.size(); ++index) {
        wxWindow* region = regions[index];
        // The first match wins: of nested regions, the one earlier in the list counts.
        if (region != nullptr && (region == window || region->IsDescendant(const_cast<wxWindow*>(window))))
            return static_cast<int>(index);
    }
    return -1;
}

// The region beside `window`: a region with the same parent, for the controls laid out around a
// region that are no part of it.
int FindNeighbourRegion(const std::vector<wxWindow*>& regions, const wxWindow* window)
{
    // A top-level window's parent is its owner, not a container it is laid out in, so sharing it
    // makes no neighbour.
    if (window == nullptr || window->IsTopLevel())
        return -1;
    for (std::size_t index = 0; index < regions.size(); ++index) {
        if (regions[index] != nullptr && regions[index]->GetParent() == window->GetParent())
            return static_cast<int>(index);
    }
    return -1;
}

}  // namespace

CFocusRing::CFocusRing(RegionSource regions)
    : m_regions(std::move(regions))
{ }

int CFocusRing::RegionOf(const wxWindow* window) const
{
    return FindRegion(m_regions(), window);
}

bool CFocusRing::Step(wxWindow* focus, bool forward) const
{
    const std::vector<wxWindow*> regions = m_regions();
    const int current = FindRegion(regions, focus);
    if (current < 0)
        return false;
    if (wxWindow* inside = TabOrder::NextWithin(regions[static_cast<std::size_t>(current)], focus, forward)) {
        TabOrder::Focus(inside);
        return true;
    }
    const int count = static_cast<int>(regions.size());
    for (int step = 1; step <= count; ++step) {
        // C++ keeps the sign in a remainder, hence the added count: backward from region 0 of 3,
        // -1 % 3 + 3 gives 2. The last step returns to the current region, so a lone region wraps
        // onto itself.
        const int index = ((current + (forward ? step : -step)) % count + count) % count;
        wxWindow* region = regions[static_cast<std::size_t>(index)];
        if (region == nullptr || !region->IsShownOnScreen())
            continue;
        if (wxWindow* target = TabOrder::FirstIn(region, forward)) {
            TabOrder::Focus(target);
            return true;
        }
    }
    // No region takes the keyboard: the focus stays where it is.
    return true;
}

bool CFocusRing::Jump(wxWindow* focus, bool forward) const
{
    const std::vector<wxWindow*> regions = m_regions();
    int current = FindRegion(regions, focus);
    if (current < 0)
        current = FindNeighbourRegion(regions, focus);
    const int count = static_cast<int>(regions.size());
    for (int step = current < 0 ? 0 : 1; step <= count; ++step) {
        // From outside the regions the walk runs upward from index 0 in either direction. An empty
        // list ends at the break below, before an element is read or a remainder by zero taken.
        const int index = current < 0 ? step : ((current + (forward ? step : -step)) % count + count) % count;
        if (index >= count)
            break;
        wxWindow* region = regions[static_cast<std::size_t>(index)];
        if (region == nullptr || !region->IsShownOnScreen() || index == current)
            continue;
        if (wxWindow* target = TabOrder::FirstIn(region, true)) {
            TabOrder::Focus(target);
            return true;
        }
    }
    return false;
}

wxWindow* CFocusRing::Home() const
{
    for (wxWindow* region : m_regions()) {
        if (region == nullptr || !region->IsShownOnScreen())
            continue;
        if (wxWindow* target = TabOrder::FirstIn(region, true))
            return target;
    }
    return nullptr;
}
