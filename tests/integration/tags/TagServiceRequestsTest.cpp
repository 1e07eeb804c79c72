// The tag stores against the test server's tag service: the periodic update (full, then only
// the changes), tag changes of one hotel and of the defined tags, and every way the service
// can refuse them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "net/InternetSessionManager.h"
#include "platform/Profile.h"
#include "server/FaultSwitch.h"
#include "server/InventoryEndpoints.h"
#include "server/TagEndpoints.h"
#include "server/TestServer.h"
#include "support/TempHome.h"
#include "support/TestPng.h"
#include "tags/TagStores.h"

using namespace std::chrono_literals;
using korvell::basetags::ITags;

namespace {

using Ids = std::set<ITags::Id>;

// Hotels of region 100 in the service's fixture (server/data/tags).
constexpr ITags::Id kRegion = 100;
constexpr ITags::Id kHotel1 = 1100001;  // hotel tags 3, 4
constexpr ITags::Id kHotel4 = 1100004;  // no hotel tags

// Each byte becomes one wide character without any UTF-8 decoding, so the result is right for
// ASCII text such as the URLs built below.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Each test gets its own home, server and stores. Members are destroyed in reverse order of
// declaration: the stores go first, then the service data and the server, and the home folder
// last.
class TagServiceRequestsTest : public ::testing::Test
{
protected:
    // The endpoints are registered before Start(), and BaseUrl() is read after it. m_stores is a
    // member, so it is already constructed when the profile opens here; the URLs, session and
    // owner have to be set before a test calls Update().
    TagServiceRequestsTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_inventory = RegisterInventoryEndpoints(m_server);
        m_service = RegisterTagEndpoints(m_server, *m_inventory);
        m_server.Start();
        // Shorter than the 10 s given to WaitUntilIdle, so a receive that hangs can time out
        // before the wait gives up.
        CInternetSessionManager::Instance().SetReceiveTimeout(5s);
        m_stores.SetServiceUrls(CString(Wide(m_server.BaseUrl() + "/vr-scripts/api/hoteltags.php").c_str()),
            CString(Wide(m_server.BaseUrl() + "/vr-scripts/api/agencytags.php").c_str()));
        // The casts give both addresses one type, which the braced list needs for its elements.
        for (ITags* store : {static_cast<ITags*>(&m_stores.HotelTags()), static_cast<ITags*>(&m_stores.AgencyTags())}) {
            store->SetSessionId(L"0123456789abcdef0123456789abcdef");
            store->SetOwnerId(77);
        }
    }
    ~TagServiceRequestsTest() override
    {
        // This body runs before any member is destroyed, so requests get up to 10 s to finish
        // while the stores, the server and the profile still exist.
        CInternetSessionManager::Instance().WaitUntilIdle(10s);
        CProfile::Close();
    }

    // Runs one periodic update to its end. A failed ASSERT_TRUE returns from this helper alone;
    // the calling test goes on, with the failure recorded.
    void Update()
    {
        ASSERT_TRUE(m_stores.StartPeriodicUpdate());
        ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(10s));
    }

    Ids TagsOf(ITags::Id hotel)
    {
        Ids tags;
        m_stores.HotelTags().GetObjectTags(tags, hotel);
        return tags;
    }

    std::string HotelPath() const { return "/vr-scripts/api/hoteltags.php"; }

    vel::test::TempHome m_home;
    CTestServer m_server;
    std::shared_ptr<CInventoryData> m_inventory;
    std::shared_ptr<CTagService> m_service;
    CTagStores m_stores;
};

}  // namespace

TEST_F(TagServiceRequestsTest, PeriodicUpdateLoadsEverythingThenOnlyTheChanges)
{
    Update();
    ITags& hotel = m_stores.HotelTags();
    std::wstring text;
    ASSERT_TRUE(hotel.GetTagText(6, text));
    EXPECT_EQ(text, L"Zażółć gęślą jaźń");
    EXPECT_EQ(TagsOf(kHotel1), (Ids{3, 4}));
    EXPECT_EQ(hotel.GetDefinedTagAt(0), 3u);
    EXPECT_NE(hotel.GetTagImage(3), nullptr);
    // Comparing vectors checks the order too, 8 before 7, whereas the Ids comparisons are sets and
    // check membership alone.
    EXPECT_EQ(m_stores.AgencyTags().GetObjectDefinedTags(kHotel4), (std::vector<ITags::Id>{8, 7}));
    const int age = hotel.GetCacheAge(ITags::ECache::Tags);
    EXPECT_GT(age, 0);

    // The rename happens on the server between the two updates. Tag 5 must then show the new text,
    // while tag 6 must still be there from the first update, which shows that the second answer
    // was merged into the store.
    m_service->RenameTag("hoteltags", 5, "Sehr ruhig");
    Update();
    ASSERT_TRUE(hotel.GetTagText(5, text));
    EXPECT_EQ(text, L"Sehr ruhig");
    ASSERT_TRUE(hotel.GetTagText(6, text)) << "a change leaves the other tags";
    EXPECT_GT(hotel.GetCacheAge(ITags::ECache::Tags), age);
}

