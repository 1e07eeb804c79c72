/*
 * Runs RegFindValue against a real profile stored in a temporary home. The fixture fills one
 * protocol key with text and byte values whose listing order and sizes matter to the tests. A
 * lookup walks the values of a key until a name matches, and reports the type, the data and the
 * byte size through its out parameters. The size goes in as the room in the buffer and comes back
 * as the size of the value, so the tests set it again before each call.
 */
#include "search/RegFindValue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "support/TempHome.h"

namespace {

class RegFindValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The protocol key: "URL Protocol" (empty) is listed before the default value.
        ASSERT_TRUE(profile.WriteString(L"Classes\\velmora", L"URL Protocol", L""));
        // Ten characters and the terminator make 11 units, and 44 bytes follow from a wchar_t of 4
        // bytes. The expected sizes here hold only on a platform with that width.
        ASSERT_TRUE(profile.WriteString(L"Classes\\velmora", L"", L"URL:Velmor"));  // 10 characters: 44 bytes
        ASSERT_TRUE(profile.WriteString(L"Classes\\velmora\\shell\\open\\command", L"", L"/usr/bin/velmora \"%1\""));
        const std::array<BYTE, 3> bytes{1, 2, 3};
        ASSERT_TRUE(profile.WriteBinary(L"Classes\\velmora", L"Icon", bytes));
        ASSERT_TRUE(profile.WriteString(L"Classes\\velmora", L"Aaa", CString(L'x', 200)));
    }

    vel::test::TempHome home;
    // Built from home.Root(), so it must stay declared after home. Destruction runs in reverse,
    // which ends the profile before its folder.
    CProfile profile{home.Root() / "profile.sqlite"};
};

TEST_F(RegFindValueTest, EmptyNameFindsTheDefaultValue)
{
    std::array<wchar_t, 64> data{};
    DWORD size = sizeof(data);
    DWORD type = 0;
    ASSERT_EQ(RegFindValue(profile, L"Classes", L"velmora", L"", 0, &type, data.data(), &size), RegError::Success);
    EXPECT_EQ(type, RegType::String);
    EXPECT_EQ(size, 44u);
    EXPECT_STREQ(data.data(), L"URL:Velmor");
}

TEST_F(RegFindValueTest, NamesCompareWithoutCase)
{
    DWORD size = 16;
    // The question mark shows that the call really wrote the terminator of the empty text.
    std::array<wchar_t, 4> data{L'?'};
    ASSERT_EQ(RegFindValue(profile, L"Classes", L"velmora", L"url protocol", 0, nullptr, data.data(), &size),
        RegError::Success);
    EXPECT_EQ(size, sizeof(wchar_t));
    EXPECT_EQ(data[0], L'\0');
}

TEST_F(RegFindValueTest, KeyItselfAndDeeperSubKeys)
{
    std::array<wchar_t, 64> data{};
    DWORD size = sizeof(data);
    EXPECT_EQ(RegFindValue(profile, L"Classes\\velmora\\shell", L"open\\command", L"", 0, nullptr, data.data(), &size),
        RegError::Success);
    EXPECT_STREQ(data.data(), L"/usr/bin/velmora \"%1\"");
    size = sizeof(data);
    EXPECT_EQ(RegFindValue(profile, L"Classes\\velmora", L"", L"URL Protocol", 0, nullptr, data.data(), &size),
        RegError::Success);
}

TEST_F(RegFindValueTest, ByteValuesComeAsTheirBytes)
{
    std::array<BYTE, 8> data{};
    DWORD size = sizeof(data);
    DWORD type = 0;
    ASSERT_EQ(RegFindValue(profile, L"Classes", L"velmora", L"ICON", 0, &type, data.data(), &size), RegError::Success);
    EXPECT_EQ(type, RegType::Binary);
    // Byte values carry no terminator, so three bytes stay three.
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(data[2], 3);
}

TEST_F(RegFindValueTest, ErrorsOfTheLookup)
{
    std::array<wchar_t, 4> small{};
    DWORD size = sizeof(small);
    EXPECT_EQ(RegFindValue(profile, L"Classes", L"velmora", L"", 0, nullptr, small.data(), &size), RegError::MoreData);
    EXPECT_EQ(size, 44u) << "the size needed";

    size = sizeof(small);
    EXPECT_EQ(
        RegFindValue(profile, L"Classes", L"missing", L"", 0, nullptr, small.data(), &size), RegError::FileNotFound);
    // A key that exists without the wanted value ends in NoMoreItems, unlike the missing key
    // above. "URL" is just the beginning of "URL Protocol", and a partial name is no match.
    size = sizeof(small);
    EXPECT_EQ(
        RegFindValue(profile, L"Classes", L"velmora", L"URL", 0, nullptr, small.data(), &size), RegError::NoMoreItems);
    size = sizeof(small);
    EXPECT_EQ(RegFindValue(profile, L"Classes", L"velmora\\shell", L"", 0, nullptr, small.data(), &size),
        RegError::NoMoreItems)
        << "a section without a default value";
}

TEST_F(RegFindValueTest, LargerValuesBeforeTheWantedOneDoNotEndTheSearch)
{
    std::array<wchar_t, 4> small{};
    DWORD size = sizeof(small);  // "Aaa" (200 characters) is listed first and would not fit
    EXPECT_EQ(RegFindValue(profile, L"Classes", L"velmora", L"URL Protocol", 0, nullptr, small.data(), &size),
        RegError::Success);
}

TEST_F(RegFindValueTest, NullBufferAsksForTheSize)
{
    DWORD size = 0;
    EXPECT_EQ(RegFindValue(profile, L"Classes", L"velmora", L"Aaa", 0, nullptr, nullptr, &size), RegError::Success);
    // A size query succeeds without a buffer and counts the terminator: 201 units of 4 bytes are
    // 804.
    EXPECT_EQ(size, 201u * sizeof(wchar_t));
}

}  // namespace
