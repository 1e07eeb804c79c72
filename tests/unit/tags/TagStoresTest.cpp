// The two stores together: the body of the periodic request, the login's change queries and
// the clearing of the caches from the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <json/json.h>

#include "net/JsonText.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "tags/TagStores.h"

namespace fs = std::filesystem;
using korvell::basetags::ITags;

namespace {

// Both members exist before the constructor body runs, so the stores are built before the profile
// is opened. The destructor body closes the profile while m_home still exists.
class TagStoresTest : public ::testing::Test
{
protected:
    TagStoresTest() { CProfile::OpenFile(m_home.Root() / "profile.sqlite"); }
    ~TagStoresTest() override { CProfile::Close(); }

    vel::test::TempHome m_home;
    CTagStores m_stores;
};

}  // namespace

TEST_F(TagStoresTest, PeriodicBodyNamesBothStoresWithTheirOwners)
{
    // Different owner ids and a single nonzero age, 650, make a mix-up of the two stores visible.
    m_stores.HotelTags().SetOwnerId(7);
    m_stores.AgencyTags().SetOwnerId(3);
    m_stores.HotelTags().SetCacheAge(ITags::ECache::Tags, 650);
    std::vector<std::pair<ITimedUpdateClient*, std::uint32_t>> owners;
    // The JSON keys come out sorted, so agencytags precedes hoteltags here, while the owners list
    // below has the hotel store (7) first.
    EXPECT_EQ(m_stores.PeriodicBody(owners),
        R"({"agencytags":{"defined_tags":0,"icons":0,"taggings":0,"tags":0},)"
        R"("hoteltags":{"defined_tags":0,"icons":0,"taggings":0,"tags":650}})"
        "\n");
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0].second, 7u);
    EXPECT_EQ(owners[1].second, 3u);

    // %5B and %5D are the URL-encoded square brackets around each store's name.
    const std::wstring queries(m_stores.ChangedAfterQueries().GetString());
    EXPECT_LT(queries.find(L"%5Bhoteltags%5D"), queries.find(L"%5Bagencytags%5D")) << "hotel tags first";
}

TEST_F(TagStoresTest, ClearingTheCachesKeepsTheLiveData)
{
    ITags& hotel = m_stores.HotelTags();
    hotel.SetOwnerId(7);
    Json::Value update;
    std::string errors;
    // Taggings nest as region, hotel, tag list: hotel 1100001 in region 100 carries tag 1.
    ASSERT_TRUE(
        ParseJsonText(R"({"tags":{"last_change":5,"full_update":true,"data":[{"id":1,"text":"A","readonly":true}]},
        "taggings":{"last_change":5,"full_update":true,"add":{"100":{"1100001":[1]}}}})",
            update, errors));
    std::wstring log;
    hotel.ApplyServerUpdate(update, log);
    // Without this check, the file's absence after clearing could just mean it was never written.
    ASSERT_TRUE(fs::exists(fs::path(hotel.GetTagCacheFile().Std())));

    m_stores.ClearCaches();
    EXPECT_FALSE(fs::exists(fs::path(hotel.GetTagCacheFile().Std())));
    EXPECT_FALSE(fs::exists(fs::path(hotel.GetTaggingCacheFile().Std())));
    EXPECT_EQ(hotel.GetCacheAge(ITags::ECache::Tags), 0);
    EXPECT_EQ(hotel.GetCacheAge(ITags::ECache::Taggings), 0);
    std::wstring text;
    // The tag text and the tagging are still answered from memory, although both files are gone
    // and both ages are 0.
    EXPECT_TRUE(hotel.GetTagText(1, text));
    EXPECT_EQ(hotel.GetObjectTagCount(1100001), 1);
}

TEST_F(TagStoresTest, LoadOfAnOwnerWithoutCachesMakesNoFolder)
{
    ITags& hotel = m_stores.HotelTags();
    hotel.SetOwnerId(9);
    // A nonzero age beforehand shows that the 0 expected below was set by the load.
    hotel.SetCacheAge(ITags::ECache::Taggings, 12);
    hotel.LoadFromCache();
    // Passing false yields the path without creating its folder, which the next check relies on.
    const fs::path folder = fs::path(hotel.CacheFileIn(L"tags.dat", false).Std()).parent_path();
    EXPECT_FALSE(fs::exists(folder)) << "a load only reads";
    EXPECT_FALSE(hotel.HasTaggings());
    EXPECT_EQ(hotel.GetCacheAge(ITags::ECache::Taggings), 0) << "a missing cache is asked for whole";
    // A write makes the folder it needs.
    EXPECT_EQ(fs::path(hotel.GetTagCacheFile().Std()).parent_path(), folder);
    // Nothing was written in between: asking GetTagCacheFile for the path already creates the
    // folder.
    EXPECT_TRUE(fs::exists(folder));
}
