#include "offers/VakanzData.h"

#include <algorithm>
#include <ctime>
#include <iterator>

void CVakanzData::AddView(IVakanzView* view)
{
    if (view == nullptr || std::ranges::find(m_views, view) != m_views.end())
        return;
    m_views.push_back(view);
    view->OnVakanzHint(*this, EVakanzHint::Rebuild, 0);
}

void CVakanzData::RemoveView(IVakanzView* view)
{
    std::erase(m_views, view);
}

namespace {

// The same offer: its booking id with the tour operator and the travel type that give it its
// meaning. An offer without a booking id is like no other.
bool IsSameOffer(const COfferRecord& left, const COfferRecord& right)
{
    return !left.OfferID.IsEmpty() && left.OfferID == right.OfferID && left.vera == right.vera &&
        left.port == right.port;
}

}  // namespace

void CVakanzData::AddOffer(const COfferRecord& offer, int trackerOrigin)
{
    // An offer checked again (its vacancy page opened a second time, or the frame's and the
    // grid's check of it) keeps one row: the latest check, at the head.
    const auto listed =
        std::ranges::find_if(m_rows, [&offer](const CVakanzDataRow& row) { return IsSameOffer(row.offer, offer); });
    if (listed != m_rows.end()) {
        const int index = static_cast<int>(std::distance(m_rows.begin(), listed));
        m_rows.erase(listed);
        Notify(EVakanzHint::RowRemoved, index);
    }
    CVakanzDataRow row;
    row.created = static_cast<std::int64_t>(std::time(nullptr));
    row.offer = offer;
    row.offer.vakanz = 1;
    row.trackerOrigin = trackerOrigin;
    row.trackerScreen = kVacancyListScreen;
    m_rows.push_front(std::move(row));
    Notify(EVakanzHint::RowAdded, 0);
    if (GetRowCount() > kMaxRows) {
        m_rows.pop_back();
        Notify(EVakanzHint::OldestRemoved, 0);
    }
}

void CVakanzData::RemoveAllRows()
{
    m_rows.clear();
    Notify(EVakanzHint::AllRemoved, 0);
}

void CVakanzData::RemoveRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return;
    m_rows.erase(std::next(m_rows.begin(), index));
    Notify(EVakanzHint::RowRemoved, index);
}

const CVakanzDataRow* CVakanzData::GetRow(int index) const
{
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return &*std::next(m_rows.begin(), index);
}

void CVakanzData::Notify(EVakanzHint hint, int index) const
{
    for (IVakanzView* view : m_views)
        view->OnVakanzHint(*this, hint, index);
}
