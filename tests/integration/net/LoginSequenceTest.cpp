// The login chain end to end: the sequence drives the global request service and the real HTTP
// client against the test server's login, parameter, inventory and little-jobs scripts; this
// test's thread is the UI thread and pumps the messages; timer 2 runs on a manual clock.

#include "application/LoginSequence.h"
#include "platform/KnownFolders.h"
#include "net/UpdateDecision.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/LoginDataCache.h"
#include "common/StructSection.h"
#include "application/OfferViewApp.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "common/StringIds.h"
#include "net/NetStringIds.h"
#include "net/ConnectionTest.h"
#include "net/LoginSessionStores.h"
#include "net/PushOptionsToSession.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "platform/MessageRouter.h"
#include "platform/Profile.h"
#include "platform/ProtectedStore.h"
#include "search/RegionTable.h"
#include "server/InventoryEndpoints.h"
#include "server/LoginEndpoints.h"
#include "server/TestServer.h"
#include "support/PrivateKeyring.h"
#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// These paths name the scripts for SetFault and stand in the order in which the chain asks them:
// step 0 login, step 1 search for the parameters, step 2 inventory, steps 3 and 4 little jobs.
// Timeout and fault tests index their tables by that step number, so a new step in the chain means
// changing those tables as well.
constexpr const char* kLoginPath = "/vr-scripts/api/login.php";
constexpr const char* kSearchPath = "/vr-scripts/api/search.php";
constexpr const char* kInventoryPath = "/vr-scripts/api/inventory.php";
constexpr const char* kLittleJobsPath = "/vr-scripts/api/littlejobs.php";
// The customer numbers that the test server's login answers carry for the two agencies. A GetKid()
// of 0 means that nobody is logged in, so a fixture customer must have a number other than 0.
constexpr DWORD kSonneKid = 556677;
constexpr DWORD kWislaKid = 771200;
// Two minutes on the manual clock, not in real time: tests reach it with m_clock.Advance(), so it
// costs no waiting. It has to match the sequence's own limit, since one test expects the request
// to live at 119 s and to be given up at 120 s.
constexpr auto kAnswerTimeout = 120000ms;

// One home for the whole program: the application log keeps the folder it found first.
vel::test::TempHome* g_home = nullptr;

// GoogleTest runs SetUp() before the first test and TearDown() after the last, so one temporary
// home spans all the tests of the program. The fixture reaches it through g_home, which owns
// nothing.
class CLoginHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<vel::test::TempHome>();
        g_home = m_home.get();
    }
    void TearDown() override
    {
        // The bare pointer is cleared before the home is destroyed, so that it never points to a
        // folder object that is gone.
        g_home = nullptr;
        m_home.reset();
    }

private:
    std::unique_ptr<vel::test::TempHome> m_home;
};

// Registration happens during static initialisation, before the tests are run. GoogleTest takes
// ownership of the object and deletes it, so it must not be deleted here. The variable exists for
// the call's side effect alone, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CLoginHomeEnvironment);

// CString holds wide text, while the test server's records, the log and GoogleTest's messages are
// UTF-8 bytes; comparisons across that border go through here.
std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

// Leaves autoLogin at its default, so a test that wants the automatic login sets that field
// itself.
SLoginFields Credentials(const wchar_t* user, const wchar_t* password, const wchar_t* agency, bool retain = false)
{
    SLoginFields fields;
    fields.userName = user;
    fields.password = password;
    fields.agency = agency;
    fields.retainSettings = retain;
    return fields;
}

// The mixed case of the agency matters: the login query carries it as agent=sonne, and after the
// answer the profile, the agent data and the input field hold SONNE. A test can thus tell the
// typed name from the one the server gave.
SLoginFields Jan(bool retain = false)
{
    return Credentials(L"jan.meier", L"Sommer-2024", L"SoNNe", retain);
}

// The dialog as far as the sequence is concerned: it keeps what it was told.
class CRecordingView : public ILoginView
{
public:
    // Keeps the latest state whole and the status texts as a history without direct repeats: A, A,
    // B, A is stored as A, B, A. A state change that leaves the text alone, such as
    // waitingForAnswer going on, therefore adds no entry.
    void OnLoginStateChanged(const SLoginState& newState) override
    {
        if (statuses.empty() || statuses.back() != newState.status)
            statuses.push_back(newState.status);
        state = newState;
    }
    void OnLoginFieldsChanged(const SLoginFields& newFields) override { fields = newFields; }
    // The two focus handlers exclude each other: a field clears focusOnLoginButton, and the button
    // clears the field. An empty focus therefore means the button only if focusOnLoginButton is
    // set; if it is not, the sequence has not placed the focus yet.
    void OnFocusField(ELoginField field) override
    {
        focus = field;
        focusOnLoginButton = false;
    }
    void OnFocusLoginButton() override
    {
        focus.reset();
        focusOnLoginButton = true;
    }
    // Returns at once where a real message box would wait for the agent, so the test's thread goes
    // on pumping. The box style is dropped, and tests compare the text and the number of messages.
    void OnShowMessage(const CString& text, UINT) override { messages.push_back(text); }
    void OnLoginComplete(const SLoginResult& loginResult) override { result = loginResult; }

    // Looks for the whole text, not a part of it, among the statuses since the view was last
    // replaced. It finds texts that were shown for a moment in mid-chain and are no longer in
    // state.status.
    bool SawStatus(const CString& text) const
    {
        return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
    }

    SLoginState state;
    std::vector<CString> statuses;
    SLoginFields fields;
    std::optional<ELoginField> focus;
    bool focusOnLoginButton = false;
    std::vector<CString> messages;
    std::optional<SLoginResult> result;
};

// Takes the place of the stores that are attached to a new session. The list is not cleared by
// OpenSequence() or FreshApplication(), so it counts the sessions of the whole test, not those of
// the last login.
class CRecordingStores : public ILoginSessionStores
{
public:
    void AttachSession(const CSessionContext& session) override { attachedSessions.push_back(session.GetSessionId()); }
    CString ChangedAfterQueries() const override { return L"&changed_after%5Bcommented_hotels%5D=0"; }
    std::vector<std::wstring> attachedSessions;
};

