#include "shell/ui/FittedSplitter.h"

#include <climits>
#include <utility>

#include "platform/wx/ContentWidthEvent.h"
#include "shell/SashFit.h"

CFittedSplitter::CFittedSplitter(wxWindow* parent, wxWindowID id, int minimumPane)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE)
{
    SetMinimumPaneSize(minimumPane);
    // The first pane keeps its width when the window is sized; the fit below takes from it
    // only what the second pane needs.
    SetSashGravity(0.0);
    // Before the splitter's own size handling, which then lays the panes out at the new place.
    Bind(wxEVT_SIZE, &CFittedSplitter::OnSize, this);
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &CFittedSplitter::OnSashChanging, this);
    Bind(VEL_EVT_CONTENT_WIDTH_CHANGED, &CFittedSplitter::OnContentWidthChanged, this);
}

void CFittedSplitter::SetPaneNeed(PaneNeed need)
{
    m_need = std::move(need);
}

bool CFittedSplitter::SplitVerticallyAt(wxWindow* left, wxWindow* right, int wanted)
{
    m_wanted = wanted;
    const bool split = SplitVertically(left, right, FittedSashPosition(wanted));
    m_placed = GetSashPosition();
    return split;
}

int CFittedSplitter::GetWantedSashPosition() const
{
    if (!MovedFromOutside())
        return m_wanted;
    // A place asked for before the window was wide enough for it is still the one asked for.
    return m_requestedSashPosition != INT_MAX ? ConvertSashPosition(m_requestedSashPosition) : GetSashPosition();
}

bool CFittedSplitter::MovedFromOutside() const
{
    return IsSplit() && m_placed >= 0 && GetSashPosition() != m_placed;
}

void CFittedSplitter::FitSash()
{
    if (!IsSplit() || GetSplitMode() != wxSPLIT_VERTICAL)
        return;
    TakeMoveFromOutside();
    const int position = FittedSashPosition(m_wanted);
    if (position != GetSashPosition())
        PlaceSash(position);
}

void CFittedSplitter::TakeMoveFromOutside()
{
    m_wanted = GetWantedSashPosition();
    m_placed = GetSashPosition();
}

void CFittedSplitter::PlaceSash(int position)
{
    SetSashPosition(position, true);
    m_placed = GetSashPosition();
}

CFittedSplitter::SPaneRoom CFittedSplitter::PaneRoomOf(wxWindow* pane) const
{
    return m_need && pane != nullptr ? m_need(pane) : SPaneRoom();
}

int CFittedSplitter::FittedSashPosition(int wanted) const
{
    const int border = GetBorderSize();
    SSashFit fit;
    fit.wanted = wanted - border;
    fit.room = GetClientSize().x - GetSashSize() - 2 * border;
    const SPaneRoom first = PaneRoomOf(GetWindow1());
    const SPaneRoom second = PaneRoomOf(GetWindow2());
    fit.firstNeed = first.need;
    fit.secondNeed = second.need;
    fit.firstWant = first.want;
    fit.secondWant = second.want;
    fit.minimum = GetMinimumPaneSize();
    // Where the splitter itself lets the sash stand: a place it would correct on its own would
    // look like a move from outside.
    return AdjustSashPosition(FitFirstPaneWidth(fit) + border);
}

void CFittedSplitter::OnSize(wxSizeEvent& event)
{
    FitSash();
    event.Skip();
}

void CFittedSplitter::OnSashChanging(wxSplitterEvent& event)
{
    // A nested splitter's events climb to this one.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    // Only the agent's drag moves the sash with this event: it is the new wish, within what the
    // panes need.
    const int position = FittedSashPosition(event.GetSashPosition());
    event.SetSashPosition(position);
    m_wanted = position;
    m_placed = position;
    event.Skip();
}

void CFittedSplitter::OnContentWidthChanged(wxCommandEvent& event)
{
    FitSash();
    event.Skip();
}
