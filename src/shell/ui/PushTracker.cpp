/*
 * Turns the mouse events of one control into a pressed look and a click. A left press captures the
 * mouse and starts tracking, motion switches the look as the pointer crosses the control's edge,
 * and a release or a lost capture ends it. The handlers share m_tracking and m_pressed, and each
 * change of the look asks for a repaint.
 */
#include "shell/ui/PushTracker.h"

CPushTracker::CPushTracker(wxControl& control, Focus focus)
    : m_control(control)
    , m_focus(focus)
{
    m_control.Bind(wxEVT_LEFT_DOWN, &CPushTracker::OnLeftDown, this);
    // The second press of a double click arrives as this event instead of a plain press; unbound,
    // it would give no click.
    m_control.Bind(wxEVT_LEFT_DCLICK, &CPushTracker::OnLeftDown, this);
    m_control.Bind(wxEVT_LEFT_UP, &CPushTracker::OnLeftUp, this);
    m_control.Bind(wxEVT_MOTION, &CPushTracker::OnMotion, this);
    m_control.Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPushTracker::OnCaptureLost, this);
}

void CPushTracker::SendClick()
{
    wxCommandEvent click(wxEVT_BUTTON, m_control.GetId());
    click.SetEventObject(&m_control);
    m_control.ProcessWindowEvent(click);
}

void CPushTracker::OnLeftDown(wxMouseEvent&)
{
    if (!m_control.IsEnabled())
        return;
    if (m_focus == Focus::Take)
        m_control.SetFocus();
    if (!m_control.HasCapture())
        m_control.CaptureMouse();
    m_tracking = true;
    m_pressed = true;
    m_control.Refresh();
}

void CPushTracker::OnMotion(wxMouseEvent& event)
{
    if (!m_tracking)
        return;
    const bool inside = IsInside(event);
    if (inside != m_pressed) {
        m_pressed = inside;
        m_control.Refresh();
    }
}

void CPushTracker::OnLeftUp(wxMouseEvent& event)
{
    if (!m_tracking)
        return;
    if (m_control.HasCapture())
        m_control.ReleaseMouse();
    const bool click = IsInside(event);
    // The click handler runs inside SendClick, so the press has to be over by then.
    m_tracking = false;
    m_pressed = false;
    m_control.Refresh();
    if (click)
        SendClick();
}

void CPushTracker::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_tracking = false;
    m_pressed = false;
    m_control.Refresh();
}

bool CPushTracker::IsInside(const wxMouseEvent& event) const
{
    return wxRect(m_control.GetClientSize()).Contains(event.GetPosition());
}
