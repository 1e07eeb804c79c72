#pragma once

// The main window's keyboard: Tab and Shift+Tab run through its regions in a ring (the current
// search bar field by field, then the regions, hotels and offers grids, the flight grids, and the
// vacancy list), Ctrl+Tab / Ctrl+PageDown and Ctrl+Shift+Tab / Ctrl+PageUp select the next and
// the previous tab of the customer tab strip, F6 and Shift+F6 move between the panes (the search
// bar and the grids; the buttons over a grid are on the Tab road after it, not panes), and the focus that the window itself gets goes on
// to the control that had it last, else to the search bar's first field.
//
// A key inside a notebook of a workspace (a widget's tabs) is left to that notebook; keys of
// windows outside the regions (the tab strip, web pages, the terminal booking mask) keep their
// own handling.

#include <wx/event.h>
#include <wx/weakref.h>

#include <vector>

#include "platform/wx/FocusRing.h"

class CGridView;
class CMainFrame;
class wxWindow;

// A handler of its own: the frame's bindings to it go when it goes, before the frame's windows.
class CMainFrameKeys : public wxEvtHandler
{
public:
    explicit CMainFrameKeys(CMainFrame& frame);

    // The regions in their order, as they show now.
    std::vector<wxWindow*> Regions() const;
    // The panes F6 moves between: the regions without the buttons over the grids.
    std::vector<wxWindow*> Panes() const;
    // Gives the keyboard to the control that had it last in the window, else to the first
    // field of the search bar; false when no control takes it.
    bool RestoreFocus();
    // Gives the keyboard to the first field of the search bar that takes text (after a login),
    // else to the first control of the regions; false when nothing takes it.
    bool FocusFirstField();
    // After a change of the workspace: when no shown control has the keyboard (it went with the
    // workspace left), it goes back as RestoreFocus gives it, else to the tab strip.
    void KeepFocus();
    // The result view the agent last worked in (the keyboard was in it); null before that or
    // when it is gone.
    CGridView* ActiveView() const;

private:
    std::vector<wxWindow*> RegionsOf(bool withGridButtons) const;
    void OnCharHook(wxKeyEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    bool SelectNeighbourTab(int step);
    bool IsInsideWorkspaceNotebook(const wxWindow* window) const;

    CMainFrame& m_frame;
    CFocusRing m_ring;
    CFocusRing m_panes;
    wxWeakRef<wxWindow> m_lastFocus;
    wxWeakRef<wxWindow> m_activeView;
    bool m_menuBarByKey = false;  // F10 was the last key: the bar's menu about to open came by key
};
