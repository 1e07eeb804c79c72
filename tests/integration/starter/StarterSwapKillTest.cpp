// The update swap killed at each of its steps: velmain is at every moment the old program or
// the new one, whole, and the next start (the real starter) finishes the swap and runs the new
// program, with the old one kept as the backup.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "starter/UpdateInstaller.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using Step = CUpdateInstaller::Step;
using vel::test::StarterFolder;
using namespace std::chrono_literals;

namespace {

const std::string kOld = StarterFolder::Script("old");
// Four chunks, so that a kill while copying leaves a torn copy behind.
const std::string kNew = StarterFolder::Script("new", 3 * CProgramFile::ChunkBytes + 100);

// The starter's own program, put into the test's program folder (a hard link where the file
// system allows it), so that it works on that folder as it does on its own.
void PutStarterInto(const fs::path& folder)
{
    const fs::path starter = fs::path(VEL_BIN_DIR) / "velmora";
    std::error_code error;
    fs::create_hard_link(starter, folder / "velmora", error);
    if (error)
        fs::copy_file(starter, folder / "velmora");
}

struct SKillPoint
{
    const char* name;
    Step step;
    int passes;  // the kill comes when the step is reached for this time
};

void PrintTo(const SKillPoint& point, std::ostream* out)
{
    *out << point.name;
}

class StarterSwapKillTest : public ::testing::TestWithParam<SKillPoint>
{
protected:
    vel::test::TempHome m_home;
    StarterFolder m_folder{m_home.Root() / "program"};
};

}  // namespace

// Runs the install on the folder given and kills itself when the step given is reached.
VEL_TEST_CHILD_MODE(StarterInstallUntilKilled)
{
    const fs::path folder = arguments.at(0);
    const int step = std::stoi(arguments.at(1));
    int passes = std::stoi(arguments.at(2));
    CUpdateInstaller::Options options;
    options.stepHook = [&](Step reached) {
        if (static_cast<int>(reached) == step && --passes == 0)
            ::kill(::getpid(), SIGKILL);
    };
    CUpdateInstaller({folder, folder / "update"}, options).Run();
    return 0;  // the step was never reached
}

TEST_P(StarterSwapKillTest, NextStartRunsTheOldOrTheNewProgramNeverNone)
{
    StarterFolder::Write(m_folder.Program(), kOld);
    m_folder.StageUpdate(kNew);
    vel::test::ChildProcess install = vel::test::StartChildMode("StarterInstallUntilKilled",
        {m_folder.Folder().string(), std::to_string(static_cast<int>(GetParam().step)),
            std::to_string(GetParam().passes)});
    ASSERT_EQ(install.Wait(60s), 128 + SIGKILL);

    // What a start right now would run.
    const std::optional<std::string> program = StarterFolder::Read(m_folder.Program());
    ASSERT_TRUE(program == kOld || program == kNew) << "velmain is neither program after the kill";

    PutStarterInto(m_folder.Folder());
    vel::test::ChildProcess starter(m_folder.Folder() / "velmora",
        {.arguments = {"KLVelmo://after-kill"},
            .environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
    ASSERT_EQ(starter.Wait(60s), 0);

    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("new", {"velmora://after-kill"}));
    EXPECT_EQ(StarterFolder::Read(m_folder.Program()), kNew);
    EXPECT_EQ(StarterFolder::Read(m_folder.Backup()), kOld);
    EXPECT_FALSE(StarterFolder::Exists(m_folder.NewProgram()));
    EXPECT_FALSE(StarterFolder::Exists(m_folder.ControlFile()));
    EXPECT_FALSE(StarterFolder::Exists(m_folder.Staged()));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StarterSwapKillTest,
    ::testing::Values(SKillPoint{"FirstChunkCopied", Step::ChunkCopied, 1},
        SKillPoint{"ThirdChunkCopied", Step::ChunkCopied, 3}, SKillPoint{"Copied", Step::Copied, 1},
        SKillPoint{"BackupKept", Step::BackupKept, 1}, SKillPoint{"Renamed", Step::Renamed, 1},
        SKillPoint{"ControlFileRemoved", Step::ControlFileRemoved, 1},
        SKillPoint{"StagedFileRemoved", Step::StagedFileRemoved, 1}),
    [](const ::testing::TestParamInfo<SKillPoint>& info) { return std::string(info.param.name); });
