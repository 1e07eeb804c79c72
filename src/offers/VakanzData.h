#pragma once

// The vacancy list of one workspace: the offers checked lately, newest first, at most six, and
// the list views that show them. One per workspace, shared by the result views of that
// workspace.

#include <cstdint>
#include <list>
#include <vector>

#include "offers/OfferRecord.h"

class CVakanzData;

// What changed, with the index it names (0 unless said otherwise).
enum class EVakanzHint
{
    RowAdded = 1,  // at the head
    Rebuild = 2,   // show all rows anew (the first showing)
    OldestRemoved = 3,
    AllRemoved = 4,
    RowRemoved = 5,  // the row at the index
};

// A window that shows a CVakanzData.
class IVakanzView
{
public:
    virtual ~IVakanzView() = default;
    // The data changed (also the first showing after AddView).
    virtual void OnVakanzUpdate(const CVakanzData& data) = 0;
    // The data changed in the way the hint says; a view that redraws everything needs only
    // OnVakanzUpdate.
    virtual void OnVakanzHint(const CVakanzData& data, EVakanzHint /*hint*/, int /*index*/) { OnVakanzUpdate(data); }
    // (Re)creates the list's columns in the current language.
    virtual void InitColumns() = 0;
};

struct CVakanzDataRow
{
    std::int64_t created = 0;  // seconds since 1970
    COfferRecord offer;        // a copy, vakanz 1
    int trackerOrigin = 0;     // the export tracker's origin when the offer was checked
    int trackerScreen = 6;     // the export tracker's screen: always the vacancy list
};

class CVakanzData
{
public:
    static constexpr int kMaxRows = 6;
    static constexpr int kVacancyListScreen = 6;

    // Attaches a view once and gives it its first update. The view must call RemoveView before
    // it goes.
    void AddView(IVakanzView* view);
    void RemoveView(IVakanzView* view);
    // Puts a copy of a checked offer at the head (as available); the oldest row goes beyond six.
    // The offer's earlier row, when it is listed already (same booking id, tour operator and
    // travel type), goes first: each offer has one row.
    void AddOffer(const COfferRecord& offer, int trackerOrigin);
    // Deletes all rows and updates the views.
    void RemoveAllRows();
    // An index outside the rows changes nothing.
    void RemoveRow(int index);

    // The row at an index from the head (0 = newest), or null outside the rows. Valid until that
    // row is removed.
    const CVakanzDataRow* GetRow(int index) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<IVakanzView*>& GetViews() const { return m_views; }

private:
    void Notify(EVakanzHint hint, int index) const;

    std::list<CVakanzDataRow> m_rows;  // a list keeps the other rows in place when one goes
    std::vector<IVakanzView*> m_views;
};
