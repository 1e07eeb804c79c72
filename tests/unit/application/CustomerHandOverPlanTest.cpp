// The customer hand-over: which tabs are offered to the agent and what each choice changes.
#include "application/CustomerHandOverPlan.h"

#include <gtest/gtest.h>

#include "application/ApplicationStringIds.h"
#include "application/WorkspaceFlags.h"

namespace {

using namespace WorkspaceFlags;
using Plan = CCustomerHandOverPlan;

CString Text(UINT id)
{
    switch (id) {
    case IDS_HANDOVER_NEW_TAB:
        return L"new(%s)";
    case IDS_HANDOVER_OVERWRITE_TAB:
        return L"overwrite(%s)";
    case IDS_HANDOVER_UPDATE_TAB:
        return L"update(%s)";
    case IDS_HANDOVER_MASK_ONLY:
        return L"mask only";
    case IDS_HANDOVER_MASK_AND:
        return L"mask+";
    default:
        return L"?";
    }
}

CODR_MidOffice Customer(const wchar_t* id)
{
    CODR_MidOffice mid;
    mid.m_strSystemName = L"MO";
    mid.m_strCustomerID = id;
    return mid;
}

// Workspaces: 0 a fixed start page, 1 the web booking mask (linked to tab 12), 2 and 3 widget
// customer tabs (3 is tab 12, so linked), 4 a classic customer tab.
struct CustomerHandOverPlanTest : ::testing::Test
{
    std::vector<Plan::Workspace> workspaces = {
        {StartPage, 10, {}, L"", L"Start"},
        {WebBookingMaskTab, 12, {}, L"", L"Buchungsmaske"},
        {GridWidgets, 11, Customer(L"c1"), L"Meier, Udo", L" Meier "},
        {GridWidgets, 12, Customer(L"c2"), L"Kunz, Eva", L"Kunz"},
        {Classic, 13, Customer(L"c1"), L"", L"Beratung"},
    };

    Plan Make(int current, const CODR_MidOffice& pending)
    {
        int mask = -1;
        for (int i = 0; i < static_cast<int>(workspaces.size()) && mask < 0; ++i)
            mask = (workspaces[i].flags & WebBookingMask) ? i : -1;
        return Plan(workspaces, 1, static_cast<int>(workspaces.size()), current, mask, pending, L"Neu, Nina", Text);
    }
};

std::vector<std::pair<std::wstring, int>> Labels(const Plan& plan)
{
    std::vector<std::pair<std::wstring, int>> labels;
    for (const auto& choice : plan.Choices())
        labels.emplace_back(choice.label.Std(), choice.value);
    return labels;
}

TEST_F(CustomerHandOverPlanTest, WithoutMatchOffersMaskNewTabAndEveryWidgetCustomerTab)
{
    const Plan fromMask = Make(1, Customer(L"c9"));
    EXPECT_EQ(fromMask.Match(), -1);
    EXPECT_EQ(fromMask.MaskWorkspace(), 1);
    EXPECT_EQ(fromMask.Linked(), 3);
    EXPECT_EQ(fromMask.CurrentKind(), WebBookingMask);
    const std::vector<std::pair<std::wstring, int>> maskFirst = {
        {L"mask only", -1}, {L"new(Neu, Nina)", -2}, {L"overwrite(Meier)", 2}, {L"mask+overwrite(Kunz)", 3}};
    EXPECT_EQ(Labels(fromMask), maskFirst);

    const Plan fromClassic = Make(4, Customer(L"c9"));
    EXPECT_EQ(fromClassic.CurrentKind(), 0u);
    EXPECT_EQ(Labels(fromClassic).front(), (std::pair<std::wstring, int>{L"new(Neu, Nina)", -2}));
}

TEST_F(CustomerHandOverPlanTest, TheLastMatchingCustomerIsTheOnlyChoice)
{
    workspaces[3].midOffice = Customer(L"c1");
    const Plan plan = Make(2, Customer(L"c1"));
    EXPECT_EQ(plan.Match(), 3) << "the classic tab with the same customer does not count";
    const std::vector<std::pair<std::wstring, int>> only = {{L"mask+update(Kunz, Eva)", 3}};
    EXPECT_EQ(Labels(plan), only);
}

TEST_F(CustomerHandOverPlanTest, EachChoiceChangesItsWorkspacesAndSelection)
{
    struct Case
    {
        int current;
        const wchar_t* pending;
        int choice;
        int target, rename, select;
        bool targetMid, maskData, maskMid, maskLeaves, transfer, newTab;
    };
    const Case cases[] = {
        // mask only: the mask leaves its customer tab and shows the data
        {2, L"c9", Plan::MaskOnly, -1, -1, 1, false, true, true, true, true, false},
        // new tab: nothing goes to the mask
        {2, L"c9", Plan::NewTab, -1, -1, -1, false, false, false, false, false, true},
        // overwrite an unlinked tab from a widget tab: the selection stays
        {2, L"c9", 2, 2, 2, -1, true, false, false, false, false, false},
        // overwrite the linked tab from the mask: the mask follows and stays selected
        {1, L"c9", 3, 3, 3, 1, true, true, true, false, true, false},
        // overwrite the linked tab from a classic tab (kind 0): the mask is selected
        {4, L"c9", 3, 3, 3, 1, true, true, true, false, true, false},
        // update the matching unlinked tab from a classic tab: the match is selected
        {4, L"c1", 2, 2, 2, 2, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const Plan::Outcome outcome = Make(c.current, Customer(c.pending)).Decide(c.choice);
        EXPECT_EQ(outcome.target, c.target);
        EXPECT_EQ(outcome.rename, c.rename);
        EXPECT_EQ(outcome.select, c.select);
        EXPECT_EQ(outcome.targetMidOffice, c.targetMid);
        EXPECT_EQ(outcome.maskGetsData, c.maskData);
        EXPECT_EQ(outcome.maskMidOffice, c.maskMid);
        EXPECT_EQ(outcome.maskLeavesCustomer, c.maskLeaves);
        EXPECT_EQ(outcome.transfer, c.transfer);
        EXPECT_EQ(outcome.openNewTab, c.newTab);
        EXPECT_EQ(outcome.label, CString(L"Neu, Nina"));
    }
}

TEST_F(CustomerHandOverPlanTest, AMaskOfNoCustomerTabIsLinkedToNone)
{
    workspaces[1].tabId = 0;
    workspaces[2].tabId = 0;  // even a tab without id is no partner of it
    const Plan plan = Make(2, Customer(L"c9"));
    EXPECT_EQ(plan.Linked(), -1);
    EXPECT_FALSE(plan.Decide(2).transfer);
    workspaces.erase(workspaces.begin() + 1);
    const Plan withoutMask = Make(1, Customer(L"c9"));
    EXPECT_EQ(withoutMask.MaskWorkspace(), -1);
    const Plan::Outcome maskOnly = withoutMask.Decide(Plan::MaskOnly);
    EXPECT_FALSE(maskOnly.transfer) << "nothing can be transferred without a web booking mask";
    EXPECT_EQ(maskOnly.select, -1);
}

}  // namespace
