/*
 * Checks the folder lookups of KnownFolders against a temporary home, comparing the returned
 * paths, what then exists on disk and the permission bits. Many lookups take no home as an
 * argument: a test steers them by setting or unsetting XDG variables through the fixture's
 * TempHome, so that has to come before the call. Where a folder cannot be made or used, the
 * expected answer is an empty path or a fallback folder. Some checks depend on the effective user,
 * because root passes permission checks that stop others.
 */
#include "platform/KnownFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::TempHome;

namespace {

// The mask keeps the setuid, setgid and sticky bits along with the rwx bits, so a comparison with
// owner_all demands exactly 0700. Symbolic links are followed.
fs::perms PermissionsOf(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

// GoogleTest builds a new fixture object for each test, so folders made by one test are not found
// under the home of the next.
class KnownFoldersTest : public testing::Test
{
protected:
    TempHome home;
};

struct FolderCase
{
    const char* what;
    // Held as a function so that the lookup, which creates folders, runs inside the loop under its
    // own SCOPED_TRACE and not while the table is built.
    std::function<fs::path()> folder;
    std::function<fs::path(const TempHome&)> expected;
};

TEST_F(KnownFoldersTest, EachFolderLandsInItsPlaceAndIsCreatedPrivate)
{
    const fs::path unwritableProgramFolder = "/proc";
    const FolderCase cases[] = {
        {"maker", [] { return KnownFolders::MakerFolder(); },
            [](const TempHome& h) { return h.DataHome() / "Korvell"; }},
        {"data", [] { return KnownFolders::DataFolder(); },
            [](const TempHome& h) { return h.DataHome() / "Korvell" / "Velmora"; }},
        {"data of the sibling edition", [] { return KnownFolders::DataFolder(L"Orvado"); },
            [](const TempHome& h) { return h.DataHome() / "Korvell" / "Orvado"; }},
        {"beside an unwritable program", [&] { return KnownFolders::BesideProgramFolder(unwritableProgramFolder); },
            [](const TempHome& h) { return h.StateHome() / "Velmora"; }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path folder = c.folder();
        EXPECT_EQ(folder, c.expected(home));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all);
    }
    // The levels made on the way (~/.local, ~/.local/share) are private too.
    EXPECT_EQ(PermissionsOf(home.Home() / ".local"), fs::perms::owner_all);
}

TEST_F(KnownFoldersTest, WithoutCreateNothingIsMade)
{
    // The path comes back in full although nothing lies there; the next check looks at the top
    // level, so a parent made on the way would fail it too.
    EXPECT_EQ(KnownFolders::DataFolder(L"Velmora", KnownFolders::Create::No), home.DataHome() / "Korvell" / "Velmora");
    EXPECT_FALSE(fs::exists(home.DataHome()));
}

TEST_F(KnownFoldersTest, UnsetOrRelativeXdgVariablesFallBackToHome)
{
    // Three ways of having no usable value: unset, relative and empty. Each variable has its own
    // default below the home.
    home.Environment().Unset("XDG_DATA_HOME");
    home.Environment().Set("XDG_STATE_HOME", "relative/state");
    home.Environment().Set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(KnownFolders::DataFolder(), home.Home() / ".local/share/Korvell/Velmora");
    EXPECT_EQ(KnownFolders::StateHome(), home.Home() / ".local/state");
    EXPECT_EQ(KnownFolders::ConfigHome(), home.Home() / ".config");
}

TEST_F(KnownFoldersTest, AFolderThatCannotBeCreatedGivesAnEmptyPath)
{
    // A regular file as parent stops the creation for root as well, which a read-only folder would
    // not.
    fs::path file = home.Root() / "a-file";
    vel::test::WriteFileBytes(file, "x");
    home.Environment().Set("XDG_DATA_HOME", (file / "share").string());
    EXPECT_TRUE(KnownFolders::MakerFolder().empty());
    EXPECT_TRUE(KnownFolders::DataFolder().empty());
}

TEST_F(KnownFoldersTest, ProgramFolderIsTheFolderOfTheRunningProgram)
{
    EXPECT_EQ(KnownFolders::ProgramFolder(), fs::canonical(VEL_BIN_DIR));
}

TEST_F(KnownFoldersTest, FilesBesideTheProgramGoToTheProgramFolderWhenItIsWritable)
{
    fs::path programFolder = home.Root() / "program";
    fs::create_directory(programFolder);
    // The program folder is returned as it is, with no "Velmora" below it; that level is added
    // only in the state folder.
    EXPECT_EQ(KnownFolders::BesideProgramFolder(programFolder), programFolder);
    EXPECT_TRUE(fs::is_empty(programFolder)) << "the write probe must not stay behind";
    EXPECT_FALSE(fs::exists(home.StateHome()));
}

TEST_F(KnownFoldersTest, FilesBesideTheProgramGoToTheStateFolderWhenTheProgramFolderIsNotWritable)
{
    fs::path readOnly = home.Root() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    fs::path expected = home.StateHome() / "Velmora";

    // /proc takes no files even from root; a read-only folder only stops other users.
    EXPECT_EQ(KnownFolders::BesideProgramFolder("/proc"), expected);
    // A program folder that does not exist counts as one that cannot be written.
    EXPECT_EQ(KnownFolders::BesideProgramFolder(home.Root() / "missing"), expected);
    if (geteuid() != 0) {
        EXPECT_EQ(KnownFolders::BesideProgramFolder(readOnly), expected);
    }
}

// The program's own files lie beside it in the build tree and under the prefix in an install
// (<prefix>/bin/velmain: <prefix>/share/velmora/res, <prefix>/lib/velmora/plugins,
// <prefix>/libexec/velmora for its helper programs).
TEST_F(KnownFoldersTest, ResourcesAndModulesAreFoundInTheBuildTreeAndUnderTheInstalledPrefix)
{
    // The module folder is the one that holds "plugins", not "plugins" itself: build/bin here,
    // usr/lib/velmora in the install.
    const fs::path build = home.Root() / "build" / "bin";
    fs::create_directories(build / "res");
    fs::create_directories(build / "plugins" / "BookingView");
    const fs::path prefix = home.Root() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "velmora" / "res");
    fs::create_directories(prefix / "lib" / "velmora" / "plugins");
    fs::create_directories(prefix / "libexec" / "velmora");
    const fs::path bare = home.Root() / "bare";
    fs::create_directories(bare);

    struct Case
    {
        const char* what;
        fs::path programFolder;
        fs::path resources;
        fs::path modules;
        fs::path helpers;
    };
    const Case cases[] = {
        {"build tree", build, build / "res", build, build},
        {"installed", prefix / "bin", prefix / "share" / "velmora" / "res", prefix / "lib" / "velmora",
            prefix / "libexec" / "velmora"},
        {"a folder with neither", bare, home.Root() / "share" / "velmora" / "res", bare, bare},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnownFolders::ResourceFolder(c.programFolder), c.resources) << c.what;
        EXPECT_EQ(KnownFolders::ModuleFolder(c.programFolder), c.modules) << c.what;
        EXPECT_EQ(KnownFolders::HelperProgramFolder(c.programFolder), c.helpers) << c.what;
    }
    // Without an argument the running program's folder is used; this holds only if the build has
    // put "res" beside the test program.
    EXPECT_EQ(KnownFolders::ResourceFolder(), fs::canonical(VEL_BIN_DIR) / "res");
    EXPECT_EQ(KnownFolders::ModuleFolder(), fs::canonical(VEL_BIN_DIR));
}

TEST_F(KnownFoldersTest, RuntimeFolderIsTheSessionsAndIsMadeWhenMissing)
{
    EXPECT_EQ(KnownFolders::RuntimeFolder(), home.RuntimeDir());

    fs::path missing = home.Root() / "run" / "user";
    home.Environment().Set("XDG_RUNTIME_DIR", missing.string());
    EXPECT_EQ(KnownFolders::RuntimeFolder(), missing);
    EXPECT_EQ(PermissionsOf(missing), fs::perms::owner_all);
}

TEST_F(KnownFoldersTest, WithoutASessionRuntimeFolderIsAPrivateFolderInTmp)
{
    home.Environment().Unset("XDG_RUNTIME_DIR");
    fs::path folder = KnownFolders::RuntimeFolder();
    // The effective user id keeps users apart in the shared /tmp: id 1000 gives /tmp/velmora-1000.
    // This folder lies outside the temporary home.
    EXPECT_EQ(folder, fs::path("/tmp") / ("velmora-" + std::to_string(geteuid())));
    struct stat status
    { };
    // lstat does not follow links, so a symbolic link in this place would fail the S_ISDIR check.
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, geteuid());
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(KnownFoldersTest, PrivateFolderIsMadeOrTightenedButNeverTakenFromSomeoneElse)
{
    fs::path parent = home.Root() / "shared";
    fs::create_directory(parent);

    EXPECT_EQ(KnownFolders::PrivateFolderIn(parent, "new"), parent / "new");
    EXPECT_EQ(PermissionsOf(parent / "new"), fs::perms::owner_all);

    fs::create_directory(parent / "loose");
    // Set explicitly because the umask would have trimmed the mode given at creation.
    fs::permissions(parent / "loose", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_EQ(KnownFolders::PrivateFolderIn(parent, "loose"), parent / "loose");
    EXPECT_EQ(PermissionsOf(parent / "loose"), fs::perms::owner_all);

    fs::create_directory(parent / "elsewhere");
    // The target is a folder of the same user, so being a link is the only ground for refusal.
    fs::create_directory_symlink(parent / "elsewhere", parent / "link");
    EXPECT_TRUE(KnownFolders::PrivateFolderIn(parent, "link").empty());

    vel::test::WriteFileBytes(parent / "file", "x");
    EXPECT_TRUE(KnownFolders::PrivateFolderIn(parent, "file").empty());

    // Only root can give a folder to another user, so the foreign owner is tried only then.
    if (geteuid() == 0) {
        fs::create_directory(parent / "foreign");
        ASSERT_EQ(chown((parent / "foreign").c_str(), 65534, 65534), 0);
        EXPECT_TRUE(KnownFolders::PrivateFolderIn(parent, "foreign").empty());
    }
}

TEST_F(KnownFoldersTest, FolderTextEndsInASeparatorAndKeepsNonAsciiNames)
{
    fs::path folder = KnownFolders::DataFolder(L"Orvadö");
    CString text = KnownFolders::FolderText(folder);
    // "/Korvell/Orvadö/" has 16 wide characters, the ö counting as one; on disk it is the two
    // UTF-8 bytes C3 B6.
    EXPECT_EQ(text.Right(16).Std(), L"/Korvell/Orvadö/");
    EXPECT_TRUE(fs::is_directory(home.DataHome() / "Korvell" / "Orvad\xC3\xB6"));
    // An empty path must not become a lone separator, which would name the root folder.
    EXPECT_TRUE(KnownFolders::FolderText(fs::path()).IsEmpty());
}

}  // namespace
