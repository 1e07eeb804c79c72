/*
 * The tests fill a CAirports either from text through Parse or from the cache file, then ask it
 * for codes, names and selectors. A record is code, name and markets, with ";" between them and
 * "|" after it, and the list is kept sorted by code. Selectors walk that list by a prefix of code
 * or name, narrowed by a market if one is given. The cache tests write the file into a temporary
 * home that the whole program shares, so each one starts by removing what an earlier test left.
 */
#include "search/Airports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::ReadFixture;
using vel::test::ServerDataFile;
using vel::test::WriteFileBytes;

namespace {

// The application log's path is fixed at its first use, so the whole program shares one home.
vel::test::TempHome& SharedHome()
{
    // Built at the first call and kept until the program ends, so the log path fixed inside it
    // stays valid for later tests.
    static vel::test::TempHome home;
    return home;
}

// Keeps the order of the list, so comparing the result checks the sorting as well.
std::vector<std::wstring> Codes(const CAirports& airports)
{
    std::vector<std::wstring> codes;
    for (const CAirports::Airport& airport : airports.GetAirports()) {
        codes.push_back(airport.code.Std());
    }
    return codes;
}

// Steps a selector until it has no match left and returns the codes in the order it gave them. A
// template because the code and name selectors are both passed in, and a null pointer gives an
// empty result.
template <class Selector> std::vector<std::wstring> Drain(Selector* selector)
{
    std::vector<std::wstring> codes;
    for (; selector != nullptr && selector->IsMatch(); selector->Next()) {
        codes.push_back(selector->GetCode().Std());
    }
    return codes;
}

std::wstring FixtureAirports()
{
    return Utf8ToWide(ReadFixture(ServerDataFile("reference/airports.txt")));
}

TEST(AirportsParse, KeepsTheRecordsBeforeTheFirstBadOneSortedByCode)
{
    struct Case
    {
        std::wstring text;
        bool complete;
        std::vector<std::wstring> codes;
    };
    // Reading stops at the first bad record: what came before it stays, what follows is lost even
    // if it is well formed, and Parse answers false. In the last case the empty record after MUC
    // ends the reading, so FRA never gets in. Codes may be shorter than three characters, and the
    // "|" after the last record may be missing.
    const std::vector<Case> cases = {
        {L"", true, {}}, {L"FRA;Frankfurt;de", true, {L"FRA"}}, {L"FRA;Frankfurt;de|", true, {L"FRA"}},
        {L"fRA;Frankfurt;de|MUC;München;de", false, {}}, {L"FRAX;Frankfurt;de", false, {}},
        {L";Ohne Code;de", true, {L""}}, {L"MUC;München;de|AB;x;", false, {L"MUC"}},  // a tail of five characters
        {L"MUC;München;de|FRA;Frankfurt", false, {L"MUC"}},                           // the name lacks its ";"
        {L"MUC;München;de|FRA;Frankfurt;", true, {L"FRA", L"MUC"}},                   // empty markets
        {L"WAW;Warszawa;pl|GDN;Gdańsk;pl|CDG;Paris;fr,gb|AB;Ab;x", true, {L"AB", L"CDG", L"GDN", L"WAW"}},
        {L"MUC;München;de||FRA;Frankfurt;de", false, {L"MUC"}},  // an empty record is no record
    };
    for (const Case& test : cases) {
        CAirports airports;
        // Every case starts from a filled list, so OLD turning up in the result would show that
        // Parse added to the list instead of replacing it.
        airports.Parse(L"OLD;Alt;de");
        EXPECT_EQ(airports.Parse(test.text), test.complete) << test.text;
        EXPECT_EQ(Codes(airports), test.codes) << test.text;
    }
}

TEST(AirportsParse, KeepsNamesWholeAndLowerCasesMarkets)
{
    CAirports airports;
    // In the second record the ";" after FR is no separator any more: only the first two count,
    // and the rest up to "|" is the markets text. Lower-casing leaves commas and semicolons alone.
    ASSERT_TRUE(airports.Parse(L"LCJ;Łódź Władysław Reymont;PL,DE|NCE;Nice Côte d'Azur;FR;GB"));
    const auto& list = airports.GetAirports();
    // Stops the test here, as the lines below index into the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name.Std(), L"Łódź Władysław Reymont");
    EXPECT_EQ(list[0].markets.Std(), L"pl,de");
    EXPECT_EQ(list[1].name.Std(), L"Nice Côte d'Azur");
    EXPECT_EQ(list[1].markets.Std(), L"fr;gb") << "the markets run to the next |";
}

class AirportsLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Given out of order on purpose, so results in code order come from the sorting. PMI has
        // three markets and PAR an upper-case one, for the filter cases.
        ASSERT_TRUE(
            airports.Parse(L"PMI;Palma;de,pl,fr|PAD;Paderborn;de|PAR;Paris alle;FR|PAB;Pabianice;pl|MUC;München;de|"
                           L"PA;Pa;gb|PBC;Puebla;mx|WAW;Warszawa;pl|"));
    }
    CAirports airports;
};

