/*
 * Binds the edit field's kill-focus event and posts the notification instead of sending it, so the
 * target handles it later from its queue and not inside the focus change.
 */
#include "shell/ui/KLEdit.h"

#include "common/WindowMessageIds.h"
#include "platform/WindowMessages.h"

#include <cstdint>

CKLEdit::CKLEdit(wxWindow* parent, wxWindowID id, HWND notifyTarget, const wxString& value, const wxPoint& position,
    const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, position, size, style)
    , m_notifyTarget(notifyTarget)
{
    Bind(wxEVT_KILL_FOCUS, &CKLEdit::OnKillFocus, this);
}

void CKLEdit::OnKillFocus(wxFocusEvent& event)
{
    // The control finishes its own focus handling first.
    event.Skip();
    // Widening through intptr_t keeps the sign, so an id of -1 still reads as -1 in the wParam.
    if (m_notifyTarget != nullptr)
        PostMessage(m_notifyTarget, UM_CHILDNOTIFY, static_cast<WPARAM>(static_cast<std::intptr_t>(m_notifyId)), 0);
}
