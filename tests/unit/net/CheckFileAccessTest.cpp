/*
 * Tests the access check on real files and folders in a temporary home, comparing both the outcome
 * and the exact log lines. The fixture hands the checker a callback that collects its lines as
 * UTF-8. Init must come before Check, because it determines the user whose rights are examined.
 * Expectations depend on who runs the tests, since root may write where the mode bits forbid it.
 */
#include "net/CheckFileAccess.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "platform/CodePage.h"
#include "support/ShippedStrings.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using Path = CCheckFileAccess::ECheckedPath;
using Outcome = CCheckFileAccess::EOutcome;

namespace {

constexpr DWORD kReadWrite = CCheckFileAccess::ReadWriteRights;
constexpr DWORD kReadOnly = CCheckFileAccess::ReadRights;

// Uses the effective user, whose rights apply to file access. An account without a passwd entry
// gives an empty name.
std::string UserName()
{
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr ? entry->pw_name : "";
}

std::string Text(const CString& text)
{
    return WideToUtf8(text.Std());
}

// A shipped text with the path filled in, as the log line carries it.
std::string ShippedText(UINT id, const std::string& path)
{
    CString text;
    text.Format(LoadAppText(id), CString(Utf8ToWide(path)));
    return Text(text);
}

class CheckFileAccessTest : public ::testing::Test
{
protected:
    // The callback writes into m_lines, so that member is declared before m_checker and outlives
    // it.
    CheckFileAccessTest()
        : m_checker([this](const CString& line) { m_lines.push_back(Text(line)); })
    {
        m_folder = m_home.Root() / "program";
        fs::create_directories(m_folder);
    }

    fs::path Made(const std::string& name, fs::perms perms, bool folder = false)
    {
        const fs::path path = m_folder / name;
        if (folder)
            fs::create_directory(path);
        else
            vel::test::WriteFileBytes(path, "MZ");
        // Set only after the content is written; with mode 0444 in place from the start, an
        // ordinary user could not write the file.
        fs::permissions(path, perms);
        return path;
    }

    std::vector<std::string> CheckAndLog(const fs::path& path, DWORD required, Path which)
    {
        // Lines of earlier calls are dropped, so the result belongs to this one call.
        m_lines.clear();
        m_checker.CheckAndLog(CString(Utf8ToWide(path.string())), required, which);
        return m_lines;
    }

