#include "shell/ui/ColourButton.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/renderer.h>

#include "platform/wx/WxConversions.h"
#include "platform/wx/TextScale.h"
#include "platform/wx/AccessibleControl.h"

namespace {

// A line as GDI draws it from (x1, y1) to (x2, y2): one pixel wide, without its end point. The
// button's lines are all horizontal or vertical; drawing them as filled rectangles keeps every
// pixel where the design puts it, without the smoothing a stroked line would get.
void Segment(wxDC& dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    if (y1 == y2 && x1 != x2) {
        const int from = x1 < x2 ? x1 : x2 + 1;
        const int to = x1 < x2 ? x2 : x1 + 1;
        dc.DrawRectangle(from, y1, to - from, 1);
    } else if (x1 == x2 && y1 != y2) {
        const int from = y1 < y2 ? y1 : y2 + 1;
        const int to = y1 < y2 ? y2 : y1 + 1;
        dc.DrawRectangle(x1, from, 1, to - from);
    }
}

void Pixel(wxDC& dc, COLORREF colour, int x, int y)
{
    Segment(dc, colour, x, y, x + 1, y);
}

void Fill(wxDC& dc, COLORREF colour, const wxRect& rect)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(colour)));
    dc.DrawRectangle(rect);
}

int StepChannel(int channel, int step)
{
    if (channel + step > 255)
        return channel > step ? 255 : 0;
    return channel + step;
}

// The drop-down arrow ends this far from the right edge and is 9 pixels wide; its room is the
// arrow and a gap of 3 pixels before the caption.
constexpr int kArrowRightGap = 8;
constexpr int kArrowRoom = kArrowRightGap + 9 + 2;
// Inside the outline and a pixel of the face on either side of the caption.
constexpr int kCaptionMargin = 4;

// Left, top, right, lower edge as the drawing steps name them.
struct SEdges
{
    int L, T, R, B;
};

}  // namespace

CVRColorButton::CVRColorButton(
    wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position, const wxSize& size)
{
    Create(parent, id, label, position, size);
}

bool CVRColorButton::Create(
    wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position, const wxSize& size)
{
    if (!wxControl::Create(parent, id, position, size, wxBORDER_NONE))
        return false;
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CVRColorButton::OnPaint, this);
    Bind(wxEVT_KEY_UP, &CVRColorButton::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &CVRColorButton::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CVRColorButton::OnFocusChange, this);
    MakeAccessibleControl(this,
        {.role = ATK_ROLE_PUSH_BUTTON,
            .name = [this] { return GetLabel(); },
            .actionName = "press",
            .action = [this] { m_push.SendClick(); },
            .checked = {}});
    return true;
}

void CVRColorButton::SetBackgroundColor(COLORREF colour)
{
    m_light = colour;
    m_background = colour;
}

bool CVRColorButton::SetColors(COLORREF focus, COLORREF border, COLORREF shadow, COLORREF text, COLORREF background,
    COLORREF gradient, int gradientStep, bool showFocusFrame, bool showDropDownArrow)
{
    m_focus = focus;
    m_border = border;
    m_shadow = shadow;
    m_text = text;
    SetBackgroundColor(background);
    m_gradientStart = gradient;
    m_gradientStep = gradientStep;
    m_showFocus = showFocusFrame;
    m_showArrow = showDropDownArrow;
    InvalidateBestSize();
    return true;
}

COLORREF CVRColorButton::StepColor(COLORREF colour, int step)
{
    return RGB(StepChannel(GetRValue(colour), step), StepChannel(GetGValue(colour), step),
        StepChannel(GetBValue(colour), step));
}

wxSize CVRColorButton::CaptionExtent() const
{
    wxClientDC dc(const_cast<CVRColorButton*>(this));
    dc.SetFont(DesignFont(13, true));
    return dc.GetTextExtent(GetLabel());
}