TEST_F(AirportsLookup, CodesAreFoundExactlyAndByCase)
{
    struct Case
    {
        const wchar_t* code;
        bool known;
        const wchar_t* name;
    };
    // A shorter or longer text is no match: P does not find PA, and PADX does not find PAD. Case
    // counts here, unlike in the selectors.
    const std::vector<Case> cases = {
        {L"MUC", true, L"München"},
        {L"muc", false, L""},
        {L"PA", true, L"Pa"},
        {L"P", false, L""},
        {L"PADX", false, L""},
        {L"", false, L""},
        {L"ZZZ", false, L""},
        {L"WAW", true, L"Warszawa"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(airports.IsAirportCode(test.code), test.known) << test.code;
        // A failed lookup has to clear the caller's string and not leave the old name standing.
        CString name = L"stale";
        EXPECT_EQ(airports.GetAirportName(test.code, name), test.known) << test.code;
        EXPECT_EQ(name.Std(), test.name) << test.code;
    }
}

TEST_F(AirportsLookup, CodeSelectorListsTheCodesBeginningWithTheNeedle)
{
    struct Case
    {
        const wchar_t* needle;
        const wchar_t* filter;
        std::vector<std::wstring> codes;
    };
    // Needle and filter both ignore case. The filter matches one entry of the markets: P with de
    // gives PAD and also PMI, whose markets are de, pl and fr, but not PAB, which has pl alone.
    const std::vector<Case> cases = {
        {L"pa", L"", {L"PA", L"PAB", L"PAD", L"PAR"}},
        {L"P", L"", {L"PA", L"PAB", L"PAD", L"PAR", L"PBC", L"PMI"}},
        {L"PAD", L"", {L"PAD"}},
        {L"PADX", L"", {}},
        {L"", L"", {}},
        {L"Q", L"", {}},
        {L"pa", L"PL", {L"PAB"}},
        {L"P", L"de", {L"PAD", L"PMI"}},
        {L"P", L"fr", {L"PAR", L"PMI"}},
        {L"M", L"pl", {}},  // MUC is no airport of that market
        {L"W", L"pl", {L"WAW"}},
    };
    for (const Case& test : cases) {
        const auto selector = airports.CreateIataCodeSelector(test.needle, test.filter);
        // Even a needle that finds nothing yields a selector; its end shows in IsMatch, not in a
        // null pointer.
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(Drain(selector.get()), test.codes) << test.needle << " / " << test.filter;
        selector->Next();  // harmless at the end
        EXPECT_FALSE(selector->IsMatch());
    }
}

TEST_F(AirportsLookup, NameSelectorFindsNamePrefixesInAnyCaseInCodeOrder)
{
    struct Case
    {
        const wchar_t* needle;
        const wchar_t* filter;
        std::vector<std::wstring> codes;
    };
    // Palma comes last although its name sorts before Paris, because the order is that of the
    // codes and its code is PMI. With pl only Pabianice and Palma remain. A needle longer than the
    // name does not match, and the Ü is compared without regard to case too.
    const std::vector<Case> cases = {
        {L"pa", L"", {L"PA", L"PAB", L"PAD", L"PAR", L"PMI"}},
        {L"PA", L"pl", {L"PAB", L"PMI"}},
        {L"MÜN", L"", {L"MUC"}},
        {L"Paris alle und mehr", L"", {}},
        {L"", L"", {}},
    };
    for (const Case& test : cases) {
        const auto selector = airports.CreateAirportNameSelector(test.needle, test.filter);
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(Drain(selector.get()), test.codes) << test.needle;
    }
}

TEST_F(AirportsLookup, ASelectorOutlivingAReplacedListNeverReadsPastIt)
{
    const auto selector = airports.CreateAirportNameSelector(L"w", L"");
    ASSERT_TRUE(selector->IsMatch());
    // The selector stood on WAW; now the list has no entries, so a position remembered from before
    // must be checked against the present size.
    airports.Parse(L"");
    EXPECT_FALSE(selector->IsMatch());
    EXPECT_TRUE(selector->GetName().IsEmpty());
}

class AirportsCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first, so that the init folder asked for below lies in the temporary home.
        SharedHome();
        CString folder;
        ASSERT_TRUE(CAppPaths::GetInitFolder(folder, true));
        initFolder = WideToUtf8(folder.Std());
        // Clears a file or a directory and accepts that nothing is there; the read error test
        // leaves a directory under this name.
        fs::remove_all(CacheFile());
    }

    fs::path CacheFile() const { return initFolder / "dlc.init"; }

    void WriteCache(const std::wstring& text) const
    {
        // Writes UTF-16 with the low byte first: ń, U+0144, becomes 44 01. No byte order mark is
        // added, so a test that wants one puts U+FEFF at the start of its text.
        std::u16string units = WideToUtf16(text);
        std::string bytes;
        for (const char16_t unit : units) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        WriteFileBytes(CacheFile(), bytes);
    }

    fs::path initFolder;
};

