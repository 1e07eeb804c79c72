/*
 * Supplies the tag check list for a dialog: a registered maker gets the first chance, and a plain
 * wx list is the fallback. The plain list ties rows to tags by position, so its texts and m_tags
 * must keep the same order.
 */
#include "search/ui/TagCheckList.h"

#include <vector>

#include <wx/checklst.h>

#include "platform/wx/WxConversions.h"

namespace {

class CPlainTagCheckList : public wxCheckListBox, public ITagCheckList
{
public:
    CPlainTagCheckList(wxWindow* parent, int id, const ISearchTagStore& store)
        : wxCheckListBox(parent, id, wxDefaultPosition, wxSize(220, 140))
        , m_tags(DefinedTags(store))
    {
        for (DWORD tag : m_tags)
            Append(ToWx(store.GetTagText(tag)));
    }

    wxWindow* GetWindow() override { return this; }
    // Replaces the whole selection. Tags without a row are dropped: with rows 3, 7, 9, setting {7,
    // 12} checks only 7, and GetCheckedTags returns {7}.
    void SetCheckedTags(const std::set<DWORD>& tags) override
    {
        for (std::size_t row = 0; row < m_tags.size(); ++row)
            Check(unsigned(row), tags.contains(m_tags[row]));
    }
    std::set<DWORD> GetCheckedTags() const override
    {
        std::set<DWORD> tags;
        for (std::size_t row = 0; row < m_tags.size(); ++row)
            if (IsChecked(unsigned(row)))
                tags.insert(m_tags[row]);
        return tags;
    }
    void ClearChecks() override { SetCheckedTags({}); }

private:
    std::vector<DWORD> m_tags;
};

TagCheckListMaker& Maker()
{
    // Created on first use, so a maker can be set even during static initialisation.
    static TagCheckListMaker maker;
    return maker;
}

}  // namespace

void SetTagCheckListMaker(TagCheckListMaker maker)
{
    Maker() = std::move(maker);
}

ITagCheckList* MakeTagCheckList(wxWindow* parent, int id, const ISearchTagStore& store)
{
    if (Maker()) {
        if (ITagCheckList* list = Maker()(parent, id, store))
            return list;
    }
    return new CPlainTagCheckList(parent, id, store);
}
