// Installing the downloaded program: the old one is replaced only by a new one that is checked
// in place, is kept as the backup, and comes back whenever the new one cannot be put in place.
#include "starter/UpdateInstaller.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using EOutcome = CUpdateInstaller::EOutcome;
using vel::test::StarterFolder;
using namespace std::chrono_literals;

namespace {

const std::string kOld = StarterFolder::Script("old");
const std::string kNew = StarterFolder::Script("new");

// Only the nine permission bits. A missing file gives 0, which matches none of the rights expected
// below.
unsigned ModeOf(const fs::path& file)
{
    struct stat info
    { };
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

class StarterUpdateInstallerTest : public ::testing::Test
{
protected:
    // Each call is one start of the starter, with a new installer on the same folder. The options
    // come by value, so a test can bring a stepHook while the log is always directed to m_log; the
    // error number passed with an entry is dropped.
    CUpdateInstaller::SResult Install(CUpdateInstaller::Options options = {})
    {
        options.log = [this](const CString& text, int) { m_log.push_back(text); };
        return CUpdateInstaller(m_folder.Locations(), options).Run();
    }

    // The state after a finished install: the new program in place, the old one kept, nothing
    // of the update left.
    void ExpectInstalled() const
    {
        EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kNew);
        EXPECT_EQ(StarterFolder::Read(m_folder.Backup()), kOld);
        EXPECT_FALSE(StarterFolder::Exists(m_folder.NewProgram()));
        EXPECT_FALSE(StarterFolder::Exists(m_folder.ControlFile()));
        EXPECT_FALSE(StarterFolder::Exists(m_folder.Staged()));
    }

    // The old program untouched, nothing half-done beside it.
    void ExpectOldProgramOnly() const
    {
        // Says nothing of the control file or the backup, because these depend on the outcome: a
        // refused update loses its control file, a failed one keeps it. The tests check them
        // themselves.
        EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kOld);
        EXPECT_FALSE(StarterFolder::Exists(m_folder.NewProgram()));
    }

    vel::test::TempHome m_home;
    StarterFolder m_folder{m_home.Root() / "program"};
    std::vector<CString> m_log;
};

}  // namespace

TEST_F(StarterUpdateInstallerTest, WithoutControlFileNothingIsTouched)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    // The staged program is complete but has no control file, so it does not count as an update.
    // It stays because it differs from the program in place; compare the test for a staged file
    // left behind.
    StarterFolder::Write(m_folder.Staged(), kNew);

    EXPECT_EQ(Install().outcome, EOutcome::NoUpdate);

    ExpectOldProgramOnly();
    EXPECT_EQ(StarterFolder::Read(m_folder.Staged()), kNew);
    EXPECT_FALSE(StarterFolder::Exists(m_folder.Backup()));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], CString(L"isOK.txt wurde nicht gefunden, es liegt kein Update vor"));
}

TEST_F(StarterUpdateInstallerTest, NewProgramReplacesTheOldOneWhichStaysAsBackupWithItsRights)
{
    // 0750 differs from the 0755 of the staged file, so the mode checked below can only have come
    // from the old program.
    StarterFolder::Write(m_folder.Program(), kOld, 0750);
    m_folder.StageUpdate(kNew);

    EXPECT_EQ(Install().outcome, EOutcome::Installed);

    ExpectInstalled();
    EXPECT_EQ(ModeOf(m_folder.Program()), 0750u);
    // The next start has nothing to do.
    EXPECT_EQ(Install().outcome, EOutcome::NoUpdate);
    ExpectInstalled();
}

