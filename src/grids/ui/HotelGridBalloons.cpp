#include "grids/ui/HotelGridBalloons.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "app/AppStrings.h"
#include "app/StringIds.h"
#include "app/SwitchBits.h"
#include "application/OfferViewApp.h"
#include "grids/ui/GridAppContext.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "ui/ui/AutoFadeOutBalloonDlg.h"

namespace {

constexpr DWORD kFeature0FullRating = 0x10000000;
constexpr DWORD kFeature1AgencyTags = 0x800000;
constexpr int kTagsBalloonTemplate = 374;
constexpr int kRatingBalloonTemplate = 355;

// "0" and "100" (and nothing) mean that the hotel has no rating.
bool HasRating(const CString& value)
{
    return !value.IsEmpty() && value != L"0" && value != L"100";
}

// The rating value of the details "<hotel>_<rating record>": the record's third field.
CString RatingValueOf(const CString& details)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int end = details.Find(L'_', start);
        fields.push_back(details.Mid(start, end < 0 ? details.GetLength() - start : end - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    // Field 0 is the hotel number that the answer parser put in front.
    return fields.size() > 3 ? fields[3] : CString();
}

}  // namespace

// A balloon with a bold title and a few lines of text below it.
class CHotelGridBalloons::CBalloon : public korvell::CAutoFadeOutBalloonDlg
{
public:
    CBalloon(int templateId, wxWindow* parent)
        : CAutoFadeOutBalloonDlg(templateId, parent, DefaultBackground, RGB(120, 120, 120))
    { }

    void SetTexts(const CString& title, const CString& body)
    {
        m_titleText = title;
        m_bodyText = body;
        if (m_title != nullptr) {
            // Hotel names and tag texts are shown as they are: an '&' is no mnemonic here.
            m_title->SetLabelText(ToWx(title));
            m_body->SetLabelText(ToWx(body));
        }
    }
    const CString& Title() const { return m_titleText; }
    // What the title shows on the screen.
    CString ShownTitle() const { return m_title != nullptr ? FromWx(m_title->GetLabelText()) : CString(); }
    const CString& Body() const { return m_bodyText; }
    int Row() const { return m_row; }
    void SetRow(int row) { m_row = row; }

