// The CRS log: file names by target, the entry's form, appending, and no session id in the file.
#include <gtest/gtest.h>

#include "export/CrsExportLog.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// An unknown type keeps its number in the name, so two unknown targets do not end up in the same
// file.
TEST(CrsExportLogFile, NamesByTarget)
{
    EXPECT_EQ(CCrsExportLog::FileName(0), L"CRS_LOG_Merlin_Office.log");
    EXPECT_EQ(CCrsExportLog::FileName(100), L"CRS_LOG_KL_Buchungsmaske.log");
    EXPECT_EQ(CCrsExportLog::FileName(26), L"CRS_LOG_unbekannt26.log");
    EXPECT_EQ(CCrsExportLog::FileName(24), L"CRS_LOG_Sabre_Shop_Holiday_IRIS.log");
}

// The value of SID is masked up to the next &, so b=2 stays readable. A bare \n in the record is
// written as \r\n.
TEST(CrsExportLogFile, EntriesAreAppendedWithoutSessionId)
{
    vel::test::TempHome home;
    std::tm time{};
    // Years count from 1900 and months from 0: 126 and 11 stand for December 2026, as the expected
    // header shows.
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 18;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    ASSERT_TRUE(CCrsExportLog::Append(home.Root(), 20, L"path?a=1&SID=secret&b=2", L"REC\nORD", time));
    ASSERT_TRUE(CCrsExportLog::Append(home.Root(), 20, L"", L"REC", time));
    // An empty record is accepted but writes nothing: the file below holds two entries after three
    // calls.
    EXPECT_TRUE(CCrsExportLog::Append(home.Root(), 20, L"", L"", time));
    const std::string text = vel::test::ReadFileBytes(home.Root() / "CRS_LOG_bosys.log");
    EXPECT_EQ(text,
        "+++ REQUEST + 2026-12-18_09-05-07 +++++++\r\npath?a=1&SID=***&b=2\r\n--- REQUEST --------\r\n"
        "+++ RESPONSE ++++++++\r\nREC\r\nORD\r\n--- RESPONSE --------\r\n\r\n\r\n\r\n\r\n"
        "+++ REQUEST + 2026-12-18_09-05-07 +++++++\r\n\r\n--- REQUEST --------\r\n"
        "+++ RESPONSE ++++++++\r\nREC\r\n--- RESPONSE --------\r\n\r\n\r\n\r\n\r\n");
    // Append does not create the folder; a missing one is reported as false.
    EXPECT_FALSE(CCrsExportLog::Append(home.Root() / "missing", 20, L"x", L"y", time));
}

}  // namespace