// GoogleTest builds a new fixture for each test, so server, clock, view and application start
// afresh by themselves. The message router, the login list, the profile, the SSL connection and
// the data folder belong to the whole process; SetUp() and TearDown() have to put back what a test
// changes there.
class LoginSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp() and keeps GoogleTest from running the test body, which
        // would otherwise dereference the null pointer through the helpers.
        ASSERT_NE(g_home, nullptr);
        // The folder carries the test's name, which is unique within the suite, so profile,
        // override files and fake programs of two tests do not mix. Caches and the offer backup
        // lie in the shared data folder instead and are cleared by ForgetDataFolder().
        m_folder = g_home->Root() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ForgetDataFolder();
        CProfile::OpenFile(m_folder / "profile.sqlite");
        // Tests compare statuses both with LoadAppText() and with German literals such as "Bitte
        // Benutzername und Passwort angeben.", so both the string folder and the language must be
        // set before a sequence shows its first text.
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);

        // The login endpoints are given the inventory data, so the inventory is registered first,
        // and both are in place before the server takes requests. The returned objects stay shared
        // with the endpoints: tests force answers and read the recorded queries through them while
        // the server runs.
        m_inventory = RegisterInventoryEndpoints(m_server);
        m_login = RegisterLoginEndpoints(m_server, m_inventory);
        m_server.Start();
        const fs::path overrides = m_folder / "klurls.ini";
        // The stream is a temporary that closes at the end of this statement. That puts the
        // override on disk before the next line builds the directory from it; a named stream could
        // still hold the text in its buffer.
        std::ofstream(overrides) << "to_backend_base=" << m_server.BaseUrl() << "/\n";
        // The directory can be built only after the server has started and its base URL is known,
        // which is why the member is an optional. From here on the URLs of the login lead to the
        // test server.
        m_directory.emplace(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());

        CMessageRouter::Global().AttachToCurrentThread();
        // The router is global but the clock belongs to this fixture. TearDown() must therefore
        // hand the router the steady clock again before the fixture dies.
        CMessageRouter::Global().SetClock(m_clock);
        // Stored logins would outlive the test that made them, and the tests that count
        // g_loginList entries or replay a customer need to start from an empty list.
        g_loginList.RemoveAll();
        g_strRequestBody.Empty();
        FreshApplication();
    }

    void TearDown() override
    {
        // The order matters. The sequence goes first, as it refers to view and application. Then
        // the running request is cancelled, and pumping delivers the messages still queued while
        // the application exists. Only after that do the clock, the server, the application and
        // the profile go.
        m_sequence.reset();
        RequestThreadData(nullptr, false, false);
        CMessageRouter::Global().PumpPending();
        CMessageRouter::Global().SetClock(CClock::Steady());
        m_server.Stop();
        m_app.reset();
        CProfile::Close();
    }

    // What an earlier test left in the data folder; the application log stays.
    static void ForgetDataFolder()
    {
        // The overloads with an error code are used because a missing folder or file is the normal
        // case in the first test and must not throw. The error itself does not matter.
        const fs::path data = g_home->DataHome() / "Korvell" / "Velmora";
        std::error_code ignored;
        fs::remove_all(data / "init", ignored);
        fs::remove(data / "SCOfferBackup.dat", ignored);
        fs::remove(data / "vr.ini", ignored);
    }

    // A program that has just started: nobody is logged in.
    void FreshApplication()
    {
        // The sequence holds a reference to the application, so it has to go before the
        // application is replaced. Profile, login list, caches and the server's records stay as
        // they are: this is a restart of the program, not a new machine. Login() opens a new
        // sequence afterwards, because m_sequence is empty.
        m_sequence.reset();
        m_app.reset();
        m_app = std::make_unique<COfferViewApp>();
        m_app->MutableProgram().m_strVersion = COfferViewApp::ProgramVersion;
        m_app->SetUpConnection(*m_directory, g_sslConnection);
        m_view = CRecordingView();
    }

    // Opens the dialog again on the same application, with an emptied view, so that statuses,
    // messages and result belong to this sequence alone. The caller's options are kept, except for
    // the two services set here. Start() may already run a login without a press: a replay, given
    // credentials or the automatic login.
    CLoginSequence& OpenSequence(CLoginSequence::SOptions options = {})
    {
        m_sequence.reset();
        m_view = CRecordingView();
        options.services.sessionStores = &m_stores;
        // Counts instead of downloading. The counter runs over the whole test and is not reset
        // with the view, so a test that opens several sequences sees the sum.
        options.services.startUpdate = [this](const CSessionContext&, const SUpdateOrder&) { ++m_updatesStarted; };
        m_sequence = std::make_unique<CLoginSequence>(*m_app, *m_directory, &m_view, std::move(options));
        m_sequence->Start();
        return *m_sequence;
    }

    // Until the login is complete or waits for the agent again.
    bool PumpUntilSettled(std::chrono::milliseconds limit = 20s)
    {
        CMessageRouter& router = CMessageRouter::Global();
        // Besides the completed login, this waits for input that is enabled while no answer is
        // awaited and no message is queued. Without the last condition it could stop between two
        // messages, when the state already looks idle but the next step is still to be delivered.
        // The result is false if the limit passes first.
        return router.PumpUntil(
            [&] {
                const SLoginState& state = m_view.state;
                return state.complete ||
                    (state.inputEnabled && state.loginButtonEnabled && !state.waitingForAnswer &&
                        !router.HasPendingMessages());
            },
            limit);
    }

    // The limit passes in real time, as the manual clock stands still while pumping. With a
    // predicate that is always false this is a plain wait that still delivers messages, and its
    // false result is then expected.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        return CMessageRouter::Global().PumpUntil(done, limit);
    }

    // Presses the button on the open sequence and opens one only if there is none. A second
    // Login() in a test is therefore the agent's next press in the same dialog and goes on at the
    // step the sequence has kept. The ASSERT leaves only this helper, so callers still check
    // state.complete themselves.
    void Login(const SLoginFields& fields)
    {
        if (!m_sequence)
            OpenSequence();
        m_sequence->OnLoginButton(fields);
        ASSERT_TRUE(PumpUntilSettled()) << "the login neither ended nor gave the input back";
    }

    // Must run before the login reaches step 3, which reads the backup. The file lies in the
    // shared data folder, so it stays there until ForgetDataFolder() or the test removes it, or
    // the program does.
    void WriteBackup(const std::string& text) const
    {
        const fs::path data = g_home->DataHome() / "Korvell" / "Velmora";
        fs::create_directories(data);
        std::ofstream(data / "SCOfferBackup.dat", std::ios::binary) << text;
    }

    static CString ProfileString(const wchar_t* section, const wchar_t* name)
    {
        return CProfile::Instance().GetString(section, name, L"<none>");
    }

    // Reads the log as it stands now, so call it after the action under test. The log runs on
    // through all the tests of the program, and a check that some text is absent therefore covers
    // the earlier tests' lines too.
    static std::string ApplicationLog()
    {
        std::ifstream in(fs::path(WideToUtf8(CAppPaths::GetInstance().GetLogPath())), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static fs::path InitFolder() { return g_home->DataHome() / "Korvell" / "Velmora" / "init"; }

    // What the caches of the login's reference data hold: every file's bytes, every stored
    // version and check value.
    static std::map<std::string, std::string> CacheSnapshot()
    {
        // Needs a login that has filled the cache folder, since the directory iterator throws if
        // the folder is missing. Backup copies are left out, as they are not the cache itself. The
        // prefixes "file ", "version " and "check " keep the three kinds of entry apart in one
        // map.
        std::map<std::string, std::string> snapshot;
        for (const auto& entry : fs::directory_iterator(InitFolder())) {
            if (entry.path().extension() != ".bak")
                snapshot["file " + entry.path().filename().string()] = ReadBytes(entry.path());
        }
        for (const STRUCT_SECTION& section : StructSections::Table()) {
            // The profile keys are formed for the agency SONNE, so the snapshot follows the
            // versions and check values of Jan's logins and says nothing about those of another
            // agency.
            const CString key = StructSections::FormatKey(section, L"SONNE");
            snapshot["version " + Utf8(key)] = Utf8(ProfileString(L"Initialisierung", key));
            snapshot["check " + Utf8(key)] = Utf8(ProfileString(CLoginDataCache::CheckSection, key));
        }
        return snapshot;
    }

    // The entries of the caches that differ from `before`, by name.
    static std::vector<std::string> CacheChangesSince(const std::map<std::string, std::string>& before)
    {
        // Two passes are needed: the first finds entries that vanished or changed, the second
        // those that are new. A name can appear only once, because the second pass skips what the
        // first one looked at. An empty result means that both snapshots are equal.
        const std::map<std::string, std::string> now = CacheSnapshot();
        std::vector<std::string> changes;
        for (const auto& [name, content] : before) {
            const auto found = now.find(name);
            if (found == now.end() || found->second != content)
                changes.push_back(name);
        }
        for (const auto& [name, content] : now) {
            if (!before.contains(name))
                changes.push_back(name);
        }
        return changes;
    }

    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Describes a login that stopped and waits for the agent. The step is where the next press
    // goes on: 0 means a new login query, 2 means that the login answer is kept and the inventory
    // is asked for again. It needs a view without an earlier result.
    void ExpectInputBackAtStep(int step) const
    {
        EXPECT_TRUE(m_view.state.inputEnabled);
        EXPECT_TRUE(m_view.state.loginButtonEnabled);
        EXPECT_FALSE(m_view.state.waitingForAnswer);
        EXPECT_FALSE(m_view.state.complete);
        EXPECT_EQ(m_view.state.step, step);
        EXPECT_FALSE(m_view.result.has_value());
    }

    fs::path m_folder;
    CTestServer m_server;
    std::shared_ptr<CInventoryData> m_inventory;
    std::shared_ptr<CLoginServerData> m_login;
    std::optional<CUrlDirectory> m_directory;
    CManualClock m_clock;
    std::unique_ptr<COfferViewApp> m_app;
    CRecordingView m_view;
    CRecordingStores m_stores;
    int m_updatesStarted = 0;
    // Declared last and so destroyed first, before the view, the stores, the application and the
    // directory that the sequence was given by pointer or reference. Keep it behind them.
    std::unique_ptr<CLoginSequence> m_sequence;
};

// ---------------------------------------------------------------- the whole chain

TEST_F(LoginSequenceTest, ACompleteLoginHandsTheSessionAndTheResultOver)
{
    // With retainSettings on, the login also writes names and flags to the profile, which the
    // checks further down read.
    Login(Jan(true));
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    ASSERT_TRUE(m_view.result.has_value());
    const SLoginResult& result = *m_view.result;
    EXPECT_EQ(result.customerDesc, CString(L"Premiumpartner"));
    ASSERT_EQ(result.webTabs.size(), 2u) << "the tab without a title is skipped";
    EXPECT_EQ(result.webTabs[1].title, CString(L"Hotels"));
    EXPECT_TRUE(result.startPopup.url.empty()) << "only pia.start's session announces a start popup";
    EXPECT_EQ(result.serviceCenterCount, 0);
    EXPECT_TRUE(m_view.SawStatus(LoadAppText(4428)));
    EXPECT_TRUE(m_view.SawStatus(LoadAppText(4431)));

    // The application took the session and the reference data over.
    const std::string sessionId = m_login->LastSessionOf("jan.meier");
    ASSERT_EQ(sessionId.size(), 32u);
    EXPECT_EQ(m_app->Agent().m_session.GetKid(), kSonneKid);
    EXPECT_EQ(m_app->Agent().SessionId(), CString(Utf8ToWide(sessionId)));
    EXPECT_EQ(m_app->Agent().m_strAgencyName, CString(L"SONNE"));
    EXPECT_EQ(m_app->ReferenceData().m_airports.GetAirports().size(), 200u);
    // Comparing with a list of one entry checks two things: the stores got the session that the
    // server made, and they got it once.
    EXPECT_EQ(m_stores.attachedSessions, std::vector<std::wstring>{Utf8ToWide(sessionId)});

    // What the server was told.
    const std::vector<std::string> queries = m_login->LoginQueries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_NE(queries[0].find("agent=sonne"), std::string::npos) << queries[0];
    EXPECT_EQ(queries[0].find("Sommer-2024"), std::string::npos) << "the password travels in the header only";
    const std::optional<CLoginServerData::SSession> session = m_login->Session(sessionId);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->sessionValueRequests, 1);
    std::vector<std::string> keys;
    // The keys are compared as a list, not as a set: the server keeps them in the order of
    // arrival, and an added, missing or moved session value fails the test.
    for (const auto& [key, value] : session->sessionValues)
        keys.push_back(key);
    EXPECT_EQ(keys,
        (std::vector<std::string>{"SID_SpezFunktion", "SID_MESSE", "SID_CrsIrisSet", "SID_CrsTomaSperrSet",
            "SID_RSKuerzel", "SID_KLURL[Paginar2]", "SID_KLURL[ServiceCenter]", "SID_scOfferTyp", "SID_SettingBit2",
            "SID_MERGER_IP"}));
    // An ASSERT, since the EXPECT before it lets the test go on after a mismatch and the lines
    // below index the list up to entry 4.
    ASSERT_EQ(session->sessionValues.size(), keys.size());
    EXPECT_EQ(session->sessionValues[0].second, "4");
    EXPECT_EQ(session->sessionValues[3].second, m_inventory->Data(10)) << "the raw BAUESP data arrives whole";
    EXPECT_EQ(session->sessionValues[4].second, ";;;;;;;;;;;;;;;");

    // The profile: the names as the answer gave them, the password not at all.
    EXPECT_EQ(ProfileString(L"LOGIN", L"Name"), CString(L"jan.meier"));
    EXPECT_EQ(ProfileString(L"LOGIN", L"Agent"), CString(L"SONNE"));
    EXPECT_EQ(ProfileString(L"LOGIN", L"Pass"), CString(L"<none>"));
    // The fallback -1 is none of the expected values, so a missing entry cannot pass for a stored
    // one. The other GetInt checks do the same.
    EXPECT_EQ(CProfile::Instance().GetInt(L"LOGIN", L"SAVE", -1), 1);
    EXPECT_EQ(CProfile::Instance().GetInt(L"Initialisierung", L"MaxVACount", -1), 256);
    EXPECT_EQ(ProfileString(L"Initialisierung", L"country"), CString(L"de"));
    EXPECT_EQ(CProfile::Instance().GetInt(L"Initialisierung", L"BWMusterCounter", -1), 3);
    EXPECT_EQ(CProfile::Instance().GetInt(L"USERS\\jan.meier", L"ResetLevel", -1), 1);
    EXPECT_EQ(CProfile::Instance().GetInt(L"USERS\\jan.meier", L"ExportSell", -1), 0x3000000);
    EXPECT_EQ(m_view.fields.agency, CString(L"SONNE"));

    // The login list remembers the customer with the three answers.
    ASSERT_EQ(g_loginList.GetSize(), 1);
    // This record is what a replay works from. It keeps the password in memory because a replay in
    // another language has to log in again, while the profile checked above has no password entry
    // at all.
    const LOGINDATA& record = g_loginList.GetAt(0);
    EXPECT_EQ(record.kid, static_cast<int>(kSonneKid));
    EXPECT_EQ(record.customerName, CString(L"Sonne & Meer GmbH"));
    EXPECT_EQ(record.password, CString(L"Sommer-2024"));
    EXPECT_FALSE(record.loginAnswer.empty());
    EXPECT_FALSE(record.parameterAnswer.empty());
    EXPECT_FALSE(record.inventoryAnswer.IsEmpty());
    EXPECT_EQ(m_updatesStarted, 0);

    const std::string log = ApplicationLog();
    EXPECT_NE(log.find("Login::DoLogin()"), std::string::npos);
    EXPECT_EQ(log.find("Sommer-2024"), std::string::npos) << "the password never reaches the log";
}

