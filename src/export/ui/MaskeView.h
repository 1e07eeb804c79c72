#pragma once

// The terminal booking mask of a customer tab.
//
// First cut: a placeholder window with the mask's travel-type text. It takes the answers of
// its requests (UM_REQUESTDATA) and restarts on request, counting both, and asks its frame to
// close it (UM_CLOSEMASKREQUEST, posted) when the agent closes it (Escape). The mask grid and its booking
// requests come with the terminal mask.

#include <wx/panel.h>

#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class wxTextCtrl;

class CMaskeView : public wxPanel
{
public:
    // `frame`: where the close request goes.
    CMaskeView(wxWindow* parent, wxWindowID id, HWND frame);

    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }
    void SetTravelTypeText(const CString& text);
    const CString& GetTravelTypeText() const { return m_travelType; }
    // Starts the mask afresh (an empty booking).
    void Restart();
    // The agent closed the mask: the frame decides what goes.
    void RequestClose();
    // Closes an open sub-mask; false when there was none (the mask's session is over). The
    // first cut opens no sub-masks.
    bool CloseSubMask() { return false; }
    void SetFocus() override;

    int GetRestartCount() const { return m_restarts; }
    int GetAnswerCount() const { return m_answers; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    CMessageTarget m_target;
    HWND m_frame = nullptr;
    CString m_travelType;
    wxTextCtrl* m_screen = nullptr;
    int m_restarts = 0;
    int m_answers = 0;
};
