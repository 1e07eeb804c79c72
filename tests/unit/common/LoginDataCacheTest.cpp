/*
 * Checks the cache that keeps large login sections as files, with a check value in the profile
 * that ties each file to its section and version. Store writes a part file, keeps the previous
 * file as a backup, renames the new one into place and then stores the check value; Load returns
 * the data only if file, key and version agree. The section loader sits on top and records the
 * version last. The final tests kill a writer process at each step of this order and check what
 * the next logins find.
 */
#include "common/LoginDataCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/StructSection.h"
#include "common/StructSectionLoader.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::WriteFileBytes;
using namespace std::chrono_literals;
using Result = CLoginDataCache::LoadResult;
using Step = CLoginDataCache::WriteStep;

namespace {

const STRUCT_SECTION& HotelSuggestions()
{
    return StructSections::Table()[StructSections::HotelSuggestions];
}

// Larger than two write chunks, so a writer can be stopped with part of the file on disk.
std::wstring LargeSection(wchar_t fill)
{
    // ChunkBytes characters take two bytes each in UTF-16, so they alone fill two chunks and the
    // tail begins a third. The fill letter tells old data from new, and the tail adds letters
    // outside ASCII.
    return std::wstring(CLoginDataCache::ChunkBytes, fill) + L"|Łódź Kraków|Cœur d'Alène";
}

class LoginDataCacheTest : public ::testing::Test
{
protected:
    fs::path InitFolder() const { return m_home.Root() / "init"; }
    fs::path ProfileFile() const { return m_home.Root() / "profile.sqlite"; }
    fs::path CacheFile() const { return InitFolder() / "hv.init"; }

    vel::test::TempHome m_home;
    // A member only so that the folder is created during construction. The order of declaration
    // matters: the home must exist first, and the folder and the profile must be ready before the
    // cache that uses them.
    bool m_folderMade = fs::create_directories(InitFolder());
    CProfile m_profile{ProfileFile()};
    CLoginDataCache m_cache{m_profile, InitFolder()};
};

TEST_F(LoginDataCacheTest, FileHoldsByteOrderMarkAndUtf16LittleEndianWithoutTerminator)
{
    int error = 0;
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v1", L"Aé𝄞", error));
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. It adds up as 2 bytes for the mark, 2 each for A and é, and 4 for the clef, which lies
    // above U+FFFF and is stored as the pair D834 DD1E.
    const std::string expected("\xFF\xFE"
                               "A\0"
                               "\xE9\0"
                               "\x34\xD8\x1E\xDD",
        10);
    EXPECT_EQ(ReadFileBytes(CacheFile()), expected);
    EXPECT_EQ(CLoginDataCache::Decode(expected), std::wstring(L"Aé𝄞"));
}

TEST_F(LoginDataCacheTest, StoredSectionLoadsWholeForItsVersionInAnyCase)
{
    const std::wstring data = L"1|Hôtel Łazienki|0|Zakopane|Tatry|http://x/?a=1";
    int error = 0;
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"AbC123", data, error));
    std::wstring loaded;
    EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_ACME", L"abc123", loaded, error), Result::Loaded);
    EXPECT_EQ(loaded, data);
    EXPECT_TRUE(fs::exists(CacheFile()));
    // The writer's part file has been renamed, so nothing of it remains after a successful store.
    EXPECT_FALSE(fs::exists(InitFolder() / "hv.init.part"));
}

TEST_F(LoginDataCacheTest, ReplacingACacheKeepsThePreviousFileAsBackup)
{
    int error = 0;
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v1", L"old", error));
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v2", L"new", error));
    // Only the latest predecessor is looked at, and it is decoded directly: the check value now
    // describes the new file.
    EXPECT_EQ(CLoginDataCache::Decode(ReadFileBytes(InitFolder() / "hv.init.bak")), std::wstring(L"old"));
    std::wstring loaded;
    EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_ACME", L"v2", loaded, error), Result::Loaded);
    EXPECT_EQ(loaded, L"new");
}

struct DamageCase
{
    const char* name;
    // Changes the stored file behind the cache's back, without touching the profile.
    void (*damage)(const fs::path& file);
    const wchar_t* askedVersion;
};

