/*
 * Keeps the transfer choice as an index into a list whose entries each carry one bit of a fixed
 * row table, and turns that bit into the search parameter. Fill rebuilds the list from a mask and
 * resets the choice, so a stored choice has to be selected again after it. Selecting and building
 * the parameter both go through the entry's bit, not its position.
 */
#include "search/TransferComboBox.h"

#include <array>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"

namespace {

constexpr unsigned kTrainToFlightFilter = 2;

constexpr std::array<CTransferComboBox::Row, 5> kRows = {{
    {8, IDS_TRANSFER_TRAIN_TO_FLIGHT, 2, std::nullopt, 0},
    {1, IDS_TRANSFER_WITH_TRANSFER, 512, 0u, 1},
    {2, IDS_TRANSFER_WITHOUT_TRANSFER, 512, std::nullopt, 2},
    {4, IDS_TRANSFER_WITH_RENTAL_CAR, 1, std::nullopt, 3},
    {16, IDS_TRANSFER_WITH_TRAIN_JOURNEY, 2048, std::nullopt, 0},
}};

}  // namespace

std::span<const CTransferComboBox::Row> CTransferComboBox::Rows()
{
    return kRows;
}

void CTransferComboBox::Fill(DWORD mask, bool noPreferenceReadsEgal)
{
    m_entries.clear();
    CString text;
    LoadAppString(text, noPreferenceReadsEgal ? IDS_NO_PREFERENCE : IDS_TRANSFER);
    m_entries.push_back({text, 0});
    for (const Row& row : kRows) {
        if ((row.bit & mask) == 0) {
            continue;
        }
        // A text missing from the running language keeps the previous entry's text, as the list
        // has always shown it; every shipped table has all of them.
        CString rowText;
        if (LoadAppString(rowText, row.textId)) {
            text = rowText;
        }
        m_entries.push_back({text, row.bit});
    }
    m_selection = 0;
}

// Bit 0 matches no entry and so ends at the no-preference entry; an empty list gives -1.
void CTransferComboBox::SelectByBit(DWORD bit)
{
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if ((m_entries[index].itemData & bit) != 0) {
            m_selection = static_cast<int>(index);
            return;
        }
    }
    m_selection = m_entries.empty() ? -1 : 0;
}

// Code 0 stands in two rows and the first wins, so it asks for bit 8; with mask 7 or 20 that row
// is not listed and the first entry is selected. An unknown code leaves the selection unchanged.
void CTransferComboBox::SelectByCode(int storedCode)
{
    for (const Row& row : kRows) {
        if (row.storedCode == storedCode) {
            SelectByBit(row.bit);
            return;
        }
    }
}

DWORD CTransferComboBox::GetSelectedBit() const
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_entries.size())) {
        return 0;
    }
    return m_entries[static_cast<std::size_t>(m_selection)].itemData;
}

CString CTransferComboBox::GetLcFilterParam(bool trainToFlight) const
{
    const DWORD selected = GetSelectedBit();
    const Row* chosen = nullptr;
    for (const Row& row : kRows) {
        if ((row.bit & selected) != 0) {
            chosen = &row;
            break;
        }
    }
    unsigned filter = chosen != nullptr ? chosen->filter : 0;
    // A second value of 0 is still sent, unlike an absent one: bit 1 gives "&lcfilter=512;0", and
    // "&lcfilter=514;2" with the train flag. No preference gives only "&lcfilter=2" with the flag.
    std::optional<unsigned> second = chosen != nullptr ? chosen->second : std::nullopt;
    if (trainToFlight) {
        filter |= kTrainToFlightFilter;
        if (second) {
            *second |= kTrainToFlightFilter;
        }
    }
    CString param;
    if (filter == 0) {
        return param;
    }
    param.Format(L"&lcfilter=%u", filter);
    if (second) {
        param.AppendFormat(L";%u", *second);
    }
    return param;
}
