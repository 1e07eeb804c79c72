#pragma once

// The frame that takes a page a browser view opens in a new window: one browser view filling
// it. The creating view keeps a pointer to it and learns through that pointer when the
// frame goes (it is cleared), so that its next new-window request makes a new frame. The
// frame's title follows the title of the page it shows.

#include <wx/frame.h>

class CKLHtmlView;

class CHtmlPopUp : public wxFrame
{
public:
    static constexpr int IDC_VIEW = 0xE900;

    // `owner` (may be null) is the creator's pointer to this frame; `silent` keeps the view
    // from showing script errors (everywhere but under the debug switch).
    CHtmlPopUp(wxWindow* parent, const wxString& title, CHtmlPopUp** owner, bool silent);
    ~CHtmlPopUp() override;

    CKLHtmlView* GetView() const { return m_view; }
    // The creator goes first: the frame must not write to its pointer any more.
    void ForgetOwner() { m_owner = nullptr; }

private:
    CKLHtmlView* m_view = nullptr;
    CHtmlPopUp** m_owner = nullptr;
};
