/*
 * Opens a balloon over a hotel row once the mouse has rested on its rating or tag cell.
 * OnMouseOverCell decides whether the cell has something to show and starts the timer for that
 * kind of balloon; OnTimer then shows it through ShowRating or ShowTags. The three timers share
 * one remembered row, m_nBalloonRow, which works because every mouse report stops them all before
 * it starts one. When a balloon opens, the other two are hidden.
 */
#include "grids/ui/HotelGridBalloons.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "common/AppStrings.h"
#include "common/SwitchBits.h"
#include "application/GridsContext.h"
#include "grids/ui/GridAppContext.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridPainter.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "grids/ui/TagsTooltipDlg.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/AutoFadeOutBalloonDlg.h"
#include "shell/ui/RatingsBallon.h"

namespace {

constexpr DWORD kFeature1AgencyTags = 0x800000;

// "0" and "100" (and nothing) mean that the hotel has no rating.
bool HasRating(const CString& value)
{
    return !value.IsEmpty() && value != L"0" && value != L"100";
}

}  // namespace

// A tag balloon of one store.
class CHotelGridBalloons::CBalloon : public CTagsTooltipDlg
{
public:
    using CTagsTooltipDlg::CTagsTooltipDlg;
};

CHotelGridBalloons::CHotelGridBalloons(CStdGrid& grid)
    : m_grid(grid)
    , m_context(grid.Context())
    , m_cursor([] { return wxGetMousePosition(); })
{
    CreateBalloons();
}

// Timers are stopped and the row is cleared first, so no pending timer acts on the new balloons.
// Assigning the pointers destroys any earlier balloons.
void CHotelGridBalloons::CreateBalloons()
{
    KillTimers();
    m_nBalloonRow = 0;
    m_rating = std::make_unique<korvell::balloons::CRatingsBallon>(0, &m_grid);
    m_hotelTags = std::make_unique<CBalloon>(EHotelTagStore::Hotel, &m_grid);
    m_agencyTags = std::make_unique<CBalloon>(EHotelTagStore::Agency, &m_grid);
}

CHotelGridBalloons::~CHotelGridBalloons()
{
    // The timers belong to the grid's window and could otherwise still fire after this object is
    // gone.
    KillTimers();
}

// Only for the two tag balloons: EBalloon::Rating would fall through to the agency tags, so
// callers handle it beforehand.
CHotelGridBalloons::CBalloon& CHotelGridBalloons::BalloonOf(EBalloon balloon) const
{
    return balloon == EBalloon::HotelTags ? *m_hotelTags : *m_agencyTags;
}

korvell::CAutoFadeOutBalloonDlg& CHotelGridBalloons::WindowOf(EBalloon balloon) const
{
    if (balloon == EBalloon::Rating)
        return *m_rating;
    return BalloonOf(balloon);
}

bool CHotelGridBalloons::IsShown(EBalloon balloon) const
{
    const korvell::CAutoFadeOutBalloonDlg& shown = WindowOf(balloon);
    // HasWindow comes first because a balloon object can exist without a window to ask.
    return shown.HasWindow() && shown.IsShown();
}

CString CHotelGridBalloons::GetTitle(EBalloon balloon) const
{
    return balloon == EBalloon::Rating ? CString() : BalloonOf(balloon).Title();
}

CString CHotelGridBalloons::GetShownTitle(EBalloon balloon) const
{
    return balloon == EBalloon::Rating ? CString() : BalloonOf(balloon).ShownTitle();
}

CString CHotelGridBalloons::GetBody(EBalloon balloon) const
{
    return balloon == EBalloon::Rating ? CString() : BalloonOf(balloon).Body();
}

void CHotelGridBalloons::KillTimers()
{
    for (UINT_PTR id = kFirstTimer; id <= kLastTimer; ++id)
        KillTimer(m_grid.GetSafeHwnd(), id);
}

