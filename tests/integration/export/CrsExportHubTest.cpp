// The export hub against the test server's export service and the stand-in local clients: a
// record reaches the TCP client byte for byte, a silent client ends in the time-out, a numbered
// error is shown, a second export while the first waits for the server or for its client is
// refused, the local HTTP service takes its record, the booking-mask hook a mask document that
// fills the mask with the exported offer, and an undeliverable
// target never reaches the server. A reply that is no record and each failed request (HTTP 500,
// time-out, cut answer, reset connection) are told with their own text and log line, and
// nothing reaches the client.
#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/DeploymentSettings.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "export/ExportStringIds.h"
#include "common/WinInetErrorCodes.h"
#include "common/WindowMessageIds.h"
#include "export/CrsExportHub.h"
#include "export/ExportMessageText.h"
#include "export/ExportPortFiles.h"
#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskSession.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "search/PageCommand.h"
#include "server/CrsExportEndpoints.h"
#include "server/FaultSwitch.h"
#include "server/StandInJackPlusService.h"
#include "server/StandInTcpClient.h"
#include "support/ShippedStrings.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"

namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kOfferParams = L"&Buchungs_ID=B77&veranstalter=TUI&port=654&IFF=1234&personen=25;25";

// The record the export service builds for kOfferParams, an offer its search world does not
// hold (so without price and place).
std::string ExpectedTcpRecord(const std::string& crs, const std::string& target)
{
    return "KLEXPORT " + crs + " " + target + "\r\nVA=TUI\r\nBID=B77\r\nPORT=654\r\nPERSONEN=25;25\r\n";
}

class CTestHost : public IExportHubHost
{
public:
    struct STold
    {
        UINT id;
        CString detail;
        CString target;
    };
    class COwnMask : public IOwnMaskExport
    {
    public:
        void TakeExportRecord(const CString& record, WPARAM wParam) override { taken.push_back({wParam, record}); }
        std::vector<std::pair<WPARAM, CString>> taken;
    };

    std::vector<CString> lines;
    std::vector<STold> told;
    std::vector<int> tripPages;
    std::vector<CString> delivered;
    // The texts of their own (failed requests, answers that are no record).
    std::vector<STold> toldTexts;
    std::vector<DWORD> connectionErrors;
    std::vector<bool> ended;
    int resets = 0;
    bool wantsTripPage = true;
    SExportSettings settings;
    CString country = L"DE";
    COwnMask ownMask;
    CUnavailableAutomationClient automation;
    CUnavailableDdeClient dde;
    std::unique_ptr<CCrsExportHub> hub;

    CTestHost()
    {
        settings.clientTimeoutMs = 10000;
        hub = std::make_unique<CCrsExportHub>(*this);
    }

    void Log(const CString& line) override { lines.push_back(line); }
    void TellAbout(const CString& target, UINT id, const CString& detail) override
    {
        told.push_back({id, detail, target});
    }
    void TellTextAbout(const CString& target, const CString& text) override { toldTexts.push_back({0, text, target}); }
    void ShowConnectionError(DWORD error) override { connectionErrors.push_back(error); }
    void ShowDelivered(const CString& target) override { delivered.push_back(target); }
    void ExportEnded(bool wasDelivered) override { ended.push_back(wasDelivered); }
    SCrsExportInput ExportInput(int exportType, const CString& params) override
    {
        SCrsExportInput input;
        input.exportType = exportType;
        input.params = params;
        CUrlDirectory::Instance().GetPath(URLID_API_CRS_EXPORT, input.path, country, L"LANG_GERMAN");
        input.version = L"5.5.9.1937";
        input.sessionId = L"5e55104d0000feedfacecafe00112233";
        input.country = country;
        input.kid = 4711;
        input.agencyName = L"REISEBÜRO";
        input.travelTypeCode = L"654";
        input.tracker = {1, 6};
        return input;
    }
    SExportSettings Settings() override { return settings; }
    bool PrepareExportRequest(const CString& url) override
    {
        if (!g_sslConnection.Connect())
            return false;
        g_sslConnection.SetRequestPath(url.Std());
        g_strRequestBody.Empty();
        return true;
    }
    void ClearWebMaskStart() override { }
    std::filesystem::path DataFolder() override { return KnownFolders::DataFolder(); }
    void WriteDetailLog(const CString&, const CString&) override { }
    IAutomationClient& AutomationClient() override { return automation; }
    IDdeClient& DdeClient() override { return dde; }
    std::optional<CString> GetAmadeusVersion() override { return std::nullopt; }
    bool ExportToAirob(const CString&) override { return false; }
    bool OpenTaqMask(const CString&) override { return false; }
    IOwnMaskExport& OwnMask() override { return ownMask; }
    bool WantsTripPage() override { return wantsTripPage; }
    void PostTripPage(int exportType) override { tripPages.push_back(exportType); }
    void ResetBookingData() override { ++resets; }

