// The login-time reference data end to end: the client asks the test server for the inventory
// with its stored versions, over the real HTTP client, and applies the answer.
#include "application/OfferViewApp.h"

#include "platform/MessageRouter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/AppNotices.h"
#include "common/LoginDataCache.h"
#include "application/LoginFollowUps.h"
#include "common/ReferenceDataText.h"
#include "common/StructSection.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "server/InventoryEndpoints.h"
#include "server/TestServer.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::ReadJsonFixture;
using vel::test::TestDataFile;
using vel::test::WriteFileBytes;

namespace {

// LoggedInApp writes this value over the second entry of the fixture's features before the answer
// is parsed, so each application object of these tests logs in with it.
constexpr DWORD kImageClipFeature = 0x2;

// Stands in for a real tag store: it keeps a copy of each update in order of arrival and applies
// nothing. A test reads from the size of updates how often the answer reached the store, and from
// its entries what arrived.
class RecordingTagStore : public ILoginTagStore
{
public:
    explicit RecordingTagStore(std::string name)
        : m_name(std::move(name))
    { }
    std::string GetName() const override { return m_name; }
    // Reports success for whatever it gets, so an empty updates list means the store was not
    // called, not that it refused the data.
    bool ApplyServerUpdate(const Json::Value& update, std::wstring& log) override
    {
        updates.push_back(update);
        log += L"Tag (" + Utf8ToWide(m_name) + L") Settings: applied\n";
        return true;
    }
    std::vector<Json::Value> updates;

private:
    std::string m_name;
};

// The counterpart for the commented hotels: it notes what is passed on and leaves the log text
// untouched.
class RecordingComments : public ILoginCommentedHotels
{
public:
    void ApplyCommentedHotels(const Json::Value& commentedHotels, std::wstring&) override
    {
        received.push_back(commentedHotels);
    }
    std::vector<Json::Value> received;
};

class HandelStructsTest : public ::testing::Test
{
protected:
    // The order matters: the profile must be open before an application reads versions from it,
    // the endpoints are registered before the server starts, and the override file needs the
    // running server's base URL. The directory comes last because it is given the path of that
    // file.
    void SetUp() override
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_inventory = RegisterInventoryEndpoints(m_server);
        m_server.Start();
        const fs::path overrides = m_home.Root() / "klurls.ini";
        WriteFileBytes(overrides, "to_backend_base=" + m_server.BaseUrl() + "/\n");
        m_directory.emplace(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());
    }
    // Runs before the members are destroyed, so the profile database is closed while the temporary
    // home still exists.
    void TearDown() override { CProfile::Close(); }

    // A fresh application object after a login of the fixture's agent, wired to fake tag stores.
    std::unique_ptr<COfferViewApp> LoggedInApp()
    {
        // The profile and the init folder belong to the test, not to this object. A second call
        // within one test therefore acts like a later program start, which finds the versions and
        // cache files the first one left.
        auto app = std::make_unique<COfferViewApp>();
        app->SetTagStores(&m_hotelTags, &m_agencyTags, &m_comments);
        app->SetUpConnection(*m_directory, m_connection);
        Json::Value answer = ReadJsonFixture(TestDataFile("login/complete.json"));
        answer["features"][1] = kImageClipFeature;
        CSessionContext session;
        session.ParseLoginJson(answer);
        // The session is parsed from the same changed answer that is applied here, so both carry
        // the replaced feature entry.
        app->ApplyLoginData(answer, session);
        return app;
    }

    // The inventory query of the login: every section with its stored version.
    std::wstring FetchInventory(const COfferViewApp& app)
    {
        CString path;
        m_directory->GetPath(URLID_API_INVENTORY, path, app.Agent().m_strCountry, app.Program().m_strLanguage);
        path += L"?SID=" + app.Agent().SessionId();
        for (const STRUCT_SECTION& section : StructSections::Table()) {
            const CString key = StructSections::FormatKey(section, app.Agent().m_strAgencyName);
            // A section without a stored version is asked for with the text NULL, so on a first
            // login each section's parameter has that value. The key is built with the agency
            // name, so it has to be the same agency for a version to be found again.
            const CString version = CProfile::Instance().GetString(StructSections::ProfileSection, key, L"NULL");
            path.AppendFormat(L"&%s=%s", section.queryParameter, version);
        }
        m_connection.SetRequestPath(path.Std());
        std::wstring answer;
        // The gtest ASSERT macros return without a value and so can't be used in a function that
        // returns a string. After a failed exchange the test goes on with whatever the answer
        // holds, and the caller's check of HandelStructs has to stop it.
        EXPECT_TRUE(m_connection.Connect());
        EXPECT_TRUE(m_connection.SendHttpRequest(L"GET", L"")) << m_connection.GetLastErrorText();
        m_connection.ReadResponse(answer);
        m_connection.CloseHandles();
        return answer;
    }