// An install that the system's package manager owns takes no files in its program folder: an
// announced update is fetched by nobody, and the agent hears once per announcement that it
// comes with the system's packages. A program folder that takes files starts the download.
TEST_F(LoginSequenceTest, AnUpdateOfAPackageInstallIsLeftToTheSystemAndToldOnce)
{
    // The login answer for this user announces an update, which is what both halves of the test
    // need.
    const SLoginFields udo = Credentials(L"udo.update", L"Update-2024", L"sonne");
    fs::path readOnly = g_home->Root() / "installed-bin";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through mode bits; the process file system takes no new file from anyone.
    if (KnownFolders::CanCreateFilesIn(readOnly))
        readOnly = "/proc";
    const CString told = CUpdateDecision::SystemPackagesText();
    ASSERT_FALSE(told.IsEmpty());
    // FreshApplication() and OpenSequence() replace application and view between the rounds, so
    // each count covers one login: 1 in the first, 0 in the second. That the agent was already
    // told must therefore be remembered outside the application object.
    for (int login = 1; login <= 2; ++login) {
        SCOPED_TRACE(login);
        FreshApplication();
        CLoginSequence::SOptions options;
        options.programFolder = readOnly;
        OpenSequence(options);
        Login(udo);
        ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
        EXPECT_EQ(m_updatesStarted, 0);
        EXPECT_EQ(std::count(m_view.messages.begin(), m_view.messages.end(), told), login == 1 ? 1 : 0);
    }
    EXPECT_NE(ApplicationLog().find("Das Update wird nicht geladen: der Programmordner nimmt keine Dateien an"),
        std::string::npos);

    FreshApplication();
    CLoginSequence::SOptions options;
    // The temporary home takes new files, so the same announcement now starts the update: the
    // counter, still 0 after the two logins above, becomes 1, and the text about system packages
    // stays away.
    options.programFolder = g_home->Root();
    OpenSequence(options);
    Login(udo);
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_updatesStarted, 1);
    EXPECT_EQ(std::count(m_view.messages.begin(), m_view.messages.end(), told), 0);
}

// The letters ż, ł and ć of the password have no place in Latin-1. If a conversion on the way
// replaced them, the server would see another password and refuse it, so the completed login is
// itself the proof. The sub-agency name checks the way back.
TEST_F(LoginSequenceTest, ACredentialBeyondLatin1ReachesTheServerWhole)
{
    Login(Credentials(L"ewa.nowak", L"Zażółć-1", L"wisla"));
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_app->Agent().m_session.GetKid(), kWislaKid);
    EXPECT_EQ(m_app->Agent().m_strCountry, CString(L"PL"));
    EXPECT_EQ(m_app->Agent().m_session.GetSubAgencyName(), L"Oddział Łódź");
}

// ---------------------------------------------------------------- refusals

TEST_F(LoginSequenceTest, EveryRefusalGivesTheInputBackAndTheNextPressStartsOver)
{
    // An empty optional stands for the login button, because the view clears its field when the
    // button gets the focus.
    constexpr std::optional<ELoginField> kLoginButton;
    // One row for each refusal: what the server says, the text the agent must see and the place of
    // the focus. Rows with a forced answer use Jan's correct credentials, so the answer alone
    // causes the refusal; the others are refused by the server's own checks.
    struct SCase
    {
        const char* forcedAnswer;  // null: the fixture's own answer
        SLoginFields fields;
        UINT textId;
        std::optional<ELoginField> focus;  // where the agent acts next
    } cases[] = {
        {"ERROR: 2", Jan(), 4433, kLoginButton},
        {"ERROR: 3#Login unbekannt", Jan(), 4434, ELoginField::Password},
        {"ERROR: 4", Jan(), 4435, kLoginButton},
        {"ERROR: 5#Datenbank", Jan(), 4436, kLoginButton},
        {"ERROR: 8", Jan(), 4439, kLoginButton},
        {"ERROR: 12", Jan(), 4440, kLoginButton},
        // An error page or an answer without a session is the server's fault, not the agent's.
        {"<html><body>Wartungsarbeiten</body></html>", Jan(), IDS_LOGIN_UNREADABLE_ANSWER, kLoginButton},
        {R"({"user": {"name": "jan.meier"}})", Jan(), IDS_LOGIN_UNREADABLE_ANSWER, kLoginButton},
        {nullptr, Credentials(L"jan.meier", L"falsch", L"sonne"), 4434, ELoginField::Password},
        {nullptr, Credentials(L"max.zweit", L"Zweiter-Platz", L"sonne"), 4438, kLoginButton},
        {nullptr, Credentials(L"lena.berg", L"Bonn-Filiale", L"sonne"), 4442, ELoginField::UserName},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.forcedAnswer != nullptr ? c.forcedAnswer : Utf8(c.fields.userName));
        FreshApplication();
        // A forced answer of the previous row would still apply to jan.meier, whose name the rows
        // share, so it goes before the new one is set.
        m_login->ClearForcedAnswers();
        if (c.forcedAnswer != nullptr)
            m_login->SetForcedAnswer("jan.meier", c.forcedAnswer);
        // The server's list grows through all the rows, so the test compares differences. A row
        // adds two queries: the refused one and the one of the second press. With one query only,
        // the sequence would have gone on from the refused answer.
        const std::size_t queriesBefore = m_login->LoginQueries().size();
        OpenSequence();
        Login(c.fields);
        EXPECT_EQ(m_view.state.status, LoadAppText(c.textId)) << Utf8(m_view.state.status);
        ExpectInputBackAtStep(0);
        EXPECT_EQ(m_view.focus, c.focus);
        EXPECT_EQ(m_view.focusOnLoginButton, !c.focus.has_value());
        EXPECT_EQ(m_app->Agent().m_session.GetKid(), 0u) << "a refused login leaves the application logged out";

        m_login->ClearForcedAnswers();
        // No new sequence is opened here: the second press happens in the dialog that showed the
        // refusal, and that is the case to check.
        Login(Jan());
        EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
        EXPECT_EQ(m_login->LoginQueries().size(), queriesBefore + 2) << "the chain starts again with the login query";
    }
}

