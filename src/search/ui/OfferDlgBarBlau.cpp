/*
 * Paints the strip and runs its one link command. CBlueBarMode keeps the mode and the picture kind
 * and supplies the row positions; the panel adds colours, text and mouse handling. AddViewRect()
 * is asked by painting, clicking and the hand cursor alike, so the link reacts exactly where it is
 * drawn.
 */
#include "search/ui/OfferDlgBarBlau.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "shell/ui/ResourceImage.h"
#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr COLORREF kBackground = RGB(229, 232, 239);
constexpr COLORREF kRule = RGB(0, 0, 153);
constexpr COLORREF kDisabledText = RGB(140, 140, 150);
constexpr int kAddViewLeft = 8;

const char* PictureFile(int resource)
{
    return resource == CBlueBarMode::ForeignMarketPicture ? "blue-bar-foreign.png" : "blue-bar.png";
}

// A picture that cannot be found or read leaves the strip without one.
wxBitmap LoadPicture(int resource)
{
    wxImage image = LoadResourceImage("images", PictureFile(resource));
    if (!image.IsOk())
        return wxNullBitmap;
    // Gives a picture without transparency an alpha channel too, so that the 32-bit bitmap is
    // built from defined alpha values.
    if (!image.HasAlpha())
        image.InitAlpha();
    return wxBitmap(image, 32);
}

}  // namespace

COfferDlgBarBlau::COfferDlgBarBlau(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, CBlueBarMode::TallHeight), wxBORDER_NONE)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; Render() then has to fill the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, GetBarHeight()));
    Bind(wxEVT_PAINT, &COfferDlgBarBlau::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &COfferDlgBarBlau::OnLeftUp, this);
    Bind(wxEVT_MOTION, &COfferDlgBarBlau::OnMotion, this);
}

void COfferDlgBarBlau::EnableAddView(bool enable)
{
    if (m_addViewEnabled == enable)
        return;
    m_addViewEnabled = enable;
    Refresh();
}

wxRect COfferDlgBarBlau::AddViewRect() const
{
    const int above = m_mode.RuleRow(GetClientSize().y);
    const wxSize text = GetTextExtent(ToWx(LoadAppText(IDS_BLUE_BAR_ADD_VIEW)));
    // The link needs its text height plus two rows above the rule. With text 16 high, 17 rows give
    // an empty rectangle, while 30 rows put the top at (30 - 16) / 2 = 7.
    if (above < text.y + 2)
        return {};
    return {kAddViewLeft, (above - text.y) / 2, text.x, text.y};
}

void COfferDlgBarBlau::OnLeftUp(wxMouseEvent& event)
{
    if (m_addViewEnabled && m_onAddView && AddViewRect().Contains(event.GetPosition()))
        m_onAddView();
    event.Skip();
}

void COfferDlgBarBlau::OnMotion(wxMouseEvent& event)
{
    const bool overCommand = m_addViewEnabled && AddViewRect().Contains(event.GetPosition());
    // wxNullCursor gives the panel its default cursor back once the mouse leaves the link or the
    // command is disabled.
    SetCursor(overCommand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    event.Skip();
}

void COfferDlgBarBlau::SetViewMode(int modeFlags)
{
    if (!m_mode.SetViewMode(modeFlags))
        return;
    // The frame's next layout pass takes the new height.
    SetMinSize(wxSize(-1, GetBarHeight()));
    Refresh();
}

void COfferDlgBarBlau::SetPicture(int kind)
{
    m_picture = LoadPicture(m_mode.SetPicture(kind));
}

void COfferDlgBarBlau::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

void COfferDlgBarBlau::Render(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(kBackground)));
    // Painting goes from back to front: background, white band, rule, link, picture. Moving this
    // fill further down would cover the others.
    dc.DrawRectangle(wxRect(size));
    if (m_mode.HasWhiteBand()) {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, size.y - CBlueBarMode::BandRows, size.x, CBlueBarMode::BandRows);
    }
    dc.SetBrush(wxBrush(ToWxColour(kRule)));
    dc.DrawRectangle(0, m_mode.RuleRow(size.y), size.x, 1);
    if (const wxRect command = AddViewRect(); !command.IsEmpty()) {
        wxFont font = GetFont();
        font.SetUnderlined(m_addViewEnabled);
        dc.SetFont(font);
        dc.SetTextForeground(ToWxColour(m_addViewEnabled ? kRule : kDisabledText));
        dc.DrawText(ToWx(LoadAppText(IDS_BLUE_BAR_ADD_VIEW)), command.GetTopLeft());
    }
    if (m_picture.IsOk() && m_mode.ShowPicture()) {
        dc.DrawBitmap(m_picture, CBlueBarMode::PictureLeft(size.x, m_picture.GetWidth()),
            CBlueBarMode::PictureTop(size.y, m_picture.GetHeight()), true);
    }
}
