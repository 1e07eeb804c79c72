// The comments manager without a server: the index as server updates, the cache file and the
// answers of the comment requests shape it, the messages its notify windows hear, and the
// login and periodic updates of another sub-agency.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "net/JsonText.h"
#include "net/SessionContext.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"

namespace fs = std::filesystem;
using Index = CHotelcommentsManager::Index;

namespace {

Json::Value Parse(const std::string& text)
{
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(ParseJsonText(text, value, errors)) << text;
    return value;
}

// Takes unsigned values because a byte such as 0xA6 in a braced list of char would be a narrowing
// error where char is signed.
std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string bytes;
    for (unsigned value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// A window that records the WM_COMMANDs the manager posts to it.
struct Listener
{
    struct Heard
    {
        WPARAM command;
        SCommentRequestFailure failure;
    };
    // Declared before the target, whose handler writes to it: it is there before the target is
    // built and goes after the target is destroyed.
    std::vector<Heard> heard;
    // The handler captures this, so a Listener has to stay where it was built; a copy's handler
    // would still write to the first one.
    CMessageTarget target{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_COMMAND)
            return 0;
        Heard entry{wParam, {}};
        // Only a RequestFailed command has its lParam read as a failure; entries of other commands
        // keep the empty one.
        if (wParam == CHotelcommentsManager::RequestFailed)
            entry.failure = CMessagePayload::Get<SCommentRequestFailure>(lParam);
        heard.push_back(entry);
        return 0;
    }};
    // Posted messages reach the handler only when the router is pumped, so this pumps first. It
    // also empties the record: each call returns just the commands heard since the last one, and
    // an empty result means nothing was posted in between. Failure details are lost here, so a
    // test that needs them pumps by itself and reads heard.
    std::vector<WPARAM> Commands()
    {
        CMessageRouter::Global().PumpPending();
        std::vector<WPARAM> commands;
        for (const Heard& entry : heard)
            commands.push_back(entry.command);
        heard.clear();
        return commands;
    }
};

class HotelcommentsManagerTest : public ::testing::Test
{
protected:
    // The profile is opened inside the temporary home before any test body runs, so ages and
    // caches of one test don't reach the next. Sub-agency 7 is the one every test starts with.
    HotelcommentsManagerTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_manager.SetSubAgencyId(7);
    }
    // The destructor body runs before the members go, so the profile is closed while its folder
    // still exists.
    ~HotelcommentsManagerTest() override { CProfile::Close(); }

    // Asks the manager each time, so the path follows its current sub-agency: after AttachSession
    // the same call names another file.
    fs::path CacheFile() const { return fs::path(m_manager.GetCacheFile().Std()); }
    std::string CacheBytes() const { return vel::test::ReadFileBytes(CacheFile()); }
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before a
    // following LoadCache. A stream makes no folders; an update has to have written the cache once
    // before.
    void WriteCache(const std::string& bytes) const { std::ofstream(CacheFile(), std::ios::binary) << bytes; }
    // Takes a complete login from the test data and replaces just the session id and the
    // sub-agency, so two sessions from here differ only in the sub-agency.
    static CSessionContext SessionOf(unsigned subAgency)
    {
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["session"]["id"] = "S1";
        login["sub_agency"]["id"] = subAgency;
        CSessionContext session;
        session.ParseLoginJson(login);
        return session;
    }

    // Declared before the manager, so the temporary home is set up before the manager is built and
    // is removed after it is gone.
    vel::test::TempHome m_home;
    CHotelcommentsManager m_manager;
    Listener m_window;
};

}  // namespace

