/*
 * Tests the application log by writing through it and comparing the bytes that reach
 * Application.log or a detail file in a temporary home. A fixed clock and TZ=UTC make whole lines
 * predictable. Lines go in directly with Write or are queued with Post, and both must keep the
 * order of the calls; Flush or the log's destruction brings out what is queued. Further tests
 * replace, delete or outgrow the file between lines. The last one lets four threads and a second
 * process write to the same log at once.
 */
#include "common/ApplicationLog.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <latch>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/AppPaths.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/TestChildMode.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// 2024-03-05 09:07:42 UTC; the tests run with TZ=UTC.
constexpr std::time_t kFixedTime = 1709629662;

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty has to ask fs::exists.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // Replaces earlier content. The stream is a temporary and closes at the end of the statement,
    // so the bytes are in the file when the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

std::string HostName()
{
    // The array is zeroed and its last byte is held back from gethostname, so the name is
    // terminated even if it was cut.
    std::array<char, 256> name{};
    ::gethostname(name.data(), name.size() - 1);
    return name.data();
}

class ApplicationLogTest : public ::testing::Test
{
protected:
    ApplicationLogTest()
    {
        // The variable must be set before tzset, which reads it; without this the hour in the
        // expected lines would depend on the machine.
        m_home.Environment().Set("TZ", "UTC");
        ::tzset();
        m_log.SetVersion(L"5.5.9.1937");
    }

    fs::path DataFolder() const { return m_home.DataHome() / "Korvell" / "Velmora"; }
    fs::path LogFile() const { return DataFolder() / "Application.log"; }
    std::string LogText() const { return ReadFile(LogFile()); }

    vel::test::TempHome m_home;
    CAppPaths m_paths;
    // Takes m_paths and is therefore declared after it. The lambda stands in for the clock, so
    // each line carries kFixedTime.
    CApplicationLog m_log{m_paths, [] { return kFixedTime; }};
};

TEST_F(ApplicationLogTest, LineCarriesVersionDateAndText)
{
    ASSERT_TRUE(m_log.Write(L"Login gestartet"));
    ASSERT_TRUE(m_log.Write(L"Zweite Zeile"));
    // The line gives the time to the minute, so the 42 seconds of kFixedTime do not appear.
    EXPECT_EQ(LogText(),
        "5.5.9.1937 - 05.03.2024 09:07 - Login gestartet\n"
        "5.5.9.1937 - 05.03.2024 09:07 - Zweite Zeile\n");
}

TEST_F(ApplicationLogTest, LinesBeforeStartUpSetTheVersionBeginWithTheSeparator)
{
    CApplicationLog log(m_paths, [] { return kFixedTime; });
    ASSERT_TRUE(log.Write(L"Monitor-Count: 1"));
    EXPECT_EQ(LogText(), " - 05.03.2024 09:07 - Monitor-Count: 1\n");
}

TEST_F(ApplicationLogTest, SystemErrorTextFollowsTheLineWhenAsked)
{
    struct ErrorCase
    {
        // No value means that no error text is wanted, which differs from error 0: that one is
        // written as "(Success)".
        std::optional<int> errorNumber;
        std::string ending;
    };
    const ErrorCase cases[] = {
        {std::nullopt, "Text"},
        {ENOENT, "Text (No: 2, \"No such file or directory\")"},
        {EACCES, "Text (No: 13, \"Permission denied\")"},
        {0, "Text (Success)"},
    };
    for (const ErrorCase& errorCase : cases) {
        // Leaves one line per case to compare. In the first round there is no file yet, which
        // fs::remove accepts without an error.
        fs::remove(LogFile());
        ASSERT_TRUE(m_log.Write(L"Text", errorCase.errorNumber));
        EXPECT_EQ(LogText(), "5.5.9.1937 - 05.03.2024 09:07 - " + errorCase.ending + "\n");
    }
}

TEST_F(ApplicationLogTest, CrLfBecomesABlankWhileALoneLineFeedStays)
{
    // Only the pair of carriage return and line feed is replaced, by a single blank. Either
    // character alone is kept, so one entry can span several lines of the file.
    ASSERT_TRUE(m_log.Write(L"eins\r\nzwei\ndrei\rvier"));
    EXPECT_EQ(LogText(), "5.5.9.1937 - 05.03.2024 09:07 - eins zwei\ndrei\rvier\n");
}

TEST_F(ApplicationLogTest, TextIsWrittenAsUtf8)
{
    ASSERT_TRUE(m_log.Write(L"Spracheinstellung für Zürich"));
    EXPECT_EQ(LogText(), "5.5.9.1937 - 05.03.2024 09:07 - Spracheinstellung f\xC3\xBCr Z\xC3\xBCrich\n");
}

