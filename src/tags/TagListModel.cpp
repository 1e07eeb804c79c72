/*
 * Mirrors a store's defined tags as list rows and keeps a check state on each. Refill matches rows
 * to the store by tag id, so checks survive a change of order or text. SetTagCounts or
 * SetCheckedTags then presets counts and states, Click changes a state, and GetTagStates or
 * GetCheckedTags reads the result. Both presets touch only rows that exist, so Refill has to come
 * first.
 */
#include "tags/TagListModel.h"

#include <algorithm>

namespace korvell::basetags {

CTagListModel::CTagListModel(const ITags& store, bool checkMode)
    : m_store(store)
    , m_checkMode(checkMode)
{ }

void CTagListModel::Refill()
{
    // One snapshot of the order: the store may change on its update worker meanwhile.
    const ITags::DefinedTagList defined = m_store.GetDefinedTags();
    // Maps each tag to its place in the store's order; a tag with icon 0 is left out and so gets
    // no row. Positions may have gaps, as they count the left-out tags too.
    std::map<ITags::Id, int> positions;
    for (std::size_t i = 0; i < defined.size(); ++i) {
        if (defined[i].second != 0)
            positions.emplace(defined[i].first, static_cast<int>(i));
    }
    std::erase_if(m_rows, [&](const CTagListItem& row) { return !positions.contains(row.tag); });
    for (const auto& [tag, position] : positions) {
        auto row = std::find_if(
            m_rows.begin(), m_rows.end(), [wanted = tag](const CTagListItem& r) { return r.tag == wanted; });
        if (row == m_rows.end()) {
            CTagListItem added;
            added.tag = tag;
            m_rows.push_back(added);
            // push_back may have moved the rows, so the iterator is taken anew. The added row
            // starts with count 0 and state off.
            row = std::prev(m_rows.end());
        }
        row->position = position;
        m_store.GetTagText(tag, row->text);
        row->readOnly = m_store.IsTagReadOnly(tag);
    }
    // The rows were updated in tag id order, with new ones at the end; this restores the display
    // order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
        [](const CTagListItem& a, const CTagListItem& b) { return a.position < b.position; });
}

ITags::Id CTagListModel::GetTagAt(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    return m_rows[static_cast<std::size_t>(row)].tag;
}

int CTagListModel::FindRow(ITags::Id tag) const
{
    const auto row =
        std::find_if(m_rows.begin(), m_rows.end(), [wanted = tag](const CTagListItem& r) { return r.tag == wanted; });
    return row == m_rows.end() ? -1 : static_cast<int>(row - m_rows.begin());
}

void CTagListModel::SetTagCounts(const std::map<ITags::Id, int>& counts, int objectCount)
{
    m_objectCount = objectCount;
    for (CTagListItem& row : m_rows) {
        const auto count = counts.find(row.tag);
        if (count == counts.end())
            continue;
        row.count = count->second;
        // With 3 objects, a count of 3 is on, 1 or 2 is partial and 0 is off.
        row.state = row.count == objectCount ? On : (row.count != 0 ? Partial : Off);
    }
}

void CTagListModel::ClearChecks()
{
    // The counts stay, so a later click can still offer partial.
    for (CTagListItem& row : m_rows)
        row.state = Off;
}

int CTagListModel::Click(int row)
{
    if (!m_checkMode || row < 0 || row >= GetRowCount())
        return -1;
    CTagListItem& item = m_rows[static_cast<std::size_t>(row)];
    switch (item.state) {
    case Off:
        // Partial is offered only for a mixed count. A tag on 2 of 5 objects cycles off, partial,
        // on, off; one on 0 or 5 of them only switches between off and on.
        item.state = item.count != 0 && item.count != m_objectCount ? Partial : On;
        break;
    case Partial:
        item.state = On;
        break;
    default:
        item.state = Off;
        break;
    }
    return item.state;
}

std::map<ITags::Id, int> CTagListModel::GetTagStates() const
{
    std::map<ITags::Id, int> states;
    for (const CTagListItem& row : m_rows)
        states[row.tag] = row.state;
    return states;
}

void CTagListModel::SetCheckedTags(const std::set<ITags::Id>& tags)
{
    // With a single object a count is 0 or 1 and never mixed, so Click skips partial and acts as a
    // plain check mark.
    m_objectCount = 1;
    for (CTagListItem& row : m_rows) {
        const bool checked = tags.contains(row.tag);
        row.count = checked ? 1 : 0;
        row.state = checked ? On : Off;
    }
}

std::set<ITags::Id> CTagListModel::GetCheckedTags() const
{
    std::set<ITags::Id> tags;
    for (const CTagListItem& row : m_rows) {
        // A partial row does not count as checked.
        if (row.state == On)
            tags.insert(row.tag);
    }
    return tags;
}

}  // namespace korvell::basetags
