// The two tagging requests: what each sends for one hotel or several, where it goes, and which
// answers apply the change to the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <json/json.h>

#include "net/HttpFile.h"
#include "net/JsonText.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "tags/Hoteltags.h"
#include "tags/UpdateTaggingReq.h"
#include "tags/UpdateTaggingsReq.h"

using korvell::basetags::CUpdateTaggingReq;
using korvell::basetags::CUpdateTaggingsReq;
using korvell::basetags::ITags;

namespace {

using Ids = std::set<ITags::Id>;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A text that does not
// parse therefore fails the test but still returns root.
Json::Value JsonOf(const std::string& text)
{
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(ParseJsonText(text, root, errors)) << errors;
    return root;
}

// Hotel 100 carries tags 7 and 9 in region 12, hotel 200 tag 5.
class TaggingRequestsTest : public ::testing::Test
{
protected:
    // The hook is set only after the starting taggings are applied, so m_notices holds nothing
    // from the setup and a test counts just the notices its own requests cause.
    TaggingRequestsTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_store.SetOwnerId(5);
        m_store.SetServiceUrl(L"https://tags.example/hoteltags.php");
        m_store.SetSessionId(L"SESSION");
        std::wstring log;
        m_store.ApplyServerUpdate(
            JsonOf(R"({"taggings":{"last_change":1,"full_update":true,"add":{"12":{"100":[7,9],"200":[5]}}}})"), log);
        m_store.SetChangeHook([this](LPARAM what) { m_notices.push_back(what); });
    }
    ~TaggingRequestsTest() override { CProfile::Close(); }

    // Starts from an empty set on each call, so the result holds only what the store reports for
    // this hotel at that moment.
    Ids TagsOf(ITags::Id hotel) const
    {
        Ids tags;
        m_store.GetObjectTags(tags, hotel);
        return tags;
    }

    // Plays the server without a network: the text goes to OnJson both as a 200 JSON file and in
    // parsed form. Status and content type stay the same, so the tests differ only in the answer's
    // body.
    static void Answer(CInternetSessionManager::CRequestBase& request, const std::string& answer)
    {
        CHttpFile file(200, std::string("application/json"), answer);
        request.OnJson(file, JsonOf(answer));
    }

    vel::test::TempHome m_home;
    korvell::hoteltags::CHoteltags m_store;
    std::vector<LPARAM> m_notices;
};

}  // namespace

TEST_F(TaggingRequestsTest, OneHotelSendsOneEntryPerTag)
{
    struct SCase
    {
        const char* what;
        // Being sets, these are walked in ascending order, which fixes the order of the entries in
        // the expected body.
        Ids added, removed;
        const char* body;
    };
    const SCase cases[] = {
        {"added and removed", {3, 5}, {9},
            R"({"add":[{"iff":100,"tag":3},{"iff":100,"tag":5}],"del":[{"iff":100,"tag":9}],"iff":100,"region":12})"},
        {"only added", {4}, {}, R"({"add":[{"iff":100,"tag":4}],"del":[],"iff":100,"region":12})"},
        {"only removed", {}, {7, 9},
            R"({"add":[],"del":[{"iff":100,"tag":7},{"iff":100,"tag":9}],"iff":100,"region":12})"},
    };
    for (const SCase& c : cases) {
        // The request is only built, not sent. Each tag becomes an object of its own that repeats
        // the hotel id, so {3, 5} for hotel 100 gives two "add" entries. A side without tags is
        // still written, as an empty array.
        const CUpdateTaggingReq request(m_store, c.added, c.removed, 12, 100);
        EXPECT_EQ(request.Body(), std::string(c.body) + "\n") << c.what;
        EXPECT_EQ(
            request.GetUrl(), CString(L"https://tags.example/hoteltags.php?SID=SESSION&ressource=update_taggings"))
            << c.what;
    }
}

