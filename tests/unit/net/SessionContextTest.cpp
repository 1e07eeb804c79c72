#include "common/SecretMasking.h"
#include "net/SessionContext.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "net/SessionIdParameter.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// A login answer of tests/data/login/; one that does not parse throws std::runtime_error.
Json::Value LoadFixture(const std::string& name)
{
    return vel::test::ReadJsonFixture(vel::test::TestDataFile("login/" + name));
}

// Removes or replaces the member at a dotted path (".user.id") of a fixture.
void RemoveMember(Json::Value& root, const std::string& path)
{
    Json::Value* parent = &root;
    std::string name;
    std::istringstream steps(path.substr(1));
    for (std::string step; std::getline(steps, step, '.');) {
        if (!name.empty())
            parent = &(*parent)[name];
        name = step;
    }
    parent->removeMember(name);
}

Json::Value& Member(Json::Value& root, const std::string& path)
{
    Json::Value* value = &root;
    std::istringstream steps(path.substr(1));
    for (std::string step; std::getline(steps, step, '.');)
        value = &(*value)[step];
    return *value;
}

// A profile of its own per test, opened as the process's profile.
class SessionContextTest : public ::testing::Test
{
protected:
    SessionContextTest() { CProfile::OpenFile(m_home.Root() / "profile.sqlite"); }
    ~SessionContextTest() override { CProfile::Close(); }

    static CProfile& Profile() { return CProfile::Instance(); }

    vel::test::TempHome m_home;
};

TEST_F(SessionContextTest, NewContextIsLoggedOutAndEmpty)
{
    const CSessionContext context;
    EXPECT_EQ(context.GetKid(), 0u);
    EXPECT_EQ(context.GetExchangeRatio(), 1.0);
    EXPECT_EQ(context.GetAgvHandling(), 1);
    EXPECT_EQ(context.GetUserName(), L"");
    EXPECT_EQ(context.GetReservationSystems(), 0u);
    EXPECT_EQ(context.GetAgentParam(false), L"");
    EXPECT_FALSE(context.HasMaskTourOperators());
}

TEST_F(SessionContextTest, CompleteAnswerFillsEveryField)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));

    EXPECT_EQ(context.GetUserName(), L"jan.meier");
    EXPECT_EQ(context.GetUserId(), 4711u);
    EXPECT_EQ(context.GetSubAgencyName(), L"Filiale K\u00F6ln");
    EXPECT_EQ(context.GetSubAgencyId(), 12u);
    EXPECT_EQ(context.GetAgencyName(), L"Reiseb\u00FCro Sonne & Meer");
    EXPECT_EQ(context.GetAgencyId(), 345u);
    EXPECT_EQ(context.GetCid(), L"C-998877");
    EXPECT_EQ(context.GetKid(), 556677u);
    EXPECT_EQ(context.GetKidOriginal(), 556600u);
    EXPECT_EQ(context.GetHid(), 42u);
    EXPECT_DOUBLE_EQ(context.GetExchangeRatio(), 1.25);
    EXPECT_EQ(context.GetFeatures(), 0x200005u);
    EXPECT_EQ(context.GetFeatures2(), 0x1400000u);
    EXPECT_EQ(context.GetSessionId(), L"a1b2c3d4e5f6");
    EXPECT_EQ(context.GetBookingSystems(), 0x60006u);
    EXPECT_EQ(context.GetReservationSystems(), 0x60006u);
    EXPECT_EQ(context.GetCountry(), L"de");
    EXPECT_EQ(context.GetMapType(), 2);
    EXPECT_EQ(context.GetTerminal(), L"TERM01");
    EXPECT_EQ(context.GetAgvHandling(), 2);
    EXPECT_EQ(context.GetCarRentalAgencies(), L"SIXT;EUROPCAR");
    EXPECT_EQ(context.GetCustomerName(), L"Sonne & Meer GmbH");
    EXPECT_EQ(context.GetCustomerDesc(), L"Premiumpartner");
    EXPECT_EQ(context.GetAdminPath(), L"");

    const std::map<DWORD, std::wstring> users = {{3, L"Bernd"}, {7, L"Anna Schmidt"}};
    EXPECT_EQ(context.GetDeskDestUsers(), users);
    EXPECT_TRUE(context.HasDeskDestUsers());
    EXPECT_TRUE(context.IsAgvHandling2());
    EXPECT_TRUE(context.IsServiceCenterAvailable());
    EXPECT_TRUE(context.HasMaskTourOperators());
    EXPECT_TRUE(context.HasCarRentalAgencies());
    EXPECT_TRUE(context.IsCountry(L"DE"));
    EXPECT_TRUE(context.IsDachCountry());
}