TEST_F(LoginSequenceTest, AnAnswerReachesTheLogEscapedAndCut)
{
    // An answer that would forge a log line of its own, with a control character and far more
    // text than a log line needs.
    const std::string forged = "Wartung\n1.0 - 01.01.2030 12:00 - Login::DoLogin()\x07" + std::string(5000, 'x');
    // The answer is 50 bytes of text, line feed and control character plus 5000 times x. The log
    // has to give the full length, "(5050 Zeichen)", although it shows only the beginning.
    m_login->SetForcedAnswer("jan.meier", forged);
    Login(Jan());
    EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER));
    const std::string log = ApplicationLog();
    // A raw string, so \x0A and \x07 are the four characters each that the log writes in place of
    // the line feed and the control byte. The next search uses a real line feed and must find
    // nothing.
    EXPECT_NE(log.find(R"( - Return Loginscript: "Wartung\x0A1.0 - 01.01.2030 12:00 - Login::DoLogin()\x07xxx)"),
        std::string::npos);
    EXPECT_EQ(log.find("\n1.0 - 01.01.2030"), std::string::npos) << "no line of the log comes from the server";
    EXPECT_EQ(log.find(std::string(1000, 'x')), std::string::npos) << "the answer is cut";
    EXPECT_NE(log.find("... (" + std::to_string(forged.size()) + " Zeichen)"), std::string::npos);
}

// The second row leaves both password and agency empty and expects the password: fields are
// checked in the order user name, password, agency. The text is the same in all rows, so only the
// focus tells the agent which field is meant.
TEST_F(LoginSequenceTest, MissingInputSendsNothingAndPointsAtTheFirstEmptyField)
{
    struct SCase
    {
        SLoginFields fields;
        ELoginField focus;
    } cases[] = {
        {Credentials(L"", L"x", L"sonne"), ELoginField::UserName},
        {Credentials(L"jan.meier", L"", L""), ELoginField::Password},
        {Credentials(L"jan.meier", L"x", L""), ELoginField::Agency},
    };
    for (const SCase& c : cases) {
        OpenSequence();
        Login(c.fields);
        EXPECT_EQ(m_view.state.status, CString(L"Bitte Benutzername und Passwort angeben."));
        EXPECT_EQ(m_view.focus, c.focus);
        ExpectInputBackAtStep(0);
    }
    EXPECT_TRUE(m_login->LoginQueries().empty());
}

TEST_F(LoginSequenceTest, AnAgencyFieldThatTheProfileHidesIsNotRequired)
{
    // Written before Login() opens the sequence, so the setting is there from the start of the
    // dialog. An entry that exists but is empty hides the field; the server then finds the
    // customer without an agency name.
    CProfile::Instance().WriteString(L"Initialisierung", L"FeldAgentur", L"");
    Login(Credentials(L"jan.meier", L"Sommer-2024", L""));
    EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_app->Agent().m_session.GetKid(), kSonneKid);
}

TEST_F(LoginSequenceTest, TheSessionOfALoginKeepsTheOptionsTheSettingsPush)
{
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete);
    CString endpoint;
    // The address is resolved with the country and language that the login left in the
    // application, as the settings dialog would need it for the current session.
    ASSERT_TRUE(m_directory->GetUrl(
        URLID_API_LITTLEJOBS, endpoint, m_app->Agent().m_strCountry, m_app->Program().m_strLanguage));
    CPushOptionsToSession options;
    // The ampersand separates parameters in a request. If the value went out unescaped, the server
    // would record a shortened option and perhaps an extra one; the comparison of the whole list
    // would show both. The number 25 arrives as the text "25".
    options.SetOption(L"SID_Ort", L"Köln & Bonn");
    options.SetOption(L"SID_Rows", 25);
    options.PushTo(endpoint, m_app->Agent().SessionId(), m_app->Program().m_strVersion);
    const std::optional<CLoginServerData::SSession> session = m_login->Session(m_login->LastSessionOf("jan.meier"));
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->options,
        (std::vector<std::pair<std::string, std::string>>{{"SID_Ort", "Köln & Bonn"}, {"SID_Rows", "25"}}));
}

// ---------------------------------------------------------------- timeouts and failures

TEST_F(LoginSequenceTest, AServerThatDoesNotAnswerAtAnyStepGivesTheInputBackAndTheStepIsRepeated)
{
    const char* paths[] = {kLoginPath, kSearchPath, kInventoryPath, kLittleJobsPath, kLittleJobsPath};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        FreshApplication();
        // Removes the caches and also the offer backup that round 3 wrote. If that backup were
        // still there in round 4, the first little-jobs request would be step 3's and the fault
        // would hit the wrong step.
        ForgetDataFolder();
        // Step 3 sends only when the backup holds offers, and step 4 is then the second
        // request to the little-jobs script.
        if (step == 3)
            WriteBackup("[\"HOTEL A\"]\r\n");
        const std::size_t queriesBefore = m_login->LoginQueries().size();
        // The last value is the number of requests the fault applies to, here one. The delay of 30
        // s is real time and outlasts the waits below, so the answer cannot arrive before the
        // answer timer fires.
        m_server.SetFault(paths[step], SFault{EFaultKind::Delay, 30s, 1});
        OpenSequence();
        m_sequence->OnLoginButton(Jan());
        // Earlier steps wait for answers too, so the predicate also asks for the step; otherwise
        // the clock would be advanced while the chain is still on its way to the step under test.
        ASSERT_TRUE(PumpUntil([&] { return m_view.state.waitingForAnswer && m_view.state.step == step; }));

        // 119 s pass, and pumping delivers whatever is due by then: nothing may have happened. One
        // more second reaches exactly 120 s, and the timer must fire.
        m_clock.Advance(kAnswerTimeout - 1s);
        CMessageRouter::Global().PumpPending();
        EXPECT_TRUE(m_view.state.waitingForAnswer) << "the answer may take its two minutes";
        m_clock.Advance(1s);
        ASSERT_TRUE(PumpUntilSettled(5s));
        ExpectInputBackAtStep(step);
        EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_NO_ANSWER));
        EXPECT_TRUE(m_view.focusOnLoginButton);
        EXPECT_TRUE(m_view.state.statusButtonError);
        EXPECT_EQ(m_view.state.reasonSuffix, CString(L"&reason=timeout"));
        ASSERT_EQ(m_view.messages.size(), 1u);
        EXPECT_EQ(m_view.messages[0].Find(L"Es konnte leider keine Verbindung zum Server aufgebaut werden."), 0);
        // Before the login answer the build's hotline, after it the server's (sent escaped).
        const wchar_t* hotline = step == 0 ? L"49 000 000000" : L"\n+49 221 555 0100.";
        EXPECT_NE(m_view.messages[0].Find(hotline), -1) << Utf8(m_view.messages[0]);

        m_server.ClearFaults();
        // The press goes to the same sequence. The server records one login query in every round:
        // for step 0 that of the repeat, for steps 1 to 4 that of the first press, because their
        // repeat starts after the login answer.
        m_sequence->OnLoginButton(Jan());
        ASSERT_TRUE(PumpUntilSettled());
        EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
        // (The unanswered login query of step 0 never reaches the script.)
        EXPECT_EQ(m_login->LoginQueries().size(), queriesBefore + 1) << "only the step without an answer is sent again";
    }
}

TEST_F(LoginSequenceTest, TheAnswerTimerNotTheConnectionEndsARequestTheServerLeavesUnanswered)
{
    // A connection that would give up after a moment of silence, and a server that stays
    // silent longer than that.
    const std::chrono::milliseconds ownTimeout = g_sslConnection.m_receiveTimeout;
    // g_sslConnection is shared by the whole process, so the old value is saved above and put back
    // at the end of the test.
    g_sslConnection.m_receiveTimeout = 300ms;
    m_server.SetFault(kLoginPath, SFault{EFaultKind::Delay, 20s, 1});
    OpenSequence();
    m_sequence->OnLoginButton(Jan());
    ASSERT_TRUE(PumpUntil([&] { return m_view.state.waitingForAnswer; }));
    // While a request of the login runs, the sequence has raised the connection's own limit above
    // two minutes. Otherwise the 300 ms set above would end the request as a transport failure
    // before the timer could.
    EXPECT_GT(g_sslConnection.m_receiveTimeout, kAnswerTimeout) << "the connection waits longer than the timer";
    // 1.5 s of real time are five times the connection's 300 ms but far less than the server's 20
    // s delay, so a transport time-out would show by now and an answer would not.
    PumpUntil([] { return false; }, 1500ms);
    EXPECT_TRUE(m_view.state.waitingForAnswer)
        << "no transport time-out ended the request: " << Utf8(m_view.state.status);

    m_clock.Advance(kAnswerTimeout);
    ASSERT_TRUE(PumpUntilSettled(5s));
    ExpectInputBackAtStep(0);
    EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_NO_ANSWER));
    EXPECT_EQ(m_view.state.reasonSuffix, CString(L"&reason=timeout"));
    ASSERT_EQ(m_view.messages.size(), 1u);
    EXPECT_EQ(m_view.messages[0].Find(L"Es konnte leider keine Verbindung zum Server aufgebaut werden."), 0);
    EXPECT_NE(ApplicationLog().find("Login nach 2 Minuten abgebrochen da keine Antwort von den Querlin kommt."),
        std::string::npos);
    EXPECT_FALSE(IsRequestRunning()) << "the request was cancelled";
    EXPECT_EQ(g_sslConnection.m_receiveTimeout, 300ms) << "the connection's own time-out is back";
    g_sslConnection.m_receiveTimeout = ownTimeout;
}

