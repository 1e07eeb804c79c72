// Server updates of a tag store: merge rules of full and partial updates, refused parts, the
// cache files and ages they leave, loads of damaged caches, caches that cannot be written and
// owner changes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <json/json.h>

#include "common/AtomicFile.h"
#include "common/CacheFileFaults.h"
#include "net/JsonText.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestPng.h"
#include "net/Base64.h"
#include "tags/Agencytags.h"
#include "tags/Hoteltags.h"
#include "tags/TagStoreClient.h"

namespace fs = std::filesystem;
using korvell::basetags::ITags;

namespace {

using Ids = std::set<ITags::Id>;

// The message carries the JSON text as well, since many tests assemble it from pieces and the
// parser's error alone would not show which one failed.
Json::Value JsonOf(const std::string& text)
{
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(ParseJsonText(text, root, errors)) << errors << " in " << text;
    return root;
}

bool HasText(const ITags& store, ITags::Id tag)
{
    std::wstring text;
    return store.GetTagText(tag, text);
}

// Ignores whether the tag was found, so it suits tags that must exist. A tag's absence is checked
// with HasText.
std::wstring Text(const ITags& store, ITags::Id tag)
{
    std::wstring text;
    store.GetTagText(tag, text);
    return text;
}

class TagStoreUpdateTest : public ::testing::Test
{
protected:
    // The profile must be open before the owner is set, as the ages belong to the owner's section
    // in it. The hook records from the start, so tests that check notices clear m_notices first.
    TagStoreUpdateTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_store.SetOwnerId(77);
        m_store.SetChangeHook([this](LPARAM what) { m_notices.push_back(what); });
    }
    // Closes the profile before the members go, and with them the temporary home that holds its
    // file.
    ~TagStoreUpdateTest() override { CProfile::Close(); }

    // Each owner has a folder below the store's name. The path is fixed to owner 77 and does not
    // follow a later SetOwnerId.
    fs::path StoreFolder() const { return m_home.DataHome() / "Korvell" / "Velmora" / "hoteltags" / "77"; }

    // Drops the log text. Whether a part was accepted is read from its cache age, which moves to
    // "last_change" only on success.
    void Apply(const std::string& update)
    {
        std::wstring log;
        m_store.ApplyServerUpdate(JsonOf(update), log);
    }

    // Tags 1 (read-only) "Strand", 2 "Pool", 3 "Ruhig" at age 100.
    void SeedTags()
    {
        Apply(R"({"tags":{"last_change":100,"full_update":true,"data":[
            {"id":1,"text":"Strand","readonly":true},{"id":2,"text":"Pool","readonly":false},
            {"id":3,"text":"Ruhig","readonly":false}]}})");
        // A failed ASSERT leaves only this helper, not the test that called it; that test goes on
        // with an unseeded store.
        ASSERT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 100);
    }

    vel::test::TempHome m_home;
    korvell::hoteltags::CHoteltags m_store;
    std::vector<LPARAM> m_notices;
};

}  // namespace

TEST_F(TagStoreUpdateTest, UpdateWithoutPartsNamesEveryMissingPart)
{
    // The preset text shows that the log is overwritten and not appended to.
    std::wstring log = L"unchanged";
    m_store.ApplyServerUpdate(JsonOf("{}"), log);
    EXPECT_EQ(log,
        L"Tag (hoteltags) Settings: \nNo tag updates found.No icon updates found."
        L"No defined tag updates found.No tagging updates found.");
}

