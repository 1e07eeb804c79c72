/*
 * Holds the form as plain data, one record per control id, so that it can be read and changed
 * without windows. Setters mark a record as changed until ClearChanged is called. An id that was
 * not added is tolerated: readers return a default and setters do nothing.
 */
#include "search/SearchForm.h"

#include <cwctype>

// An id that already exists returns its record with the present values; nothing is reset.
SFormControl& CSearchForm::Add(int id)
{
    return m_controls[id];
}

void CSearchForm::Remove(int id)
{
    m_controls.erase(id);
}

bool CSearchForm::IsShown(int id) const
{
    const SFormControl* control = Find(id);
    return control != nullptr && control->shown;
}

const SFormControl* CSearchForm::Find(int id) const
{
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : &found->second;
}

SFormControl* CSearchForm::Find(int id)
{
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : &found->second;
}

CString CSearchForm::GetText(int id) const
{
    const SFormControl* control = Find(id);
    return control != nullptr ? control->text : CString();
}

// -1 stands both for a missing control and for one without a selection.
int CSearchForm::GetSelection(int id) const
{
    const SFormControl* control = Find(id);
    return control != nullptr ? control->selection : -1;
}

bool CSearchForm::IsChecked(int id) const
{
    const SFormControl* control = Find(id);
    return control != nullptr && control->checked;
}

// SetSelection stores an index unchecked, so the range is tested here: index 3 in a list of three
// gives 0. An entry whose data is 0 looks the same.
INT_PTR CSearchForm::GetSelectedData(int id) const
{
    const SFormControl* control = Find(id);
    if (control == nullptr || control->selection < 0 ||
        static_cast<size_t>(control->selection) >= control->itemData.size())
        return 0;
    return control->itemData[static_cast<size_t>(control->selection)];
}

// Reads a leading number and ignores what follows: " 12 Tage" gives 12, a text without leading
// digits gives 0.
int CSearchForm::GetNumber(int id) const
{
    const CString text = GetText(id);
    const wchar_t* p = text.GetString();
    while (*p != L'\0' && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+') {
        negative = *p == L'-';
        ++p;
    }
    long long value = 0;
    while (*p >= L'0' && *p <= L'9') {
        value = value * 10 + (*p - L'0');
        // Capping at every digit keeps the multiplication from overflowing on long input. The cap
        // is one above the largest int so that -2147483648 survives; a positive value is cut to
        // 2147483647 below.
        if (value > 2147483648LL)
            value = 2147483648LL;
        ++p;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        value = 2147483647LL;
    return static_cast<int>(value);
}

void CSearchForm::SetText(int id, const CString& text)
{
    if (SFormControl* control = Find(id)) {
        control->text = text;
        control->changed = true;
    }
}

void CSearchForm::SetSelection(int id, int index)
{
    if (SFormControl* control = Find(id)) {
        control->selection = index;
        control->changed = true;
    }
}

void CSearchForm::SetChecked(int id, bool checked)
{
    if (SFormControl* control = Find(id)) {
        control->checked = checked;
        control->changed = true;
    }
}

// Hiding affects only this flag; the getters still return the text and selection of a hidden
// control.
void CSearchForm::Show(int id, bool shown)
{
    if (SFormControl* control = Find(id)) {
        control->shown = shown;
        control->changed = true;
    }
}

void CSearchForm::Enable(int id, bool enabled)
{
    if (SFormControl* control = Find(id)) {
        control->enabled = enabled;
        control->changed = true;
    }
}

void CSearchForm::SetItems(int id, std::vector<CString> items, std::vector<INT_PTR> itemData)
{
    if (SFormControl* control = Find(id)) {
        // Done before items is moved from, while its size is still valid. Missing data become 0
        // and surplus is cut: three items with {7} give {7, 0, 0}.
        itemData.resize(items.size(), 0);
        control->items = std::move(items);
        control->itemData = std::move(itemData);
        // The old index belonged to the old list, so callers must select again after filling.
        control->selection = -1;
        control->changed = true;
    }
}

// Values stay; changes not yet copied to the controls can no longer be recognised afterwards.
void CSearchForm::ClearChanged()
{
    for (auto& [id, control] : m_controls)
        control.changed = false;
}
