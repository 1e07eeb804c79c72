#pragma once

// The press behaviour the program's owner-drawn buttons share: a button looks pressed while the
// left mouse button, pressed on it, stays over it, and releasing over it clicks (wxEVT_BUTTON
// from the control). Losing the mouse capture cancels the press.

#include <wx/control.h>

class CPushTracker
{
public:
    enum class Focus
    {
        Take,
        Leave
    };

    // Binds the mouse events of `control`, which must outlive the tracker (make it a member).
    CPushTracker(wxControl& control, Focus focus);
    CPushTracker(const CPushTracker&) = delete;
    CPushTracker& operator=(const CPushTracker&) = delete;

    bool IsPressed() const { return m_pressed; }
    void SendClick();

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    bool IsInside(const wxMouseEvent& event) const;

    wxControl& m_control;
    Focus m_focus;
    bool m_tracking = false;  // the left button went down on the control
    bool m_pressed = false;   // ... and the pointer is over it
};