// In a partial update a null text deletes the tag, a text adds or replaces it, and tags that are
// not named stay. The merged result goes to tags.dat and the former file is kept as tags.dat.bak.
TEST_F(TagStoreUpdateTest, PartialTagUpdatesMergeIntoTheCache)
{
    SeedTags();
    Apply(R"({"tags":{"last_change":140,"full_update":false,"data":[
        {"id":2,"text":null,"readonly":false},{"id":3,"text":"Sehr ruhig","readonly":false},
        {"id":4,"text":"Zażółć gęślą jaźń","readonly":false}]}})");
    // Tag 1 is not named in the update, so it keeps its text and its read-only mark.
    EXPECT_EQ(Text(m_store, 1), L"Strand");
    EXPECT_FALSE(HasText(m_store, 2));
    EXPECT_EQ(Text(m_store, 3), L"Sehr ruhig");
    EXPECT_EQ(Text(m_store, 4), L"Zażółć gęślą jaźń");
    EXPECT_TRUE(m_store.IsTagReadOnly(1)) << "readonly false does not clear the mark";
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 140);

    // What the file holds is what a new store loads.
    korvell::hoteltags::CHoteltags reloaded;
    // The same owner means the same folder, so this second store shows what was written and not
    // what m_store holds in memory.
    reloaded.SetOwnerId(77);
    reloaded.LoadFromCache();
    EXPECT_EQ(Text(reloaded, 4), L"Zażółć gęślą jaźń");
    EXPECT_EQ(Text(reloaded, 3), L"Sehr ruhig");
    EXPECT_TRUE(fs::exists(StoreFolder() / "tags.dat.bak"));

    // A full update replaces everything.
    Apply(R"({"tags":{"last_change":200,"full_update":true,"data":[{"id":9,"text":"Neu","readonly":true}]}})");
    // Tag 1 was not named with a null text; its absence from a full update is enough to remove it.
    EXPECT_FALSE(HasText(m_store, 1));
    EXPECT_EQ(Text(m_store, 9), L"Neu");
}

// One bad record refuses the whole part. The file, the texts in memory and the age must all stay,
// since a new age on old data would keep the server from sending the changes again.
TEST_F(TagStoreUpdateTest, MalformedPartsAreRefusedWholeAndLeaveTheCache)
{
    SeedTags();
    const std::string before = vel::test::ReadFileBytes(StoreFolder() / "tags.dat");
    // The limit for ids lies below the full 32 bits: 2147483648, which is 2 to the power of 31,
    // would fit an unsigned number but is refused.
    const char* refused[] = {
        // the same id twice with texts
        R"({"id":5,"text":"a","readonly":false},{"id":5,"text":"b","readonly":false})",
        // no "readonly", also with a null text
        R"({"id":5,"text":null})",
        // ids beyond 32 bits, as a real, as a text
        R"({"id":4294967296,"text":"x","readonly":false})",
        R"({"id":2147483648,"text":"x","readonly":false})",
        R"({"id":5.5,"text":"x","readonly":false})",
        R"({"id":"5","text":"x","readonly":false})",
        R"(7)",
    };
    for (const char* data : refused) {
        // A full update is the riskier case: it must find the bad record before it clears
        // anything. A partial one must not have merged half of the list.
        for (const char* full : {"true", "false"}) {
            Apply(std::string(R"({"tags":{"last_change":300,"full_update":)") + full + R"(,"data":[)" + data + "]}}");
            EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 100) << data;
            EXPECT_EQ(vel::test::ReadFileBytes(StoreFolder() / "tags.dat"), before) << data;
            EXPECT_EQ(Text(m_store, 2), L"Pool") << data;
        }
    }
    // One text and one null for the same id: the id is deleted.
    Apply(R"({"tags":{"last_change":310,"full_update":false,"data":[
        {"id":2,"text":"x","readonly":false},{"id":2,"text":null,"readonly":false}]}})");
    // Unlike two texts for one id, a text and a null do not contradict each other enough to refuse
    // the part: the deletion wins and the age moves on to 310.
    EXPECT_FALSE(HasText(m_store, 2));
    // An age beyond 32 bits refuses the part too.
    Apply(R"({"tags":{"last_change":5000000000,"full_update":false,"data":[]}})");
    // 5000000000 is above 4294967295, the largest 32-bit number. The list is empty and would be
    // harmless, so the age alone is the reason for the refusal.
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 310);
}

