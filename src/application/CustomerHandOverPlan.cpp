/*
 * Works out which choices to offer when a pending customer is handed over to the workspaces, and
 * what each choice leads to. The constructor looks for the tab that already has this customer, the
 * tab linked to the booking mask and the kind of the current workspace, then builds the choices.
 * Decide later turns a chosen value into an Outcome from these findings and the copied tab ids.
 * Choices are workspace indices, so they hold only while the workspace list keeps its order.
 */
#include "application/CustomerHandOverPlan.h"

#include "application/ApplicationStringIds.h"
#include "application/WorkspaceFlags.h"

using namespace WorkspaceFlags;

namespace {

CString Formatted(const CString& format, const CString& value)
{
    CString text;
    text.Format(format.GetString(), value.GetString());
    return text;
}

}  // namespace

// The range from `from` up to but not including `end` is used unchecked and must lie inside the
// list. m_maskTabId is computed from m_mask, so the class must declare m_mask first.
CCustomerHandOverPlan::CCustomerHandOverPlan(const std::vector<Workspace>& workspaces, int from, int end, int current,
    int maskWorkspace, const CODR_MidOffice& pending, const CString& pendingName, const TextLoader& text)
    : m_mask(maskWorkspace >= 0 && maskWorkspace < static_cast<int>(workspaces.size()) ? maskWorkspace : -1)
    , m_maskTabId(m_mask >= 0 ? workspaces[m_mask].tabId : 0)
    , m_pendingName(pendingName)
{
    for (const Workspace& workspace : workspaces)
        m_tabIds.push_back(workspace.tabId);
    for (int i = from; i < end; ++i) {
        const Workspace& workspace = workspaces[i];
        // There is no break: the last matching tab wins, and the loop must still reach the current
        // workspace.
        if ((workspace.flags & GridWidgets) && workspace.midOffice.IsSameCustomer(pending))
            m_match = i;
        if (i == current)
            m_currentKind = (workspace.flags & WebBookingMask) ? WebBookingMask
                : (workspace.flags & GridWidgets)              ? GridWidgets
                                                               : 0;
    }
    // A mask that belongs to no customer tab (tab id 0) is linked to none.
    for (int i = static_cast<int>(workspaces.size()) - 1; i >= 0 && m_maskTabId != 0; --i) {
        // Searches the whole list from the back, not just the given range, so the highest index
        // with the mask's tab id is taken.
        if ((workspaces[i].flags & GridWidgets) && workspaces[i].tabId == m_maskTabId) {
            m_linked = i;
            break;
        }
    }
    BuildChoices(workspaces, from, end, text);
}

void CCustomerHandOverPlan::BuildChoices(
    const std::vector<Workspace>& workspaces, int from, int end, const TextLoader& text)
{
    const CString maskAnd = text(IDS_HANDOVER_MASK_AND);
    if (m_match >= 0) {
        CString label = Formatted(text(IDS_HANDOVER_UPDATE_TAB), workspaces[m_match].customerName);
        if (m_match == m_linked)
            label = maskAnd + label;
        m_choices.push_back({label, m_match});
        return;
    }
    const Choice maskOnly{text(IDS_HANDOVER_MASK_ONLY), MaskOnly};
    const Choice newTab{Formatted(text(IDS_HANDOVER_NEW_TAB), m_pendingName), NewTab};
    if (m_currentKind == WebBookingMask)
        m_choices.insert(m_choices.end(), {maskOnly, newTab});
    else
        m_choices.insert(m_choices.end(), {newTab, maskOnly});
    for (int l = from; l < end; ++l) {
        if (!(workspaces[l].flags & GridWidgets))
            continue;
        // Trim changes the string in place, hence the copy.
        CString tabLabel = workspaces[l].tabLabel;
        CString label = Formatted(text(IDS_HANDOVER_OVERWRITE_TAB), tabLabel.Trim());
        if (l == m_linked)
            label = maskAnd + label;
        m_choices.push_back({label, l});
    }
}

CCustomerHandOverPlan::Outcome CCustomerHandOverPlan::Decide(int choice) const
{
    Outcome outcome;
    outcome.label = m_pendingName;
    if (choice == MaskOnly) {
        // Without a web booking mask there is nothing to transfer into.
        if (m_mask < 0)
            return outcome;
        outcome.maskGetsData = true;
        outcome.maskMidOffice = true;
        outcome.maskLeavesCustomer = true;
        outcome.select = m_mask;
        outcome.transfer = true;
        return outcome;
    }
    if (choice == NewTab) {
        outcome.openNewTab = true;
        return outcome;
    }
    // MaskOnly and NewTab are dealt with above; anything else must be a workspace index, or the
    // outcome carries just the label.
    if (choice < 0 || choice >= static_cast<int>(m_tabIds.size()))
        return outcome;
    outcome.target = choice;
    outcome.rename = choice;
    if (m_match >= 0) {
        const bool linked = m_match == m_linked;
        if (linked && m_mask >= 0) {
            outcome.maskGetsData = true;
            outcome.transfer = true;
        }
        // The mask is shown if it was current, or if the current workspace was of neither kind and
        // the matching tab is linked to it; otherwise the matching tab is shown.
        const bool toMask = m_currentKind == WebBookingMask || (m_currentKind == 0 && linked);
        outcome.select = toMask && m_mask >= 0 ? m_mask : m_match;
        return outcome;
    }
    outcome.targetMidOffice = true;
    const bool linked = m_maskTabId != 0 && m_tabIds[choice] == m_maskTabId;
    if (linked && m_mask >= 0) {
        outcome.maskGetsData = true;
        outcome.maskMidOffice = true;
        outcome.transfer = true;
    }
    // Say workspace 0 is the current mask with tab id 7, and grid tabs 1 and 2 have ids 7 and 9.
    // Choice 1 also gives the mask the data, choice 2 does not, yet both select 0. Coming from a
    // grid tab, select keeps its default.
    const bool toMask = m_currentKind == WebBookingMask || (m_currentKind == 0 && m_tabIds[choice] == m_maskTabId);
    if (toMask && m_mask >= 0)
        outcome.select = m_mask;
    return outcome;
}
