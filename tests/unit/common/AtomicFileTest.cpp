// Replacing a file: the old content survives as ".bak", the access rights of the replaced file
// are kept, and a new file gets the rights the caller asks for.
#include "common/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("atomicfile-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string Read(const fs::path& file)
    {
        std::string bytes;
        int error = 0;
        EXPECT_TRUE(CAtomicFile::Read(file, bytes, error)) << error;
        return bytes;
    }
    static unsigned ModeOf(const fs::path& file)
    {
        struct stat info
        { };
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        return info.st_mode & 0777;
    }

    fs::path m_folder;
};

}  // namespace

TEST_F(AtomicFileTest, ReplacingKeepsTheOldContentAsBackupAndTheFileRights)
{
    const fs::path target = m_folder / "mimeapps.list";
    vel::test::WriteFileBytes(target, "old");
    fs::permissions(target, fs::perms(0640));
    int error = 0;

    ASSERT_TRUE(CAtomicFile::Write(target, "new", CAtomicFile::Options{}, error)) << error;

    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(m_folder / "mimeapps.list.bak"), "old");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_FALSE(fs::exists(m_folder / "mimeapps.list.part"));
}

TEST_F(AtomicFileTest, NewFileGetsTheRequestedRights)
{
    const struct
    {
        unsigned requested;
    } cases[] = {{0600}, {0644}};
    for (const auto& c : cases) {
        const fs::path target = m_folder / ("new-" + std::to_string(c.requested));
        CAtomicFile::Options options;
        options.newFileMode = c.requested;
        int error = 0;
        const mode_t oldMask = ::umask(0);
        const bool written = CAtomicFile::Write(target, "data", options, error);
        ::umask(oldMask);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(ModeOf(target), c.requested);
        EXPECT_FALSE(fs::exists(m_folder / ("new-" + std::to_string(c.requested) + ".bak")));
    }
}
