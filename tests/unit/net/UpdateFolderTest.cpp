#include "net/UpdateFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::WriteFileBytes;

namespace {

struct PathCase
{
    const wchar_t* folder;
    std::optional<std::vector<std::string>> parts;
};

TEST(UpdateFolderNames, StayBelowTheUpdateFolder)
{
    using Parts = std::vector<std::string>;
    const std::vector<PathCase> cases = {
        {L"daten", Parts{"daten"}},
        {L"daten\\laender", Parts{"daten", "laender"}},
        {L"./daten//x/", Parts{"daten", "x"}},
        {L"", Parts{}},
        {L"Übersicht", Parts{"Übersicht"}},
        {L"..", std::nullopt},
        {L"daten/../../x", std::nullopt},
        {L"..\\x", std::nullopt},
        {L"/etc", std::nullopt},
        {L"\\\\server\\share", std::nullopt},
        {L"C:\\Programme", std::nullopt},
        {L"c:x", std::nullopt},
        {L"a\nb", std::nullopt},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(CUpdateFolder::SafeRelativePath(c.folder), c.parts) << CString(c.folder).GetLength();

    EXPECT_EQ(CUpdateFolder::SafeFileName(L"laender.xml"), std::optional<std::string>("laender.xml"));
    for (const wchar_t* name : {L"", L".", L"..", L"a/b", L"a\\b", L"/x", L"../x"})
        EXPECT_FALSE(CUpdateFolder::SafeFileName(name).has_value()) << CString(name).GetLength();
}

class UpdateFolderTest : public ::testing::Test
{
protected:
    fs::path Root() const { return m_home.Root() / "program" / "update"; }
    fs::path Outside() const { return m_home.Root() / "outside"; }

    vel::test::TempHome m_home;
};

TEST_F(UpdateFolderTest, NewFileAppearsOnlyWhenCommitted)
{
    CUpdateFolder folder(Root());
    ASSERT_TRUE(folder.Open());
    WriteFileBytes(Root() / "a.txt", "old");
    {
        const CUpdateFolder::CFolder root = folder.OpenFolder({}, false);
        const auto file = folder.CreateFile(root, "a.txt");
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Write("new", 3));
    }  // dropped
    EXPECT_EQ(ReadFileBytes(Root() / "a.txt"), "old");
    EXPECT_FALSE(fs::exists(Root() / "a.txt.part"));

    const CUpdateFolder::CFolder sub = folder.OpenFolder({"daten", "laender"}, true);
    const auto file = folder.CreateFile(sub, "b.xml");
    ASSERT_TRUE(file && file->Write("<x/>", 4) && file->Commit(0644));
    EXPECT_EQ(ReadFileBytes(Root() / "daten" / "laender" / "b.xml"), "<x/>");
    struct stat info
    { };
    ASSERT_EQ(::stat((Root() / "daten" / "laender" / "b.xml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(UpdateFolderTest, SymbolicLinksInsideDoNotLeadOutside)
{
    CUpdateFolder folder(Root());
    ASSERT_TRUE(folder.Open());
    fs::create_directories(Outside());
    fs::create_directory_symlink(Outside(), Root() / "daten");
    EXPECT_FALSE(folder.OpenFolder({"daten"}, true).IsOpen());
    EXPECT_FALSE(folder.OpenFolder({"daten", "x"}, true).IsOpen());

    // A link in place of the file name is replaced, not written through.
    fs::create_symlink(Outside() / "victim.txt", Root() / "c.txt");
    const auto file = folder.CreateFile(folder.OpenFolder({}, false), "c.txt");
    ASSERT_TRUE(file && file->Write("x", 1) && file->Commit(0644));
    EXPECT_FALSE(fs::exists(Outside() / "victim.txt"));
    EXPECT_FALSE(fs::is_symlink(Root() / "c.txt"));
    EXPECT_TRUE(fs::is_empty(Outside()));
}

TEST_F(UpdateFolderTest, FolderMoveTakesOnlyRegularFilesIntoTheSubFolder)
{
    CUpdateFolder folder(Root());
    ASSERT_TRUE(folder.Open());
    fs::create_directories(Root() / "bilder" / "innen");
    fs::create_directories(Outside());
    WriteFileBytes(Root() / "bilder" / "a.png", "a");
    WriteFileBytes(Root() / "bilder" / "innen" / "b.png", "b");
    WriteFileBytes(Outside() / "secret", "s");
    fs::create_symlink(Outside() / "secret", Root() / "bilder" / "link");
    fs::create_directories(Root() / "bilder" / "archiv");
    WriteFileBytes(Root() / "bilder" / "archiv" / "a.png", "older");

    std::vector<CString> lines;
    EXPECT_TRUE(
        folder.MoveFilesIntoSubFolder({"bilder"}, "archiv", [&](const CString& line) { lines.push_back(line); }));
    EXPECT_EQ(ReadFileBytes(Root() / "bilder" / "archiv" / "a.png"), "a");
    EXPECT_FALSE(fs::exists(Root() / "bilder" / "a.png"));
    EXPECT_TRUE(fs::exists(Root() / "bilder" / "innen" / "b.png"));
    EXPECT_TRUE(fs::is_symlink(Root() / "bilder" / "link"));
    EXPECT_EQ(ReadFileBytes(Outside() / "secret"), "s");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], CString(L"Kopiere: bilder/a.png => bilder/archiv/a.png"));
    EXPECT_EQ(lines[1], CString(L"bilder/a.png => wurde gelöscht"));
}

}  // namespace
