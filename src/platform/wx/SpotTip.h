#pragma once

// The tooltip of a window whose text belongs to the spot under the pointer (a cell of a grid,
// an icon of a list), kept to the moment it belongs to: it goes as soon as the agent acts (a
// button pressed, the wheel, a key), the pointer leaves the window, the window hides, or its
// top-level window loses the keyboard to another one (a frame or a box opened over it), so that
// no tip stays over a window that came after it or names a spot that changed meanwhile.
//
// The window sets the text for the spot under the pointer (Set) as the pointer moves; a spot
// without a tip sets an empty text.

#include <wx/event.h>
#include <wx/string.h>

class wxWindow;

class CSpotTip : public wxEvtHandler
{
public:
    // Bind it after the window's own mouse and key handlers: it must see the events first.
    explicit CSpotTip(wxWindow& window);
    ~CSpotTip() override;

    // Shows `text` as the window's tooltip; empty takes it away. The same text again changes
    // nothing (the tip on the screen stays).
    void Set(const wxString& text);
    // Takes the tip away, from the screen as well.
    void Hide();
    const wxString& Text() const { return m_text; }

private:
    void OnAction(wxEvent& event);
    void OnActivate(wxActivateEvent& event);

    wxWindow& m_window;
    wxWindow* m_topLevel = nullptr;
    wxString m_text;
};
