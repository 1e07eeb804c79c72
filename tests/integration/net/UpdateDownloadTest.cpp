// The update download against the HTTPS test server: the login answer's announcement decides,
// the download fetches the program and the single files into the update folder.
#include "net/UpdateDownload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "net/UpdateDecision.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/Profile.h"
#include "server/Endpoints.h"
#include "server/TestServer.h"
#include "server/UpdateEndpoints.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::ReadFixture;
using vel::test::ServerDataFile;
using vel::test::WriteFileBytes;

namespace {

constexpr const char* kProgramPath = "/vr-scripts/autoupdate/index.php";
constexpr const char* kFilesPath = "/vr-scripts/autoupdate/files/";

std::vector<fs::path> FilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_directory())
            files.push_back(fs::relative(it->path(), folder));
    }
    return files;
}

class UpdateDownloadTest : public ::testing::Test
{
protected:
    // One home for the suite: the application log and the profile keep the paths they opened.
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<vel::test::TempHome>();
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        fs::create_directories(s_home->ConfigHome());
        CProfile::OpenFile(s_home->ConfigHome() / "profile.sqlite");
    }
    static void TearDownTestSuite()
    {
        CProfile::Close();
        s_home.reset();
    }

    UpdateDownloadTest()
    {
        CTestServer::SOptions options;
        options.certFile = Certificates().Server().certFile;
        options.keyFile = Certificates().Server().keyFile;
        options.log = [this](const std::string& line) {
            const std::lock_guard guard(m_requestsLock);
            m_requests.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        RegisterAllEndpoints(*m_server);
        m_server->Start();

        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_programFolder = s_home->Root() / name;
        fs::create_directories(m_programFolder);
        WriteFileBytes(ProgramFile(), "ELF");
        m_outside = s_home->Root() / (name + "-outside");
        fs::create_directories(m_outside);
        CProfile::Instance().WriteString(L"Initialisierung", L"UpdateLevel", L"");
    }

    static const vel::test::TestCertificates& Certificates() { return vel::test::TestCertificates::Shared(); }

    // The URL directory as start-up makes it, moved to the test server by klurls.ini.
    SUpdateEnvironment Environment() const
    {
        const fs::path overrides = s_home->Root() / "klurls.ini";
        WriteFileBytes(overrides, "to_backend_base=" + m_server->BaseUrl() + "/\n");
        const CUrlDirectory directory(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());
        SUpdateEnvironment environment;
        environment.updateFolder = UpdateFolder();
        environment.programFile = ProgramFile();
        directory.BuildServerRootUrl(environment.serverRootUrl);
        directory.GetPath(URLID_AUTOUPDATE, environment.programPath, L"DE", L"LANG_GERMAN");
        environment.extraCaFile = Certificates().CaFile();
        return environment;
    }

    Json::Value LoginAnswer() const
    {
        Json::Value answer(Json::objectValue);
        answer["update"] = BuildUpdateAnnouncement(*m_server);
        return answer;
    }

    SUpdateOrder Order(const Json::Value& answer) const
    {
        const std::optional<SUpdateOrder> order =
            CUpdateDecision::Decide(answer, CUpdateDecision::LookAround(UpdateFolder(), KnownFolders::ProgramFolder()));
        EXPECT_TRUE(order.has_value());
        return order.value_or(SUpdateOrder());
    }

    // An order for single files only, each item "<address>#<folder>#<name>[#...]".
    static SUpdateOrder FilesOrder(const std::vector<std::string>& items)
    {
        std::string text = "0|12|0|NULL";
        for (const std::string& item : items)
            text += "|" + item;
        return {CString(Utf8ToWide(text)), std::nullopt};
    }

    std::string FileUrl(const std::string& name) const { return m_server->BaseUrl() + kFilesPath + name; }

    bool Run(const SUpdateOrder& order, SUpdateEnvironment environment)
    {
        SUpdateUi ui;
        ui.statusText = [this](const CString& text) { m_status.push_back(WideToUtf8(text.Std())); };
        ui.message = [this](const CString& text, EUpdateMessageIcon) { m_messages.push_back(text); };
        CUpdateDownload download(std::move(environment), ui);
        return download.Run(order, L"sid-4711");
    }
    bool Run(const SUpdateOrder& order) { return Run(order, Environment()); }

    fs::path UpdateFolder() const { return m_programFolder / "update"; }
    fs::path ProgramFile() const { return m_programFolder / "velmora"; }
    static CString StoredLevel() { return CProfile::Instance().GetString(L"Initialisierung", L"UpdateLevel", L""); }

    int RequestsFor(const std::string& path)
    {
        const std::lock_guard guard(m_requestsLock);
        int count = 0;
        for (const std::string& line : m_requests)
            count += line.find(" " + path) != std::string::npos ? 1 : 0;
        return count;
    }

    void ExpectNothingInstalled() const
    {
        EXPECT_FALSE(fs::exists(UpdateFolder() / "Velmain.ex"));
        EXPECT_FALSE(fs::exists(UpdateFolder() / "isOK.txt"));
        for (const fs::path& file : FilesBelow(UpdateFolder()))
            EXPECT_NE(file.extension(), ".part") << file;
    }

    static fs::path ApplicationLog() { return s_home->DataHome() / "Korvell" / "Velmora" / "Application.log"; }

    static inline std::unique_ptr<vel::test::TempHome> s_home;
    std::mutex m_requestsLock;
    std::vector<std::string> m_requests;
    std::unique_ptr<CTestServer> m_server;
    fs::path m_programFolder;
    fs::path m_outside;
    std::vector<std::string> m_status;
    std::vector<CString> m_messages;
};

TEST_F(UpdateDownloadTest, InstallsProgramAndFilesWhoseSizeAndChecksumMatch)
{
    ASSERT_TRUE(Run(Order(LoginAnswer())));

    const fs::path program = UpdateFolder() / "Velmain.ex";
    EXPECT_EQ(ReadFileBytes(program), ReadFixture(ServerDataFile("update/Velmain.ex")));
    struct stat info
    { };
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(ReadFileBytes(UpdateFolder() / "isOK.txt"),
        "Velmora Steuerdatei - Bitte nicht l\xF6schen!\r\n\r\nOrvado controlfile. Please don't deleted.");
    EXPECT_EQ(ReadFileBytes(UpdateFolder() / "daten" / "hinweis.txt"),
        ReadFixture(ServerDataFile("update/files/hinweis.txt")));
    EXPECT_EQ(ReadFileBytes(UpdateFolder() / "daten" / "laender" / "laender.xml"),
        ReadFixture(ServerDataFile("update/files/laender.xml")));

    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], LoadAppText(4109));
    EXPECT_EQ(StoredLevel(), CString(L"12"));
    ASSERT_FALSE(m_status.empty());
    EXPECT_NE(m_status.front().find("Update Download: "), std::string::npos);
    EXPECT_TRUE(std::any_of(m_status.begin(), m_status.end(),
        [](const std::string& line) { return line.find("(100% fertig)") != std::string::npos; }));
    EXPECT_EQ(m_status.back(), "");

    // The session id went to the server, but not into the log.
    EXPECT_EQ(RequestsFor(kProgramPath), 1);
    EXPECT_EQ(ReadFileBytes(ApplicationLog()).find("sid-4711"), std::string::npos);

    // The next login finds the control file and leaves the program alone.
    EXPECT_TRUE(CUpdateDecision::LookAround(UpdateFolder(), KnownFolders::ProgramFolder()).controlFileExists);

    // The access to the program, its folder and the target were logged in their places.
    const std::string log = ReadFileBytes(ApplicationLog());
    const std::size_t programLine = log.find("auf (" + ProgramFile().string() + ") erlaubt. Rechte: 0x0000019f.");
    ASSERT_NE(programLine, std::string::npos);
    const std::string ours = log.substr(programLine);
    const std::size_t folderLine = ours.find("auf (" + m_programFolder.string() + "/) erlaubt. Rechte: 0x0000019f.");
    const std::size_t downloadStart = ours.find("Download von neuer Velmora Version wird gestartet");
    const std::size_t targetLine = ours.find("[10] CCheckFileAccess: GetFileAttributes failed with 2: ");
    EXPECT_LT(folderLine, downloadStart);
    EXPECT_LT(downloadStart, targetLine);
    EXPECT_NE(targetLine, std::string::npos);
}