TEST_F(StarterUpdateInstallerTest, UnusableNewProgramIsDroppedAndTheOldOneStays)
{
    std::string otherMachine = *StarterFolder::Read("/proc/self/exe");
    // The exclusive or changes the byte whatever machine the test runs on. On x86-64, for example,
    // 0x3E becomes 0x41.
    otherMachine[18] = static_cast<char>(otherMachine[18] ^ 0x7F);  // e_machine
    const struct
    {
        const char* what;
        std::optional<std::string> staged;  // nothing: missing
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"a Windows program", std::string("MZ\x90\0\3\0\0\0", 8) + std::string(100, '\0')},
        {"an ELF file of another machine", otherMachine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StarterFolder::Write(m_folder.Program(), kOld);
        // Each round starts from a full update and then spoils the staged file. Removing it first
        // clears what the round before may have left; remove() does not mind a missing file.
        fs::remove(m_folder.Staged());
        m_folder.StageUpdate(kNew);
        if (c.staged)
            StarterFolder::Write(m_folder.Staged(), *c.staged);
        else
            fs::remove(m_folder.Staged());

        EXPECT_EQ(Install().outcome, EOutcome::Refused);

        ExpectOldProgramOnly();
        // No backup either: the new program is judged before anything is done to the old one.
        EXPECT_FALSE(StarterFolder::Exists(m_folder.Backup()));
        // Dropped: the next start does not try it again.
        EXPECT_FALSE(StarterFolder::Exists(m_folder.ControlFile()));
    }
}

TEST_F(StarterUpdateInstallerTest, LinkInTheUpdateFolderIsNotFollowed)
{
    const fs::path elsewhere = m_home.Root() / "elsewhere";
    // The link leads to a program that would be accepted as a plain file, so the refusal is due to
    // the link alone.
    StarterFolder::Write(elsewhere, kNew);
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    fs::remove(m_folder.Staged());
    fs::create_symlink(elsewhere, m_folder.Staged());

    EXPECT_EQ(Install().outcome, EOutcome::Refused);
    ExpectOldProgramOnly();
}

TEST_F(StarterUpdateInstallerTest, ProgramThatChangedAfterTheRenameIsReplacedByTheBackup)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    CUpdateInstaller::Options options;
    // The hook runs inside Run(), once the new program has taken velmain's name, and damages it
    // there. The torn text still begins like a script, so a check for being runnable would let it
    // pass; only comparing the content shows the damage.
    options.stepHook = [this](CUpdateInstaller::Step step) {
        if (step == CUpdateInstaller::Step::Renamed)
            StarterFolder::Write(m_folder.Program(), "#!/bin/sh\n# torn");
    };

    EXPECT_EQ(Install(options).outcome, EOutcome::Failed);

    ExpectOldProgramOnly();
    // The backup is still there after the old program has come back, so restoring does not use it
    // up.
    EXPECT_EQ(StarterFolder::Read(m_folder.Backup()), kOld);
    // The update waits for the next start, which installs it.
    EXPECT_TRUE(StarterFolder::Exists(m_folder.ControlFile()));
    // The same update without the hook. It succeeds because the failed run kept both the control
    // file and the staged program.
    EXPECT_EQ(Install().outcome, EOutcome::Installed);
    ExpectInstalled();
}

TEST_F(StarterUpdateInstallerTest, OldProgramThatCannotBeKeptIsNotReplaced)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    // A folder in the backup's place cannot be removed for the new backup.
    StarterFolder::Write(m_folder.Backup() / "in-the-way", "x");

    const CUpdateInstaller::SResult result = Install();

    EXPECT_EQ(result.outcome, EOutcome::NotReplaced);
    // The cause travels with the outcome, so the caller can report why the old program stayed.
    EXPECT_NE(result.errorNumber, 0);
    ExpectOldProgramOnly();
    EXPECT_TRUE(StarterFolder::Exists(m_folder.ControlFile()));
    EXPECT_EQ(StarterFolder::Read(m_folder.Staged()), kNew);
}

TEST_F(StarterUpdateInstallerTest, CopyThatCannotBeWrittenLeavesTheOldProgram)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    // A folder with content stands where the new copy is to be written. ExpectOldProgramOnly()
    // does not fit here, because it wants nothing at that path.
    StarterFolder::Write(m_folder.NewProgram() / "in-the-way", "x");

    EXPECT_EQ(Install().outcome, EOutcome::Failed);

    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kOld);
    EXPECT_TRUE(StarterFolder::Exists(m_folder.ControlFile()));
}

TEST_F(StarterUpdateInstallerTest, MissingProgramComesBackFromTheBackup)
{
    // Stands for a start that broke off while no program was in place. There is no control file,
    // so the outcome is NoUpdate although velmain is restored, and the backup remains beside it.
    StarterFolder::Write(m_folder.Backup(), kOld);

    EXPECT_EQ(Install().outcome, EOutcome::NoUpdate);

    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kOld);
    EXPECT_EQ(StarterFolder::Read(m_folder.Backup()), kOld);
}

