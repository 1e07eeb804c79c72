/*
 * Keeps the records of customers logged into in one vector, with at most one entry per customer
 * number as long as records enter through Store. The free functions at the end forward to the
 * global list.
 */
#include "net/LoginList.h"

CLoginList g_loginList;

int CLoginList::Store(const LOGINDATA& record)
{
    // One past the end means "not listed yet". With 11 entries a new customer starts at 11, is
    // moved to 10 below and overwrites the last record.
    int index = GetSize();
    for (int i = 0; i < GetSize(); ++i) {
        if (m_entries[static_cast<std::size_t>(i)].kid == record.kid) {
            index = i;
            break;
        }
    }
    // A full list gives its last place to the new customer rather than growing.
    if (index > MaxEntries - 1)
        index = MaxEntries - 1;
    if (index == GetSize())
        m_entries.push_back(record);
    else
        m_entries[static_cast<std::size_t>(index)] = record;
    return index;
}

// The pointer refers into the vector, so a later Store or RemoveAll can make it invalid or change
// the record behind it.
const LOGINDATA* CLoginList::Find(int kid) const
{
    for (const LOGINDATA& entry : m_entries) {
        if (entry.kid == kid)
            return &entry;
    }
    return nullptr;
}

int CLoginList::GetKid(int index) const
{
    if (index < 0 || index >= GetSize())
        return 0;
    return m_entries[static_cast<std::size_t>(index)].kid;
}

bool CLoginList::GetCustomerName(int index, CString& name) const
{
    if (index < 0 || index >= GetSize())
        return false;
    name = m_entries[static_cast<std::size_t>(index)].customerName;
    return true;
}

int GetLoginKid(int index)
{
    return g_loginList.GetKid(index);
}

bool HasLoginKid(int kid)
{
    return g_loginList.HasKid(kid);
}

bool GetLoginCustomerName(int index, CString& name)
{
    return g_loginList.GetCustomerName(index, name);
}