    bool ToldOnly(UINT id) const { return told.size() == 1 && told[0].id == id; }
};

class CrsExportHub : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vel::test::TestServerProcess::SOptions options;
        options.logFile = (m_home.Root() / "server.log").string();
        m_server = std::make_unique<vel::test::TestServerProcess>(options);
        m_server->Start();
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        SetRequestTransport(&g_sslConnection);
        g_sslConnection.SetSecure(false);
        g_sslConnection.m_strServerName = L"127.0.0.1";
        g_sslConnection.m_nPort = m_server->Port();
    }

    void TearDown() override { ShutdownRequestService(); }

    // A Sabre client on a port of its range, named in sabre_port.ini.
    std::unique_ptr<CStandInTcpClient> SabreClient()
    {
        auto client = CStandInTcpClient::InRange(12000, 12250);
        vel::test::WriteFileBytes(KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(client->Port()) + "\n");
        return client;
    }

    // Exports and pumps until the hub is done with it (answer handled and no channel running).
    void ExportAndWait(int type, const CString& params = kOfferParams)
    {
        const std::size_t before = Done();
        ASSERT_TRUE(m_host.hub->OnCrsExport(type, params));
        EXPECT_TRUE(CMessageRouter::Global().PumpUntil(
            [&] { return Done() > before && !m_host.hub->IsChannelRunning(); }, 20s));
    }

    std::size_t Done() const
    {
        return m_host.told.size() + m_host.tripPages.size() + static_cast<std::size_t>(m_host.resets) +
            m_host.ownMask.taken.size() + m_host.ended.size();
    }

    Json::Value ServiceJournal() const
    {
        const auto response = m_server->NewClient()->Get("/test/crs-export");
        Json::Value journal;
        if (response)
            Json::Reader().parse(response->body, journal);
        return journal;
    }

    vel::test::TempHome m_home;
    vel::test::ShippedStrings m_strings;
    std::unique_ptr<vel::test::TestServerProcess> m_server;
    CTestHost m_host;
};

TEST_F(CrsExportHub, RecordReachesTheTcpClientByteForByte)
{
    const auto client = SabreClient();
    ExportAndWait(1);
    ASSERT_TRUE(client->WaitForRecords(1, 5s));
    EXPECT_EQ(client->Received()[0], ExpectedTcpRecord("Merlin-Web", "TOMA"));
    EXPECT_TRUE(m_host.told.empty());
    EXPECT_EQ(m_host.delivered, std::vector<CString>{L"MySabre+merlin"}) << "the agent learns where it went";
    EXPECT_EQ(m_host.tripPages, std::vector<int>{1});

    const Json::Value journal = ServiceJournal();
    ASSERT_EQ(journal.size(), 1u);
    const std::string target = journal[0]["target"].asString();
    EXPECT_NE(target.find("&crs=Merlin-Web"), std::string::npos) << target;
    EXPECT_NE(target.find("&agent=REISEB%C3%9CRO"), std::string::npos) << target;
    EXPECT_NE(target.find("&tracker1=VL&tracker2=1BE"), std::string::npos) << target;
}

