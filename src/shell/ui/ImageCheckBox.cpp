/*
 * Draws a check box from a picture strip of four equally wide frames side by side, chosen by
 * checked and enabled state. Loading keeps a copy of the strip, and each paint cuts out one frame
 * and stretches it to the window. SetCheck changes the state silently, while Toggle, used by the
 * mouse and the accessibility action, also sends wxEVT_CHECKBOX.
 */
#include "shell/ui/ImageCheckBox.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/renderer.h>

#include "platform/wx/AccessibleControl.h"

namespace {

constexpr int kFrames = 4;

}  // namespace

CImageCheckbox::CImageCheckbox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    Create(parent, id, position, size);
}

bool CImageCheckbox::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    if (!wxControl::Create(parent, id, position, size, wxBORDER_NONE))
        return false;
    // Turns off the system's own background erasing, which avoids flicker but obliges Render to
    // fill the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CImageCheckbox::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CImageCheckbox::OnLeftUp, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { Refresh(), event.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { Refresh(), event.Skip(); });
    MakeAccessibleControl(this,
        {.role = ATK_ROLE_CHECK_BOX,
            .name = [this] { return GetLabel(); },
            .actionName = "toggle",
            .action = [this] { Toggle(); },
            .checked = [this] { return IsChecked(); }});
    return true;
}

bool CImageCheckbox::LoadImage(const wxImage& strip)
{
    // A strip narrower than four pixels would give a frame width of 0. On failure the former
    // picture stays in use.
    if (!strip.IsOk() || strip.GetWidth() < kFrames)
        return false;
    m_strip = strip.Copy();
    if (!m_strip.HasAlpha())
        m_strip.InitAlpha();
    // Whole-number division: a strip 66 pixels wide gives frames of 16, and the last 2 columns are
    // not drawn.
    m_frameWidth = m_strip.GetWidth() / kFrames;
    Refresh();
    return true;
}

bool CImageCheckbox::LoadImageFile(const wxString& path)
{
    wxLogNull quiet;  // a missing picture is an expected case, not a message for the agent
    wxImage strip;
    return strip.LoadFile(path, wxBITMAP_TYPE_PNG) && LoadImage(strip);
}

void CImageCheckbox::SizeToImage()
{
    const int height = m_strip.IsOk() ? m_strip.GetHeight() : 1;
    SetSize(wxSize(m_frameWidth, height));
    Refresh();
}

wxSize CImageCheckbox::DoGetBestSize() const
{
    return m_strip.IsOk() ? wxSize(m_frameWidth, m_strip.GetHeight()) : wxSize(16, 16);
}

void CImageCheckbox::SetCheck(int checked, bool repaint)
{
    // Compared as yes or no, so going from 1 to 2 is no change for assistive technology.
    if ((m_checked != 0) != (checked != 0))
        NotifyAccessibleChecked(this, checked != 0);
    m_checked = checked;
    if (repaint)
        Refresh();
}

// The box has no third picture, so the indeterminate state is shown and stored as checked.
void CImageCheckbox::SetCheckState(int state)
{
    SetCheck(state == StateChecked || state == StateIndeterminate ? 1 : 0, true);
}

void CImageCheckbox::Toggle()
{
    SetCheck(m_checked != 0 ? 0 : 1, true);
    wxCommandEvent changed(wxEVT_CHECKBOX, GetId());
    changed.SetEventObject(this);
    changed.SetInt(m_checked);
    // Handled synchronously after the state is stored, so a handler calling IsChecked already sees
    // the new value.
    ProcessWindowEvent(changed);
}

int CImageCheckbox::FrameIndex() const
{
    // Frames 0 and 1 are enabled unchecked and checked, 2 and 3 the same disabled: checked and
    // disabled gives 1 + 2 = 3.
    return (m_checked != 0 ? 1 : 0) + (IsEnabled() ? 0 : 2);
}

void CImageCheckbox::Render(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetParent()->GetBackgroundColour()));
    dc.DrawRectangle(wxRect(size));
    if (!m_strip.IsOk() || size.x <= 0 || size.y <= 0)
        return;
    const wxRect frame(FrameIndex() * m_frameWidth, 0, m_frameWidth, m_strip.GetHeight());
    // Stretched to the device's pixels, not the window's: at a device scale of 2 a picture of
    // the window's size would be drawn pixel-doubled.
    const double scale = GetContentScaleFactor();
    // A window 20 wide at a scale of 2 gets a picture 40 pixels wide; passing the scale to
    // wxBitmap makes it take up 20 units again.
    const wxImage stretched = m_strip.GetSubImage(frame).Scale(
        static_cast<int>(size.x * scale), static_cast<int>(size.y * scale), wxIMAGE_QUALITY_BILINEAR);
    dc.DrawBitmap(wxBitmap(stretched, -1, scale), 0, 0, true);
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(const_cast<CImageCheckbox*>(this), dc, wxRect(size));
}

void CImageCheckbox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Render(dc);
}

void CImageCheckbox::OnLeftUp(wxMouseEvent& event)
{
    Toggle();
    event.Skip();
}
