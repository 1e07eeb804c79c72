/*
 * Shows the candidates held by the list model in a small frame and turns mouse, key and scroll
 * input into changes of that model. FindString is the way in: it filters, places the frame under
 * the field, fits the scroll bar and, if the list was hidden, shows it and starts a timer that
 * watches the field's dialog. Input handlers change the model first and repaint afterwards, so
 * OnPaint draws what the model then holds. HideList ends a showing by stopping the timer and
 * resetting the model's view.
 */
#include "shell/ui/ACListWnd.h"

#include <wx/dcbuffer.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

CACListWnd::CACListWnd(wxWindow* field, std::function<void()> chosen)
    : wxFrame(wxGetTopLevelParent(field), wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, 90),
          wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_SIMPLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT)
    , m_field(field)
    , m_chosen(std::move(chosen))
    , m_checkTimer(this)
{
    // wxAutoBufferedPaintDC in OnPaint needs this background style, which also stops a separate
    // erase before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The floor of 12 keeps the height above zero, as UpdateScrolling and HitTest divide by it.
    m_rowHeight = std::max(GetTextExtent(L"Hg").y, 12);
    m_scrollBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    Bind(wxEVT_PAINT, &CACListWnd::OnPaint, this);
    Bind(wxEVT_MOTION, &CACListWnd::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CACListWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CACListWnd::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { HideList(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { UpdateScrolling(); });
    m_scrollBar->Bind(wxEVT_SCROLL_CHANGED, &CACListWnd::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, &CACListWnd::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_LINEUP, &CACListWnd::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_LINEDOWN, &CACListWnd::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_PAGEUP, &CACListWnd::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, &CACListWnd::OnScroll, this);
    Bind(wxEVT_TIMER, &CACListWnd::OnCheckTimer, this);
    if (wxWindow* top = wxGetTopLevelParent(field)) {
        top->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
            if (!event.GetActive())
                HideList();
            event.Skip();
        });
    }
}

bool CACListWnd::FindString(const std::wstring& text)
{
    if (!m_model.Filter(text)) {
        HideList();
        return false;
    }
    PlaceUnderField();
    // Called here as well as from the size event, because a new filter can change the count and
    // leave the size alone: going from 20 matches to 12 keeps the frame 8 rows high but shortens
    // the scroll range.
    UpdateScrolling();
    if (!IsShown()) {
        ShowWithoutActivating();
        if (wxWindow* top = wxGetTopLevelParent(m_field))
            m_dialogRect = top->GetScreenRect();
        m_checkTimer.Start(CheckTimerMs);
    }
    Refresh();
    return true;
}

void CACListWnd::PlaceUnderField()
{
    const wxRect field = m_field->GetScreenRect();
    const int border = 2;
    // With 16-pixel rows, 3 entries give a height of 3 * 16 + 2 = 50, and 20 entries are cut to 8
    // * 16 + 2 = 130.
    wxSize size(field.width, std::min(m_model.GetCount(), MaxRows) * m_rowHeight + border);
    // A default wxSize is 0 x 0, which counts as fully specified, so the width test tells whether
    // the grip has set a size.
    if (m_userSize.IsFullySpecified() && m_userSize.x > 0)
        size = m_userSize;
    SetSize(field.x, field.GetBottom() + 1, size.x, size.y);
}

void CACListWnd::UpdateScrolling()
{
    const wxSize client = GetClientSize();
    m_model.SetVisibleRows(client.y / m_rowHeight);
    const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int gripHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    // The bar stops short of the lower corner so that the grip stays free.
    m_scrollBar->SetSize(client.x - width, 0, width, std::max(client.y - gripHeight, 0));
    m_scrollBar->SetScrollbar(m_model.GetTop(), m_model.GetVisibleRows(), m_model.GetCount(), m_model.GetVisibleRows());
    m_scrollBar->Show(m_model.GetCount() > m_model.GetVisibleRows());
}

std::wstring CACListWnd::MoveSelection(CACListModel::EKey key)
{
    std::wstring text = m_model.MoveSelection(key);
    m_scrollBar->SetThumbPosition(m_model.GetTop());
    Refresh();
    Update();
    return text;
}

void CACListWnd::HideList()
{
    m_checkTimer.Stop();
    m_model.ResetView();
    if (IsShown())
        Hide();
}