// A client that stops in the middle of the record, by a close with the rest unread or by a
// reset, has not got it: the agent hears of the failure under the target's name, nothing is
// logged or shown as delivered, and no trip page follows.
TEST_F(CrsExportHub, AClientThatStopsInTheMiddleOfTheRecordHasNotGotIt)
{
    const auto client = SabreClient();
    const std::pair<const char*, CStandInTcpClient::EBehaviour> cases[] = {
        {"close", CStandInTcpClient::EBehaviour::CloseMidRecord},
        {"reset", CStandInTcpClient::EBehaviour::ResetMidRecord},
    };
    const std::string whole = ExpectedTcpRecord("Merlin-Web", "TOMA");
    std::size_t records = 0;
    for (const auto& [name, behaviour] : cases) {
        SCOPED_TRACE(name);
        m_host.told.clear();
        m_host.lines.clear();
        m_host.ended.clear();
        client->SetBehaviour(behaviour);
        ExportAndWait(1);
        ASSERT_TRUE(client->WaitForRecords(++records, 5s));
        EXPECT_EQ(client->Received().back(), whole.substr(0, whole.size() / 2)) << "the client read half";
        ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_CLIENT_NOT_RESPONDING));
        EXPECT_EQ(m_host.told[0].target, L"MySabre+merlin");
        EXPECT_EQ(m_host.told[0].detail.Find(L"MerlinX\n"), 0) << WideToUtf8(m_host.told[0].detail.Std());
        EXPECT_EQ(m_host.ended, std::vector<bool>{false});
        ASSERT_FALSE(m_host.lines.empty());
        EXPECT_EQ(m_host.lines.back().Find(L"Export to Merlin-Web failed: port "), 0)
            << WideToUtf8(m_host.lines.back().Std());
        for (const CString& line : m_host.lines)
            EXPECT_LT(line.Find(L"delivered"), 0) << WideToUtf8(line.Std());
    }
    EXPECT_TRUE(m_host.delivered.empty()) << "the status bar says nothing was handed over";
    EXPECT_TRUE(m_host.tripPages.empty());
    EXPECT_EQ(m_host.resets, 2);

    // The same client reading the whole record takes it.
    client->SetBehaviour(CStandInTcpClient::EBehaviour::Answer);
    m_host.told.clear();
    ExportAndWait(1);
    ASSERT_TRUE(client->WaitForRecords(records + 1, 5s));
    EXPECT_EQ(client->Received().back(), whole);
    EXPECT_TRUE(m_host.told.empty());
    EXPECT_EQ(m_host.delivered, std::vector<CString>{L"MySabre+merlin"});
}

// A record whose fields stand empty names no offer: no client gets it, the agent hears which
// fields were empty under the target's name, and the log says so.
TEST_F(CrsExportHub, ARecordWithEmptyFieldsReachesNoClient)
{
    const auto client = SabreClient();
    ExportAndWait(1, L"&Buchungs_ID=&veranstalter=&port=654&personen=25");
    ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_RECORD_EMPTY_FIELDS));
    EXPECT_EQ(m_host.told[0].detail, L"VA, BID");
    EXPECT_EQ(m_host.told[0].target, L"MySabre+merlin");
    ASSERT_FALSE(m_host.lines.empty());
    EXPECT_EQ(m_host.lines.back(), L"Export to Merlin-Web refused: the record's fields VA, BID are empty");
    EXPECT_EQ(m_host.ended, std::vector<bool>{false});
    EXPECT_TRUE(m_host.delivered.empty());
    EXPECT_TRUE(m_host.tripPages.empty());
    EXPECT_EQ(m_host.resets, 1);
    EXPECT_FALSE(client->WaitForRecords(1, 200ms)) << "nothing reached the client";
}

