// Crash reports: a child program with the reporter installed crashes in the ways a program does;
// the next start finds the report, and what the agent answers - asked once per report - decides
// whether a .lzma file that decompresses to the minidump is written, with the text report beside
// it; reports go to the user's own data folder; the report folder is pruned by size.
#include "common/CrashReportArchive.h"
#include "common/CrashReporter.h"
#include "common/LzmaCompression.h"
#include "common/AppPaths.h"
#include "common/MinidumpReader.h"
#include "platform/CodePage.h"
#include "support/SecretSearch.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <lzma.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const wchar_t* kVersion = L"5.5.9.1937";

// Unpacks a whole .lzma file held in memory, without a memory limit. Errors come back as a text in
// angle brackets, so a comparison with the expected bytes fails and shows the reason.
std::string Decompress(const std::string& file)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        return "<decoder>";
    std::string out;
    stream.next_in = reinterpret_cast<const std::uint8_t*>(file.data());
    stream.avail_in = file.size();
    char chunk[4096];
    lzma_ret code = LZMA_OK;
    // All input is handed over at once, and the output is drained in pieces of up to 4096 bytes:
    // 10000 bytes come as 4096, 4096 and 1808. The piece is appended before the code is tested,
    // because the last bytes can arrive together with LZMA_STREAM_END.
    do {
        stream.next_out = reinterpret_cast<std::uint8_t*>(chunk);
        stream.avail_out = sizeof(chunk);
        code = lzma_code(&stream, LZMA_FINISH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
    } while (code == LZMA_OK);
    lzma_end(&stream);
    return code == LZMA_STREAM_END ? out : "<damaged: " + std::to_string(code) + ">";
}

// The time is set after the content, since writing would move it to the present. Pruning goes by
// this time.
void WriteSized(const fs::path& file, std::size_t size, fs::file_time_type written)
{
    vel::test::WriteFileBytes(file, std::string(size, 'x'));
    fs::last_write_time(file, written);
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// A folder that does not exist throws, so an empty result means that the folder is there.
std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::perms Mode(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::all;
}

constexpr fs::perms kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;

// The report folder lies inside the temporary home. Folder() only names it: tests that place files
// there themselves create it first, while the others leave that to the child program.
class CrashReporterTest : public ::testing::Test
{
protected:
    fs::path Folder() const { return m_home.Root() / "crashreports"; }

    vel::test::TempHome m_home;
};

}  // namespace

// A store through a null pointer, the fault of a real program. The undefined-behaviour checks of
// a sanitizer build would end the process before the signal is raised, so they are off here.
static __attribute__((no_sanitize("undefined"))) void StoreThroughNull()
{
    *static_cast<volatile int*>(nullptr) = 1;
}

// arguments: report folder ("user": the user's own), how to crash.
VEL_TEST_CHILD_MODE(CrashingProgram)
{
    // These crashes are intended, so the core size limit of 0 keeps the system from writing core
    // files for them.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const fs::path folder = arguments.at(0) == "user" ? CCrashReporter::UserReportFolder() : fs::path(arguments.at(0));
    // The parent expects 0 or 128 plus a signal number, so 3 shows that the reporter could not be
    // installed.
    if (!CCrashReporter::GetInstance().Install(folder, kVersion))
        return 3;
    const std::string& how = arguments.at(1);
    if (how == "segv") {
        StoreThroughNull();
    } else if (how == "abort") {
        std::abort();
    } else if (how == "worker-exception") {
        // An exception that leaves a thread's function ends in std::terminate, which aborts the
        // process. The parent therefore expects SIGABRT, and the join does not return.
        std::thread worker([] { throw std::runtime_error("Tarif 4711 fehlt"); });
        worker.join();
    } else if (how == "fpe") {
        // The signal is raised directly, because not every processor traps an integer division by
        // zero.
        raise(SIGFPE);
    }
    // "none": a normal end, through exit() as a program's main returns.
    std::exit(0);
}