TEST_F(SessionContextTest, TourOperatorListsAreSortedAndSearchedExactly)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));

    const std::pair<const wchar_t*, bool> mask[] = {
        {L"ABC", true},
        {L"ABCD", true},
        {L"XYZ", true},
        {L"xyz", false},
        {L"", false},
        {L"5", false},
        {nullptr, false},
    };
    for (const auto& [code, found] : mask)
        EXPECT_EQ(context.IsMaskTourOperator(code), found) << (code ? WideToUtf8(code) : "null");
    EXPECT_TRUE(context.IsCompanyTourOperator(L"DER"));
    EXPECT_TRUE(context.IsCompanyTourOperator(L"TUI"));
    EXPECT_FALSE(context.IsCompanyTourOperator(L"ABC"));
}

TEST_F(SessionContextTest, InsuranceMapKeepsCompleteEntriesAndTheLaterOfTwo)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));
    EXPECT_EQ(context.GetInsuranceForTourOperator(L"TUI"), L"ERV Premium");
    EXPECT_EQ(context.GetInsuranceForTourOperator(L"FTI"), L"Allianz");
    EXPECT_EQ(context.GetInsuranceForTourOperator(L"DER"), L"");
    EXPECT_EQ(context.GetInsuranceForTourOperator(L"tui"), L"");
    EXPECT_EQ(context.GetInsuranceForTourOperator(nullptr), L"");
}

TEST_F(SessionContextTest, QueryBuildersEncodeTheNames)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));
    EXPECT_EQ(context.GetAgentParam(false), L"&agent=Reiseb%C3%BCro%20Sonne%20%26%20Meer|Filiale%20K%C3%B6ln");
    EXPECT_EQ(context.GetAgencyIdParams(), L"&unteragentur_id=12&agentur_id=345");
    EXPECT_EQ(context.GetUserIdParam(), L"&benutzer_id=4711");
}

TEST_F(SessionContextTest, AgentParameterLeavesOutEmptyNamesUnlessAlways)
{
    struct AgentCase
    {
        const char* agency;
        const char* subAgency;
        bool always;
        const wchar_t* param;
    };
    const AgentCase cases[] = {
        {"", "Filiale", false, L""},
        {"", "", true, L"&agent=|"},
        {"AG", "", false, L"&agent=AG"},
        {"AG", "", true, L"&agent=AG|"},
        {"A|B", "C&D=E", false, L"&agent=A%7CB|C%26D%3DE"},
    };
    for (const AgentCase& agent : cases) {
        Json::Value answer = LoadFixture("complete.json");
        Member(answer, ".agency.name") = agent.agency;
        Member(answer, ".sub_agency.name") = agent.subAgency;
        CSessionContext context;
        context.ParseLoginJson(answer);
        EXPECT_EQ(context.GetAgentParam(agent.always), agent.param) << agent.agency << "|" << agent.subAgency;
    }
}

TEST_F(SessionContextTest, MinimalAnswerLogsInWithEmptyContainers)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("minimal.json"));
    EXPECT_EQ(context.GetKid(), 1u);
    EXPECT_EQ(context.GetMapType(), -1);
    EXPECT_EQ(context.GetAgvHandling(), 0);
    EXPECT_DOUBLE_EQ(context.GetExchangeRatio(), 1.0);
    EXPECT_FALSE(context.HasDeskDestUsers());
    EXPECT_FALSE(context.HasMaskTourOperators());
    EXPECT_FALSE(context.IsCompanyTourOperator(L"TUI")) << "a text is no list";
    EXPECT_FALSE(context.HasCarRentalAgencies());
    EXPECT_FALSE(context.IsServiceCenterAvailable());
    EXPECT_FALSE(context.IsDachCountry());
    EXPECT_EQ(context.GetAgentParam(false), L"");
    EXPECT_FALSE(Profile().ValueExists(L"", L"Hotline"));
}