// The rental-car page's booking: its own request goes through the hub, so the client gets the
// record of the car the page named, and while it runs a second export is refused instead of
// cancelling it (and taking its answer for the other's).
TEST_F(CrsExportHub, TheCarThePageBooksReachesTheClientAsItsOwnRecord)
{
    const auto client = SabreClient();
    m_server->SetFault(CCrsExportData::kPath, {EFaultKind::Delay, 1000ms, 1});
    CString path;
    CUrlDirectory::Instance().GetPath(URLID_API_CRS_EXPORT, path, L"DE", L"LANG_GERMAN");
    const std::optional<SCarRentalRequest> car = CarRentalRequestOf(
        CPageCommand(L"KLVM_MIETWAGEN_BUCHEN#hola~edmr~Kleinwagen Fiat Panda~149,00~-~~~1815512400~1816117200#1"), path,
        L"5.5.9.1937", L"5e55104d0000feedfacecafe00112233", L"Merlin-Web");
    ASSERT_TRUE(car);
    ASSERT_TRUE(m_host.hub->OnPageExport(car->exportType, car->path));
    EXPECT_TRUE(m_host.hub->IsBusy());
    EXPECT_FALSE(m_host.hub->OnCrsExport(1, kOfferParams)) << "the car's request keeps its answer";
    ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_BUSY));
    m_host.told.clear();
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_host.ended.empty(); }, 20s));
    ASSERT_TRUE(client->WaitForRecords(1, 5s));
    EXPECT_EQ(client->Received()[0],
        "KLEXPORT Merlin-Web MW\r\nVA=HOLA\r\nLCODE=EDMR\r\nWAGEN=Kleinwagen Fiat Panda\r\nPREIS=149,00\r\n"
        "VON=13.07.2027\r\nBIS=20.07.2027\r\n");
    EXPECT_TRUE(m_host.told.empty());
    EXPECT_EQ(m_host.delivered, std::vector<CString>{L"MySabre+merlin"});
    EXPECT_EQ(ServiceJournal().size(), 1u) << "the refused export sent nothing";
}

// A program without a port file sends to the client's default port: no stand-in listens there,
// so the record of a test running beside another (or beside a run by hand) never reaches a
// stand-in that the other one reads.
TEST_F(CrsExportHub, NoStandInListensOnAClientsDefaultPort)
{
    for (const int port : {CExportPortFiles::kSabreDefault, CExportPortFiles::kSabreHolidayDefault,
             CExportPortFiles::kBosysDefault, CExportPortFiles::kSynccessPort}) {
        EXPECT_THROW(CStandInTcpClient::InRange(port, port), std::runtime_error) << port;
    }
    const auto sabre = CStandInTcpClient::InRange(CExportPortFiles::kSabreDefault, CExportPortFiles::kSabreLast);
    EXPECT_GT(sabre->Port(), CExportPortFiles::kSabreDefault);
    EXPECT_LE(sabre->Port(), CExportPortFiles::kSabreLast) << "still a port the port file may name";
}

TEST_F(CrsExportHub, SilentClientEndsInTheTimeOutAndASecondExportIsRefused)
{
    const auto client = SabreClient();
    client->SetSilent(true);
    m_host.settings.clientTimeoutMs = 1500;
    const CString params = kOfferParams;
    ASSERT_TRUE(m_host.hub->OnCrsExport(14, params));
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return m_host.hub->IsChannelRunning(); }, 10s));
    // While the client keeps the first record, a second export is refused without a request.
    EXPECT_FALSE(m_host.hub->OnCrsExport(1, params));
    ASSERT_EQ(m_host.told.size(), 1u);
    EXPECT_EQ(m_host.told[0].id, IDS_EXPORT_BUSY);
    EXPECT_EQ(m_host.told[0].target, L"MySabre+merlin") << "the refusal names the target the agent chose";
    EXPECT_EQ(m_host.hub->GetPendingExportType(), 14);

    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_host.hub->IsChannelRunning(); }, 10s));
    ASSERT_EQ(m_host.told.size(), 2u);
    EXPECT_EQ(m_host.told[1].id, IDS_EXPORT_TIMEOUT);
    EXPECT_EQ(m_host.told[1].detail, L"MySabre+merlin - IRIS.plus");
    EXPECT_EQ(m_host.told[1].target, L"MySabre+merlin - IRIS.plus");
    EXPECT_TRUE(m_host.delivered.empty());
    EXPECT_EQ(m_host.resets, 1);
    EXPECT_TRUE(m_host.tripPages.empty());
    EXPECT_EQ(ServiceJournal().size(), 1u);
    EXPECT_EQ(client->Received()[0], ExpectedTcpRecord("MySabre merlin IRIS", "IPL-Sabre"));
}

