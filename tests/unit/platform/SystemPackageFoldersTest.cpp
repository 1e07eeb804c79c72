#include "platform/SystemPackageFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/KnownFolders.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using vel::test::TempHome;

namespace {

// A dpkg-query first on PATH that knows exactly one folder, as dpkg knows the folders of an
// installed package outside /usr (an /opt install, say).
class FakeDpkg
{
public:
    FakeDpkg(const fs::path& bin, const fs::path& packagedFolder) : m_oldPath(std::getenv("PATH"))
    {
        fs::create_directories(bin);
        const fs::path script = bin / "dpkg-query";
        std::ofstream(script) << "#!/bin/sh\n[ \"$1\" = -S ] && [ \"$2\" = '" << packagedFolder.string()
                              << "' ] && { echo \"velmora: $2\"; exit 0; }\nexit 1\n";
        fs::permissions(script, fs::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeDpkg() { setenv("PATH", m_oldPath.c_str(), 1); }

private:
    std::string m_oldPath;
};

TEST(SystemPackageFoldersTest, UsrAndWhatDpkgListsArePackageFoldersAndTakeNoFilesEvenFromRoot)
{
    TempHome home;
    const fs::path packaged = home.Root() / "opt" / "velmora";
    const fs::path ownBuild = home.Root() / "build" / "bin";
    fs::create_directories(packaged);
    fs::create_directories(ownBuild);
    FakeDpkg dpkg(home.Root() / "fake-bin", packaged);

    struct Case
    {
        fs::path folder;
        bool packageFolder;
    } cases[] = {
        {"/usr/bin", true},
        {"/usr/lib/velmora/", true},
        {"/usr/local/bin/../lib", true},
        {"/usrlocal", false},
        {packaged, true},
        {packaged / "", true},
        {ownBuild, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnownFolders::IsSystemPackageFolder(c.folder), c.packageFolder) << c.folder;
        if (c.packageFolder) {
            EXPECT_FALSE(KnownFolders::ProgramFolderTakesFiles(c.folder)) << c.folder;
        }
    }
    EXPECT_TRUE(KnownFolders::ProgramFolderTakesFiles(ownBuild));
    // root's write probe would pass in both: the files go to the state folder all the same, and
    // no probe is left in the package's folder.
    EXPECT_EQ(KnownFolders::BesideProgramFolder(packaged), home.StateHome() / "Velmora");
    EXPECT_EQ(KnownFolders::BesideProgramFolder("/usr/bin"), home.StateHome() / "Velmora");
    EXPECT_TRUE(fs::is_empty(packaged));
}

}  // namespace
