#pragma once

// The label rules of the customer tab strip, kept apart from the window so that the numbering of
// new customers can be checked without a display. A strip is a row of labels: optional fixed
// tabs at the front (start page, fixed web tabs), then one tab per customer, then, when shown,
// the add tab (a label of two blanks) as the very last tab.

#include <span>

#include "platform/CString.h"

class CCustomerTabRules
{
public:
    // Label of the trailing tab that stands for "new customer".
    static const wchar_t* const AddTabLabel;
    // Labels are built in a 64-character buffer: at most 63 characters survive.
    static constexpr int MaxLabelLength = 63;

    // "    <name>    ", cut to the label buffer.
    static CString PadLabel(const CString& name);
    // The label without the blanks around it (the name a rename starts from).
    static CString UnpadLabel(const CString& label);

    // The label of a new customer tab without a name: "Kunde %d" (the string table's text for the
    // language) with the first number the strip has not used yet, counting from one more than the
    // customer tabs. A gap left by a closed tab is not refilled below that count.
    static CString NextAutomaticLabel(
        std::span<const CString> labels, int fixedTabs, bool addTabShown, const CString& numberFormat);
    // The automatic label with the number `number`.
    static CString AutomaticLabel(const CString& numberFormat, int number);

    // Where a tab asked for at `index` goes: a negative index means the end of the customer tabs
    // (before the add tab); an index past that end is taken as the end as well, so that the add
    // tab stays last.
    static int InsertPosition(int index, int tabCount, bool addTabShown);

    // The tab selected after the tab at `deleted` was removed, leaving `countAfter` tabs: with the
    // add tab, the tab that moved into the deleted place, or the last one before the add tab when
    // the deleted tab was the last customer tab; without it, the last tab. -1 when none is left.
    static int SelectionAfterClose(int deleted, int countAfter, bool addTabShown);

    // Index of the first label that is exactly the padded name (case-sensitive), else -1.
    static int FindTab(std::span<const CString> labels, const CString& name);
    static int FindLabel(std::span<const CString> labels, const CString& paddedLabel);
};