TEST_F(TagServiceRequestsTest, TagOfOneHotelReachesTheServer)
{
    Update();
    ITags& hotel = m_stores.HotelTags();
    // Hotel 1 starts with tags 3 and 4, so the list {3, 5} both adds 5 and removes 4: the argument
    // is the whole new set, not a difference.
    ASSERT_TRUE(hotel.UpdateTagging({3, 5}, kRegion, kHotel1));
    EXPECT_EQ(TagsOf(kHotel1), (Ids{3, 5}));
    EXPECT_EQ(m_service->HotelTags("hoteltags", kHotel1), (std::set<unsigned>{3, 5}));
    EXPECT_TRUE(hotel.UpdateTagging({3, 5}, kRegion, kHotel1)) << "no change, no request";

    // The next update carries the server's state of the change: nothing moves back.
    Update();
    EXPECT_EQ(TagsOf(kHotel1), (Ids{3, 5}));
}

TEST_F(TagServiceRequestsTest, RefusedTagChangesLeaveTheStore)
{
    Update();
    ITags& hotel = m_stores.HotelTags();
    // The fault is keyed by the path and the job name after '#', and the same string has to be
    // used to clear it.
    const std::string job = HotelPath() + "#update_taggings";
    // Each case sets either a fault or a forced answer and leaves the other empty.
    struct SCase
    {
        const char* what;
        std::optional<SFault> fault;
        std::optional<std::string> answer;
    };
    const SCase cases[] = {
        {"server error", SFault{EFaultKind::Status500}, std::nullopt},
        {"unreadable answer", SFault{EFaultKind::GarbageBody, {}, 0, "application/json"}, std::nullopt},
        {"cut answer", SFault{EFaultKind::TruncatedBody}, std::nullopt},
        {"error object", std::nullopt, R"({"error":"locked"})"},
        {"empty object", std::nullopt, "{}"},
    };
    for (const SCase& c : cases) {
        if (c.fault)
            m_server.SetFault(job, *c.fault);
        // For the fault cases this passes an empty optional, so no forced answer is set beside the
        // fault.
        m_service->SetForcedAnswer("update_taggings", c.answer);
        EXPECT_FALSE(hotel.UpdateTagging({4}, kRegion, kHotel1)) << c.what;
        // The request asked for {4}, which would drop tag 3. Still finding {3, 4} shows that the
        // store did not take over a change whose answer failed.
        EXPECT_EQ(TagsOf(kHotel1), (Ids{3, 4})) << c.what;
        // Both settings are withdrawn after each case, so neither reaches the next case or the
        // closing Update().
        m_server.ClearFault(job);
        m_service->SetForcedAnswer("update_taggings", std::nullopt);
    }
    // Some faults spoil the answer after the server kept the change; the next update brings
    // the store what the server holds.
    Update();
    // The expected tags are read from the server and not written out, because they depend on
    // whether a faulted request was kept there. The set is rebuilt as Ids since its element type
    // differs.
    const std::set<unsigned> server = m_service->HotelTags("hoteltags", kHotel1);
    EXPECT_EQ(TagsOf(kHotel1), Ids(server.begin(), server.end()));
}

TEST_F(TagServiceRequestsTest, TagsOfSeveralHotels)
{
    Update();
    ITags& hotel = m_stores.HotelTags();
    // Tag 4 on every hotel, tag 3 kept where set, the rest removed.
    ASSERT_TRUE(hotel.UpdateTaggings({{4, ITags::SetOnAll}, {3, ITags::KeepWhereSet}}, kRegion, {kHotel1, kHotel4}));
    // Hotel 1 had {3, 4}: 4 is set and 3 kept, giving {3, 4}. Hotel 4 had none: 4 is set and 3 is
    // not added, giving {4}.
    EXPECT_EQ(TagsOf(kHotel1), (Ids{3, 4}));
    EXPECT_EQ(TagsOf(kHotel4), (Ids{4}));
    EXPECT_EQ(m_service->HotelTags("hoteltags", kHotel4), (std::set<unsigned>{4}));
}

