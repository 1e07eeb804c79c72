#pragma once

// A free-standing page window (the "Hotel Info" popup and its kin): a frame filled by one
// browser view. Its owner keeps a pointer to it, which the frame clears when it goes, so the
// owner makes a new one next time.
//
// First cut: kind and command target are kept for the page bridge that comes with them.
// It lives with the other browser windows, below the subsystems that open it (the search bars
// open the holiday calendar in one).

#include <wx/frame.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CKLHtmlView;

class CMyFrame : public wxFrame
{
public:
    // `kind` 0 is the hotel-info popup; `commandTarget` hears the view's commands. A frame with
    // a parent and a style of its own is a pop-up of that window (no caption, say).
    CMyFrame(int kind, HWND commandTarget, const wxString& title, const wxRect& rect, wxWindow* parent = nullptr,
        long style = wxDEFAULT_FRAME_STYLE);
    ~CMyFrame() override;

    // `owner` is cleared when this frame is destroyed; null: nobody is told.
    void SetOwnerReference(CMyFrame** owner) { m_owner = owner; }
    void Navigate(const CString& url);
    // The view's page commands go to `target` with `context` as their command id.
    void SetCommandTarget(HWND target, int context);
    HWND GetCommandTarget() const { return m_commandTarget; }
    CKLHtmlView* GetView() const { return m_view; }
    int GetKind() const { return m_kind; }

private:
    CKLHtmlView* m_view = nullptr;
    CMyFrame** m_owner = nullptr;
    int m_kind = 0;
    HWND m_commandTarget = nullptr;
};