TEST_F(HotelcommentsManagerTest, UpdateReplacesTheIndexAndWritesTheCache)
{
    // The hotels come in descending order on purpose: the index and the file below must be ordered
    // by IFF.
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":917,"hotels":[[12345,3],[678,1]]})")));
    EXPECT_EQ(m_manager.GetIndex(), (Index{{678, 1}, {12345, 3}}));
    // The file is a count followed by pairs of IFF and comment count, all 32-bit with the high
    // byte first: 678 is 0x02A6 and 12345 is 0x3039. The age is not in it.
    EXPECT_EQ(CacheBytes(), Bytes({0, 0, 0, 2, 0, 0, 2, 0xA6, 0, 0, 0, 1, 0, 0, 0x30, 0x39, 0, 0, 0, 3}));
    EXPECT_EQ(m_manager.GetCacheAge(), 917);
    EXPECT_EQ(m_manager.GetCommentCount(12345), 3u);
    EXPECT_EQ(m_manager.GetCommentCount(999), 0u);

    // Nothing new: nothing changes, the file is not rewritten.
    fs::remove(CacheFile());
    EXPECT_TRUE(m_manager.ApplyCommentedHotels(Parse("{}")));
    EXPECT_TRUE(m_manager.ApplyCommentedHotels(Json::Value()));
    EXPECT_FALSE(fs::exists(CacheFile()));
    EXPECT_EQ(m_manager.GetIndex().size(), 2u);

    // An empty list is news, unlike a missing one: it empties the index, and the file shrinks to
    // the four bytes of a zero count.
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":918,"hotels":[]})")));
    EXPECT_TRUE(m_manager.GetIndex().empty());
    EXPECT_EQ(CacheBytes(), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(m_manager.GetCacheAge(), 918);
}

TEST_F(HotelcommentsManagerTest, BadElementsAndBadUpdates)
{
    struct Case
    {
        const char* update;
        bool applied;
        Index index;
        int age;
    };
    // An element that is skipped, or taken with a surplus value as in [12345,2,9], lets the rest
    // apply but sets the age to 0, so the next request asks for the whole index. Repeated IFFs are
    // no error and keep age 5, and null hotels count as an empty list. A missing or negative
    // last_change, or hotels of another form, refuses the whole update.
    const Case cases[] = {
        {R"({"last_change":5,"hotels":[[12345,0],[1,1]]})", true, {{1, 1}}, 0},
        {R"({"last_change":5,"hotels":[["12345",2],[1,1]]})", true, {{1, 1}}, 0},
        {R"({"last_change":5,"hotels":[[12345,2,9]]})", true, {{12345, 2}}, 0},
        {R"({"last_change":5,"hotels":[7,[2,2]]})", true, {{2, 2}}, 0},
        {R"({"last_change":5,"hotels":[[2,2],[2,4]]})", true, {{2, 2}, {2, 4}}, 5},
        {R"({"last_change":6,"hotels":null})", true, {}, 6},
        {R"({"hotels":[[1,1]]})", false, {{9, 9}}, 77},
        {R"({"last_change":-1,"hotels":[[1,1]]})", false, {{9, 9}}, 77},
        {R"({"last_change":5,"hotels":{"1":1}})", false, {{9, 9}}, 77},
        {R"([[1,1]])", false, {{9, 9}}, 77},
    };
    for (const Case& c : cases) {
        // Puts a known index and age in place before each case, so a refused update must leave 9
        // and 77 behind, and an applied one can't pass on the result of the case before.
        ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":77,"hotels":[[9,9]]})")));
        EXPECT_EQ(m_manager.ApplyCommentedHotels(Parse(c.update)), c.applied) << c.update;
        EXPECT_EQ(m_manager.GetIndex(), c.index) << c.update;
        EXPECT_EQ(m_manager.GetCacheAge(), c.age) << c.update;
    }
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":5,"hotels":[[2,2],[2,4]]})")));
    EXPECT_EQ(m_manager.GetCommentCount(2), 2u) << "the first of equal IFFs";
}