// "add" nests region, hotel and tag ids, while "del" starts at the hotel. A hotel belongs to one
// region but collects its tags from wherever it is named.
TEST_F(TagStoreUpdateTest, TaggingUpdates)
{
    Apply(R"({"defined_tags":{"last_change":10,"data":[{"tag_id":3,"icon_id":1},{"tag_id":5,"icon_id":2}]},
              "taggings":{"last_change":20,"full_update":true,
                "add":{"7":{"100":[3,5],"200":[5]},"9":{"100":[8],"300":[3]}}}})");
    // Tag 8 is on the hotel too, but it is not defined and so not shown.
    EXPECT_EQ(m_store.GetObjectDefinedTags(100), (std::vector<ITags::Id>{3, 5}));
    Ids regions;
    // Hotel 100 carries tag 3 in region 7, and hotel 300 carries it in region 9. Region 9's entry
    // for hotel 100 adds tag 8 but does not move the hotel.
    m_store.FindRegionsWithTags(regions, {3});
    EXPECT_EQ(regions, (Ids{7, 9})) << "hotel 100 stays in region 7";
    Ids hotel100;
    m_store.GetObjectTags(hotel100, 100);
    EXPECT_EQ(hotel100, (Ids{3, 5, 8}));

    // Additions and removals of the same tagging in one update: the removal wins.
    Apply(
        R"({"taggings":{"last_change":30,"full_update":false,"add":{"7":{"100":[4]}},"del":{"100":[4,5],"300":[3]}}})");
    Ids after;
    m_store.GetObjectTags(after, 100);
    // The tags 3, 5, 8 plus 4 give 3, 4, 5, 8; taking away 4 and 5 leaves 3 and 8. With the
    // removals first, tag 4 would have stayed.
    EXPECT_EQ(after, (Ids{3, 8}));
    // Tag 3 was the only tag of hotel 300, so its count falls to 0.
    EXPECT_EQ(m_store.GetObjectTagCount(300), 0);
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Taggings), 30);

    // Malformed: a hotel name that is no number, a tag id beyond 32 bits.
    for (const char* bad : {R"({"7":{"x1":[3]}})", R"({"7":{"100":[4294967299]}})", R"({"7":[3]})"}) {
        // 4294967299 is 2 to the power of 32 plus 3 and would turn into the valid tag 3 if it were
        // cut to 32 bits. The third entry has a list where the hotels should be.
        Apply(std::string(R"({"taggings":{"last_change":40,"full_update":true,"add":)") + bad + "}}");
        EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Taggings), 30) << bad;
        Ids kept;
        m_store.GetObjectTags(kept, 100);
        EXPECT_EQ(kept, (Ids{3, 8})) << bad;
    }
}

// A null list and an empty list mean different things: null is refused and changes nothing, while
// an empty list is a valid order that leaves no tag defined.
TEST_F(TagStoreUpdateTest, DefinedTagUpdates)
{
    Apply(R"({"defined_tags":{"last_change":10,"data":[{"tag_id":3,"icon_id":1}]}})");
    // The first update sent a notice of its own; without this the check for silence after the null
    // list would fail.
    m_notices.clear();
    Apply(R"({"defined_tags":{"last_change":11,"data":null}})");
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::DefinedTags), 10);
    EXPECT_EQ(m_store.GetDefinedTagCount(), 1);
    EXPECT_TRUE(m_notices.empty());

    Apply(R"({"defined_tags":{"last_change":12,"data":[{"tag_id":3,"icon_id":1},{"tag_id":3,"icon_id":2}]}})");
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::DefinedTags), 10) << "a tag defined twice is refused";

    Apply(R"({"defined_tags":{"last_change":13,"data":[]}})");
    EXPECT_EQ(m_store.GetDefinedTagCount(), 0);
    // One notice in all: the refused updates in between must not have sent any.
    EXPECT_EQ(m_notices, (std::vector<LPARAM>{ITags::DefinedTagsChanged}));
}

