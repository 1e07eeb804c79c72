// The comments manager against the test server's comment service, per sub-agency of a real
// session: load, add and delete with their messages to the waiting window; texts of any
// characters on the way there and back; the service's refusals, error pages, empty and
// unreadable answers each reported as such; the index of the login line and the periodic
// update of the tag stores.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "net/InternetSessionManager.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "server/CommentEndpoints.h"
#include "server/FaultSwitch.h"
#include "server/InventoryEndpoints.h"
#include "server/LoginEndpoints.h"
#include "server/TagEndpoints.h"
#include "server/TestServer.h"
#include "support/TempHome.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"

using namespace std::chrono_literals;

namespace {

// Hotels of region 100 of the search fixture; sub-agency 12 of SONNE has comments on two.
constexpr std::uint32_t kHotelWithTwo = 1100001;
constexpr std::uint32_t kHotelWithNone = 1100004;

// What one request made the waiting window hear. The command stays 0 when nothing came before the
// wait ran out, and the failure is filled in only for RequestFailed.
struct SHeard
{
    WPARAM command = 0;
    SCommentRequestFailure failure;
};

// Each test gets a server, a real login and a manager of its own. The helpers Load, Add and Delete
// put a request into m_start and let Wait run it, so a test reads the outcome as a return value
// although the manager answers by window message. Checks on m_service look at the server's data
// directly, past the manager.
class HotelCommentsServiceTest : public ::testing::Test
{
protected:
    HotelCommentsServiceTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        // The tag endpoints take the inventory, and the comment endpoints take the tags and the
        // login data, which fixes the order of the registrations.
        m_inventory = RegisterInventoryEndpoints(m_server);
        m_tags = RegisterTagEndpoints(m_server, *m_inventory);
        m_login = RegisterLoginEndpoints(m_server);
        m_service = RegisterCommentEndpoints(m_server, *m_tags, m_login);
        m_server.Start();
        // Shorter than the 10 s that Wait pumps, so a request that gets no answer can still report
        // its failure before Wait gives up.
        CInternetSessionManager::Instance().SetReceiveTimeout(5s);
        m_manager.SetServiceUrl(CString(Utf8ToWide(m_server.BaseUrl() + CCommentService::kPath).c_str()));
        // The login is a real request over HTTP, so the server has to be running by now.
        m_manager.SetSessionId(CString(Utf8ToWide(LogIn("jan.meier", "Sommer-2024")).c_str()));
        m_manager.SetSubAgencyId(12);
    }
    ~HotelCommentsServiceTest() override
    {
        // This body runs before the members are destroyed, so requests still under way get the
        // chance to end while the manager and the server exist. The profile is closed while its
        // folder m_home is still there.
        CInternetSessionManager::Instance().WaitUntilIdle(10s);
        CProfile::Close();
    }

    // Fetches a session id with a client of its own, not through the session manager. A failed
    // connection or unreadable JSON gives an empty id, without a test failure here.
    std::string LogIn(const std::string& user, const std::string& password)
    {
        httplib::Client client(m_server.BaseUrl());
        client.set_basic_auth(user, password);
        const auto answer = client.Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=SONNE");
        Json::Value login;
        std::string errors;
        if (!answer || !ParseJsonText(answer->body, login, errors))
            return {};
        // A JSON object without a session gives an empty id too: JsonCpp adds the missing members
        // as null, and null reads as an empty string.
        return login["session"]["id"].asString();
    }

