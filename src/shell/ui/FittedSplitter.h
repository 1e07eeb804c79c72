#pragma once

// A splitter of two panes side by side whose sash gives each pane the room its content needs
// (shell/SashFit.h): the result grids keep their prices, dates and codes in view without a
// sideways scroll. The position asked for (stored or default) and the agent's drags are wishes;
// the sash stands there as far as the window's width lets both panes have their need, and goes
// back there when the window grows again. Panes tell a changed need with
// VEL_EVT_CONTENT_WIDTH_CHANGED (platform/wx/ContentWidthEvent.h).

#include <wx/splitter.h>

#include <functional>

class CFittedSplitter : public wxSplitterWindow
{
public:
    // The width a pane's content needs (0: nothing in particular) and the width it would like
    // besides, when the window has the room (its caption and buttons whole).
    struct SPaneRoom
    {
        int need = 0;
        int want = 0;
    };
    using PaneNeed = std::function<SPaneRoom(wxWindow* pane)>;

    CFittedSplitter(wxWindow* parent, wxWindowID id, int minimumPane);

    void SetPaneNeed(PaneNeed need);
    // Splits with `wanted` as the wished sash position.
    bool SplitVerticallyAt(wxWindow* left, wxWindow* right, int wanted);
    // The wish: the agent's last drag (or a position set from outside), else the position asked
    // for. This is what to keep across runs, not the sash's place in a window that happens to be
    // narrow.
    int GetWantedSashPosition() const;
    // The sash to its place for the current width and needs.
    void FitSash();

private:
    int FittedSashPosition(int wanted) const;
    SPaneRoom PaneRoomOf(wxWindow* pane) const;
    void OnSize(wxSizeEvent& event);
    void OnSashChanging(wxSplitterEvent& event);
    void OnContentWidthChanged(wxCommandEvent& event);

    // Places the sash and remembers where: a sash found elsewhere later was moved from outside
    // (SetSashPosition), and that place is the wish from then on.
    void PlaceSash(int position);
    bool MovedFromOutside() const;
    // The place set from outside becomes the wish, and the sash's place the one known.
    void TakeMoveFromOutside();

    PaneNeed m_need;
    int m_wanted = 0;
    int m_placed = -1;  // where the fit or the agent's drag left the sash
};
