#pragma once

// The destination regions of the search form, per travel-type column, as the region request of
// the login answers them. For each column a name list (rows) and an index list that maps the
// region numbers of grid answers to name rows.
//
// Columns by travel-type code: 1 = 652, 2 = 653, 3 = 655, 4 = 657, 0 = every other code.
//
// Answer text: ten lines separated by line feeds, in column pairs - line 2c the index list and
// line 2c + 1 the name list of column c. Each line is "count|value|value|...": the count is a
// decimal number and exactly that many values follow. Index value k of column c is the name row
// of region number k (a decimal number; one outside the name rows stands for no name); name k
// is stored in row k. The longest index (name) list sizes the index (name) rows, at least 1.
// Names keep at most 63 characters. An answer of any other form (a count that is no number or
// does not match its values, an index that is no number, fewer than ten lines, text after them)
// is refused whole: an error page of the server never becomes a region table.
//
// The table is process-wide (FetchRegionsdaten and the free functions below work on
// CRegionTable::Global()); UI thread only.

#include <array>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CRegionTable
{
public:
    static constexpr int kColumns = 5;
    static constexpr int kMaxNameLength = 63;

    struct ComboEntry
    {
        CString text;
        DWORD itemData = 0;
    };

    static CRegionTable& Global();

    // Rebuilds the table from an answer. False (table unchanged) when the answer has not the form
    // above.
    bool Load(const CString& answer);
    void Free();

    // The name of a region number in the column of a travel-type code text; empty when unknown.
    CString GetRegionName(int regionNumber, const CString& travelType) const;
    // The id of the first row whose name equals `name` ignoring case: 20000 + row for 652 and
    // for codes without a column of their own, 30000 + row for 653, 10000 + row for 655; 0 when
    // no row matches.
    int FindRegionId(const CString& name, int travelType) const;
    // The entries of the region combo box of a column, in list order: first the "no preference"
    // entry (item data 1), then every non-empty name in row order with 10000 + row (columns 0, 1
    // and 3) or 30000 + row (columns 2 and 4) as item data.
    std::vector<ComboEntry> GetComboEntries(int column, const CString& noPreferenceText) const;

    int GetNameRows() const { return static_cast<int>(m_names.size()); }
    int GetIndexRows() const { return static_cast<int>(m_index.size()); }

private:
    using NameRow = std::array<CString, kColumns>;
    using IndexRow = std::array<int, kColumns>;

    static int ColumnOfTravelTypeText(const CString& travelType);

    std::vector<NameRow> m_names;
    std::vector<IndexRow> m_index;
};

// The region step of the login hands the answer of its region request here. The answer goes to
// the detail log "FetchRegionsdaten.log" first (written whenever that file exists).
bool FetchRegionsdaten(const CString& answer);
CString GetRegionName(int regionNumber, const CString& travelType);
int FindRegionId(const CString& name, int travelType);
void FreeRegionTable();