TEST_F(ApplicationLogTest, LineIsLostWhenTheFileCannotBeOpened)
{
    fs::create_directories(LogFile());  // a folder where the file should be
    EXPECT_FALSE(m_log.Write(L"Text"));
}

TEST_F(ApplicationLogTest, SizeCheckDeletesOnlyALogAboveTheLimit)
{
    // The limit itself is still allowed: 12,000,000 bytes stay, one byte more deletes the log.
    const std::pair<std::uintmax_t, bool> cases[] = {
        {11'999'999, true},
        {12'000'000, true},
        {12'000'001, false},
    };
    for (const auto& [size, kept] : cases) {
        SCOPED_TRACE(size);
        WriteFile(LogFile(), "");
        // Growing the file this way gives it the wanted size without 12 MB of text being written.
        fs::resize_file(LogFile(), size);
        EXPECT_TRUE(m_log.CheckSize());
        EXPECT_EQ(fs::exists(LogFile()), kept);
        if (kept) {
            EXPECT_EQ(fs::file_size(LogFile()), size);
        }
    }
}

TEST_F(ApplicationLogTest, SizeCheckWritesNoLine)
{
    // There is no log yet, and that counts as success.
    EXPECT_TRUE(m_log.CheckSize());
    EXPECT_EQ(LogText(), "");
}

TEST_F(ApplicationLogTest, WriterAfterTheSizeCheckStartsANewLog)
{
    WriteFile(LogFile(), "");
    fs::resize_file(LogFile(), 12'000'001);
    ASSERT_TRUE(m_log.CheckSize());

    ASSERT_TRUE(m_log.Write(L"neu"));
    EXPECT_EQ(LogText(), "5.5.9.1937 - 05.03.2024 09:07 - neu\n");
}

