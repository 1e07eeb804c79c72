// The one rule for a web start's login, whatever road its URL came by: a link that would log in
// somebody else than the agent who is logged in, or anybody while nobody is, asks first; a page
// inside the program asks for every login; a login already running drops the start unasked.
#include "application/WebStartLoginDecision.h"
#include "application/ApplicationStringIds.h"
#include "application/WebStartRequest.h"

#include <gtest/gtest.h>

namespace {

using Outcome = CWebStartLoginDecision::EOutcome;
using Session = CWebStartLoginDecision::SSession;

// "jan.meier:Sommer-2024" and "mallory:geheim" in Base64; "jan.meier:" has no password.
constexpr const wchar_t* kJan = L"amFuLm1laWVyOlNvbW1lci0yMDI0";
constexpr const wchar_t* kMallory = L"bWFsbG9yeTpnZWhlaW0=";
constexpr const wchar_t* kJanWithoutPassword = L"amAuOe2bnPBtDu==";

// Puts the three fields that the cases vary in front of a fixed rest, so a row with empty
// credentials still keeps its "|" and the kind, 3, stays in field 3. The context is empty because
// no expectation here looks at features or the lookup URL.
CWebStartRequest Request(const CString& start, const CString& agency, const CString& credentials)
{
    return CWebStartRequest(start + L"|" + agency + L"|" + credentials + L"|3|x|01082030|15082030|y|Palma|z", {});
}

Session LoggedIn(const wchar_t* agency, const wchar_t* user)
{
    return {true, agency, user, false};
}

// Matches a request for agency SONNE with kJan, so that pair is the "same agent" row in the tables
// below; a change to either side turns those rows into another agent's login.
const Session kJanLoggedIn = LoggedIn(L"SONNE", L"jan.meier");
const Session kNobody{};

// One row of a decision table. The question is 0 in each row whose outcome is not Ask, and
// namesAgent is true only where the question's text tells the user which agent would be logged in.
struct Case
{
    const char* name;
    const wchar_t* start;
    const wchar_t* agency;
    const wchar_t* credentials;
    Session session;
    Outcome outcome;
    UINT question;
    bool namesAgent;
};

// Takes a pointer range so that tables of different length can share it; fromPage holds for a
// whole table. The checks do not abort, so one failing row does not hide the rows after it, and
// the trace gives the row's name.
void ExpectDecisions(const Case* begin, const Case* end, bool fromPage)
{
    for (const Case* test = begin; test != end; ++test) {
        SCOPED_TRACE(test->name);
        const CWebStartLoginDecision decision = CWebStartLoginDecision::Decide(
            Request(test->start, test->agency, test->credentials), fromPage, test->session);
        EXPECT_EQ(decision.Outcome(), test->outcome);
        EXPECT_EQ(decision.QuestionId(), test->question);
        EXPECT_EQ(decision.NamesAgent(), test->namesAgent);
    }
}

TEST(WebStartLoginDecisionTest, ALinkAsksBeforeItLogsInAnotherAgentOrAnybodyAtAll)
{
    // Read the rows in pairs. The same agent gives NoLogin for a search start but Login for an
    // agency login, which logs in again without a question. Another agent's useuser start gives
    // NoLogin while somebody is logged in and Ask while nobody is. Missing credentials or a
    // missing password give Login without a question, because the agent still has to complete the
    // dialog.
    const Case cases[] = {
        {"a later start with another agency's link", L"velmora://webstart", L"FREMD", kMallory, kJanLoggedIn,
            Outcome::Ask, IDS_CONFIRM_LINK_LOGIN, true},
        {"a later start with another user of the same agency", L"velmora://webstart", L"SONNE", kMallory, kJanLoggedIn,
            Outcome::Ask, IDS_CONFIRM_LINK_LOGIN, true},
        {"a cold start: nobody is logged in", L"velmora://webstart", L"SONNE", kJan, kNobody, Outcome::Ask,
            IDS_CONFIRM_LINK_LOGIN, true},
        {"the agent who is logged in", L"velmora://webstart", L"SONNE", kJan, kJanLoggedIn, Outcome::NoLogin, 0, false},
        {"a search start's agency counts in upper case", L"velmora://webstart", L"sonne", kJan, kJanLoggedIn,
            Outcome::NoLogin, 0, false},
        {"useuser keeps whoever is logged in", L"velmora://webstart_useuser", L"FREMD", kMallory, kJanLoggedIn,
            Outcome::NoLogin, 0, false},
        {"useuser while nobody is logged in still asks", L"velmora://webstart_useuser", L"FREMD", kMallory, kNobody,
            Outcome::Ask, IDS_CONFIRM_LINK_LOGIN, true},
        {"without a password the dialog waits for the agent", L"velmora://webstart", L"SONNE", kJanWithoutPassword,
            kNobody, Outcome::Login, 0, false},
        {"without credentials the dialog waits for the agent", L"velmora://webstart", L"SONNE", L"", kJanLoggedIn,
            Outcome::Login, 0, false},
        {"an agency login as another agent", L"velmora://webstart_agvlogin", L"FREMD", kMallory, kJanLoggedIn,
            Outcome::Ask, IDS_CONFIRM_LINK_LOGIN, true},
        {"an agency login as the agent who is logged in", L"velmora://webstart_agvlogin", L"SONNE", kJan, kJanLoggedIn,
            Outcome::Login, 0, false},
        {"an agency login without an agency does nothing", L"velmora://webstart_agvlogin", L"", kMallory, kNobody,
            Outcome::NoLogin, 0, false},
        {"a booking-mask start logs nobody in", L"velmora://ttwebmaske", L"FREMD", kMallory, kNobody, Outcome::NoLogin,
            0, false},
    };
    ExpectDecisions(std::begin(cases), std::end(cases), false);
}

TEST(WebStartLoginDecisionTest, APageAsksForEveryLoginAndNamesTheAgentOfASearchStart)
{
    // Compare with the link table: a search start without credentials and an agency login as the
    // same agent are both Login there, but Ask here, with a question that names no agent. The last
    // row stays NoLogin, since without a login there is nothing to ask.
    const Case cases[] = {
        {"a search start as another agent", L"velmora://webstart", L"FREMD", kMallory, kJanLoggedIn, Outcome::Ask,
            IDS_CONFIRM_PROTOCOL_LOGIN, true},
        {"a search start that leaves the login to the agent", L"velmora://webstart", L"FREMD", L"", kJanLoggedIn,
            Outcome::Ask, IDS_CONFIRM_PROTOCOL_START, false},
        {"an agency login as the agent who is logged in", L"velmora://webstart_agvlogin", L"SONNE", kJan, kJanLoggedIn,
            Outcome::Ask, IDS_CONFIRM_PROTOCOL_START, false},
        {"a search for the agent who is logged in", L"velmora://webstart", L"SONNE", kJan, kJanLoggedIn,
            Outcome::NoLogin, 0, false},
    };
    ExpectDecisions(std::begin(cases), std::end(cases), true);
}

TEST(WebStartLoginDecisionTest, ALoginAlreadyRunningDropsTheStartWithoutAQuestion)
{
    // Nobody is logged in and the request names another agent, which from a link would be Ask if
    // no login were running. Busy therefore has to win over the question.
    Session loggingIn{};
    loggingIn.loginRunning = true;
    for (const bool fromPage : {false, true}) {
        SCOPED_TRACE(fromPage ? "from a page" : "from a link");
        EXPECT_EQ(
            CWebStartLoginDecision::Decide(Request(L"velmora://webstart", L"FREMD", kMallory), fromPage, loggingIn)
                .Outcome(),
            Outcome::Busy);
    }
    // A start that logs nobody in does not wait for the running login.
    Session janLoggingIn = kJanLoggedIn;
    // The same agent's search start needs no login, so it has to be recognised before the running
    // login is looked at; with the checks the other way round this would be Busy.
    janLoggingIn.loginRunning = true;
    EXPECT_EQ(
        CWebStartLoginDecision::Decide(Request(L"velmora://webstart", L"SONNE", kJan), false, janLoggingIn).Outcome(),
        Outcome::NoLogin);
}

}  // namespace