    // What the waiting window hears once the request ended.
    SHeard Wait()
    {
        // Declared before the window, whose handler writes to it, so it outlives the window. Being
        // optional, it tells "nothing heard yet" from any command value.
        std::optional<SHeard> heard;
        CMessageTarget window([&heard](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_COMMAND) {
                heard = SHeard{wParam, {}};
                // Only a failure is read as carrying a payload; for the other commands lParam is
                // left alone.
                if (wParam == CHotelcommentsManager::RequestFailed)
                    heard->failure = CMessagePayload::Get<SCommentRequestFailure>(lParam);
            }
            return 0;
        });
        // The window exists only during this call, so its handle must be set before m_start runs:
        // the stored request reads m_window when it is called, not when it was made.
        m_window = window.GetSafeHwnd();
        m_start();
        // Messages are dispatched here until the handler has filled heard, or for 10 s at most.
        // After that the caller gets an SHeard with command 0, which fails the test's comparison
        // with the expected command.
        CMessageRouter::Global().PumpUntil([&heard] { return heard.has_value(); }, 10s);
        return heard.value_or(SHeard{});
    }
    SHeard Load(std::uint32_t iff)
    {
        // A failing ASSERT leaves only the lambda, not the test. Wait then still pumps for its
        // full time and returns an empty SHeard.
        m_start = [this, iff] { ASSERT_TRUE(m_manager.LoadComments(iff, m_window)); };
        return Wait();
    }
    SHeard Add(const CHotelComment& comment, std::uint32_t iff)
    {
        // The comment is captured by value, because m_start keeps the lambda after Add has
        // returned.
        m_start = [this, comment, iff] { ASSERT_TRUE(m_manager.AddComment(comment, iff, m_window)); };
        return Wait();
    }
    SHeard Delete(std::uint32_t id, std::uint32_t iff)
    {
        m_start = [this, id, iff] { ASSERT_TRUE(m_manager.DeleteComment(id, iff, m_window)); };
        return Wait();
    }
    // Sends no request: this is the list the manager holds at the moment, which a failed request
    // is expected to leave as it was.
    std::vector<CHotelComment> Comments() const
    {
        std::vector<CHotelComment> comments;
        m_manager.GetComments(comments);
        return comments;
    }

    // Members are destroyed in reverse order: the manager goes before the server it talks to, and
    // the home folder goes last.
    vel::test::TempHome m_home;
    CTestServer m_server;
    std::shared_ptr<CInventoryData> m_inventory;
    std::shared_ptr<CTagService> m_tags;
    std::shared_ptr<CLoginServerData> m_login;
    std::shared_ptr<CCommentService> m_service;
    CHotelcommentsManager m_manager;
    HWND m_window = nullptr;
    std::function<void()> m_start;
};

}  // namespace

TEST_F(HotelCommentsServiceTest, LoadAddAndDeleteARoundTripOfAnyCharacters)
{
    EXPECT_EQ(Load(kHotelWithTwo).command, CHotelcommentsManager::CommentsChanged);
    ASSERT_EQ(Comments().size(), 2u);
    EXPECT_EQ(Comments()[1].GetMessage(), L"Kunde lobt den Pool & den Service.");
    EXPECT_EQ(Load(kHotelWithNone).command, CHotelcommentsManager::NoComments);

    // Each part can break in its own way: quotes and the line break need escaping in JSON, "&"
    // separates fields in URL-encoded data, the Polish letters are missing from Western code
    // pages, and the emoji takes four bytes in UTF-8.
    const std::wstring message = L"Zimmer \"Meerblick\" & Frühstück\nŁódź: zażółć 😀";
    const CHotelComment comment(InfoTravel, L"Jörg & Ewa", message, 0);
    ASSERT_EQ(Add(comment, kHotelWithNone).command, CHotelcommentsManager::CommentAdded);
    // No index was fetched in this test, so the 1 comes from the add itself: the manager counts up
    // from 0.
    EXPECT_EQ(m_manager.GetCommentCount(kHotelWithNone), 1u);
    const std::uint32_t id = Comments().front().GetId();
    EXPECT_NE(id, 0u);

    // Loading again replaces what the add left in the manager, so the texts compared below have
    // been to the service and back.
    ASSERT_EQ(Load(kHotelWithNone).command, CHotelcommentsManager::CommentsChanged);
    ASSERT_EQ(Comments().size(), 1u);
    EXPECT_EQ(Comments()[0].GetMessage(), message);
    EXPECT_EQ(Comments()[0].GetAuthor(), L"Jörg & Ewa");
    EXPECT_EQ(Comments()[0].GetCategory(), InfoTravel);
    EXPECT_EQ(m_service->Comments("SONNE", 12, kHotelWithNone).size(), 1u);
    EXPECT_TRUE(m_service->Comments("SONNE", 13, kHotelWithNone).empty()) << "another sub-agency's comments";

    // Removing the last comment is reported as CommentsChanged, not as NoComments, which is the
    // answer to a load.
    EXPECT_EQ(Delete(id, kHotelWithNone).command, CHotelcommentsManager::CommentsChanged);
    EXPECT_EQ(m_manager.GetCommentCount(kHotelWithNone), 0u);
    EXPECT_TRUE(Comments().empty());
    EXPECT_TRUE(m_service->Comments("SONNE", 12, kHotelWithNone).empty());

    // Deleting it again: the service refuses, the manager says so.
    const SHeard again = Delete(id, kHotelWithNone);
    EXPECT_EQ(again.command, CHotelcommentsManager::RequestFailed);
    EXPECT_EQ(again.failure.kind, SCommentRequestFailure::EKind::Refused);
    EXPECT_EQ(again.failure.request, SCommentRequestFailure::ERequest::Delete);
}