// Icons are kept twice, as files and as images in memory. A picture of the wrong size is still
// stored as a file and lets the age move on, but it yields no image.
TEST_F(TagStoreUpdateTest, IconUpdates)
{
    std::string small;
    std::string large;
    Base64Encode(vel::test::MakePng(16, 16), small, false);
    Base64Encode(vel::test::MakePng(32, 32), large, false);
    // Tag 3 uses the fitting icon 7 and tag 4 the too large icon 8, so one update shows both
    // outcomes.
    Apply(R"({"defined_tags":{"last_change":1,"data":[{"tag_id":3,"icon_id":7},{"tag_id":4,"icon_id":8}]},
              "icons":{"last_change":50,"full_update":true,"data":[{"id":7,"icon":")" +
        small + R"("},
              {"id":8,"icon":")" +
        large + R"("}]}})");
    EXPECT_NE(m_store.GetTagImage(3), nullptr);
    EXPECT_EQ(m_store.GetTagImage(4), nullptr) << "32 x 32 draws the placeholder";
    EXPECT_TRUE(fs::exists(StoreFolder() / "icons" / "img_8.png")) << "the file is kept all the same";
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Icons), 50);

    // Text that is not base64 refuses the part, so the age stays at 50 and no file is left behind.
    Apply(R"({"icons":{"last_change":60,"full_update":false,"data":[{"id":9,"icon":"@@not base64@@"}]}})");
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Icons), 50);
    EXPECT_FALSE(fs::exists(StoreFolder() / "icons" / "img_9.png"));

    // A null icon deletes both the image and its file. Tag 3 stays defined with icon 7 and has no
    // image from then on.
    Apply(R"({"icons":{"last_change":70,"full_update":false,"data":[{"id":7,"icon":null}]}})");
    EXPECT_EQ(m_store.GetTagImage(3), nullptr);
    EXPECT_FALSE(fs::exists(StoreFolder() / "icons" / "img_7.png"));

    // Icon files that are no icons of ours map to the placeholder or are ignored.
    vel::test::WriteFileBytes(StoreFolder() / "icons" / "img_0.png", vel::test::MakePng(16, 16));
    // "abc" is no number, so this file is passed over, while img_12.png is loaded although no
    // update ever named icon 12: loading goes by the files in the folder.
    vel::test::WriteFileBytes(StoreFolder() / "icons" / "img_abc.png", vel::test::MakePng(16, 16));
    vel::test::WriteFileBytes(StoreFolder() / "icons" / "img_12.png", vel::test::MakePng(16, 16));
    korvell::hoteltags::CHoteltags reloaded;
    reloaded.SetOwnerId(77);
    reloaded.LoadFromCache();
    EXPECT_NE(reloaded.GetIconImage(12), nullptr);
    EXPECT_EQ(reloaded.GetIconImage(8), nullptr);
    // An icon without an image, such as the 32 x 32 one, gives -1, whereas id 0 has index 0.
    // Callers have to tell these two apart.
    EXPECT_EQ(reloaded.GetIconImageIndex(8), -1);
    EXPECT_EQ(reloaded.GetIconImageIndex(0), 0);
}

// A damaged cache must not be used in part. It loads as empty with age 0, and age 0 makes the next
// request ask for everything.
TEST_F(TagStoreUpdateTest, DamagedCachesLoadEmptyAndAskForEverything)
{
    SeedTags();
    Apply(R"({"defined_tags":{"last_change":10,"data":[{"tag_id":1,"icon_id":1}]},
              "taggings":{"last_change":20,"full_update":true,"add":{"7":{"100":[1]}}}})");
    const std::string tags = vel::test::ReadFileBytes(StoreFolder() / "tags.dat");
    const std::string taggings = vel::test::ReadFileBytes(StoreFolder() / "taggings.dat");
    // The files are shortened by two bytes, by one byte, and to three bytes, which is too short
    // even for a count. m_store still holds the good data in memory; only a fresh load meets the
    // damage.
    vel::test::WriteFileBytes(StoreFolder() / "tags.dat", tags.substr(0, tags.size() - 2));
    vel::test::WriteFileBytes(StoreFolder() / "taggings.dat", taggings.substr(0, taggings.size() - 1));
    vel::test::WriteFileBytes(StoreFolder() / "deftags.dat", std::string("\0\0\0", 3));

    korvell::hoteltags::CHoteltags reloaded;
    reloaded.SetOwnerId(77);
    reloaded.LoadFromCache();
    EXPECT_EQ(reloaded.GetCacheAge(ITags::ECache::Tags), 0);
    EXPECT_EQ(reloaded.GetCacheAge(ITags::ECache::Taggings), 0);
    EXPECT_EQ(reloaded.GetCacheAge(ITags::ECache::DefinedTags), 0);
    EXPECT_EQ(reloaded.GetDefinedTagCount(), 0);

    // A partial update cannot be merged into a damaged cache; the age stays 0.
    Apply(R"({"tags":{"last_change":150,"full_update":false,"data":[]}})");
    // Had the merge gone through, the age would be 150, and later requests would leave out the
    // tags that were lost.
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 0);
}