TEST_F(HotelcommentsManagerTest, CacheIsReadBackAndADamagedOneIsRefused)
{
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,2],[3,1]]})")));
    // A second manager for the same sub-agency shares the stored data but not the memory of the
    // first, so what it reports must have been read back.
    CHotelcommentsManager restarted;
    restarted.SetSubAgencyId(7);
    EXPECT_TRUE(restarted.LoadCache());
    EXPECT_EQ(restarted.GetIndex(), (Index{{3, 1}, {5, 2}}));
    EXPECT_EQ(restarted.GetCacheAge(), 40);

    // Three pairs announced, two present: those two are used, the age asks for everything.
    WriteCache(Bytes({0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0}));
    // The file ends two bytes into the third pair. The whole pairs stand in it as 9, then 4, and
    // must still come out ordered, as the lookup by IFF expects.
    EXPECT_TRUE(restarted.LoadCache());
    EXPECT_EQ(restarted.GetIndex(), (Index{{4, 2}, {9, 1}}));
    EXPECT_EQ(restarted.GetCacheAge(), 0);

    // Not even the count; a count of millions in a short file allocates nothing for them.
    for (const std::string& damaged : {Bytes({0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 1})}) {
        // Brings the stored age back to 40 before each damaged file, so the 0 expected below comes
        // from the damage and not from the round before.
        m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,2]]})"));
        WriteCache(damaged);
        restarted.LoadCache();
        EXPECT_EQ(restarted.GetCacheAge(), 0);
        // The two-byte file yields no pair. The other announces 0xFFFFFFFF pairs but holds a
        // single whole one, so at most one can be read.
        EXPECT_LE(restarted.GetIndex().size(), 1u);
    }

    // No file: an empty index and age 0, so the login asks for the whole index.
    fs::remove(CacheFile());
    // A missing file counts as a successful load, unlike a damaged one only in that there is
    // nothing to keep.
    EXPECT_TRUE(restarted.LoadCache());
    EXPECT_TRUE(restarted.GetIndex().empty());
    EXPECT_EQ(restarted.ChangedAfterQuery(), CString(L"&changed_after%5Bcommented_hotels%5D=0"));
}

TEST_F(HotelcommentsManagerTest, LoadOfASubAgencyWithoutCacheMakesNoFolder)
{
    CHotelcommentsManager other;
    other.SetSubAgencyId(8);
    // Put together from the home folder and not asked of the manager, so that before the check
    // below nothing but the load could have made the folder.
    const fs::path folder = m_home.DataHome() / "Korvell" / "Velmora" / "comments" / "8";
    EXPECT_TRUE(other.LoadCache());
    EXPECT_TRUE(other.GetIndex().empty());
    EXPECT_FALSE(fs::exists(folder)) << "a load only reads";
    // The first write makes it.
    ASSERT_TRUE(other.ApplyCommentedHotels(Parse(R"({"last_change":3,"hotels":[[5,2]]})")));
    EXPECT_EQ(fs::path(other.GetCacheFile().Std()).parent_path(), folder);
    EXPECT_TRUE(fs::exists(folder / "commentedhotels.dat"));
}

TEST_F(HotelcommentsManagerTest, AgeZeroDeletesTheCacheBeforeAsking)
{
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,2]]})")));
    EXPECT_EQ(m_manager.ChangedAfterQuery(), CString(L"&changed_after%5Bcommented_hotels%5D=40"));
    // Removes the file and sets the age to 0 but leaves the index in memory, so the grids go on
    // showing counts until the whole index arrives.
    m_manager.ResetCache();
    EXPECT_FALSE(fs::exists(CacheFile()));
    EXPECT_EQ(m_manager.GetCommentCount(5), 2u) << "the live index stays";
    Json::Value body(Json::objectValue);
    m_manager.AddCacheAge(body);
    // The whole object is compared: the age goes in under this one name and nothing else is added.
    EXPECT_EQ(body, Parse(R"({"commented_hotels":0})"));
}

