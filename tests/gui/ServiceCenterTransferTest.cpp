// The ServiceCenter transfer dialog against the test server program, driven by real keys
// (xdotool under Xvfb): the checks row by row, the ticks, one transfer of the ticked offers, the
// local backup and its replay, cancelling, failed checks and the remove-all. A transfer whose
// answer is random bytes is said as such and logged, and the dialog stays for another try.
#include "offers/ui/GetHotelForSDruck.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "GridTestSupport.h"
#include "common/AppNotices.h"
#include "common/DeploymentSettings.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "offers/OffersStringIds.h"
#include "search/SearchStringIds.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/SCOfferBackuper.h"
#include "platform/CodePage.h"
#include "support/ChildProcess.h"
#include "server/FaultSwitch.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/TypistWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr const char* kDialogTitle = "^Datenübertragung ins ServiceCenter$";

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

// An offer row of the offers grid: "<caption>~<offer id>~<15 fields>".
std::wstring OfferItem(const std::wstring& caption, const std::wstring& offerId)
{
    return caption + L"~" + offerId +
        L"~TUI|TUI Reisen|24.12.27|Fr|7|MUC|München|Doppelzimmer|DZ|HP|Halbpension|HO|"
        L"BA1|1499;EUR|MB";
}

class ServiceCenterTransferTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.Start();
        // The backup's refresh asks for the script's full URL.
        fs::create_directories(BackupFile().parent_path());
        std::ofstream(BackupFile().parent_path() / "klurls.ini")
            << "to_backend_base=http://127.0.0.1:" << m_server.Port() << "/\n";
        vel::test::UseLoopbackServer(m_server.Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        m_sid = LogIn();
        ASSERT_EQ(m_sid.size(), 32u);
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["kid"] = 123456;
        login["kid_original"] = 4242;
        login["cid"] = "CID-9";
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(m_sid)));
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        fs::create_directories(BackupFile().parent_path());
        Control()->Delete("/test/sc-store");
    }

    void TearDown() override { CGetHotelForSDruck::SetModalRunner(nullptr); }

    std::unique_ptr<httplib::Client> Control() const
    {
        auto client = std::make_unique<httplib::Client>(m_server.BaseUrl());
        client->set_read_timeout(10s);
        return client;
    }

    std::string LogIn() const
    {
        auto client = Control();
        client->set_basic_auth("nora.web", "Seiten-2024");
        const auto result = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=BRISE");
        return result ? ParseJson(result->body)["session"]["id"].asString() : std::string();
    }

    Json::Value Journal() const
    {
        const auto result = Control()->Get("/test/sc-store");
        return result ? ParseJson(result->body) : Json::Value();
    }

    std::vector<Json::Value> JobsOf(const std::string& job) const
    {
        std::vector<Json::Value> jobs;
        for (const Json::Value& entry : Journal()) {
            if (entry["job"].asString() == job)
                jobs.push_back(entry);
        }
        return jobs;
    }

    fs::path BackupFile() const { return m_home.DataHome() / "Korvell" / "Velmora" / "SCOfferBackup.dat"; }
    std::string BackupText() const
    {
        std::ifstream in(BackupFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static COfferRecord Template()
    {
        COfferRecord record;
        record.personen = L"25;25";
        record.port = 654;
        record.iff = 1001;
        record.hotelname = L"Hotel \"Sonne\" | Meer";
        return record;
    }

    // Runs the dialog; once `ready` holds, another thread focuses it and types the keys, each
    // once the program has handled the one before. The step {"await-answer"} waits until the
    // request the keys started has been answered and the answer handled; {"click-label"} clicks
    // where AimAt aimed. A picture of the dialog is kept when the keys start.
    int RunWithKeys(CGetHotelForSDruck& dialog, const std::function<bool()>& ready,
        const std::vector<std::vector<std::string>>& keys, const std::string& picture = {})
    {
        std::atomic<bool> go{false};
        vel::test::CTypistHandshake typist;
        std::thread typing([&] { TypeKeys(typist, go, keys); });
        wxTimer poll;
        bool painting = false;  // the timer fires again in the loop that waits for the paint
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (painting)
                return;
            typist.Poll();
            if (go || !dialog.IsShown() || !ready() || !vel::test::IsOnScreen(dialog) || !vel::test::CaughtUpWithX())
                return;
            // The picture shows what the dialog just changed once the screen has it.
            painting = true;
            vel::test::RunLoopUntilFramesPainted();
            painting = false;
            if (!picture.empty())
                vel::test::KeepScreenshot(vel::test::WindowPicture(dialog), (picture + "-keys.png").c_str());
            go = true;
        });
        poll.Start(20);
        const int result = dialog.DoModal();
        poll.Stop();
        go = true;
        typist.LoopEnded();
        typing.join();
        return result;
    }

    // The steps of RunWithKeys with its own two kinds.
    void TypeKeys(vel::test::CTypistHandshake& typist, const std::atomic<bool>& go,
        const std::vector<std::vector<std::string>>& keys)
    {
        typist.RunSteps(go, kDialogTitle, keys, [&](const std::vector<std::string>& key) -> std::optional<bool> {
            if (key.size() == 1 && key[0] == "await-answer")
                return typist.WaitUntilIdle();
            if (key.size() == 1 && key[0] == "click-label") {
                // A move with --sync to where the pointer already is waits for a motion that
                // never comes: the pointer leaves first (a repeated run left it there).
                RunTool("xdotool", {"mousemove", "0", "0"});
                return typist.RunHandled({"mousemove", "--sync", std::to_string(m_clickX.load()),
                    std::to_string(m_clickY.load()), "click", "1"});
            }
            return std::nullopt;
        });
    }

    static bool IconShown(const CGetHotelForSDruck& dialog, int id)
    {
        const wxWindow* icon = dialog.FindWindow(id);
        return icon != nullptr && icon->IsShown();
    }

    static bool Ticked(const CGetHotelForSDruck& dialog, int row)
    {
        const auto* box = dynamic_cast<const wxCheckBox*>(dialog.FindWindow(CGetHotelForSDruck::kRowCheckIds[row]));
        return box != nullptr && box->GetValue();
    }

    // Where "click-label" clicks: set on the UI thread before the keys start.
    void AimAt(const wxWindow& window)
    {
        const wxRect rect = window.GetScreenRect();
        m_clickX = rect.x + 4;
        m_clickY = rect.y + rect.height / 2;
    }

    vel::test::TestServerProcess m_server;
    std::string m_sid;
    std::atomic<int> m_clickX{0};
    std::atomic<int> m_clickY{0};
};

