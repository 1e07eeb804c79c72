// The price comparison dialog against the test server program: the alternatives it lists, the
// vacancy checks filling the rows one after the other, checks that fail or cannot start, pause
// and resume, the ServiceCenter mark from the context menu by keys, the hand-over to the search
// bar with Enter and Escape.
#include "offers/ui/PreisVergleich.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "GridTestSupport.h"
#include "common/AppNotices.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/ExportRights.h"
#include "common/RequestFailure.h"
#include "export/ExportMessageText.h"
#include "export/ExportTargetTable.h"
#include "export/ui/BarExportHost.h"
#include "platform/KnownFolders.h"
#include "platform/wx/WxConversions.h"
#include "server/CrsExportEndpoints.h"
#include "server/FaultSwitch.h"
#include "server/StandInTcpClient.h"
#include "support/TestFiles.h"
#include "net/SslConnection.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/Patience.h"
#include "support/RecordingShell.h"
#include "net/UrlDirectory.h"
#include "common/ShellExecute.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "search/ui/OfferDlgBarBase.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/ChildProcess.h"
#include "support/LoopbackAgent.h"
#include "support/TestServerProcess.h"
#include "support/gui/TypistWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

// The request address carries the hotel as IFF=1001001 and the port as port=650. The dialog gets
// the port again as an argument of its own, so both have to change together. The hotel-only case
// passes 653 there instead.
constexpr int kHotel = 1001001;
constexpr int kPort = 650;
// The rows must show this moment as 30.06.27 and the date edit as 300627. Ten in the morning UTC
// lies on that calendar day in every zone from ten hours behind UTC to just under fourteen ahead,
// so the expected texts do not hang on the machine's time zone there.
constexpr int kDeparture = 1814349600;  // 30.06.27, 10:00 UTC
// The pattern by which the typist finds the dialog, anchored at both ends so that it has to match
// the whole title. The hotel name in it must be the one given to the dialog, so a test that types
// keys has to keep "Hotel Sol" in its request.
constexpr const char* kDialogTitle = "^Preisvergleich - Hotel Sol$";

// The reader's verdict and its error text are dropped, so malformed text raises nothing here.
// Callers notice it by what is missing afterwards: a null value gives an empty string for a
// member, which LogIn passes on as an empty session id.
Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

// Empty lines inside the text are kept, because ListedIds finds a record's fields by line position
// and an empty field still takes up its line. A newline at the very end adds no entry:
// "2\na\n\nb\n" gives "2", "a", "" and "b". Empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A real bar whose incoming messages are noted, so that a test can tell which hand-over the dialog
// chose, and with what text or parameter, after the dialog has closed. The tests create it with
// new under the fixture's frame and do not delete it themselves.
class CRecordingBar : public COfferDlgBarBase
{
public:
    CRecordingBar(wxWindow* parent, ISearchContext& context)
        : COfferDlgBarBase(parent, context, 352)
    {
        // Watching starts in the constructor, so whatever the bar receives from a dialog run is
        // already recorded without a further call by the test.
        m_messages.Watch(this);
    }
    // Gives the live list, not a copy: it grows with each recorded message. A test that uses one
    // bar for several dialogs has to note the size before a run and look only at what follows.
    const std::vector<vel::test::CBarMessageRecorder::SReceived>& Received() const { return m_messages.Received(); }
    // The travellers, as a bar with a search form gives them to an export whose offer text has
    // none (the export service writes them into the record).
    CString GetParams(int, int, const CString&) override { return L"&personen=25;25;"; }

private:
    vel::test::CBarMessageRecorder m_messages;
};

