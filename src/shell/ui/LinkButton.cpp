/*
 * Draws a push button as an underlined text link and works out its size. A paint event runs
 * through OnPaint, Render and DrawCaption, while DoGetBestSize and SizeToContent measure with the
 * same LinkFont that draws, so caption and window fit each other. The icon measures kept by
 * SetIcon count in both, so the icon has to be set before SizeToContent fixes the width.
 */
#include "shell/ui/LinkButton.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/renderer.h>

#include "platform/wx/WxConversions.h"
#include "platform/wx/TextScale.h"
#include "platform/wx/AccessibleControl.h"

namespace {

constexpr COLORREF kDisabledText = RGB(192, 192, 192);
// Between the icon and the caption, and counted into the size to content.
constexpr int kIconGap = 4;

}  // namespace

CVRLinkButton::CVRLinkButton(
    wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position, const wxSize& size)
{
    Create(parent, id, label, position, size);
}

bool CVRLinkButton::Create(
    wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position, const wxSize& size)
{
    if (!wxControl::Create(parent, id, position, size, wxBORDER_NONE))
        return false;
    SetLabel(label);
    // With this style wxWidgets erases nothing before a paint event, so Render has to fill the
    // whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    // After SetLabel, because a default width or height is filled in from DoGetBestSize, which
    // measures the label.
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CVRLinkButton::OnPaint, this);
    // The focus ring comes and goes with the keyboard.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { Refresh(), event.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { Refresh(), event.Skip(); });
    MakeAccessibleControl(this,
        {.role = ATK_ROLE_PUSH_BUTTON,
            .name = [this] { return GetLabel(); },
            .actionName = "press",
            .action = [this] { m_push.SendClick(); },
            .checked = {}});
    return true;
}

wxFont CVRLinkButton::LinkFont()
{
    return DesignFont(13, true).Underlined();
}

void CVRLinkButton::SetIcon(const wxBitmap& icon, int width, int height, bool repaint)
{
    m_icon = wxNullBitmap;
    m_hasIcon = false;
    if (icon.IsOk() && width > 0 && height > 0) {
        // Kept at the device's pixels: an icon of `width` pixels would be drawn pixel-doubled
        // at a device scale of 2. Give it an icon of that many pixels to keep it sharp.
        const double scale = GetContentScaleFactor();
        // The fraction is cut off: 16 at a scale of 1.5 gives 24 pixels, 15 at 1.25 gives 18.
        const wxSize pixels(static_cast<int>(width * scale), static_cast<int>(height * scale));
        wxImage image = icon.ConvertToImage();
        if (image.GetSize() != pixels)
            image.Rescale(pixels.x, pixels.y, wxIMAGE_QUALITY_HIGH);
        // The bitmap carries its scale, so it still counts as `width` by `height` when drawn;
        // layout goes on in those logical units.
        m_icon = wxBitmap(image, -1, scale);
        m_iconWidth = width;
        m_iconHeight = height;
        m_hasIcon = true;
    }
    if (repaint)
        Refresh();
}

wxSize CVRLinkButton::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CVRLinkButton*>(this));
    dc.SetFont(LinkFont());
    const wxSize text = dc.GetTextExtent(GetLabel());
    return wxSize(text.x + m_iconWidth + kIconGap, std::max(text.y, m_iconHeight));
}

int CVRLinkButton::SizeToContent()
{
    // Zero stands for not yet measured, so an empty caption is measured again at each call.
    if (m_measuredWidth != 0)
        return m_measuredWidth;
    wxClientDC dc(this);
    dc.SetFont(LinkFont());
    const wxSize text = dc.GetTextExtent(GetLabel());
    const int total = text.x + m_iconWidth + kIconGap;
    wxRect rect = GetRect();
    // Right-aligned text keeps its right edge: at x 100 with width 80 and a total of 60, the
    // button moves to x 120 and still ends at 180.
    if ((m_textFormat & TextRight) != 0) {
        const int right = rect.x + rect.width;
        rect.x = right - total;
    }
    rect.width = total;
    if (rect.x < 0 || rect.x + rect.width < 0) {
        rect.x = 0;
        rect.height = text.y;
    }
    SetSize(rect);
    Refresh();
    // Only the text counts here: with a text of 50 and an icon of 16 the window becomes 70 wide,
    // and 50 is returned.
    m_measuredWidth = text.x;
    return m_measuredWidth;
}

void CVRLinkButton::Render(wxDC& dc) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(m_background)));
    dc.DrawRectangle(wxRect(GetClientSize()));
    DrawCaption(dc, IsEnabled() ? m_text : kDisabledText, m_push.IsPressed() ? 1 : 0);
    if (IsEnabled() && HasFocus())
        wxRendererNative::Get().DrawFocusRect(const_cast<CVRLinkButton*>(this), dc, wxRect(GetClientSize()));
}

void CVRLinkButton::DrawCaption(wxDC& dc, COLORREF colour, int shift) const
{
    wxRect box(GetClientSize());
    box.Offset(shift, shift);
    if (m_hasIcon) {
        // An icon of 16 in a box of 26 starts 5 below the top; one taller than the box starts at
        // its top and loses its lower part.
        const int y = box.height >= m_iconHeight ? box.y + (box.height - m_iconHeight) / 2 : box.y;
        dc.DrawBitmap(m_icon, box.x, y, true);
        // The caption is aligned in what the icon leaves: of 100 pixels, an icon of 16 and the gap
        // leave 80.
        box.x += m_iconWidth + kIconGap;
        box.width -= m_iconWidth + kIconGap;
    }
    int alignment = wxALIGN_CENTER_VERTICAL;
    if ((m_textFormat & TextRight) != 0)
        alignment |= wxALIGN_RIGHT;
    else if ((m_textFormat & TextCenter) != 0)
        alignment |= wxALIGN_CENTER_HORIZONTAL;
    dc.SetFont(LinkFont());
    dc.SetTextForeground(ToWxColour(colour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // One line: a caption with line breaks is shown as it would be on one.
    wxString caption = GetLabel();
    caption.Replace(wxS("\n"), wxS(" "));
    dc.DrawLabel(caption, box, alignment);
}

void CVRLinkButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Render(dc);
}
