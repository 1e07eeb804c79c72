#pragma once

// The customers logged into during this run of the program, so that the main window can switch
// back to one of them: the login dialog then replays the stored answers instead of asking the
// server again, and sends only the session values.
//
// The list lives in memory only (the password with it) and is never saved. It keeps at most
// MaxEntries customers: a customer already listed keeps its place, a new one is appended, and
// when the list is full a new customer takes the last place.
//
// UI thread only.

#include <string>
#include <vector>

#include "platform/CString.h"

struct LOGINDATA
{
    int kid = 0;
    CString customerName;
    CString userName;
    CString password;  // memory only
    CString agency;
    CString inventoryAnswer;
    std::wstring loginAnswer;
    std::wstring parameterAnswer;
    CString languageKey;  // the interface language the answers were given in ("LANG_GERMAN")
};

class CLoginList
{
public:
    static constexpr int MaxEntries = 11;

    // Puts the record in the place of its customer number; returns that place.
    int Store(const LOGINDATA& record);

    // Null when no entry has that customer number.
    const LOGINDATA* Find(int kid) const;
    // 0 when the index is outside the list.
    int GetKid(int index) const;
    bool HasKid(int kid) const { return Find(kid) != nullptr; }
    // False, and `name` untouched, when the index is outside the list.
    bool GetCustomerName(int index, CString& name) const;

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    const LOGINDATA& GetAt(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    // Tests and a new run of the program.
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<LOGINDATA> m_entries;
};

// The process's list, empty at start.
extern CLoginList g_loginList;

int GetLoginKid(int index);
bool HasLoginKid(int kid);
bool GetLoginCustomerName(int index, CString& name);