TEST_F(LoginSequenceTest, ATransportFailureRepeatsTheFailedStepNotTheLogin)
{
    // The body breaks off once, at step 2. The second press below then meets a sound server, and
    // the single login query at the end shows that it went on with the inventory.
    m_server.SetFault(kInventoryPath, SFault{EFaultKind::TruncatedBody, 0ms, 1});
    Login(Jan());
    ExpectInputBackAtStep(2);
    EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_CONNECTION_LOST));
    // Find() returning 0 means that the suffix begins with this text; the rest of the error number
    // is left open.
    EXPECT_EQ(m_view.state.reasonSuffix.Find(L"&reason=http_120"), 0) << Utf8(m_view.state.reasonSuffix);
    EXPECT_TRUE(m_view.state.statusButtonError);

    Login(Jan());
    EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_login->LoginQueries().size(), 1u);
}

// Each fault of the test server at each step of the login: the step ends with a text that says
// what happened, the input comes back, the caches of an earlier login stay as they were, and the
// next press goes on from there.
TEST_F(LoginSequenceTest, EveryFaultAtEveryStepEndsTheStepCleanlyAndKeepsTheCaches)
{
    // A complete login fills the caches, and the snapshot is the measure for every round below.
    // The expected size follows from three entries for each section: its file, its version and its
    // check value.
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    const std::map<std::string, std::string> caches = CacheSnapshot();
    ASSERT_EQ(caches.size(), 3 * StructSections::Count);

    struct SStep
    {
        const char* path;
        bool withBackup;  // step 3 sends only when the backup holds offers
    };
    // The index is the step. The last two rows share the script: with a backup its first request
    // belongs to step 3, without one step 3 sends nothing and the request belongs to step 4.
    const SStep steps[] = {{kLoginPath, false}, {kSearchPath, false}, {kInventoryPath, false}, {kLittleJobsPath, true},
        {kLittleJobsPath, false}};
    CString serverError;
    serverError.Format(LoadAppText(IDS_LOGIN_SERVER_ERROR), 500);
    struct SFaultCase
    {
        const char* name;
        SFault fault;
    };
    // Each fault lasts until it is cleared: the HTTP client sends a request again by itself
    // when a kept connection was reset under it.
    const SFaultCase faults[] = {
        {"500", SFault{EFaultKind::Status500, 0ms, 0}},
        {"garbage", SFault{EFaultKind::GarbageBody, 0ms, 0, "text/plain"}},
        {"cut", SFault{EFaultKind::TruncatedBody, 0ms, 0}},
        {"reset", SFault{EFaultKind::ConnectionReset, 0ms, 0}},
        {"delay", SFault{EFaultKind::Delay, 300ms, 0}},
    };
    for (int step = 0; step < 5; ++step) {
        for (const SFaultCase& fault : faults) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << fault.name);
            FreshApplication();
            std::error_code ignored;
            // Removes just the backup, not the whole data folder as ForgetDataFolder() would: the
            // caches of the first login must stay, since they are what the rounds compare.
            fs::remove(g_home->DataHome() / "Korvell" / "Velmora" / "SCOfferBackup.dat", ignored);
            if (steps[step].withBackup)
                WriteBackup("[\"HOTEL A\"]\r\n");
            m_server.SetFault(steps[step].path, fault.fault);
            OpenSequence();
            m_sequence->OnLoginButton(Jan());
            ASSERT_TRUE(PumpUntilSettled()) << "the login hangs";
            m_server.ClearFaults();
            // A delay of 300 ms is no failure, only a slow server, so those 5 of the 25 rounds
            // must end in a complete login. The other 20 go on to the checks for a failed step.
            if (std::string(fault.name) == "delay") {
                EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
                EXPECT_EQ(CacheChangesSince(caches), std::vector<std::string>());
                continue;
            }
            // A garbled parameter answer is refused like the login's own refusals; every other
            // failure is repeated at the next press.
            const bool refusal = step == 1 && std::string(fault.name) == "garbage";
            // Worked through for garbage: at step 1 the sequence goes back to step 0 with its
            // settings text, while at step 2 it stays at 2 and reports an unreadable answer.
            ExpectInputBackAtStep(refusal ? 0 : step);
            EXPECT_TRUE(m_view.focusOnLoginButton);
            CString expected;
            if (std::string(fault.name) == "500")
                expected = serverError;
            else if (std::string(fault.name) == "garbage")
                expected = LoadAppText(refusal ? IDS_LOGIN_SETTINGS_FAILED : IDS_LOGIN_UNREADABLE_ANSWER);
            else
                expected = LoadAppText(IDS_LOGIN_CONNECTION_LOST);
            EXPECT_EQ(m_view.state.status, expected) << Utf8(m_view.state.status);
            // The caches may change only after an answer was read and accepted. A half-written or
            // emptied cache after a failed step would cost the agent data that the earlier login
            // had already stored.
            EXPECT_EQ(CacheChangesSince(caches), std::vector<std::string>()) << "a failed step leaves the caches alone";

            // The faults are cleared, so the press completes the chain. The caches still match the
            // first snapshot, because the server's reference data has not changed between the
            // logins.
            m_sequence->OnLoginButton(Jan());
            ASSERT_TRUE(PumpUntilSettled());
            EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
            EXPECT_EQ(CacheChangesSince(caches), std::vector<std::string>());
        }
    }
}

TEST_F(LoginSequenceTest, ARefusedParameterAnswerEndsTheLogin)
{
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete);
    // The region must be known before the bad answers come; otherwise the check in the loop, that
    // the table stays, would prove nothing.
    ASSERT_GT(FindRegionId(L"Mallorca", 654), 0);
    std::string randomBytes;
    unsigned state = 7;
    for (int i = 0; i < 700; ++i) {
        // A fixed start value makes the bytes the same in each run, so a failure can be repeated.
        // The unsigned product wraps around by definition. At i = 0, 50, 100 and so on a line feed
        // is forced in, 14 in all, which gives the noise several lines.
        state = state * 1103515245u + 12345u;
        randomBytes += i % 50 == 0 ? '\n' : static_cast<char>((state >> 16) & 0xFF);
    }
    const char* cases[] = {
        "<!DOCTYPE html>\n<html>\n<head>\n<title>Fehler</title>\n</head>\n<body>\n<h1>Wartung</h1>\n<p>Bitte "
        "später.</p>\n</body>\n</html>\n",
        "ERROR:0002",
        randomBytes.c_str(),
        "2|0|1\n3|Kreta|Rhodos\n0\n0\n0\n0\n0\n0\n0\n0",
    };
    for (const char* answer : cases) {
        SCOPED_TRACE(answer);
        FreshApplication();
        m_inventory->SetForcedRegionAnswer(answer);
        OpenSequence();
        Login(Jan());
        EXPECT_EQ(m_view.state.status, LoadAppText(4441));
        // Other than a broken connection, a parameter answer that cannot be read sends the next
        // press back to the login query.
        ExpectInputBackAtStep(0);
        EXPECT_GT(FindRegionId(L"Mallorca", 654), 0) << "the region table stays";
    }
    m_inventory->SetForcedRegionAnswer(std::nullopt);
    EXPECT_NE(ApplicationLog().find("Parameterantwort nicht lesbar: \"ERROR:0002\""), std::string::npos);
}

TEST_F(LoginSequenceTest, AnInventoryAnswerOfAnotherFormChangesNoCacheAndIsAskedForAgain)
{
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete);
    const std::map<std::string, std::string> caches = CacheSnapshot();
    std::string wellShapedButWrong;
    for (int line = 0; line < 24; ++line)
        wellShapedButWrong += (line == 4 ? "Fehler: Datenbank" : line % 2 == 0 ? "A1B2" : "data") + std::string("\n");
    const std::string cases[] = {
        "ERROR:0001",
        "<html>\n<body>\n<h1>Wartung</h1>\n</body>\n</html>\n",
        "A1B2C3\nnur der Anfang der Antwort",
        wellShapedButWrong,
        "\nDaten ohne Version\n" + std::string(22, '\n'),
    };
    for (const std::string& answer : cases) {
        SCOPED_TRACE(answer);
        FreshApplication();
        const std::size_t queriesBefore = m_login->LoginQueries().size();
        // FreshApplication() cleared the reference data in memory, while the caches on disk stay
        // from the first login. After the refusal they must be unchanged, and after the forced
        // answer is lifted the next press asks for the inventory alone.
        m_inventory->SetForcedInventoryAnswer(answer);
        OpenSequence();
        Login(Jan());
        EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER));
        ExpectInputBackAtStep(2);
        EXPECT_EQ(CacheChangesSince(caches), std::vector<std::string>());

        m_inventory->SetForcedInventoryAnswer(std::nullopt);
        Login(Jan());
        EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
        EXPECT_EQ(m_login->LoginQueries().size(), queriesBefore + 1) << "only the inventory is asked again";
        EXPECT_EQ(m_app->ReferenceData().m_airports.GetAirports().size(), 200u);
    }
    EXPECT_NE(ApplicationLog().find("Inventarantwort nicht lesbar: \"ERROR:0001\""), std::string::npos);
}