    vel::test::ShippedStrings m_strings;
    vel::test::TempHome m_home;
    fs::path m_folder;
    std::vector<std::string> m_lines;
    CCheckFileAccess m_checker;
};

TEST_F(CheckFileAccessTest, InitNamesTheProcessUserAndLogsNothing)
{
    ASSERT_TRUE(m_checker.Init());
    EXPECT_EQ(Text(m_checker.AccountName()), UserName());
    EXPECT_TRUE(m_lines.empty());
}

struct SLoggedCase
{
    const char* what;
    fs::path path;
    DWORD required;
    Path which;
    bool checked;  // Check could be made
    // Compared only when checked is true; in the other rows Allowed is just a filler.
    Outcome outcome;
    std::vector<std::string> lines;
};

// One checker for every path, as the update download uses it: a path's lines never repeat the
// text of the path before it.
TEST_F(CheckFileAccessTest, LogsTheOutcomeOfEachPath)
{
    ASSERT_TRUE(m_checker.Init());
    const std::string user = UserName();
    const fs::path writable = Made("Velmora", fs::perms(0644));
    const fs::path readOnly = Made("Velmain.ex", fs::perms(0444));
    // Joining an empty name adds a trailing separator, which must turn up in the logged path too.
    const fs::path folder = m_folder / "";
    // The update folder is never created, so both this file and its parent serve as missing paths.
    const fs::path missing = m_folder / "update" / "Velmain.ex";
    // Root may write a file whatever its mode bits say.
    const char* readOnlyFileRights = geteuid() == 0 ? "0x0000019f" : "0x00000089";
    const std::string missingError = "GetFileAttributes failed with 2: " + std::string(std::strerror(ENOENT));

    // The number in brackets depends on the role of the path as well as on the fault: a read-only
    // file logs 3 as program file and 9 as download target, a missing path 4, 10 or 7. A read-only
    // file asked for writing counts as ReadOnly even for root, while the same file asked for
    // reading is allowed.
    const std::vector<SLoggedCase> cases = {
        {"writable program file", writable, kReadWrite, Path::ProgramFile, true, Outcome::Allowed,
            {"CCheckFileAccess: Zugriff für <" + user + "> auf (" + writable.string() +
                ") erlaubt. Rechte: 0x0000019f."}},
        {"writable folder", folder, kReadWrite, Path::ProgramFolder, true, Outcome::Allowed,
            {"CCheckFileAccess: Zugriff für <" + user + "> auf (" + folder.string() +
                ") erlaubt. Rechte: 0x0000019f."}},
        {"read-only program file", readOnly, kReadWrite, Path::ProgramFile, true, Outcome::ReadOnly,
            {"[3] CCheckFileAccess: " + ShippedText(4165, readOnly.string()),
                "CCheckFileAccess: Die Datei (" + readOnly.string() + ") ist schreibgeschützt."}},
        {"read-only target", readOnly, kReadWrite, Path::DownloadTarget, true, Outcome::ReadOnly,
            {"[9] CCheckFileAccess: " + ShippedText(4165, readOnly.string()),
                "CCheckFileAccess: Die Datei (" + readOnly.string() + ") ist schreibgeschützt."}},
        {"read-only file asked only for reading", readOnly, kReadOnly, Path::ProgramFile, true, Outcome::Allowed,
            {"CCheckFileAccess: Zugriff für <" + user + "> auf (" + readOnly.string() +
                ") erlaubt. Rechte: " + readOnlyFileRights + "."}},
        {"missing target", missing, kReadWrite, Path::DownloadTarget, false, Outcome::Allowed,
            {"[10] CCheckFileAccess: " + missingError}},
        {"missing program file", missing, kReadWrite, Path::ProgramFile, false, Outcome::Allowed,
            {"[4] CCheckFileAccess: " + missingError}},
        {"missing folder", missing.parent_path(), kReadWrite, Path::ProgramFolder, false, Outcome::Allowed,
            {"[7] CCheckFileAccess: " + missingError}},
    };
    for (const SLoggedCase& row : cases) {
        SCOPED_TRACE(row.what);
        // CheckAndLog shows the lines, and the separate Check below shows the return value and
        // outcome for the same path.
        EXPECT_EQ(CheckAndLog(row.path, row.required, row.which), row.lines);
        Outcome outcome = Outcome::Allowed;
        // False means that the check itself could not be made, not that access is denied; the
        // reason is then in LastError.
        ASSERT_EQ(m_checker.Check(CString(Utf8ToWide(row.path.string())), row.required, outcome), row.checked);
        if (row.checked)
            EXPECT_EQ(outcome, row.outcome);
        else
            EXPECT_EQ(m_checker.LastError(), static_cast<DWORD>(ENOENT));
    }
}

TEST_F(CheckFileAccessTest, AFolderWithoutWriteRightIsLoggedAsRightsMissing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder, whatever its mode bits say";
    ASSERT_TRUE(m_checker.Init());
    // Mode 0555 leaves reading and entering but takes writing away from everyone except root.
    const fs::path folder = Made("locked", fs::perms(0555), true);
    const std::string path = folder.string();

    EXPECT_EQ(CheckAndLog(folder, kReadWrite, Path::ProgramFolder),
        (std::vector<std::string>{"[5] CCheckFileAccess: " + ShippedText(4163, path),
            "CCheckFileAccess: <" + UserName() + "> hat für (" + path +
                ") nicht die benötigten Rechte (S: 0x0000019f, I: 0x00000089)."}));
    // A folder is never a read-only file, and reading it is still allowed.
    Outcome outcome = Outcome::Allowed;
    ASSERT_TRUE(m_checker.Check(CString(Utf8ToWide(path)), kReadOnly, outcome));
    EXPECT_EQ(outcome, Outcome::Allowed);
    fs::permissions(folder, fs::perms(0755));
}

TEST_F(CheckFileAccessTest, WithoutTheUsersSidNoPathCountsAsAllowed)
{
    const fs::path writable = Made("Velmora", fs::perms(0644));
    // Init has not run, so the user is unknown. Because outcome already starts as Allowed, callers
    // must go by the return value before they read it.
    Outcome outcome = Outcome::Allowed;
    EXPECT_FALSE(m_checker.Check(CString(Utf8ToWide(writable.string())), kReadWrite, outcome));
}

}  // namespace