TEST_F(TagServiceRequestsTest, SavedDefinedTagsGetTheServersIds)
{
    Update();
    ITags& hotel = m_stores.HotelTags();
    ASSERT_TRUE(hotel.AddIcon(L"sauna.png", vel::test::MakePng(16, 16, 0x804020FF)));
    const ITags::Id temporary = hotel.DefineTag(ITags::FirstTemporaryId, L"Sauna – Łaźnia");
    hotel.UndefineTag(5);
    ASSERT_TRUE(hotel.SaveDefinedTags());
    EXPECT_FALSE(hotel.HasUnsavedChanges());
    // The tag defined above is expected at position 0, which is how the test finds it again once
    // its temporary id has been replaced.
    const ITags::Id saved = hotel.GetDefinedTagAt(0);
    EXPECT_NE(saved, temporary);
    std::wstring text;
    ASSERT_TRUE(hotel.GetTagText(saved, text));
    EXPECT_EQ(text, L"Sauna – Łaźnia");
    // The image has to be found under the new id, so the tag must keep its icon when its id is
    // replaced.
    EXPECT_NE(hotel.GetTagImage(saved), nullptr);
    const auto defined = m_service->DefinedTags("hoteltags");
    ASSERT_FALSE(defined.empty());
    // The server lists pairs of tag id and icon id; both must match what the store holds after the
    // save.
    EXPECT_EQ(defined.front().first, saved);
    EXPECT_EQ(defined.front().second, hotel.GetTagIconId(saved));
    EXPECT_EQ(m_service->HotelTags("hoteltags", 1100005), (std::set<unsigned>{4})) << "tag 5 left its hotels";
}

TEST_F(TagServiceRequestsTest, FailedSavesKeepTheEditsForTheNextTry)
{
    Update();
    ITags& hotel = m_stores.HotelTags();
    const std::string job = HotelPath() + "#update_defined_tags";

    // Icons alone: a failed upload is a failed save.
    ASSERT_TRUE(hotel.AddIcon(L"a.png", vel::test::MakePng(16, 16)));
    m_server.SetFault(job, SFault{EFaultKind::Status500});
    EXPECT_FALSE(hotel.SaveDefinedTags());
    EXPECT_TRUE(hotel.HasNewIcons());

    // Tag 3 is first in the fixture's list, so moving it down puts tag 4 first; the last check of
    // this test looks for that on the server.
    hotel.MoveDefinedTagDown(3);
    m_server.ClearFault(job);
    m_service->SetForcedAnswer("update_defined_tags", R"({"error":"database down"})");
    EXPECT_FALSE(hotel.SaveDefinedTags());
    EXPECT_TRUE(hotel.HasUnsavedChanges());
    EXPECT_TRUE(hotel.HasNewIcons());
    // Two edits were made, the added icon and the move, and both entries must survive the two
    // failed saves.
    EXPECT_EQ(hotel.GetChangeLog().size(), 2u);

    m_service->SetForcedAnswer("update_defined_tags", std::nullopt);
    // No edit is repeated before this third try, so what it sends comes from what the store kept.
    EXPECT_TRUE(hotel.SaveDefinedTags());
    EXPECT_EQ(m_service->DefinedTags("hoteltags").front().first, 4u);
}

TEST_F(TagServiceRequestsTest, LoginLineFollowsTheQueryAges)
{
    // What a login with the caches of a first update asks: only changes come back.
    Update();
    // The query is taken before the rename, so it carries the ages of the first update and the
    // rename counts as a later change.
    CString query = m_stores.ChangedAfterQueries();
    m_service->RenameTag("hoteltags", 2, "Cœur de ville – neu");
    httplib::Client client(m_server.BaseUrl());
    std::string path = "/vr-scripts/api/inventory.php?SID=s1";
    for (const wchar_t c : std::wstring(query.GetString()))
        path.push_back(static_cast<char>(c));
    const httplib::Result result = client.Get(path);
    ASSERT_TRUE(result);
    const std::size_t line = result->body.find("\nhoteltags=");
    ASSERT_NE(line, std::string::npos);
    // The marker "\nhoteltags=" is 11 characters long and the JSON runs up to the next newline.
    // With the marker at 20 and that newline at 60, the text starts at 31 and has 60 - 20 - 11 =
    // 29 characters. If no newline follows, the length becomes huge and substr takes the rest of
    // the body.
    const std::string json = result->body.substr(line + 11, result->body.find('\n', line + 1) - line - 11);
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(json, root));
    EXPECT_FALSE(root["hoteltags"]["tags"]["full_update"].asBool());
    ASSERT_EQ(root["hoteltags"]["tags"]["data"].size(), 1u);
    EXPECT_EQ(root["hoteltags"]["tags"]["data"][0]["text"].asString(), "Cœur de ville – neu");
    // jsoncpp yields a null value for a missing member, so this holds whether "data" is absent or
    // null.
    EXPECT_TRUE(root["hoteltags"]["defined_tags"]["data"].isNull());

    std::wstring log;
    // The same parsed answer now goes into the store, which must show the rename without another
    // periodic update.
    m_stores.ApplyLoginUpdate(root, log);
    std::wstring text;
    ASSERT_TRUE(m_stores.HotelTags().GetTagText(2, text));
    EXPECT_EQ(text, L"Cœur de ville – neu");
    EXPECT_FALSE(m_stores.TakeNeedsUpdate());
}