TEST_F(UpdateDownloadTest, RefusesAProgramThatDoesNotMatchItsAnnouncement)
{
    const Json::Value announced = LoginAnswer();
    const std::uint64_t size = announced["update"]["program_size"].asUInt64();
    struct Case
    {
        const char* name;
        Json::Value size;
        std::string sha256;
        bool truncatedAnswer;
    };
    std::string otherSha = announced["update"]["program_sha256"].asString();
    otherSha[10] = otherSha[10] == '0' ? '1' : '0';
    const std::vector<Case> cases = {
        {"other checksum", announced["update"]["program_size"], otherSha, false},
        {"announced smaller", static_cast<Json::UInt64>(size - 1), announced["update"]["program_sha256"].asString(),
            false},
        {"announced larger", static_cast<Json::UInt64>(size + 1), announced["update"]["program_sha256"].asString(),
            false},
        {"answer cut short", announced["update"]["program_size"], announced["update"]["program_sha256"].asString(),
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(UpdateFolder());
        m_messages.clear();
        Json::Value answer = announced;
        answer["update"]["program_size"] = c.size;
        answer["update"]["program_sha256"] = c.sha256;
        answer["update"]["download"] = true;  // the program alone
        if (c.truncatedAnswer)
            m_server->SetFault(kProgramPath, {.kind = EFaultKind::TruncatedBody});
        EXPECT_FALSE(Run(Order(answer)));
        m_server->ClearFaults();
        ExpectNothingInstalled();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].Std().starts_with(L"Fehler (INET_E_DOWNLOAD_FAILURE)"))
            << WideToUtf8(m_messages[0].Std());
    }
}

TEST_F(UpdateDownloadTest, ProgramAnnouncedWithoutChecksumIsNotFetched)
{
    Json::Value answer = LoginAnswer();
    answer["update"].removeMember("program_sha256");
    answer["update"]["download"] = true;
    EXPECT_FALSE(Run(Order(answer)));
    ExpectNothingInstalled();
    EXPECT_EQ(RequestsFor(kProgramPath), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].Std().starts_with(L"Fehler (INET_E_SECURITY_PROBLEM)"));
}

TEST_F(UpdateDownloadTest, TheErrorMessageShowsTheHotlineAsTheAgentReadsIt)
{
    Json::Value answer = LoginAnswer();
    answer["update"].removeMember("program_sha256");
    answer["update"]["download"] = true;
    struct Case
    {
        const char* name;
        const wchar_t* stored;  // the profile's "Hotline", URL-escaped as the login answer sends it
        const wchar_t* shown;
    };
    const std::vector<Case> cases = {
        {"the deployment's default", nullptr, L"Service-Hotline: +49 000 000000"},
        {"the server's", L"Service-Hotline:+%2B49+221+555+0100", L"Service-Hotline: +49 221 555 0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored != nullptr)
            CProfile::Instance().WriteString(L"", L"Hotline", c.stored);
        else
            CProfile::Instance().DeleteValue(L"", L"Hotline");
        m_messages.clear();
        EXPECT_FALSE(Run(Order(answer)));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].Std().ends_with(c.shown)) << WideToUtf8(m_messages[0].Std());
        EXPECT_EQ(m_messages[0].Find(L"%2B"), -1);
    }
    CProfile::Instance().DeleteValue(L"", L"Hotline");
}

TEST_F(UpdateDownloadTest, RefusesNamesThatLeaveTheUpdateFolder)
{
    const std::string url = FileUrl("hinweis.txt");
    const std::vector<std::string> items = {
        url + "#../" + m_outside.filename().string() + "#hinweis.txt",
        url + "#daten#../../" + m_outside.filename().string() + "/hinweis.txt",
        url + "#daten\\..\\..\\" + m_outside.filename().string() + "#hinweis.txt",
        url + "#" + m_outside.string() + "#hinweis.txt",
        url + "#link#hinweis.txt",  // "link" leads outside, see below
    };
    for (const std::string& item : items) {
        SCOPED_TRACE(item);
        fs::remove_all(UpdateFolder());
        fs::create_directories(UpdateFolder());
        fs::create_directory_symlink(m_outside, UpdateFolder() / "link");
        m_messages.clear();
        EXPECT_FALSE(Run(FilesOrder({item})));
        EXPECT_TRUE(fs::is_empty(m_outside));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], LoadAppText(4108));
        EXPECT_EQ(StoredLevel(), CString(L""));
    }
    EXPECT_EQ(RequestsFor(std::string(kFilesPath) + "hinweis.txt"), 0);
}

TEST_F(UpdateDownloadTest, ASingleFileNeverTakesTheNameOfTheProgramOrItsMarker)
{
    // The program is installed only after its size and checksum were checked; a single file in
    // the update folder's root with its name (or its marker's) would get round that check.
    const std::string url = FileUrl("hinweis.txt");
    for (const std::string& item :
        {url + "##Velmain.ex", url + "##velmain.EX", url + "#.#isOK.txt", url + "##Orvex.ex"}) {
        SCOPED_TRACE(item);
        fs::remove_all(UpdateFolder());
        fs::create_directories(UpdateFolder());
        m_messages.clear();
        EXPECT_FALSE(Run(FilesOrder({item})));
        EXPECT_TRUE(fs::is_empty(UpdateFolder()));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], LoadAppText(4108));
    }
    EXPECT_EQ(RequestsFor(std::string(kFilesPath) + "hinweis.txt"), 0);
}

