/*
 * Checks which files and folders CAppPaths names and when it makes them on disk. Each fixture test
 * gets a temporary home of its own and compares the answers with paths built by hand below that
 * home's DataHome. The path getters work on an instance that keeps what it has built, while the
 * static folder builders fill a CString of the caller and take a flag that decides about creation.
 */
#include "common/AppPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const wchar_t* text)
{
    return fs::path(WideToUtf8(text));
}
fs::path PathOf(const CString& text)
{
    return PathOf(text.GetString());
}

class AppPathsTest : public ::testing::Test
{
protected:
    fs::path MakerFolder() const { return m_home.DataHome() / "Korvell"; }
    fs::path DataFolder() const { return MakerFolder() / "Velmora"; }

    // Declared before m_paths, so it is constructed first and destroyed last: the temporary home
    // is in place for the whole life of the path object.
    vel::test::TempHome m_home;
    CAppPaths m_paths;
};

struct FileCase
{
    int index;
    const wchar_t* name;
    // True expects the file one level up, in Korvell itself, as for rest.ini; false expects it in
    // Korvell/Velmora.
    bool inMakerFolder;
};

TEST_F(AppPathsTest, EveryWellKnownFileLiesInItsFolder)
{
    const FileCase cases[] = {
        {CAppPaths::ApplicationLog, L"Application.log", false},
        {CAppPaths::RestErrLog, L"rest_err.log", false},
        {CAppPaths::RestStdLog, L"rest_std.log", false},
        {CAppPaths::RestIni, L"rest.ini", true},
        {CAppPaths::VrIni, L"vr.ini", false},
        {CAppPaths::UrlsIni, L"klurls.ini", false},
        {CAppPaths::NoUpdateInit, L"noupdate.init", false},
        {CAppPaths::ProxyIni, L"proxy.ini", false},
        {CAppPaths::BosysControlIni, L"bosys_control.ini", true},
    };
    for (const FileCase& file : cases) {
        SCOPED_TRACE(file.index);
        // With true the getter answers with the bare file name; without it, with the full path.
        EXPECT_STREQ(m_paths.GetPath(file.index, true), file.name);
        const fs::path folder = file.inMakerFolder ? MakerFolder() : DataFolder();
        const wchar_t* full = m_paths.GetPath(file.index);
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(PathOf(full), folder / WideToUtf8(file.name));
        EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made on first use";
    }
}

TEST_F(AppPathsTest, IndexOutsideTheTableHasNoPath)
{
    EXPECT_EQ(m_paths.GetPath(-1), nullptr);
    EXPECT_EQ(m_paths.GetPath(CAppPaths::FileCount), nullptr);
    EXPECT_EQ(m_paths.GetPath(10, true), nullptr);
}

TEST_F(AppPathsTest, NamedPathGettersUseTheirTableEntries)
{
    EXPECT_STREQ(m_paths.GetVRIniPath(true), L"vr.ini");
    EXPECT_STREQ(m_paths.GetUrlsIniPath(true), L"klurls.ini");
    EXPECT_STREQ(m_paths.GetNoUpdatePath(true), L"noupdate.init");
    EXPECT_STREQ(m_paths.GetProxyIniPath(true), L"proxy.ini");
    EXPECT_EQ(PathOf(m_paths.GetLogPath()), DataFolder() / "Application.log");
    EXPECT_EQ(PathOf(m_paths.GetRestIniPath()), MakerFolder() / "rest.ini");
    EXPECT_EQ(PathOf(m_paths.GetBosysIniPath()), MakerFolder() / "bosys_control.ini");
}

TEST_F(AppPathsTest, BuiltPathIsCachedAndItsFolderNotRemadeLater)
{
    const wchar_t* first = m_paths.GetLogPath();
    ASSERT_NE(first, nullptr);
    fs::remove_all(DataFolder());

    // Two wchar_t pointers are compared by address here, not by text, so the second call must hand
    // out the same buffer as the first.
    EXPECT_EQ(m_paths.GetLogPath(), first);
    EXPECT_FALSE(fs::exists(DataFolder()));
}

TEST_F(AppPathsTest, FailedFolderIsNotCachedAndTheNextCallTriesAgain)
{
    // A file where the maker folder should be: no folder can be made below it.
    fs::create_directories(m_home.DataHome());
    vel::test::WriteFileBytes(MakerFolder(), "in the way");
    EXPECT_EQ(m_paths.GetLogPath(), nullptr);
    CString folder;
    EXPECT_FALSE(CAppPaths::GetDataFolder(folder, true));

    // With the obstacle gone, the same m_paths object must succeed; a remembered failure would
    // keep the log path null.
    fs::remove(MakerFolder());
    ASSERT_NE(m_paths.GetLogPath(), nullptr);
    EXPECT_EQ(PathOf(m_paths.GetLogPath()), DataFolder() / "Application.log");
}

TEST_F(AppPathsTest, FolderBuildersWithoutCreateLeaveTheDiskAlone)
{
    CString folder;
    EXPECT_TRUE(CAppPaths::GetIconFolder(folder, L"hoteltags", 17, false));
    // The builders end a folder with a separator, so "/" is added to the expected text:
    // Korvell/Velmora/hoteltags/17/icons/ below DataHome.
    EXPECT_EQ(folder.Std(), std::wstring(Utf8ToWide((DataFolder() / "hoteltags" / "17" / "icons").string() + "/")));
    EXPECT_TRUE(m_home.FilesInHome().empty());
    EXPECT_FALSE(fs::exists(m_home.DataHome()));
}

TEST_F(AppPathsTest, FolderBuildersWithCreateMakeEveryLevel)
{
    struct BuilderCase
    {
        const char* name;
        bool (*build)(CString&);
        fs::path expected;
    };
    // The cases share one home, so each finds what the earlier ones made. The "icons" case only
    // adds the last level, because "sub-agency" has already made agencytags/4711.
    const BuilderCase cases[] = {
        {"app data", [](CString& out) { return CAppPaths::GetSpecialFolder(out, CSIDL_APPDATA, true); },
            m_home.DataHome()},
        {"maker", [](CString& out) { return CAppPaths::GetMakerFolder(out, true); }, MakerFolder()},
        {"data", [](CString& out) { return CAppPaths::GetDataFolder(out, true); }, DataFolder()},
        {"init", [](CString& out) { return CAppPaths::GetInitFolder(out, true); }, DataFolder() / "init"},
        {"logging", [](CString& out) { return CAppPaths::GetLoggingFolder(out, true); }, DataFolder() / "logging"},
        {"sub", [](CString& out) { return CAppPaths::GetSubFolder(out, L"agencytags", true); },
            DataFolder() / "agencytags"},
        {"sub-agency", [](CString& out) { return CAppPaths::GetSubAgencyFolder(out, L"agencytags", 4711, true); },
            DataFolder() / "agencytags" / "4711"},
        {"icons", [](CString& out) { return CAppPaths::GetIconFolder(out, L"agencytags", 4711, true); },
            DataFolder() / "agencytags" / "4711" / "icons"},
    };
    for (const BuilderCase& builder : cases) {
        SCOPED_TRACE(builder.name);
        CString folder;
        ASSERT_TRUE(builder.build(folder));
        EXPECT_EQ(folder.Right(1).Std(), L"/");
        // The separator is cut off first, since a std::filesystem path with a trailing slash has
        // an extra empty element and compares unequal to the same path without it.
        EXPECT_EQ(PathOf(folder.Left(folder.GetLength() - 1)), builder.expected);
        EXPECT_TRUE(fs::is_directory(builder.expected));
    }
}

TEST_F(AppPathsTest, OnlyTheApplicationDataFolderIsKnown)
{
    // Filled beforehand, so that an emptied output can be told from one left untouched on failure.
    CString folder(L"stale");
    EXPECT_FALSE(CAppPaths::GetSpecialFolder(folder, 0x1C, false));
    EXPECT_TRUE(folder.IsEmpty());
}

TEST(AppPathsEditionTest, SiblingEditionIsChosenByTheProgramName)
{
    // The match is case-sensitive and not tied to the start: "Velmain_Orvado" counts, "orvado"
    // does not. "OrvexMain" counts too, so the full name Orvado is not required. An empty name is
    // not the sibling edition.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"velmain", false},
        {L"Orvado", true},
        {L"OrvexMain", true},
        {L"orvado", false},
        {L"Velmain_Orvado", true},
        {L"", false},
    };
    for (const auto& [name, sibling] : cases)
        EXPECT_EQ(CAppPaths::IsOrvadoProgramName(name), sibling) << WideToUtf8(name);
}

}  // namespace