TEST_F(HotelcommentsManagerTest, CountsFollowAddedAndDeletedComments)
{
    // The start for all steps below: hotel 5 has one comment, hotel 9 has two. The cache written
    // here must stay as it is through the adds.
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,1],[9,2]]})")));
    const HWND window = m_window.target.GetSafeHwnd();
    m_manager.OnCommentsLoaded(Parse(R"([{"id":1,"timestamp":1,"author":"A","message":"a","category":"info_travel"},
                  {"id":2,"timestamp":2,"author":"B","message":"b","category":"nonsense"},
                  {"id":3,"timestamp":3,"author":"C","message":"c","category":"customer_report"}])"),
        window);
    // One message for the whole list, not one per comment.
    EXPECT_EQ(m_window.Commands(), std::vector<WPARAM>{CHotelcommentsManager::CommentsChanged});
    std::vector<CHotelComment> comments;
    ASSERT_TRUE(m_manager.GetComments(comments));
    ASSERT_EQ(comments.size(), 2u) << "the unreadable one is skipped";

    // A hotel not yet listed gets its entry at its place; the new comment leads the list.
    CHotelComment added(OwnTravelExperience, L"Ewa", L"nowy", 0);
    added.SetId(44);
    // Hotel 7 is not in the index, so it gets a new entry with count 1 between 5 and 9. The next
    // call finds hotel 9 and raises its 2 to 3.
    m_manager.OnCommentAdded(added, 7, window);
    m_manager.OnCommentAdded(added, 9, window);
    EXPECT_EQ(m_manager.GetIndex(), (Index{{5, 1}, {7, 1}, {9, 3}}));
    EXPECT_EQ(m_window.Commands(),
        (std::vector<WPARAM>{CHotelcommentsManager::CommentAdded, CHotelcommentsManager::CommentAdded}));
    m_manager.GetComments(comments);
    EXPECT_EQ(comments.front().GetId(), 44u);
    // Still the four bytes of the count and two pairs of eight, although the index in memory now
    // has three entries.
    EXPECT_EQ(CacheBytes().size(), 4u + 16u) << "adding does not rewrite the cache";

    // Comment 1 is in the loaded list, so it is taken out there, hotel 5 drops from 1 to 0 and the
    // window is told.
    m_manager.OnCommentDeleted(1, 5, window);
    EXPECT_EQ(m_window.Commands(), std::vector<WPARAM>{CHotelcommentsManager::CommentsChanged});
    // Not in the list any more: the count still drops (not below 0), nothing is posted.
    m_manager.OnCommentDeleted(1, 5, window);
    m_manager.OnCommentDeleted(1, 5, window);
    EXPECT_TRUE(m_window.Commands().empty());
    EXPECT_EQ(m_manager.GetCommentCount(5), 0u);

    // Clearing sets the count to 0 but keeps the entry, and an IFF that isn't listed, such as
    // 1234, gets none. A count of 0 therefore does not mean that the hotel is missing from the
    // index.
    m_manager.ClearCommentCount(9);
    m_manager.ClearCommentCount(1234);
    EXPECT_EQ(m_manager.GetIndex(), (Index{{5, 0}, {7, 1}, {9, 0}}));
}