TEST_F(UpdateDownloadTest, RefusesAddressesOutsideTheProgramsOwnHttpsServer)
{
    const std::string port = std::to_string(m_server->Port());
    const std::string file = std::string(kFilesPath) + "hinweis.txt";
    for (const std::string& address : {"https://localhost:" + port + file,  // the same server under another name
             "http://127.0.0.1:" + port + file, "https://jan:geheim@127.0.0.1:" + port + file,
             "https://127.0.0.1:1" + file, "ftp://127.0.0.1:" + port + file}) {
        SCOPED_TRACE(address);
        m_messages.clear();
        EXPECT_FALSE(Run(FilesOrder({address + "#daten#hinweis.txt"})));
        EXPECT_FALSE(fs::exists(UpdateFolder() / "daten" / "hinweis.txt"));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], LoadAppText(4108));
    }
    EXPECT_EQ(RequestsFor(file), 0);

    // A program address that klurls.ini moved to another host is refused the same way.
    SUpdateEnvironment environment = Environment();
    environment.programPath = CString(Utf8ToWide("https://localhost:" + port + kProgramPath));
    Json::Value answer = LoginAnswer();
    answer["update"]["download"] = true;
    m_messages.clear();
    EXPECT_FALSE(Run(Order(answer), environment));
    EXPECT_EQ(RequestsFor(kProgramPath), 0);
    ExpectNothingInstalled();
}

TEST_F(UpdateDownloadTest, OneFailedFileFailsTheWholeUpdate)
{
    const Json::Value announcement = BuildUpdateAnnouncement(*m_server);
    const CUpdateInfo announced(CString(Utf8ToWide("0|" + announcement["download"].asString())));
    const std::vector<SSingleFile> files = announced.SingleFiles();
    ASSERT_EQ(files.size(), 2u);
    // The failing file comes first, so a good last file must not cover it.
    const std::string missing = FileUrl("fehlt.txt") + "#daten#fehlt.txt";
    const std::string good = WideToUtf8(announced.Field(6).Std());
    EXPECT_FALSE(Run(FilesOrder({missing, good})));

    EXPECT_TRUE(fs::exists(UpdateFolder() / "daten" / "laender" / "laender.xml"));
    EXPECT_FALSE(fs::exists(UpdateFolder() / "daten" / "fehlt.txt"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], LoadAppText(4108));
    EXPECT_EQ(StoredLevel(), CString(L""));
    const std::string log = ReadFileBytes(ApplicationLog());
    EXPECT_NE(log.find("AutoUpdate[5] von " + FileUrl("fehlt.txt") + " nach daten/fehlt.txt Downloadfehler"),
        std::string::npos);

    // A single file whose announced checksum does not match fails it as well.
    m_messages.clear();
    std::string wrong = good;
    wrong[wrong.size() - 1] = wrong.back() == '0' ? '1' : '0';
    EXPECT_FALSE(Run(FilesOrder({wrong})));
    EXPECT_EQ(m_messages.at(0), LoadAppText(4108));
}

TEST_F(UpdateDownloadTest, AFailedFileLeavesNoFolderMadeForItBehind)
{
    const Json::Value announcement = BuildUpdateAnnouncement(*m_server);
    const CUpdateInfo announced(CString(Utf8ToWide("0|" + announcement["download"].asString())));
    // "<address>#<folder>#<name>#<size>#<sha256>" of a good file, moved to other folders.
    const std::string good = WideToUtf8(announced.Field(6).Std());
    const std::size_t folderStart = good.find('#') + 1;
    const std::size_t folderEnd = good.find('#', folderStart);
    std::string wrongChecksum = good.substr(0, folderStart) + "neu/pruef" + good.substr(folderEnd);
    wrongChecksum.back() = wrongChecksum.back() == '0' ? '1' : '0';
    fs::create_directories(UpdateFolder() / "alt");
    const std::vector<std::string> failing = {
        FileUrl("fehlt.txt") + "#neu/tief/tiefer#fehlt.txt",
        wrongChecksum,
        FileUrl("fehlt.txt") + "#alt/neu#fehlt.txt",
    };
    for (const std::string& item : failing) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(Run(FilesOrder({item})));
    }
    EXPECT_FALSE(fs::exists(UpdateFolder() / "neu"));
    EXPECT_FALSE(fs::exists(UpdateFolder() / "alt" / "neu"));
    EXPECT_TRUE(fs::is_directory(UpdateFolder() / "alt")) << "a folder that was there before stays";
}

}  // namespace