TEST_F(ServiceCenterTransferTest, OkSendsTheTickedOffersOnceAndTheBackupReplaysThem)
{
    int notices = 0;
    const CNoticeSubscription counted =
        m_app.Notices().Subscribe(EAppNotice::ServiceCenterCountChanged, [&notices] { ++notices; });
    CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
    const std::wstring items = OfferItem(L"1) TUI & Co", L"8") + L"#" + OfferItem(L"2) TUI", L"10");
    ASSERT_EQ(dialog.InitFromOffers(nullptr, CString(items), 2, Template(), 2), 1);
    const int result = RunWithKeys(
        dialog, [&] { return dialog.AllChecksDone(); }, {{"key", "Return"}}, "sc-done");

    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(IconShown(dialog, CGetHotelForSDruck::kRowTickIds[0])) << "Available";
    EXPECT_TRUE(IconShown(dialog, CGetHotelForSDruck::kRowTickIds[1])) << "ToConfirm";
    EXPECT_EQ(dialog.GetTransferCount(), 2);
    EXPECT_EQ(dialog.Rows()[0].name, L"1) TUI && Co");
    const std::vector<Json::Value> sent = JobsOf("addSCOFFER");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["answer"].asString(), "SC-COUNT:2");
    ASSERT_EQ(sent[0]["offers"].size(), 2u);
    std::vector<std::string> expected;
    for (const SCTransferRow& row : dialog.Rows())
        expected.push_back(WideToUtf8(row.record.FormatForTransfer(ETransferForm::PipeRow).Std()));
    EXPECT_EQ(sent[0]["offers"][0].asString(), expected[0]);
    EXPECT_EQ(sent[0]["offers"][1].asString(), expected[1]);
    EXPECT_NE(expected[0].find("Hotel \"Sonne\" \\| Meer"), std::string::npos) << expected[0];
    RunLoopUntil([&] { return notices > 0; }, 2s);
    EXPECT_GE(notices, 1);
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & 0x200);

    // The backup holds both; the server's own list written back over it is the same list.
    Json::Value backup = ParseJson(BackupText());
    ASSERT_EQ(backup.size(), 2u);
    EXPECT_EQ(backup[0].asString(), expected[0]);
    std::ofstream(BackupFile(), std::ios::binary | std::ios::trunc) << "[\"stale\"]\r\n";
    {
        CSCOfferBackuper backuper;
        backuper.Backup(Utf8ToWide(m_sid));
    }
    EXPECT_EQ(JobsOf("getSCOffers").size(), 1u);
    backup = ParseJson(BackupText());
    ASSERT_EQ(backup.size(), 2u);
    EXPECT_EQ(backup[1].asString(), expected[1]);

    // The next session gets them back with the login's restore body.
    const std::string next = LogIn();
    CSessionContext session;
    Json::Value answer = vel::test::ReadJsonFixture(vel::test::TestDataFile("login/complete.json"));
    answer["session"]["id"] = next;
    session.ParseLoginJson(answer);
    const std::wstring body = CSCOfferBackuper().GetRestoreBody(session);
    ASSERT_FALSE(body.empty());
    g_sslConnection.SetExtraHeaders(L"Content-Type: application/x-www-form-urlencoded");
    CString path;
    CUrlDirectory::Instance().GetPath(URLID_API_LITTLEJOBS, path, L"DE", L"LANG_GERMAN");
    g_sslConnection.SetRequestPath(path.Std());
    g_strRequestBody = CString(body);
    ASSERT_TRUE(g_sslConnection.Connect());
    ASSERT_EQ(RequestProc(REQUEST_NO_WINDOW), 0);
    EXPECT_EQ(g_strResponse, L"SC-COUNT:2");
    const std::vector<Json::Value> restored = JobsOf("addSCOFFER");
    ASSERT_EQ(restored.size(), 2u);
    ASSERT_EQ(restored[1]["offers"].size(), 2u);
    EXPECT_EQ(restored[1]["offers"][0].asString(), expected[0]);
    EXPECT_EQ(restored[1]["offers"][1].asString(), expected[1]);
}