TEST_F(HotelcommentsManagerTest, LoadAnswersAndAGoneWindow)
{
    // Kept as a plain handle, because further down it is used after its target is destroyed, as a
    // late answer would use it.
    HWND window = m_window.target.GetSafeHwnd();
    m_manager.OnCommentsLoaded(
        Parse(R"([{"id":1,"timestamp":1,"author":"A","message":"a","category":"info_travel"}])"), window);
    // An empty list and null both mean that the hotel has no comments, and the window hears
    // NoComments for each.
    m_manager.OnCommentsLoaded(Parse("[]"), window);
    m_manager.OnCommentsLoaded(Json::Value(), window);
    EXPECT_EQ(m_window.Commands(),
        (std::vector<WPARAM>{CHotelcommentsManager::CommentsChanged, CHotelcommentsManager::NoComments,
            CHotelcommentsManager::NoComments}));
    std::vector<CHotelComment> comments;
    EXPECT_FALSE(m_manager.GetComments(comments));

    // An answer that is no list empties the loaded comments but tells the window nothing.
    const Json::Value notLists[] = {Parse(R"({"x":1})"), Json::Value(7), Json::Value("text"), Json::Value(true)};
    for (const Json::Value& notAList : notLists) {
        // Loads one comment before each answer, so that the false from GetComments below shows
        // that the answer emptied the list.
        m_manager.OnCommentsLoaded(
            Parse(R"([{"id":1,"timestamp":1,"author":"A","message":"a","category":"info_travel"}])"), window);
        // Discards the message of the load just made; otherwise the check for silence would find
        // it.
        m_window.Commands();
        m_manager.OnCommentsLoaded(notAList, window);
        EXPECT_TRUE(m_window.Commands().empty()) << notAList.toStyledString();
        EXPECT_FALSE(m_manager.GetComments(comments)) << notAList.toStyledString();
    }

    CHotelcommentsManager::PostFailure(
        window, {SCommentRequestFailure::ERequest::Add, SCommentRequestFailure::EKind::Refused, 0, L"zu lang"});
    // Pumps directly and not through Commands(), which would clear the record and with it the
    // failure whose reason is checked.
    CMessageRouter::Global().PumpPending();
    ASSERT_EQ(m_window.heard.size(), 1u);
    EXPECT_EQ(m_window.heard[0].failure.reason, L"zu lang");
    m_window.heard.clear();

    // The dialog closed before the answer came: the answer is dropped, the data still taken.
    m_window.target.Destroy();
    m_manager.OnCommentsLoaded(
        Parse(R"([{"id":1,"timestamp":1,"author":"A","message":"a","category":"info_travel"}])"), window);
    // Posting to a handle whose window is gone must be harmless: requests outlive the dialogs that
    // started them.
    CHotelcommentsManager::PostFailure(window, {});
    EXPECT_TRUE(m_window.Commands().empty());
    EXPECT_TRUE(m_manager.GetComments(comments));
}

TEST_F(HotelcommentsManagerTest, LoginUpdateFollowsTheCurrentSubAgency)
{
    // Sub-agency 7 has a cache of age 40; the next login is sub-agency 8's.
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,2]]})")));
    // Besides building the query, this fixes which sub-agency the login was asked for.
    // ApplyLoginUpdate later holds the answer against it.
    EXPECT_EQ(m_manager.GetChangedAfterQuery(), CString(L"&changed_after%5Bcommented_hotels%5D=40"));
    // Switches to the sub-agency of the session and loads its cache; the pairs of sub-agency 7
    // must not stay visible.
    m_manager.AttachSession(SessionOf(8));
    EXPECT_TRUE(m_manager.GetIndex().empty()) << "sub-agency 8 has no cache yet";

    // "Nothing new since 40" was said for sub-agency 7: not taken for 8, a new request is due.
    std::wstring log;
    m_manager.ApplyLoginUpdate(Parse("{}"), log);
    EXPECT_TRUE(m_manager.GetIndex().empty());
    EXPECT_EQ(m_manager.GetCacheAge(), 0);
    // Taking the flag also clears it, so one dropped answer leads to one new request and not to a
    // chain of them.
    EXPECT_TRUE(m_manager.TakeNeedsUpdate());
    EXPECT_FALSE(m_manager.TakeNeedsUpdate());

    // The periodic request then asks with 8's own age; a whole index is 8's.
    Json::Value body(Json::objectValue);
    // Returns the sub-agency whose age went into the body. The caller keeps it and hands it to
    // ApplyUpdate with the answer, as the current one may have changed by then.
    const std::uint32_t owner = m_manager.AddCacheAges(body);
    EXPECT_EQ(owner, 8u);
    EXPECT_EQ(body["commented_hotels"], 0);
    m_manager.ApplyUpdate(Parse(R"({"last_change":50,"hotels":[[6,1]]})"), owner);
    EXPECT_EQ(m_manager.GetIndex(), (Index{{6, 1}}));
    EXPECT_EQ(m_manager.GetCacheAge(), 50);
    EXPECT_FALSE(m_manager.TakeNeedsUpdate());

    // Back at 7: its own cache and age again; the first login of a run (sub-agency 0 asked)
    // takes the whole index it gets.
    m_manager.AttachSession(SessionOf(7));
    // Index and age are stored per sub-agency, so the update to 50 for sub-agency 8 has left the
    // 40 of sub-agency 7 alone.
    EXPECT_EQ(m_manager.GetIndex(), (Index{{5, 2}}));
    EXPECT_EQ(m_manager.GetCacheAge(), 40);
    CHotelcommentsManager fresh;
    // Called for its effect only: no sub-agency is set yet, so the login is noted as asked for 0.
    fresh.GetChangedAfterQuery();
    fresh.AttachSession(SessionOf(9));
    fresh.ApplyLoginUpdate(Parse(R"({"last_change":60,"hotels":[[1,3]]})"), log);
    EXPECT_EQ(fresh.GetIndex(), (Index{{1, 3}}));
    EXPECT_FALSE(fresh.TakeNeedsUpdate());
}