TEST_F(LoginSequenceTest, TheLoginEndsOnlyWhenTheServerTookTheSessionValues)
{
    // The rows differ in where the next press goes on: the server's own error sends the agent back
    // to step 0, while an answer that is no answer repeats step 4, the sending of the session
    // values.
    struct SCase
    {
        const char* answer;
        UINT textId;
        int step;  // where the next press goes on
    } cases[] = {
        {"ERROR:0001", IDS_LOGIN_ERROR_SESSION_NOT_FILLED, 0},
        {"<html><body>Fehler</body></html>", IDS_LOGIN_UNREADABLE_ANSWER, 4},
        {" \r\n", IDS_LOGIN_UNREADABLE_ANSWER, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        FreshApplication();
        // Only this job of the little-jobs script is forced, so other jobs of the same script keep
        // their normal answers.
        m_login->SetForcedJobAnswer("set_sessionvalue", c.answer);
        OpenSequence();
        Login(Jan());
        EXPECT_EQ(m_view.state.status, LoadAppText(c.textId));
        ExpectInputBackAtStep(c.step);
        m_login->ClearForcedAnswers();
        Login(Jan());
        EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    }
}

TEST_F(LoginSequenceTest, EscapeCancelsTheRunningLoginAndTheNextPressGoesOn)
{
    OpenSequence();
    // CancelLogin() tells its caller whether there was a login to cancel; false before the first
    // press lets Escape keep its usual meaning in the dialog.
    EXPECT_FALSE(m_sequence->CancelLogin()) << "no login runs before the press";
    for (const auto& [step, path] : {std::pair{0, kLoginPath}, std::pair{2, kInventoryPath}}) {
        SCOPED_TRACE(step);
        FreshApplication();
        m_server.SetFault(path, SFault{EFaultKind::Delay, 5s, 1});
        OpenSequence();
        m_sequence->OnLoginButton(Jan());
        ASSERT_TRUE(PumpUntil([&] { return m_view.state.waitingForAnswer && m_view.state.step == step; }));
        EXPECT_TRUE(m_sequence->IsLoginRunning());
        // The checks follow without pumping: the cancel itself gives the input back and ends the
        // request, and does not wait for a message to do so.
        EXPECT_TRUE(m_sequence->CancelLogin());
        ExpectInputBackAtStep(step);
        EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_CANCELLED));
        EXPECT_TRUE(m_view.focusOnLoginButton);
        EXPECT_FALSE(IsRequestRunning());
        // The cancel's own notice changes nothing, and no timer is left to fire.
        PumpUntil([] { return false; }, 300ms);
        // Advancing by the full two minutes would make a forgotten timer fire. It would replace
        // the status with the time-out text and show a message, and both are checked.
        m_clock.Advance(kAnswerTimeout);
        CMessageRouter::Global().PumpPending();
        ExpectInputBackAtStep(step);
        EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_CANCELLED));
        EXPECT_TRUE(m_view.messages.empty());

        m_server.ClearFaults();
        Login(Jan());
        EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    }
}

TEST_F(LoginSequenceTest, ARequestCancelledElsewhereGivesTheInputBackAndStopsTheTimer)
{
    m_server.SetFault(kInventoryPath, SFault{EFaultKind::Delay, 5s, 1});
    OpenSequence();
    m_sequence->OnLoginButton(Jan());
    ASSERT_TRUE(PumpUntil([&] { return m_view.state.waitingForAnswer && m_view.state.step == 2; }));
    // What Escape in another window, or a request started elsewhere, does.
    RequestThreadData(nullptr, false, false);
    // The sequence did not cancel this request itself and learns of it by a message, so the test
    // has to pump before the input is back. CancelLogin() in the test above needs no such step.
    ASSERT_TRUE(PumpUntilSettled(5s));
    ExpectInputBackAtStep(2);
    EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_CANCELLED));
    // If the sequence had left its timer running, the box about the missing connection would
    // appear now, two minutes after the agent saw the cancel.
    m_clock.Advance(kAnswerTimeout);
    CMessageRouter::Global().PumpPending();
    EXPECT_TRUE(m_view.messages.empty()) << "the answer timer was stopped";

    m_server.ClearFaults();
    Login(Jan());
    EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_login->LoginQueries().size(), 1u);
}

TEST_F(LoginSequenceTest, ADamagedCacheIsAskedForInTheSameLogin)
{
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete);
    // Damage that keeps more than the byte-order mark: a changed byte, and a cut file.
    const fs::path airports = InitFolder() / "dlc.init";
    std::string bytes = ReadBytes(airports);
    // One flipped bit in the middle keeps the length, so neither the size nor the start of the
    // file gives the damage away; it takes the stored check value to notice it. The second file is
    // cut to its first 10 bytes.
    bytes[bytes.size() / 2] ^= 0x01;
    std::ofstream(airports, std::ios::binary | std::ios::trunc) << bytes;
    const fs::path suggestions = InitFolder() / "hv.init";
    const std::string cut = ReadBytes(suggestions).substr(0, 10);
    std::ofstream(suggestions, std::ios::binary | std::ios::trunc) << cut;

    // The new application has no reference data in memory. The 200 airports and 3 suggestions
    // below can only come from data that this login fetched anew.
    FreshApplication();
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_app->ReferenceData().m_airports.GetAirports().size(), 200u);
    EXPECT_EQ(m_app->ReferenceData().m_hotelSuggestions.size(), 3u);
    const std::string log = ApplicationLog();
    EXPECT_NE(log.find("MD5-Wert für die Datei 'dlc.init' wird gelöscht."), std::string::npos);
    EXPECT_NE(log.find("MD5-Wert für die Datei 'hv.init' wird gelöscht."), std::string::npos);
    // The file on disk has been repaired too: it is again the encoded form of the server's data,
    // so the next login can use it.
    EXPECT_EQ(ReadBytes(airports), CLoginDataCache::Encode(Utf8ToWide(m_inventory->Data(1))));
}

TEST_F(LoginSequenceTest, ClosingTheDialogWhileARequestRunsDropsTheLateAnswer)
{
    m_server.SetFault(kLoginPath, SFault{EFaultKind::Delay, 300ms, 1});
    OpenSequence();
    m_sequence->OnLoginButton(Jan());
    ASSERT_TRUE(PumpUntil([&] { return m_view.state.waitingForAnswer; }));
    // Destroys the sequence while the server still holds the answer back. Pumping for 800 ms
    // covers the 300 ms delay, so the late answer does arrive and must reach neither the view nor
    // the application.
    m_sequence.reset();
    PumpUntil([] { return false; }, 800ms);
    EXPECT_FALSE(m_view.result.has_value());
    EXPECT_EQ(m_app->Agent().m_session.GetKid(), 0u);
}

// ---------------------------------------------------------------- ServiceCenter restore

TEST_F(LoginSequenceTest, TheServiceCenterOffersGoBackToTheServer)
{
    // The offers contain characters that separate or escape things in a request, #, |, & and %,
    // and an umlaut. The list at the end checks that they arrive unchanged, in the same order and
    // as two offers.
    WriteBackup("[\"HOTEL Köln#1|2 Pers.\",\"FLUG=MUC&PMI 5%\"]\r\n");
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_TRUE(m_view.SawStatus(CString(L"ServiceCenter Angebote werden wieder hergestellt...")));
    EXPECT_EQ(m_view.result->serviceCenterCount, 2);
    const std::optional<CLoginServerData::SSession> session = m_login->Session(m_login->LastSessionOf("jan.meier"));
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->offers, (std::vector<std::string>{"HOTEL Köln#1|2 Pers.", "FLUG=MUC&PMI 5%"}));
}

TEST_F(LoginSequenceTest, AnUnreadableBackupIsNotSent)
{
    // Neither the string nor the list is closed, so the file is no readable list. A bad backup
    // must not keep the agent out: the login completes with a count of 0.
    WriteBackup("[\"cut off");
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_view.result->serviceCenterCount, 0);
    EXPECT_TRUE(m_login->Session(m_login->LastSessionOf("jan.meier"))->offers.empty());
}

// ---------------------------------------------------------------- replay, given credentials

TEST_F(LoginSequenceTest, AStoredLoginIsReplayedWithoutAskingTheServerAgain)
{
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete);
    OpenSequence();
    Login(Credentials(L"ewa.nowak", L"Zażółć-1", L"wisla"));
    ASSERT_TRUE(m_view.state.complete);
    ASSERT_EQ(m_app->Agent().m_session.GetKid(), kWislaKid);

    const auto sessionValueRequests = [this](const char* user) {
        return m_login->Session(m_login->LastSessionOf(user))->sessionValueRequests;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The order of the pairs matters: Wisla logged in last, and a replay of the current
        // customer would open a normal login instead. Starting with Sonne, each of the four
        // replays switches to the other customer, also from one round to the next.
        for (const auto& [kid, user] : {std::pair{kSonneKid, "jan.meier"}, std::pair{kWislaKid, "ewa.nowak"}}) {
            const int sentBefore = sessionValueRequests(user);
            // A replay, as the language switch and the File menu's stored logins run it.
            CLoginSequence::SOptions options;
            options.replayKid = static_cast<int>(kid);
            OpenSequence(options);
            // No press comes before this: with a replay customer set, Start() runs the stored
            // login by itself.
            ASSERT_TRUE(PumpUntilSettled());
            ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
            EXPECT_EQ(m_app->Agent().m_session.GetKid(), kid);
            EXPECT_EQ(m_app->ReferenceData().m_airports.GetAirports().size(), 200u)
                << "the stored reference data is applied again";
            // The count is taken from the user's last session. Since a replay makes no new login
            // query, it is the same session as before, and the server sees one more set of values
            // for it.
            EXPECT_EQ(sessionValueRequests(user), sentBefore + 1) << "the session values go out once";
        }
    }
    EXPECT_EQ(m_login->LoginQueries().size(), 2u);
    EXPECT_EQ(g_loginList.GetSize(), 2);
}

