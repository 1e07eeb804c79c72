#pragma once

// The list of a tag store's defined tags with their icons, in the store's order. In check mode
// every row carries a three-state check (off, partial, on: the tag is on none, some or all of
// the edited objects) that a click anywhere on the row or Space cycles; the checks are drawn by
// the list with the theme's check box, as GTK has no three-state list checks. The list keeps
// itself current through the store's UM_TAGSCHANGED.
//
// The rows are worked out by CTagListModel; this window draws them and hands clicks and keys to
// it. A selection change sends wxEVT_LISTBOX.

#include <map>
#include <set>

#include <wx/vlbox.h>

#include "platform/MessageTarget.h"
#include "search/ui/TagCheckList.h"
#include "tags/TagListModel.h"
#include "tags/TagStores.h"
#include "tags/Tags.h"

namespace korvell::basetags {

class CTagList : public wxVListBox, public ITagCheckList
{
public:
    static constexpr int RowHeight = 20;

    CTagList(wxWindow* parent, int id, ITags& store, bool checkMode, const wxSize& size = wxDefaultSize);
    ~CTagList() override;

    ITags& Store() const { return m_store; }
    const CTagListModel& Model() const { return m_model; }

    // The selected row's tag, 0 when none.
    ITags::Id GetSelectedTag() const;
    // Selects the tag's row (none when it has no row) and scrolls it into view.
    void SelectTag(ITags::Id tag);
    void EnsureTagVisible(ITags::Id tag);
    ITags::Id GetTagAt(int row) const { return m_model.GetTagAt(row); }

    // Check mode only.
    void ClearChecks() override;
    void SetTagCounts(const std::map<ITags::Id, int>& counts, int objectCount);
    std::map<ITags::Id, int> GetTagStates() const { return m_model.GetTagStates(); }
    void SetCheckedTags(const std::set<DWORD>& tags) override;
    std::set<DWORD> GetCheckedTags() const override;
    // The click on a row (mouse or Space); -1 when there is no such row.
    int ClickRow(int row);

    wxWindow* GetWindow() override { return this; }
    // The search bar's check lists of the stores' views: tag lists in check mode.
    static TagCheckListMaker MakerFor(CTagStores& stores);
    // Reloads the rows from the store (what a store notification does).
    void Reload();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    void OnStoreMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    ITags& m_store;
    CTagListModel m_model;
    CMessageTarget m_target;
};

}  // namespace korvell::basetags