// Building the query has a side effect: a cache whose age is 0 is deleted, since the server will
// send it whole. Caches with an age stay.
TEST_F(TagStoreUpdateTest, ChangedAfterQueryReportsAgesAndClearsUnagedCaches)
{
    SeedTags();
    m_store.SetCacheAge(ITags::ECache::Icons, 500);
    m_store.SetCacheAge(ITags::ECache::Tags, 650);
    m_store.SetCacheAge(ITags::ECache::DefinedTags, 720);
    // "last_change" 0 writes the file but leaves the age at 0, which sets up a cache file that the
    // query has to clear.
    Apply(R"({"taggings":{"last_change":0,"full_update":true,"add":{"7":{"100":[1]}}}})");
    ASSERT_TRUE(fs::exists(StoreFolder() / "taggings.dat"));

    CString query;
    ASSERT_TRUE(m_store.GetChangedAfterQuery(query));
    // %5B and %5D are the encoded square brackets, so each parameter reads
    // changed_after[hoteltags][icons]=500 and so on.
    EXPECT_EQ(std::wstring(query.GetString()),
        L"&changed_after%5Bhoteltags%5D%5Bicons%5D=500&changed_after%5Bhoteltags%5D%5Btags%5D=650"
        L"&changed_after%5Bhoteltags%5D%5Btaggings%5D=0&changed_after%5Bhoteltags%5D%5Bdefined_tags%5D=720");
    EXPECT_FALSE(fs::exists(StoreFolder() / "taggings.dat"));
    EXPECT_TRUE(fs::exists(StoreFolder() / "tags.dat"));

    // The same four ages as a JSON object under the store's name. JsonCpp writes members sorted by
    // key, hence an order that differs from the query's.
    Json::Value body(Json::objectValue);
    m_store.AddCacheAges(body);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    EXPECT_EQ(
        Json::writeString(writer, body), R"({"hoteltags":{"defined_tags":720,"icons":500,"taggings":0,"tags":650}})");
}

// ApplyServerUpdateFor is told whose ages the request carried. If that owner is no longer the
// current one, a partial part is skipped, because it lists changes to the other owner's data. Full
// parts are still taken, as they need no earlier state.
TEST_F(TagStoreUpdateTest, AnUpdateMadeForAnotherOwnerIsNotMergedUnderTheNewOne)
{
    // Owner 77 has tags at age 100; the login query goes out with them, then owner 78 logs in.
    SeedTags();
    // SetOwnerId switches the folder and the ages; LoadFromCache then replaces the data in memory,
    // here with nothing, as owner 78 has no cache yet.
    m_store.SetOwnerId(78);
    m_store.LoadFromCache();
    std::wstring log;
    m_store.ApplyServerUpdateFor(77,
        JsonOf(R"({"tags":{"last_change":120,"full_update":false,"data":[{"id":2,"text":"Pool!","readonly":false}]},
                   "taggings":{"last_change":120,"full_update":true,"add":{"7":{"100":[2]}}},
                   "defined_tags":{"last_change":120,"data":[{"tag_id":2,"icon_id":1}]}})"),
        log);
    EXPECT_FALSE(m_store.GetTagText(2, log)) << "owner 77's change is not merged into owner 78's tags";
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 0);
    EXPECT_EQ(m_store.GetObjectTagCount(100), 1) << "whole parts do not depend on the ages";
    EXPECT_EQ(m_store.GetDefinedTagCount(), 1);
    // The skipped part leaves a request for another update. Taking it also clears it, so the
    // second call returns false and the caller asks only once.
    EXPECT_TRUE(m_store.TakeNeedsUpdate());
    EXPECT_FALSE(m_store.TakeNeedsUpdate());

    // Owner 77's cache is as it was.
    m_store.SetOwnerId(77);
    // The age is right before the cache is loaded, since it comes with the owner. It must still be
    // 100 and not the 120 of the answer.
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 100);
    m_store.LoadFromCache();
    EXPECT_EQ(Text(m_store, 2), L"Pool");
}

