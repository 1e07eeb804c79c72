// The vacancy check of an offer run from the user interface against the test server: each
// outcome reaches the callback on the UI thread, a replaced check's answer is dropped, and a
// check that cannot start or fails is reported as failed with its reason.
#include "offers/ui/OfferCheckRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "offers/OfferRecord.h"
#include "server/TestServer.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/Patience.h"
#include "support/gui/GridWaits.h"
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
        const auto endpoints = RegisterVacancyCheckEndpoints(*m_server);
        // The endpoints' answer, counted, and held while the test holds the checks.
        m_server->OnGet(CVacancyCheckEndpoints::kPath,
            [this, endpoints](const httplib::Request& request, httplib::Response& response) {
                {
                    std::unique_lock lock(m_mutex);
                    ++m_arrived;
                    m_changed.notify_all();
                    m_changed.wait_for(lock, 10s, [this] { return !m_holding; });
                }
                if (request.get_param_value("OfferID") == "HUGE")
                    AnswerHuge(response);
                else
                    endpoints->Handle(request, response);
                std::lock_guard lock(m_mutex);
                ++m_answered;
            });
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
        m_app.MutableAgent().SetSessionId(L"SESSION42");
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
    }

    void TearDown() override { Hold(false); }

    // 100 MB of JSON blanks, far more than any vacancy answer.
    static void AnswerHuge(httplib::Response& response)
    {
        response.set_content_provider(
            100u * 1024 * 1024, "application/json", [](size_t, size_t length, httplib::DataSink& sink) {
                static const std::string piece(1024 * 1024, ' ');
                return sink.write(piece.data(), std::min(length, piece.size()));
            });
    }

    void Hold(bool holding)
    {
        std::lock_guard lock(m_mutex);
        m_holding = holding;
        m_changed.notify_all();
    }

    int Arrived()
    {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }

    int Answered()
    {
        std::lock_guard lock(m_mutex);
        return m_answered;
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

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_arrived = 0;
    int m_answered = 0;
    // After the state its handler uses, so it stops before that goes.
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
    // The first check is held by the server until the second has its outcome.
    Hold(true);
    ASSERT_TRUE(m_runner.Start(Offer(L"9")));
    ASSERT_TRUE(vel::test::PollUntil([&] { return Arrived() == 1; })) << "the first check did not reach the server";
    ASSERT_TRUE(m_runner.Start(Offer(L"8")));
    ASSERT_TRUE(vel::test::PollUntil([&] { return Arrived() == 2; })) << "the second check did not reach the server";
    Hold(false);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_outcomes.empty() && Answered() == 2; }, 10s));
    // Nothing tells when the worker has dropped the late answer that the server has sent: the
    // quiet period gives it the time to reach the runner if it were not dropped.
    vel::test::QuietPeriod(300ms);
    ASSERT_TRUE(vel::test::RunLoopUntilMessagesDelivered()) << "the checks' messages were not delivered";
    ASSERT_EQ(m_outcomes.size(), 1u) << "the replaced check's answer came late and was dropped";
    EXPECT_EQ(m_outcomes.front().offerId, CString(L"8"));
    EXPECT_EQ(m_outcomes.front().status, EStatus::Available);

    ASSERT_TRUE(m_runner.Start(Offer(L"9")));
    m_runner.Cancel();
    EXPECT_FALSE(m_runner.IsRunning());
    ASSERT_TRUE(vel::test::PollUntil([&] { return Answered() == 3; })) << "the cancelled check was not answered";
    // As above: the answer sent, the time for it to reach the runner if it were not dropped.
    vel::test::QuietPeriod(300ms);
    ASSERT_TRUE(vel::test::RunLoopUntilMessagesDelivered()) << "the check's messages were not delivered";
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

    // An answer beyond the transport's limit is one that cannot be read.
    SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
    ASSERT_TRUE(m_runner.Start(Offer(L"HUGE")));
    ASSERT_TRUE(RunLoopUntil([&] { return m_outcomes.size() == 4; }, 30s));
    EXPECT_EQ(m_outcomes.back().status, EStatus::Failed);
    EXPECT_EQ(m_outcomes.back().statusText, CString(L"Die Antwort des Vakanzdienstes ist unlesbar."));
}

}  // namespace
