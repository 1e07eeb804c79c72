/*
 * Previews one image on a checkerboard, where its transparent parts show, and lets the user answer
 * with OK or Cancel. The constructor lays out the controls and leaves an empty space in the group
 * box. No child window covers that space: OnPaint draws the board on the dialog itself and finds
 * its place from the box through CheckerRect.
 */
#include "tags/ui/IconPreviewDlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "tags/TagsStringIds.h"
#include "platform/wx/WxConversions.h"

namespace korvell {

namespace {

constexpr int kSquare = 8;

}  // namespace

CIconPreviewDlg::CIconPreviewDlg(const wxImage& image, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_ICONPREVIEW_CAPTION)))
    , m_image(image, 32)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* notice = new wxStaticText(this, IdNotice, wxEmptyString);
    // SetLabelText shows an ampersand in the text as it is, where a plain label would take it for
    // a shortcut mark.
    notice->SetLabelText(ToWx(LoadAppText(IDS_ICONPREVIEW_NOTICE)));
    column->Add(notice, wxSizerFlags().Border(wxALL, 10));
    m_group = new wxStaticBox(this, IdPreview, ToWx(LoadAppText(IDS_ICONPREVIEW_GROUP)));
    auto* group = new wxStaticBoxSizer(m_group, wxVERTICAL);
    // A bare spacer that makes room for the board, with 12 pixels to spare on the left and right
    // and 8 above and below.
    group->Add(CheckerSize + 24, CheckerSize + 16);
    column->Add(group, wxSizerFlags().Center().Border(wxLEFT | wxRIGHT, 10));
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_SC_OK)));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWx(LoadAppText(IDS_TAB_MENU_CANCEL)));
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    column->Add(buttons, wxSizerFlags().Right().Border(wxALL, 10));
    ok->SetDefault();
    ok->SetFocus();
    SetSizerAndFit(column);
    Bind(wxEVT_PAINT, &CIconPreviewDlg::OnPaint, this);
    CentreOnParent();
}

wxRect CIconPreviewDlg::CheckerRect() const
{
    const wxRect group = m_group->GetRect();
    // Centres the board in the box, then moves it down 4 pixels, as the title takes up the top
    // edge. A board of 64 in a box at x 20 and 100 wide starts at 20 + 18 = 38.
    return wxRect(group.x + (group.width - CheckerSize) / 2, group.y + (group.height - CheckerSize) / 2 + 4,
        CheckerSize, CheckerSize);
}

void CIconPreviewDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect board = CheckerRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int row = 0; row < CheckerSize / kSquare; ++row) {
        for (int col = 0; col < CheckerSize / kSquare; ++col) {
            dc.SetBrush((row + col) % 2 == 0 ? *wxWHITE_BRUSH : wxBrush(wxColour(204, 204, 204)));
            dc.DrawRectangle(board.x + col * kSquare, board.y + row * kSquare, kSquare, kSquare);
        }
    }
    // An image larger than the board gets a negative offset and overhangs it evenly. The last
    // argument turns transparency on; without it the squares would not show through.
    dc.DrawBitmap(m_image, board.x + (CheckerSize - m_image.GetWidth()) / 2,
        board.y + (CheckerSize - m_image.GetHeight()) / 2, true);
}

}  // namespace korvell
