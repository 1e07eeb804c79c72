#pragma once

// A check box drawn entirely from a picture strip: four frames side by side, 0 unchecked,
// 1 checked, 2 disabled and unchecked, 3 disabled and checked. The frame is stretched over the
// control and blended onto the parent's background through the picture's alpha channel.
//
// Every left-button release that reaches the control toggles it (then wxEVT_CHECKBOX goes to
// the owner with the new state); the keyboard does not, as the search bars never asked for it.
// Without a picture the control shows only its background.

#include <wx/control.h>
#include <wx/image.h>

class wxDC;

class CImageCheckbox : public wxControl
{
public:
    // The check states a caller may set, as a button's check message has them.
    static constexpr int StateUnchecked = 0;
    static constexpr int StateChecked = 1;
    static constexpr int StateIndeterminate = 2;

    CImageCheckbox() = default;
    CImageCheckbox(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    // The strip; a picture that is not usable (empty, or narrower than four pixels) changes
    // nothing.
    bool LoadImage(const wxImage& strip);
    bool LoadImageFile(const wxString& path);
    // Keeps the top-left corner and takes the size of one frame.
    void SizeToImage();

    bool IsChecked() const { return m_checked != 0; }
    void SetCheck(int checked, bool repaint = true);
    // The check message's rule: checked and indeterminate both show the checked frame.
    void SetCheckState(int state);
    void Toggle();

    int FrameWidth() const { return m_frameWidth; }
    int FrameIndex() const;

    void Render(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxImage m_strip;
    int m_checked = 0;
    int m_frameWidth = 1;
};
