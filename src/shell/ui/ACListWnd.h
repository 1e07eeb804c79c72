#pragma once

// The drop-down of an auto-complete field (CACEdit): a topmost list under the field that shows
// the candidates beginning with the typed text and floats without taking the focus, so the agent
// goes on typing. At most 8 rows high; a size grip in its lower-right corner lets the agent
// resize it, and that size is kept for every later showing. The mouse hot-tracks the rows and a
// click chooses one. It hides when the field's dialog moves or is resized, when the program
// loses activation and when the field loses the focus (its owner hides it).

#include <functional>

#include <wx/frame.h>
#include <wx/timer.h>

#include "shell/ACListModel.h"

class wxScrollBar;

class CACListWnd : public wxFrame
{
public:
    static constexpr int MaxRows = 8;
    static constexpr int CheckTimerMs = 200;

    // `field`: the edit the list serves; `chosen` runs when the agent clicks an entry.
    CACListWnd(wxWindow* field, std::function<void()> chosen);

    CACListModel& Model() { return m_model; }
    const CACListModel& Model() const { return m_model; }

    // Filters by the field's text and shows, places and sorts the list, or hides it.
    bool FindString(const std::wstring& text);
    // Moves the selection by a key; returns the selected text.
    std::wstring MoveSelection(CACListModel::EKey key);
    void HideList();
    int GetRowHeight() const { return m_rowHeight; }
    // The entry at a client point, -1 for none; it becomes the selection.
    int HitTest(const wxPoint& point);

private:
    void PlaceUnderField();
    void UpdateScrolling();
    wxRect GripRect() const;
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnCheckTimer(wxTimerEvent& event);

    wxWindow* m_field;
    std::function<void()> m_chosen;
    CACListModel m_model;
    wxScrollBar* m_scrollBar = nullptr;
    wxTimer m_checkTimer;
    wxRect m_dialogRect;  // of the field's dialog when the list was shown
    wxSize m_userSize;    // set once the agent has used the grip
    wxPoint m_gripStart;
    wxSize m_gripStartSize;
    bool m_sizing = false;
    int m_rowHeight = 16;
};
