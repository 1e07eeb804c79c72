#include "shell/ui/ColourButton.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/renderer.h>

#include "platform/wx/WxConversions.h"
#include "platform/wx/TextScale.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/wx/DesignPixels.h"

namespace {

wxColour Colour(COLORREF colour)
{
    return ToWxColour(colour);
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
    {
        CDesignPixels pixels(dc);
        if ((m_styleFlags & StyleGradientBackground) != 0)
            EraseBackground(pixels);
        else
            pixels.Fill(GetParent()->GetBackgroundColour(), wxRect(GetClientSize()));
    }
    const bool enabled = IsEnabled();
    if (m_faceType == FaceCloseBox) {
        DrawCrossBox(dc, enabled && m_push.IsPressed());
        return;
    }
    DrawFace(dc, enabled);
    {
        CDesignPixels pixels(dc);
        if (m_showArrow)
            DrawArrow(pixels, enabled);
        if (enabled && HasFocus() && m_showFocus)
            DrawFocusFrame(pixels);
    }
    // The design's dotted frame where a dialog asks for it; everywhere else the ring the
    // desktop's theme draws around a focused control, so that the keyboard's place shows.
    if (enabled && HasFocus() && !m_showFocus)
        DrawThemeFocusRing(dc);
}

void CVRColorButton::DrawThemeFocusRing(wxDC& dc) const
{
    wxRect inside(GetClientSize());
    inside.Deflate(3);
    wxRendererNative::Get().DrawFocusRect(const_cast<CVRColorButton*>(this), dc, inside);
}

void CVRColorButton::EraseBackground(CDesignPixels& pixels) const
{
    const wxSize size = GetClientSize();
    COLORREF colour = m_background;
    for (int y = 0; y < size.y; ++y) {
        pixels.Fill(Colour(colour), wxRect(0, y, size.x, 1));
        colour = StepColor(colour, m_gradientStep);
    }
}

void CVRColorButton::DrawFace(wxDC& dc, bool enabled) const
{
    const wxSize size = GetClientSize();
    const SEdges e{1, 1, size.x - 2, size.y - 2};
    {
        CDesignPixels pixels(dc);
        pixels.Fill(Colour(m_background), wxRect(size));
        // The gradient first: the outline's steps at device pixels reach into the face's
        // corners.
        COLORREF colour = enabled ? m_gradientStart : m_disabledGradient;
        const int lines = e.B - e.T - 1;
        for (int i = 1; i <= lines; ++i) {
            const bool outer = i == 1 || i == lines;
            pixels.Line(Colour(colour), {outer ? e.L + 2 : e.L + 1, e.B - i}, {outer ? e.R - 1 : e.R, e.B - i});
            colour = StepColor(colour, m_gradientStep);
        }
        // The edges of an enabled button before the outline: at device pixels their steps reach
        // into the outline's pixels, and the outline's into theirs.
        if (enabled)
            DrawEdges(pixels, m_push.IsPressed());
        // A rectangle with its corners cut by one pixel.
        pixels.Polyline(Colour(enabled ? m_border : m_disabledBorder),
            {{e.L + 2, e.T}, {e.R - 2, e.T}, {e.R, e.T + 2}, {e.R, e.B - 2}, {e.R - 2, e.B}, {e.L + 2, e.B},
                {e.L, e.B - 2}, {e.L, e.T + 2}, {e.L + 2, e.T}});
    }
    DrawCaption(
        dc, GetLabel(), wxRect(wxPoint(e.L, e.T), wxPoint(e.R - 1, e.B - 1)), enabled ? m_text : m_disabledText);
}

void CVRColorButton::DrawEdges(CDesignPixels& pixels, bool pressed) const
{
    const wxSize size = GetClientSize();
    const SEdges e{0, 0, size.x - 1, size.y - 1};
    const COLORREF lowerRight = pressed ? m_light : m_shadow;
    const COLORREF upperLeft = pressed ? m_shadow : m_light;
    pixels.Polyline(Colour(lowerRight), {{e.L + 4, e.B}, {e.R - 3, e.B}, {e.R, e.B - 3}, {e.R, e.T + 5}});
    pixels.Polyline(Colour(upperLeft), {{e.R - 4, e.T}, {e.L + 3, e.T}, {e.L, e.T + 3}, {e.L, e.B - 4}});
}

void CVRColorButton::DrawArrow(CDesignPixels& pixels, bool enabled) const
{
    const wxSize size = GetClientSize();
    const wxColour colour = Colour(enabled ? m_border : m_disabledBorder);
    const int x = size.x - kArrowRightGap;
    int row = (size.y - 3) / 2 + (m_arrowDirection < 0 ? 4 : -1);
    for (int line = 0; line < 5; ++line) {
        pixels.Line(colour, {x - 9 + line, row}, {x - line, row});
        row += m_arrowDirection < 0 ? -1 : 1;
    }
}

void CVRColorButton::DrawFocusFrame(CDesignPixels& pixels) const
{
    const wxSize size = GetClientSize();
    const int left = 4;
    const int top = 4;
    const int right = size.x - 5;
    const int lower = size.y - 5;
    const wxColour colour = Colour(m_focus);
    // Every second pixel along the frame, as a dotted pen draws it.
    for (int x = left; x < right; x += 2) {
        pixels.Fill(colour, wxRect(x, top, 1, 1));
        pixels.Fill(colour, wxRect(x, lower - 1, 1, 1));
    }
    for (int y = top; y < lower; y += 2) {
        pixels.Fill(colour, wxRect(left, y, 1, 1));
        pixels.Fill(colour, wxRect(right - 1, y, 1, 1));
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
    {
        CDesignPixels pixels(dc);
        if ((m_styleFlags & StyleCloseBoxUnfilled) == 0) {
            for (int y = e.T + 1; y < e.B - 1; ++y) {
                const bool corner = y == e.T + 1 || y == e.B - 2;
                pixels.Line(Colour(m_gradientStart), {corner ? e.L + 2 : e.L + 1, y}, {corner ? e.R - 2 : e.R - 1, y});
            }
        }
        // Outline with every corner cut by two pixels.
        pixels.Polyline(Colour(m_border),
            {{e.L + 2, e.T}, {e.R - 3, e.T}, {e.R - 1, e.T + 2}, {e.R - 1, e.B - 3}, {e.R - 3, e.B - 1},
                {e.L + 2, e.B - 1}, {e.L, e.B - 3}, {e.L, e.T + 2}, {e.L + 2, e.T}});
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