    // Uses kind as an index, so it relies on the table being ordered by kind. The default is an
    // empty text here, unlike the NULL in FetchInventory, so that a version never stored can be
    // told from one stored as NULL.
    CString StoredVersion(const COfferViewApp& app, int kind) const
    {
        const STRUCT_SECTION& section = StructSections::Table()[kind];
        return CProfile::Instance().GetString(
            StructSections::ProfileSection, StructSections::FormatKey(section, app.Agent().m_strAgencyName), L"");
    }

    fs::path InitFolder() const { return m_home.DataHome() / "Korvell" / "Velmora" / "init"; }

    // The expected values are those of the server's unchanged test data, so this fits only tests
    // that have not replaced a section. It holds whether the data came over the network or from
    // the cache files.
    static void ExpectEverySectionApplied(const COfferViewApp& app)
    {
        EXPECT_FALSE(app.ReferenceData().m_vaModel.IsEmpty());
        EXPECT_EQ(app.ReferenceData().m_airports.GetAirports().size(), 200u);
        CString name;
        EXPECT_TRUE(app.GetAirportName(L"LCJ", name));
        EXPECT_EQ(name, CString(L"Łódź")) << "names are kept whole, not cut to 8 bits";
        EXPECT_EQ(CProfile::Instance().GetString(L"Initialisierung", L"OWBlackList"),
            CString(L"AABT5;PMI;FUE|BK2;WAW|CQ;QDL|HY;TFS"));
        // Stops this helper before the entries are indexed below; an ASSERT in a helper ends the
        // helper, not the calling test.
        ASSERT_EQ(app.ReferenceData().m_hotelSuggestions.size(), 3u);
        EXPECT_EQ(app.ReferenceData().m_hotelSuggestions[0].name, CString(L"Hotel Złota Plaża"));
        EXPECT_EQ(app.ReferenceData().m_hotelSuggestions[1].groups[0].text1, CString(L"Nice"));
        EXPECT_EQ(app.ReferenceData().m_vaColors.size(), 6u) << "the short colour is skipped";
        EXPECT_EQ(app.GetVaColor(L"AABT5"), RGB(255, 128, 0));
        EXPECT_EQ(app.GetGiataImageClipId(L"1002"), 552);
        EXPECT_EQ(app.FindToepfeValue(10, 654), L'B');
        EXPECT_EQ(app.ReferenceData().m_toepfe.size(), 5u);
        EXPECT_NE(app.ReferenceData().m_irisFlags.GetIrisExportMask(L"CQ"), 0u);
        EXPECT_EQ(app.ReferenceData().m_strBauesp, CString(L"AABT5;652;2024-01-01|CQ;655;2024-06-30"));
    }

    // Checks what comes from the keyed lines of the answer and not from the versioned sections, so
    // tests that replace or damage a section can still use it to show that the rest of the answer
    // was handled.
    static void ExpectKeyedLinesApplied(const COfferViewApp& app)
    {
        EXPECT_EQ(app.Agent().m_strCid, CString(L"KVL-ZŁ-4711"));
        // The list keeps the comma behind the hotel even when it is the only one.
        EXPECT_EQ(app.GetHotelsWithColor(3), CString(L"1002,"));
        EXPECT_GT(app.ReferenceData().m_travelTypeTooltips.GetCount(), 0u);
        EXPECT_TRUE(app.IsInPaginarList(L"BK2", 651));
        EXPECT_FALSE(app.IsInPaginarList(L"AABT5-X", 651));
        EXPECT_NE(app.Switches().m_dwSwitches2 & 0x40u, 0u) << "the agency's operator sets were taken";
    }