TEST_F(TaggingRequestsTest, SeveralHotelsSendOneEntryPerHotel)
{
    struct SCase
    {
        const char* what;
        // Maps a hotel to its pair of added and removed tags, in that order.
        CUpdateTaggingsReq::Changes changes;
        const char* body;
    };
    const SCase cases[] = {
        // States {5: set on all, 7: keep where set, 9: remove from all} on hotels 100 and 200.
        {"one of two hotels changes", {{100, {{5}, {9}}}},
            R"({"add":[{"iff":100,"tag":[5]}],"del":[{"iff":100,"tag":[9]}],"iff":[100],"region":12})"},
        {"one gains, one loses", {{100, {{3, 4}, {}}}, {200, {{}, {5}}}},
            R"({"add":[{"iff":100,"tag":[3,4]}],"del":[{"iff":200,"tag":[5]}],"iff":[100,200],"region":12})"},
        {"a hotel without change is left out", {{100, {{}, {}}}, {300, {{1}, {}}}},
            R"({"add":[{"iff":300,"tag":[1]}],"del":[],"iff":[300],"region":12})"},
    };
    for (const SCase& c : cases) {
        // Here a hotel gets one entry per list with its tags gathered in an array: {3, 4} for
        // hotel 100 is a single "add" entry. The outer "iff" is an array too and names just the
        // hotels that have a change.
        const CUpdateTaggingsReq request(m_store, c.changes, 12);
        EXPECT_EQ(request.Body(), std::string(c.body) + "\n") << c.what;
        // Same address as the request for one hotel, so only the shape of the body tells the two
        // apart.
        EXPECT_EQ(
            request.GetUrl(), CString(L"https://tags.example/hoteltags.php?SID=SESSION&ressource=update_taggings"))
            << c.what;
    }
}

TEST_F(TaggingRequestsTest, OnlyAnArrayOrNullAppliesTheChange)
{
    struct SCase
    {
        const char* answer;
        bool applied;
    };
    // The JSON type decides, not the presence of an error: an empty object is refused just like
    // one with an error text.
    const SCase cases[] = {{"[]", true}, {"null", true}, {"{}", false}, {R"({"error":"locked"})", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            // Hotel 100 starts with {7, 9}; adding 5 and removing 9 gives {5, 7}.
            CUpdateTaggingReq one(m_store, {5}, {9}, 12, 100);
            Answer(one, c.answer);
            EXPECT_EQ(TagsOf(100), c.applied ? (Ids{5, 7}) : (Ids{7, 9}));
        }
        {
            // For hotel 100 this reverses the first request: {5, 7} plus 9 minus 5 is {7, 9}
            // again. Hotel 200 goes from {5} to {7}.
            CUpdateTaggingsReq several(m_store, {{100, {{9}, {5}}}, {200, {{7}, {5}}}}, 12);
            Answer(several, c.answer);
            EXPECT_EQ(TagsOf(100), (Ids{7, 9})) << "back as it was, or never changed";
            EXPECT_EQ(TagsOf(200), c.applied ? (Ids{7}) : (Ids{5}));
        }
        // Hotel 200 still has to be put back, because all cases share one store and each expects
        // the fixture's starting taggings.
        if (c.applied) {
            CUpdateTaggingsReq back(m_store, {{200, {{5}, {7}}}}, 12);
            Answer(back, "[]");
        }
        // Stops the test here, since later cases would be judged against a wrong starting state.
        ASSERT_EQ(TagsOf(200), (Ids{5}));
    }
}

TEST_F(TaggingRequestsTest, SeveralHotelsAreAnnouncedOnce)
{
    // Both hotels really gain a tag, 5 for hotel 100 and 7 for hotel 200, so a notice per hotel
    // would be counted as 2.
    CUpdateTaggingsReq several(m_store, {{100, {{5}, {}}}, {200, {{7}, {}}}}, 12);
    Answer(several, "[]");
    // Counts this one kind of notice; others in m_notices would not disturb the result.
    EXPECT_EQ(std::count(m_notices.begin(), m_notices.end(), LPARAM(ITags::TaggingsChanged)), 1);
}