// The main frame as the bar sees it.
class CBarFrame : public ISearchBarFrame
{
public:
    // There is no result grid in these tests, so both getters answer null and the notifications
    // below do nothing. The transfer to the ServiceCenter has to work with a frame like that.
    ISearchResultGrid* GetResultGrid(int) override { return nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
};

// Each test follows one path: SetUp starts the server program and logs in, Dialog or the bar's
// RunFor builds the dialog, Run or RunShown holds it in a modal loop while a timer lets the test
// look and act, and the results are read from the dialog's entries, the bar's messages, the
// server's journal or the files in the data folder. The dialog is touched on the UI thread alone;
// the typing thread reaches it by key strokes and the handshake.
class PriceComparisonTest : public vel::test::GridTestBase
{
protected:
    // The order matters: the server must run before its port can go into the settings and before
    // LogIn can ask it, and the session id must exist before RequestBase builds an address with
    // it.
    void SetUp() override
    {
        m_server.Start();
        // An output file stream creates a file but no folders, so the data folder has to be there
        // before the address file is written.
        fs::create_directories(DataFolder());
        // The ServiceCenter backup asks for the script's full URL.
        std::ofstream(DataFolder() / "klurls.ini") << "to_backend_base=http://127.0.0.1:" << m_server.Port() << "/\n";
        vel::test::UseLoopbackServer(m_server.Port());
        // The same default credential that ListedIds puts into its own request header, so the
        // application and the test's direct question identify themselves to the server alike.
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        m_sid = LogIn();
        // A failed login arrives here as an empty id. A fatal failure in SetUp keeps the test body
        // from running, so no test goes on with an address that lacks its session; TearDown still
        // runs.
        ASSERT_EQ(m_sid.size(), 32u);
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        // The same number stands as KID in RequestBase. If one is changed without the other, the
        // logged-in agent and the request speak of different customers.
        login["kid"] = 123456;
        login["kid_original"] = 4242;
        login["cid"] = "CID-9";
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        // Set after the file's answer has been parsed, so the application works with the session
        // the running server issued, the one RequestBase sends as SID.
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(m_sid)));
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        // Added with "or", so the feature bits that are already set stay as they are.
        m_app.MutableSwitches().m_dwFeatures |= Feature0::ServiceCenter;
        // The tests count the journal's entries exactly and expect the first marked offer to be
        // answered with a count of 1, so the store is emptied before each of them.
        m_server.NewClient()->Delete("/test/sc-store");
    }

    // The modal runner is static and outlives the test, but the one RunShown installs refers to a
    // local variable of that call. It must not be left in place for the next dialog. Faults are
    // cleared here as well, so a test that ends early leaves none set.
    void TearDown() override
    {
        CPreisVergleich::SetModalRunner(nullptr);
        m_server.ClearFaults();
    }

    fs::path DataFolder() const { return m_home.DataHome() / "Korvell" / "Velmora"; }

    // Asks the running server for a new session. An unanswered request and an answer without
    // session.id both end as an empty string, which SetUp rejects by its length.
    std::string LogIn() const
    {
        auto client = m_server.NewClient();
        client->set_basic_auth("nora.web", "Seiten-2024");
        const auto result = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=BRISE");
        return result ? ParseJson(result->body)["session"]["id"].asString() : std::string();
    }

    // The question without departure date and airport: the dialog adds these from its own fields,
    // and ListedIds appends them by hand. The address needs m_sid, so it can be built only after
    // the login.
    CString RequestBase() const
    {
        CString base;
        base.Format(L"/vr-scripts/api/search.php?VERSION=5.5.9.1937&KID=123456&port=%d&hardsearch=1&country=DE"
                    L"&velmora=1&SID=%s&VRF_PreisVG=1&dauer=6;100;7&IFF=%d&personen=25;25",
            kPort, Utf8ToWide(m_sid).c_str(), kHotel);
        return base;
    }

    // The booking ids the server lists for the dialog's question, those the client must leave
    // out removed: read here from the server's own answer.
    std::vector<std::string> ListedIds(const std::string& airport) const
    {
        // The request bypasses the application and its networking, so the expected list does not
        // depend on the code under test.
        httplib::Headers headers = {
            {"Authorization", "Basic " + WideToUtf8(SDeploymentSettings{}.basicCredential.Std())}};
        // For MUC the path ends in "&termin=1814349600;100;1&abflughafen=MUC;100". It must ask
        // what the dialog asks, or the two lists could differ without a mistake in the dialog.
        const std::string path = WideToUtf8(RequestBase().Std()) + "&termin=" + std::to_string(kDeparture) +
            ";100;1&abflughafen=" + airport + ";100";
        const auto result = m_server.NewClient()->Get(path, headers);
        std::vector<std::string> ids;
        // Without an answer the list is empty and m_allRecords keeps its old value; the caller's
        // check for at least two ids then reports it.
        if (!result)
            return ids;
        const std::vector<std::string> lines = Lines(result->body);
        const int count = lines.empty() ? 0 : std::stoi(lines[0]);
        for (int record = 0; record < count; ++record) {
            const std::size_t first = 1 + 20 * record;
            if (lines.at(first + 18) == "100" && lines.at(first + 19) != "1")
                ids.push_back(lines.at(first));
        }
        // Counts the left-out records too, so the test can prove that the answer held something to
        // filter. The member is mutable because this method is const.
        m_allRecords = count;
        return ids;
    }

    // Builds the dialog without showing it. The caller owns it and can still read its rows and
    // entries after the modal run has ended. An empty `persons` keeps the vacancy checks from
    // starting, although the offer set below still names two travellers; without a bar there is
    // nobody to take a transfer.
    std::unique_ptr<CPreisVergleich> Dialog(const CString& persons = L"25;25", COfferDlgBarBase* bar = nullptr)
    {
        auto dialog = std::make_unique<CPreisVergleich>(m_app.OffersContext(), nullptr, RequestBase(), kDeparture, bar,
            nullptr, L"MUC", L"Hotel Sol", kPort, persons);
        COfferRecord offer;
        offer.hotelname = L"Hotel Sol";
        offer.vera = L"TUI";
        offer.hfl = L"MUC";
        offer.personen = L"25;25";
        offer.port = kPort;
        dialog->SetOffer(offer);
        return dialog;
    }

    // Searching from -1 finds the first selected row. The answer -1 means that nothing is selected
    // or that the list does not exist, so callers check it before they use it as an index.
    static int SelectedRow(const CPreisVergleich& dialog)
    {
        const auto* list = dynamic_cast<const wxListCtrl*>(dialog.FindWindow(CPreisVergleich::IDC_LIST));
        return list != nullptr ? static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
    }

    // A row that still waits for its check shows "?" as its total; any other text counts as
    // filled.
    static bool RowFilled(const CPreisVergleich& dialog, int row)
    {
        return dialog.GetCellText(row, CPriceComparisonAnswer::kColTotal) != L"?";
    }

    // A step of `keys` that waits until the dialog has nothing on its way (what the keys before
    // it started has been answered).
    inline static const std::vector<std::string> kUntilIdle = {"(until idle)"};

    // Runs the dialog modally; `drive` runs on the UI thread every 20 ms until it returns true.
    // Then another thread focuses the dialog and types `keys` (xdotool key strokes, each once
    // the dialog has handled the one before).
    int Run(CPreisVergleich& dialog, const std::function<bool(CPreisVergleich&)>& drive,
        const std::vector<std::vector<std::string>>& keys = {}, const std::string& picture = {})
    {
        // DoModal has to pass through the modal runner that RunShown installs, because only there
        // does the timer learn which dialog it is to drive.
        return RunShown([&dialog] { return dialog.DoModal(); }, drive, keys, picture);
    }

    // The same for a dialog that `start` builds and runs (the search bar's entry point).
    int RunShown(const std::function<int()>& start, const std::function<bool(CPreisVergleich&)>& drive,
        const std::vector<std::vector<std::string>>& keys = {}, const std::string& picture = {})
    {
        // Set by the modal runner and read by the timer, both on the UI thread, so a plain pointer
        // is enough. The flags `go` and `typed` are shared with the typing thread and therefore
        // atomic.
        CPreisVergleich* shown = nullptr;
        std::atomic<bool> go{false};
        vel::test::CTypistHandshake typist;
        std::atomic<bool> typed{false};
        // The thread starts at once but types nothing until `go` holds. It sets `typed` as its
        // last act, so the UI thread can wait for it with a running event loop.
        std::thread typing([&] {
            TypeKeys(typist, go, keys);
            typed = true;
        });
        wxTimer poll;
        bool done = false;
        const auto started = std::chrono::steady_clock::now();
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Comes before the early return, because the typist also needs answers from the UI
            // thread after `drive` has finished, while its keys are being handled.
            typist.Poll();
            // Ticks can come before the dialog is on screen, after it has closed, and after
            // `drive` has returned true. In none of these cases may `drive` be called, since many
            // of them act on the dialog and would act twice.
            if (done || shown == nullptr || !shown->IsShown())
                return;
            CPreisVergleich& dialog = *shown;
            // Without this limit a condition that is never met would hold the modal loop forever.
            // The failure is recorded without leaving the function; `go` releases the typist and
            // the cancel ends the dialog, so the clean-up below still runs.
            if (std::chrono::steady_clock::now() - started > 30s) {
                ADD_FAILURE() << "the dialog did not get there";
                done = go = true;
                dialog.OnCancel();
                return;
            }
            // A false answer means "not yet": the same function is asked again at a later tick. It
            // is therefore also the place for tests that act in several steps.
            if (!drive(dialog))
                return;
            done = true;
            // The picture is taken before `go` is set, so it shows the state `drive` waited for
            // and not what the keys make of it.
            if (!picture.empty())
                vel::test::KeepScreenshot(vel::test::WindowPicture(dialog), (picture + ".png").c_str());
            go = true;
            // With no keys to come nothing else would close the dialog, so a true answer from
            // `drive` ends it here. With keys, the last of them has to do it.
            if (keys.empty())
                dialog.OnCancel();
        });
        poll.Start(20);
        // The pointer is valid only while ShowModal runs. It is cleared as soon as the dialog
        // ends, so a late tick finds null and leaves the finished dialog alone.
        CPreisVergleich::SetModalRunner([&shown](CPreisVergleich& dialog) {
            shown = &dialog;
            dialog.CentreOnScreen();
            const int result = dialog.ShowModal();
            shown = nullptr;
            return result;
        });
        const int result = start();
        poll.Stop();
        // The dialog may have ended before `drive` was content. The typist would then still be
        // waiting for `go`, and the join below would not return.
        go = true;
        // The last key may have closed the dialog: the loop goes on telling the typist what
        // was handled.
        vel::test::RunLoopUntil(
            [&] {
                typist.Poll();
                return typed.load();
            },
            60s);
        // Joined after the loop above has seen `typed`: joining earlier would block the UI thread,
        // on whose polling the typist depends.
        typing.join();
        return result;
    }

    // Once `go` holds, focuses the dialog and presses the keys of each step in turn.
    static void TypeKeys(vel::test::CTypistHandshake& typist, const std::atomic<bool>& go,
        const std::vector<std::vector<std::string>>& keys)
    {
        // A step is compared as a whole, so the idle marker works only as a step by itself; mixed
        // with other keys it would be sent as a key name.
        typist.RunSteps(go, kDialogTitle, keys, [&](const std::vector<std::string>& step) -> std::optional<bool> {
            return step == kUntilIdle ? typist.WaitUntilIdle() : typist.PressKeys(step);
        });
    }

    vel::test::TestServerProcess m_server;
    std::string m_sid;
    mutable int m_allRecords = 0;
};