TEST_F(SessionContextTest, MalformedAnswerDoesNotReachTheContext)
{
    EXPECT_THROW(LoadFixture("malformed.json"), std::runtime_error);
}

TEST_F(SessionContextTest, AnswerWithMissingFieldsAbortsAndKeepsWhatWasRead)
{
    CSessionContext context;
    EXPECT_THROW(context.ParseLoginJson(LoadFixture("missing_fields.json")), std::out_of_range);
    EXPECT_EQ(context.GetUserName(), L"jan.meier");
    EXPECT_EQ(context.GetKidOriginal(), 556600u);
    EXPECT_EQ(context.GetHid(), 0u) << "the step that failed";
    EXPECT_EQ(context.GetSessionId(), L"") << "steps after it never ran";
}

struct RequiredCase
{
    const char* path;
    Json::Value wrongValue;
};

TEST_F(SessionContextTest, EveryRequiredValueMustBeThereWithItsType)
{
    const RequiredCase cases[] = {
        {".user.name", 5},
        {".user.id", "4711"},
        {".sub_agency.name", true},
        {".sub_agency.id", -12},
        {".agency.name", 3},
        {".agency.id", "345"},
        {".cid", 17},
        {".kid", "556677"},
        {".kid_original", -1},
        {".hid", "42"},
        {".exchange_ratio", "1.25"},
        {".features", 5},
        {".session.id", 1},
        {".booking_systems", -5},
        {".country", 49},
        {".map_type", "2"},
        {".terminal", 1},
        {".agv_handling", "2"},
        {".car_rental_agencys", 1},
        {".customer.name", 1},
        {".customer.desc", 1},
    };
    for (const RequiredCase& required : cases) {
        SCOPED_TRACE(required.path);
        Json::Value missing = LoadFixture("complete.json");
        RemoveMember(missing, required.path);
        CSessionContext context;
        EXPECT_THROW(context.ParseLoginJson(missing), std::out_of_range);

        Json::Value wrongType = LoadFixture("complete.json");
        Member(wrongType, required.path) = required.wrongValue;
        EXPECT_THROW(context.ParseLoginJson(wrongType), std::logic_error);
    }
}

TEST_F(SessionContextTest, ListKeysMustBeThereButMayHoldAnything)
{
    for (const char* path :
        {".spectrane_users", ".mask_touroperators", ".company_touroperators", ".touroperators_insurance_map"}) {
        SCOPED_TRACE(path);
        Json::Value missing = LoadFixture("complete.json");
        RemoveMember(missing, path);
        CSessionContext context;
        EXPECT_THROW(context.ParseLoginJson(missing), std::out_of_range);

        Json::Value other = LoadFixture("complete.json");
        Member(other, path) = "no list";
        EXPECT_NO_THROW(context.ParseLoginJson(other));
    }
}

TEST_F(SessionContextTest, FirstOperatorSetNeedsAgencyControlledSets)
{
    const std::pair<unsigned, DWORD> cases[] = {
        {16777216, 0},          // 0x1000000 alone is cleared
        {20971520, 0x1400000},  // with 0x400000 both stay
        {4194304, 0x400000},
    };
    for (const auto& [word, expected] : cases) {
        Json::Value answer = LoadFixture("complete.json");
        Member(answer, ".features")[1] = word;
        CSessionContext context;
        context.ParseLoginJson(answer);
        EXPECT_EQ(context.GetFeatures2(), expected) << word;
    }
}

TEST_F(SessionContextTest, HotlineGoesToTheProfileOnly)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));
    EXPECT_EQ(Profile().GetString(L"", L"Hotline").Std(), L"+49 221 000000");
}

struct MergeCase
{
    const char* name;
    std::optional<int> userChoice;   // "RSystemeUser"
    std::optional<int> olderChoice;  // "RSysteme"
    DWORD granted;
    DWORD effective;
};