TEST_F(StarterUpdateInstallerTest, MissingProgramIsReplacedByAPendingUpdate)
{
    m_folder.StageUpdate(kNew);

    EXPECT_EQ(Install().outcome, EOutcome::Installed);

    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kNew);
    // With no old program there are no rights to take over and nothing to back up, so the mode is
    // 0755 and no backup appears.
    EXPECT_EQ(ModeOf(m_folder.Program()), 0755u);
    EXPECT_FALSE(StarterFolder::Exists(m_folder.Backup()));
}

TEST_F(StarterUpdateInstallerTest, ProgramAlreadyInPlaceKeepsTheOlderBackup)
{
    // A start stopped after the rename: the next one only clears the update away.
    StarterFolder::Write(m_folder.Program(), kNew);
    StarterFolder::Write(m_folder.Backup(), kOld);
    m_folder.StageUpdate(kNew);
    // A half-written copy, ten bytes long, that must be cleared away too. Backing up again here
    // would put the new program over kOld and lose the last older version; ExpectInstalled() would
    // notice.
    StarterFolder::Write(m_folder.NewProgram(), kNew.substr(0, 10));

    EXPECT_EQ(Install().outcome, EOutcome::Installed);

    ExpectInstalled();
}

TEST_F(StarterUpdateInstallerTest, StagedFileLeftBehindGoesWhenItIsTheProgramInPlace)
{
    // A start stopped between removing the control file and the staged file.
    StarterFolder::Write(m_folder.Program(), kNew);
    // Without the control file this is no update, but the staged file equals the program in place
    // and is therefore only a leftover. If the two differed it would stay.
    StarterFolder::Write(m_folder.Staged(), kNew);

    EXPECT_EQ(Install().outcome, EOutcome::NoUpdate);

    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kNew);
    EXPECT_FALSE(StarterFolder::Exists(m_folder.Staged()));
}

TEST_F(StarterUpdateInstallerTest, RunningProgramIsNotReplaced)
{
    // A real program, so that the running process is started from the file itself.
    fs::copy_file("/bin/sleep", m_folder.Program());
    // Read before the update, because these bytes are expected in the backup at the end.
    const std::string running = *StarterFolder::Read(m_folder.Program());
    m_folder.StageUpdate(kNew);
    {
        vel::test::ChildProcess velmain(m_folder.Program(), {.arguments = {"60"}});
        EXPECT_EQ(Install().outcome, EOutcome::ProgramRunning);
        EXPECT_EQ(StarterFolder::Read(m_folder.Program()), running);
        EXPECT_TRUE(StarterFolder::Exists(m_folder.ControlFile()));
        // The program has to end before the next install, which then succeeds with the same
        // pending update.
        velmain.Stop(1s);
    }
    EXPECT_EQ(Install().outcome, EOutcome::Installed);
    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kNew);
    EXPECT_EQ(StarterFolder::Read(m_folder.Backup()), running);
}

TEST_F(StarterUpdateInstallerTest, TwoStartersAtOnceInstallOnce)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    // Several chunks, so that the two would overlap without the lock.
    const std::string big = StarterFolder::Script("new", 1024 * 1024);
    m_folder.StageUpdate(big);
    const CUpdateInstaller::SLocations locations = m_folder.Locations();
    // Both begin as Failed, so a result that was never set cannot look like a success.
    EOutcome first = EOutcome::Failed;
    EOutcome second = EOutcome::Failed;
    {
        // Uses the installer directly, not Install(), whose log would have both threads append to
        // m_log at once.
        std::jthread one([&] { first = CUpdateInstaller(locations).Run().outcome; });
        // A jthread joins in its destructor, so both results are final when the block ends.
        std::jthread two([&] { second = CUpdateInstaller(locations).Run().outcome; });
    }
    // Either thread may win, so the pair is sorted first; this relies on NoUpdate coming before
    // Installed in the enum. The loser finds the control file gone and reports NoUpdate.
    EXPECT_EQ((std::vector<EOutcome>{std::min(first, second), std::max(first, second)}),
        (std::vector<EOutcome>{EOutcome::NoUpdate, EOutcome::Installed}));
    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), big);
    // Had the second run installed again, the backup would now hold the new program.
    EXPECT_EQ(StarterFolder::Read(m_folder.Backup()), kOld);
}
