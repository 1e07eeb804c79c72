/*
 * Lays out twelve rows of caption, dots and value in a fading balloon and fills them from the
 * parsed scores. SetRatings stores the data, PopUp writes the value texts once the window exists,
 * and the paint handler draws the dots and separator lines around the positions of the text
 * controls. The index called slot ties together captions, control ids, scores and rows. Hiding the
 * balloon or clicking the link sets the remembered row back to 0, which stands for no row.
 */
#include "shell/ui/RatingsBallon.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/LinkButton.h"

namespace korvell::balloons {

namespace {

constexpr COLORREF kBorder = RGB(120, 120, 120);
constexpr COLORREF kDotFill = RGB(76, 154, 42);
constexpr int kMargin = 8;
constexpr int kLabelWidth = 160;
constexpr int kDotsBand = 6 * CRatingsBallon::kDotStep + 1;  // 127: six dots 21 apart, 22 wide
constexpr int kValueWidth = 40;
constexpr int kRowHeight = 18;
constexpr int kSectionGap = 10;

// Indexed by slot, in step with kLabelIds and kValueIds: a change of order has to be made in all
// three. Slots 1 and 2 are also used by number, for the separator line and the bold caption.
constexpr std::array<UINT, 12> kLabelTexts = {IDS_RATINGS_COUNT, IDS_RATINGS_RECOMMENDED, IDS_RATINGS_OVERALL,
    IDS_RATINGS_FOOD, IDS_RATINGS_FAMILY, IDS_RATINGS_HOTEL, IDS_RATINGS_LOCATION, IDS_RATINGS_POOL,
    IDS_RATINGS_SERVICE, IDS_RATINGS_SPORT, IDS_RATINGS_BEACH, IDS_RATINGS_ROOM};

// A dot: a rounded bar filled from the left by `tenths` of its width.
wxBitmap DrawDot(int tenths)
{
    constexpr int w = CRatingsBallon::kDotWidth;
    constexpr int h = CRatingsBallon::kDotHeight;
    wxBitmap bitmap(w, h);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(ToWxColour(CRatingsBallon::kBackground)));
    dc.Clear();
    // One background column stays free at each side, so the dots can be set 21 apart although they
    // are 22 wide: only the empty columns overlap.
    const wxRect body(1, 0, w - 2, h);
    dc.SetPen(wxPen(ToWxColour(CRatingsBallon::kLineColour)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(body, 4);
    if (tenths > 0) {
        // The full shape is drawn again, but clipped, so the filled part keeps the rounded left
        // end. The body is 20 wide, so 3 tenths show 6 pixels of it.
        dc.SetClippingRegion(body.x, 0, body.width * tenths / 10, h);
        dc.SetBrush(wxBrush(ToWxColour(kDotFill)));
        dc.SetPen(wxPen(ToWxColour(kDotFill)));
        dc.DrawRoundedRectangle(body, 4);
        dc.DestroyClippingRegion();
        // The fill was drawn with a pen of its own colour over the grey outline, so the outline is
        // drawn once more, unclipped and without a brush.
        dc.SetPen(wxPen(ToWxColour(CRatingsBallon::kLineColour)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(body, 4);
    }
    // A bitmap has to be released from the memory DC before it can be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Slot 1 starts at 8 + 18 = 26; from slot 2 on the gap is added, so slot 2 starts at 8 + 36 + 10 =
// 54.
int SlotTop(int slot)
{
    // Count and recommendation, a line, the ten scores.
    return kMargin + slot * kRowHeight + (slot >= 2 ? kSectionGap : 0);
}

}  // namespace

CRatingsBallon::CRatingsBallon(BYTE mode, wxWindow* parent, int imageId)
    : CAutoFadeOutBalloonDlg(kTemplateId, parent, kBackground, kBorder)
    , m_mode(mode)
    , m_imageId(imageId)
{ }

CRatingsBallon::~CRatingsBallon() = default;

const std::array<wxBitmap, CRatingScores::kDotImages>& CRatingsBallon::DotImages()
{
    // Built at the first call, not at program start, because bitmaps can be made only once wx is
    // running.
    static const std::array<wxBitmap, CRatingScores::kDotImages> images = [] {
        std::array<wxBitmap, CRatingScores::kDotImages> drawn;
        for (int tenths = 0; tenths < CRatingScores::kDotImages; ++tenths)
            drawn[static_cast<std::size_t>(tenths)] = DrawDot(tenths);
        return drawn;
    }();
    return images;
}

// The value texts stay as they are until PopUp writes them, so a new rating needs SetRatings first
// and PopUp after it.
void CRatingsBallon::SetRatings(const CString& ratingText, const CString& reviewParams, HWND owner, int row)
{
    m_shownRow = row;
    m_reviewParams = reviewParams + L"&START=9";
    m_owner = owner;
    m_scores.SetFrom(ratingText);
}

// Creates the controls as children of the content panel, which owns them; the member pointers only
// refer to them. The value column starts at 8 + 160 + 127 + 16 = 311, which makes the content 311
// + 40 + 8 = 359 wide.
void CRatingsBallon::OnInitDialog()
{
    wxPanel* content = Content();
    const int valueX = kMargin + kLabelWidth + kDotsBand + 2 * kMargin;
    for (std::size_t slot = 0; slot < kLabelIds.size(); ++slot) {
        const int y = SlotTop(static_cast<int>(slot));
        // Without automatic resizing the controls keep their width when the text changes, and the
        // paint handler relies on that to place the dots.
        m_labels[slot] = new wxStaticText(content, kLabelIds[slot], wxString(), wxPoint(kMargin, y),
            wxSize(kLabelWidth, kRowHeight - 2), wxST_NO_AUTORESIZE);
        // The captions name "Essen && Trinken": the label turns "&&" into one ampersand.
        const CString caption = LoadAppText(kLabelTexts[slot]);
        if (!caption.IsEmpty())
            m_labels[slot]->SetLabel(ToWx(caption));
        m_values[slot] = new wxStaticText(content, kValueIds[slot], wxString(), wxPoint(valueX, y),
            wxSize(kValueWidth, kRowHeight - 2), wxST_NO_AUTORESIZE);
    }
    wxFont bold = m_values[0]->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_values[0]->SetFont(bold);
    m_labels[2]->SetFont(bold);

    const int width = valueX + kValueWidth + kMargin;
    const int linkY = SlotTop(11) + kRowHeight + kSectionGap;
    m_link = new CVRLinkButton(content, IDC_LINK, ToWx(LoadAppText(IDS_RATINGS_DETAILS)), wxPoint(kMargin, linkY));
    m_link->SetBackgroundColor(kBackground);
    m_link->SetTextFormat(CVRLinkButton::TextRight);
    // The link's width depends on its text, so it is sized first and then moved to end at the
    // right margin.
    m_link->SizeToContent();
    m_link->Move(width - kMargin - m_link->GetSize().x, linkY);
    m_link->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLink(); });
    m_clientSize = wxSize(width, linkY + m_link->GetSize().y + kMargin / 2);

    content->Bind(wxEVT_PAINT, &CRatingsBallon::OnContentPaint, this);
    Bind(wxEVT_SHOW, &CRatingsBallon::OnShowChanged, this);
    ColourChildren();
}

// Uses the size OnInitDialog worked out; before that it is still 0 by 0.
void CRatingsBallon::CalcLayout()
{
    MutableGeometry().SetSize(m_clientSize.x, m_clientSize.y);
}

void CRatingsBallon::PopUp(const POINT* point)
{
    CAutoFadeOutBalloonDlg::PopUp(point);
    if (HasWindow())
        FillValues();
}

void CRatingsBallon::FillValues()
{
    // Unlike SetLabel, used for the captions, SetLabelText shows an ampersand as it is.
    for (std::size_t slot = 0; slot < m_values.size(); ++slot)
        m_values[slot]->SetLabelText(ToWx(m_scores.ValueText(static_cast<int>(slot))));
    Content()->Refresh();
}

// The slot must lie between 0 and 11, as the array access does not check it.
CString CRatingsBallon::GetShownValue(int slot) const
{
    wxStaticText* value = m_values[static_cast<std::size_t>(slot)];
    return value != nullptr ? FromWx(value->GetLabelText()) : CString();
}

void CRatingsBallon::OnContentPaint(wxPaintEvent&)
{
    wxPaintDC dc(Content());
    const auto& images = DotImages();
    // Slot 0 is a plain count and has no dots.
    for (int slot = 1; slot < 12; ++slot) {
        const wxRect label = m_labels[static_cast<std::size_t>(slot)]->GetRect();
        const wxRect value = m_values[static_cast<std::size_t>(slot)]->GetRect();
        const int labelRight = label.x + label.width;
        // Centres the dots between caption and value: 168 + (311 - 168 - 127) / 2 = 176, which
        // leaves 8 pixels on both sides.
        const int left = labelRight + (value.x - labelRight - kDotsBand) / 2;
        const int top = label.y + (label.height - kDotHeight) / 2;
        const int count = m_scores.DotCount(slot);
        for (int dot = 0; dot < CRatingScores::kDots; ++dot)
            dc.DrawBitmap(
                images[static_cast<std::size_t>(CRatingScores::DotImage(count, dot))], left + dot * kDotStep, top);
    }
    const int right = Content()->GetClientSize().x - 5;
    dc.SetPen(wxPen(ToWxColour(kLineColour)));
    const wxRect recommended = m_labels[1]->GetRect();
    // The caption ends at 26 + 16 = 42, so the line runs at 46, inside the gap before slot 2.
    const int belowRecommended = recommended.y + recommended.height + 4;
    dc.DrawLine(5, belowRecommended, right, belowRecommended);
    const int aboveLink = m_link->GetRect().y - 5;
    dc.DrawLine(5, aboveLink, right, aboveLink);
}

void CRatingsBallon::OnLink()
{
    if (m_owner != nullptr) {
        // Sent, not posted: the bar reads the text while this call runs, and the balloon (with
        // its member) may be gone by the time a posted message would arrive.
        CString params = m_reviewParams;
        SendMessage(m_owner, UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&params));
    }
    // Reset here too, because without a window there is no hide event to do it.
    m_shownRow = 0;
    if (HasWindow())
        Hide();
}

void CRatingsBallon::OnShowChanged(wxShowEvent& event)
{
    if (!event.IsShown())
        m_shownRow = 0;
    event.Skip();
}

}  // namespace korvell::balloons
