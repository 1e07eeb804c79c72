// The starter's protocol key "KLVelmo:": its desktop entry and its line in mimeapps.list, beside
// velmain's own "velmora:" registration.
#include "starter/ProtocolKey.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "net/UrlProtocolRegistration.h"
#include "support/TempHome.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using vel::test::StarterFolder;

namespace {

// Gives 0 when the file cannot be read by stat. A file written anew and renamed over the path gets
// another inode, so an unchanged number shows that no such replacement took place.
ino_t Inode(const fs::path& path)
{
    struct stat info
    { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class StarterProtocolKeyTest : public ::testing::Test
{
protected:
    CProtocolKey::SLocations Locations(const fs::path& starter) const
    {
        // The members are filled by position: starter, folder for the desktop entry,
        // mimeapps.list, and the list of system folders searched for a package's entry. All but
        // the starter path lie under m_home, so a test does not touch the registration of the user
        // who runs it.
        return {starter, m_home.DataHome() / "applications", MimeApps(), {SystemApplications()}};
    }
    fs::path DesktopFile() const { return m_home.DataHome() / "applications" / "klvelmo-protocol.desktop"; }
    fs::path MimeApps() const { return m_home.ConfigHome() / "mimeapps.list"; }
    fs::path SystemApplications() const { return m_home.Root() / "system" / "applications"; }

    vel::test::TempHome m_home;
};

}  // namespace

TEST_F(StarterProtocolKeyTest, FreshHomeGetsTheKeyOnceAndLaterStartsWriteNothing)
{
    const CProtocolKey key(Locations("/opt/velmora/velmora"));
    ASSERT_TRUE(key.Register());

    EXPECT_EQ(StarterFolder::Read(DesktopFile()),
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=KLVelmo\n"
        "Comment=URL:KLVelmo Protocol\n"
        "Exec=\"/opt/velmora/velmora\" %u\n"
        "Icon=de.korvell.Velmora\n"
        "Terminal=false\n"
        "NoDisplay=true\n"
        "MimeType=x-scheme-handler/klvelmo;\n");
    EXPECT_EQ(StarterFolder::Read(MimeApps()),
        "[Default Applications]\nx-scheme-handler/klvelmo=klvelmo-protocol.desktop;\n");

    // Taken after the first Register() and compared after a second one with the same key. Content
    // alone could not show this, because rewriting the same text would look equal.
    const ino_t desktopInode = Inode(DesktopFile());
    const ino_t mimeInode = Inode(MimeApps());
    ASSERT_TRUE(key.Register());
    EXPECT_EQ(Inode(DesktopFile()), desktopInode);
    EXPECT_EQ(Inode(MimeApps()), mimeInode);
}

TEST_F(StarterProtocolKeyTest, MovedStarterTakesTheKeyOverKeepingThePreviousEntry)
{
    ASSERT_TRUE(CProtocolKey(Locations("/opt/old/velmora")).Register());
    // Same desktop file, other starter path. The quotes in the folder name also test the escaping:
    // each " in the path appears in the file as two backslashes and a quote, one backslash from
    // quoting the Exec argument and its double from the escaping of string values in desktop
    // files.
    ASSERT_TRUE(CProtocolKey(Locations("/opt/new \"place\"/velmora")).Register());
    EXPECT_NE(StarterFolder::Read(DesktopFile())->find("\nExec=\"/opt/new \\\\\"place\\\\\"/velmora\" %u\n"),
        std::string::npos);
    // The entry that was replaced is kept beside the new one, still with the old starter's path.
    EXPECT_NE(StarterFolder::Read(DesktopFile().string() + ".bak")->find("\nExec=\"/opt/old/velmora\" %u\n"),
        std::string::npos);
}

TEST_F(StarterProtocolKeyTest, VelmainsSchemeAndTheUsersChoicesStay)
{
    // The user's file already gives klvelmo to another program. That line is the one the starter
    // may change; the two text/html lines and the other group must come through as they are.
    StarterFolder::Write(MimeApps(),
        "[Added Associations]\ntext/html=firefox.desktop;\n\n"
        "[Default Applications]\ntext/html=firefox.desktop;\n"
        "x-scheme-handler/klvelmo=elsewhere.desktop;\n",
        0644);
    ASSERT_TRUE(
        CUrlProtocolRegistration({"/opt/velmora/velmain", m_home.DataHome() / "applications", MimeApps(), {}})
            .Register());
    ASSERT_TRUE(CProtocolKey(Locations("/opt/velmora/velmora")).Register());

    // The two registrations edit the same file differently. velmora had no line, so one is
    // inserted right below the group's header; klvelmo had one, so its value is exchanged where it
    // stands, at the end. A second klvelmo line, or a lost velmora line, would fail the
    // comparison.
    EXPECT_EQ(StarterFolder::Read(MimeApps()),
        "[Added Associations]\ntext/html=firefox.desktop;\n\n"
        "[Default Applications]\n"
        "x-scheme-handler/velmora=velmora-protocol.desktop;\n"
        "text/html=firefox.desktop;\n"
        "x-scheme-handler/klvelmo=klvelmo-protocol.desktop;\n");
    EXPECT_TRUE(fs::exists(m_home.DataHome() / "applications" / "velmora-protocol.desktop"));
}

TEST_F(StarterProtocolKeyTest, WhenThePackagesEntryTakesTheSchemeTheStarterWritesNoneAndTakesItsOwnBack)
{
    // Registers first without a package entry, so that the second call has a desktop file and a
    // mimeapps line of its own to take back.
    ASSERT_TRUE(CProtocolKey(Locations("/opt/velmora/velmora")).Register());
    StarterFolder::Write(SystemApplications() / "de.korvell.Velmora.desktop",
        "[Desktop Entry]\nExec=velmora %u\nMimeType=x-scheme-handler/velmora;x-scheme-handler/klvelmo;\n", 0644);

    ASSERT_TRUE(CProtocolKey(Locations("/usr/bin/velmora")).Register());
    EXPECT_FALSE(fs::exists(DesktopFile()));
    // Only the starter's line goes. The group header stays, and the file itself is not deleted.
    EXPECT_EQ(StarterFolder::Read(MimeApps()), "[Default Applications]\n");
}

TEST_F(StarterProtocolKeyTest, StarterPathThatAnExecLineCannotHoldWritesNothing)
{
    // A line break would end the Exec line early, the byte 0xFF cannot occur in UTF-8, and an
    // empty path names no program. The check for files comes after all three, so a leftover of any
    // of them is found.
    for (const char* starter : {"/opt/velmora\n/velmora", "/opt/\xff/velmora", ""})
        EXPECT_FALSE(CProtocolKey(Locations(starter)).Register()) << starter;
    EXPECT_TRUE(m_home.FilesInHome().empty());
}
