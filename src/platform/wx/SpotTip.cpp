#include "platform/wx/SpotTip.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

const wxEventType kActions[] = {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
    wxEVT_MIDDLE_DOWN, wxEVT_MOUSEWHEEL, wxEVT_LEAVE_WINDOW, wxEVT_KEY_DOWN, wxEVT_KILL_FOCUS, wxEVT_SHOW};

}  // namespace

CSpotTip::CSpotTip(wxWindow& window)
    : m_window(window)
    , m_topLevel(wxGetTopLevelParent(&window))
{
    for (const wxEventType type : kActions)
        m_window.Bind(type, &CSpotTip::OnAction, this);
    if (m_topLevel != nullptr && m_topLevel != &m_window)
        m_topLevel->Bind(wxEVT_ACTIVATE, &CSpotTip::OnActivate, this);
}

// The bindings go with this handler; the top-level window may have gone first (the window is
// its child), and with it its bindings.
CSpotTip::~CSpotTip() = default;

void CSpotTip::Set(const wxString& text)
{
    if (text == m_text)
        return;
    if (text.empty()) {
        Hide();
        return;
    }
    m_text = text;
    m_window.SetToolTip(text);
}

void CSpotTip::Hide()
{
    if (m_text.empty())
        return;
    m_text.clear();
    m_window.UnsetToolTip();
    // GTK takes a tip off the screen when it asks the window under the pointer again and finds
    // none there.
    if (GdkDisplay* display = gdk_display_get_default())
        gtk_tooltip_trigger_tooltip_query(display);
}

void CSpotTip::OnAction(wxEvent& event)
{
    event.Skip();
    if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
        return;
    Hide();
}

void CSpotTip::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        Hide();
}
