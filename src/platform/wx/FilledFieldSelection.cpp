#include "platform/wx/FilledFieldSelection.h"

#include <wx/textctrl.h>

#include <memory>
#include <unordered_map>

namespace {

std::unordered_map<wxTextCtrl*, CFilledFieldSelection*>& Behaviours()
{
    static std::unordered_map<wxTextCtrl*, CFilledFieldSelection*> behaviours;
    return behaviours;
}

bool MovesTheCaret(int key)
{
    switch (key) {
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_BACK:
    case WXK_DELETE:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CFilledFieldSelection::Attach(wxTextCtrl& field)
{
    // Owned by the field's event bindings: it lives exactly as long as they do.
    auto behaviour = std::shared_ptr<CFilledFieldSelection>(new CFilledFieldSelection(field));
    Behaviours()[&field] = behaviour.get();
    wxTextCtrl* key = &field;
    field.Bind(wxEVT_DESTROY, [key](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == key)
            Behaviours().erase(key);
    });
    field.Bind(wxEVT_SET_FOCUS, [behaviour](wxFocusEvent& event) { behaviour->OnSetFocus(event); });
    field.Bind(wxEVT_KILL_FOCUS, [behaviour](wxFocusEvent& event) { behaviour->OnKillFocus(event); });
    field.Bind(wxEVT_LEFT_DOWN, [behaviour](wxMouseEvent& event) { behaviour->OnLeftDown(event); });
    field.Bind(wxEVT_KEY_DOWN, [behaviour](wxKeyEvent& event) { behaviour->OnKeyDown(event); });
    field.Bind(wxEVT_TEXT, [behaviour](wxCommandEvent& event) { behaviour->OnText(event); });
}

void CFilledFieldSelection::KeepCaret(wxTextCtrl& field)
{
    if (auto found = Behaviours().find(&field); found != Behaviours().end()) {
        found->second->m_agentText = field.GetValue();
        found->second->m_replaceOnType = false;
    }
}

CFilledFieldSelection::CFilledFieldSelection(wxTextCtrl& field)
    : m_field(field)
{ }

void CFilledFieldSelection::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    m_replaceOnType = !m_field.IsEmpty() && m_field.GetValue() != m_agentText;
}

void CFilledFieldSelection::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    m_replaceOnType = false;
    m_clickedIn = false;
}

void CFilledFieldSelection::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // The press that gives the field its focus comes before the focus. The program may also have
    // moved the focus here (the next field after a whole airport code): the agent's first press
    // then is his entering the field. Any later press places the caret where he wants it.
    if (m_field.HasFocus() && m_clickedIn)
        m_replaceOnType = false;
    m_clickedIn = true;
}

void CFilledFieldSelection::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
    if (!m_replaceOnType)
        return;
    if (MovesTheCaret(event.GetKeyCode())) {
        m_replaceOnType = false;
        return;
    }
    const wxChar typed = event.GetUnicodeKey();
    const bool character = typed != WXK_NONE && typed >= 0x20 && !event.ControlDown() && !event.AltDown();
    if (!character)
        return;
    m_replaceOnType = false;
    // The toolkit puts the character in place of the selection.
    m_field.SelectAll();
}

void CFilledFieldSelection::OnText(wxCommandEvent& event)
{
    event.Skip();
    // The program writes its texts without a change event; a change in the focused field is
    // the agent's.
    if (m_field.HasFocus()) {
        m_agentText = m_field.GetValue();
        m_replaceOnType = false;
    }
}
