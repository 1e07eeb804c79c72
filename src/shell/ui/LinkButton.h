#pragma once

// A button that looks like a hyperlink: bold underlined caption in the link colour on a flat
// background, optionally with an icon in front, the hand cursor over it, and able to size
// itself to its caption. While the mouse holds it down the caption moves one pixel right and
// down; a click sends wxEVT_BUTTON.

#include <wx/bitmap.h>
#include <wx/control.h>

#include "platform/WinTypes.h"
#include "shell/ui/PushTracker.h"

class wxDC;

class CVRLinkButton : public wxControl
{
public:
    // Text format flags: horizontal alignment of the caption (left when neither is set).
    static constexpr UINT TextCenter = 0x1;
    static constexpr UINT TextRight = 0x2;

    CVRLinkButton() = default;
    CVRLinkButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    void SetBackgroundColor(COLORREF colour) { m_background = colour; }
    void SetTextFormat(UINT format) { m_textFormat = format; }
    // The icon drawn in front of the caption at `width` x `height`; an unusable bitmap leaves the
    // button without icon.
    void SetIcon(const wxBitmap& icon, int width, int height, bool repaint = true);

    // The first call measures the caption, moves and sizes the button to it and remembers the
    // caption's width; later calls only return that width.
    int SizeToContent();

    bool IsPressed() const { return m_push.IsPressed(); }
    bool HasIcon() const { return m_hasIcon; }

    void Render(wxDC& dc) const;
    static wxFont LinkFont();

protected:
    wxSize DoGetBestSize() const override;

private:
    void DrawCaption(wxDC& dc, COLORREF colour, int shift) const;

    void OnPaint(wxPaintEvent& event);

    int m_iconWidth = 0;
    int m_iconHeight = 0;
    COLORREF m_background = RGB(229, 232, 239);
    COLORREF m_text = RGB(0, 0, 153);
    bool m_hasIcon = false;
    int m_measuredWidth = 0;
    UINT m_textFormat = 0;
    wxBitmap m_icon;

    CPushTracker m_push{*this, CPushTracker::Focus::Leave};
};