TEST_F(HotelCommentsServiceTest, EveryWayAnAddFailsIsToldApartAndChangesNothing)
{
    const CHotelComment comment(OwnTravelExperience, L"A", L"ok", 0);
    // The fault is keyed by path and job, so it strikes adds only.
    const std::string job = std::string(CCommentService::kPath) + "#add";
    struct Case
    {
        const char* name;
        // Run just before the case's own request, so that one case's fault is not yet set during
        // another.
        std::function<void()> arm;
        SCommentRequestFailure::EKind kind;
        // Left empty where the reason is not checked.
        std::wstring reason;
    };
    const Case cases[] = {
        {"refusal with its reason", [this] { m_service->SetAddRefusal("Kommentare für dieses Hotel gesperrt"); },
            SCommentRequestFailure::EKind::Refused, L"Kommentare für dieses Hotel gesperrt"},
        {"error page", [&] { m_server.SetFault(job, SFault{EFaultKind::Status500}); },
            SCommentRequestFailure::EKind::HttpStatus, L""},
        {"unreadable answer",
            [&] {
                // The answer is declared as JSON, so it is the body that makes it unreadable, not
                // its type.
                m_server.SetFault(job, SFault{EFaultKind::GarbageBody, {}, 0, "application/json"});
            },
            SCommentRequestFailure::EKind::Unreadable, L""},
        {"connection reset", [&] { m_server.SetFault(job, SFault{EFaultKind::ConnectionReset}); },
            SCommentRequestFailure::EKind::Transport, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arm();
        const SHeard heard = Add(comment, kHotelWithTwo);
        EXPECT_EQ(heard.command, CHotelcommentsManager::RequestFailed);
        EXPECT_EQ(heard.failure.kind, c.kind);
        if (!c.reason.empty()) {
            EXPECT_EQ(heard.failure.reason, c.reason);
        }
        // The index was never fetched here, so the count starts at 0 although the service holds
        // two comments. A 1 would mean that a failed add had been counted.
        EXPECT_EQ(m_manager.GetCommentCount(kHotelWithTwo), 0u) << "the index is unchanged";
        // The refusal and the faults are set in different places, so both are taken back; a
        // refusal left standing would reach into the following cases.
        m_service->SetAddRefusal(std::nullopt);
        m_server.ClearFaults();
    }
    // Still the two comments of the fixture: none of the four failed adds was stored, not even the
    // one whose connection was reset.
    EXPECT_EQ(m_service->Comments("SONNE", 12, kHotelWithTwo).size(), 2u);

    // An unknown session is refused with a status of its own.
    m_manager.SetSessionId(L"0123456789abcdef0123456789abcdef");
    const SHeard stranger = Add(comment, kHotelWithTwo);
    EXPECT_EQ(stranger.failure.kind, SCommentRequestFailure::EKind::Refused);
    EXPECT_EQ(stranger.failure.code, 403);
}

TEST_F(HotelCommentsServiceTest, IndexOfTheSubAgencyComesWithThePeriodicUpdate)
{
    CTagStores stores;
    // As a client of the stores, the manager receives its index with their update; the test sends
    // no index request of its own.
    stores.AddClient(m_manager);
    stores.SetServiceUrls(CString(Utf8ToWide(m_server.BaseUrl() + "/vr-scripts/api/hoteltags.php").c_str()),
        CString(Utf8ToWide(m_server.BaseUrl() + "/vr-scripts/api/agencytags.php").c_str()));
    // Takes the session id out of the manager's own URL: everything behind "SID=", four characters
    // on. Mid runs to the end of the text, so this needs SID to be the last parameter.
    stores.HotelTags().SetSessionId(
        CString(m_manager.GetRequestUrl().Mid(m_manager.GetRequestUrl().Find(L"SID=") + 4)));
    ASSERT_TRUE(stores.StartPeriodicUpdate());
    ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(10s));
    // Pairs of hotel and number of comments. A hotel without comments, such as 1100004, has no
    // entry.
    EXPECT_EQ(m_manager.GetIndex(), (CHotelcommentsManager::Index{{1100001, 2}, {1100003, 1}}));
    const int age = m_manager.GetCacheAge();
    EXPECT_NE(age, 0);

    // Asked again with that age: nothing new, the index and the age stay.
    ASSERT_TRUE(stores.StartPeriodicUpdate());
    ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(10s));
    EXPECT_EQ(m_manager.GetCacheAge(), age);
    // An answer with nothing new must not be taken for an empty index, which would leave 0 entries
    // here.
    EXPECT_EQ(m_manager.GetIndex().size(), 2u);
}

