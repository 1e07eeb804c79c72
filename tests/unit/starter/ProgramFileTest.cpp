// What the starter checks of a program file: that this machine can run it, its content, a copy
// on disk, and whether it runs.
#include "starter/ProgramFile.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using vel::test::StarterFolder;
using namespace std::chrono_literals;

namespace {

// Each test gets a new fixture object and with it its own m_home. File() puts names straight under
// its root, so the files of one test do not meet those of another.
class StarterProgramFileTest : public ::testing::Test
{
protected:
    fs::path File(const std::string& name) const { return m_home.Root() / name; }

    vel::test::TempHome m_home;
};

}  // namespace

TEST_F(StarterProgramFileTest, RunnableAreProgramsOfThisMachineAndScripts)
{
    // The running test binary is an ELF file that certainly fits this machine. The ELF variants
    // are copies of it with one header field changed, so a refusal can only come from that field.
    const std::string own = *StarterFolder::Read("/proc/self/exe");
    std::string otherClass = own;
    // Switches to whichever class the build does not have, so the case holds for 32-bit and 64-bit
    // test binaries alike.
    otherClass[EI_CLASS] = otherClass[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
    std::string objectFile = own;
    // Bytes 16 and 17 are the ELF type field, right after the 16 identification bytes. ET_REL is
    // 1, so on a little-endian machine the bytes 1, 0 read as a relocatable object.
    objectFile[16] = ET_REL;
    objectFile[17] = 0;
    const struct
    {
        const char* name;
        std::string content;
        bool runnable;
    } cases[] = {
        {"this machine's program", own, true},
        {"script", "#!/bin/sh\necho hi\n", true},
        {"other word size", otherClass, false},
        {"object file", objectFile, false},
        {"Windows program", std::string("MZ\x90\0", 4) + std::string(60, '\0'), false},
        {"text", "Velmain 5.6\n", false},
        {"one byte", "#", false},
        {"empty", "", false},
    };
    // Write() gives each file mode 0755 by default, so the execute bit is set even where false is
    // expected and the answer depends on the content.
    for (const auto& c : cases) {
        StarterFolder::Write(File(c.name), c.content);
        EXPECT_EQ(CProgramFile::IsRunnable(File(c.name)), c.runnable) << c.name;
    }
    // "script" is still there from the loop and counts as runnable itself, so the false for "link"
    // comes from it being a symbolic link.
    fs::create_symlink(File("script"), File("link"));
    fs::create_directory(File("folder"));
    EXPECT_FALSE(CProgramFile::IsRunnable(File("link")));
    EXPECT_FALSE(CProgramFile::IsRunnable(File("folder")));
    EXPECT_FALSE(CProgramFile::IsRunnable(File("missing")));
}

TEST_F(StarterProgramFileTest, CopyHasTheSourcesContentAndTheAskedRights)
{
    // The padding alone fills three chunks and 17 bytes more. With the script's own few lines the
    // copy ends in a partly filled fourth chunk, hence the 4 callbacks expected below.
    const std::string content = StarterFolder::Script("new", 3 * CProgramFile::ChunkBytes + 17);
    StarterFolder::Write(File("source"), content);
    StarterFolder::Write(File("target"), "previous");
    int chunks = 0;
    int error = 0;
    // With this mask a plain create with 0755 would yield 0700, so the 0755 expected below shows
    // that the copy sets the rights itself. The mask belongs to the whole process and is put back
    // before the first assertion can leave the test.
    const mode_t oldMask = ::umask(077);
    const auto copied = CProgramFile::CopyDurably(File("source"), File("target"), 0755, error, [&] { ++chunks; });
    ::umask(oldMask);

    ASSERT_TRUE(copied) << error;
    EXPECT_EQ(copied->size, content.size());
    // Reading the target back gives a value equal to the one the copy returned, so a caller can
    // use that value later to tell whether the file has changed.
    EXPECT_EQ(CProgramFile::Read(File("target"), error), copied);
    EXPECT_EQ(StarterFolder::Read(File("target")), content);
    EXPECT_EQ(chunks, 4);
    struct stat info
    { };
    ASSERT_EQ(::stat(File("target").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(StarterProgramFileTest, DifferentContentReadsDifferently)
{
    StarterFolder::Write(File("a"), "#!/bin/sh\necho a\n");
    // Both scripts have the same length and differ in one letter, so a comparison by size alone
    // would not pass.
    StarterFolder::Write(File("b"), "#!/bin/sh\necho b\n");
    int error = 0;
    EXPECT_NE(CProgramFile::Read(File("a"), error), CProgramFile::Read(File("b"), error));
    EXPECT_FALSE(CProgramFile::Read(File("missing"), error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(StarterProgramFileTest, FailedCopyLeavesNoTarget)
{
    int error = 0;
    EXPECT_FALSE(CProgramFile::CopyDurably(File("missing"), File("target"), 0755, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(StarterFolder::Exists(File("target")));
}

TEST_F(StarterProgramFileTest, RunningMeansThisVeryFileRuns)
{
    // Real programs, not scripts: the process of a script would be running its interpreter. The
    // second copy has the same bytes under another path, which separates "this file runs" from "a
    // program with this content runs".
    fs::copy_file("/bin/sleep", File("velmain"));
    fs::copy_file("/bin/sleep", File("same-content"));
    EXPECT_FALSE(CProgramFile::IsRunning(File("velmain")));
    {
        vel::test::ChildProcess running(File("velmain"), {.arguments = {"60"}});
        EXPECT_TRUE(CProgramFile::IsRunning(File("velmain")));
        EXPECT_FALSE(CProgramFile::IsRunning(File("same-content")));
        running.Stop(1s);
    }
    EXPECT_FALSE(CProgramFile::IsRunning(File("velmain")));
    EXPECT_FALSE(CProgramFile::IsRunning(File("missing")));
}
