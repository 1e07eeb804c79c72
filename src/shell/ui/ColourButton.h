#pragma once

// The program's own push button: a face with cut corners filled with a vertical colour
// gradient that grows lighter towards the top, raised or pressed edges, a bold caption, an
// optional drop-down arrow and dotted focus frame (the theme's focus ring without it); or, as face type 2, a small close box with an
// "x". Dialogs use the default blue scheme or, through SetColors, a green one.
//
// Every pixel is drawn by the button itself, line by line as the design asks, so the look does
// not depend on the GTK theme; the lines at the device's resolution (CDesignPixels), so that the
// cut corners are smooth at a device scale of 2. A click (press and release over the button, or the space bar)
// sends wxEVT_BUTTON.

#include <wx/control.h>

#include "platform/WinTypes.h"
#include "shell/ui/PushTracker.h"

class CDesignPixels;
class wxDC;

class CVRColorButton : public wxControl
{
public:
    // Style flags.
    static constexpr int StyleCloseBoxUnfilled = 1;
    static constexpr int StyleGradientBackground = 2;
    // Face types.
    static constexpr int FaceGradient = 1;
    static constexpr int FaceCloseBox = 2;

    CVRColorButton() = default;
    CVRColorButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    void SetBorderColor(COLORREF colour) { m_border = colour; }
    void SetShadowColor(COLORREF colour) { m_shadow = colour; }
    void SetTextColor(COLORREF colour) { m_text = colour; }
    void SetBackgroundColor(COLORREF colour);
    void SetGradientColor(COLORREF colour) { m_gradientStart = colour; }
    bool SetColors(COLORREF focus, COLORREF border, COLORREF shadow, COLORREF text, COLORREF background,
        COLORREF gradient, int gradientStep, bool showFocusFrame, bool showDropDownArrow);
    void SetDropDownArrow(bool show)
    {
        m_showArrow = show;
        InvalidateBestSize();
    }
    void FlipArrow() { m_arrowDirection = -m_arrowDirection; }
    void SetFaceType(int faceType) { m_faceType = faceType; }
    void SetStyleFlags(int flags) { m_styleFlags = flags; }

    bool IsPressed() const { return m_push.IsPressed(); }
    int ArrowDirection() const { return m_arrowDirection; }

    // Each channel plus `step`; a channel that would pass 255 becomes 255 (0 when the channel
    // itself is not above the step).
    static COLORREF StepColor(COLORREF colour, int step);

    // The least width that shows the caption whole and clear of the drop-down arrow, whatever
    // size the button was made with.
    int CaptionNeed() const;

    // The whole button in its current state (enabled, pressed, focus); the paint handler uses it,
    // and so can anything that wants a picture of the button.
    void Render(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    wxSize CaptionExtent() const;
    void EraseBackground(CDesignPixels& pixels) const;
    void DrawFace(wxDC& dc, bool enabled) const;
    void DrawEdges(CDesignPixels& pixels, bool pressed) const;
    void DrawArrow(CDesignPixels& pixels, bool enabled) const;
    void DrawFocusFrame(CDesignPixels& pixels) const;
    void DrawThemeFocusRing(wxDC& dc) const;
    void DrawCrossBox(wxDC& dc, bool pressed) const;
    void DrawCaption(wxDC& dc, const wxString& text, const wxRect& box, COLORREF colour) const;

    void OnPaint(wxPaintEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    int m_styleFlags = 0;
    int m_faceType = FaceGradient;
    int m_gradientStep = 5;
    int m_arrowDirection = 1;
    bool m_showFocus = false;
    bool m_showArrow = false;
    COLORREF m_text = RGB(0, 0, 153);
    COLORREF m_background = RGB(229, 232, 239);
    COLORREF m_gradientStart = RGB(183, 183, 255);
    COLORREF m_disabledGradient = RGB(192, 192, 192);
    COLORREF m_disabledText = RGB(192, 192, 192);
    COLORREF m_border = RGB(0, 0, 153);
    COLORREF m_light = RGB(229, 232, 239);
    COLORREF m_shadow = RGB(0, 0, 196);
    COLORREF m_focus = RGB(0, 0, 153);
    COLORREF m_disabledBorder = RGB(192, 192, 192);

    CPushTracker m_push{*this, CPushTracker::Focus::Take};
};