TEST_F(LoginDataCacheTest, DamagedCacheIsNeverHalfUsed)
{
    // The damages differ in what can reveal them. A swapped mark or an odd size shows in the file
    // itself. A file with only its mark is a valid empty section, and the changed byte 4, the "h"
    // of "Rhodos", keeps the size, so only the check value finds these. In the last case the file
    // is intact but belongs to another version.
    const DamageCase cases[] = {
        {"byte-order mark swapped",
            [](const fs::path& f) {
                std::string b = ReadFileBytes(f);
                std::swap(b[0], b[1]);
                WriteFileBytes(f, b);
            },
            L"v1"},
        {"odd byte count", [](const fs::path& f) { WriteFileBytes(f, ReadFileBytes(f) + "x"); }, L"v1"},
        {"cut short by one character",
            [](const fs::path& f) {
                const std::string b = ReadFileBytes(f);
                WriteFileBytes(f, b.substr(0, b.size() - 2));
            },
            L"v1"},
        {"only the byte-order mark left", [](const fs::path& f) { WriteFileBytes(f, "\xFF\xFE"); }, L"v1"},
        {"a character changed",
            [](const fs::path& f) {
                std::string b = ReadFileBytes(f);
                b[4] = 'Z';
                WriteFileBytes(f, b);
            },
            L"v1"},
        {"written for another version", [](const fs::path&) {}, L"v2"},
    };
    for (const DamageCase& damage : cases) {
        SCOPED_TRACE(damage.name);
        int error = 0;
        // Stores the section again for each case, which also shows that a damaged file can be
        // replaced.
        ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v1", L"Rhodos|Kos", error));
        damage.damage(CacheFile());
        // Must come back empty, so that a caller who ignores the result does not go on with old or
        // partial data.
        std::wstring loaded = L"stale";
        EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_ACME", damage.askedVersion, loaded, error), Result::Damaged);
        EXPECT_TRUE(loaded.empty());
        EXPECT_FALSE(m_cache.IsUsable(L"hv.init", L"Struct_HV_ACME", damage.askedVersion));
    }
}

TEST_F(LoginDataCacheTest, FileNameSharedByTwoAgenciesIsNotTakenForTheOther)
{
    int error = 0;
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v1", L"suggestions of ACME", error));
    // Both agencies use the name hv.init, so this replaces the first agency's file. Its check
    // value no longer fits the content, and the load below reports damage instead of returning the
    // other agency's suggestions.
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_OTHER", L"v9", L"suggestions of OTHER", error));
    std::wstring loaded;
    EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_ACME", L"v1", loaded, error), Result::Damaged);
    EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_OTHER", L"v9", loaded, error), Result::Loaded);
}

TEST_F(LoginDataCacheTest, MissingFileCannotBeOpened)
{
    std::wstring loaded;
    int error = 0;
    EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_ACME", L"v1", loaded, error), Result::CannotOpen);
    // The caller gets the errno of the failed open, which separates a missing file from a damaged
    // one.
    EXPECT_EQ(error, ENOENT);
}

TEST_F(LoginDataCacheTest, FailedWriteLeavesThePreviousCacheUsable)
{
    int error = 0;
    ASSERT_TRUE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v1", L"old", error));
    // A folder of this name makes opening the part file fail, before hv.init or its check value is
    // touched. That is why v1 still loads below.
    fs::create_directory(InitFolder() / "hv.init.part");  // the writer cannot create its file
    EXPECT_FALSE(m_cache.Store(L"hv.init", L"Struct_HV_ACME", L"v2", L"new", error));
    EXPECT_NE(error, 0);
    std::wstring loaded;
    EXPECT_EQ(m_cache.Load(L"hv.init", L"Struct_HV_ACME", L"v1", loaded, error), Result::Loaded);
    EXPECT_EQ(loaded, L"old");
}

