#pragma once

// The three balloons of the hotels grid (the guests' ratings, hotel tags, agency tags), each shown
// after the mouse has rested on its cell for a second.
//
// Every mouse move over a cell stops the three timers; a move onto a cell that has a balloon
// (a rating in column 8, more hotel tags than column 3 shows, two or more agency tags in column
// 4) starts that balloon's timer for the row. When the timer fires and the cursor is still in the
// cell, the balloon pops up pointing at the cell's centre and stays while the cursor is in the
// cell; the other two hide. A tag balloon does not pop up again for the row it shows.

#include <wx/gdicmn.h>

#include <functional>
#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CStdGrid;
class IGridsContext;
namespace korvell {
class CAutoFadeOutBalloonDlg;
}
namespace korvell::balloons {
class CRatingsBallon;
}

class CHotelGridBalloons
{
public:
    // The grid timers the balloons use; the grid hands WM_TIMER of these ids to OnTimer.
    static constexpr UINT_PTR kFirstTimer = 20;
    static constexpr UINT_PTR kLastTimer = 22;
    static constexpr UINT_PTR kRatingTimer = 20;
    static constexpr UINT_PTR kHotelTagsTimer = 21;
    static constexpr UINT_PTR kAgencyTagsTimer = 22;
    static constexpr UINT kRestMs = 1000;

    enum class EBalloon
    {
        Rating,
        HotelTags,
        AgencyTags
    };
    // Where the cursor is, in screen coordinates (tests give their own).
    using CursorSource = std::function<wxPoint()>;

    explicit CHotelGridBalloons(CStdGrid& grid);
    ~CHotelGridBalloons();

    // Builds the three balloons anew (the grid's construction does it first); the ones shown
    // before go, and so do the rows they waited for.
    void CreateBalloons();

    void OnMouseOverCell(int row, int col, const wxPoint& point);
    // True when `id` was a balloon timer.
    bool OnTimer(UINT_PTR id);
    // Whether balloons show at all (the search bar turns them off while its popups are open).
    void Enable(bool show);
    void HideAll();

    // The row a balloon timer waits for; 0 when none.
    int GetBalloonRow() const { return m_nBalloonRow; }
    bool IsShown(EBalloon balloon) const;
    // The ratings balloon (scores, shown row, link).
    const korvell::balloons::CRatingsBallon& RatingBalloon() const { return *m_rating; }
    korvell::balloons::CRatingsBallon& RatingBalloon() { return *m_rating; }
    // The texts a tag balloon shows: its title, and its lines separated by line feeds (empty for
    // the ratings balloon).
    CString GetTitle(EBalloon balloon) const;
    CString GetBody(EBalloon balloon) const;
    // The title as the balloon's window shows it (empty before its first pop-up).
    CString GetShownTitle(EBalloon balloon) const;
    void SetCursorSource(CursorSource source) { m_cursor = std::move(source); }

private:
    class CBalloon;

    void KillTimers();
    void StartTimer(UINT_PTR id, int row);
    bool CursorInCell(int row, int col) const;
    void ShowRating();
    void ShowTags(UINT_PTR timer);
    void PopUpAtCell(korvell::CAutoFadeOutBalloonDlg& balloon, int row, int col);
    void HideOthers(EBalloon shown);
    // The tag balloons; WindowOf gives any balloon's window.
    CBalloon& BalloonOf(EBalloon balloon) const;
    korvell::CAutoFadeOutBalloonDlg& WindowOf(EBalloon balloon) const;

    CStdGrid& m_grid;
    IGridsContext& m_context;
    std::unique_ptr<korvell::balloons::CRatingsBallon> m_rating;
    std::unique_ptr<CBalloon> m_hotelTags;
    std::unique_ptr<CBalloon> m_agencyTags;
    int m_nBalloonRow = 0;
    bool m_enabled = true;
    CursorSource m_cursor;
};