// The first export's request still waits for the server: a second one is refused, so that it
// neither cancels the first request nor takes its answer for its own target and offer.
TEST_F(CrsExportHub, ASecondExportWhileTheFirstRequestIsPendingIsRefused)
{
    const auto client = SabreClient();
    m_server->SetFault(CCrsExportData::kPath, {EFaultKind::Delay, 1500ms, 1});
    const CString first = kOfferParams;
    const CString second = L"&Buchungs_ID=B99&veranstalter=FTI&port=654&IFF=1&personen=25";
    ASSERT_TRUE(m_host.hub->OnCrsExport(1, first));
    EXPECT_TRUE(m_host.hub->IsRequestPending());
    EXPECT_FALSE(m_host.hub->OnCrsExport(23, second));
    ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_BUSY));
    EXPECT_EQ(m_host.hub->GetPendingExportType(), 1);
    EXPECT_EQ(m_host.hub->GetExportParams(), first);

    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_host.hub->IsBusy(); }, 10s));
    ASSERT_TRUE(client->WaitForRecords(1, 5s));
    EXPECT_EQ(client->Received()[0], ExpectedTcpRecord("Merlin-Web", "TOMA")) << "the first offer, to its target";
    EXPECT_EQ(m_host.tripPages, std::vector<int>{1});
    const Json::Value journal = ServiceJournal();
    ASSERT_EQ(journal.size(), 1u) << "the refused export sent nothing";
    EXPECT_NE(journal[0]["target"].asString().find("&Buchungs_ID=B77"), std::string::npos);

    // Once the first is done, the next export goes out.
    m_host.told.clear();
    ExportAndWait(1, second);
    EXPECT_TRUE(m_host.told.empty());
    EXPECT_EQ(ServiceJournal().size(), 2u);
}

// A request that fails or that a later request of the program cancels ends the export: the hub
// does not stay busy.
TEST_F(CrsExportHub, AFailedOrCancelledRequestEndsTheBusyState)
{
    m_server->SetFault(CCrsExportData::kPath, {EFaultKind::Status500, 0ms, 1});
    const CString params = kOfferParams;
    ASSERT_TRUE(m_host.hub->OnCrsExport(100, params));
    EXPECT_TRUE(m_host.hub->IsBusy());
    EXPECT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_host.hub->IsBusy(); }, 10s));
    EXPECT_TRUE(m_host.ownMask.taken.empty());
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return m_host.ended.size() == 1; }, 10s));
    EXPECT_EQ(m_host.toldTexts.size(), 1u) << "the server error is told";

    m_server->SetFault(CCrsExportData::kPath, {EFaultKind::Delay, 2000ms, 1});
    ASSERT_TRUE(m_host.hub->OnCrsExport(100, params));
    ASSERT_TRUE(m_host.hub->IsBusy());
    // Another request of the program cancels the one that runs.
    g_sslConnection.SetRequestPath(L"/");
    RequestThreadData(REQUEST_NO_WINDOW, false, false);
    EXPECT_FALSE(m_host.hub->IsBusy());
    // The next export starts before the cancellation's notice arrives; that notice must not end it.
    ASSERT_TRUE(m_host.hub->OnCrsExport(100, params));
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_host.ownMask.taken.empty(); }, 10s));
    CMessageRouter::Global().PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(m_host.ownMask.taken.size(), 1u);
    EXPECT_TRUE(m_host.told.empty());
    EXPECT_EQ(m_host.toldTexts.size(), 1u) << "a cancelled request is not told";
    EXPECT_EQ(m_host.ended, (std::vector<bool>{false, false, true}));
    // The cancelled export ended once, when the next one started; its late notice ended nothing.
    EXPECT_EQ(std::count(m_host.lines.begin(), m_host.lines.end(),
                  CString(L"Export to KL-Buchungsmaske stopped: cancelled (12017)")),
        1);
}

