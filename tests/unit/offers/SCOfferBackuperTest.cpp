// The ServiceCenter backup: the restore body from the file's JSON array, what counts as empty,
// the local additions and the refresh from the server's list.

#include "offers/SCOfferBackuper.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/SessionContext.h"
#include "net/UrlDirectory.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/Patience.h"

namespace {

// Each test works in a temporary data folder, so the backup file starts out missing and a real one
// is not touched. CSCOfferBackuper is given no path and finds the file there by itself.
class SCOfferBackuperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Json::Value answer = vel::test::ReadJsonFixture(vel::test::TestDataFile("login/complete.json"));
        // Replaces the id from the fixture file by a known one of 32 characters, so the expected
        // request bodies can be written out in full.
        answer["session"]["id"] = "0123456789abcdef0123456789abcdef";
        m_session.ParseLoginJson(answer);
    }

    std::filesystem::path BackupFile() const { return m_home.DataHome() / "Korvell" / "Velmora" / "SCOfferBackup.dat"; }

    // Writes the bytes as they are, so the line ends and sizes the tests compare are exact.
    void WriteBackup(const std::string& text) const { vel::test::WriteFileBytes(BackupFile(), text); }
    std::string FileText() const { return vel::test::ReadFileBytes(BackupFile()); }

    vel::test::TempHome m_home;
    CSessionContext m_session;
};

TEST_F(SCOfferBackuperTest, AMissingFileIsCreatedEmptyAndNeverTruncatedOnOpen)
{
    {
        // The inner block closes the file before the test writes to it from outside.
        CSCOfferBackuper backup;
        EXPECT_TRUE(backup.IsOpen());
        EXPECT_TRUE(backup.IsEmpty());
    }
    EXPECT_TRUE(std::filesystem::exists(BackupFile()));
    WriteBackup("[\"A\"]\r\n");
    CSCOfferBackuper backup;
    EXPECT_FALSE(backup.IsEmpty());
    // Five characters and the line end make 7 bytes; opening the file must not shorten it.
    EXPECT_EQ(std::filesystem::file_size(BackupFile()), 7u);
}

TEST_F(SCOfferBackuperTest, TheRestoreBodyJoinsTheEscapedOffers)
{
    // Characters from U+0080 up travel as their UTF-8 bytes, so the euro sign survives too.
    WriteBackup("[\"HOTEL Köln#1|2 Pers.\",\r\n\r\n\"FLUG=MUC&PMI 5%\u20ac\", 5]\r\n");
    const CSCOfferBackuper backup;
    // A bare # separates two offers, so one inside an offer has to travel as %23. Blanks become +,
    // and the signs | = & % are escaped as well. The number 5 in the list is no text and is passed
    // over.
    EXPECT_EQ(backup.GetRestoreBody(m_session),
        L"job=addSCOFFER&angebote=HOTEL+K%C3%B6ln%231%7C2+Pers.#FLUG%3DMUC%26PMI+5%25%E2%82%AC"
        L"&SID=0123456789abcdef0123456789abcdef");
}

TEST_F(SCOfferBackuperTest, TheRestoreBodyOfSmallBackups)
{
    // An empty file and an empty list both give a complete body with no offers. A file that cannot
    // be read as a list gives no body at all.
    const struct
    {
        const char* file;
        const wchar_t* offers;
    } cases[] = {
        {"", L""},
        {"[\"a\",\"b\"]\r\n", L"a#b"},
        {"[\"x y&z#1\"]\r\n", L"x+y%26z%231"},
        {"[]\r\n", L""},
    };
    for (const auto& entry : cases) {
        WriteBackup(entry.file);
        const CSCOfferBackuper backup;
        EXPECT_EQ(backup.GetRestoreBody(m_session),
            std::wstring(L"job=addSCOFFER&angebote=") + entry.offers + L"&SID=0123456789abcdef0123456789abcdef")
            << entry.file;
    }
}

TEST_F(SCOfferBackuperTest, AddOffersAppendsToTheListInTheFile)
{
    {
        CSCOfferBackuper backup;
        EXPECT_TRUE(backup.AddOffers({L"o1"}));
    }
    // The list is written on one line with CR LF at its end, the form the other tests put into the
    // file.
    EXPECT_EQ(FileText(), "[\"o1\"]\r\n");
    {
        CSCOfferBackuper backup;
        EXPECT_TRUE(backup.AddOffers({L"o2", L"Caf\u00e9 \"Zur Post\"|\u20ac"}));
    }
    EXPECT_EQ(FileText(), "[\"o1\",\"o2\",\"Caf\xC3\xA9 \\\"Zur Post\\\"|\xE2\x82\xAC\"]\r\n");
}

TEST_F(SCOfferBackuperTest, AddOffersLeavesAFileThatIsNoListAlone)
{
    for (const char* text : {"[\"cut", "{\"a\": 1}", "SC-COUNT:3"}) {
        WriteBackup(text);
        CSCOfferBackuper backup;
        // Adding to content that is no array is refused, and the file keeps its bytes; writing a
        // new list would wipe out what stands there.
        EXPECT_FALSE(backup.AddOffers({L"o1"})) << text;
        EXPECT_EQ(FileText(), text);
    }
}

