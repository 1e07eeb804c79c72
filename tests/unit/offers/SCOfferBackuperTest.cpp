// The ServiceCenter backup as the login reads it: the restore body from the file's JSON array,
// and what counts as empty.

#include "offers/SCOfferBackuper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/SessionContext.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

class SCOfferBackuperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Json::Value answer = vel::test::ReadJsonFixture(vel::test::TestDataFile("login/complete.json"));
        answer["session"]["id"] = "0123456789abcdef0123456789abcdef";
        m_session.ParseLoginJson(answer);
    }

    std::filesystem::path BackupFile() const { return m_home.DataHome() / "Korvell" / "Velmora" / "SCOfferBackup.dat"; }

    void WriteBackup(const std::string& text) const { vel::test::WriteFileBytes(BackupFile(), text); }

    vel::test::TempHome m_home;
    CSessionContext m_session;
};

TEST_F(SCOfferBackuperTest, AMissingFileIsCreatedEmptyAndNeverTruncatedOnOpen)
{
    {
        CSCOfferBackuper backup;
        EXPECT_TRUE(backup.IsOpen());
        EXPECT_TRUE(backup.IsEmpty());
    }
    EXPECT_TRUE(std::filesystem::exists(BackupFile()));
    WriteBackup("[\"A\"]\r\n");
    CSCOfferBackuper backup;
    EXPECT_FALSE(backup.IsEmpty());
    EXPECT_EQ(std::filesystem::file_size(BackupFile()), 7u);
}

TEST_F(SCOfferBackuperTest, TheRestoreBodyJoinsTheEscapedOffers)
{
    WriteBackup("[\"HOTEL Köln#1|2 Pers.\",\r\n\r\n\"FLUG=MUC&PMI\", 5]\r\n");
    const CSCOfferBackuper backup;
    EXPECT_EQ(backup.GetRestoreBody(m_session),
        L"job=addSCOFFER&angebote=HOTEL+K%F6ln%231|2+Pers.#FLUG%3DMUC%26PMI"
        L"&SID=0123456789abcdef0123456789abcdef");
}

TEST_F(SCOfferBackuperTest, ABackupThatIsNoJsonArrayGivesNoBody)
{
    for (const char* text : {"[\"cut", "{\"a\": 1}", "SC-COUNT:3"}) {
        WriteBackup(text);
        const CSCOfferBackuper backup;
        EXPECT_FALSE(backup.IsEmpty());
        EXPECT_EQ(backup.GetRestoreBody(m_session), L"") << text;
    }
}

TEST_F(SCOfferBackuperTest, ClearEmptiesTheFile)
{
    WriteBackup("[\"A\"]\r\n");
    CSCOfferBackuper backup;
    EXPECT_TRUE(backup.Clear());
    EXPECT_TRUE(backup.IsEmpty());
    EXPECT_EQ(std::filesystem::file_size(BackupFile()), 0u);
}

TEST_F(SCOfferBackuperTest, AnUnusableDataFolderLeavesTheBackupClosedAndNotEmpty)
{
    std::filesystem::create_directories(m_home.DataHome() / "Korvell");
    vel::test::WriteFileBytes(m_home.DataHome() / "Korvell" / "Velmora", "a file where the folder belongs");
    CSCOfferBackuper backup;
    EXPECT_FALSE(backup.IsOpen());
    EXPECT_FALSE(backup.IsEmpty());
    EXPECT_EQ(backup.GetRestoreBody(m_session), L"");
    EXPECT_FALSE(backup.Clear());
}

}  // namespace