TEST_F(ServiceCenterTransferTest, SpaceAndLabelClicksTickRowsAndOnlyTheTickedOffersAreSent)
{
    CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
    // Available, not available, and a check that fails (the answer is no JSON).
    const std::wstring items =
        OfferItem(L"1) frei", L"8") + L"#" + OfferItem(L"2) belegt", L"9") + L"#" + OfferItem(L"3) kaputt", L"NOTJSON");
    ASSERT_EQ(dialog.InitFromOffers(nullptr, CString(items), 3, Template(), 2), 1);
    const int result = RunWithKeys(dialog,
        [&] {
            AimAt(*dialog.FindWindow(CGetHotelForSDruck::kRowLabelIds[2]));
            return dialog.AllChecksDone();
        },
        {{"key", "Tab"}, {"key", "space"}, {"key", "Tab"}, {"key", "space"}, {"click-label"}, {"key", "Return"}});

    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(IconShown(dialog, CGetHotelForSDruck::kRowCrossIds[1]));
    EXPECT_TRUE(IconShown(dialog, CGetHotelForSDruck::kRowQuestionIds[2])) << "a failed check ends its row";
    // Row 0 unticked, row 1 ticked by the agent although it is not free, row 2 by its label.
    EXPECT_FALSE(Ticked(dialog, 0));
    EXPECT_TRUE(Ticked(dialog, 1));
    EXPECT_TRUE(Ticked(dialog, 2));
    EXPECT_EQ(dialog.GetTransferCount(), 2);
    const std::vector<Json::Value> sent = JobsOf("addSCOFFER");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]["offers"].size(), 2u);
    for (int row : {1, 2}) {
        EXPECT_EQ(sent[0]["offers"][row - 1].asString(),
            WideToUtf8(dialog.Rows()[row].record.FormatForTransfer(ETransferForm::PipeRow).Std()));
    }
}

// A check whose answer leaves the vacancy open (Undefined) shows the question mark and keeps
// the offer ticked, so that it reaches the ServiceCenter, and the agent is told what went; a
// transfer with nothing ticked tells the agent that nothing went.
TEST_F(ServiceCenterTransferTest, AnOpenVacancyIsSentAndTheAgentIsToldWhatWent)
{
    {
        CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
        ASSERT_EQ(dialog.InitFromOffers(nullptr, CString(OfferItem(L"1) offen & frei", L"11")), 1, Template(), 2), 1);
        const int result = RunWithKeys(
            dialog, [&] { return dialog.AllChecksDone(); }, {{"key", "Return"}}, "sc-undefined");
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(IconShown(dialog, CGetHotelForSDruck::kRowQuestionIds[0]));
        EXPECT_TRUE(Ticked(dialog, 0));
        EXPECT_EQ(dialog.GetTransferCount(), 1);
    }
    const std::vector<Json::Value> sent = JobsOf("addSCOFFER");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]["offers"].size(), 1u);
    EXPECT_EQ(sent[0]["answer"].asString(), "SC-COUNT:1");
    EXPECT_EQ(m_shell.statusTexts,
        std::vector<CString>{L"Ins ServiceCenter übertragen: 1) offen & frei – Angebote im ServiceCenter: 1."});
    EXPECT_TRUE(m_shell.messages.empty());

    CGetHotelForSDruck booked(m_app.OffersContext(), nullptr);
    ASSERT_EQ(booked.InitFromOffers(nullptr, CString(OfferItem(L"2) belegt", L"9")), 1, Template(), 2), 1);
    EXPECT_EQ(RunWithKeys(booked, [&] { return booked.AllChecksDone(); }, {{"key", "Return"}}), IDCANCEL);
    EXPECT_TRUE(IconShown(booked, CGetHotelForSDruck::kRowCrossIds[0]));
    EXPECT_EQ(JobsOf("addSCOFFER").size(), 1u) << "nothing more was sent";
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, LoadAppText(IDS_SC_NOTHING_TICKED));
}