// A hit also moves the selection to the row found; a miss leaves the selection alone. With top row
// 5 and 16-pixel rows, y = 40 gives 5 + 40 / 16 = 7.
int CACListWnd::HitTest(const wxPoint& point)
{
    const wxSize client = GetClientSize();
    const int width = m_scrollBar->IsShown() ? client.x - m_scrollBar->GetSize().x : client.x;
    if (point.x < 0 || point.x >= width || point.y < 0)
        return -1;
    const int index = m_model.GetTop() + point.y / m_rowHeight;
    if (index >= m_model.GetCount())
        return -1;
    m_model.SetSelection(index);
    return index;
}

wxRect CACListWnd::GripRect() const
{
    const wxSize client = GetClientSize();
    const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int height = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    return wxRect(client.x - width, client.y - height, width, height);
}

void CACListWnd::OnMouseMove(wxMouseEvent& event)
{
    if (m_sizing) {
        const wxPoint moved = ClientToScreen(event.GetPosition()) - m_gripStart;
        const int minWidth = m_field->GetSize().x;
        const int minHeight = m_rowHeight * std::min(m_model.GetCount(), 3) + 2;
        // The whole drag since the press is added to the starting size: a frame 200 pixels wide
        // dragged 30 to the right becomes 230, but it never gets narrower than the field.
        m_userSize =
            wxSize(std::max(m_gripStartSize.x + moved.x, minWidth), std::max(m_gripStartSize.y + moved.y, minHeight));
        SetSize(m_userSize);
        return;
    }
    SetCursor(GripRect().Contains(event.GetPosition()) ? wxCursor(wxCURSOR_SIZENWSE) : wxNullCursor);
    // Read first, because HitTest changes the selection; moves within one row then cause no
    // repaint.
    const int before = m_model.GetSelection();
    if (HitTest(event.GetPosition()) != before)
        Refresh();
}

void CACListWnd::OnLeftDown(wxMouseEvent& event)
{
    if (GripRect().Contains(event.GetPosition())) {
        m_sizing = true;
        m_gripStart = ClientToScreen(event.GetPosition());
        m_gripStartSize = GetSize();
        m_userSize = m_gripStartSize;
        CaptureMouse();
        return;
    }
    if (HitTest(event.GetPosition()) < 0)
        return;
    m_model.EnsureVisible(m_model.GetSelection());
    Refresh();
    Update();
    // Runs before HideList, which resets the model's view, so the callback finds the clicked row
    // still selected.
    if (m_chosen)
        m_chosen();
    HideList();
}

void CACListWnd::OnLeftUp(wxMouseEvent&)
{
    if (!m_sizing)
        return;
    m_sizing = false;
    // wxWidgets asserts when a window releases a capture it does not hold.
    if (HasCapture())
        ReleaseMouse();
}

void CACListWnd::OnScroll(wxScrollEvent& event)
{
    if (m_model.SetTop(event.GetPosition()))
        Refresh();
}

void CACListWnd::OnCheckTimer(wxTimerEvent&)
{
    // The list stays under its field only while the field's dialog stays where it was.
    wxWindow* top = wxGetTopLevelParent(m_field);
    if (top == nullptr || top->GetScreenRect() != m_dialogRect)
        HideList();
}

void CACListWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int width = m_scrollBar->IsShown() ? client.x - m_scrollBar->GetSize().x : client.x;
    const auto& shown = m_model.Shown();
    // Drawing goes on until a row would start below the client area, so a last row that fits only
    // partly is still painted, though UpdateScrolling does not count it as visible.
    for (int index = m_model.GetTop(); index < m_model.GetCount(); ++index) {
        const int y = (index - m_model.GetTop()) * m_rowHeight;
        if (y >= client.y)
            break;
        const bool selected = index == m_model.GetSelection();
        if (selected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(0, y, width, m_rowHeight);
        }
        dc.SetTextForeground(
            wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
        const wxRect row(2, y, std::max(width - 2, 0), m_rowHeight);
        const wxString text =
            wxControl::Ellipsize(shown[static_cast<std::size_t>(index)], dc, wxELLIPSIZE_END, row.width);
        dc.DrawText(text, row.x, row.y + (row.height - dc.GetCharHeight()) / 2);
    }
    // The grip: diagonal lines in the lower-right corner.
    const wxRect grip = GripRect();
    const wxColour pens[] = {wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
        wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW),
        wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)};
    // Line i runs from i pixels left of the corner up to the right edge; taking the four pens in
    // turn gives repeating diagonal stripes.
    for (int i = 0; i < grip.width; ++i) {
        dc.SetPen(wxPen(pens[i % 4]));
        dc.DrawLine(grip.GetRight() - i, grip.GetBottom(), grip.GetRight() + 1, grip.GetBottom() - i - 1);
    }
}