TEST_F(PriceComparisonTest, ListsTheAlternativesAndChecksThemRowByRow)
{
    // Read before the dialog exists, so the rows can later be compared one by one, in the server's
    // order.
    const std::vector<std::string> expected = ListedIds("MUC");
    ASSERT_GE(expected.size(), 2u);
    ASSERT_GT(m_allRecords, static_cast<int>(expected.size())) << "the answer holds records to leave out";
    auto dialog = Dialog();
    bool inOrder = true;
    std::vector<int> seenFilled;
    Run(
        *dialog,
        [&](CPreisVergleich&) {
            // Rows fill from the top: a filled row never follows a waiting one.
            int filled = 0;
            // Counts the filled rows from the top down to the first waiting one. With row 0 filled
            // and rows 1 and 2 waiting it gives 1; if row 2 were filled before row 1, the loop
            // below would find it and clear `inOrder` for good.
            while (filled < dialog->GetRowCount() && RowFilled(*dialog, filled))
                ++filled;
            for (int row = filled; row < dialog->GetRowCount(); ++row)
                inOrder = inOrder && !RowFilled(*dialog, row);
            // Notes a count only when it differs from the last one, for example 0, 1, 2 over many
            // ticks. A dialog that filled its whole list before the first look would leave a
            // single value and fail the check below.
            if (seenFilled.empty() || seenFilled.back() != filled)
                seenFilled.push_back(filled);
            return dialog->GetState() == CPreisVergleich::kStateAllChecked;
        },
        {}, "price-comparison-checked");

    // Has to be fatal: the loop uses the row number as an index into `expected`.
    ASSERT_EQ(dialog->GetRowCount(), static_cast<int>(expected.size()));
    EXPECT_TRUE(inOrder);
    EXPECT_GE(seenFilled.size(), 2u) << "the rows were filled one after the other";
    for (int row = 0; row < dialog->GetRowCount(); ++row) {
        const COfferRecord& offer = dialog->Entries()[row].offer;
        EXPECT_EQ(WideToUtf8(offer.OfferID.Std()), expected[row]);
        EXPECT_EQ(dialog->GetCellText(row, CPriceComparisonAnswer::kColDeparture), L"MUC");
        EXPECT_EQ(offer.datum, L"30.06.27");
        // An id of 4001 leaves 1, which stands for the "not available" image and the second status
        // text. The remainders 2 and 3 share the "undefined" image, so only the status text tells
        // them apart.
        const int status = std::stoi(expected[row]) % 4;  // the server's rule
        const int image[4] = {CPreisVergleich::kImageAvailable, CPreisVergleich::kImageNotAvailable,
            CPreisVergleich::kImageUndefined, CPreisVergleich::kImageUndefined};
        EXPECT_EQ(dialog->GetRowImage(row), image[status]) << "row " << row;
        EXPECT_EQ(dialog->GetCellText(row, CPriceComparisonAnswer::kColCheckText),
            CString(Utf8ToWide(CVacancyCheckEndpoints::kStatusTexts[status])));
        EXPECT_NE(dialog->GetCellText(row, CPriceComparisonAnswer::kColTotal), L"?");
        EXPECT_FALSE(dialog->GetCellText(row, CPriceComparisonAnswer::kColDestination).IsEmpty());
        // The vacancy session of a row is handed on later: the booking mask gets it as
        // VakanzSessionId.
        EXPECT_FALSE(dialog->Entries()[row].sessionId.IsEmpty());
    }
}