// The ServiceCenter's answer to the transfer is random bytes: the agent reads that the answer
// could not be read (not that the vacancy check failed), the log has the failure, and the dialog
// keeps its ticked offers; the next Return sends them again and the dialog ends with the count.
TEST_F(ServiceCenterTransferTest, AnUnreadableTransferAnswerIsToldAndTheDialogStays)
{
    CString jobs;
    ASSERT_TRUE(CUrlDirectory::Instance().GetPath(URLID_API_LITTLEJOBS, jobs, L"DE", L"LANG_GERMAN"));
    CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
    ASSERT_EQ(dialog.InitFromOffers(nullptr, CString(OfferItem(L"1) frei", L"8")), 1, Template(), 2), 1);
    bool armed = false;
    const int result = RunWithKeys(dialog,
        [&] {
            if (!dialog.AllChecksDone())
                return false;
            // Only the transfer's answer is spoiled, not the checks'.
            if (!armed)
                m_server.SetFault(
                    WideToUtf8(jobs.Std()), {EFaultKind::GarbageBody, 0ms, 1, "text/plain; charset=utf-8"});
            armed = true;
            return true;
        },
        {{"key", "Return"}, {"await-answer"}, {"key", "Return"}});

    EXPECT_EQ(result, IDOK) << "the second transfer went through";
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text, UnreadableAnswerText()) << WideToUtf8(m_shell.messages[0].text.Std());
    const std::vector<Json::Value> sent = JobsOf("addSCOFFER");
    ASSERT_EQ(sent.size(), 1u) << "the spoiled answer's request never reached the store";
    EXPECT_EQ(sent[0]["answer"].asString(), "SC-COUNT:1");
    std::ifstream file(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("SC -> Anfrage fehlgeschlagen: unreadable answer \""), std::string::npos) << log;
    EXPECT_EQ(log.find(WideToUtf8(LoadAppText(IDS_SC_CHECK_FAILED).Std())), std::string::npos) << log;
}

TEST_F(ServiceCenterTransferTest, EscapeAndTheButtonDuringTheChecksSendNothing)
{
    // Every check answers late, so the keys come while the first one runs.
    ASSERT_EQ(Control()
                  ->Post("/__control/fault", "path=/orvado/vacancyCheck/request.php&kind=delay&delay_ms=2500&count=5",
                      "application/x-www-form-urlencoded")
                  ->status,
        200);
    for (const char* key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
        ASSERT_EQ(dialog.InitFromOffers(nullptr, CString(OfferItem(L"1) frei", L"8")), 1, Template(), 2), 1);
        const int result = RunWithKeys(
            dialog, [&] { return dialog.GetCurrentRow() == 0; }, {{"key", key}}, std::string("sc-checking-") + key);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_FALSE(dialog.AllChecksDone());
    }
    EXPECT_TRUE(JobsOf("addSCOFFER").empty());
    EXPECT_EQ(BackupText(), "");
}

TEST_F(ServiceCenterTransferTest, RemoveAllClearsTheBackupOnlyAfterSuccess)
{
    const std::string offers = "[\"o1\",\"o2\"]\r\n";
    {
        // An unknown session: the ServiceCenter answers with an error, the backup stays.
        std::ofstream(BackupFile(), std::ios::binary | std::ios::trunc) << offers;
        m_app.MutableAgent().SetSessionId(L"00000000000000000000000000000000");
        CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
        ASSERT_EQ(dialog.InitFromSearchBar(nullptr), 1);
        const int result = RunWithKeys(
            dialog, [&] { return !m_shell.messages.empty(); }, {{"key", "Escape"}}, "sc-remove-error");
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_FALSE(m_shell.messages.empty());
        EXPECT_EQ(m_shell.messages.back().text, L"ERROR");
        EXPECT_EQ(BackupText(), offers);
    }
    {
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(m_sid)));
        CGetHotelForSDruck dialog(m_app.OffersContext(), nullptr);
        ASSERT_EQ(dialog.InitFromSearchBar(nullptr), 1);
        EXPECT_EQ(RunWithKeys(dialog, [] { return false; }, {}), IDOK);
        EXPECT_EQ(BackupText(), "");
        const std::vector<Json::Value> removed = JobsOf("removeALLSCOFFERS");
        ASSERT_EQ(removed.size(), 2u);
        EXPECT_EQ(removed[1]["answer"].asString(), "SC-Count:0");
    }
}

}  // namespace