TEST_F(HotelcommentsManagerTest, PeriodicAnswerAskedForAnotherSubAgencyIsDropped)
{
    // Sub-agency 7 asks with its age 40; while the answer is on its way, sub-agency 8 logs in
    // (its own cache: age 30, hotel 9). Whatever comes back is 7's: none of it becomes 8's.
    m_manager.AttachSession(SessionOf(8));
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":30,"hotels":[[9,4]]})")));
    m_manager.AttachSession(SessionOf(7));
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,2]]})")));
    // The file as sub-agency 7 left it, to be compared at the end after all the late answers.
    const std::string sevenCache = CacheBytes();
    Json::Value body(Json::objectValue);
    const std::uint32_t asked = m_manager.AddCacheAges(body);
    ASSERT_EQ(asked, 7u);
    // The switch between asking and answering: from here on asked is 7 while the manager works for
    // 8.
    m_manager.AttachSession(SessionOf(8));

    // A whole index, an empty one, both forms of "nothing new" and a malformed update: the owner
    // decides before the content does, so all five must end the same way.
    for (const char* answer : {R"({"last_change":41,"hotels":[[5,3],[6,1]]})", R"({"last_change":41,"hotels":[]})",
             "{}", "null", R"({"hotels":[[5,3]]})"}) {
        SCOPED_TRACE(answer);
        m_manager.ApplyUpdate(Parse(answer), asked);
        EXPECT_EQ(m_manager.GetIndex(), (Index{{9, 4}}));
        EXPECT_EQ(m_manager.GetCacheAge(), 30);
        EXPECT_EQ(CacheBytes(), Bytes({0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 4}));
        // Reading the flag clears it, so each answer in the loop has to raise it anew.
        EXPECT_TRUE(m_manager.TakeNeedsUpdate()) << "8 asks with its own age at once";
    }
    // 7's cache is as it was.
    m_manager.AttachSession(SessionOf(7));
    EXPECT_EQ(CacheBytes(), sevenCache);
    EXPECT_EQ(m_manager.GetCacheAge(), 40);
}

TEST_F(HotelcommentsManagerTest, LoginLogTellsWhatTheIndexDid)
{
    // A whole index, "nothing new" for the same sub-agency, and a refused update.
    const struct
    {
        const char* update;
        const wchar_t* line;
    } cases[] = {
        {R"({"last_change":917,"hotels":[[12345,3],[678,1]]})", L"Hotelkommentare: 2 kommentierte Hotels (Stand 917)."},
        {"{}", L"Hotelkommentare: keine Änderungen."},
        {R"({"hotels":[]})", L"Hotelkommentare: Aktualisierung nicht übernommen."},
    };
    // The cases build on each other: "nothing new" and the refused update both meet the index of
    // two hotels that the first case left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update);
        // Each login update needs its query first, so that the answer counts as asked for the
        // current sub-agency 7.
        m_manager.GetChangedAfterQuery();
        // The log already has text in it, which must stay: the comments line is appended after a
        // line feed and does not replace it.
        std::wstring log = L"Tag (agencytags) Settings: ";
        m_manager.ApplyLoginUpdate(Parse(c.update), log);
        EXPECT_EQ(log, std::wstring(L"Tag (agencytags) Settings: \n") + c.line);
    }
}