// A check the checker refuses to start, and one whose answer fails, end their rows with the
// "undefined" image and a reason; the rows after them are still checked.
TEST_F(PriceComparisonTest, ChecksThatFailDoNotStopTheChain)
{
    {
        auto dialog = Dialog(L"");  // no travellers: the checker starts nothing
        Run(*dialog, [&](CPreisVergleich&) { return dialog->GetState() == CPreisVergleich::kStateAllChecked; });
        // Two rows are needed to show that the chain goes on: with a single one, "all checked"
        // would be reached even if a refused start ended everything.
        ASSERT_GE(dialog->GetRowCount(), 2);
        for (int row = 0; row < dialog->GetRowCount(); ++row) {
            EXPECT_EQ(dialog->GetRowImage(row), CPreisVergleich::kImageUndefined);
            EXPECT_EQ(dialog->GetCellText(row, CPriceComparisonAnswer::kColCheckText),
                L"Vakanzprüfung konnte nicht gestartet werden");
        }
    }
    // The fault strikes a single check. Row 0 receives the HTTP 500 and ends with a reason, and
    // row 1 is answered normally, so its text must again follow from its own id.
    m_server.SetFault(CVacancyCheckEndpoints::kPath, SFault{EFaultKind::Status500, 0ms, 1});
    auto dialog = Dialog();
    Run(
        *dialog, [&](CPreisVergleich&) { return dialog->GetState() == CPreisVergleich::kStateAllChecked; }, {},
        "price-comparison-failed-check");
    ASSERT_GE(dialog->GetRowCount(), 2);
    EXPECT_EQ(dialog->GetRowImage(0), CPreisVergleich::kImageUndefined);
    EXPECT_EQ(dialog->GetCellText(0, CPriceComparisonAnswer::kColCheckText), L"Keine Antwort der Vakanzprüfung");
    EXPECT_EQ(dialog->GetCellText(1, CPriceComparisonAnswer::kColCheckText),
        CString(Utf8ToWide(
            CVacancyCheckEndpoints::kStatusTexts[std::stoi(WideToUtf8(dialog->Entries()[1].offer.OfferID.Std())) %
                4])));
}

TEST_F(PriceComparisonTest, PauseLetsTheRunningCheckFinishAndResumeGoesOn)
{
    // The delay keeps a check on its way for about fifteen ticks of the 20 ms timer, so the test
    // can catch row 1 while its check is still running.
    m_server.SetFault(CVacancyCheckEndpoints::kPath, SFault{EFaultKind::Delay, 300ms, 0});
    auto dialog = Dialog();
    bool paused = false;
    bool sawResultWhilePaused = false;
    bool nextWaited = false;
    std::optional<std::chrono::steady_clock::time_point> pausedSince;
    Run(*dialog, [&](CPreisVergleich&) {
        // `drive` walks through the stages at successive ticks: pause during the check of row 1,
        // see that check's result arrive, wait long enough to be sure that nothing follows,
        // resume, and wait for the end. Each flag lets its stage happen once.
        if (!paused && dialog->GetCheckRow() == 1) {
            // Row 0 is done and the check of row 1 runs.
            EXPECT_FALSE(dialog->CanMarkForServiceCenter());
            dialog->OnPauseResume();
            paused = true;
            pausedSince = std::chrono::steady_clock::now();
            return false;
        }
        // Both state bits must be set at once: the dialog is still paused and a result has come in
        // meanwhile. The running check is not thrown away, so row 1 is filled, and marking,
        // refused during the check, is allowed again.
        if (paused && !sawResultWhilePaused &&
            dialog->GetState() == (CPreisVergleich::kStatePaused | CPreisVergleich::kStateResultWhilePaused)) {
            sawResultWhilePaused = true;
            EXPECT_TRUE(RowFilled(*dialog, 1));
            EXPECT_TRUE(dialog->CanMarkForServiceCenter());
            return false;
        }
        // 1200 ms is four times the answer delay. A check of row 2 started in spite of the pause
        // would have filled its row by then, so an unfilled row shows that none was started.
        if (sawResultWhilePaused && !nextWaited && std::chrono::steady_clock::now() - *pausedSince > 1200ms) {
            nextWaited = true;
            // The server may list just two rows; then there is no third one to look at, and the
            // test still covers pause and resume.
            if (dialog->GetRowCount() > 2) {
                EXPECT_FALSE(RowFilled(*dialog, 2)) << "no check while paused";
            }
            dialog->OnPauseResume();
            EXPECT_EQ(dialog->GetState(), CPreisVergleich::kStateChecking);
            return false;
        }
        // "All checked" counts only after the resume; otherwise the run could end without having
        // tested the pause.
        return nextWaited && dialog->GetState() == CPreisVergleich::kStateAllChecked;
    });
    EXPECT_TRUE(sawResultWhilePaused);
    for (int row = 0; row < dialog->GetRowCount(); ++row)
        EXPECT_TRUE(RowFilled(*dialog, row)) << row;
}

// Keys only: Down marks the first row, the menu key opens the context menu, Down twice reaches
// "fürs ServiceCenter vormerken", Enter marks the row; Escape closes the dialog.
TEST_F(PriceComparisonTest, ContextMenuByKeysMarksARowForTheServiceCenter)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    int notices = 0;
    // The subscription is held in a local variable for the whole test, because the notice may come
    // after the dialog has closed.
    const CNoticeSubscription counted =
        m_app.Notices().Subscribe(EAppNotice::ServiceCenterCountChanged, [&notices] { ++notices; });
    auto dialog = Dialog();
    // Escape is a step behind the idle marker, so the dialog stays open until the request started
    // by Enter has been answered. Otherwise the journal below might be read too early.
    const int result = Run(
        *dialog, [&](CPreisVergleich&) { return dialog->GetState() == CPreisVergleich::kStateAllChecked; },
        {{"Down"}, {"Menu"}, {"Down", "Down", "Return"}, kUntilIdle, {"Escape"}}, "price-comparison-keys");
    // Marking a row does not close the dialog; the result comes from Escape.
    EXPECT_EQ(result, IDCANCEL);

    auto client = m_server.NewClient();
    const auto journal = client->Get("/test/sc-store");
    ASSERT_TRUE(journal);
    std::vector<Json::Value> added;
    // The journal lists requests of several kinds, so those that add an offer are picked out by
    // their job name.
    for (const Json::Value& entry : ParseJson(journal->body)) {
        if (entry["job"].asString() == "addSCOFFER")
            added.push_back(entry);
    }
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["answer"].asString(), "SC-COUNT:1");
    ASSERT_EQ(added[0]["offers"].size(), 1u);
    // The list still knows its selection after the modal run. The sent offer is compared with the
    // row that is really selected, not with an assumed row 0.
    const int row = SelectedRow(*dialog);
    ASSERT_GE(row, 0);
    const COfferRecord& first = dialog->Entries()[row].offer;
    EXPECT_EQ(added[0]["offers"][0].asString(), WideToUtf8(first.FormatForTransfer(ETransferForm::PipeRow).Std()));
    // The wait merely gives the notice time to arrive; the expectation after it decides.
    RunLoopUntil([&] { return notices > 0; }, 2s);
    EXPECT_GE(notices, 1);
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & Switch0::ReloadServiceCenter);

    std::ifstream logFile(DataFolder() / "Application.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    const std::size_t line = log.find("SC Export Parameter (Preisvergleich)");
    ASSERT_NE(line, std::string::npos);
    // Cuts out the one line that logs the parameters. The session id is then searched for in the
    // whole log, since any other line could give it away as well.
    const std::string logged = log.substr(line, log.find('\n', line) - line);
    EXPECT_NE(logged.find("&SID=***&art=PV&angebote="), std::string::npos) << logged;
    EXPECT_EQ(log.find(m_sid), std::string::npos) << "the session id stays out of the log";
}

