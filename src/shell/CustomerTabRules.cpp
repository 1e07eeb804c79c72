/*
 * Computes labels and positions for the tab strip from the values passed in and keeps no state.
 * Labels are compared in padded form, so a name has to go through PadLabel before it can be found.
 * The flag for the add tab must match the strip, since it shifts the counts by one.
 */
#include "shell/CustomerTabRules.h"

const wchar_t* const CCustomerTabRules::AddTabLabel = L"  ";

namespace {

const wchar_t* const kPadding = L"    ";

}  // namespace

CString CCustomerTabRules::PadLabel(const CString& name)
{
    CString label;
    label.Format(L"%s%s%s", kPadding, name.GetString(), kPadding);
    // A name of 60 characters would need 68, so it loses its last character and the blanks behind
    // it. FindTab cuts the same way and still finds it.
    return label.GetLength() > MaxLabelLength ? label.Left(MaxLabelLength) : label;
}

CString CCustomerTabRules::UnpadLabel(const CString& label)
{
    std::wstring text = label.Std();
    const auto first = text.find_first_not_of(L' ');
    // A label of blanks only, such as the add tab's, has no name.
    if (first == std::wstring::npos)
        return CString();
    const auto last = text.find_last_not_of(L' ');
    return CString(text.substr(first, last - first + 1));
}

CString CCustomerTabRules::AutomaticLabel(const CString& numberFormat, int number)
{
    CString name;
    // The text is used as the format itself, so it must hold exactly one integer conversion.
    name.Format(numberFormat.GetString(), number);
    return PadLabel(name);
}

CString CCustomerTabRules::NextAutomaticLabel(
    std::span<const CString> labels, int fixedTabs, bool addTabShown, const CString& numberFormat)
{
    const int count = static_cast<int>(labels.size());
    // One fixed tab, two customers and the add tab make 4 labels: 4 - 1 + 1 = 4, less one for the
    // add tab gives 3.
    int number = fixedTabs <= 0 ? count + 1 : count - fixedTabs + 1;
    if (addTabShown)
        --number;
    CString label = AutomaticLabel(numberFormat, number);
    // Ends because each number gives a new label, which requires the number to lie within the
    // characters PadLabel keeps.
    while (FindLabel(labels, label) >= 0)
        label = AutomaticLabel(numberFormat, ++number);
    return label;
}

int CCustomerTabRules::InsertPosition(int index, int tabCount, bool addTabShown)
{
    // With 4 tabs including the add tab the end is 3, so -1 and 9 both become 3 while 2 stays.
    const int end = addTabShown && tabCount > 0 ? tabCount - 1 : tabCount;
    return index < 0 || index > end ? end : index;
}

int CCustomerTabRules::SelectionAfterClose(int deleted, int countAfter, bool addTabShown)
{
    if (countAfter <= 0)
        return -1;
    if (!addTabShown)
        return countAfter - 1;
    const int lastCustomer = countAfter - 2;
    // Only the add tab is left, so it gets selected.
    if (lastCustomer < 0)
        return countAfter - 1;
    // With 4 tabs left the last place before the add tab is 2: deleting 3 selects 2, deleting 1
    // selects 1.
    return deleted > lastCustomer ? lastCustomer : deleted;
}

int CCustomerTabRules::FindTab(std::span<const CString> labels, const CString& name)
{
    return FindLabel(labels, PadLabel(name));
}

int CCustomerTabRules::FindLabel(std::span<const CString> labels, const CString& paddedLabel)
{
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].Std() == paddedLabel.Std())
            return static_cast<int>(i);
    }
    return -1;
}