// Each round goes the whole way: the child crashes and leaves a report and a dump, the archive
// finds them, and settling with a yes turns them into a compressed dump with its text beside it.
TEST_F(CrashReporterTest, EachKindOfCrashLeavesAReportThatTheNextStartCompresses)
{
    struct Case
    {
        // The name code is the signal number as eight hex digits: 11 becomes 0000000b. Only the
        // "segv" row also fixes the second group, which is zeros for the store through null.
        const char* how;
        int signalNumber;
        const char* expectedLine;
        const char* nameCode;
    } const cases[] = {
        {"segv", SIGSEGV, "Signal: 11 (SIGSEGV)", "_0000000b_00000000.dmp.lzma"},
        {"abort", SIGABRT, "Signal: 6 (SIGABRT)", "_00000006_"},
        {"worker-exception", SIGABRT, "Exception: ", "_00000006_"},
        {"fpe", SIGFPE, "Signal: 8 (SIGFPE)", "_00000008_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(Folder());
        vel::test::ChildProcess child = vel::test::StartChildMode("CrashingProgram", {Folder().string(), c.how});
        // The reporter must let the signal take its course after writing: a segmentation fault has
        // to end as 128 + 11 = 139, not as a normal exit.
        EXPECT_EQ(child.Wait(60s), 128 + c.signalNumber) << "the process ends with its own signal";

        CCrashReportArchive archive(Folder(), CCrashReporter::DefaultAppName);
        const std::vector<fs::path> reports = archive.PendingReports();
        ASSERT_EQ(reports.size(), 1U) << ::testing::PrintToString(FileNames(Folder()));
        // The text report and its dump differ only in the extension, so one path leads to the
        // other.
        const fs::path dumpFile = fs::path(reports[0]).replace_extension(".dmp");
        EXPECT_EQ(Mode(reports[0]), kPrivateFile);
        EXPECT_EQ(Mode(dumpFile), kPrivateFile);
        const std::string report = vel::test::ReadFileBytes(reports[0]);
        EXPECT_NE(report.find("Program: KL-Velmora\nVersion: 5.5.9.1937\n"), std::string::npos) << report;
        EXPECT_NE(report.find(c.expectedLine), std::string::npos) << report;
        EXPECT_NE(report.find("\nStack:\n"), std::string::npos);
        // The loaded modules: at least the crashed program itself.
        const std::size_t modules = report.find("\nModules:\n");
        ASSERT_NE(modules, std::string::npos);
        EXPECT_NE(report.find(vel::test::ChildProcess::SelfPath().filename().string(), modules), std::string::npos);
        // The text of the thrown exception has to reach the report, although by then the program
        // is already being aborted.
        if (std::string(c.how) == "worker-exception") {
            EXPECT_NE(report.find("Tarif 4711 fehlt"), std::string::npos) << report;
        }
        // Both files are read into memory before Settle, which removes them; the copies are
        // compared with the settled files further down.
        const std::string dump = vel::test::ReadFileBytes(dumpFile);
        CMinidumpReader reader;
        ASSERT_TRUE(reader.Read(dump)) << reader.Error();
        EXPECT_EQ(reader.Exception().code, static_cast<std::uint32_t>(c.signalNumber));

        // An older report of an earlier crash; with no room left only the newest stays.
        const fs::path older = Folder() / "KL-Velmora_5.5.8.1000_0000000b_00001234.dmp.lzma";
        WriteSized(older, 100, fs::file_time_type::clock::now() - 24h);
        // The extension is replaced twice because there are two: ".dmp.lzma" first loses ".lzma",
        // then ".dmp" becomes ".txt".
        vel::test::WriteFileBytes(fs::path(older).replace_extension("").replace_extension(".txt"), "older");
        // True stands for the agent's yes. With the limit 0 even one dump is over it, so the older
        // pair must go, yet the dump just written stays because the newest is always kept.
        const CCrashReportArchive::SSettled settled = archive.Settle(reports[0], true, 0);
        EXPECT_EQ(settled.outcome, CCrashReportArchive::EOutcome::Written) << settled.failure;
        const std::string name = settled.written.filename().string();
        EXPECT_TRUE(name.starts_with("KL-Velmora_5.5.9.1937_")) << name;
        EXPECT_NE(name.find(c.nameCode), std::string::npos) << name;
        ASSERT_TRUE(name.ends_with(".dmp.lzma")) << name;
        // ".dmp.lzma" has 9 characters. The ASSERT before this makes sure that they are there to
        // be cut off.
        const std::string kept = name.substr(0, name.size() - 9) + ".txt";
        EXPECT_EQ(Decompress(vel::test::ReadFileBytes(settled.written)), dump);
        EXPECT_EQ(vel::test::ReadFileBytes(Folder() / kept), report) << "the text report stays beside the dump";
        // Both names share their stem, and ".dmp.lzma" sorts before ".txt", which fixes the order
        // of this list.
        EXPECT_EQ(FileNames(Folder()), (std::vector<std::string>{name, kept}))
            << "the report, its dump and the older one with its text are gone";
        EXPECT_EQ(Mode(settled.written), kPrivateFile);
        EXPECT_EQ(Mode(Folder() / kept), kPrivateFile);
    }
}

// A web-start link as the browser hands it over, with Base64 of "lena.kraus:aHafen?>?>?" (whose
// Base64 has each of '+', '/' and '=', so an escaped copy differs), and each form in which the
// credential could lie in memory.
constexpr const char* kLinkPassword = "aHafen?>?>?";
constexpr const char* kLinkCredential = "lena.kraus:aHafen?>?>?";
constexpr const char* kLinkBase64 = "bGVuYS5rcmF1czphSGFmZW4/Pj8+Pw==";
// The Base64 text with percent escapes: '/' is %2F, '+' is %2B and '=' is %3D. A search for the
// plain form would not find this copy.
constexpr const char* kLinkEscapedBase64 = "bGVuYS5rcmF1czphSGFmZW4%2FPj8%2BPw%3D%3D";
const std::string kLink = std::string("velmora://webstart|SONNE|") + kLinkBase64 + "|3|x|01082030|15082030|y|Palma|z";
constexpr const char* kEnvironmentSecret = "Proxy-Geheimnis-77";

// arguments: report folder, dump type ("normal" or "full"), then what the command line carries.
VEL_TEST_CHILD_MODE(CrashingWithLink)
{
    // The link is the third argument and is not read here: being on the command line is enough to
    // put it into the memory of the process.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    CCrashReporter& reporter = CCrashReporter::GetInstance();
    reporter.SetDumpType(arguments.at(1) == "full" ? CCrashReporter::FullMemoryDump : CCrashReporter::NormalDump);
    if (!reporter.Install(arguments.at(0), kVersion))
        return 3;
    StoreThroughNull();
    // Reached only if the store did not crash; the parent then sees 0 instead of 139 and fails.
    return 0;
}

TEST_F(CrashReporterTest, NoDumpOrReportHoldsTheCredentialOfTheCommandLineOrASecretOfTheEnvironment)
{
    // Both dump types are tried, since they differ in how much memory they take in, and the
    // credential must be absent from either.
    for (const char* dumpType : {"normal", "full"}) {
        SCOPED_TRACE(dumpType);
        fs::remove_all(Folder());
        vel::test::ChildProcess::Options options;
        // The second secret comes to the child through its environment, not its command line, so
        // both ways in are covered by one crash.
        options.environment = {{"VEL_TEST_PROXY_PASSWORD", kEnvironmentSecret}};
        vel::test::ChildProcess child =
            vel::test::StartChildMode("CrashingWithLink", {Folder().string(), dumpType, kLink}, options);
        EXPECT_EQ(child.Wait(60s), 128 + SIGSEGV);

        const std::vector<fs::path> reports =
            CCrashReportArchive(Folder(), CCrashReporter::DefaultAppName).PendingReports();
        ASSERT_EQ(reports.size(), 1U) << ::testing::PrintToString(FileNames(Folder()));
        const std::string report = vel::test::ReadFileBytes(reports[0]);
        const std::string dump = vel::test::ReadFileBytes(fs::path(reports[0]).replace_extension(".dmp"));
        CMinidumpReader reader;
        ASSERT_TRUE(reader.Read(dump)) << reader.Error();
        // A dump with hardly any content would pass the search below without proving anything, so
        // a minimum size is asked for first.
        EXPECT_GT(dump.size(), 4096U) << "the stacks are in the dump";
        for (const char* secret :
            {kLinkPassword, kLinkCredential, kLinkBase64, kLinkEscapedBase64, kEnvironmentSecret}) {
            SCOPED_TRACE(secret);
            // The finds are compared with an empty list instead of being counted, so a failure
            // prints what was found.
            EXPECT_EQ(vel::test::SecretOccurrences(dump, secret), std::vector<std::string>{}) << "in the dump";
            EXPECT_EQ(vel::test::SecretOccurrences(report, secret), std::vector<std::string>{}) << "in the text report";
        }
    }
}

// After a normal end the folder must exist but be empty: whatever Install prepared for a crash has
// to be cleared on the way out through exit().
TEST_F(CrashReporterTest, ANormalEndLeavesNothingAndAReportTheAgentDeclinesIsDropped)
{
    vel::test::ChildProcess clean = vel::test::StartChildMode("CrashingProgram", {Folder().string(), "none"});
    EXPECT_EQ(clean.Wait(60s), 0);
    EXPECT_TRUE(FileNames(Folder()).empty());

    vel::test::ChildProcess crash = vel::test::StartChildMode("CrashingProgram", {Folder().string(), "segv"});
    EXPECT_EQ(crash.Wait(60s), 128 + SIGSEGV);
    CCrashReportArchive archive(Folder(), CCrashReporter::DefaultAppName);
    const std::vector<fs::path> reports = archive.PendingReports();
    ASSERT_EQ(reports.size(), 1U);
    // A no removes the report and the dump without writing a compressed file.
    EXPECT_EQ(archive.Settle(reports[0], false, 0).outcome, CCrashReportArchive::EOutcome::Declined);
    EXPECT_TRUE(FileNames(Folder()).empty()) << "the text report and the dump are gone";
}

TEST_F(CrashReporterTest, ReportsGoToTheUsersOwnFolderAndEachIsAskedForOnce)
{
    const fs::path folder = m_home.DataHome() / "Korvell" / "Velmora" / "crashreports";
    EXPECT_EQ(CCrashReporter::UserReportFolder(), folder);
    EXPECT_EQ(Mode(folder), fs::perms::owner_all) << "nobody else may look at a report";
    const fs::path besideProgram = vel::test::ChildProcess::SelfPath().parent_path() / "crashreports";
    // Two crashes give two process ids and so two separate reports, one for each answer of the
    // agent further down.
    for (int crash = 0; crash < 2; ++crash) {
        // "user" makes the child work out the folder itself. It must arrive at the same one as
        // this process, so both have to see the same temporary home.
        vel::test::ChildProcess child = vel::test::StartChildMode("CrashingProgram", {"user", "segv"});
        EXPECT_EQ(child.Wait(60s), 128 + SIGSEGV);
        const std::string report = "Crashreport-" + std::to_string(child.Pid()) + ".report";
        EXPECT_TRUE(fs::exists(folder / report));
        EXPECT_FALSE(fs::exists(besideProgram / report)) << "nothing is written beside the program";
    }
    for (const std::string& name : FileNames(folder))
        EXPECT_EQ(Mode(folder / name), kPrivateFile) << name;

    const CCrashReportArchive archive(folder, CCrashReporter::DefaultAppName);
    std::vector<fs::path> asked;
    std::vector<CCrashReportArchive::EOutcome> outcomes;
    // The path is noted before the answer is formed, so the size is 1 at the first question, which
    // gets a yes, and 2 at the second, which gets a no.
    const auto answerYesThenNo = [&asked](const fs::path& report) {
        asked.push_back(report);
        return asked.size() == 1;
    };
    const auto note = [&outcomes](const fs::path&, const CCrashReportArchive::SSettled& settled) {
        outcomes.push_back(settled.outcome);
    };
    archive.SettlePending(answerYesThenNo, 10 * 1048576ULL, note);
    EXPECT_EQ(asked.size(), 2U) << "one question for each crash, not for each of its files";
    EXPECT_EQ(outcomes, (std::vector{CCrashReportArchive::EOutcome::Written, CCrashReportArchive::EOutcome::Declined}));

    // The next start asks nothing: every report was settled, whatever the answer.
    asked.clear();
    // With the list cleared, a further question would be answered yes and noted, so an empty list
    // proves that none was put.
    archive.SettlePending(answerYesThenNo, 10 * 1048576ULL, note);
    EXPECT_TRUE(asked.empty());
}

TEST_F(CrashReporterTest, AReportWhoseDumpIsDamagedFailsAndIsNotAskedForAgain)
{
    fs::create_directories(Folder());
    vel::test::WriteFileBytes(Folder() / "Crashreport-4242.report", "Velmora crash report\nVersion: 5.5.9.1937\n");
    vel::test::WriteFileBytes(Folder() / "Crashreport-4242.dmp", "MDMP, but only so far");
    // This report has no dump beside it, the second way to fail: the first dump is there but is no
    // complete minidump.
    vel::test::WriteFileBytes(Folder() / "Crashreport-4343.report", "Velmora crash report\n");
    const CCrashReportArchive archive(Folder(), CCrashReporter::DefaultAppName);
    std::vector<std::string> failures;
    archive.SettlePending([](const fs::path&) { return true; }, 0,
        [&failures](const fs::path&, const CCrashReportArchive::SSettled& settled) {
            EXPECT_EQ(settled.outcome, CCrashReportArchive::EOutcome::Failed);
            failures.push_back(settled.failure);
        });
    // The failures are expected in the order of the file names, 4242 before 4343. The reports are
    // removed although nothing could be written; otherwise the agent would be asked about them at
    // every start.
    ASSERT_EQ(failures.size(), 2U);
    EXPECT_NE(failures[0].find("damaged"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("cannot be read"), std::string::npos) << failures[1];
    EXPECT_TRUE(FileNames(Folder()).empty());
}

TEST_F(CrashReporterTest, APreparedFileIsClearedOnlyWhenItsProcessIsGone)
{
    fs::create_directories(Folder());
    // Prepared files of a run that ended without cleaning up, and a dump whose crash handler died
    // before the text report was done.
    const std::vector<fs::path> abandoned = {Folder() / "Crashreport-4242.report.part",
        Folder() / "Crashreport-4242.dmp.part", Folder() / "Crashreport-4141.dmp"};
    // The same of a program that still runs (or still writes its report).
    const std::vector<fs::path> held = {Folder() / "Crashreport-4343.report.part",
        Folder() / "Crashreport-4343.dmp.part", Folder() / "Crashreport-4444.dmp"};
    // Keeps the descriptors open while the archive looks through the folder. Closing one gives up
    // its lock, and the file would then count as abandoned.
    std::vector<int> locks;
    for (const fs::path& file : abandoned)
        vel::test::WriteFileBytes(file, "");
    for (const fs::path& file : held) {
        vel::test::WriteFileBytes(file, "");
        // Read access is enough, since flock does not ask for write access even for an exclusive
        // lock.
        locks.push_back(open(file.c_str(), O_RDONLY));
        ASSERT_GE(locks.back(), 0);
        ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
    }

    // The lock belongs to the open file, so the archive's own open of a held file cannot take it.
    EXPECT_TRUE(CCrashReportArchive(Folder(), CCrashReporter::DefaultAppName).PendingReports().empty());
    // Listing the pending reports also clears the folder: the call above returned nothing, yet
    // these files must be gone after it.
    for (const fs::path& file : abandoned)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : held)
        EXPECT_TRUE(fs::exists(file)) << "a running program's file stays: " << file;
    for (int fd : locks)
        close(fd);
}

TEST_F(CrashReporterTest, PruningKeepsEverythingUpToTheLimitAndOnlyTheNewestBeyondIt)
{
    // Three dumps of 100 bytes make 300. At 299, removing only the oldest would leave 200 and fit
    // the limit, but the rule is stricter: once the sum is over, only the newest dump and its text
    // stay.
    struct Case
    {
        std::uint64_t limit;
        std::vector<std::string> left;
    } const cases[] = {
        {300, {"a.dmp.lzma", "b.dmp.lzma", "b.txt", "c.dmp.lzma", "c.txt", "notes.txt"}},  // exactly the limit
        {299, {"c.dmp.lzma", "c.txt", "notes.txt"}},                                       // one byte over
        {0, {"c.dmp.lzma", "c.txt", "notes.txt"}},                                         // the newest alone is over
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        // By time the order is b, a, c, so c is the newest and must survive at any limit.
        WriteSized(Folder() / "b.dmp.lzma", 100, now - 3h);
        WriteSized(Folder() / "c.dmp.lzma", 100, now - 1h);
        WriteSized(Folder() / "a.dmp.lzma", 100, now - 2h);
        // A text without a dump of the same name is none of the pruner's business: its 5000 bytes
        // do not count against the limit and it is never removed, not even at 0.
        WriteSized(Folder() / "notes.txt", 5000, now);
        // Text reports beside their compressed dumps go with them and do not count.
        WriteSized(Folder() / "b.txt", 5000, now - 3h);
        WriteSized(Folder() / "c.txt", 5000, now - 1h);
        PruneCrashDumps(Folder(), c.limit);
        EXPECT_EQ(FileNames(Folder()), c.left);
    }
}

TEST_F(CrashReporterTest, TheLzmaFileHasTheHeaderOfTheOriginalEncoder)
{
    const std::string input = "Stack:\n" + std::string(100000, 'z') + "Modules:\n";
    std::string file;
    ASSERT_EQ(CompressToLzma(input, file), LzmaResult::Ok);
    // The header is read by position below, so the file must be longer than it. It holds one byte
    // of properties, four for the dictionary size and eight for the unpacked size.
    ASSERT_GT(file.size(), kLzmaHeaderBytes);
    EXPECT_EQ(static_cast<unsigned char>(file[0]), 0x5D);
    // The length 4 is given because the text starts with a zero byte and would otherwise count as
    // empty. The low byte comes first, so this is 0x01000000, or 16777216 bytes.
    EXPECT_EQ(file.substr(1, 4), std::string("\x00\x00\x00\x01", 4)) << "16 MiB dictionary";
    std::uint64_t size = 0;
    // Puts the size together from the highest byte, at position 12, down to the lowest, at 5. The
    // input has 7 + 100000 + 9 = 100016 bytes, 0x186B0, stored as B0 86 01 and five zeros.
    for (int i = 7; i >= 0; --i)
        size = size * 256 + static_cast<unsigned char>(file[5 + i]);
    EXPECT_EQ(size, input.size());
    EXPECT_EQ(Decompress(file), input);
    // The string still holds the first file, so this also shows that the result replaces the old
    // content. Empty input must give a complete file, not an error or no bytes.
    ASSERT_EQ(CompressToLzma("", file), LzmaResult::Ok);
    EXPECT_EQ(Decompress(file), "");
}

TEST_F(CrashReporterTest, VrIniChoosesTheDumpTypeAndTheFolderLimit)
{
    // Leading digits count and what follows is ignored, so "12mb" is 12, and a value without
    // digits is 0. Everything above 4000 is held at 4000, and so are a negative number and one too
    // large for any integer type.
    struct Case
    {
        const wchar_t* value;
        std::uint64_t megabytes;
    } const sizes[] = {{L"0", 0}, {L"", 0}, {L"viel", 0}, {L"250", 250}, {L"12mb", 12}, {L"4000", 4000},
        {L"5000", 4000}, {L"-1", 4000}, {L"99999999999999999999999", 4000}};
    for (const Case& c : sizes)
        EXPECT_EQ(CCrashReporter::FolderSizeMbOfValue(c.value), c.megabytes) << WideToUtf8(c.value);
    EXPECT_EQ(CCrashReporter::DumpTypeOfValue(L"full"), CCrashReporter::FullMemoryDump);
    EXPECT_EQ(CCrashReporter::DumpTypeOfValue(L"1"), CCrashReporter::NormalDump);

    // The reporter is one object for the whole process, so its settings are put to known values
    // first instead of relying on what earlier tests left.
    CCrashReporter& reporter = CCrashReporter::GetInstance();
    reporter.SetDumpType(CCrashReporter::NormalDump);
    reporter.SetMaxFolderSizeMb(CCrashReporter::DefaultMaxFolderSizeMb);
    reporter.ApplyVrIniSettings();
    EXPECT_EQ(reporter.GetDumpType(), CCrashReporter::NormalDump) << "no vr.ini changes nothing";
    EXPECT_EQ(reporter.GetMaxFolderSizeMb(), 10U);

    // The value is written "Full" here and "full" above, so its case must not matter. The size of
    // 5000 has to pass through the same upper bound as the values in the table.
    vel::test::WriteFileBytes(
        fs::path(WideToUtf8(CAppPaths::GetInstance().GetVRIniPath())), "CrashReport=Full\ncrashreportdirsize=5000\n");
    reporter.ApplyVrIniSettings();
    EXPECT_EQ(reporter.GetDumpType(), CCrashReporter::FullMemoryDump);
    EXPECT_EQ(reporter.GetMaxFolderSizeMb(), 4000U);
    // The full dump type would otherwise stay set for the tests that run after this one in the
    // same process.
    reporter.SetDumpType(CCrashReporter::NormalDump);
}
