#pragma once

// The rows of a tag list: the defined tags of a store that have an icon, in the store's display
// order. In check mode every row also carries on how many of the edited objects the tag is set
// and its three-state check (off, partial, on), which a click cycles through. The window on top
// (CTagList) only draws the rows and hands clicks here.
//
// The popup of the search bar presets and reads plain check marks (SetCheckedTags,
// GetCheckedTags); they are the rows' states seen with one object, so a preset tag is drawn
// checked and every click changes what GetCheckedTags returns.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tags/Tags.h"

namespace korvell::basetags {

struct CTagListItem
{
    ITags::Id tag = 0;
    std::wstring text;
    bool readOnly = false;
    int position = 0;  // in the store's defined-tag order
    int count = 0;     // edited objects that carry the tag (check mode)
    int state = 0;     // ETagState (check mode)
};

class CTagListModel
{
public:
    enum ETagState : int
    {
        Off = 0,
        Partial = 1,
        On = 2
    };

    CTagListModel(const ITags& store, bool checkMode);

    bool IsCheckMode() const { return m_checkMode; }
    // Drops the rows of tags that are no longer defined, adds the new ones and sorts by the
    // store's order; rows that stay keep their count and state.
    void Refill();

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const CTagListItem& GetRow(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    // 0 when the row is out of range.
    ITags::Id GetTagAt(int row) const;
    // -1 when the tag has no row.
    int FindRow(ITags::Id tag) const;

    // Counts per tag of `objectCount` edited objects: on where every object has the tag,
    // partial where some have it, off where none has. Rows not in `counts` keep their values.
    void SetTagCounts(const std::map<ITags::Id, int>& counts, int objectCount);
    int GetObjectCount() const { return m_objectCount; }
    void ClearChecks();
    // The click on a row: off goes to partial when some but not all objects carry the tag, else
    // to on; partial goes to on; on goes to off. Returns the new state (-1: no such row).
    int Click(int row);
    // Tag id -> state of every row (what UpdateTaggings takes).
    std::map<ITags::Id, int> GetTagStates() const;

    void SetCheckedTags(const std::set<ITags::Id>& tags);
    std::set<ITags::Id> GetCheckedTags() const;

private:
    const ITags& m_store;
    bool m_checkMode;
    int m_objectCount = 0;
    std::vector<CTagListItem> m_rows;
};

}  // namespace korvell::basetags