// The search bar's entry point: Enter on the transfer button hands the marked row to the bar
// (ServiceCenter, the first export target); Escape ends without a hand-over.
TEST_F(PriceComparisonTest, EnterHandsTheRowToTheBarAndEscapeCancels)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    auto* bar = new CRecordingBar(m_frame, m_app.SearchContext());
    bar->SetPort(kPort);
    // Collects the texts of one kind of message from everything the bar has received so far, so it
    // has to be called after the run of interest.
    const auto received = [bar](UINT message) {
        std::vector<CString> texts;
        for (const auto& item : bar->Received()) {
            if (item.message == message)
                texts.push_back(item.text);
        }
        return texts;
    };
    SComparisonRequest request;
    request.kind = 1;
    request.url = RequestBase();
    request.departure = kDeparture;
    request.offer.hotelname = L"Hotel Sol";
    request.offer.hfl = L"MUC";
    request.offer.vera = L"TUI";
    request.offer.personen = L"25;25";
    // RunFor builds and ends the dialog itself, so the test can look at it only inside `drive`,
    // through the reference it is given.
    const int result = RunShown([&] { return CPreisVergleich::RunFor(m_app.OffersContext(), *bar, request); },
        [&](CPreisVergleich& dialog) {
            if (dialog.GetState() != CPreisVergleich::kStateAllChecked)
                return false;
            EXPECT_GE(dialog.GetRequestBase().Find(L"VRF_PreisVG=1"), 0) << "the bar's request";
            EXPECT_EQ(dialog.GetAirportParam(), L"&abflughafen=MUC;100");
            return true;
        },
        {{"Down"}, {"Tab"}, {"Tab"}, {"Return"}}, "price-comparison-enter");
    EXPECT_EQ(result, IDOK);
    // Counted over all messages, so a transfer that reached the bar twice would be noticed.
    int handOvers = 0;
    for (const auto& item : bar->Received())
        handOvers += item.message == UM_SCEXPORT ? 1 : 0;
    EXPECT_EQ(handOvers, 1);

    // The booking mask, a right of the agent, takes the booking parameters of the marked row, with
    // its vacancy session; it comes first among the targets.
    m_app.MutableAgent().m_session.SetReservationSystems(0x40);
    auto dialog = Dialog(L"25;25", bar);
    Run(*dialog, [&](CPreisVergleich& shown) {
        if (shown.GetState() != CPreisVergleich::kStateAllChecked)
            return false;
        auto* list = dynamic_cast<wxListCtrl*>(shown.FindWindow(CPreisVergleich::IDC_LIST));
        // Row 0 is selected and focused by program, so this part needs no typed keys. The
        // selection must come before OnOK, which transfers the marked row.
        list->SetItemState(
            0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        auto* targets = dynamic_cast<wxChoice*>(shown.FindWindow(CPreisVergleich::IDC_EXPORT));
        EXPECT_EQ(targets->GetCount(), 2u);
        targets->SetSelection(0);
        shown.OnOK();
        return true;
    });
    const std::vector<CString> masks = received(UM_BOOKINGHANDOVER);
    ASSERT_EQ(masks.size(), 1u);
    const COfferRecord& offer = dialog->Entries()[0].offer;
    // A result of 0 means that the text begins with these parameters in this order; the value
    // after "XmlModus=" is left open. The expected parts come from the dialog's own entry, which
    // outlives the modal run.
    EXPECT_EQ(masks[0].Find(L"&Buchungs_ID=" + offer.OfferID + L"&veranstalter=" + offer.vera + L"&OfferDestination=" +
                  offer.zfl + L"&VakanzSessionId=" + dialog->Entries()[0].sessionId + L"&XmlModus="),
        0)
        << masks[0].GetString();

    auto cancelled = Dialog(L"25;25", bar);
    // The bar already holds the UM_SCEXPORT of the first run, so only messages from this position
    // on may be judged.
    const std::size_t before = bar->Received().size();
    // Ready as soon as rows are listed, without waiting for their checks: Escape has to work while
    // vacancy checks may still be running.
    EXPECT_EQ(Run(*cancelled, [&](CPreisVergleich&) { return cancelled->GetRowCount() > 0; }, {{"Down"}, {"Escape"}}),
        IDCANCEL);
    for (std::size_t i = before; i < bar->Received().size(); ++i)
        EXPECT_NE(bar->Received()[i].message, UM_SCEXPORT);
}

