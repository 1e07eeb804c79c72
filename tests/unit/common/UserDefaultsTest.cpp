/*
 * Runs SUserDefaults against a real profile in a temporary home: values are written under the
 * user's section, loaded, and compared field by field or as a whole. Load also merges the stored
 * check-box bits into a switch word the caller owns, so the tests check that word alongside the
 * struct.
 */
#include "common/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Profile.h"
#include "support/TempHome.h"

namespace {

class UserDefaultsTest : public ::testing::Test
{
protected:
    // Has to match the user name jan that the tests pass to Load and Save.
    static constexpr const wchar_t* Section = L"USERS\\jan";

    // Declared before the profile, whose path is built from it; the profile is therefore also
    // destroyed first, while the directory still exists.
    vel::test::TempHome m_home;
    CProfile m_profile{m_home.Root() / "profile.sqlite"};
};

TEST_F(UserDefaultsTest, AbsentValuesGiveTheDefaultsAndTheOldPriceText)
{
    m_profile.WriteString(Section, L"DEFAULTPREIS", L"850");
    m_profile.WriteInt(Section, L"DEFAULTTRANSFERTYPE", 4);
    SUserDefaults defaults;
    DWORD switches = 0x1;
    defaults.Load(m_profile, L"jan", switches, false, 1280);
    EXPECT_EQ(defaults.price, 850);
    EXPECT_EQ(defaults.transferType, 0) << "4 is no transfer type";
    EXPECT_TRUE(defaults.xvaGreen);
    EXPECT_FALSE(defaults.zzf);
    EXPECT_EQ(switches, 0x1u | 0x8u) << "the check boxes default to 8";

    // Comparing with a fresh struct that differs only in price covers the fields not checked
    // singly.
    SUserDefaults expected;
    expected.price = 850;
    EXPECT_EQ(defaults, expected);
}

TEST_F(UserDefaultsTest, ForcedFirstSetAndCheckBoxBitsJoinTheSwitchWord)
{
    m_profile.WriteInt(Section, L"DEFAULTVASET", 4);
    m_profile.WriteInt(Section, L"DEFAULTCHECKBOXEN", 0x10 | 0x4);
    SUserDefaults defaults;
    DWORD switches = 0;
    defaults.Load(m_profile, L"jan", switches, true, 1920);
    // The stored 4 joined with bit 1 for the forced first set.
    EXPECT_EQ(defaults.operatorSetBits, 5);
    EXPECT_EQ(defaults.useOperatorSet, 1);
    EXPECT_EQ(switches, 0x10u) << "only the check-box bits of the value";
}

TEST_F(UserDefaultsTest, DurationToNeedsAScreenAtLeast1280Wide)
{
    struct Case
    {
        int width;
        bool kept;
    };
    for (const Case c : {Case{1279, false}, Case{1280, true}}) {
        SCOPED_TRACE(c.width);
        // Without this, the 21 written in the first round would still be there when the second
        // checks what Save wrote.
        m_profile.DeleteSection(Section);
        SUserDefaults written;
        written.departureAirport = L"WAW";
        written.destinationAirport = L"Łódź";
        written.tourOperator = L"TUI";
        written.price = 1200;
        written.duration = 7;
        written.durationTo = 14;
        written.transferType = 3;
        written.xvaGreen = false;
        written.zzf = true;
        ASSERT_TRUE(written.Save(m_profile, L"jan", 0x18, c.width));
        EXPECT_EQ(m_profile.ValueExists(Section, L"DEFAULTDAUERBIS"), c.kept);

        // Stored directly, so that Load has a value to ignore at 1279; at 1280 reading 21 instead
        // of the saved 14 shows it came from the profile.
        m_profile.WriteInt(Section, L"DEFAULTDAUERBIS", 21);
        SUserDefaults read;
        DWORD switches = 0;
        read.Load(m_profile, L"jan", switches, false, c.width);
        EXPECT_EQ(read.durationTo, c.kept ? 21 : 0);
        // Evens out the one field meant to differ, so the comparison covers the rest.
        read.durationTo = written.durationTo;
        EXPECT_EQ(read, written);
        EXPECT_EQ(switches, 0x18u);
    }
}

}  // namespace
