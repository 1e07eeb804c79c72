// The starter's pass: protocol key, log, update, and the start of velmain with the link
// rewritten; message boxes only where the installation is broken.
#include "starter/StarterApp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "application/StartupServices.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using vel::test::StarterFolder;
using namespace std::chrono_literals;

namespace {

const std::string kOld = StarterFolder::Script("old");
const std::string kNew = StarterFolder::Script("new");

class StarterAppTest : public ::testing::Test
{
protected:
    // Builds a new CStarterApp for each call, as a separate start of the starter would. The
    // program folder is the test's own, while the protocol locations are the defaults for this
    // starter file; the first test below finds the entry in m_home, so they follow the temporary
    // home.
    int Run(const std::vector<std::string>& arguments)
    {
        CStarterApp::SLocations locations;
        locations.starterFile = m_folder.Folder() / "velmora";
        locations.install = m_folder.Locations();
        locations.protocol = CProtocolKey::DefaultLocations(locations.starterFile);
        SStarterSettings settings;
        settings.hotline = L"+49 30 123456";
        settings.downloadPage = L"https://download.example/velmora";
        // Boxes are collected as UTF-8 instead of being shown, so a test does not wait for a click
        // and an empty m_boxes means the user would have seen none.
        settings.showMessage = [this](const CString& text) { m_boxes.push_back(WideToUtf8(text.Std())); };
        return CStarterApp(locations, settings).Run(arguments);
    }

    std::string Log() const
    {
        // A log that does not exist reads as empty text, so a missing log fails as a missing
        // entry.
        return StarterFolder::Read(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log").value_or("");
    }

    // The texts appear in the log in this order.
    void ExpectLogInOrder(const std::vector<std::string>& texts) const
    {
        const std::string log = Log();
        // The search goes on behind the last hit. For the texts "a", "b" the log "b a" fails,
        // since no "b" follows the "a", and a text listed twice must occur twice.
        std::size_t at = 0;
        for (const std::string& text : texts) {
            const std::size_t found = log.find(text, at);
            ASSERT_NE(found, std::string::npos) << "missing in order: " << text << "\n" << log;
            at = found + text.size();
        }
    }

    vel::test::TempHome m_home;
    // Must stay declared after m_home, whose root it uses: members are initialised in the order of
    // their declaration.
    StarterFolder m_folder{m_home.Root() / "program"};
    std::vector<std::string> m_boxes;
};

}  // namespace

TEST(StarterPrefixRewrite, OnlyTheFourSpellingsBecomeVelmainsScheme)
{
    // The spellings that count are KLVelmo, klvelmo, klVelmo and KLVELMO, each only when "://"
    // follows. They are replaced wherever they occur in the line, not just at its start, so a link
    // nested in a parameter changes too. Other mixtures of case stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"KLVelmo://webstart|AG|x", "velmora://webstart|AG|x"},
        {"klvelmo://a", "velmora://a"},
        {"klVelmo://a", "velmora://a"},
        {"KLVELMO://a", "velmora://a"},
        {"Klvelmo://a", "Klvelmo://a"},
        {"kLVELMO://a", "kLVELMO://a"},
        {"KLVelmo:a", "KLVelmo:a"},
        {"velmora://a", "velmora://a"},
        {"x KLVelmo://a?back=klvelmo://b", "x velmora://a?back=velmora://b"},
        {"KLVelmo://KLVelmo://", "velmora://velmora://"},
        {"", ""},
    };
    for (const auto& [line, rewritten] : cases)
        EXPECT_EQ(CStarterApp::RewriteProtocolPrefix(line), rewritten) << line;
}

TEST(StarterFileErrors, ErrorNumbersGetTheTextOfTheirCause)
{
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"No error occurred."},
        {ENOENT, L"The file could not be located."},
        {ENOTDIR, L"All or part of the path is invalid."},
        {EMFILE, L"The permitted number of open files was exceeded."},
        {EACCES, L"The file could not be accessed."},
        {EROFS, L"The file could not be accessed."},
        {EIO, L"There was a hardware error."},
        {ETXTBSY, L"SHARE.EXE was not loaded, or a shared region was locked."},
        {ENOSPC, L"The disk is full."},
        {ENOEXEC, L"An unspecified error occurred."},
    };
    // Goes through both steps, from error number to cause and from cause to text. Several numbers
    // may share a cause, as EACCES and EROFS do, and one without its own, as ENOEXEC, ends at the
    // unspecified error. The CString wrappers make the comparison one of text.
    for (const auto& [errorNumber, text] : cases) {
        EXPECT_EQ(
            CString(CStarterApp::GetFileExceptionText(CStarterApp::GetFileExceptionCause(errorNumber))), CString(text))
            << errorNumber;
    }
    // 14 is the last cause with a text. The number behind it and a negative one give an empty
    // text, so a caller may pass them.
    EXPECT_EQ(CString(CStarterApp::GetFileExceptionText(14)), CString(L"The end of file was reached."));
    EXPECT_EQ(CString(CStarterApp::GetFileExceptionText(15)), CString(L""));
    EXPECT_EQ(CString(CStarterApp::GetFileExceptionText(-1)), CString(L""));
}

TEST_F(StarterAppTest, StartsVelmainInItsFolderWithTheLinkInVelmainsScheme)
{
    StarterFolder::Write(m_folder.Program(), kOld);

    // The second argument contains a space and must arrive as one argument; split up, it would add
    // a line to the record.
    EXPECT_EQ(Run({"KLVelmo://webstart_useuser|AG|x", "second word"}), 0);

    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("old", {"velmora://webstart_useuser|AG|x", "second word"}));
    EXPECT_TRUE(m_boxes.empty());
    ExpectLogInOrder({"=================[ Velmora start - ", "isOK.txt wurde nicht gefunden, es liegt kein Update vor",
        "Application wird gestartet..."});
    EXPECT_TRUE(fs::exists(m_home.DataHome() / "applications" / "klvelmo-protocol.desktop"));
}

TEST_F(StarterAppTest, EmptyCommandLineStartsVelmainWithoutArguments)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    EXPECT_EQ(Run({}), 0);
    // The record is just the name and the folder. An empty argument passed on by mistake would
    // show as an extra blank line.
    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("old"));
}

TEST_F(StarterAppTest, PendingUpdateIsInstalledBeforeTheStart)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);

    EXPECT_EQ(Run({"KLVelmo://x"}), 0);

    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("new", {"velmora://x"}));
    EXPECT_TRUE(m_boxes.empty());
    // The order is the point here: the new program is checked before the old one is backed up, and
    // the control file goes only after the exchange, so a start that stops in between still finds
    // the update pending.
    ExpectLogInOrder(
        {"Steuerdatei für Update gefunden", "Neue velmain geprüft", "Alte velmain als velmain.bak gesichert",
            "Application ausgetauscht", "Steuerdatei gelöscht", "Application wird gestartet..."});
}

TEST_F(StarterAppTest, MissingVelmainStopsTheStartWithTheHotlineBox)
{
    // The agent's language, as velmain keeps it.
    const fs::path profile = CProfile::FileFor(CStartupServices::ChooseCompany().Std());
    fs::create_directories(profile.parent_path());
    // Written before Run() because the language of the box comes from this profile, and the whole
    // German text is compared below. Neither velmain nor a backup exists, so there is nothing to
    // start or restore.
    CProfile(profile).WriteString(L"Initialisierung", L"Sprache", L"LANG_GERMAN");

    EXPECT_EQ(Run({"KLVelmo://x"}), 1);

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0],
        "Fehler:\nVelmora kann nicht mehr gestartet werden.\nBitte wenden Sie sich an unsere Hotline +49 30 123456 "
        "(€ 0,14 / min) oder\nladen Sie sich das aktuelle Updatepacket unter https://download.example/velmora "
        "herunter.");
    ExpectLogInOrder({"velmain ist nicht mehr vorhanden!!!!"});
    // The entry for the start is absent, so the pass ended before trying it; the return value 1
    // says the same to the caller.
    EXPECT_EQ(Log().find("Application wird gestartet..."), std::string::npos);
}

TEST_F(StarterAppTest, UpdateWithoutItsProgramShowsTheUpdateBoxAndStartsTheOldProgram)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    // Leaves the control file announcing a program that is not there.
    fs::remove(m_folder.Staged());

    EXPECT_EQ(Run({}), 0);

    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("old"));
    ASSERT_EQ(m_boxes.size(), 1u);
    // Only the hotline and the address are looked for, so the check does not depend on the box's
    // language.
    EXPECT_NE(m_boxes[0].find("+49 30 123456"), std::string::npos) << m_boxes[0];
    EXPECT_NE(m_boxes[0].find("https://download.example/velmora"), std::string::npos) << m_boxes[0];
    ExpectLogInOrder({"Steuerdatei für Update gefunden",
        "Application konnte nicht ausgetauscht werden. Fehler: The file could not be located.",
        "Application wird gestartet..."});
    // The control file is gone although nothing was installed. Otherwise each later start would
    // fail in the same way and show the box again.
    EXPECT_FALSE(StarterFolder::Exists(m_folder.ControlFile()));
}

TEST_F(StarterAppTest, OldProgramThatCannotBeReplacedShowsTheRightsBoxAndStarts)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    // Makes velmain.bak a folder with a file in it, which cannot be removed like a file. This
    // blocks the backup without relying on access rights, which would not stop a test run as root.
    StarterFolder::Write(m_folder.Backup() / "in-the-way", "x");

    EXPECT_EQ(Run({}), 0);

    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("old"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("+49 30 123456"), std::string::npos) << m_boxes[0];
    ExpectLogInOrder({"Die alte Application konnte nicht ersetzt werden", "Application wird gestartet..."});
}

TEST_F(StarterAppTest, RunningVelmainDoesNotStopTheLink)
{
    // A real program, because a running script would be seen as its interpreter. The second start
    // also runs sleep, which cannot read the link as a time and ends; no "ran.txt" is written, so
    // the test goes by the return value and the log.
    fs::copy_file("/bin/sleep", m_folder.Program());
    m_folder.StageUpdate(kNew);
    vel::test::ChildProcess velmain(m_folder.Program(), {.arguments = {"60"}});

    // The start goes on to velmain, which hands the link to the running one.
    EXPECT_EQ(Run({"KLVelmo://x"}), 0);

    EXPECT_TRUE(m_boxes.empty());
    ExpectLogInOrder(
        {"velmain läuft noch; das Update wird beim nächsten Start installiert", "Application wird gestartet..."});
    // The update is put off, not dropped: a start after velmain has ended still finds it.
    EXPECT_TRUE(StarterFolder::Exists(m_folder.ControlFile()));
    velmain.Stop(1s);
}
