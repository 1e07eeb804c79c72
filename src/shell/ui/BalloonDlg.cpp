#include "shell/ui/BalloonDlg.h"

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "platform/wx/WxConversions.h"
#include "shell/MonitorLayout.h"

namespace korvell {

namespace {

// The 9 x 9 corners of the body.
constexpr int kCornerRadius = 4;

wxPoint ToWxPoint(POINT point)
{
    return wxPoint(point.x, point.y);
}

// Controls that keep their own background, as a user types or chooses in them.
bool KeepsOwnBackground(const wxWindow* child)
{
    return dynamic_cast<const wxTextCtrl*>(child) != nullptr || dynamic_cast<const wxComboBox*>(child) != nullptr ||
        dynamic_cast<const wxListBox*>(child) != nullptr || dynamic_cast<const wxListCtrl*>(child) != nullptr ||
        dynamic_cast<const wxTreeCtrl*>(child) != nullptr;
}

}  // namespace

CBalloonDlg::CBalloonDlg(int templateId, wxWindow* parent, COLORREF background, COLORREF border)
    : m_templateId(templateId)
    , m_parent(parent)
    , m_background(background)
    , m_border(border)
{ }

CBalloonDlg::~CBalloonDlg() = default;

void CBalloonDlg::CreateBalloonWindow()
{
    const long style = wxFRAME_SHAPED | wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW;
    // The title is never shown; it names the window for the desktop's tools.
    Create(m_parent, wxID_ANY, wxString::Format("balloon %d", m_templateId), wxDefaultPosition,
        wxSize(m_geometry.WindowSize().cx, m_geometry.WindowSize().cy), style);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(ToWxColour(m_background));
    m_content = new wxPanel(this, wxID_ANY);
    m_content->SetBackgroundColour(ToWxColour(m_background));
    Bind(wxEVT_PAINT, &CBalloonDlg::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &CBalloonDlg::OnClose, this);
    // The content sits inside the margins; a frame would stretch its only child over the whole
    // window.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { PlaceContent(); });
    m_created = true;
    OnInitDialog();
    ColourChildren();
}

void CBalloonDlg::CalcLayout()
{
    wxSize content = m_content->GetSizer() != nullptr ? m_content->GetSizer()->GetMinSize() : m_content->GetBestSize();
    m_geometry.ApplyDefaultLayout({content.x, content.y});
}

void CBalloonDlg::PopUp(const POINT* point)
{
    if (point == nullptr)
        return;
    if (!m_created)
        CreateBalloonWindow();
    CalcLayout();
    const RECT workArea = GetMonitorLayout().NearestToPoint(*point).workArea;
    const POINT topLeft = m_geometry.Place(*point, workArea);
    UpdateWindowRegion();
    const SIZE size = m_geometry.WindowSize();
    SetSize(topLeft.x, topLeft.y, size.cx, size.cy);
    PlaceContent();
    if (TakesKeyboard()) {
        Show();
        Raise();
    } else {
        // Raising presents the window, and a presented window takes the keyboard.
        ShowWithoutActivating();
    }
    Refresh();
}

void CBalloonDlg::PlaceContent()
{
    const auto& margins = m_geometry.Margins();
    m_content->SetSize(margins.left, margins.top, m_geometry.Width(), m_geometry.Height());
    m_content->Layout();
}

void CBalloonDlg::UpdateWindowRegion()
{
    const SIZE size = m_geometry.WindowSize();
    wxBitmap mask(size.cx, size.cy, 24);
    {
        wxMemoryDC dc(mask);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // The body's shape reaches one pixel further right and down than its painted frame.
        const RECT body = m_geometry.BodyRect();
        dc.DrawRoundedRectangle(
            body.left, body.top, body.right - body.left - 1, body.bottom - body.top - 1, kCornerRadius);
        const auto triangle = m_geometry.PointerRegion();
        const wxPoint points[3] = {ToWxPoint(triangle[0]), ToWxPoint(triangle[1]), ToWxPoint(triangle[2])};
        dc.DrawPolygon(3, points);
    }
    m_region = wxRegion(mask, *wxBLACK);
    SetShape(m_region);
}

bool CBalloonDlg::ShapeContains(POINT windowPoint) const
{
    return !m_region.IsEmpty() && m_region.Contains(windowPoint.x, windowPoint.y) == wxInRegion;
}

void CBalloonDlg::RenderFrame(wxDC& dc) const
{
    const wxColour background = ToWxColour(m_background);
    const wxColour border = ToWxColour(m_border);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(wxPen(border, 1));
    const RECT frame = m_geometry.FrameRect();
    dc.DrawRoundedRectangle(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, kCornerRadius);
    const auto& outline = m_geometry.PointerOutline();
    dc.DrawLine(ToWxPoint(outline[0]), ToWxPoint(outline[1]));
    dc.DrawLine(ToWxPoint(outline[1]), ToWxPoint(outline[2]));
    // The base of the pointer in the background colour, so the pointer opens into the body.
    dc.SetPen(wxPen(background, 1));
    dc.DrawLine(ToWxPoint(outline[2]), ToWxPoint(outline[0]));
}

void CBalloonDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    RenderFrame(dc);
}

void CBalloonDlg::OnClose(wxCloseEvent& event)
{
    // The owner deletes the balloon; closing only hides it.
    if (event.CanVeto())
        event.Veto();
    Hide();
}

void CBalloonDlg::ColourChildren()
{
    const wxColour background = ToWxColour(m_background);
    for (wxWindow* child : m_content->GetChildren()) {
        if (!KeepsOwnBackground(child))
            child->SetBackgroundColour(background);
    }
}

}  // namespace korvell
