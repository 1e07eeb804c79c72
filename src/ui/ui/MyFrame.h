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
class CPopupPlacement;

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
    // The id the view sends with its page commands (-1: none yet).
    void SetCommandContext(int context);
    int GetCommandContext() const { return m_commandContext; }
    // The result grid kind the frame belongs to (-1 none).
    void SetGridKind(int kind) { m_gridKind = kind; }
    int GetGridKind() const { return m_gridKind; }
    // The previous placement remembers the frame's rectangle; the new one (or none) is applied.
    void SetPlacement(CPopupPlacement* placement);
    // Sizes the frame to a page of this size (nothing when either is below 1).
    void ResizeToContent(int width, int height);
    // The offer frame's hand-over button.
    void EnableTransferButton(BOOL enable);
    BOOL IsTransferEnabled() const { return m_transferEnabled; }
    CKLHtmlView* GetView() const { return m_view; }
    int GetKind() const { return m_kind; }

private:
    CKLHtmlView* m_view = nullptr;
    CMyFrame** m_owner = nullptr;
    int m_kind = 0;
    HWND m_commandTarget = nullptr;
    int m_commandContext = -1;
    int m_gridKind = -1;
    CPopupPlacement* m_placement = nullptr;
    BOOL m_transferEnabled = TRUE;
};