// In the markets without an export choice (France, Great Britain) the one target is the web
// booking mask, whatever the agency's rights.
TEST_F(PriceComparisonTest, WithoutExportChoiceTheOneTargetIsTheWebBookingMask)
{
    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::MarketFranceOrUk;
    // The same right that adds the booking mask to the targets in the test before. In this market
    // it must change nothing, so the target list below has exactly one entry.
    m_app.MutableAgent().m_session.SetReservationSystems(0x40);
    auto* bar = new CRecordingBar(m_frame, m_app.SearchContext());
    bar->SetPort(kPort);
    auto dialog = Dialog(L"25;25", bar);
    std::vector<std::string> targetTexts;
    Run(*dialog, [&](CPreisVergleich& shown) {
        if (shown.GetState() != CPreisVergleich::kStateAllChecked)
            return false;
        auto* list = dynamic_cast<wxListCtrl*>(shown.FindWindow(CPreisVergleich::IDC_LIST));
        list->SetItemState(
            0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        auto* targets = dynamic_cast<wxChoice*>(shown.FindWindow(CPreisVergleich::IDC_EXPORT));
        // Reads the captions before OnOK ends the dialog. The whole list is compared afterwards,
        // so an extra target would fail the test as surely as a missing one.
        for (unsigned i = 0; i < targets->GetCount(); ++i)
            targetTexts.push_back(targets->GetString(i).utf8_string());
        shown.OnOK();
        return true;
    });
    EXPECT_EQ(targetTexts, std::vector<std::string>{"Tamsel Maske"});
    std::vector<WPARAM> exports;
    for (const auto& item : bar->Received()) {
        if (item.message == UM_CRSEXPORTREQUEST)
            exports.push_back(item.wParam);
    }
    EXPECT_EQ(exports, std::vector<WPARAM>{16}) << "the TAQ web booking mask";
}

// "Übertragen" with the ServiceCenter target: the bar hands the marked offer to the ServiceCenter
// itself; the server's new count reaches the application and its count notice, the offer joins the local backup and the
// status bar names it. A full ServiceCenter is told with the server's limit.
TEST_F(PriceComparisonTest, TheBarSendsTheTransferredOfferToTheServiceCenter)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    auto* bar = new CRecordingBar(m_frame, m_app.SearchContext());
    CBarFrame frame;
    bar->SetFrame(&frame);
    // The counts the windows that show it read at each notice.
    std::vector<int> counts;
    const CNoticeSubscription told = m_app.Notices().Subscribe(
        EAppNotice::ServiceCenterCountChanged, [&] { counts.push_back(m_app.ServiceCenterCount()); });
    bar->SetPort(kPort);
    SComparisonRequest request;
    request.kind = 1;
    request.url = RequestBase();
    request.departure = kDeparture;
    request.offer.hotelname = L"Hotel Sol";
    request.offer.hfl = L"MUC";
    request.offer.vera = L"TUI";
    request.offer.personen = L"25;25";
    std::vector<std::string> listed;
    // Called twice, each time with a new dialog, because RunFor builds its own. The first Down
    // marks a row, two Tabs lead to the transfer button and Enter presses it.
    auto transfer = [&] {
        return RunShown([&] { return CPreisVergleich::RunFor(m_app.OffersContext(), *bar, request); },
            [&](CPreisVergleich& dialog) {
                if (dialog.GetState() != CPreisVergleich::kStateAllChecked)
                    return false;
                // The rows are written down while the dialog is open, in the form in which offers
                // are sent; afterwards the test has no access to them. The list keeps growing over
                // both calls.
                for (const auto& entry : dialog.Entries())
                    listed.push_back(WideToUtf8(entry.offer.FormatForTransfer(ETransferForm::PipeRow).Std()));
                return true;
            },
            {{"Down"}, {"Tab"}, {"Tab"}, {"Return"}});
    };
    ASSERT_EQ(transfer(), IDOK);
    // The dialog closes before the ServiceCenter has answered, since the bar sends the offer
    // itself. The new count is therefore awaited in the event loop.
    ASSERT_TRUE(RunLoopUntil([&] { return !counts.empty(); }, 10s)) << "no answer of the ServiceCenter";
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_EQ(bar->GetPendingExportType(), COfferDlgBarBase::kServiceCenterExport);
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & Switch0::ReloadServiceCenter);

    // Asks the server anew at each call, so the same function gives the state after the first and
    // after the second transfer. If the server does not answer, the result is an empty list, which
    // the expected counts do not accept.
    const auto jobs = [this](const std::string& job) {
        std::vector<Json::Value> found;
        const auto journal = m_server.NewClient()->Get("/test/sc-store");
        for (const Json::Value& entry : ParseJson(journal ? journal->body : std::string("[]"))) {
            if (entry["job"].asString() == job)
                found.push_back(entry);
        }
        return found;
    };
    const std::vector<Json::Value> added = jobs("addSCOFFER");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["method"].asString(), "POST");
    ASSERT_EQ(added[0]["offers"].size(), 1u);
    const std::string offer = added[0]["offers"][0].asString();
    // The bar must send one of the listed offers unchanged; which row it was is not laid down
    // here.
    EXPECT_NE(std::find(listed.begin(), listed.end(), offer), listed.end()) << offer;
    // The local backup is fetched anew from what the ServiceCenter holds now.
    EXPECT_EQ(jobs("getSCOffers").size(), 1u);
    std::ifstream backupFile(DataFolder() / "SCOfferBackup.dat", std::ios::binary);
    const std::string backup((std::istreambuf_iterator<char>(backupFile)), std::istreambuf_iterator<char>());
    // The beginning of the offer is enough to recognise it in the backup; the rest of the file's
    // format is not part of this test.
    EXPECT_NE(backup.find(offer.substr(0, 20)), std::string::npos) << backup;
    // The agent reads in the status bar which offer went and what the ServiceCenter now holds.
    ASSERT_EQ(m_shell.statusTexts.size(), 1u);
    EXPECT_EQ(m_shell.statusTexts[0].Find(L"Ins ServiceCenter übertragen: "), 0) << m_shell.statusTexts[0].Std().size();
    EXPECT_NE(m_shell.statusTexts[0].Find(L" – Angebote im ServiceCenter: 1."), -1);

    // A ServiceCenter at its limit: the agent reads the limit, the frame shows it as the count.
    ASSERT_TRUE(m_server.NewClient()->Post("/test/sc-store?limit=1", "", "text/plain"));
    // Forgets earlier messages, so the first one found below belongs to the refused transfer.
    m_shell.messages.clear();
    // The dialog ends with OK although the server will refuse the offer: its result says that the
    // row was handed to the bar, not that the ServiceCenter took it.
    ASSERT_EQ(transfer(), IDOK);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_shell.messages.empty(); }, 10s)) << "the limit was not told";
    EXPECT_NE(m_shell.messages[0].text.Find(L"Das Limit von 1. Angeboten"), -1)
        << m_shell.messages[0].text.Std().size();
    // The count is 1 as before, so its value would not show that the frame was told again. The
    // test waits for a second notice and expects 1 twice.
    ASSERT_TRUE(RunLoopUntil([&] { return counts.size() == 2; }, 10s)) << "the limit's count was not told";
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    // A refused transfer too: the server has just told what it holds.
    EXPECT_EQ(jobs("getSCOffers").size(), 2u);
}