TEST_F(LoginDataCacheTest, ACheckValueTheProfileRefusesIsNoFileError)
{
    // Another program's trigger makes the profile refuse every check value, as a full disk would.
    sqlite3* db = nullptr;
    // A second connection to the same database. The table must already exist for the trigger, and
    // the profile created by the fixture has seen to that.
    ASSERT_EQ(sqlite3_open(ProfileFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                  "CREATE TRIGGER refuse BEFORE INSERT ON profile_values "
                  "WHEN NEW.section = 'INITIALISIERUNG\\STRUCTCHECK' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const CString key = StructSections::FormatKey(HotelSuggestions(), L"ACME");

    // Starts at -1 so that the 0 expected below has to be set by Store itself.
    int error = -1;
    EXPECT_FALSE(m_cache.Store(L"hv.init", key, L"v1", L"Łeba", error));
    EXPECT_EQ(error, 0) << "no file failed";

    CStructSectionLoader loader(m_profile, InitFolder());
    EXPECT_EQ(loader.SectionData(HotelSuggestions(), key, L"v2", L"Hel"), L"Hel") << "the login goes on";
    // The file could be written but not vouched for, so the loader must not record v2. Otherwise
    // the next login would claim to have a section that it cannot load.
    EXPECT_EQ(m_profile.GetString(StructSections::ProfileSection, key, L"absent"), CString(L"absent"))
        << "no version is stored without its check value";
}

TEST_F(LoginDataCacheTest, SectionLoaderKeepsTheStoredVersionInStepWithTheFile)
{
    const CString key = StructSections::FormatKey(HotelSuggestions(), L"ACME");
    // Reads the profile anew at each call. The default "absent" tells a missing entry from the
    // stored word "NULL".
    const auto stored = [&] { return m_profile.GetString(StructSections::ProfileSection, key, L"absent"); };
    CStructSectionLoader loader(m_profile, InitFolder());

    EXPECT_EQ(loader.SectionData(HotelSuggestions(), key, L"v1", L"Łeba|Sopot"), L"Łeba|Sopot");
    EXPECT_EQ(stored(), CString(L"v1"));
    // Empty data with the stored version means that the cached copy is current; as in the cache,
    // the version matches in any case.
    EXPECT_EQ(loader.SectionData(HotelSuggestions(), key, L"V1", L""), L"Łeba|Sopot") << "read from the cache";

    // Empty data with a new version means that the section itself is now empty. The file shrinks
    // to its two-byte mark, and the version becomes "NULL".
    EXPECT_EQ(loader.SectionData(HotelSuggestions(), key, L"v2", L""), L"");
    EXPECT_EQ(stored(), CString(L"NULL")) << "an empty section keeps no version";
    EXPECT_EQ(fs::file_size(CacheFile()), 2u);

    ASSERT_EQ(loader.SectionData(HotelSuggestions(), key, L"v3", L"Hel"), L"Hel");
    fs::remove(CacheFile());
    // The version matches but the file is gone, so there is nothing to return. Resetting the
    // version to "NULL" makes the next login fetch the section in full.
    EXPECT_EQ(loader.SectionData(HotelSuggestions(), key, L"v3", L""), L"");
    EXPECT_EQ(stored(), CString(L"NULL")) << "a deleted cache is asked for again";

    // Without a folder the data is just passed through; the "NULL" expected below is still the one
    // from the step before.
    CStructSectionLoader withoutCache(m_profile, std::nullopt);
    EXPECT_EQ(withoutCache.SectionData(HotelSuggestions(), key, L"v4", L"Puck"), L"Puck");
    EXPECT_EQ(stored(), CString(L"NULL")) << "nothing is stored without the init folder";
}

// A writer that runs the login's section store and stops for good at one step of the cache write.
VEL_TEST_CHILD_MODE(StoppedCacheWriter)
{
    // The arguments are the init folder, the profile file and the number of the step to stop at,
    // in the order in which the test below passes them.
    const fs::path initFolder = arguments.at(0);
    CProfile profile(arguments.at(1));
    const int stopAt = std::stoi(arguments.at(2));
    CStructSectionLoader loader(profile, initFolder);
    int chunks = 0;
    loader.Cache()->SetStepHook([&](Step step) {
        if (step == Step::PartChunkWritten && ++chunks > 1)
            return;  // stop after the first chunk only
        if (static_cast<int>(step) == stopAt) {
            // endl flushes the line; otherwise it could stay in the buffer while the process
            // halts, and the parent would wait in vain.
            std::cout << "STOPPED" << std::endl;
            // pause returns after a handled signal, so it is repeated until the parent kills the
            // process.
            for (;;)
                pause();
        }
    });
    const CString key = StructSections::FormatKey(HotelSuggestions(), L"ACME");
    loader.SectionData(HotelSuggestions(), key, L"v2", LargeSection(L'N'));
    return 0;
}

struct KillCase
{
    Step step;
    // True as long as the old file is still in place, that is, for the steps before the rename.
    bool oldCacheSurvives;
};

class CacheWriterKillTest : public LoginDataCacheTest, public ::testing::WithParamInterface<KillCase>
{ };

TEST_P(CacheWriterKillTest, NextLoginFindsTheOldCacheOrNone)
{
    const CString key = StructSections::FormatKey(HotelSuggestions(), L"ACME");
    {
        // The inner block ends this loader before the other process starts to write to the same
        // folder and profile.
        CStructSectionLoader firstLogin(m_profile, InitFolder());
        ASSERT_EQ(firstLogin.SectionData(HotelSuggestions(), key, L"v1", LargeSection(L'O')), LargeSection(L'O'));
    }

    vel::test::ChildProcess writer = vel::test::StartChildMode("StoppedCacheWriter",
        {InitFolder().string(), ProfileFile().string(), std::to_string(static_cast<int>(GetParam().step))},
        {.captureStdout = true});
    std::optional<std::string> line;
    // Skips other output of the child. An empty result also ends the loop, and the ASSERT below
    // then fails.
    do
        line = writer.ReadStdoutLine(30s);
    while (line && *line != "STOPPED");
    ASSERT_EQ(line, std::optional<std::string>("STOPPED"));
    // SIGKILL cannot be caught, so the child cleans nothing up and its files stay as they were at
    // that step.
    writer.Signal(SIGKILL);
    ASSERT_TRUE(writer.Wait(10s).has_value());

    // The next login: the client asked with its stored version, and the server found it current.
    const CString stored = m_profile.GetString(StructSections::ProfileSection, key, L"NULL");
    EXPECT_EQ(stored, CString(L"v1")) << "the version is stored only after the file is complete";
    CStructSectionLoader nextLogin(m_profile, InitFolder());
    const std::wstring data = nextLogin.SectionData(HotelSuggestions(), key, stored.Std(), L"");
    // Up to BackupKept, hv.init is still the old file and matches v1, so the backup must not be
    // made by moving it away. After the rename the new file stands against the old check value.
    // After CheckStored file and check value agree on v2, but the profile still says v1. Both are
    // dropped.
    if (GetParam().oldCacheSurvives) {
        EXPECT_EQ(data, LargeSection(L'O'));
    } else {
        EXPECT_TRUE(data.empty()) << "a file the check value does not describe is dropped";
        EXPECT_EQ(m_profile.GetString(StructSections::ProfileSection, key, L""), CString(L"NULL"));
    }

    // The login after that gets the section in full and caches it soundly despite the leftovers.
    CStructSectionLoader refetch(m_profile, InitFolder());
    EXPECT_EQ(refetch.SectionData(HotelSuggestions(), key, L"v2", LargeSection(L'N')), LargeSection(L'N'));
    CStructSectionLoader fromCache(m_profile, InitFolder());
    // Passing no data proves that the section was really cached, and was not just handed back as
    // in the call before.
    EXPECT_EQ(fromCache.SectionData(HotelSuggestions(), key, L"v2", L""), LargeSection(L'N'));
}

std::string StepName(const ::testing::TestParamInfo<KillCase>& info)
{
    // Indexed by the number of the step, so the order must follow the enumeration, and a new step
    // needs its name here. GoogleTest accepts only letters, digits and underscores in these names.
    static const char* const names[] = {"PartChunkWritten", "PartSynced", "BackupKept", "Renamed", "CheckStored"};
    return names[static_cast<int>(info.param.step)];
}

INSTANTIATE_TEST_SUITE_P(WriteSteps, CacheWriterKillTest,
    ::testing::Values(KillCase{Step::PartChunkWritten, true}, KillCase{Step::PartSynced, true},
        KillCase{Step::BackupKept, true}, KillCase{Step::Renamed, false}, KillCase{Step::CheckStored, false}),
    StepName);

}  // namespace
