// The label rules of the customer tab strip: automatic customer numbers, where a new tab goes,
// which tab follows a closed one, and exact label look-up.
#include "shell/CustomerTabRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const CString kFormat = L"Kunde %d";
// The add tab's label in these lists. Whether the strip has an add tab is passed separately, as a
// bool.
const CString kAddTab = L"  ";

// The label as the strip holds it, with four blanks on either side of the name.
CString Customer(int number)
{
    return CCustomerTabRules::AutomaticLabel(kFormat, number);
}

TEST(CustomerTabLabels, AreThePaddedNameCutToTheLabelBuffer)
{
    EXPECT_EQ(CString(L"    Kunde 1    "), Customer(1));
    EXPECT_EQ(CString(L"    Müller    "), CCustomerTabRules::PadLabel(L"Müller"));
    EXPECT_EQ(CString(L"Müller"), CCustomerTabRules::UnpadLabel(L"    Müller    "));

    // A name cut by the naming balloon (50 characters and "...") still fits; a longer one does not.
    const CString cut = CString(L'x', 50) + L"...";
    // 4 + 53 + 4 = 61 characters, within the limit of 63.
    EXPECT_EQ(CString(L"    ") + cut + L"    ", CCustomerTabRules::PadLabel(cut));
    // Padding would need 78 characters. The cut comes after padding and takes from the end: the
    // four leading blanks and 59 letters fill the 63, and the trailing blanks are lost.
    const CString label = CCustomerTabRules::PadLabel(CString(L'y', 70));
    EXPECT_EQ(CCustomerTabRules::MaxLabelLength, label.GetLength());
    EXPECT_EQ(CString(L"    ") + CString(L'y', 59), label);
}

TEST(CustomerTabLabels, NewCustomersCountFromTheCustomerTabsAndSkipTakenNumbers)
{
    struct Case
    {
        const char* what;
        std::vector<CString> labels;
        int fixedTabs;
        bool addTab;
        int expected;
    };
    // The search starts at the number of customer tabs plus one, where fixed tabs and the add tab
    // do not count, and goes up past taken labels. Customers 1 and 3 are two tabs, so it tries 3,
    // finds it taken and gives 4. With 2, 3 and 4 it starts at 4 and gives 5; the free 1 is not
    // looked at. A fixed count of -2 has to act as 0, or the single customer would count as three.
    const std::vector<Case> cases = {
        {"first customer", {kAddTab}, 0, true, 1},
        {"customers 1 and 3: 3 is taken, 2 is not reused", {Customer(1), Customer(3), kAddTab}, 0, true, 4},
        {"one fixed tab, two customers", {L"    Start    ", Customer(1), Customer(2), kAddTab}, 1, true, 3},
        {"fixed tabs counted below zero are none", {Customer(1), kAddTab}, -2, true, 2},
        {"no add tab", {Customer(1), Customer(2)}, 0, false, 3},
        {"named customers count too", {L"    Meier    ", L"    Schulz    ", kAddTab}, 0, true, 3},
        {"a run of taken numbers", {Customer(2), Customer(3), Customer(4), kAddTab}, 0, true, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Customer(c.expected), CCustomerTabRules::NextAutomaticLabel(c.labels, c.fixedTabs, c.addTab, kFormat))
            << c.what;
}

TEST(CustomerTabLabels, NewTabsGoBeforeTheAddTab)
{
    struct Case
    {
        int index, count;
        bool addTab;
        int expected;
    };
    // The last allowed place is the count, or one less with an add tab. A negative index or one
    // beyond that place falls back to it: 3 of 3 becomes 2 with an add tab, and 9 of 3 becomes 3
    // without.
    const Case cases[] = {
        {-1, 3, true, 2},   // default place: before the add tab
        {-1, 3, false, 3},  // without add tab: at the end
        {0, 3, true, 0},    // a fixed tab at the front
        {1, 3, true, 1},
        {3, 3, true, 2},  // past the customer tabs: still before the add tab
        {9, 3, false, 3},
        {-1, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CCustomerTabRules::InsertPosition(c.index, c.count, c.addTab))
            << c.index << " of " << c.count << (c.addTab ? " with" : " without") << " add tab";
}

TEST(CustomerTabLabels, ClosingSelectsTheNeighbour)
{
    // The count is taken after the removal and still includes the add tab, while the deleted index
    // is the tab's place before it.
    struct Case
    {
        const char* what;
        int deleted, countAfter;
        bool addTab;
        int expected;
    };
    // With an add tab the same index stays selected unless the add tab has moved there: closing 2
    // with 3 left makes 2 the add tab, so 1 is chosen. The add tab is selected only when nothing
    // else is left. Without an add tab the last tab is taken whichever one was closed, so closing
    // 0 with 3 left gives 2.
    const Case cases[] = {
        {"the tab that moved into the place", 1, 4, true, 1},
        {"the first tab", 0, 3, true, 0},
        {"the last customer: the one before it", 2, 3, true, 1},
        {"only the add tab is left", 0, 1, true, 0},
        {"without add tab: the last tab", 0, 3, false, 2},
        {"without add tab, the last one deleted", 3, 3, false, 2},
        {"nothing left", 0, 0, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CCustomerTabRules::SelectionAfterClose(c.deleted, c.countAfter, c.addTab)) << c.what;
}

TEST(CustomerTabLabels, FindTabMatchesTheExactLabelOnly)
{
    // FindTab takes the bare name and pads it before comparing, while FindLabel compares the label
    // as stored. That is why "Kunde 1" is found by the first and not by the second, and why a name
    // that already has trailing blanks matches nothing.
    const std::vector<CString> labels = {Customer(1), Customer(10), L"    kunde 1    ", kAddTab};
    EXPECT_EQ(0, CCustomerTabRules::FindTab(labels, L"Kunde 1"));
    EXPECT_EQ(1, CCustomerTabRules::FindTab(labels, L"Kunde 10"));
    EXPECT_EQ(2, CCustomerTabRules::FindTab(labels, L"kunde 1"));
    EXPECT_EQ(-1, CCustomerTabRules::FindTab(labels, L"Kunde"));
    EXPECT_EQ(-1, CCustomerTabRules::FindTab(labels, L"Kunde 1    "));
    EXPECT_EQ(-1, CCustomerTabRules::FindLabel(labels, L"Kunde 1"));
    EXPECT_EQ(0, CCustomerTabRules::FindLabel(labels, Customer(1)));
}

}  // namespace
