// The vacancy check of an offer run from the user interface against the test server: each
// outcome reaches the callback on the UI thread, a replaced check's answer is dropped, and a
// check that cannot start or fails is reported as failed with its reason.
#include "offers/ui/OfferCheckRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "offers/OfferRecord.h"
#include "server/TestServer.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/gui/WxTestSupport.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

using EStatus = SVacancyOutcome::EStatus;

class OfferCheckRunnerTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<CTestServer>();
        RegisterVacancyCheckEndpoints(*m_server);
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["kid"] = 123456;
        login["kid_original"] = 4242;
        login["cid"] = "CID-9";
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.MutableAgent().m_strSessionId = L"SESSION42";
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
    }

    static COfferRecord Offer(const wchar_t* offerId, const wchar_t* datum = L"24.12.26")
    {
        COfferRecord offer;
        offer.OfferID = offerId;
        offer.vera = L"TUI";
        offer.datum = datum;
        offer.dauer = L"7";
        offer.personen = L"25;25";
        offer.port = 654;
        return offer;
    }

    std::unique_ptr<CTestServer> m_server;
    std::vector<SVacancyOutcome> m_outcomes;
    std::vector<bool> m_onUiThread;
    COfferCheckRunner m_runner{m_app.OffersContext(), [this](const SVacancyOutcome& outcome) {
        m_outcomes.push_back(outcome);
        m_onUiThread.push_back(wxIsMainThread());
    }};
};

TEST_F(OfferCheckRunnerTest, EachOutcomeArrivesOnTheUiThread)
{
    struct
    {
        const wchar_t* offerId;
        EStatus status;
    } const cases[] = {
        {L"8", EStatus::Available},
        {L"9", EStatus::NotAvailable},
        {L"10", EStatus::ToConfirm},
        {L"11", EStatus::Undefined},
        {L"NOVACANCY", EStatus::Failed},
        {L"NOTJSON", EStatus::Failed},
    };
    for (const auto& c : cases) {
        m_outcomes.clear();
        ASSERT_TRUE(m_runner.Start(Offer(c.offerId)));
        EXPECT_TRUE(m_runner.IsRunning());
        ASSERT_TRUE(RunLoopUntil([&] { return !m_outcomes.empty(); }, 10s));
        EXPECT_FALSE(m_runner.IsRunning());
        ASSERT_EQ(m_outcomes.size(), 1u);
        const SVacancyOutcome& outcome = m_outcomes.front();
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.offerId, CString(c.offerId));
        EXPECT_TRUE(m_onUiThread.back());
        if (c.status == EStatus::Failed) {
            EXPECT_EQ(outcome.statusText, CString(L"Die Antwort des Vakanzdienstes ist unlesbar."));
            continue;
        }
        EXPECT_FALSE(outcome.statusText.IsEmpty());
        EXPECT_EQ(outcome.unitPrices.size(), 2u);
        EXPECT_EQ(outcome.currency, CString(L"EUR"));
        EXPECT_EQ(outcome.destinationIata, CString(L"PMI"));
    }
}

TEST_F(OfferCheckRunnerTest, AReplacedOrCancelledChecksAnswerIsDropped)
{
    m_server->SetFault(CVacancyCheckEndpoints::kPath, {EFaultKind::Delay, 600ms, 1});
    ASSERT_TRUE(m_runner.Start(Offer(L"9")));
    std::this_thread::sleep_for(100ms);  // the first check is held by the server
    ASSERT_TRUE(m_runner.Start(Offer(L"8")));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_outcomes.empty(); }, 10s));
    RunLoopUntil([] { return false; }, 900ms);
    ASSERT_EQ(m_outcomes.size(), 1u) << "the replaced check's answer came late and was dropped";
    EXPECT_EQ(m_outcomes.front().offerId, CString(L"8"));
    EXPECT_EQ(m_outcomes.front().status, EStatus::Available);

    ASSERT_TRUE(m_runner.Start(Offer(L"9")));
    m_runner.Cancel();
    EXPECT_FALSE(m_runner.IsRunning());
    RunLoopUntil([] { return false; }, 500ms);
    EXPECT_EQ(m_outcomes.size(), 1u) << "a cancelled check says nothing";
}

TEST_F(OfferCheckRunnerTest, FailuresAreReportedWithTheirReason)
{
    // A date that cannot be read: no check, at once.
    EXPECT_FALSE(m_runner.Start(Offer(L"8", L"31.02.26")));
    ASSERT_EQ(m_outcomes.size(), 1u);
    EXPECT_EQ(m_outcomes.back().status, EStatus::Failed);
    EXPECT_EQ(m_outcomes.back().statusText, CString(L"Das Reisedatum des Angebots ist ungültig: 31.02.26"));

    // An offer without travellers cannot be checked.
    COfferRecord nobody = Offer(L"8");
    nobody.personen.Empty();
    EXPECT_FALSE(m_runner.Start(nobody));
    ASSERT_EQ(m_outcomes.size(), 2u);
    EXPECT_EQ(m_outcomes.back().statusText, CString(L"Die Vakanzprüfung konnte nicht gestartet werden."));

    // The server refuses the credential.
    SetBuiltInCredential(L"d3Jvbmc6d3Jvbmc=");
    ASSERT_TRUE(m_runner.Start(Offer(L"8")));
    ASSERT_TRUE(RunLoopUntil([&] { return m_outcomes.size() == 3; }, 10s));
    EXPECT_EQ(m_outcomes.back().status, EStatus::Failed);
    EXPECT_EQ(m_outcomes.back().statusText, CString(L"Der Vakanzdienst antwortet nicht (Fehler 401)."));
    EXPECT_TRUE(m_onUiThread.back());
}

}  // namespace
