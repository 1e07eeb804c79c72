// Replacing a file: the old content survives as ".bak", the access rights of the replaced file
// are kept, a new file gets the rights the caller asks for, and a write that fails (a full disk,
// a read-only folder) changes nothing.
#include "common/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder made in SetUp and removed with all its content in TearDown, so a ".bak"
// or ".part" left by one test can neither satisfy nor upset the checks of the next.
class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's files.
        m_folder = fs::temp_directory_path() / ("atomicfile-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A failed read is recorded with its error number but does not end the test; the caller's
    // comparison still runs on whatever was read.
    static std::string Read(const fs::path& file)
    {
        std::string bytes;
        int error = 0;
        EXPECT_TRUE(CAtomicFile::Read(file, bytes, error)) << error;
        return bytes;
    }
    // The mask 0777 drops the file type and the special bits that st_mode also carries, so the
    // result compares directly with a literal such as 0640. If stat fails, the zeroed record makes
    // this return 0.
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
    // Set explicitly instead of being left to the umask, so the 0640 expected after the write is
    // known to be that of the replaced file.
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
        // The number is written in decimal: 0600 gives "new-384" and 0644 gives "new-420". Each
        // case has its own name, so no file is there to be replaced.
        const fs::path target = m_folder / ("new-" + std::to_string(c.requested));
        CAtomicFile::Options options;
        options.newFileMode = c.requested;
        int error = 0;
        // The process mask would cut bits from the requested rights: under 077 a request for 0644
        // would end as 0600. It is put back before the ASSERT, which leaves the test on failure
        // and would otherwise carry the zero mask into later tests.
        const mode_t oldMask = ::umask(0);
        const bool written = CAtomicFile::Write(target, "data", options, error);
        ::umask(oldMask);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(ModeOf(target), c.requested);
        // Nothing was replaced, so there is nothing to back up.
        EXPECT_FALSE(fs::exists(m_folder / ("new-" + std::to_string(c.requested) + ".bak")));
    }
}

// A full disk or a read-only folder may stop a write at any of its calls: the file stays as it
// was, its backup holds an earlier content, and no part file is left.
TEST_F(AtomicFileTest, AWriteThatFailsAtAnyCallLeavesTheFileAndItsBackupAsTheyWere)
{
    using Call = CAtomicFile::Call;
    struct Case
    {
        const char* what;
        Call call;
        int errorNumber;
        // What ".bak" holds afterwards: the backup is made just before the rename.
        const char* backup;
    };
    const Case cases[] = {
        {"the part cannot be made in a read-only folder", Call::OpenPart, EROFS, "older"},
        {"the part cannot be made without the right to", Call::OpenPart, EACCES, "older"},
        {"the disk is full in the first chunk", Call::WritePart, ENOSPC, "older"},
        {"the quota is used up", Call::WritePart, EDQUOT, "older"},
        {"the disk is full when the part is synced", Call::SyncPart, ENOSPC, "older"},
        {"the part cannot take the file's name", Call::Rename, ENOSPC, "old"},
    };
    const fs::path target = m_folder / "taggings.dat";
    // Three full chunks and 17 bytes more, so the write needs several WritePart calls. The hook
    // fails every call of the chosen kind, so the first chunk already stops it.
    const std::string large(3 * CAtomicFile::ChunkBytes + 17, 'n');
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Both files are written anew for each case: the rename case leaves "old" in the backup,
        // and a case after it would otherwise start from that.
        vel::test::WriteFileBytes(target, "old");
        vel::test::WriteFileBytes(m_folder / "taggings.dat.bak", "older");
        // A non-zero answer makes the call fail with that error number, and 0 lets it go ahead.
        // The lambda refers to this round's case, so the hook must be taken out before the round
        // ends.
        CAtomicFile::SetProcessFaultHook(
            [&](const fs::path&, Call call) { return call == test.call ? test.errorNumber : 0; });
        int error = 0;
        const bool written = CAtomicFile::Write(target, large, CAtomicFile::Options{}, error);
        CAtomicFile::SetProcessFaultHook({});

        EXPECT_FALSE(written);
        EXPECT_EQ(error, test.errorNumber);
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(Read(m_folder / "taggings.dat.bak"), test.backup);
        EXPECT_FALSE(fs::exists(m_folder / "taggings.dat.part"));
    }
}

// Failing to keep a backup is the one fault here that does not stop the write: the target still
// gets the new content, and the earlier backup is left untouched instead of being lost.
TEST_F(AtomicFileTest, ABackupThatCannotBeMadeKeepsTheOldBackupAndTheWriteGoesOn)
{
    const fs::path target = m_folder / "tags.dat";
    vel::test::WriteFileBytes(target, "old");
    vel::test::WriteFileBytes(m_folder / "tags.dat.bak", "older");
    CAtomicFile::SetProcessFaultHook(
        [](const fs::path&, CAtomicFile::Call call) { return call == CAtomicFile::Call::KeepBackup ? ENOSPC : 0; });
    int error = 0;
    const bool written = CAtomicFile::Write(target, "new", CAtomicFile::Options{}, error);
    CAtomicFile::SetProcessFaultHook({});

    ASSERT_TRUE(written) << error;
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(m_folder / "tags.dat.bak"), "older") << "no backup at all would be worse";
    // The backup is prepared under a part name of its own, which must not stay behind when that
    // step fails.
    EXPECT_FALSE(fs::exists(m_folder / "tags.dat.bak.part"));
}