// The language switch replays the agent's own login; its stored answers are in the old language
// (the server's tab titles and pages), so the server is asked again, with the stored credentials
// and without the agent's input, and without a second word about the keyring.
TEST_F(LoginSequenceTest, AReplayInAnotherLanguageLogsInAgainInThatLanguage)
{
    Login(Jan(true));
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    ASSERT_EQ(m_view.messages, std::vector<CString>{LoadAppText(IDS_LOGIN_KEYRING_MISSING)});

    m_app->MutableProgram().m_strLanguage = L"LANG_ENGLISH";
    CLoginSequence::SOptions options;
    options.replayKid = static_cast<int>(kSonneKid);
    // The first replay finds answers in the old language and raises the queries from 1 to 2. It
    // stores the new answers, so the second replay needs no query and the count stays at 2.
    for (const std::size_t logins : {2u, 2u}) {  // the second replay is in the answers' language
        SCOPED_TRACE(logins);
        // Without this the customer would count as the one already logged in, and the replay would
        // turn into a normal login that waits for the agent.
        m_app->ForgetLoginKid();
        OpenSequence(options);
        ASSERT_TRUE(PumpUntilSettled());
        ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
        EXPECT_EQ(m_app->Agent().m_session.GetKid(), kSonneKid);
        ASSERT_EQ(m_login->LoginQueries().size(), logins);
        EXPECT_NE(m_login->LoginQueries().back().find("lang2=gb"), std::string::npos) << m_login->LoginQueries().back();
        EXPECT_TRUE(m_view.messages.empty()) << "the agent was told of the keyring at the first login";
    }
    // The new answers replace Jan's record; a second record for the same customer would leave the
    // old language in the list.
    EXPECT_EQ(g_loginList.GetSize(), 1);
}

TEST_F(LoginSequenceTest, AReplayOfTheCurrentOrAnUnknownCustomerOpensANormalLogin)
{
    Login(Jan());
    ASSERT_TRUE(m_view.state.complete);
    // Covers both reasons for refusing a replay: the customer is already logged in, or the list
    // has no record for 4242. Either way the dialog waits at step 0, and the single set of session
    // values at the end shows that nothing was sent.
    for (int kid : {static_cast<int>(kSonneKid), 4242}) {
        CLoginSequence::SOptions options;
        options.replayKid = kid;
        OpenSequence(options);
        ASSERT_TRUE(PumpUntilSettled());
        ExpectInputBackAtStep(0);
    }
    EXPECT_EQ(m_login->Session(m_login->LastSessionOf("jan.meier"))->sessionValueRequests, 1);
}

TEST_F(LoginSequenceTest, CredentialsFromTheCreatorLogInAtOnceAndAreNotRemembered)
{
    // The profile is set to retain settings and already holds another agent's name. The given
    // credentials must still leave that name alone, although a typed login with retained settings
    // would replace it.
    CProfile::Instance().WriteInt(L"LOGIN", L"SAVE", 1);
    CProfile::Instance().WriteString(L"LOGIN", L"Name", L"someone.else");
    CLoginSequence::SOptions options;
    options.givenCredentials = Credentials(L"ewa.nowak", L"Zażółć-1", L"wisla");
    options.roleId = 3;
    OpenSequence(options);
    ASSERT_TRUE(PumpUntilSettled());
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_NE(m_login->LoginQueries().back().find("rolleID=3"), std::string::npos);
    EXPECT_EQ(ProfileString(L"LOGIN", L"Name"), CString(L"someone.else"));
}

// ---------------------------------------------------------------- remembered logins

TEST_F(LoginSequenceTest, TheAutomaticLoginWithoutAKeyringAsksForThePassword)
{
    // The profile looks as if an earlier login had been remembered, but no password can be had.
    // The automatic login must then stop before its first query and wait at the password field.
    CProfile::Instance().WriteInt(L"LOGIN", L"SAVE", 1);
    CProfile::Instance().WriteString(L"LOGIN", L"Name", L"jan.meier");
    CProfile::Instance().WriteString(L"LOGIN", L"Agent", L"SONNE");
    CLoginSequence::SOptions options;
    options.kind = CLoginSequence::EKind::Automatic;
    OpenSequence(options);
    ASSERT_TRUE(PumpUntilSettled());
    EXPECT_EQ(m_view.focus, ELoginField::Password);
    EXPECT_EQ(m_view.state.status, LoadAppText(IDS_LOGIN_KEYRING_MISSING)) << "the agent learns why it is empty";
    ExpectInputBackAtStep(0);
    EXPECT_TRUE(m_login->LoginQueries().empty());

    // "Wiederholen" with the password typed.
    SLoginFields typed = m_sequence->GetFields();
    // Only the password is filled in; user name and agency come from the sequence's own fields,
    // which it read from the profile.
    typed.password = L"Sommer-2024";
    Login(typed);
    EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(CProfile::Instance().GetInt(L"Initialisierung", L"AutoLogin", -1), 1);
    EXPECT_EQ(ProfileString(L"LOGIN", L"Pass"), CString(L"<none>"));
    EXPECT_TRUE(m_view.messages.empty()) << "the agent was told once already";
}

TEST_F(LoginSequenceTest, APasswordThatNoKeyringKeepsIsToldOfOnce)
{
    Login(Jan(true));
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_view.messages, std::vector<CString>{LoadAppText(IDS_LOGIN_KEYRING_MISSING)});
    EXPECT_EQ(ProfileString(L"LOGIN", L"Pass"), CString(L"<none>")) << "never in the clear instead";
}

TEST_F(LoginSequenceTest, ARememberedPasswordLivesInTheKeyringAndServesTheAutomaticLogin)
{
    // A real Secret Service needs both programs. Where one is missing the test is skipped, not
    // failed, since the tests above cover the case without a keyring.
    if (!vel::test::PrivateKeyring::IsInstalled() || !vel::test::PrivateSessionBus::IsInstalled())
        GTEST_SKIP() << "gnome-keyring-daemon and dbus-daemon are needed for a real Secret Service";
    // The order of these objects counts: they are destroyed in reverse, so the keyring ends while
    // the environment still points to the private bus, and only then are the old variables put
    // back.
    vel::test::ScopedEnvironment environment;
    vel::test::PrivateSessionBus::Shared().Publish(environment);
    vel::test::PrivateKeyring keyring(vel::test::PrivateSessionBus::Shared());

    SLoginFields fields = Jan(true);
    fields.autoLogin = true;
    Login(fields);
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    CString stored;
    // Read through a store object of the test's own, so the password really lies in the keyring
    // and not just in the sequence's memory.
    EXPECT_EQ(CProtectedStore().Get(L"LOGIN", L"Pass", stored), CProtectedStore::Status::Ok);
    EXPECT_EQ(stored, CString(L"Sommer-2024"));
    EXPECT_EQ(ProfileString(L"LOGIN", L"Pass"), CString(L"<none>"));
    EXPECT_EQ(CProfile::Instance().GetInt(L"Initialisierung", L"AutoLogin", -1), 1);

    // After the restart nothing is typed, and the profile has no password. The completed login
    // shows that the keyring supplied it.
    FreshApplication();
    CLoginSequence::SOptions options;
    options.kind = CLoginSequence::EKind::Automatic;
    OpenSequence(options);
    ASSERT_TRUE(PumpUntilSettled());
    EXPECT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);
    EXPECT_EQ(m_app->Agent().m_session.GetKid(), kSonneKid);
    CProtectedStore().Delete(L"LOGIN", L"Pass");
}

// ---------------------------------------------------------------- the check boxes

TEST_F(LoginSequenceTest, AutologinAlwaysComesWithRetainedSettings)
{
    // The five clicks follow one rule: autologin needs retained settings. Text 4430 appears when a
    // click has changed the other box as well, as autologin on does at first and retain off does
    // next. Text 4429 appears when autologin is switched on with the settings already retained.
    // Otherwise the status is empty.
    OpenSequence();
    m_sequence->OnAutoLoginClicked(true);
    EXPECT_TRUE(m_view.fields.retainSettings);
    EXPECT_EQ(m_view.state.status, LoadAppText(4430));
    m_sequence->OnRetainSettingsClicked(false);
    EXPECT_FALSE(m_view.fields.autoLogin);
    EXPECT_EQ(m_view.state.status, LoadAppText(4430));
    m_sequence->OnRetainSettingsClicked(true);
    EXPECT_EQ(m_view.state.status, CString());
    m_sequence->OnAutoLoginClicked(true);
    EXPECT_EQ(m_view.state.status, LoadAppText(4429));
    m_sequence->OnAutoLoginClicked(false);
    EXPECT_TRUE(m_view.fields.retainSettings);
    EXPECT_EQ(m_view.state.status, CString());
}

}  // namespace

