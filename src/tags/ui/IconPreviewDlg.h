#pragma once

// Shows an icon the agent is about to upload on a grey-and-white checkerboard (so that its
// transparency shows) and asks for confirmation that the agent holds the rights to the image.
// OK is the default button; Escape cancels.

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>

class wxStaticBox;

namespace korvell {

class CIconPreviewDlg : public wxDialog
{
public:
    static constexpr int CheckerSize = 32;
    static constexpr int IdNotice = 2377;
    static constexpr int IdPreview = 2378;

    CIconPreviewDlg(const wxImage& image, wxWindow* parent);

    // Where the checkerboard lies in the client area.
    wxRect CheckerRect() const;

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_image;
    wxStaticBox* m_group = nullptr;
};

}  // namespace korvell
