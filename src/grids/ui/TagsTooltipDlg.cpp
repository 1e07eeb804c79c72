/*
 * Fills a fading balloon with a hotel's name and its tags. SetObject stores the hotel, CalcLayout
 * derives the size from its tag count, and PopUp writes the title and requests a repaint. The tag
 * lines are no child controls: the paint handler draws them, reading the tags anew from
 * HotelGridTags, as CalcLayout and Body do.
 */
#include "grids/ui/TagsTooltipDlg.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr int kIconLeft = 6;
constexpr int kTextLeft = 24;
constexpr int kFirstLine = 24;

CString TagText(EHotelTagStore store, DWORD tag)
{
    const CString text = HotelGridTags().Store(store).GetTagText(tag);
    return text.IsEmpty() ? LoadAppText(IDS_HOTELMENU_TAG_UNKNOWN) : text;
}

}  // namespace

CTagsTooltipDlg::CTagsTooltipDlg(EHotelTagStore store, wxWindow* parent)
    : CAutoFadeOutBalloonDlg(TemplateId, parent, DefaultBackground, RGB(120, 120, 120))
    , m_store(store)
{ }

void CTagsTooltipDlg::SetObject(const CString& title, int iff)
{
    if (HasWindow() && IsShown())
        Hide();
    m_title = title;
    m_iff = iff;
}

void CTagsTooltipDlg::OnInitDialog()
{
    wxPanel* content = Content();
    m_titleText = new wxStaticText(content, wxID_ANY, wxEmptyString, wxPoint(4, 4), wxSize(Width - 8, LineHeight),
        wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_titleText->SetFont(m_titleText->GetFont().Bold());
    content->Bind(wxEVT_PAINT, &CTagsTooltipDlg::OnPaintContent, this);
    ColourChildren();
}

void CTagsTooltipDlg::CalcLayout()
{
    // Three tags give 20 * 3 + 28 = 88 pixels. Lines start at 24, so the last ends at 84 and 4
    // pixels stay free below.
    const int count = static_cast<int>(HotelGridTags().GetObjectTags(m_store, m_iff).size());
    MutableGeometry().SetSize(Width, LineHeight * count + TitleHeight);
}

void CTagsTooltipDlg::PopUp(const POINT* point)
{
    // The base call comes first because m_titleText is null until OnInitDialog has run.
    CAutoFadeOutBalloonDlg::PopUp(point);
    // Hotel names are shown as they are: an '&' is no mnemonic here.
    m_titleText->SetLabelText(ToWx(m_title));
    Content()->Refresh();
}

CString CTagsTooltipDlg::Body() const
{
    CString lines;
    for (const DWORD tag : HotelGridTags().GetObjectTags(m_store, m_iff)) {
        if (!lines.IsEmpty())
            lines += L"\n";
        lines += TagText(m_store, tag);
    }
    return lines;
}

CString CTagsTooltipDlg::ShownTitle() const
{
    return m_titleText != nullptr ? FromWx(m_titleText->GetLabelText()) : CString();
}

void CTagsTooltipDlg::OnPaintContent(wxPaintEvent&)
{
    wxPaintDC dc(Content());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The title's font is bold; its base font gives the tag lines normal weight.
    dc.SetFont(m_titleText->GetFont().GetBaseFont());
    dc.SetTextForeground(*wxBLACK);
    const int right = m_titleText->GetRect().GetRight();
    int y = kFirstLine;
    for (const DWORD tag : HotelGridTags().GetObjectTags(m_store, m_iff)) {
        // A tag whose icon can't be drawn gets an empty 16 by 16 box, so the texts stay aligned.
        if (!HotelGridTags().DrawTagIcon(dc, m_store, tag, kIconLeft, y + 2))
            dc.DrawRectangle(kIconLeft, y + 2, 16, 16);
        // With the title as created, right is 4 + 112 - 1 = 115 and the text gets 91 pixels; the
        // lower bound of 0 prevents a negative width.
        const wxRect band(kTextLeft, y, std::max(right - kTextLeft, 0), LineHeight);
        const wxString text = wxControl::Ellipsize(ToWx(TagText(m_store, tag)), dc, wxELLIPSIZE_END, band.width);
        dc.DrawText(text, band.x, band.y + (band.height - dc.GetCharHeight()) / 2);
        y += LineHeight;
    }
}