    // Declared first, so the home is set up before the other members and removed after them.
    vel::test::TempHome m_home;
    CTestServer m_server;
    std::shared_ptr<CInventoryData> m_inventory;
    // Optional because the directory can only be built in SetUp, once the server runs and the
    // override file is written.
    std::optional<CUrlDirectory> m_directory;
    CSslConnection m_connection;
    RecordingTagStore m_hotelTags{"hoteltags"};
    RecordingTagStore m_agencyTags{"agencytags"};
    RecordingComments m_comments;
};

TEST_F(HandelStructsTest, FirstLoginLoadsEverySectionAndCachesIt)
{
    auto app = LoggedInApp();
    CMessageRouter::Global().PumpPending();
    ASSERT_TRUE(app->HandelStructs(FetchInventory(*app)));
    ExpectEverySectionApplied(*app);
    ExpectKeyedLinesApplied(*app);
    EXPECT_EQ(app->ReferenceData().m_airports.GetAirports().size(), 200u);

    ASSERT_EQ(m_hotelTags.updates.size(), 1u);
    EXPECT_EQ(m_hotelTags.updates[0]["tags"]["data"][0]["text"].asString(), "Łódź – polecane");
    ASSERT_EQ(m_agencyTags.updates.size(), 1u);
    ASSERT_EQ(m_comments.received.size(), 1u);
    EXPECT_EQ(m_comments.received[0]["hotels"][0][0].asInt(), 1001);

    for (const STRUCT_SECTION& section : StructSections::Table()) {
        SCOPED_TRACE(section.kind);
        // An always sent section keeps NULL as its version, so the next query asks for it as if it
        // had never been loaded. The others store the server's version, which lets the server
        // leave their data out next time.
        const bool alwaysSent = StructSections::IsAlwaysSent(section.kind);
        EXPECT_EQ(StoredVersion(*app, section.kind),
            alwaysSent ? CString(L"NULL") : CString(Utf8ToWide(m_inventory->Version(section.kind))));
        // The comparison is with a filled optional, so a file that can't be decoded fails here as
        // well as one with other content.
        EXPECT_EQ(CLoginDataCache::Decode(ReadFileBytes(InitFolder() / WideToUtf8(section.fileName))),
            std::optional<std::wstring>(Utf8ToWide(m_inventory->Data(section.kind))));
    }
}

TEST_F(HandelStructsTest, UnchangedVersionsAreReadFromTheCacheFiles)
{
    {
        // The inner scope ends the first application before the second one starts, so the second
        // can only get the data from the profile, the cache files and its own answer.
        auto first = LoggedInApp();
        ASSERT_TRUE(first->HandelStructs(FetchInventory(*first)));
    }
    auto second = LoggedInApp();
    const std::wstring answer = FetchInventory(*second);
    const CReferenceDataText text(answer);
    for (int kind = 0; kind < CInventoryData::kSectionCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(text.Line(2 * kind + 1).empty(), !StructSections::IsAlwaysSent(kind))
            << "only the sections without a kept version travel again";
    }
    ASSERT_TRUE(second->HandelStructs(answer));
    ExpectEverySectionApplied(*second);
    ExpectKeyedLinesApplied(*second);
}

TEST_F(HandelStructsTest, ChangedVersionReplacesOnlyItsSection)
{
    auto first = LoggedInApp();
    ASSERT_TRUE(first->HandelStructs(FetchInventory(*first)));
    // Inodes show which cache files were written again: an untouched file keeps its number. The
    // check below relies on a changed cache being put in place as a new file; writing into the old
    // file would keep the inode.
    std::map<std::string, ino_t> inodes;
    for (const auto& entry : fs::directory_iterator(InitFolder())) {
        struct stat info
        { };
        ::stat(entry.path().c_str(), &info);
        inodes[entry.path().filename().string()] = info.st_ino;
    }

    // From here on the server's version of the colours differs from the stored one, so their data
    // is sent again while the other versioned sections come without data.
    m_inventory->SetSection(StructSections::VaColors, "XYZ;00FF00|ŁÓD;0000FF");
    auto second = LoggedInApp();
    ASSERT_TRUE(second->HandelStructs(FetchInventory(*second)));
    ASSERT_EQ(second->ReferenceData().m_vaColors.size(), 2u);
    // The six hex digits are read as red, green, blue: 0000FF gives 0, 0, 255.
    EXPECT_EQ(second->GetVaColor(L"ŁÓD"), RGB(0, 0, 255));
    EXPECT_EQ(StoredVersion(*second, StructSections::VaColors),
        CString(Utf8ToWide(m_inventory->Version(StructSections::VaColors))));
    ExpectKeyedLinesApplied(*second);
    EXPECT_EQ(second->ReferenceData().m_hotelSuggestions.size(), 3u);

    for (const STRUCT_SECTION& section : StructSections::Table()) {
        SCOPED_TRACE(section.kind);
        struct stat info
        { };
        ::stat((InitFolder() / WideToUtf8(section.fileName)).c_str(), &info);
        // The stat structure starts zeroed, so a cache file that has vanished leaves inode 0,
        // differs from the noted number and counts as rewritten.
        const bool rewritten = info.st_ino != inodes[WideToUtf8(section.fileName)];
        // The always sent sections bring data with each login, so their files are replaced
        // although nothing changed on the server.
        EXPECT_EQ(rewritten, section.kind == StructSections::VaColors || StructSections::IsAlwaysSent(section.kind));
    }
}