TEST_F(SCOfferBackuperTest, WriteBackupReplacesTheContent)
{
    WriteBackup("[\"old\",\"older\"]\r\n");
    CSCOfferBackuper backup;
    EXPECT_TRUE(backup.WriteBackup(Json::Value(Json::arrayValue)));
    // The new content is shorter than the old, so this also shows that nothing of the old list
    // remains behind it.
    EXPECT_EQ(FileText(), "[]\r\n");
    // An emptied server list is still a backup: the quit dialog offers to keep it.
    EXPECT_FALSE(backup.IsEmpty());
}

// The server's "getSCOffers" list, from a local HTTP server the URL directory points at.
class SCOfferBackuperServerTest : public SCOfferBackuperTest
{
protected:
    // The order matters: the handler is registered before the server listens, and the port is
    // known once it is bound. The address file is written before a test creates its backup object.
    void SetUp() override
    {
        SCOfferBackuperTest::SetUp();
        m_server.Get(
            "/vr-scripts/api/littlejobs.php", [this](const httplib::Request& request, httplib::Response& response) {
                {
                    // The handler runs on a thread of the server, so the list of queries needs the
                    // lock. m_answer has none and must be set before a backup is started.
                    std::lock_guard lock(m_mutex);
                    m_queries.push_back(request.get_param_value("job") + " " + request.get_param_value("SID"));
                }
                response.set_content(m_answer, "application/json");
            });
        const int port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the server really listens, so that neither a request nor the stop in
        // TearDown comes too early.
        ASSERT_TRUE(vel::test::PollUntil(
            [this] { return m_server.is_running(); }, std::chrono::seconds(10), std::chrono::milliseconds(5)));
        const std::filesystem::path folder = BackupFile().parent_path();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "klurls.ini") << "to_backend_base=http://127.0.0.1:" << port << "/\n";
    }

    void TearDown() override
    {
        // Stop comes first, because listen_after_bind returns when the server is stopped and join
        // would otherwise wait forever. The thread must be joined before its member is destroyed.
        m_server.stop();
        m_thread.join();
    }

    std::vector<std::string> Queries()
    {
        // Returns a copy made under the lock, so the caller can compare it without holding the
        // lock.
        std::lock_guard lock(m_mutex);
        return m_queries;
    }

    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_queries;
    std::string m_answer = "[\"a|b\",\"Caf\xC3\xA9 \\\"X\\\"\"]";
};

TEST_F(SCOfferBackuperServerTest, BackupStoresTheServersList)
{
    WriteBackup("[\"old\"]\r\n");
    {
        CSCOfferBackuper backup;
        backup.Backup(L"0123456789abcdef0123456789abcdef");
    }
    EXPECT_EQ(Queries(), std::vector<std::string>{"getSCOffers 0123456789abcdef0123456789abcdef"});
    // The server's list replaces the old one instead of being added to it, and gains the line end
    // that the answer does not have.
    EXPECT_EQ(FileText(), "[\"a|b\",\"Caf\xC3\xA9 \\\"X\\\"\"]\r\n");
}

TEST_F(SCOfferBackuperServerTest, BackupNeedsASessionIdOfExactly32Characters)
{
    WriteBackup("[\"old\"]\r\n");
    // One character too few, one too many and none: the length is checked before a request is
    // sent, so the server sees no query and the file stays.
    for (const std::wstring& sessionId : {std::wstring(31, L'a'), std::wstring(33, L'a'), std::wstring()}) {
        CSCOfferBackuper backup;
        backup.Backup(sessionId);
    }
    EXPECT_TRUE(Queries().empty());
    EXPECT_EQ(FileText(), "[\"old\"]\r\n");
}

TEST_F(SCOfferBackuperServerTest, AnAnswerThatIsNoJsonLeavesTheFile)
{
    m_answer = "ERROR:0001";
    WriteBackup("[\"old\"]\r\n");
    {
        CSCOfferBackuper backup;
        backup.Backup(L"0123456789abcdef0123456789abcdef");
    }
    // The request did go out, so it is the answer that was rejected. The old backup must survive a
    // failed refresh.
    EXPECT_EQ(Queries().size(), 1u);
    EXPECT_EQ(FileText(), "[\"old\"]\r\n");
}

TEST_F(SCOfferBackuperTest, ABackupThatIsNoJsonArrayGivesNoBody)
{
    for (const char* text : {"[\"cut", "{\"a\": 1}", "SC-COUNT:3"}) {
        WriteBackup(text);
        const CSCOfferBackuper backup;
        // Unreadable content still counts as a backup, yet there is nothing to restore from it:
        // the body is empty, without even the job name.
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
    // Clearing leaves a file of 0 bytes, which counts as empty, unlike a stored "[]".
    EXPECT_EQ(std::filesystem::file_size(BackupFile()), 0u);
}

TEST_F(SCOfferBackuperTest, AnUnusableDataFolderLeavesTheBackupClosedAndNotEmpty)
{
    std::filesystem::create_directories(m_home.DataHome() / "Korvell");
    // A plain file takes the place of the folder, so the backup file can be neither created nor
    // opened.
    vel::test::WriteFileBytes(m_home.DataHome() / "Korvell" / "Velmora", "a file where the folder belongs");
    CSCOfferBackuper backup;
    EXPECT_FALSE(backup.IsOpen());
    // A closed backup does not claim to be empty, because its content is unknown. The restore body
    // is empty and Clear reports failure.
    EXPECT_FALSE(backup.IsEmpty());
    EXPECT_EQ(backup.GetRestoreBody(m_session), L"");
    EXPECT_FALSE(backup.Clear());
}

}  // namespace