// ---------------------------------------------------------------- connection test of vr.ini

namespace {

// A stand-in for ping that records its argument vector, one argument a line, and answers like
// a ping that got its replies (or, with "sleep", never ends by itself).
fs::path WriteFakePing(const fs::path& folder, bool sleeps = false)
{
    // The script appends its arguments, quoted, one to a line, so a second call or an argument
    // split at a blank would show in the record. The sleeping form uses exec: sleep takes the
    // shell's place, and ending the started process ends the sleep with it.
    fs::create_directories(folder);
    const fs::path program = folder / "ping";
    std::ofstream(program) << "#!/bin/sh\n"
                              "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >> \"$VEL_PING_RECORD\"\n"
                           << (sleeps ? "exec sleep 30\n" : "")
                           << "echo '4 packets transmitted, 4 received, 0% packet loss'\n";
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

// Changes the current folder for the whole process and puts the old one back in the destructor,
// also when an ASSERT leaves the test early. The connection test of a login creates its download
// folder relative to the current one.
class CCurrentFolder
{
public:
    explicit CCurrentFolder(const fs::path& folder)
        : m_previous(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~CCurrentFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

// Each of `lines` in the log, in this order.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    // The search goes on behind the previous hit, so a text listed twice, such as " komplett",
    // must occur twice in the log. The ASSERT leaves just this function; the calling test
    // continues.
    std::size_t from = 0;
    for (const std::string& line : lines) {
        const std::size_t at = log.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing after offset " << from << ": " << line << "\n" << log.substr(from);
        from = at + line.size();
    }
}

}  // namespace

TEST_F(LoginSequenceTest, TheConnectionTestOfVrIniRunsBeforeTheLoginQuery)
{
    const fs::path fakes = m_folder / "bin";
    WriteFakePing(fakes);
    vel::test::ScopedEnvironment environment;
    // The fake folder stands first, so its ping is found before the system's, while the script
    // still finds the usual tools behind it.
    environment.Set("PATH", fakes.string() + ":/usr/bin:/bin");
    environment.Set("VEL_PING_RECORD", (m_folder / "ping-calls.txt").string());
    const fs::path data = g_home->DataHome() / "Korvell" / "Velmora";
    // A comment switches nothing; the ping line before the downloads runs, the one after them
    // is never read.
    std::ofstream(data / "vr.ini") << "#vr_downloadtest=1\n  VR_PingTest = 1\nvr_downloadtest=1\nvr_pingtest=1\n";
    CCurrentFolder current(m_folder);

    Login(Jan());
    ASSERT_TRUE(m_view.state.complete) << Utf8(m_view.state.status);

    const std::string base = m_server.BaseUrl() + "/orvado/images/";
    // The last entry is the line of the login itself. As the search only moves forward, this
    // proves that ping and downloads had ended before the login query was made.
    ExpectInOrder(ApplicationLog(),
        {"Starte Ping für Verbindungstest: 127.0.0.1", "Ping: 4 packets transmitted, 4 received",
            "Ping für Verbindungstest beendet (Exit-Code 0)", "Starte Downloads für Verbindungstest",
            "'downloadtest' Verzeichnis erzeugt", "Download von " + base + "frei.gif?", " komplett",
            "Download von " + base + "nichtfrei.gif?", " komplett", "Downloads für Verbindungstest beendet",
            "Login: 'jan.meier'"});
    EXPECT_EQ(ReadBytes(m_folder / "ping-calls.txt"), "-c\n4\n127.0.0.1\n") << "one ping, an argument vector";
    // Both downloads are written to the same file name, secure_frei.gif, so after two downloads
    // the content must be that of the second image.
    EXPECT_EQ(ReadBytes(m_folder / "downloadtest" / "secure_frei.gif"),
        ReadBytes(m_server.DataDir() / "www" / "orvado" / "images" / "nichtfrei.gif"))
        << "the second download replaces the first";
}

TEST_F(LoginSequenceTest, TheConnectionTestReportsWhatFailsAndIsBoundedInTime)
{
    // Images the server does not have: each download fails on its own line and the next runs.
    const fs::path overrides = m_folder / "missing.ini";
    std::ofstream(overrides) << "to_backend_base=" << m_server.BaseUrl() << "/nowhere/\n";
    const CUrlDirectory missing(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());
    CConnectionTest::SSettings settings;
    // Given here as a setting, so this test need not change the current folder.
    settings.workFolder = m_folder;
    CConnectionTest(missing, settings).RunDownloads();
    std::string log = ApplicationLog();
    ExpectInOrder(log,
        {"Download von " + m_server.BaseUrl() + "/nowhere/orvado/images/frei.gif?", " gescheitert",
            "Verbindungstest: HTTP-Status 404", "nichtfrei.gif?", " gescheitert", "Verbindungstest: HTTP-Status 404",
            "Downloads für Verbindungstest beendet"});
    // A 404 answer has a body too; it must not be stored as if it were the image.
    EXPECT_FALSE(fs::exists(m_folder / "downloadtest" / "secure_frei.gif"));

    // Without ping the server's port stands in for it.
    settings.pingProgram = "velmora-no-such-ping";
    // The test server's own port is used because something must accept the TCP connection on it.
    CConnectionTest(*m_directory, settings).CheckHost(L"127.0.0.1", static_cast<unsigned>(m_server.Port()));
    log = ApplicationLog();
    ExpectInOrder(log,
        {"Kein ping installiert; Verbindungstest per TCP zu 127.0.0.1:" + std::to_string(m_server.Port()),
            "TCP-Verbindungstest erfolgreich"});

    // A ping that does not end is ended at its time-out.
    const fs::path fakes = m_folder / "slow";
    WriteFakePing(fakes, true);
    vel::test::ScopedEnvironment environment;
    environment.Set("PATH", fakes.string() + ":/usr/bin:/bin");
    environment.Set("VEL_PING_RECORD", (m_folder / "slow-calls.txt").string());
    settings.pingProgram = "ping";
    // The fake ping would sleep 30 s. The test allows 10 s for a limit of 300 ms, which leaves
    // room for a slow machine and is still well below the 30 s of a ping that nobody ended.
    settings.pingTimeout = 300ms;
    const auto started = std::chrono::steady_clock::now();
    CConnectionTest(*m_directory, settings).CheckHost(L"127.0.0.1", 80);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_NE(ApplicationLog().find("Ping für Verbindungstest abgebrochen (Zeitüberschreitung)"), std::string::npos);
}

TEST_F(LoginSequenceTest, AServerHostWithShellCharactersIsRefusedAndNothingRuns)
{
    const fs::path fakes = m_folder / "bin";
    WriteFakePing(fakes);
    const fs::path record = m_folder / "ping-calls.txt";
    const fs::path marker = m_folder / "pwned";
    vel::test::ScopedEnvironment environment;
    environment.Set("PATH", fakes.string() + ":/usr/bin:/bin");
    environment.Set("VEL_PING_RECORD", record.string());

    // The command would create the marker file. If a shell ever read the host text, the file would
    // exist, and the last check of the test would find it.
    const std::string touch = "touch " + marker.string();
    // Besides the shell characters the list holds a blank, a leading dash that ping would take for
    // an option, an empty part between two dots and the empty name. CheckHost() is called as well
    // as IsValidHost(), because it has to refuse by itself, before any process starts.
    for (const std::string& host : {"127.0.0.1;" + touch, "$(" + touch + ")", "`" + touch + "`", std::string("a b"),
             std::string("-fhost"), "host|" + touch, std::string("host..example"), std::string("")}) {
        SCOPED_TRACE(host);
        EXPECT_FALSE(CConnectionTest::IsValidHost(CString(Utf8ToWide(host))));
        CConnectionTest(*m_directory).CheckHost(CString(Utf8ToWide(host)), 80);
        EXPECT_FALSE(fs::exists(record)) << "ping was started";
    }
    // The counterpart: names, IPv4 addresses and IPv6 addresses with or without brackets must stay
    // usable, so a stricter rule would fail here.
    for (const char* host : {"localhost", "[::1]", "::1", "10.1.2.3", "server-1.velmora.example"})
        EXPECT_TRUE(CConnectionTest::IsValidHost(CString(Utf8ToWide(host)))) << host;
    EXPECT_NE(ApplicationLog().find("Ping für Verbindungstest abgelehnt: kein gültiger Servername '127.0.0.1;touch "),
        std::string::npos);

    // Through klurls.ini: the override with a command in its host is not taken, so the ping gets
    // the directory's own server as one plain argument.
    const fs::path overrides = m_folder / "shell.ini";
    std::ofstream(overrides) << "to_backend_base=http://127.0.0.1;" << touch << ":" << m_server.Port() << "/\n";
    const CUrlDirectory directory(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());
    std::ofstream(g_home->DataHome() / "Korvell" / "Velmora" / "vr.ini") << "vr_pingtest=1\n";
    EXPECT_TRUE(CConnectionTest(directory).TestConnection());
    CString server;
    directory.GetServer(server);
    // The loop above has shown that no ping ran until now, so the record holds this one call:
    // three arguments, the last of them the server name that the directory itself gives.
    EXPECT_EQ(ReadBytes(record), "-c\n4\n" + Utf8(server) + "\n");
    EXPECT_FALSE(fs::exists(marker));
}