    void CalcLayout() override
    {
        Content()->Layout();
        const wxSize size = Content()->GetSizer()->GetMinSize();
        MutableGeometry().SetSize(size.x, size.y);
    }

protected:
    void OnInitDialog() override
    {
        wxPanel* content = Content();
        m_title = new wxStaticText(content, wxID_ANY, wxEmptyString);
        m_title->SetLabelText(ToWx(m_titleText));
        wxFont bold = m_title->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        m_title->SetFont(bold);
        m_body = new wxStaticText(content, wxID_ANY, wxEmptyString);
        m_body->SetLabelText(ToWx(m_bodyText));
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(m_title, 0, wxLEFT | wxRIGHT | wxTOP, 4);
        column->Add(m_body, 0, wxALL, 4);
        content->SetSizer(column);
        ColourChildren();
    }

private:
    wxStaticText* m_title = nullptr;
    wxStaticText* m_body = nullptr;
    CString m_titleText;
    CString m_bodyText;
    int m_row = 0;
};

CHotelGridBalloons::CHotelGridBalloons(CStdGrid& grid)
    : m_grid(grid)
    , m_rating(std::make_unique<CBalloon>(kRatingBalloonTemplate, &grid))
    , m_hotelTags(std::make_unique<CBalloon>(kTagsBalloonTemplate, &grid))
    , m_agencyTags(std::make_unique<CBalloon>(kTagsBalloonTemplate, &grid))
    , m_cursor([] { return wxGetMousePosition(); })
{ }

CHotelGridBalloons::~CHotelGridBalloons()
{
    KillTimers();
}

CHotelGridBalloons::CBalloon& CHotelGridBalloons::BalloonOf(EBalloon balloon) const
{
    switch (balloon) {
    case EBalloon::Rating:
        return *m_rating;
    case EBalloon::HotelTags:
        return *m_hotelTags;
    case EBalloon::AgencyTags:
        break;
    }
    return *m_agencyTags;
}

bool CHotelGridBalloons::IsShown(EBalloon balloon) const
{
    const CBalloon& shown = BalloonOf(balloon);
    return shown.HasWindow() && shown.IsShown();
}

CString CHotelGridBalloons::GetTitle(EBalloon balloon) const
{
    return BalloonOf(balloon).Title();
}

CString CHotelGridBalloons::GetShownTitle(EBalloon balloon) const
{
    return BalloonOf(balloon).ShownTitle();
}

CString CHotelGridBalloons::GetBody(EBalloon balloon) const
{
    return BalloonOf(balloon).Body();
}

void CHotelGridBalloons::KillTimers()
{
    for (UINT_PTR id = kFirstTimer; id <= kLastTimer; ++id)
        KillTimer(m_grid.GetSafeHwnd(), id);
}

void CHotelGridBalloons::StartTimer(UINT_PTR id, int row)
{
    m_nBalloonRow = row;
    SetTimer(m_grid.GetSafeHwnd(), id, kRestMs);
}

void CHotelGridBalloons::OnMouseOverCell(int row, int col, const wxPoint&)
{
    // A balloon opens only after the mouse has rested for a whole second.
    KillTimers();
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return;
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    switch (col) {
    case HotelCol::Smiley:
        if (HasRating(m_grid.Model().GetValue(row, HotelCol::Rating)))
            StartTimer(kRatingTimer, row);
        else
            m_nBalloonRow = 0;
        break;
    case HotelCol::AgencyTags: {
        if ((GridApp::FeatureWord1() & kFeature1AgencyTags) == 0)
            break;
        const std::size_t count = HotelGridTags().GetObjectTags(EHotelTagStore::Agency, iff).size();
        if (count >= 2)
            StartTimer(kAgencyTagsTimer, row);
        else if (count == 1)
            m_nBalloonRow = 0;
        break;
    }
    case HotelCol::HotelTags: {
        if ((GridApp::FeatureWord1() & Feature1::HotelTags) == 0)
            break;
        const int count = static_cast<int>(HotelGridTags().GetObjectTags(EHotelTagStore::Hotel, iff).size());
        const int fit = CHotelGridPainter::TagIconsThatFit(m_grid.GetColWidthPixels(HotelCol::HotelTags));
        if (fit < count)
            StartTimer(kHotelTagsTimer, row);
        else
            m_nBalloonRow = 0;
        break;
    }
    default:
        break;
    }
}

bool CHotelGridBalloons::OnTimer(UINT_PTR id)
{
    if (id < kFirstTimer || id > kLastTimer)
        return false;
    // One-shot timers.
    KillTimer(m_grid.GetSafeHwnd(), id);
    if (!m_enabled || m_nBalloonRow < 1 || m_nBalloonRow > m_grid.Model().GetRowCount())
        return true;
    if (id == kRatingTimer)
        ShowRating();
    else
        ShowTags(id);
    return true;
}

bool CHotelGridBalloons::CursorInCell(int row, int col) const
{
    return m_grid.GetCellRectScreen(row, col).Contains(m_cursor());
}

void CHotelGridBalloons::PopUpAtCell(CBalloon& balloon, int row, int col)
{
    const wxRect cell = m_grid.GetCellRectScreen(row, col);
    const POINT centre{cell.x + cell.width / 2, cell.y + cell.height / 2};
    const RECT keep{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
    balloon.SetRow(row);
    balloon.PopUpKeepVisible(&centre, &keep);
}

void CHotelGridBalloons::HideOthers(EBalloon shown)
{
    for (EBalloon other : {EBalloon::Rating, EBalloon::HotelTags, EBalloon::AgencyTags}) {
        CBalloon& balloon = BalloonOf(other);
        if (other != shown && balloon.HasWindow())
            balloon.Hide();
    }
}

void CHotelGridBalloons::ShowRating()
{
    const int row = m_nBalloonRow;
    if (row == m_rating->Row() && IsShown(EBalloon::Rating))
        return;
    if (!CursorInCell(row, HotelCol::Smiley))
        return;
    CString body;
    if ((GridApp::FeatureWord0() & kFeature0FullRating) == 0) {
        body = LoadAppText(IDS_HOTELGRID_RATING_SAMPLE);
    } else {
        CString value = RatingValueOf(m_grid.Model().GetValue(row, HotelCol::RatingDetails));
        if (value.IsEmpty())
            value = m_grid.Model().GetValue(row, HotelCol::Rating);
        body.Format(LoadAppText(IDS_HOTELGRID_RATING_SCORE).GetString(), value.GetString());
    }
    m_rating->SetTexts(m_grid.Model().GetValue(row, HotelCol::Name), body);
    PopUpAtCell(*m_rating, row, HotelCol::Smiley);
    HideOthers(EBalloon::Rating);
}

void CHotelGridBalloons::ShowTags(UINT_PTR timer)
{
    const bool hotel = timer == kHotelTagsTimer;
    const EBalloon which = hotel ? EBalloon::HotelTags : EBalloon::AgencyTags;
    const EHotelTagStore store = hotel ? EHotelTagStore::Hotel : EHotelTagStore::Agency;
    const int col = hotel ? HotelCol::HotelTags : HotelCol::AgencyTags;
    CBalloon& balloon = BalloonOf(which);
    const int row = m_nBalloonRow;
    if (balloon.Row() == row)
        return;
    if (balloon.HasWindow())
        balloon.Hide();
    if (!CursorInCell(row, col))
        return;
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    const ISearchTagStore& texts = HotelGridTags().Store(store);
    CString lines;
    for (const DWORD tag : HotelGridTags().GetObjectTags(store, iff)) {
        CString text = texts.GetTagText(tag);
        if (!lines.IsEmpty())
            lines += L"\n";
        lines += text.IsEmpty() ? LoadAppText(IDS_HOTELMENU_TAG_UNKNOWN) : text;
    }
    balloon.SetTexts(m_grid.Model().GetValue(row, HotelCol::Name), lines);
    PopUpAtCell(balloon, row, col);
    HideOthers(which);
}

void CHotelGridBalloons::Enable(bool show)
{
    m_enabled = show;
    if (!show) {
        KillTimers();
        HideAll();
    }
}

void CHotelGridBalloons::HideAll()
{
    for (EBalloon which : {EBalloon::Rating, EBalloon::HotelTags, EBalloon::AgencyTags}) {
        CBalloon& balloon = BalloonOf(which);
        if (balloon.HasWindow())
            balloon.Hide();
        // A hidden tag balloon may show its row again.
        balloon.SetRow(0);
    }
}
