// The tag caches, each write killed at every step: afterwards the cache loads, and holds the
// data of before the update or of after it, never a torn file.
//
// The writer is the store's own merge run in a child of this test program, which kills itself
// when the write of the file reaches the step (CAtomicFile's process hook).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <json/json.h>

#include "common/AtomicFile.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "tags/Hoteltags.h"

namespace fs = std::filesystem;
using Step = CAtomicFile::Step;
using korvell::basetags::ITags;
using namespace std::chrono_literals;

namespace {

// An update large enough for several write chunks of every file: `count` tags, a defined tag
// per ten, and hotels of two regions carrying them; `mark` tells the versions apart.
Json::Value BigUpdate(int count, const std::string& mark, int age)
{
    Json::Value update(Json::objectValue);
    Json::Value& tags = update["tags"];
    tags["last_change"] = age;
    tags["full_update"] = true;
    Json::Value& defined = update["defined_tags"];
    defined["last_change"] = age;
    Json::Value& taggings = update["taggings"];
    taggings["last_change"] = age;
    taggings["full_update"] = true;
    for (int id = 1; id <= count; ++id) {
        Json::Value tag(Json::objectValue);
        tag["id"] = id;
        tag["text"] = mark + " Łódź " + std::to_string(id) + std::string(20, 'x');
        tag["readonly"] = id == 1;
        tags["data"].append(tag);
        if (id % 10 == 0) {
            Json::Value pair(Json::objectValue);
            pair["tag_id"] = id;
            pair["icon_id"] = id;
            defined["data"].append(pair);
        }
        taggings["add"][std::to_string(100 + id % 2)][std::to_string(1000000 + id)].append(id);
        taggings["add"][std::to_string(100 + id % 2)][std::to_string(1000000 + id)].append(id % 7 + 1);
    }
    return update;
}

constexpr int kOldCount = 6000;
constexpr int kNewCount = 9000;

void OpenProfile(const fs::path& root)
{
    CProfile::OpenFile(root / "profile.sqlite");
}

void ApplyUpdate(int count, const std::string& mark, int age)
{
    korvell::hoteltags::CHoteltags store;
    store.SetOwnerId(77);
    std::wstring log;
    store.ApplyServerUpdate(BigUpdate(count, mark, age), log);
}

struct SKillCase
{
    const char* file;
    const char* point;
    Step step;
    int passes;
};

class TagCacheKillTest : public ::testing::TestWithParam<SKillCase>
{
protected:
    TagCacheKillTest() { OpenProfile(m_home.Root()); }
    ~TagCacheKillTest() override { CProfile::Close(); }

    vel::test::TempHome m_home;
};

}  // namespace

VEL_TEST_CHILD_MODE(TagCacheWriterUntilKilled)
{
    OpenProfile(arguments.at(0));
    const std::string file = arguments.at(1);
    const int step = std::stoi(arguments.at(2));
    int passes = std::stoi(arguments.at(3));
    CAtomicFile::SetProcessStepHook([&](const fs::path& target, Step reached) {
        if (target.filename() == file && static_cast<int>(reached) == step && --passes == 0)
            ::kill(::getpid(), SIGKILL);
    });
    ApplyUpdate(kNewCount, "new", 2000);
    return 0;
}

TEST_P(TagCacheKillTest, CacheLoadsTheOldOrTheNewData)
{
    ApplyUpdate(kOldCount, "old", 1000);
    CProfile::Close();
    vel::test::ChildProcess child = vel::test::StartChildMode("TagCacheWriterUntilKilled",
        {m_home.Root().string(), GetParam().file, std::to_string(static_cast<int>(GetParam().step)),
            std::to_string(GetParam().passes)});
    ASSERT_EQ(child.Wait(60s), 128 + SIGKILL) << "the write never reached the step";
    OpenProfile(m_home.Root());

    korvell::hoteltags::CHoteltags store;
    store.SetOwnerId(77);
    store.LoadFromCache();
    const int tagsAge = store.GetCacheAge(ITags::ECache::Tags);
    const int definedAge = store.GetCacheAge(ITags::ECache::DefinedTags);
    const int taggingsAge = store.GetCacheAge(ITags::ECache::Taggings);
    // Every cache loads with the old data or the new, and its age never claims more than it
    // holds: the age of what it holds, or 0 (the next request asks for everything).
    std::wstring text;
    ASSERT_TRUE(store.GetTagText(1, text)) << "tags.dat does not load";
    const bool newTags = store.GetTagText(kNewCount, text);
    EXPECT_TRUE(tagsAge == 0 || tagsAge == (newTags ? 2000 : 1000)) << tagsAge;
    const int defined = store.GetDefinedTagCount();
    ASSERT_TRUE(defined == kNewCount / 10 || defined == kOldCount / 10) << "deftags.dat does not load";
    EXPECT_TRUE(definedAge == 0 || definedAge == (defined == kNewCount / 10 ? 2000 : 1000)) << definedAge;
    EXPECT_EQ(store.GetObjectTagCount(1000001), 2) << "taggings.dat does not load";
    const bool newTaggings = store.GetObjectTagCount(1000000 + kNewCount) == 2;
    EXPECT_TRUE(taggingsAge == 0 || taggingsAge == (newTaggings ? 2000 : 1000)) << taggingsAge;

    // The next update goes through despite what the killed one left.
    ApplyUpdate(kNewCount, "new", 3000);
    korvell::hoteltags::CHoteltags after;
    after.SetOwnerId(77);
    after.LoadFromCache();
    EXPECT_EQ(after.GetCacheAge(ITags::ECache::Tags), 3000);
    EXPECT_TRUE(after.GetTagText(kNewCount, text));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, TagCacheKillTest,
    ::testing::ValuesIn(std::vector<SKillCase>{
        {"tags.dat", "FirstChunkWritten", Step::ChunkWritten, 1},
        {"tags.dat", "SecondChunkWritten", Step::ChunkWritten, 2},
        {"tags.dat", "Synced", Step::Synced, 1},
        {"tags.dat", "BackupKept", Step::BackupKept, 1},
        {"tags.dat", "Renamed", Step::Renamed, 1},
        {"deftags.dat", "Synced", Step::Synced, 1},
        {"deftags.dat", "BackupKept", Step::BackupKept, 1},
        {"deftags.dat", "Renamed", Step::Renamed, 1},
        {"taggings.dat", "FirstChunkWritten", Step::ChunkWritten, 1},
        {"taggings.dat", "Synced", Step::Synced, 1},
        {"taggings.dat", "BackupKept", Step::BackupKept, 1},
        {"taggings.dat", "Renamed", Step::Renamed, 1},
    }),
    [](const ::testing::TestParamInfo<SKillCase>& info) {
        std::string name = std::string(info.param.file) + "_" + info.param.point;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });
