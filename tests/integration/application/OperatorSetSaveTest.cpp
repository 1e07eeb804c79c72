// Saving the tour-operator sets against the test server's settings service: what the server
// keeps, and each answer that is no save.
#include "application/OperatorSetSave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "common/RequestService.h"
#include "platform/CodePage.h"
#include "server/SettingsEndpoints.h"
#include "server/TestServer.h"
#include "support/TempHome.h"

namespace {

// The sets are a bit mask taken over as given: 5 has bits 0 and 2 set, and 0 means the operator is
// in no set.
CTourOperatorEntry Entry(const wchar_t* code, int sets)
{
    CTourOperatorEntry entry;
    entry.strCode = code;
    entry.nSetBits = sets;
    return entry;
}

// Each test gets its own server and settings service, so nothing saved by one test is seen by
// another.
class OperatorSetSaveServerTest : public ::testing::Test
{
protected:
    OperatorSetSaveServerTest()
    {
        SetBuiltInCredential(L"UmI5CR5oz3bmSwHuMDeo");  // the test server's default
        m_settings = RegisterSettingsEndpoints(m_server);
        m_server.Start();
        m_serviceUrl = CString(Utf8ToWide(m_server.BaseUrl() + CSettingsEndpoints::kPath));
    }

    // Turns the asynchronous save into a plain call: the callback fills the promise and this
    // thread waits on its future. The operators are not in alphabetical order, and one has no set,
    // to show that it is sent as well.
    COperatorSetSave::SResult Save(bool forAgency, const wchar_t* sessionId = L"S1")
    {
        const std::vector<CTourOperatorEntry> entries = {Entry(L"TUI", 5), Entry(L"FTI", 0), Entry(L"ITS", 2)};
        // The answer comes on the framework's worker, once.
        std::promise<COperatorSetSave::SResult> answer;
        std::future<COperatorSetSave::SResult> result = answer.get_future();
        COperatorSetSave::SendAsync(m_serviceUrl, COperatorSetSave::BuildQuery(entries, forAgency, sessionId),
            [&answer](const COperatorSetSave::SResult& outcome) { answer.set_value(outcome); });
        // Keeps a missing answer from hanging the test run: after 30 seconds a default result is
        // returned.
        if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            return {};
        return result.get();
    }

    vel::test::TempHome m_home;
    CTestServer m_server;
    std::shared_ptr<CSettingsEndpoints> m_settings;
    CString m_serviceUrl;
};

TEST_F(OperatorSetSaveServerTest, TheServerKeepsEveryOperatorWithItsSetsForTheOfficeOrTheAgency)
{
    EXPECT_EQ(Save(false).outcome, COperatorSetSave::EOutcome::Saved);
    std::optional<CSettingsEndpoints::SSavedSets> saved = m_settings->SavedSets("S1");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->owner, "office");
    // The map sorts by code, so the order of sending plays no part. FTI must be there with 0, not
    // be left out.
    EXPECT_EQ(saved->sets, (std::map<std::string, int>{{"FTI", 0}, {"ITS", 2}, {"TUI", 5}}));

    EXPECT_EQ(Save(true).outcome, COperatorSetSave::EOutcome::Saved);
    saved = m_settings->SavedSets("S1");
    EXPECT_EQ(saved->owner, "agency");
    // Both saves used session S1, so the count of 2 shows that the second one reached the same
    // record and changed its owner.
    EXPECT_EQ(saved->saves, 2);
}

TEST_F(OperatorSetSaveServerTest, EveryAnswerButOkIsNoSave)
{
    using EOutcome = COperatorSetSave::EOutcome;
    const COperatorSetSave::SResult noSession = Save(false, L"");
    // An answer beginning with ERROR is the service's own refusal, and its whole text is kept as
    // the detail.
    EXPECT_EQ(noSession.outcome, EOutcome::Refused);
    EXPECT_EQ(noSession.detail, CString(L"ERROR:0001#Keine Sitzung"));

    // A lone line break counts as empty, while text in another form is unreadable.
    m_settings->SetForcedAnswer("\n");
    EXPECT_EQ(Save(false).outcome, EOutcome::Empty);
    m_settings->SetForcedAnswer("<html>Wartung</html>");
    EXPECT_EQ(Save(false).outcome, EOutcome::Unreadable);
    // Takes the forced answer back before the faults are set up.
    m_settings->SetForcedAnswer({});

    // An HTTP error and a broken connection are both Failed; for the error status the detail is
    // its number.
    m_server.SetFault(CSettingsEndpoints::kPath, SFault{EFaultKind::Status500});
    const COperatorSetSave::SResult failed = Save(false);
    EXPECT_EQ(failed.outcome, EOutcome::Failed);
    EXPECT_EQ(failed.detail, CString(L"500"));
    m_server.SetFault(CSettingsEndpoints::kPath, SFault{EFaultKind::ConnectionReset});
    EXPECT_EQ(Save(false).outcome, EOutcome::Failed);
    m_server.ClearFaults();

    EXPECT_FALSE(m_settings->SavedSets("S1").has_value()) << "nothing was saved on the way";
}

TEST_F(OperatorSetSaveServerTest, WithoutTheProgramsCredentialTheServiceRefuses)
{
    // The credential is set by a free function and not held by the fixture, so it is put back at
    // the end. The check in between is an EXPECT, which lets the test reach that line even when it
    // fails.
    SetBuiltInCredential(L"bm6oe2Z7Oo0yfUcjmie=");
    EXPECT_EQ(Save(false).outcome, COperatorSetSave::EOutcome::Failed);
    SetBuiltInCredential(L"UmI5CR5oz3bmSwHuMDeo");  // the test server's default
}

}  // namespace