TEST_F(HotelCommentsServiceTest, EmptyAnswersAreToldAsSuchWhereAResultWasDue)
{
    const CHotelComment comment(OwnTravelExperience, L"A", L"ok", 0);
    using EKind = SCommentRequestFailure::EKind;
    struct Case
    {
        const char* resource;
        const char* body;
        const char* contentType;
        WPARAM command;  // what the waiting window hears
        EKind kind;      // and how it failed
    };
    // The line between the two kinds: no body, null and {} are Empty, whatever the content type,
    // while an array or an object without the expected result is Unreadable. The kind in the
    // NoComments row is a filler and is not compared.
    const Case cases[] = {
        {"add", "{}", "application/json", CHotelcommentsManager::RequestFailed, EKind::Empty},
        {"add", "null", "application/json", CHotelcommentsManager::RequestFailed, EKind::Empty},
        {"add", "", "text/plain; charset=utf-8", CHotelcommentsManager::RequestFailed, EKind::Empty},
        {"add", "", "application/octet-stream", CHotelcommentsManager::RequestFailed, EKind::Empty},
        {"add", "[]", "application/json", CHotelcommentsManager::RequestFailed, EKind::Unreadable},
        {"add", R"({"comment_id":12})", "application/json", CHotelcommentsManager::RequestFailed, EKind::Unreadable},
        {"load", "{}", "application/json", CHotelcommentsManager::RequestFailed, EKind::Empty},
        // A list of none: the hotel has no comments.
        {"load", "null", "application/json", CHotelcommentsManager::NoComments, EKind::Unreadable},
        {"del", "null", "application/json", CHotelcommentsManager::RequestFailed, EKind::Empty},
        {"del", "[]", "application/json", CHotelcommentsManager::RequestFailed, EKind::Unreadable},
    };
    ASSERT_EQ(Load(kHotelWithTwo).command, CHotelcommentsManager::CommentsChanged);
    // Deletes name a comment that really exists, so their failure comes from the canned answer and
    // not from an unknown id.
    const std::uint32_t id = Comments().front().GetId();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " answered \"" + c.body + "\" as " + c.contentType);
        m_service->SetCannedAnswer(c.resource, CCommentService::SCannedAnswer{c.body, c.contentType});
        const std::string resource = c.resource;
        const SHeard heard = resource == "add" ? Add(comment, kHotelWithTwo)
            : resource == "load"               ? Load(kHotelWithTwo)
                                               : Delete(id, kHotelWithTwo);
        // Taken back at once, because the load at the end of the loop needs the service's real
        // answer.
        m_service->SetCannedAnswer(c.resource, std::nullopt);
        EXPECT_EQ(heard.command, c.command);
        if (c.command == CHotelcommentsManager::RequestFailed) {
            EXPECT_EQ(heard.failure.kind, c.kind);
        }
        // The index has not moved, and the service holds what it held.
        EXPECT_EQ(m_manager.GetCommentCount(kHotelWithTwo), 0u);
        // Holds after the adds and deletes too: a canned answer takes the place of the work, so
        // nothing is stored or removed.
        EXPECT_EQ(m_service->Comments("SONNE", 12, kHotelWithTwo).size(), 2u);
        // Gives every following case a loaded list again, also after the load that was told there
        // are no comments.
        ASSERT_EQ(Load(kHotelWithTwo).command, CHotelcommentsManager::CommentsChanged);
    }
}

