#pragma once

// An edit field that tells a message target when it loses the focus: UM_CHILDNOTIFY with its
// notify id (-1 until set) as wParam. The search bars check a field's input this way.

#include <wx/textctrl.h>

#include "platform/WinTypes.h"

class CKLEdit : public wxTextCtrl
{
public:
    CKLEdit(wxWindow* parent, wxWindowID id, HWND notifyTarget, const wxString& value = wxString(),
        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    int SetNotifyId(int id)
    {
        m_notifyId = id;
        return m_notifyId;
    }
    int GetNotifyId() const { return m_notifyId; }

private:
    void OnKillFocus(wxFocusEvent& event);

    HWND m_notifyTarget;
    int m_notifyId = -1;
};
