#pragma once

// Per tour operator, the three numbers of the IRIS section of the login-time reference data:
// for which export targets the operator supports the IRIS.plus hand-over and which mid-office
// targets apply. Text form: "#KEY;first;irisExportMask;midOfficeMask" per entry, then "#".

#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CIrisFlagTable
{
public:
    struct Entry
    {
        std::wstring key;  // tour-operator code: A-Z, 0-9, "_"; may be empty
        DWORD first = 0;   // kept and written back, never queried
        DWORD irisExportMask = 0;
        DWORD midOfficeMask = 0;
    };

    // Replaces the table with the entries of `text`. A malformed entry ends the read silently;
    // the entries before it stay.
    void Parse(const std::wstring& text);
    std::wstring ToString() const;

    // The code is looked up up to its first "-" ("AB1-X" finds "AB1"), exactly and by case.
    bool Contains(const std::wstring& code) const;
    DWORD GetIrisExportMask(const std::wstring& code) const;
    DWORD GetMidOfficeMask(const std::wstring& code) const;

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    const Entry* Find(const std::wstring& code) const;

    std::vector<Entry> m_entries;  // sorted by key after every parse
};