TEST_F(SessionContextTest, ReservationSystemsMergeTheUsersChoice)
{
    const MergeCase cases[] = {
        {"no stored choice", std::nullopt, std::nullopt, 0x00040006, 0x00040006},
        {"older value, user defaults count", std::nullopt, 0x00060006, 0x00040006, 0x00060006},
        {"no user default: highest server default", 0x00000003, std::nullopt, 0x00020003, 0x00020003},
        {"default of system 0 is no choice", 0x00010003, std::nullopt, 0x00030003, 0x00030003},
        {"ungranted system dropped", 0x00010001, std::nullopt, 0x00400040, 0x00400000},
        {"choice equal to the grant", 0x00020003, std::nullopt, 0x00020003, 0x00020003},
        {"stored -1 is no choice", -1, std::nullopt, 0x00020003, 0x00020003},
        {"new value wins over the older", 0x00000002, 0x00060006, 0x00860086, 0x00800002},
        {"highest of several server defaults", 0x00000001, std::nullopt, 0x000A000B, 0x00080001},
    };
    for (const MergeCase& merge : cases) {
        SCOPED_TRACE(merge.name);
        Profile().DeleteSection(L"USERS");
        if (merge.userChoice)
            Profile().WriteInt(L"USERS\\jan.meier", L"RSystemeUser", *merge.userChoice);
        if (merge.olderChoice)
            Profile().WriteInt(L"USERS\\jan.meier", L"RSysteme", *merge.olderChoice);
        Json::Value answer = LoadFixture("complete.json");
        Member(answer, ".booking_systems") = merge.granted;
        CSessionContext context;
        context.ParseLoginJson(answer);
        EXPECT_EQ(context.GetReservationSystems(), merge.effective);
        EXPECT_EQ(context.GetBookingSystems(), merge.granted);
    }
}

TEST_F(SessionContextTest, SettingTheSystemsStoresTheChoiceForTheNextLogin)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));
    context.SetReservationSystems(0x00020002);
    EXPECT_EQ(context.GetReservationSystems(), 0x00020002u);
    EXPECT_EQ(Profile().GetInt(L"USERS\\jan.meier", L"RSystemeUser", -1), 0x00020002);

    CSessionContext next;
    next.ParseLoginJson(LoadFixture("complete.json"));
    EXPECT_EQ(next.GetReservationSystems(), 0x00020002u);
}

TEST_F(SessionContextTest, CopiesAreWholeAndLogoutKeepsTheRest)
{
    CSessionContext dialogCopy;
    dialogCopy.ParseLoginJson(LoadFixture("complete.json"));
    CSessionContext application;
    application = dialogCopy;
    dialogCopy.Reset();

    EXPECT_EQ(application.GetInsuranceForTourOperator(L"FTI"), L"Allianz");
    EXPECT_TRUE(application.IsMaskTourOperator(L"XYZ"));
    application.ClearKid();
    EXPECT_EQ(application.GetKid(), 0u);
    EXPECT_EQ(application.GetSessionId(), L"a1b2c3d4e5f6");
    EXPECT_EQ(dialogCopy.GetSessionId(), L"");
}

TEST_F(SessionContextTest, CountryTestsIgnoreOnlyAsciiCase)
{
    const std::pair<const char*, bool> dach[] = {{"DE", true}, {"at", true}, {"Ch", true}, {"FR", false}, {"", false}};
    for (const auto& [country, isDach] : dach) {
        Json::Value answer = LoadFixture("complete.json");
        Member(answer, ".country") = country;
        CSessionContext context;
        context.ParseLoginJson(answer);
        EXPECT_EQ(context.IsDachCountry(), isDach) << country;
    }
    Json::Value answer = LoadFixture("complete.json");
    Member(answer, ".country") = "\xC3\xA4t";  // "ät" is no spelling of "AT"
    CSessionContext context;
    context.ParseLoginJson(answer);
    EXPECT_FALSE(context.IsCountry(L"\u00C4T"));
    EXPECT_TRUE(context.IsCountry(L"\u00E4T"));
}

// --- Start popup ---------------------------------------------------------------------------