int CVRColorButton::CaptionNeed() const
{
    // The caption is centred: with the drop-down arrow at the right it needs the arrow's room
    // on both sides, or its last letters lie under the arrow.
    return CaptionExtent().x + 2 * (m_showArrow ? kArrowRoom : kCaptionMargin);
}

wxSize CVRColorButton::DoGetBestSize() const
{
    const wxSize text = CaptionExtent();
    return wxSize(std::max(text.x + 24, CaptionNeed()), std::max(text.y + 10, 23));
}

void CVRColorButton::Render(wxDC& dc) const
{
    if ((m_styleFlags & StyleGradientBackground) != 0)
        EraseBackground(dc);
    else
        Fill(dc, FromWxColour(GetParent()->GetBackgroundColour()), wxRect(GetClientSize()));
    const bool enabled = IsEnabled();
    if (m_faceType == FaceCloseBox) {
        DrawCrossBox(dc, enabled && m_push.IsPressed());
        return;
    }
    DrawFace(dc, enabled);
    if (enabled)
        DrawEdges(dc, m_push.IsPressed());
    if (m_showArrow)
        DrawArrow(dc, enabled);
    if (enabled && HasFocus()) {
        // The design's dotted frame where a dialog asks for it; everywhere else the ring the
        // desktop's theme draws around a focused control, so that the keyboard's place shows.
        if (m_showFocus)
            DrawFocusFrame(dc);
        else
            DrawThemeFocusRing(dc);
    }
}

void CVRColorButton::DrawThemeFocusRing(wxDC& dc) const
{
    wxRect inside(GetClientSize());
    inside.Deflate(3);
    wxRendererNative::Get().DrawFocusRect(const_cast<CVRColorButton*>(this), dc, inside);
}

void CVRColorButton::EraseBackground(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    COLORREF colour = m_background;
    for (int y = 0; y < size.y; ++y) {
        Segment(dc, colour, 0, y, size.x, y);
        colour = StepColor(colour, m_gradientStep);
    }
}

void CVRColorButton::DrawFace(wxDC& dc, bool enabled) const
{
    const wxSize size = GetClientSize();
    Fill(dc, m_background, wxRect(size));
    const SEdges e{1, 1, size.x - 2, size.y - 2};
    const COLORREF border = enabled ? m_border : m_disabledBorder;
    Segment(dc, border, e.L + 2, e.T, e.R - 1, e.T);
    Segment(dc, border, e.R - 1, e.T + 1, e.R, e.T + 1);
    Segment(dc, border, e.R, e.T + 2, e.R, e.B - 1);
    Segment(dc, border, e.R - 1, e.B - 1, e.R - 2, e.B - 1);
    Segment(dc, border, e.R - 2, e.B, e.L + 1, e.B);
    Segment(dc, border, e.L + 1, e.B - 1, e.L, e.B - 1);
    Segment(dc, border, e.L, e.B - 2, e.L, e.T + 1);
    Segment(dc, border, e.L + 1, e.T + 1, e.L + 2, e.T + 1);

    COLORREF colour = enabled ? m_gradientStart : m_disabledGradient;
    const int lines = e.B - e.T - 1;
    for (int i = 1; i <= lines; ++i) {
        const bool outer = i == 1 || i == lines;
        Segment(dc, colour, outer ? e.L + 2 : e.L + 1, e.B - i, outer ? e.R - 1 : e.R, e.B - i);
        colour = StepColor(colour, m_gradientStep);
    }
    DrawCaption(
        dc, GetLabel(), wxRect(wxPoint(e.L, e.T), wxPoint(e.R - 1, e.B - 1)), enabled ? m_text : m_disabledText);
}