TEST_F(HandelStructsTest, RefusedTourOperatorSectionFailsBeforeAnythingElse)
{
    // Three ways to be refused: no XML at all, elements without an XML declaration, and a
    // declaration with an empty root element.
    for (const char* data : {"kein XML", "<tourOperatorData><filterString>TUI,1,1,1</filterString></tourOperatorData>",
             "<?xml?><tourOperatorData/>"}) {
        SCOPED_TRACE(data);
        m_inventory->SetSection(StructSections::VaXml, data);
        auto app = LoggedInApp();
        // A marker value: a handled answer would replace it with the customer data of the keyed
        // lines, so finding it unchanged shows that HandelStructs gave up before reading them.
        app->MutableAgent().m_strCid = L"vorher";
        EXPECT_FALSE(app->HandelStructs(FetchInventory(*app)));
        EXPECT_TRUE(app->ReferenceData().m_airports.GetAirports().empty()) << "the sections after it are not handled";
        EXPECT_EQ(app->Agent().m_strCid, CString(L"vorher")) << "no keyed line is read";
    }
}

TEST_F(HandelStructsTest, MalformedOtherSectionsAreSkippedAndTheLoginGoesOn)
{
    // The two lists treat a bad record differently. The airports stop at the first one, so LCJ
    // stays and WAW after it is lost; the colours drop only the bad records, so DEF is still taken
    // after the short ABC and the empty one.
    m_inventory->SetSection(StructSections::Airports, "LCJ;Łódź;pl|kaputt|WAW;Warszawa;pl");
    m_inventory->SetSection(StructSections::VaColors, "ABC;FF80|;;;|DEF;00FF00");
    // The JSON is cut off in the middle, so the hotel tag store must not be called at all, while
    // the other keyed lines are still applied.
    m_inventory->SetKeyedLine("hoteltags=", "{\"hoteltags\": [1,");
    auto app = LoggedInApp();
    ASSERT_TRUE(app->HandelStructs(FetchInventory(*app)));
    EXPECT_EQ(app->ReferenceData().m_airports.GetAirports().size(), 1u) << "the records before the bad one stay";
    ASSERT_EQ(app->ReferenceData().m_vaColors.size(), 1u);
    EXPECT_EQ(app->ReferenceData().m_vaColors[0].code, CString(L"DEF"));
    EXPECT_TRUE(m_hotelTags.updates.empty());
    ExpectKeyedLinesApplied(*app);
}

TEST_F(HandelStructsTest, DamagedCacheIsDroppedAndFetchedAgain)
{
    {
        auto first = LoggedInApp();
        ASSERT_TRUE(first->HandelStructs(FetchInventory(*first)));
    }
    const fs::path airports = InitFolder() / "dlc.init";
    const std::string bytes = ReadFileBytes(airports);
    // Half of the file, rounded down to an even length: from 1002 bytes 501 would remain, and
    // clearing the lowest bit makes it 500. The UTF-16 units stay whole, so the damage must be
    // noticed by something other than an odd byte count.
    WriteFileBytes(airports, bytes.substr(0, (bytes.size() / 2) & ~std::size_t{1}));

    auto second = LoggedInApp();
    // The stored version still matches, so the server sends no airports and the cache is the only
    // source. The login succeeds with an empty list, and resetting the version to NULL is what
    // makes the third login fetch the data again.
    ASSERT_TRUE(second->HandelStructs(FetchInventory(*second)));
    EXPECT_TRUE(second->ReferenceData().m_airports.GetAirports().empty()) << "half a cache is never used";
    EXPECT_EQ(StoredVersion(*second, StructSections::Airports), CString(L"NULL"));
    EXPECT_FALSE(fs::exists(airports));

    auto third = LoggedInApp();
    ASSERT_TRUE(third->HandelStructs(FetchInventory(*third)));
    EXPECT_EQ(third->ReferenceData().m_airports.GetAirports().size(), 200u);
}

