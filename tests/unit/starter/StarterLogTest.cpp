// The starter's lines in the application log it shares with velmain.
#include "starter/StarterLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/TempHome.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using vel::test::StarterFolder;

namespace {

// 5 March 2024, 09:07 local time.
std::time_t FixedTime()
{
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    // Lets mktime find out whether summer time applies. The log prints local time again, so the
    // text is 09:07 in whatever zone the test runs.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

TEST(StarterLog, HeaderAndEntriesAppendToTheSharedLog)
{
    vel::test::TempHome home;
    const fs::path log = home.DataHome() / "Korvell" / "Velmora" / "Application.log";
    // Content from before the starter's first entry, which must still stand first afterwards.
    StarterFolder::Write(log, "velmain's line\n", 0644);
    CStarterLog starterLog(FixedTime);

    EXPECT_TRUE(starterLog.WriteHeader(L"Velmora"));
    EXPECT_TRUE(starterLog.Write(L"Steuerdatei gelöscht"));
    // The error number is optional. Without one the entry ends in "(Success)"; with ENOSPC, 28 on
    // Linux, it ends in the number and the system's text.
    EXPECT_TRUE(starterLog.Write(L"Die alte velmain kann nicht gesichert werden", ENOSPC));

    EXPECT_EQ(StarterFolder::Read(log),
        "velmain's line\n"
        "\n\n=================[ Velmora start - 05.03.2024 09:07 ]=================\n"
        "StartApp - 05.03.2024 09:07 - Steuerdatei gelöscht (Success)\n"
        "StartApp - 05.03.2024 09:07 - Die alte velmain kann nicht gesichert werden (No: 28, \"No space left on "
        "device\")\n");
}

TEST(StarterLog, LogThatCannotBeOpenedIsLeftAloneForTheRestOfTheRun)
{
    vel::test::TempHome home;
    // A file where the maker's folder belongs: no log folder can be made.
    StarterFolder::Write(home.DataHome() / "Korvell", "in the way", 0644);
    CStarterLog starterLog(FixedTime);

    EXPECT_FALSE(starterLog.WriteHeader(L"Velmora"));
    EXPECT_TRUE(starterLog.IsOff());
    // With the obstacle gone the log could be created now. The write still fails, because the
    // first failure switched this object off for good.
    fs::remove(home.DataHome() / "Korvell");
    EXPECT_FALSE(starterLog.Write(L"Application wird gestartet..."));
    EXPECT_FALSE(fs::exists(home.DataHome() / "Korvell" / "Velmora" / "Application.log"));
}