// A hub that goes while its request runs (the frame makes its bars anew) hears nothing of it
// later, and the next hub's export goes out as usual.
TEST_F(CrsExportHub, AHubThatGoesWhileItsRequestRunsHearsNothingOfIt)
{
    m_server->SetFault(CCrsExportData::kPath, {EFaultKind::Delay, 300ms, 1});
    ASSERT_TRUE(m_host.hub->OnCrsExport(100, kOfferParams));
    m_host.hub.reset();
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 10s));
    CMessageRouter::Global().PumpPending();
    EXPECT_TRUE(m_host.ownMask.taken.empty());
    EXPECT_TRUE(m_host.ended.empty());
    EXPECT_TRUE(m_host.toldTexts.empty());

    m_host.hub = std::make_unique<CCrsExportHub>(m_host);
    ExportAndWait(100);
    EXPECT_EQ(m_host.ownMask.taken.size(), 1u);
}

TEST_F(CrsExportHub, NumberedErrorIsShownAndNothingHandedOn)
{
    const auto client = SabreClient();
    m_server->NewClient()->Post("/test/crs-export", httplib::Params{{"error", "17"}, {"text", "Kein Angebot"}});
    m_host.settings.debug = true;
    ExportAndWait(1);
    ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_INTERNAL_ERROR));
    EXPECT_EQ(m_host.told[0].detail, L"17");
    ASSERT_FALSE(m_host.lines.empty());
    const CString line = m_host.lines.back();
    EXPECT_EQ(line.Find(L"Export to Merlin-Web failed. (#17, Kein Angebot) "), 0) << line.GetString();
    EXPECT_LT(line.Find(L"feedface"), 0) << "the session id stays out of the log";
    EXPECT_FALSE(client->WaitForRecords(1, 200ms));
}

// What the export service answers when it fails: each way has its own text under the target's
// name, its own log line, and no client hears of the offer; the export has ended for another try.
TEST_F(CrsExportHub, EachFailureOfTheServiceHasItsTextAndLogLineAndReachesNoClient)
{
    const auto client = SabreClient();
    g_sslConnection.m_receiveTimeout = 1500ms;
    struct SCase
    {
        const char* name;
        SFault fault;
        CString text;
        const wchar_t* logLine;
    };
    const SCase cases[] = {
        {"random bytes", {EFaultKind::GarbageBody, 0ms, 1, "text/plain; charset=utf-8"}, UnreadableAnswerText(),
            L"Export to Merlin-Web failed: unreadable answer \""},
        {"HTTP 500", {EFaultKind::Status500, 0ms, 1}, RequestFailureText(REQUESTDONE_OTHER_ERROR, 500),
            L"Export to Merlin-Web failed: HTTP 500"},
        {"time-out", {EFaultKind::Delay, 4000ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_TIMEOUT),
            L"Export to Merlin-Web failed: time-out (12002)"},
        {"cut answer", {EFaultKind::TruncatedBody, 0ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_ABORTED),
            L"Export to Merlin-Web failed: connection lost (120"},
        {"reset", {EFaultKind::ConnectionReset, 0ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_RESET),
            L"Export to Merlin-Web failed: connection lost (120"},
    };
    std::set<std::wstring> texts;
    for (const SCase& test : cases)
        texts.insert(test.text.Std());
    ASSERT_EQ(texts.size(), 4u) << "cut and reset read alike; the others apart";
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        m_host.toldTexts.clear();
        m_host.ended.clear();
        m_host.lines.clear();
        m_server->SetFault(CCrsExportData::kPath, test.fault);
        const CString params = kOfferParams;
        ASSERT_TRUE(m_host.hub->OnCrsExport(1, params));
        ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !m_host.ended.empty(); }, 20s));
        EXPECT_EQ(m_host.ended, std::vector<bool>{false});
        ASSERT_EQ(m_host.toldTexts.size(), 1u);
        EXPECT_EQ(m_host.toldTexts[0].target, L"MySabre+merlin");
        EXPECT_EQ(m_host.toldTexts[0].detail, test.text) << WideToUtf8(m_host.toldTexts[0].detail.Std());
        EXPECT_TRUE(m_host.told.empty());
        ASSERT_FALSE(m_host.lines.empty());
        EXPECT_EQ(m_host.lines.back().Find(test.logLine), 0) << WideToUtf8(m_host.lines.back().Std());
        EXPECT_FALSE(m_host.hub->IsBusy());
        EXPECT_FALSE(client->WaitForRecords(1, 100ms)) << "nothing reached the client";
    }
    EXPECT_EQ(m_host.resets, 5) << "no booking data ride along with the next export";
    EXPECT_TRUE(m_host.connectionErrors.empty());

    // Once the service answers again, the same offer goes out.
    m_host.ended.clear();
    ExportAndWait(1);
    ASSERT_TRUE(client->WaitForRecords(1, 5s));
    EXPECT_EQ(m_host.ended, std::vector<bool>{true});
}