// The row is stored when the timer starts, not when it fires, so OnTimer has to check it again.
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
    // The key is the number under which the tag store finds the hotel's tags.
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    switch (col) {
    case HotelCol::Smiley:
        if (HasRating(m_grid.Model().GetValue(row, HotelCol::Rating)))
            StartTimer(kRatingTimer, row);
        else
            m_nBalloonRow = 0;
        break;
    case HotelCol::AgencyTags: {
        if ((GridApp::FeatureWord1(m_context) & kFeature1AgencyTags) == 0)
            break;
        const std::size_t count = HotelGridTags().GetObjectTags(EHotelTagStore::Agency, iff).size();
        // A balloon is worth opening only from two agency tags on; with one tag the remembered row
        // is cleared, and with none nothing is started.
        if (count >= 2)
            StartTimer(kAgencyTagsTimer, row);
        else if (count == 1)
            m_nBalloonRow = 0;
        break;
    }
    case HotelCol::HotelTags: {
        if ((GridApp::FeatureWord1(m_context) & Feature1::HotelTags) == 0)
            break;
        const int count = static_cast<int>(HotelGridTags().GetObjectTags(EHotelTagStore::Hotel, iff).size());
        const int fit = CHotelGridPainter::TagIconsThatFit(m_grid.GetColWidthPixels(HotelCol::HotelTags));
        // The balloon is needed only when the column is too narrow for all icons. With 5 tags and
        // room for 3 the timer starts; with 3 tags and room for 3 it does not.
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

// True means that the id belongs to the balloons, even when none is opened; false leaves the timer
// to the caller.
bool CHotelGridBalloons::OnTimer(UINT_PTR id)
{
    if (id < kFirstTimer || id > kLastTimer)
        return false;
    // One-shot timers.
    KillTimer(m_grid.GetSafeHwnd(), id);
    // The grid may have been refilled with fewer rows during the wait, which would leave the
    // remembered row out of range.
    if (!m_enabled || m_nBalloonRow < 1 || m_nBalloonRow > m_grid.Model().GetRowCount())
        return true;
    if (id == kRatingTimer)
        ShowRating();
    else
        ShowTags(id);
    return true;
}

// Both sides are in screen coordinates. The cursor is read anew on each call, since it may have
// moved since the timer started.
bool CHotelGridBalloons::CursorInCell(int row, int col) const
{
    return m_grid.GetCellRectScreen(row, col).Contains(m_cursor());
}

// RECT wants right and bottom edges where wxRect holds width and height. A cell at x 100 with
// width 40 gives a centre of 120 and a right edge of 140.
void CHotelGridBalloons::PopUpAtCell(korvell::CAutoFadeOutBalloonDlg& balloon, int row, int col)
{
    const wxRect cell = m_grid.GetCellRectScreen(row, col);
    const POINT centre{cell.x + cell.width / 2, cell.y + cell.height / 2};
    const RECT keep{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
    balloon.PopUpKeepVisible(&centre, &keep);
}

void CHotelGridBalloons::HideOthers(EBalloon shown)
{
    for (EBalloon other : {EBalloon::Rating, EBalloon::HotelTags, EBalloon::AgencyTags}) {
        korvell::CAutoFadeOutBalloonDlg& balloon = WindowOf(other);
        if (other != shown && balloon.HasWindow())
            balloon.Hide();
    }
}

void CHotelGridBalloons::ShowRating()
{
    const int row = m_nBalloonRow;
    // The same row is already on show, so filling and placing the balloon again is spared.
    if (row == m_rating->GetShownRow() && IsShown(EBalloon::Rating))
        return;
    if (!CursorInCell(row, HotelCol::Smiley))
        return;
    // The "Details" link opens the bar's hotel information for this hotel's reviews.
    CString reviewParams;
    m_grid.GetHotelPageParams(reviewParams, row);
    const COfferDlgBarBase* bar = m_grid.GetOwnerBar();
    m_rating->SetRatings(m_grid.Model().GetValue(row, HotelCol::RatingDetails), reviewParams,
        bar != nullptr ? bar->GetSafeHwnd() : nullptr, row);
    PopUpAtCell(*m_rating, row, HotelCol::Smiley);
    HideOthers(EBalloon::Rating);
}

void CHotelGridBalloons::ShowTags(UINT_PTR timer)
{
    const bool hotel = timer == kHotelTagsTimer;
    const EBalloon which = hotel ? EBalloon::HotelTags : EBalloon::AgencyTags;
    const int col = hotel ? HotelCol::HotelTags : HotelCol::AgencyTags;
    CBalloon& balloon = BalloonOf(which);
    const int row = m_nBalloonRow;
    if (balloon.Row() == row)
        return;
    // The balloon of the former row goes before the cursor check, so it disappears even when no
    // new one opens.
    if (balloon.HasWindow())
        balloon.Hide();
    if (!CursorInCell(row, col))
        return;
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    balloon.SetObject(m_grid.Model().GetValue(row, HotelCol::Name), iff);
    // The stored row is what the comparison at the top of this function tests on the next timer.
    balloon.SetRow(row);
    PopUpAtCell(balloon, row, col);
    HideOthers(which);
}

// Switching on opens nothing by itself; the next rest of the mouse does. While switched off,
// timers may still start, but OnTimer then shows nothing.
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
    // A hidden balloon may show its row again (the ratings balloon forgets its row itself).
    if (m_rating->HasWindow())
        m_rating->Hide();
    for (EBalloon which : {EBalloon::HotelTags, EBalloon::AgencyTags}) {
        CBalloon& balloon = BalloonOf(which);
        if (balloon.HasWindow())
            balloon.Hide();
        // Row 0 matches no data row, so ShowTags does not take the hidden balloon for one already
        // on show.
        balloon.SetRow(0);
    }
}