// The "i" beside "Paginar vorbereiten" opens the trip-page manual in the desktop's browser.
TEST_F(PriceComparisonTest, TheTripPageInfoButtonOpensTheManual)
{
    vel::test::RecordingShell desktop;
    // The desktop is a static pointer to a local object, so it must be taken back before this test
    // ends.
    SetShellExecuteDesktop(&desktop);
    auto dialog = Dialog();
    Run(*dialog, [&](CPreisVergleich& shown) {
        if (shown.GetRowCount() == 0)
            return false;
        wxWindow* info = shown.FindWindow(CPreisVergleich::IDC_PAGINAR_INFO);
        EXPECT_EQ(info->GetToolTipText(), wxS("Paginar?")) << "the tool tip of the string table";
        info->Show();
        // The click is an event built by hand with the button as its source. ProcessEvent runs the
        // handler before it returns, so `drive` can report that it is done right away.
        wxCommandEvent click(wxEVT_BUTTON, CPreisVergleich::IDC_PAGINAR_INFO);
        click.SetEventObject(info);
        info->GetEventHandler()->ProcessEvent(click);
        return true;
    });
    SetShellExecuteDesktop(nullptr);
    CString manual;
    // The expected address comes from the program's own directory, for the country and language
    // SetUp gave the application, so the test holds when the address changes.
    CUrlDirectory::Instance().GetUrl(URLID_PAGINAR2INFO, manual, L"DE", L"LANG_GERMAN");
    ASSERT_FALSE(manual.IsEmpty());
    EXPECT_EQ(desktop.urls, std::vector<CString>{manual});
}

TEST_F(PriceComparisonTest, TypedDatesAndAirportsEnableTheRefresh)
{
    auto dialog = Dialog();
    Run(*dialog, [&](CPreisVergleich&) {
        auto* date = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CPreisVergleich::IDC_DATE));
        auto* airport = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CPreisVergleich::IDC_AIRPORT_EDIT));
        wxWindow* refresh = dialog->FindWindow(CPreisVergleich::IDC_REFRESH);
        // The edits start with the departure and airport the dialog was built with. As long as
        // nothing differs from the listed question, there is nothing to refresh.
        EXPECT_EQ(date->GetValue(), "300627");
        EXPECT_TRUE(airport->IsShown());
        EXPECT_EQ(airport->GetValue(), "MUC");
        EXPECT_FALSE(refresh->IsEnabled());
        // SetValue raises a text event as typing does, so the dialog judges the input at once.
        // Four digits already make a day and a month, and the impossible date is told with one
        // message.
        date->SetValue("3102");
        EXPECT_EQ(m_shell.messages.size(), 1u) << "31 February";
        EXPECT_FALSE(refresh->IsEnabled());
        // Corrects the date to 1 July 2027, a Thursday, which the weekday label shows as "Do".
        // Refresh becomes available with the valid date.
        date->SetValue("010727");
        EXPECT_TRUE(refresh->IsEnabled());
        EXPECT_EQ(
            dynamic_cast<wxStaticText*>(dialog->FindWindow(CPreisVergleich::IDC_WEEKDAY))->GetLabel().ToStdString(),
            "Do");
        airport->SetValue("FRA");
        EXPECT_TRUE(refresh->IsEnabled());
        // With dots the date has eight characters instead of six. The airport is changed after it,
        // so the dialog has to decide again, and even a complete airport code must not enable the
        // refresh then.
        date->SetValue("01.07.27");
        airport->SetValue("HAM");
        EXPECT_FALSE(refresh->IsEnabled()) << "the date edit holds eight characters";
        airport->SetValue("FRA");
        airport->SetValue("FRAX");
        EXPECT_EQ(airport->GetValue(), "FRA") << "a fourth letter is cut";
        EXPECT_EQ(dialog->GetAirportParam(), L"&abflughafen=FRA;100");
        dialog->OnRefresh();
        // Refreshing empties the list at once; the old alternatives do not stay until the new
        // answer arrives.
        EXPECT_EQ(dialog->GetRowCount(), 0);
        // The calendar page's choice: "#3#<date>#<holidays>".
        dialog->OnTitleCommand(L"KLM#3#150727#12");
        // The command's second part, 150727, has become the date, and its last part, 12, goes to
        // the profile. Setting the date this way enables the refresh just as typing it does.
        EXPECT_EQ(date->GetValue(), "150727");
        EXPECT_TRUE(refresh->IsEnabled());
        EXPECT_EQ(CProfile::Instance().GetString(L"Initialisierung", L"BL_Ferien"), L"12");
        return true;
    });
    // Still the one message about 31 February: neither the dotted date nor the airport with four
    // letters was told to the agent.
    EXPECT_EQ(m_shell.messages.size(), 1u);
}

// With the offers grid's airport list the combo replaces the edit; a hotel-only search sends no
// airport and shows neither.
TEST_F(PriceComparisonTest, AirportChoiceFollowsTheListAndTheTravelType)
{
    auto dialog = Dialog();
    // Has to be set before the dialog is shown. The empty parts at the start and in the middle are
    // dropped, so ";FRA;MUC;;HAM" gives three choices, and MUC is preselected because the dialog
    // was built with it.
    dialog->SetAirportList(L";FRA;MUC;;HAM");
    Run(*dialog, [&](CPreisVergleich&) {
        auto* combo = dynamic_cast<wxChoice*>(dialog->FindWindow(CPreisVergleich::IDC_AIRPORT_COMBO));
        EXPECT_TRUE(combo->IsShown());
        EXPECT_FALSE(dialog->FindWindow(CPreisVergleich::IDC_AIRPORT_EDIT)->IsShown());
        EXPECT_EQ(combo->GetCount(), 3u);
        EXPECT_EQ(combo->GetStringSelection(), "MUC");
        // Setting the selection by program sends no event in wxWidgets, so the choice event is
        // built and sent by hand; without it the dialog would not hear of HAM.
        combo->SetSelection(2);
        wxCommandEvent changed(wxEVT_CHOICE, CPreisVergleich::IDC_AIRPORT_COMBO);
        changed.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(changed);
        EXPECT_EQ(dialog->GetAirportParam(), L"&abflughafen=HAM;100");
        EXPECT_TRUE(dialog->FindWindow(CPreisVergleich::IDC_REFRESH)->IsEnabled());
        return true;
    });

    // The port argument 653 makes this a hotel-only search, although the address still names port
    // 650. MUC is passed all the same, to show that it is not sent.
    auto hotelOnly = std::make_unique<CPreisVergleich>(m_app.OffersContext(), nullptr, RequestBase(), kDeparture,
        nullptr, nullptr, L"MUC", L"Hotel Sol", 653, L"25;25");
    EXPECT_TRUE(hotelOnly->GetAirportParam().IsEmpty());
    Run(*hotelOnly, [&](CPreisVergleich&) {
        for (int id :
            {CPreisVergleich::IDC_AIRPORT_EDIT, CPreisVergleich::IDC_AIRPORT_COMBO, CPreisVergleich::IDC_AIRPORT_LABEL})
            EXPECT_FALSE(hotelOnly->FindWindow(id)->IsShown()) << id;
        return true;
    });
}