TEST_F(CrsExportHub, ClientThatRefusesIsNamed)
{
    // A bosys port where nobody listens.
    auto probe = std::make_unique<CStandInTcpClient>();
    const int port = probe->Port();
    probe.reset();
    vel::test::WriteFileBytes(
        KnownFolders::MakerFolder() / "bosys_control.ini", "Bosys_Port=" + std::to_string(port) + "\n");
    ExportAndWait(20);
    ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_CLIENT_NOT_RESPONDING));
    EXPECT_EQ(m_host.told[0].detail.Find(L"Bosys\n"), 0) << m_host.told[0].detail.GetString();
    EXPECT_EQ(m_host.told[0].target, L"Bosys");
    EXPECT_EQ(m_host.resets, 1);
}

TEST_F(CrsExportHub, PortOutsideTheRangeStopsTheHandOver)
{
    vel::test::WriteFileBytes(KnownFolders::DataFolder() / "sabre_port.ini", "12251\n");
    ExportAndWait(1);
    EXPECT_TRUE(m_host.ToldOnly(IDS_EXPORT_PORT_OUT_OF_RANGE));
    EXPECT_EQ(m_host.told[0].target, L"MySabre+merlin");
    EXPECT_EQ(m_host.resets, 1);
    // The Sabre Shop Holidays file has a range of its own, and a text that names it.
    m_host.told.clear();
    vel::test::WriteFileBytes(KnownFolders::DataFolder() / "sabreholidays_port.ini", "12250\n");
    ExportAndWait(23);
    EXPECT_TRUE(m_host.ToldOnly(IDS_EXPORT_HOLIDAY_PORT_OUT_OF_RANGE));
    EXPECT_EQ(m_host.told[0].target, L"Sabre Shop Holidays");
    EXPECT_EQ(m_host.resets, 2);
}

TEST_F(CrsExportHub, JackPlusServiceGetsTheRecordAndItsStatusCounts)
{
    CStandInJackPlusService service;
    vel::test::WriteFileBytes(
        m_home.Home() / ".jackplus" / "local.services", "JackPlus.service.local.http.uri=" + service.BaseUri() + "\n");
    ExportAndWait(15);
    EXPECT_TRUE(m_host.told.empty());
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_EQ(service.Calls()[0].method, "GET");
    EXPECT_EQ(service.Calls()[0].query, "fill=1&ziel=TOMA&va=TUI&bid=B77&personen=25;25");

    service.SetStatus(500);
    ExportAndWait(17);
    ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_JACKPLUS_FAILED));
    EXPECT_EQ(service.Calls()[1].method, "POST");
    EXPECT_EQ(service.Calls()[1].body, "xml=<OFFER Lang=\"DE\"><VA>TUI</VA><BID>B77</BID></OFFER>");
}