TEST_F(ApplicationLogTest, TheLogIsMadeReadableByItsOwnerOnly)
{
    ASSERT_TRUE(m_log.Write(L"Login gestartet"));
    EXPECT_EQ(fs::status(LogFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A log an earlier version left open to others (the starter once made it 0644) is closed to
    // them at the next line, header or not.
    for (const bool header : {false, true}) {
        SCOPED_TRACE(header ? "a header" : "a line");
        // A new log object in each round has to open the existing file itself, so the mode is
        // tested without anything m_log did before.
        CApplicationLog other(m_paths, [] { return kFixedTime; });
        fs::permissions(LogFile(), fs::perms(0644));
        ASSERT_TRUE(header ? other.Append("\n\n== Velmora start ==\n") : other.Write(L"Suche gestartet"));
        EXPECT_EQ(fs::status(LogFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_NE(LogText().find("== Velmora start ==\n"), std::string::npos) << LogText();
}

TEST_F(ApplicationLogTest, ALineAfterTheFileWasReplacedLandsInTheNewFile)
{
    ASSERT_TRUE(m_log.Write(L"eins"));
    // Another program puts a file of its own in the log's place.
    WriteFile(DataFolder() / "Application.log.new", "fremd\n");
    // The rename swaps the file under the same name. A log that kept writing to the file it had
    // open would put "zwei" into the one that lost its name, and the text read here would lack it.
    fs::rename(DataFolder() / "Application.log.new", LogFile());

    ASSERT_TRUE(m_log.Write(L"zwei"));
    EXPECT_EQ(LogText(), "fremd\n5.5.9.1937 - 05.03.2024 09:07 - zwei\n");
}

TEST_F(ApplicationLogTest, ALineAfterTheFileWasDeletedStartsANewLog)
{
    ASSERT_TRUE(m_log.Write(L"eins"));
    // Another process's size check deletes the log while this one keeps it open.
    fs::remove(LogFile());

    ASSERT_TRUE(m_log.Write(L"zwei"));
    // The second line shows that the log stays with the new file instead of starting another one
    // for each line.
    ASSERT_TRUE(m_log.Write(L"drei"));
    EXPECT_EQ(LogText(), "5.5.9.1937 - 05.03.2024 09:07 - zwei\n5.5.9.1937 - 05.03.2024 09:07 - drei\n");
}

TEST_F(ApplicationLogTest, PostedLinesReachTheFileInTheOrderOfTheCalls)
{
    ASSERT_TRUE(m_log.Post(L"eins"));
    // A direct line must not overtake one posted earlier, so "eins" has to be in the file before
    // "zwei".
    ASSERT_TRUE(m_log.Write(L"zwei"));
    ASSERT_TRUE(m_log.Post(L"drei"));
    ASSERT_TRUE(m_log.Post(L"vier"));
    // Nobody flushes: the log's own thread writes what was posted.
    const std::string expected = "5.5.9.1937 - 05.03.2024 09:07 - eins\n5.5.9.1937 - 05.03.2024 09:07 - zwei\n"
                                 "5.5.9.1937 - 05.03.2024 09:07 - drei\n5.5.9.1937 - 05.03.2024 09:07 - vier\n";
    // Waits up to five seconds, as the log's thread writes at a time of its own; the comparison
    // after it shows the difference if the wait ran out.
    vel::test::PollUntil([&] { return LogText() == expected; }, std::chrono::seconds(5));
    EXPECT_EQ(LogText(), expected);
}

TEST_F(ApplicationLogTest, APostedLineIsWrittenBeforeTheLogGoes)
{
    {
        // The inner scope destroys this log before the file is read. Nothing flushes it, so its
        // destruction has to write whatever is still queued.
        CApplicationLog log(m_paths, [] { return kFixedTime; });
        for (int line = 0; line < 100; ++line)
            ASSERT_TRUE(log.Post(CString(std::to_wstring(line).c_str())));
    }
    const std::string text = LogText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);
    EXPECT_TRUE(text.ends_with(" - 99\n")) << text;
}

class DetailLogTest : public ApplicationLogTest
{
protected:
    fs::path DetailFile() const { return DataFolder() / "klregion.log"; }
    // A record starts with a line feed to set it off from what is already in the file and ends
    // without one. Unlike a log line it gives the seconds and the computer's name.
    std::string Record(const std::string& text) const
    {
        return "\nTime: 05.03.2024 - 09:07:42 Uhr\nComputer: " + HostName() + "\n" + text;
    }
};

TEST_F(DetailLogTest, WrittenOnlyWithFullLoggingOrForce)
{
    struct DetailCase
    {
        DWORD features;
        bool force;
        bool written;
    };
    const DetailCase cases[] = {
        {0, false, false},
        {~CApplicationLog::FullLoggingFeature, false, false},
        {CApplicationLog::FullLoggingFeature, false, true},
        {0, true, true},
    };
    for (const DetailCase& detail : cases) {
        SCOPED_TRACE(detail.features);
        // The file has to exist beforehand, because WriteDetail does not create it; its old
        // content shows whether the record was appended.
        WriteFile(DetailFile(), "alt");
        m_log.SetFeatureWord(detail.features);
        m_log.WriteDetail(L"klregion.log", L"/vr-scripts/api/search.php?x=1", false, detail.force);
        EXPECT_EQ(ReadFile(DetailFile()), detail.written ? "alt" + Record("/vr-scripts/api/search.php?x=1") : "alt");
    }
}

// Every line and record passes the one redactor on its way in, written or posted.
TEST_F(DetailLogTest, NoLineOrRecordHoldsTheSessionId)
{
    WriteFile(DetailFile(), "");
    // The value ends at the line feed here, at "&" in the line written below and at the closing
    // quote in the posted one; what follows each stays readable.
    m_log.WriteDetail(L"klregion.log", L"/search.php?x=1\n&SID=a1b2c3\n&y=2", false, true);
    EXPECT_EQ(ReadFile(DetailFile()), Record("/search.php?x=1\n&SID=***\n&y=2"));

    ASSERT_TRUE(m_log.Write(L"Anfrage /p?SID=a1b2c3&job=x"));
    ASSERT_TRUE(m_log.Post(L"SC Export Parameter => 'job=addSCOFFER&offers=o1&bst=a1b2c3'"));
    // The posted line may still be queued, so the file is read only after this.
    m_log.Flush();
    EXPECT_EQ(ReadFile(LogFile()),
        "5.5.9.1937 - 05.03.2024 09:07 - Anfrage /p?SID=***&job=x\n"
        "5.5.9.1937 - 05.03.2024 09:07 - SC Export Parameter => 'job=addSCOFFER&offers=o1&bst=***'\n");
}

TEST_F(DetailLogTest, TruncateEmptiesTheFileFirst)
{
    WriteFile(DetailFile(), "alte Anfrage");
    m_log.WriteDetail(L"klregion.log", L"neue Anfrage", true, true);
    EXPECT_EQ(ReadFile(DetailFile()), Record("neue Anfrage"));
}

TEST_F(DetailLogTest, MissingFileIsNeverCreated)
{
    m_log.SetFeatureWord(CApplicationLog::FullLoggingFeature);
    // Truncate and force are both on, and even together they do not bring the file into being.
    m_log.WriteDetail(L"klregion.log", L"Text", true, true);
    EXPECT_FALSE(fs::exists(DetailFile()));
    EXPECT_TRUE(fs::is_directory(DataFolder())) << "the data folder itself is made";
}

TEST(ApplicationLogDebugTest, TopicLogsWriteNothing)
{
    vel::test::TempHome home;
    // The call reports success although it leaves no file behind.
    EXPECT_EQ(COfferViewApp::WriteDebugLog(L"SC_druck.log", L"Antwort", TRUE), TRUE);
    EXPECT_TRUE(home.FilesInHome().empty());
}

// A call that did not fail leaves errno as some earlier one set it; only the line about a
// failed call carries a system error, the one that call left.
TEST(ApplicationLogSystemErrorTest, OnlyTheLineOfAFailedCallCarriesItsError)
{
    vel::test::TempHome home;
    // errno is read right after the failed call, before another call can change it.
    const int failedOpen = ::open("/nonexistent-folder/file", O_RDONLY) < 0 ? errno : 0;
    ASSERT_EQ(failedOpen, ENOENT);
    struct Case
    {
        const char* what;
        std::function<void()> write;
        std::string ending;
    };
    const Case cases[] = {
        {"a plain line", [] { WriteApplicationLog(L"GW1 - SetData"); }, " - GW1 - SetData"},
        {"the application's log call", [] { COfferViewApp::WriteLog(L"Ende HandelLogin"); }, " - Ende HandelLogin"},
        {"the line of the failed call, written later",
            [failedOpen] { WriteApplicationLogWithError(L"open failed", failedOpen); },
            " - open failed (No: 2, \"No such file or directory\")"},
    };
    const fs::path file = home.DataHome() / "Korvell" / "Velmora" / "Application.log";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove(file);
        errno = EAGAIN;  // left behind by a poll long done
        test.write();
        const std::string line = ReadFile(file);
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(line.ends_with(test.ending + "\n")) << line;
        // This is the system's text for EAGAIN; finding it would mean that the log had picked up
        // errno unasked.
        EXPECT_EQ(line.find("Resource temporarily unavailable"), std::string::npos) << line;
    }
}

// --- Several writers at once ---------------------------------------------------------------

constexpr int kLinesPerWriter = 2000;
// The padding makes each line long and of known length, so a line that was cut or mixed with
// another fails the pattern of the concurrency test.
const std::string kPadding(180, 'x');

CString WriterLine(int writer, int line)
{
    CString text;
    text.Format(L"writer %d line %d %S", writer, line, kPadding);
    return text;
}

// Every other line of the odd writers is posted, so that posted lines meet written ones of the
// same and of other threads; the posted ones are in the file once the log is flushed.
void WriteLines(int writer)
{
    for (int line = 0; line < kLinesPerWriter; ++line) {
        if (writer % 2 == 1 && line % 2 == 1)
            PostApplicationLog(WriterLine(writer, line));
        else
            COfferViewApp::WriteLog(WriterLine(writer, line), false, false);
    }
}

}  // namespace

// The second process: waits for the parent's "go" so that both processes write at once.
VEL_TEST_CHILD_MODE(LogWriter)
{
    std::string go;
    std::getline(std::cin, go);
    // Number 4 belongs to this process; the parent's threads use 0 to 3, so each pair of writer
    // and line is unique.
    WriteLines(4);
    CApplicationLog::Instance().Flush();
    return 0;
}

namespace {

TEST(ApplicationLogConcurrencyTest, ThreadsAndASecondProcessLoseNoLine)
{
    // Made before the child is started, so that both processes write to the log of this home.
    vel::test::TempHome home;
    vel::test::ChildProcess child =
        vel::test::StartChildMode("LogWriter", {}, {.pipeStdin = true, .captureStdout = true});

    // Counts the four threads and the main thread, which arrives only after it has sent "go"; no
    // thread writes before the child has been told to start.
    std::latch start(5);
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 4; ++writer) {
        threads.emplace_back([&start, writer] {
            start.arrive_and_wait();
            WriteLines(writer);
        });
    }
    EXPECT_TRUE(child.WriteStdin("go\n"));
    child.CloseStdin();
    start.arrive_and_wait();
    for (std::thread& thread : threads)
        thread.join();
    // Writers 1 and 3 post every other line, so some may still be queued after the join. The child
    // is waited for next, and only then is the file complete.
    CApplicationLog::Instance().Flush();
    ASSERT_EQ(child.Wait(std::chrono::seconds(120)), 0) << child.ReadStdoutToEnd(std::chrono::seconds(1));

    const std::string log = ReadFile(home.DataHome() / "Korvell" / "Velmora" / "Application.log");
    // The pattern has to match the whole line and begins with the separator, since no version is
    // set in this test.
    const std::regex whole(R"( - \d\d\.\d\d\.\d{4} \d\d:\d\d - writer (\d) line (\d+) x{180})");
    // A set drops repeats, so its size counts distinct lines. Together with the count of line
    // feeds, also 5 * 2000 = 10,000, it shows that each line arrived exactly once.
    std::set<std::pair<int, int>> seen;
    std::istringstream lines(log);
    int torn = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, whole)) {
            ++torn;
            continue;
        }
        seen.emplace(std::stoi(match[1]), std::stoi(match[2]));
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(5 * kLinesPerWriter));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5 * kLinesPerWriter);
}

}  // namespace