TEST_F(HotelcommentsManagerTest, TagStoresCarryTheCommentsInQueriesBodiesAndClearing)
{
    CTagStores stores;
    // From here on the stores ask the manager for its part of the queries and of the periodic
    // body, and include it when caches are cleared.
    stores.AddClient(m_manager);
    stores.HotelTags().SetOwnerId(7);
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(Parse(R"({"last_change":40,"hotels":[[5,2]]})")));
    const std::wstring queries(stores.ChangedAfterQueries().GetString());
    // Checks the place as well as the presence: the comments' query stands between those of the
    // hotel tags and the agency tags.
    const std::size_t comments = queries.find(L"&changed_after%5Bcommented_hotels%5D=40");
    ASSERT_NE(comments, std::wstring::npos) << queries;
    EXPECT_LT(queries.find(L"%5Bhoteltags%5D"), comments);
    EXPECT_GT(queries.find(L"%5Bagencytags%5D"), comments);

    std::vector<std::pair<ITimedUpdateClient*, std::uint32_t>> owners;
    const Json::Value body = Parse(stores.PeriodicBody(owners));
    EXPECT_EQ(body["commented_hotels"], 40);

    // Clearing through the stores has the same effect as the manager's own ResetCache: no file,
    // and age 0 for the next request.
    stores.ClearCaches();
    EXPECT_FALSE(fs::exists(CacheFile()));
    EXPECT_EQ(m_manager.GetCacheAge(), 0);
}

// The grids read a count per row without a lock: whatever changes the index, a thread that read
// the old one reads the new one next, and two managers never lend each other their counts.
TEST_F(HotelcommentsManagerTest, RowCountsFollowEveryChangeOnEveryThread)
{
    // Has a count of 70 for the same IFF 5, so a lookup that mixed up the two managers would show
    // at once.
    CHotelcommentsManager other;
    other.SetSubAgencyId(8);
    ASSERT_TRUE(other.ApplyCommentedHotels(Parse(R"({"last_change":3,"hotels":[[5,70]]})")));
    const HWND window = m_window.target.GetSafeHwnd();
    CHotelComment added(OwnTravelExperience, L"Ewa", L"nowy", 0);
    // The steps build on each other and can't be reordered. Hotel 5 goes 0, 2, 3, 3, 0, 2 and
    // hotel 7 goes 0, 1, 1, 0, 0, 1. The load at the end brings back 2 and 1 because the add, the
    // delete and the clearing changed only memory, and the file still holds the server update.
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::uint32_t count5;
        std::uint32_t count7;
    } steps[] = {
        {"nothing yet", [] {}, 0, 0},
        {"server update", [&] { m_manager.ApplyCommentedHotels(Parse(R"({"last_change":4,"hotels":[[7,1],[5,2]]})")); },
            2, 1},
        {"comment added", [&] { m_manager.OnCommentAdded(added, 5, window); }, 3, 1},
        {"comment deleted", [&] { m_manager.OnCommentDeleted(1, 7, window); }, 3, 0},
        {"count cleared", [&] { m_manager.ClearCommentCount(5); }, 0, 0},
        {"cache loaded", [&] { m_manager.LoadCache(); }, 2, 1},
    };
    for (const auto& step : steps) {
        step.change();
        // This thread read the count in the round before, so a lookup that held on to the old
        // table would fail here.
        EXPECT_EQ(m_manager.GetCommentCount(5), step.count5) << step.what;
        EXPECT_EQ(m_manager.GetCommentCount(7), step.count7) << step.what;
        EXPECT_EQ(other.GetCommentCount(5), 70u) << step.what;
        // No step expects 99, so a worker that stored nothing can't pass by chance.
        std::uint32_t onWorker = 99;
        // The worker is joined within the statement, so its write to onWorker is finished before
        // the comparison reads it.
        std::thread([&] { onWorker = m_manager.GetCommentCount(5); }).join();
        EXPECT_EQ(onWorker, step.count5) << step.what;
    }
    // Takes the messages posted by the add out of the router, which is shared by the whole
    // process, while the window still exists.
    m_window.Commands();
}