// The record of type 100 is a mask document: read into the mask as the view does, it fills the
// mask with the offer the export sent.
TEST_F(CrsExportHub, OwnBookingMaskTakesTheRecordThroughItsHook)
{
    ExportAndWait(100, CString(kOfferParams) + L"&OfferDestination=PMI&termin=1814434200&ruecktermin=1815039000");
    ASSERT_EQ(m_host.ownMask.taken.size(), 1u);
    EXPECT_EQ(m_host.hub->GetPendingExportType(), CCrsExportHub::kNoExport);

    CGridKLModel mask(CMaskLayout::kMaskRows, 0, 0);
    CMaskLayout::BuildMask(mask);
    CMaskSession session;
    const SMaskAnswerOutcome outcome = session.ApplyAnswer(CMaskAnswer(m_host.ownMask.taken[0].second), true, mask);
    ASSERT_EQ(outcome.problem, SMaskAnswerOutcome::EProblem::None) << m_host.ownMask.taken[0].second.GetString();
    const std::pair<const wchar_t*, const wchar_t*> fields[] = {
        {L"Action", L"BA"},
        {L"TourOperator", L"TUI"},
        {L"TravelType", L"PAUS"},
        {L"NumberOfPersons", L"2"},
        {L"Request", L"H"},
        {L"Service", L"PMI1234"},
        {L"Count", L"2"},
        {L"DateOfDeparture", L"010727"},
        {L"DateOfReturn", L"080727"},
        {L"Age", L"25"},
    };
    for (const auto& [name, value] : fields)
        EXPECT_EQ(mask.GetFieldText(name), value) << WideToUtf8(name);
    EXPECT_EQ(outcome.bookingId, L"B77") << "the session carries the offer's booking id to the gateway";
    EXPECT_FALSE(session.IsOpen()) << "the gateway opens the session, not the hand-over";
}

TEST_F(CrsExportHub, UndeliverableTargetsNeverReachTheServer)
{
    m_host.country = L"PL";
    const CString params = kOfferParams;
    // Each refusal names the target the agent chose, though the request would go to another.
    const std::pair<int, const wchar_t*> targets[] = {{0, L"Merlin-Office"}, {1, L"MySabre+merlin"}, {11, L"MerlinPL"}};
    for (const auto& [type, target] : targets) {
        m_host.told.clear();
        EXPECT_FALSE(m_host.hub->OnCrsExport(type, params));
        ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_NO_CHANNEL)) << type;
        EXPECT_EQ(m_host.told[0].target, target) << type;
    }
    EXPECT_EQ(ServiceJournal().size(), 0u);
}

TEST_F(CrsExportHub, ClientsWithoutCounterpartAreToldUnavailable)
{
    const std::pair<int, const wchar_t*> targets[] = {{3, L"Amadeus Selling Platform"}, {9, L"Buma"}};
    for (const auto& [type, target] : targets) {
        m_host.told.clear();
        ExportAndWait(type);
        ASSERT_TRUE(m_host.ToldOnly(IDS_EXPORT_CLIENT_UNAVAILABLE)) << type;
        EXPECT_EQ(m_host.told[0].target, target) << type;
        EXPECT_EQ(m_host.told[0].detail, target) << type;
    }
    // A missing CETS installation is only noted in the trace.
    m_host.told.clear();
    ExportAndWait(13);
    EXPECT_TRUE(m_host.told.empty());
    EXPECT_TRUE(m_host.delivered.empty());
    EXPECT_TRUE(m_host.tripPages.empty());
}

TEST_F(CrsExportHub, CrsLogKeepsRequestAndRecord)
{
    const auto client = SabreClient();
    m_host.settings.crsLog = true;
    ExportAndWait(1);
    const std::string log = vel::test::ReadFileBytes(KnownFolders::DataFolder() / "CRS_LOG_Merlin_Web.log");
    EXPECT_NE(log.find("&SID=***&exporttarget=TOMA"), std::string::npos);
    EXPECT_EQ(log.find("feedface"), std::string::npos);
    EXPECT_NE(log.find("KLEXPORT Merlin-Web TOMA"), std::string::npos);
    // The TCP channel writes its own entry with an empty request part.
    EXPECT_EQ(log.find("+++ REQUEST", log.find("--- RESPONSE")) != std::string::npos, true);
}

}  // namespace
