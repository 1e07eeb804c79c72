// The login list: one place per customer, at most eleven, the newest customer in the last
// place once it is full.

#include "net/LoginList.h"

#include <gtest/gtest.h>

namespace {

LOGINDATA Record(int kid, const wchar_t* customer)
{
    LOGINDATA record;
    record.kid = kid;
    record.customerName = customer;
    return record;
}

TEST(LoginListTest, TwelveCustomersLeaveElevenEntriesWithTheTwelfthLast)
{
    CLoginList list;
    // The first ten customers fill the places 0 to 9 and the eleventh takes place 10. The list is
    // then full, so the twelfth replaces the eleventh there and the others stay where they are.
    for (int kid = 1; kid <= 12; ++kid)
        list.Store(Record(kid, L"Kunde"));
    ASSERT_EQ(list.GetSize(), CLoginList::MaxEntries);
    EXPECT_EQ(list.GetKid(9), 10);
    EXPECT_EQ(list.GetKid(10), 12);
    EXPECT_FALSE(list.HasKid(11));
}

TEST(LoginListTest, ACustomerLoggedInAgainKeepsItsPlace)
{
    CLoginList list;
    list.Store(Record(7, L"Sonne"));
    list.Store(Record(8, L"Wisła"));
    LOGINDATA again = Record(7, L"Sonne & Meer");
    again.inventoryAnswer = L"new";
    // Store returns the place of the record, here still 0. The customer is recognised by kid, not
    // by name, so the changed name and the new inventory answer replace the stored ones.
    EXPECT_EQ(list.Store(again), 0);
    ASSERT_EQ(list.GetSize(), 2);
    CString name;
    ASSERT_TRUE(list.GetCustomerName(0, name));
    EXPECT_EQ(name, CString(L"Sonne & Meer"));
    EXPECT_EQ(list.Find(7)->inventoryAnswer, CString(L"new"));
}

TEST(LoginListTest, IndicesOutsideTheListGiveNothing)
{
    CLoginList list;
    list.Store(Record(7, L"Sonne"));
    CString name = L"unchanged";
    // One index below the list, one just behind its single entry and one beyond the largest
    // possible place.
    for (int index : {-1, 1, 11}) {
        EXPECT_EQ(list.GetKid(index), 0) << index;
        EXPECT_FALSE(list.GetCustomerName(index, name)) << index;
    }
    // A failed lookup leaves the caller's text as it was, so the return value has to be checked.
    EXPECT_EQ(name, CString(L"unchanged"));
    EXPECT_EQ(list.Find(8), nullptr);
}

}  // namespace