TEST_F(AirportsCache, FirstCodeTestBeforeAnyLoginReadsTheCacheFile)
{
    WriteCache(L"\uFEFFGDN;Gdańsk;pl|KRK;Kraków;pl|\nMUC;München;de|");
    CAirports airports;
    // Nothing was parsed or loaded before; asking an empty list for a code is what reads the file.
    EXPECT_TRUE(airports.IsAirportCode(L"KRK"));
    // MUC stands after the line break and is left out, although its record is well formed.
    EXPECT_EQ(Codes(airports), (std::vector<std::wstring>{L"GDN", L"KRK"})) << "only the first line counts";
    CString name;
    EXPECT_TRUE(airports.GetAirportName(L"GDN", name));
    EXPECT_EQ(name.Std(), L"Gdańsk");
}

TEST_F(AirportsCache, FileWithoutByteOrderMarkIsReadAsWell)
{
    WriteCache(L"NCE;Nice Côte d'Azur;fr");
    CAirports airports;
    EXPECT_TRUE(airports.IsAirportCode(L"NCE"));
}

TEST_F(AirportsCache, FilledListIsNotReplacedByTheCache)
{
    WriteCache(L"\uFEFFGDN;Gdańsk;pl");
    CAirports airports;
    // The list is no longer empty, so asking for an unknown code does not turn to the cache, which
    // does hold GDN.
    airports.Parse(L"MUC;München;de");
    EXPECT_FALSE(airports.IsAirportCode(L"GDN"));
}

TEST_F(AirportsCache, MissingCacheLeavesTheListEmpty)
{
    CAirports airports;
    // A missing file is a normal state and counts as success, unlike one that cannot be read.
    EXPECT_TRUE(airports.LoadCache());
    EXPECT_FALSE(airports.IsAirportCode(L"MUC"));
    EXPECT_TRUE(airports.GetAirports().empty());
}

TEST_F(AirportsCache, ReadErrorIsLoggedWithItsCauseAndAnswersFalse)
{
    fs::create_directories(CacheFile());  // opens, but cannot be read
    CAirports airports;
    const wchar_t* logPath = CAppPaths::GetInstance().GetLogPath();
    ASSERT_NE(logPath, nullptr);
    // The log is shared with the other tests, so the search below starts at its present end and
    // finds only what this load writes.
    const std::size_t before = ReadFileBytes(WideToUtf8(logPath)).size();
    EXPECT_FALSE(airports.LoadCache());
    // The lookup on the still empty list meets the same unreadable file and must simply answer no.
    EXPECT_FALSE(airports.IsAirportCode(L"MUC"));
    EXPECT_NE(ReadFileBytes(WideToUtf8(logPath)).find("The file could not be accessed.", before), std::string::npos);
}

TEST(AirportsFixture, ReferenceSectionParsesWholeAndSorted)
{
    CAirports airports;
    ASSERT_TRUE(airports.Parse(FixtureAirports()));
    const auto& list = airports.GetAirports();
    ASSERT_EQ(list.size(), 200u);
    EXPECT_TRUE(std::is_sorted(
        list.begin(), list.end(), [](const auto& left, const auto& right) { return left.code < right.code; }));
    for (const auto& airport : list) {
        // Lower-casing works on a copy; if it changes nothing, the markets were stored in lower
        // case already.
        EXPECT_EQ(CString(airport.markets).MakeLower().Std(), airport.markets.Std());
    }
    CString name;
    ASSERT_TRUE(airports.GetAirportName(L"LCJ", name));
    EXPECT_EQ(name.Std(), L"Łódź");
    ASSERT_TRUE(airports.GetAirportName(L"PTP", name));
    EXPECT_EQ(name.Std(), L"Pointe-à-Pitre");

    // Both arguments are in the other case than the stored data, so this also checks that case is
    // ignored on real records.
    const auto polish = airports.CreateIataCodeSelector(L"k", L"PL");
    const std::vector<std::wstring> codes = Drain(polish.get());
    // Looks for single codes instead of the whole result, so the test does not depend on how many
    // Polish airports with K the fixture has.
    EXPECT_NE(std::find(codes.begin(), codes.end(), L"KRK"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), L"KTW"), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), L"KEF"), codes.end()) << "Reykjavík is no Polish airport";

    // Ł and Ó lie outside ASCII, so a comparison that folds only A to Z would find nothing.
    const auto byName = airports.CreateAirportNameSelector(L"ŁÓD", L"");
    EXPECT_EQ(Drain(byName.get()), std::vector<std::wstring>{L"LCJ"});
}

}  // namespace
