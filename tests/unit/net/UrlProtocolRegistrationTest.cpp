/*
 * Checks how a program is entered as the desktop's handler for the velmora scheme and how that
 * entry is withdrawn again. Register writes a desktop entry that holds the program path and names
 * that entry as the default in mimeapps.list; IsRegistered tells whether this is in place for the
 * given program. The fixture keeps these files under a temporary home, and the tests compare what
 * is left there. The last test goes the whole way: it registers a script, lets a child process
 * open a URL through GIO and reads what the script wrote down.
 */
#include "net/UrlProtocolRegistration.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ReadFileBytes;
using vel::test::WriteFileBytes;

namespace {

// A changed inode number shows that a new file took the place of the old one, which equal contents
// would not reveal. A path that cannot be read gives 0.
ino_t Inode(const fs::path& path)
{
    struct stat info
    { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class UrlProtocolRegistrationTest : public ::testing::Test
{
protected:
    // The values stand in the order of the SLocations members: the program, the user's
    // applications folder, the user's mimeapps.list and the list of system application folders.
    // Apart from the program they lie under m_home, so the settings of the account that runs the
    // tests stay untouched.
    CUrlProtocolRegistration::SLocations Locations(const fs::path& program) const
    {
        return {program, m_home.DataHome() / "applications", m_home.ConfigHome() / "mimeapps.list",
            {m_home.Root() / "system" / "applications"}};
    }
    fs::path DesktopFile() const { return m_home.DataHome() / "applications" / "velmora-protocol.desktop"; }
    fs::path MimeApps() const { return m_home.ConfigHome() / "mimeapps.list"; }

    // GoogleTest builds a new fixture for each test, so each one starts with a home of its own.
    vel::test::TempHome m_home;
};

TEST_F(UrlProtocolRegistrationTest, FreshHomeIsRegisteredOnceAndThenLeftAlone)
{
    const CUrlProtocolRegistration registration(Locations("/opt/velmora/velmain"));
    EXPECT_FALSE(registration.IsRegistered());
    ASSERT_TRUE(registration.Register());
    EXPECT_TRUE(registration.IsRegistered());

    const std::string entry = ReadFileBytes(DesktopFile());
    // The line breaks in the search text make it match the whole line, not just a part of it.
    EXPECT_NE(entry.find("\nExec=\"/opt/velmora/velmain\" %u\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/velmora;\n"), std::string::npos) << entry;
    EXPECT_EQ(
        ReadFileBytes(MimeApps()), "[Default Applications]\nx-scheme-handler/velmora=velmora-protocol.desktop;\n");

    // The next start finds everything in place and writes nothing.
    const ino_t desktopInode = Inode(DesktopFile());
    const ino_t mimeInode = Inode(MimeApps());
    ASSERT_TRUE(registration.Register());
    EXPECT_EQ(Inode(DesktopFile()), desktopInode);
    EXPECT_EQ(Inode(MimeApps()), mimeInode);
    // No backup appears, because the first call had no earlier file to keep and the second one
    // wrote nothing.
    EXPECT_FALSE(fs::exists(DesktopFile().string() + ".bak"));
}

TEST_F(UrlProtocolRegistrationTest, MovedProgramRegistersAgainWithItsNewPath)
{
    ASSERT_TRUE(CUrlProtocolRegistration(Locations("/opt/old/velmain")).Register());
    const CUrlProtocolRegistration moved(Locations("/opt/new place/velmain"));
    // The desktop entry is there but still names the old path, and that alone makes the moved
    // program count as not registered.
    EXPECT_FALSE(moved.IsRegistered());
    ASSERT_TRUE(moved.Register());
    EXPECT_TRUE(moved.IsRegistered());
    EXPECT_NE(ReadFileBytes(DesktopFile()).find("Exec=\"/opt/new place/velmain\" %u"), std::string::npos);
    // The replaced entry remains beside the new one as a .bak file with the old path.
    EXPECT_NE(ReadFileBytes(DesktopFile().string() + ".bak").find("Exec=\"/opt/old/velmain\" %u"), std::string::npos);
}

TEST_F(UrlProtocolRegistrationTest, OtherChoicesInMimeAppsListAreKept)
{
    const std::string before = "# the user's own\n"
                               "[Added Associations]\n"
                               "text/html=firefox.desktop;\n"
                               "\n"
                               "[Default Applications]\n"
                               "text/html=firefox.desktop;\n"
                               "x-scheme-handler/velmora=elsewhere.desktop;velmora-protocol.desktop;\n"
                               "x-scheme-handler/mailto=thunderbird.desktop;\n";
    WriteFileBytes(MimeApps(), before);
    const CUrlProtocolRegistration registration(Locations("/opt/velmora/velmain"));
    EXPECT_FALSE(registration.IsRegistered());
    ASSERT_TRUE(registration.Register());

    std::string expected = before;
    // Only the value of the scheme's own line may change. The comment, the blank line, the other
    // group and the neighbouring choices must come through byte for byte.
    expected.replace(expected.find("elsewhere.desktop;velmora-protocol.desktop;"),
        std::string("elsewhere.desktop;velmora-protocol.desktop;").size(), "velmora-protocol.desktop;");
    EXPECT_EQ(ReadFileBytes(MimeApps()), expected);
    EXPECT_EQ(ReadFileBytes(MimeApps().string() + ".bak"), before);
}

TEST_F(UrlProtocolRegistrationTest, MissingDefaultGroupIsAddedAfterTheRest)
{
    // The text has no line break at its end, so Register must finish that line before it adds a
    // blank line and the new group. Otherwise the group header would run into the gedit entry.
    WriteFileBytes(MimeApps(), "[Added Associations]\ntext/plain=gedit.desktop;");
    ASSERT_TRUE(CUrlProtocolRegistration(Locations("/opt/velmora/velmain")).Register());
    EXPECT_EQ(ReadFileBytes(MimeApps()),
        "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
        "x-scheme-handler/velmora=velmora-protocol.desktop;\n");
}

TEST_F(UrlProtocolRegistrationTest, ProgramPathThatAnExecLineCannotHoldIsNotRegistered)
{
    // A line break would end the Exec line early, the byte 0xFF cannot occur in UTF-8, and an
    // empty path names no program.
    for (const char* program : {"/opt/velmora\n/velmain", "/opt/\xff/velmain", ""}) {
        const CUrlProtocolRegistration registration(Locations(program));
        EXPECT_FALSE(registration.Register());
        EXPECT_FALSE(registration.IsRegistered());
    }
    // The refusal has to come before the first write, so that no half of a registration is left
    // behind.
    EXPECT_TRUE(m_home.FilesInHome().empty());
}

TEST_F(UrlProtocolRegistrationTest, TheSystemsEntryTakesTheSchemeAndTheUsersOwnIsTakenBack)
{
    // An earlier start wrote the user's entry; then the package's entry was installed.
    const CUrlProtocolRegistration registration(Locations("/opt/velmora/velmain"));
    ASSERT_TRUE(registration.Register());
    EXPECT_NE(ReadFileBytes(DesktopFile()).find("\nIcon=de.korvell.Velmora\n"), std::string::npos);
    EXPECT_TRUE(registration.SystemHandler().empty());
    const fs::path systemApplications = m_home.Root() / "system" / "applications";
    // SystemHandler has to look into the entries: this one is visible but lists another type, and
    // the next lists the scheme but is hidden.
    WriteFileBytes(systemApplications / "other.desktop", "[Desktop Entry]\nMimeType=text/plain;\n");
    WriteFileBytes(
        systemApplications / "hidden.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/velmora;\nHidden=true\n");
    EXPECT_TRUE(registration.SystemHandler().empty()) << "a hidden entry handles nothing";
    // The scheme stands second in the list and in mixed case, so the search must go through the
    // whole MimeType value and ignore case.
    WriteFileBytes(systemApplications / "de.korvell.Velmora.desktop",
        "[Desktop Entry]\nType=Application\nExec=velmora "
        "%u\nMimeType=x-scheme-handler/klvelmo;X-Scheme-Handler/Velmora;\n");
    EXPECT_EQ(registration.SystemHandler(), systemApplications / "de.korvell.Velmora.desktop");

    // The second line of another type shows that withdrawing takes out just the scheme's line and
    // keeps the group.
    WriteFileBytes(MimeApps(),
        "[Default Applications]\ntext/html=firefox.desktop;\n"
        "x-scheme-handler/velmora=velmora-protocol.desktop;\n");
    ASSERT_TRUE(registration.WithdrawUserEntries());
    EXPECT_FALSE(fs::exists(DesktopFile()));
    EXPECT_EQ(ReadFileBytes(MimeApps()), "[Default Applications]\ntext/html=firefox.desktop;\n");

    // Another program's choice of the scheme is the user's and stays.
    WriteFileBytes(MimeApps(), "[Default Applications]\nx-scheme-handler/velmora=elsewhere.desktop;\n");
    // The desktop entry is already gone by now, and withdrawing still succeeds.
    ASSERT_TRUE(registration.WithdrawUserEntries());
    EXPECT_EQ(ReadFileBytes(MimeApps()), "[Default Applications]\nx-scheme-handler/velmora=elsewhere.desktop;\n");
}

TEST(UrlProtocolExecQuoting, EscapesForQuotingAndForTheStringValue)
{
    // Two layers apply. Quoting puts a backslash before a double quote, dollar sign, backtick or
    // backslash, then the string value doubles each backslash. So the one backslash in a\b becomes
    // two and then four, while $ ends up behind two. A percent sign is doubled because a single
    // one starts a field code such as %u.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/velmora/velmain", "\"/opt/velmora/velmain\""},
        {"/opt/my apps/velmain", "\"/opt/my apps/velmain\""},
        {"/opt/\"q\"/v", "\"/opt/\\\\\"q\\\\\"/v\""},
        {"/opt/$HOME/`x`", "\"/opt/\\\\$HOME/\\\\`x\\\\`\""},
        {"/opt/a\\b", "\"/opt/a\\\\\\\\b\""},
        {"/opt/100%/v", "\"/opt/100%%/v\""},
        {"/opt/Übersicht/v", "\"/opt/Übersicht/v\""},
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(CUrlProtocolRegistration::QuoteExecArgument(path), quoted) << path;
}

}  // namespace

// A fresh process (GLib reads the XDG variables once) opens a URL of the scheme through GIO,
// as a desktop does when a link is clicked.
VEL_TEST_CHILD_MODE(OpenUrlThroughGio)
{
    // The exit code tells the parent how far it got: 1 means no handler was found, 2 that the
    // launch failed, 0 that it was started.
    GAppInfo* handler = g_app_info_get_default_for_type("x-scheme-handler/velmora", FALSE);
    if (handler == nullptr)
        return 1;
    std::cout << "id=" << g_app_info_get_id(handler) << std::endl;
    // GList holds non-const pointers, hence the cast. The list only borrows the string from
    // arguments, so g_list_free later releases the nodes and not the text.
    GList* uris = g_list_append(nullptr, const_cast<char*>(arguments.at(0).c_str()));
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_uris(handler, uris, nullptr, &error);
    if (error != nullptr) {
        std::cout << "error=" << error->message << std::endl;
        g_error_free(error);
    }
    g_list_free(uris);
    g_object_unref(handler);
    return launched ? 0 : 2;
}

namespace {

TEST_F(UrlProtocolRegistrationTest, ClickedLinkStartsTheProgramWithTheUrlEvenWithAnAwkwardPath)
{
    // The folder name holds a space and each of the characters that quoting puts a backslash
    // before, so a mistake in either layer would lead to a wrong path.
    const fs::path program = m_home.Root() / "my \"apps\" $x `y` \\z" / "velmain";
    const fs::path launched = m_home.Root() / "launched.txt";
    // The script records its own path and its first argument on separate lines, which shows both
    // what was started and what it was given.
    WriteFileBytes(program, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$1\" > '" + launched.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(CUrlProtocolRegistration(Locations(program)).Register());

    // The blank and the bars must arrive unchanged within one single argument.
    const std::string url = "velmora://webstart_useuser|AG|x|1|F4=a b";
    // XDG_DATA_DIRS points into the temporary home, so handlers installed on the machine are not
    // found through it.
    vel::test::ChildProcess gio = vel::test::StartChildMode("OpenUrlThroughGio", {url},
        {.environment = {{"XDG_DATA_DIRS", m_home.Root().string()}}, .captureStdout = true});
    const std::string output = gio.ReadStdoutToEnd(30s);
    ASSERT_EQ(gio.Wait(30s), 0) << output;
    EXPECT_NE(output.find("id=velmora-protocol.desktop\n"), std::string::npos) << output;

    // GIO returns once the program is started and does not wait for it to finish, so the file may
    // appear after the child has ended.
    vel::test::PollUntil([&] { return !ReadFileBytes(launched).empty(); }, 10s);
    EXPECT_EQ(ReadFileBytes(launched), program.string() + "\n" + url + "\n");
}

}  // namespace