TEST(StartPopupInfoTest, CompleteAnswerAnnouncesThePopup)
{
    StartPopupInfo popup;
    popup.FromLoginJson(LoadFixture("complete.json"));
    EXPECT_EQ(popup.title, L"Neuigkeiten");
    EXPECT_EQ(popup.url, L"https://app.velmora.example/news/popup.php");
    EXPECT_EQ(popup.width, 640u);
    EXPECT_EQ(popup.height, 480u);
    EXPECT_EQ(popup.transferLevel, 3);
}

Json::Value PairOf(Json::Value first, Json::Value second)
{
    Json::Value pair(Json::arrayValue);
    pair.append(std::move(first));
    pair.append(std::move(second));
    return pair;
}

TEST(StartPopupInfoTest, NoOrUnusablePopupLeavesTheRecordAlone)
{
    using Change = void (*)(Json::Value&);
    const std::pair<const char*, Change> cases[] = {
        {"no popup", [](Json::Value& answer) { answer.removeMember("start_popup"); }},
        {"null popup", [](Json::Value& answer) { answer["start_popup"] = Json::Value(); }},
        {"size missing", [](Json::Value& answer) { answer["start_popup"].removeMember("size"); }},
        {"size a text", [](Json::Value& answer) { answer["start_popup"]["size"] = "640x480"; }},
        {"one number", [](Json::Value& answer) { answer["start_popup"]["size"].resize(1); }},
        {"negative height", [](Json::Value& answer) { answer["start_popup"]["size"] = PairOf(640, -480); }},
        {"texts", [](Json::Value& answer) { answer["start_popup"]["size"] = PairOf("640", "480"); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Json::Value answer = LoadFixture("complete.json");
        change(answer);
        StartPopupInfo popup;
        popup.title = L"kept";
        EXPECT_NO_THROW(popup.FromLoginJson(answer));
        EXPECT_EQ(popup.title, L"kept");
        EXPECT_EQ(popup.url, L"");
        EXPECT_EQ(popup.width, 0u);
    }
    StartPopupInfo popup;
    popup.FromLoginJson(LoadFixture("missing_fields.json"));
    EXPECT_EQ(popup.url, L"") << "a popup without its size";
}

TEST(StartPopupInfoTest, TransferLevelIsMinusOneOrOneToSeven)
{
    const std::pair<Json::Value, int> cases[] = {
        {-1, -1},
        {0, 0},
        {1, 1},
        {7, 7},
        {8, 0},
        {9, 0},
        {-2, 0},
        {"3", 0},
        {Json::Value(), 0},
    };
    for (const auto& [level, expected] : cases) {
        Json::Value answer = LoadFixture("complete.json");
        answer["start_popup"]["transfer_level"] = level;
        StartPopupInfo popup;
        popup.FromLoginJson(answer);
        EXPECT_EQ(popup.transferLevel, expected) << level.toStyledString();
    }
}

TEST(StartPopupInfoTest, TitleAndUrlAreOptional)
{
    Json::Value answer = LoadFixture("complete.json");
    answer["start_popup"].removeMember("title");
    answer["start_popup"]["url"] = 5;
    StartPopupInfo popup;
    popup.FromLoginJson(answer);
    EXPECT_EQ(popup.title, L"");
    EXPECT_EQ(popup.url, L"");
    EXPECT_EQ(popup.width, 640u);
}

}  // namespace

// The context is the one holder of the session id: the end of a session reaches every reader,
// and the id of a login is masked in every log line from then on.
TEST_F(SessionContextTest, TheSessionIdHasOneHolderThatTheLogKnows)
{
    CSessionContext context;
    context.ParseLoginJson(LoadFixture("complete.json"));
    EXPECT_EQ(MaskSecretsForLog(L"Suche a1b2c3d4e5f6 fertig"), CString(L"Suche *** fertig"));

    CSessionContext ended = context;
    ended.EndSession();
    EXPECT_EQ(ended.GetKid(), 0u);
    EXPECT_EQ(ended.GetSessionId(), L"-1");
    EXPECT_EQ(WithSessionId(L"/p?x=1", CString(ended.GetSessionId())), CString(L"/p?x=1&SID=-1"));

    ended.ClearKid();
    EXPECT_EQ(ended.GetSessionId(), L"-1") << "a logout keeps what the session said";
    context.ClearKid();
    EXPECT_EQ(context.GetSessionId(), L"a1b2c3d4e5f6");
}