TEST_F(HandelStructsTest, AnAnswerOfAnotherFormKeepsEveryCacheAndVersion)
{
    auto first = LoggedInApp();
    const std::wstring good = FetchInventory(*first);
    ASSERT_TRUE(first->HandelStructs(good));
    // The file contents and versions after a good login are the state that each refused answer
    // below must leave as it is.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(InitFolder()))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    std::vector<CString> versions;
    for (int kind = 0; kind < CInventoryData::kSectionCount; ++kind)
        versions.push_back(StoredVersion(*first, kind));

    const std::wstring cases[] = {
        L"injected fault\n",  // the body of an error status
        L"ERROR:0001",
        L"<html>\n<head><title>502 Bad Gateway</title></head>\n<body>Bad Gateway</body>\n</html>\n",
        good.substr(0, good.find(L'\n', good.find(L'\n') + 1)),  // cut after the first section
        L"A1\nx\nB2\ny\n<b>Fehler</b>\nz" + std::wstring(20, L'\n'),
    };
    for (const std::wstring& answer : cases) {
        SCOPED_TRACE(WideToUtf8(answer.substr(0, 40)));
        // A new application for each case, so the empty airport list shows that a refused answer
        // does not even load the intact cache.
        auto app = LoggedInApp();
        EXPECT_FALSE(app->HandelStructs(answer));
        EXPECT_TRUE(app->ReferenceData().m_airports.GetAirports().empty());
        for (int kind = 0; kind < CInventoryData::kSectionCount; ++kind)
            EXPECT_EQ(StoredVersion(*app, kind), versions[kind]) << kind;
        for (const auto& [name, bytes] : files)
            EXPECT_EQ(ReadFileBytes(InitFolder() / name), bytes) << name;
    }
}

TEST_F(HandelStructsTest, TheTripPageListsComeUnderEitherKey)
{
    for (const char* key : {"zp2lists=", "tp2lists="}) {
        SCOPED_TRACE(key);
        // Port 651 is on the whitelist and only XYZ on the blacklist: BK2 with 651 passes, XYZ
        // with 651 fails on the operator, and BK2 with 654 fails on the port.
        m_inventory->SetKeyedLine(key, R"({"PortWhitelist":[651],"TouroperatorBlacklist":["XYZ"]})");
        auto app = LoggedInApp();
        const std::wstring answer = FetchInventory(*app);
        // Makes sure the key under test really is in the answer before anything is concluded from
        // the result.
        ASSERT_NE(answer.find(Utf8ToWide(key)), std::wstring::npos);
        ASSERT_TRUE(app->HandelStructs(answer));
        EXPECT_TRUE(app->IsInPaginarList(L"BK2", 651));
        EXPECT_FALSE(app->IsInPaginarList(L"XYZ", 651));
        EXPECT_FALSE(app->IsInPaginarList(L"BK2", 654));
    }
}

TEST_F(HandelStructsTest, WithoutAnInitFolderTheAnswerIsUsedAsItCame)
{
    // The parent folder is created but a plain file takes the place of the init folder, so the
    // folder can't be made and no cache file can be written.
    fs::create_directories(m_home.DataHome() / "Korvell" / "Velmora");
    WriteFileBytes(InitFolder(), "a file where the folder should be");
    auto app = LoggedInApp();
    ASSERT_TRUE(app->HandelStructs(FetchInventory(*app)));
    ExpectEverySectionApplied(*app);
    // Without a cache file no version may be kept. Otherwise the next login would name a version
    // the client can't load, and the server would leave the data out.
    EXPECT_EQ(StoredVersion(*app, StructSections::Airports), CString(L""));
}

}  // namespace