// A transfer to a reservation system waits for the export: a failed one (HTTP 500, an unreadable
// answer) is told with its target and leaves the dialog open with its offers; the next try that
// reaches the client ends it.
TEST_F(PriceComparisonTest, AFailedExportIsToldAndKeepsTheDialogForAnotherTry)
{
    // The export type by which the wanted target is found in the table and named in the messages.
    constexpr int kMySabre = 1;
    // Sets the same bit in the low and in the high half of the value, which gives 0x40004.
    m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
    const std::unique_ptr<CStandInTcpClient> sabre = CStandInTcpClient::InRange(12000, 12250);
    ASSERT_TRUE(sabre);
    // The program reads the port of the reservation client from this file, so it must be written
    // before the first transfer.
    vel::test::WriteFileBytes(KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(sabre->Port()) + "\n");
    std::vector<CString> told;
    // Takes the messages the agent would otherwise see. The sink is static and refers to a local
    // list, so it is removed again after the run.
    CBarExportHost::SetMessageSink([&told](UINT, const CString& text) { told.push_back(text); });
    auto* bar = new CRecordingBar(m_frame, m_app.SearchContext());
    CBarExportHost exports(m_app.ExportContext(), *bar);
    bar->SetExportHub(&exports.Hub());
    bar->SetPort(kPort);
    auto dialog = Dialog(L"25;25", bar);

    const CString target = CExportMessageText::TargetName(kMySabre);
    const struct
    {
        SFault fault;
        CString text;
    } failures[] = {
        {{EFaultKind::Status500, 0ms, 1}, RequestFailureText(REQUESTDONE_OTHER_ERROR, 500)},
        {{EFaultKind::GarbageBody, 0ms, 1, "text/plain; charset=utf-8"}, UnreadableAnswerText()},
    };
    // The step to take, moved on by `drive`. Step 0 waits for the checks, sets the first fault and
    // transfers. Step 1 waits for one message, sets the second fault and tries again. Step 2 waits
    // for two messages, clears the faults and tries a last time. Step 3 is past the two failures:
    // nothing more is done, and the delivered export closes the dialog.
    std::size_t step = 0;
    std::vector<bool> openAfterFailure;
    std::size_t rows = 0;
    const auto transfer = [&](CPreisVergleich& shown) {
        auto* list = dynamic_cast<wxListCtrl*>(shown.FindWindow(CPreisVergleich::IDC_LIST));
        list->SetItemState(
            0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        auto* targets = dynamic_cast<wxChoice*>(shown.FindWindow(CPreisVergleich::IDC_EXPORT));
        // The target's position in the choice depends on the agent's rights, so it is not assumed.
        // The table is filled with the same rights, and the entry with the wanted export type
        // supplies the caption to select.
        SExportTargetChoice choice = CExportTargetTable::FillExportTargetCombo(
            CExportRights::Context(m_app), shown.Entries()[0].offer.vera, true);
        CExportTargetTable::FillExportTargetList(CExportRights::Context(m_app), shown.Entries()[0].offer.vera, choice);
        for (const SExportTargetEntry& entry : choice.entries) {
            if (entry.exportType == kMySabre)
                targets->SetStringSelection(ToWx(entry.caption));
        }
        shown.OnOK();
    };
    // This `drive` does not return true: without keys, RunShown would then cancel the dialog, and
    // the result could no longer show that the export ended it.
    const int result = Run(*dialog, [&](CPreisVergleich& shown) {
        if (step == 0) {
            if (shown.GetState() != CPreisVergleich::kStateAllChecked)
                return false;
            rows = static_cast<std::size_t>(shown.GetRowCount());
            // The fault must be in place before the transfer sends its request.
            m_server.SetFault(CCrsExportData::kPath, failures[0].fault);
            transfer(shown);
            step = 1;
            return false;
        }
        if (step <= std::size(failures)) {
            if (told.size() < step)
                return false;
            // Noted after the failure has been told and before the next try, so it shows what the
            // agent would find: the dialog still open, with as many rows as before.
            openAfterFailure.push_back(shown.IsShown() && static_cast<std::size_t>(shown.GetRowCount()) == rows);
            if (step < std::size(failures))
                m_server.SetFault(CCrsExportData::kPath, failures[step].fault);
            else
                m_server.ClearFaults();
            ++step;
            transfer(shown);
        }
        return false;  // the delivered export ends the dialog
    });
    CBarExportHost::SetMessageSink(nullptr);

    std::wstring toldTexts;
    for (const CString& text : told)
        toldTexts += text.Std() + L" | ";
    // Has to be fatal, because the loop below reads one message for each failure.
    ASSERT_EQ(told.size(), std::size(failures)) << WideToUtf8(toldTexts);
    for (std::size_t i = 0; i < std::size(failures); ++i) {
        EXPECT_EQ(told[i], CExportMessageText::AboutTargetText(target, failures[i].text)) << WideToUtf8(told[i].Std());
        EXPECT_TRUE(openAfterFailure.at(i)) << "the dialog stays with its offers after failure " << i;
    }
    EXPECT_EQ(result, IDOK) << "the delivered export ends the dialog";
    // A failed export must not get as far as the client, so one received request stands for three
    // tries.
    ASSERT_EQ(sabre->Received().size(), 1u) << "only the last try reached the client";
    // The delivered request must name the offer of row 0, the row each try had selected.
    EXPECT_NE(
        sabre->Received()[0].find("BID=" + WideToUtf8(dialog->Entries()[0].offer.OfferID.Std())), std::string::npos)
        << sabre->Received()[0];
}

}  // namespace