// Stricter than ApplyServerUpdateFor: a periodic answer is dropped with its full parts too when
// the owner has changed since the request.
TEST_F(TagStoreUpdateTest, APeriodicAnswerAskedForAnotherOwnerIsDroppedWhole)
{
    // The periodic request asks with owner 77's ages; owner 78 logs in before the answer comes.
    // The answer is owner 77's data, its whole parts too: none of it reaches owner 78.
    SeedTags();
    CTagStoreClient client(m_store, [](const CSessionContext&) { return 78u; });
    Json::Value body(Json::objectValue);
    // AddCacheAges returns the owner whose ages it wrote. The caller keeps that id with the
    // request and hands it back with the answer, which is how a change of owner in between is
    // noticed.
    const std::uint32_t asked = client.AddCacheAges(body);
    ASSERT_EQ(asked, 77u);
    m_store.SetOwnerId(78);
    m_store.LoadFromCache();
    const Json::Value answer =
        JsonOf(R"({"tags":{"last_change":120,"full_update":true,"data":[{"id":5,"text":"Seeblick","readonly":false}]},
                   "taggings":{"last_change":120,"full_update":true,"add":{"7":{"100":[5]}}},
                   "defined_tags":{"last_change":120,"data":[{"tag_id":5,"icon_id":1}]}})");
    client.ApplyUpdate(answer, asked);
    EXPECT_FALSE(HasText(m_store, 5));
    EXPECT_EQ(m_store.GetObjectTagCount(100), 0);
    EXPECT_EQ(m_store.GetDefinedTagCount(), 0);
    // The ages must stay 0 along with the data; a stored 120 would make owner 78's next request
    // skip everything older.
    for (const ITags::ECache cache : {ITags::ECache::Tags, ITags::ECache::Taggings, ITags::ECache::DefinedTags})
        EXPECT_EQ(m_store.GetCacheAge(cache), 0);
    EXPECT_TRUE(m_store.TakeNeedsUpdate()) << "owner 78 asks with its own ages at once";

    // The same answer to owner 78's own request is taken.
    client.ApplyUpdate(answer, client.AddCacheAges(body));
    // The answer is the very same, so it was the asking owner and not the content that decided
    // above.
    EXPECT_EQ(Text(m_store, 5), L"Seeblick");
    EXPECT_EQ(m_store.GetObjectTagCount(100), 1);
    EXPECT_FALSE(m_store.TakeNeedsUpdate());

    // Owner 77's cache is as it was.
    m_store.SetOwnerId(77);
    m_store.LoadFromCache();
    EXPECT_EQ(m_store.GetCacheAge(ITags::ECache::Tags), 100);
    // "Seeblick" went only to owner 78's cache, although both owners used the same store object.
    EXPECT_FALSE(HasText(m_store, 5));
}

// The store's name is part of both the folder and the profile section, so two stores can share an
// owner without reading each other's tags or ages.
TEST_F(TagStoreUpdateTest, StoresOfOneOwnerKeepApartByName)
{
    SeedTags();
    korvell::agencytags::CAgencytags agency;
    agency.SetOwnerId(77);
    EXPECT_EQ(std::wstring(agency.GetProfileSection().GetString()), L"agencytags\\77");
    agency.LoadFromCache();
    EXPECT_FALSE(HasText(agency, 1));
    EXPECT_EQ(agency.GetCacheAge(ITags::ECache::Tags), 0);
}