TEST_F(HotelCommentsServiceTest, LoadAndDeleteFailuresAreToldAndKeepTheComments)
{
    // Sub-agency 12's index counts the hotel's two comments.
    Json::Value index;
    std::string errors;
    // Each entry is a hotel and its count, so [1100001,2] gives two. Starting from 2 instead of 0
    // lets the checks below notice a failed delete that counted down to 1.
    ASSERT_TRUE(ParseJsonText(R"({"last_change":1,"hotels":[[1100001,2]]})", index, errors));
    ASSERT_TRUE(m_manager.ApplyCommentedHotels(index));
    ASSERT_EQ(m_manager.GetCommentCount(kHotelWithTwo), 2u);
    ASSERT_EQ(Load(kHotelWithTwo).command, CHotelcommentsManager::CommentsChanged);
    const std::uint32_t id = Comments().front().GetId();
    using EKind = SCommentRequestFailure::EKind;
    using ERequest = SCommentRequestFailure::ERequest;
    struct Case
    {
        ERequest request;
        EFaultKind fault;
        EKind kind;
        // 0 means that the code is not compared.
        int code;
    };
    // A truncated body is a Transport failure, since the transfer itself broke off; garbage
    // arrives whole and fails only when it is read, hence Unreadable.
    const Case cases[] = {
        {ERequest::Load, EFaultKind::Status500, EKind::HttpStatus, 500},
        {ERequest::Load, EFaultKind::ConnectionReset, EKind::Transport, 0},
        {ERequest::Load, EFaultKind::GarbageBody, EKind::Unreadable, 0},
        {ERequest::Load, EFaultKind::TruncatedBody, EKind::Transport, 0},
        {ERequest::Delete, EFaultKind::Status500, EKind::HttpStatus, 500},
        {ERequest::Delete, EFaultKind::ConnectionReset, EKind::Transport, 0},
        {ERequest::Delete, EFaultKind::GarbageBody, EKind::Unreadable, 0},
    };
    for (const Case& c : cases) {
        const bool load = c.request == ERequest::Load;
        SCOPED_TRACE(std::string(load ? "load" : "del") + " " + CFaultSwitch::NameOf(c.fault));
        // Load and delete have fault keys of their own, so the fault must be set for the job this
        // case sends.
        m_server.SetFault(std::string(CCommentService::kPath) + (load ? "#load" : "#del"),
            SFault{c.fault, {}, 0, "application/json"});
        const SHeard heard = load ? Load(kHotelWithTwo) : Delete(id, kHotelWithTwo);
        EXPECT_EQ(heard.command, CHotelcommentsManager::RequestFailed);
        EXPECT_EQ(heard.failure.request, c.request);
        EXPECT_EQ(heard.failure.kind, c.kind);
        if (c.code != 0) {
            EXPECT_EQ(heard.failure.code, c.code);
        }
        // What the list showed stays: the loaded comments, the count, the service's comments.
        EXPECT_EQ(Comments().size(), 2u);
        EXPECT_EQ(m_manager.GetCommentCount(kHotelWithTwo), 2u);
        EXPECT_EQ(m_service->Comments("SONNE", 12, kHotelWithTwo).size(), 2u);
        m_server.ClearFaults();
    }

    // An unknown session: load and delete are refused with the service's status.
    m_manager.SetSessionId(L"0123456789abcdef0123456789abcdef");
    for (const bool load : {true, false}) {
        const SHeard heard = load ? Load(kHotelWithTwo) : Delete(id, kHotelWithTwo);
        EXPECT_EQ(heard.failure.kind, EKind::Refused);
        EXPECT_EQ(heard.failure.code, 403);
    }
    // Even a refused session leaves the list loaded earlier in place.
    EXPECT_EQ(Comments().size(), 2u);
}
