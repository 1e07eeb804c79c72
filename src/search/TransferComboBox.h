#pragma once

// The transfer choice of the main search bar: its entries, its selection and the
// "&lcfilter=" search parameter it yields. The bar's combo box (control 2250) shows these
// entries and keeps its selection here.
//
// Rows, in list order, with their bit (the entry's item data and the search-form record's
// `nSelTransfer`), text id, filter value and stored code (the user's transfer default):
//   "Zug zum Flug"       8   4901      2          0
//   "nur mit Transfer"   1   4539    512;0        1
//   "nur ohne Transfer"  2   4624    512          2
//   "nur mit Mietwagen"  4   4538      1          3
//   "nur mit Bahnfahrt" 16   5121   2048          0
// The first entry of the list stands for no preference and carries 0.

#include <optional>
#include <span>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CTransferComboBox
{
public:
    struct Row
    {
        DWORD bit;
        UINT textId;
        unsigned filter;
        std::optional<unsigned> second;
        int storedCode;
    };

    struct Entry
    {
        CString text;
        DWORD itemData = 0;
    };

    // The main bar lists rows 1-3 (mask 7) for most travel types and rows 3-4 (mask 20) for
    // hotel-only searches.
    static constexpr DWORD kDefaultMask = 7;
    static constexpr DWORD kHotelOnlyMask = 20;

    static std::span<const Row> Rows();

    // Lists the no-preference entry ("egal" with the flag, else "Transfer") and every row whose
    // bit is in `mask`, and selects the first entry.
    void Fill(DWORD mask, bool noPreferenceReadsEgal);
    // Selects the first entry sharing a bit with `bit`, else the first entry.
    void SelectByBit(DWORD bit);
    void SelectByCode(int storedCode);
    DWORD GetSelectedBit() const;
    // The search parameter, possibly empty. The train flag adds the "Zug zum Flug" bit 2.
    CString GetLcFilterParam(bool trainToFlight) const;

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int GetSelection() const { return m_selection; }

private:
    std::vector<Entry> m_entries;
    int m_selection = -1;
};