// A full disk or a read-only data folder fails every cache file of an update: the files stay as
// they were, the store keeps what it showed, each file is in the log, and the agent is told once.
TEST_F(TagStoreUpdateTest, CachesThatCannotBeWrittenStayAsTheyWereAndTheAgentIsToldOnce)
{
    using Call = CAtomicFile::Call;
    using ECause = CCacheFileFaults::ECause;
    // One way to fail: the file call that breaks, the errno value it reports, and the cause the
    // agent should be told for it.
    struct Case
    {
        const char* what;
        Call call;
        int errorNumber;
        ECause cause;
    };
    const Case cases[] = {
        {"a full disk", Call::WritePart, ENOSPC, ECause::DiskFull},
        {"a read-only data folder", Call::OpenPart, EROFS, ECause::NoAccess},
    };
    std::string icon;
    Base64Encode(vel::test::MakePng(16, 16), icon, false);
    const fs::path log = m_home.DataHome() / "Korvell" / "Velmora" / "Application.log";
    // The backup is included because a failed write must not have replaced it with the current
    // file either.
    const char* files[] = {"tags.dat", "deftags.dat", "taggings.dat", "tags.dat.bak"};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Both cases run on the same store, so each one first brings it back to a known state with
        // full updates.
        SeedTags();
        Apply(R"({"defined_tags":{"last_change":10,"data":[{"tag_id":1,"icon_id":7}]},
                  "taggings":{"last_change":20,"full_update":true,"add":{"7":{"100":[1]}}}})");
        Apply(R"({"tags":{"last_change":110,"full_update":false,"data":[]}})");  // a ".bak" of tags.dat
        std::vector<std::string> before;
        for (const char* file : files)
            before.push_back(vel::test::ReadFileBytes(StoreFolder() / file));
        // Removes the lines of earlier writes and of the previous case, so the paths found below
        // come from this case's failures.
        fs::remove(log);

        std::vector<ECause> told;
        // The faults already told are remembered for the whole process. Without forgetting them
        // the notice could stay away because an earlier case or test had used it up.
        CCacheFileFaults::Process().Forget();
        CCacheFileFaults::Process().SetNotice([&told](ECause cause) { told.push_back(cause); });
        // The hook is asked before each file call: 0 lets the call go on, any other value is taken
        // as its errno. Only the call of this case fails, the others work as usual.
        CAtomicFile::SetProcessFaultHook(
            [&test](const fs::path&, Call call) { return call == test.call ? test.errorNumber : 0; });
        // Each round fails in all four parts and the second repeats the first, yet only one notice
        // may follow.
        for (int round = 0; round < 2; ++round) {
            Apply(R"({"tags":{"last_change":300,"full_update":true,"data":[{"id":5,"text":"Neu","readonly":false}]},
                      "defined_tags":{"last_change":300,"data":[{"tag_id":5,"icon_id":9}]},
                      "icons":{"last_change":300,"full_update":false,"data":[{"id":9,"icon":")" +
                icon + R"("}]},
                      "taggings":{"last_change":300,"full_update":true,"add":{"7":{"100":[5]}}}})");
        }
        // The hooks hold references to locals of this loop and apply to the whole process, so they
        // must go before the locals do. The next case also needs working writes to seed its store.
        CAtomicFile::SetProcessFaultHook({});
        CCacheFileFaults::Process().SetNotice(nullptr);

        EXPECT_EQ(told, std::vector<ECause>{test.cause});
        // The comparison is made inside EXPECT_TRUE so that a failure names the file instead of
        // printing its bytes.
        for (std::size_t i = 0; i < std::size(files); ++i)
            EXPECT_TRUE(vel::test::ReadFileBytes(StoreFolder() / files[i]) == before[i]) << files[i];
        // New content is written to a ".part" file first, and a write that fails halfway must
        // remove it again.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(StoreFolder()))
            EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
        EXPECT_EQ(Text(m_store, 1), L"Strand") << "the store shows what its cache holds";
        EXPECT_FALSE(HasText(m_store, 5));
        // The log must name each file with its full path, the icon included. Telling the agent
        // once must not shorten what the log holds.
        const std::string written = vel::test::ReadFileBytes(log);
        for (const std::string file : {"tags.dat", "deftags.dat", "taggings.dat", "icons/img_9.png"})
            EXPECT_NE(written.find((StoreFolder() / file).string()), std::string::npos) << file << "\n" << written;
    }
}