void CVRColorButton::DrawEdges(wxDC& dc, bool pressed) const
{
    const wxSize size = GetClientSize();
    const SEdges e{0, 0, size.x - 1, size.y - 1};
    const COLORREF lowerRight = pressed ? m_light : m_shadow;
    const COLORREF upperLeft = pressed ? m_shadow : m_light;
    Segment(dc, lowerRight, e.L + 4, e.B, e.R - 2, e.B);
    Segment(dc, lowerRight, e.R - 2, e.B - 1, e.R - 1, e.B - 1);
    Segment(dc, lowerRight, e.R - 1, e.B - 2, e.R, e.B - 2);
    Segment(dc, lowerRight, e.R, e.B - 3, e.R, e.T + 4);
    Segment(dc, upperLeft, e.L + 3, e.T, e.R - 3, e.T);
    Segment(dc, upperLeft, e.L, e.T + 3, e.L, e.B - 3);
    Segment(dc, upperLeft, e.L + 1, e.T + 2, e.L + 2, e.T + 2);
    Segment(dc, upperLeft, e.L + 2, e.T + 1, e.L + 3, e.T + 1);
}

void CVRColorButton::DrawArrow(wxDC& dc, bool enabled) const
{
    const wxSize size = GetClientSize();
    const COLORREF colour = enabled ? m_border : m_disabledBorder;
    const int x = size.x - kArrowRightGap;
    int row = (size.y - 3) / 2 + (m_arrowDirection < 0 ? 4 : -1);
    for (int line = 0; line < 5; ++line) {
        Segment(dc, colour, x - 9 + line, row, x - line, row);
        row += m_arrowDirection < 0 ? -1 : 1;
    }
}

void CVRColorButton::DrawFocusFrame(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const int left = 4;
    const int top = 4;
    const int right = size.x - 5;
    const int lower = size.y - 5;
    // Every second pixel along the frame, as a dotted pen draws it.
    for (int x = left; x < right; x += 2) {
        Pixel(dc, m_focus, x, top);
        Pixel(dc, m_focus, x, lower - 1);
    }
    for (int y = top; y < lower; y += 2) {
        Pixel(dc, m_focus, left, y);
        Pixel(dc, m_focus, right - 1, y);
    }
}

void CVRColorButton::DrawCrossBox(wxDC& dc, bool pressed) const
{
    const wxSize size = GetClientSize();
    SEdges e{0, 0, size.x, size.y};
    if (pressed) {
        e.L += 1;
        e.T += 1;
    } else {
        e.R -= 1;
        e.B -= 1;
    }
    // Outline with every corner cut by two pixels.
    Segment(dc, m_border, e.L + 2, e.T, e.R - 2, e.T);
    Segment(dc, m_border, e.L + 2, e.B - 1, e.R - 2, e.B - 1);
    Segment(dc, m_border, e.L, e.T + 2, e.L, e.B - 2);
    Segment(dc, m_border, e.R - 1, e.T + 2, e.R - 1, e.B - 2);
    Pixel(dc, m_border, e.L + 1, e.T + 1);
    Pixel(dc, m_border, e.R - 2, e.T + 1);
    Pixel(dc, m_border, e.L + 1, e.B - 2);
    Pixel(dc, m_border, e.R - 2, e.B - 2);
    if ((m_styleFlags & StyleCloseBoxUnfilled) == 0) {
        for (int y = e.T + 1; y < e.B - 1; ++y) {
            const bool corner = y == e.T + 1 || y == e.B - 2;
            Segment(dc, m_gradientStart, corner ? e.L + 2 : e.L + 1, y, corner ? e.R - 2 : e.R - 1, y);
        }
    }
    DrawCaption(dc, wxS("x"), wxRect(wxPoint(e.L, e.T), wxPoint(e.R - 1, e.B - 1)), m_text);
}

void CVRColorButton::DrawCaption(wxDC& dc, const wxString& text, const wxRect& box, COLORREF colour) const
{
    dc.SetFont(DesignFont(13, true));
    dc.SetTextForeground(ToWxColour(colour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(text, box, wxALIGN_CENTER);
}

void CVRColorButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Render(dc);
}

void CVRColorButton::OnKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled())
        m_push.SendClick();
    else
        event.Skip();
}

void CVRColorButton::OnFocusChange(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}
