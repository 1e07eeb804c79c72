/*
 * Checks a settings store that keeps typed values under backslash-separated section paths in an
 * SQLite file. One group of tests works on a profile object of its own in a temporary home;
 * another goes through the process-wide profile, which Open, OpenFile and OpenInMemory set,
 * Instance returns and Close drops. Damage is done to the file directly, and Opening then tells
 * what became of it. Refused writes are provoked with SQL triggers and collected through a static
 * handler that has to be removed again. At the end two child processes write to one file at the
 * same time.
 */
#include "platform/Profile.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/TempHome.h"
#include "support/TestChildMode.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::TempHome;

namespace {

// Converts to standard strings, whose comparison is exact, so a name that comes back in another
// spelling or order makes a test fail.
std::vector<std::wstring> Texts(const std::vector<CString>& names)
{
    std::vector<std::wstring> texts;
    for (const CString& name : names)
        texts.push_back(name.Std());
    return texts;
}

// The home is declared before the profile, because the profile's initialiser calls File(), which
// needs it. In reverse, the profile is closed before the home goes.
class ProfileTest : public testing::Test
{
protected:
    fs::path File() const { return home.Root() / "profile.sqlite"; }

    TempHome home;
    CProfile profile{File()};
};

TEST_F(ProfileTest, ValuesReadBackWithTheTypeTheyWereWrittenWith)
{
    // Zero bytes in the middle would reveal a blob that is handled like text and cut at the first
    // NUL.
    const std::vector<BYTE> rect = {1, 0, 0, 0, 2, 0, 0, 0, 0x2C, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(profile.WriteString(L"Initialisierung", L"Sprache", L"LANG_GERMAN"));
    ASSERT_TRUE(profile.WriteInt(L"USERS\\jan", L"RSystemeUser", -1));
    // With its top bit set this pattern is a negative int. Casting it back to DWORD below shows
    // that all 32 bits survive the store.
    ASSERT_TRUE(profile.WriteInt(L"USERS\\jan", L"GGCBit", static_cast<int>(0x80000001u)));
    ASSERT_TRUE(profile.WriteBinary(L"UI\\popup", L"HotelInfo", rect));
    // An empty section path means the top level. The value also contains a line break, which must
    // come back unchanged.
    ASSERT_TRUE(profile.WriteString(L"", L"Hotline", L"0049 123 / Mo-Fr\r\nhilfe@example.test"));
    // Contains letters outside ASCII and a character beyond the 16-bit range, which takes four
    // bytes in UTF-8.
    ASSERT_TRUE(profile.WriteString(L"LOGIN", L"Name", L"Jürgen Ünal 𝄞"));

    EXPECT_EQ(profile.GetString(L"Initialisierung", L"Sprache").Std(), L"LANG_GERMAN");
    EXPECT_EQ(profile.GetInt(L"USERS\\jan", L"RSystemeUser", 7), -1);
    EXPECT_EQ(static_cast<DWORD>(profile.GetInt(L"USERS\\jan", L"GGCBit", -1)), 0x80000001u);
    EXPECT_EQ(profile.GetBinary(L"UI\\popup", L"HotelInfo"), rect);
    EXPECT_EQ(profile.GetString(L"", L"Hotline").Std(), L"0049 123 / Mo-Fr\r\nhilfe@example.test");
    EXPECT_EQ(profile.GetString(L"LOGIN", L"Name").Std(), L"Jürgen Ünal 𝄞");
}

TEST_F(ProfileTest, MissingValuesGiveTheDefault)
{
    // This makes the section exist, so the first lookup below fails for want of the value and the
    // second for want of the whole section.
    profile.WriteString(L"UI", L"ZF", L"PMI");
    EXPECT_EQ(profile.GetString(L"UI", L"DATE_HIN", L"none").Std(), L"none");
    EXPECT_EQ(profile.GetString(L"Initialisierung", L"Struct_DLC", L"NULL").Std(), L"NULL");
    EXPECT_EQ(profile.GetInt(L"UI", L"RA", 4), 4);
    // The value exists but is text, and reading text as bytes counts as absent.
    EXPECT_FALSE(profile.GetBinary(L"UI", L"ZF").has_value());
    EXPECT_FALSE(profile.ValueExists(L"UI", L"RA"));
}

struct CrossRead
{
    const char* what;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*write)(CProfile&);
    const wchar_t* asString;  // GetString with default L"default"
    int asInt;                // GetInt with default 99
    bool asBinary;
};

TEST_F(ProfileTest, ReadingAValueAsAnotherTypeFollowsTheDocumentedRules)
{
    // Text counts as a number only if it is plain decimal digits with at most a minus sign in
    // front and fits an int. 2147483648 is one more than the largest int, so it gives the default
    // 99. The smallest int is written as -2147483647 - 1, because 2147483648 is not an int literal
    // that could be negated.
    const CrossRead cases[] = {
        {"decimal text", [](CProfile& p) { p.WriteString(L"S", L"V", L"42"); }, L"42", 42, false},
        {"negative text", [](CProfile& p) { p.WriteString(L"S", L"V", L"-12"); }, L"-12", -12, false},
        {"text with a blank", [](CProfile& p) { p.WriteString(L"S", L"V", L" 7"); }, L" 7", 99, false},
        {"text with a plus", [](CProfile& p) { p.WriteString(L"S", L"V", L"+7"); }, L"+7", 99, false},
        {"hexadecimal text", [](CProfile& p) { p.WriteString(L"S", L"V", L"0x10"); }, L"0x10", 99, false},
        {"text beyond int", [](CProfile& p) { p.WriteString(L"S", L"V", L"2147483648"); }, L"2147483648", 99, false},
        {"text with a tail", [](CProfile& p) { p.WriteString(L"S", L"V", L"12abc"); }, L"12abc", 99, false},
        {"empty text", [](CProfile& p) { p.WriteString(L"S", L"V", L""); }, L"", 99, false},
        {"number", [](CProfile& p) { p.WriteInt(L"S", L"V", -2147483647 - 1); }, L"-2147483648", -2147483647 - 1,
            false},
        {"bytes",
            [](CProfile& p) {
                // These two bytes would spell 42 as text, yet a blob is not read as text or as a
                // number, so both defaults come back.
                p.WriteBinary(L"S", L"V", std::vector<BYTE>{'4', '2'});
            },
            L"default", 99, true},
    };
    for (const CrossRead& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same value, so the type left by the case before must not show
        // through.
        c.write(profile);
        EXPECT_EQ(profile.GetString(L"S", L"V", L"default").Std(), c.asString);
        EXPECT_EQ(profile.GetInt(L"S", L"V", 99), c.asInt);
        EXPECT_EQ(profile.GetBinary(L"S", L"V").has_value(), c.asBinary);
    }
}

TEST_F(ProfileTest, AnEmptyBlobIsAValueNotAnAbsence)
{
    ASSERT_TRUE(profile.WriteBinary(L"UI\\popup", L"Vacancy", std::span<const BYTE>()));
    std::optional<std::vector<BYTE>> value = profile.GetBinary(L"UI\\popup", L"Vacancy");
    // A missing value gives an empty optional, a stored blob of length zero an optional that holds
    // an empty vector. Callers can tell the two apart.
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->empty());
}

TEST_F(ProfileTest, RewritingReplacesValueAndType)
{
    profile.WriteInt(L"UI", L"DAUER", 7);
    profile.WriteString(L"UI", L"DAUER", L"1 Woche");
    EXPECT_EQ(profile.GetString(L"UI", L"DAUER").Std(), L"1 Woche");
    // The text starts with a digit but has a tail, so it is no number. The default -5 shows that
    // neither the old 7 nor a leading 1 is picked up.
    EXPECT_EQ(profile.GetInt(L"UI", L"DAUER", -5), -5);
    // One name is listed, so the new type took the place of the old entry and was not stored
    // beside it.
    EXPECT_EQ(Texts(profile.EnumValues(L"UI")), std::vector<std::wstring>{L"DAUER"});
}

TEST_F(ProfileTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    profile.WriteInt(L"USERS\\Jürgen", L"ExportSell", 0x1000000);
    // The names differ from the first write only in case, including a letter outside ASCII.
    // SQLite's built-in NOCASE folds ASCII letters alone, so it would not be enough here.
    profile.WriteInt(L"users\\JÜRGEN", L"EXPORTSELL", 0x2000000);

    EXPECT_EQ(profile.GetInt(L"Users\\jürgen", L"exportsell", 0), 0x2000000);
    EXPECT_TRUE(profile.SectionExists(L"USERS\\JÜRGEN"));
    // The listing shows the spelling of the first write, while the value read above is that of the
    // second.
    EXPECT_EQ(Texts(profile.EnumSubSections(L"users")), std::vector<std::wstring>{L"Jürgen"});
    EXPECT_EQ(Texts(profile.EnumValues(L"USERS\\jürgen")), std::vector<std::wstring>{L"ExportSell"});
}

TEST_F(ProfileTest, WritingCreatesEverySectionOnThePathAndReadingCreatesNone)
{
    // Writes four levels down in one call, so the three sections above the last one have to appear
    // with it.
    profile.WriteInt(L"USERS\\jan\\GGC_maske\\3", L"GGCBit", 0x200);
    profile.WriteInt(L"USERS\\anna", L"DCLK_AKTION", 2);
    profile.WriteString(L"", L"Hotline", L"123");
    // The two reads of a section that does not exist must leave no trace; the checks below look
    // for one.
    profile.GetString(L"Nowhere\\deep", L"x");
    profile.GetInt(L"Nowhere", L"x", 0);

    EXPECT_TRUE(profile.SectionExists(L"USERS"));
    EXPECT_TRUE(profile.SectionExists(L"USERS\\jan\\GGC_maske"));
    EXPECT_TRUE(profile.SectionExists(L""));
    EXPECT_FALSE(profile.SectionExists(L"Nowhere"));
    EXPECT_EQ(Texts(profile.EnumSubSections(L"")), std::vector<std::wstring>{L"USERS"});
    // The section written second is listed first, so the order goes by name and not by time of
    // writing.
    EXPECT_EQ(Texts(profile.EnumSubSections(L"USERS")), (std::vector<std::wstring>{L"anna", L"jan"}));
    EXPECT_EQ(Texts(profile.EnumSubSections(L"USERS\\jan")), std::vector<std::wstring>{L"GGC_maske"});
    EXPECT_TRUE(profile.EnumSubSections(L"USERS\\jan\\GGC_maske\\3").empty());
    EXPECT_EQ(Texts(profile.EnumValues(L"")), std::vector<std::wstring>{L"Hotline"});
}

TEST_F(ProfileTest, EmptyPathElementsAreDropped)
{
    // Leading, doubled and trailing separators produce empty elements. Without them the path is
    // UI\popup, which the next line reads.
    profile.WriteInt(L"\\UI\\\\popup\\", L"Region", 1);
    EXPECT_EQ(profile.GetInt(L"UI\\popup", L"Region", 0), 1);
    EXPECT_EQ(Texts(profile.EnumSubSections(L"UI")), std::vector<std::wstring>{L"popup"});
}

TEST_F(ProfileTest, DeleteSectionTakesNestedSectionsButNotSiblingsWithTheSamePrefix)
{
    profile.WriteInt(L"USERS\\jan", L"DCLK_AKTION", 1);
    profile.WriteInt(L"USERS\\jan\\GGC_maske\\3", L"GGCBit", 5);
    // The names of these two siblings begin with the deleted section's name. One goes on with a
    // character that sorts after the backslash, the other with one that sorts before it, so a
    // deletion by bare text prefix would take both.
    profile.WriteInt(L"USERS\\janine", L"DCLK_AKTION", 2);
    profile.WriteInt(L"USERS\\jan-2", L"DCLK_AKTION", 3);
    profile.WriteInt(L"USERS", L"Count", 3);

    // Given in another case than written, because deletion follows the same rule for names as
    // reading.
    EXPECT_TRUE(profile.DeleteSection(L"users\\JAN"));

    EXPECT_FALSE(profile.SectionExists(L"USERS\\jan"));
    EXPECT_FALSE(profile.SectionExists(L"USERS\\jan\\GGC_maske\\3"));
    EXPECT_EQ(profile.GetInt(L"USERS\\jan\\GGC_maske\\3", L"GGCBit", -1), -1);
    EXPECT_EQ(profile.GetInt(L"USERS\\jan", L"DCLK_AKTION", -1), -1);
    EXPECT_EQ(profile.GetInt(L"USERS\\janine", L"DCLK_AKTION", -1), 2);
    EXPECT_EQ(profile.GetInt(L"USERS\\jan-2", L"DCLK_AKTION", -1), 3);
    EXPECT_EQ(profile.GetInt(L"USERS", L"Count", -1), 3);
    EXPECT_EQ(Texts(profile.EnumSubSections(L"USERS")), (std::vector<std::wstring>{L"jan-2", L"janine"}));

    // The section is gone, and deleting nothing is reported as false.
    EXPECT_FALSE(profile.DeleteSection(L"USERS\\jan"));
}

TEST_F(ProfileTest, DeletingTheTopLevelEmptiesTheProfile)
{
    profile.WriteInt(L"UI", L"RA", 4);
    profile.WriteString(L"", L"Hotline", L"1");
    // The empty path stands for the root, so this takes its own values as well as all sections
    // below it.
    EXPECT_TRUE(profile.DeleteSection(L""));
    EXPECT_TRUE(profile.EnumSubSections(L"").empty());
    EXPECT_FALSE(profile.ValueExists(L"", L"Hotline"));
}

TEST_F(ProfileTest, DeleteValueRemovesOnlyThatValueAndKeepsItsSection)
{
    profile.WriteInt(L"Hotelcomments\\SubAg77", L"CacheAgeCommentedHotels", 1700000000);
    profile.WriteInt(L"Hotelcomments\\SubAg77", L"Other", 1);
    EXPECT_TRUE(profile.DeleteValue(L"hotelcomments\\subag77", L"cacheagecommentedhotels"));
    // The value was just removed under another spelling, so there is nothing left to delete and
    // the answer is false.
    EXPECT_FALSE(profile.DeleteValue(L"Hotelcomments\\SubAg77", L"CacheAgeCommentedHotels"));
    EXPECT_FALSE(profile.ValueExists(L"Hotelcomments\\SubAg77", L"CacheAgeCommentedHotels"));
    EXPECT_EQ(profile.GetInt(L"Hotelcomments\\SubAg77", L"Other", 0), 1);
    // Takes the last value out of the section. A section exists independently of its values, so it
    // stays although it is now empty.
    profile.DeleteValue(L"Hotelcomments\\SubAg77", L"Other");
    EXPECT_TRUE(profile.SectionExists(L"Hotelcomments\\SubAg77"));
}

TEST_F(ProfileTest, ValuesSurviveReopening)
{
    profile.WriteString(L"DESIGN", L"WINDOWPOS", L"10 20 800 600 1");
    // The fixture's profile is still open here, so the value has to be visible to a second
    // connection without the first one being closed.
    CProfile reopened(File());
    EXPECT_EQ(reopened.GetString(L"DESIGN", L"WINDOWPOS").Std(), L"10 20 800 600 1");
}

TEST_F(ProfileTest, AProfileThatCannotBeOpenedThrows)
{
    // SQLite creates a missing file but not a missing folder. The constructor throws in that case,
    // whereas OpenFile falls back to a profile in memory.
    EXPECT_THROW(CProfile(home.Root() / "missing" / "profile.sqlite"), CProfileError);
}

TEST_F(ProfileTest, ThreadsSharingOneProfileLoseNoValue)
{
    constexpr int kThreads = 4;
    constexpr int kValuesEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop goes on changing it while the
        // threads run. All of them use the one profile object of the fixture.
        threads.emplace_back([this, t] {
            for (int i = 0; i < kValuesEach; ++i) {
                CString name;
                name.Format(L"T%d-%d", t, i);
                // The value encodes where it came from: thread 2 writes 2037 under T2-37. With
                // fewer than 1000 values per thread no two are alike, so a mixed-up pair would
                // show.
                profile.WriteInt(L"Threads", name, t * 1000 + i);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(profile.EnumValues(L"Threads").size(), static_cast<std::size_t>(kThreads * kValuesEach));
    for (int t = 0; t < kThreads; ++t) {
        // The count above covers all values; their contents are sampled with every 37th, from 0 to
        // 222, seven for each thread.
        for (int i = 0; i < kValuesEach; i += 37) {
            CString name;
            name.Format(L"T%d-%d", t, i);
            EXPECT_EQ(profile.GetInt(L"Threads", name, -1), t * 1000 + i);
        }
    }
}

// --- the process-wide profile ---------------------------------------------------------------

class ProcessProfileTest : public testing::Test
{
protected:
    // Runs before the home is destroyed, so the file is closed before its folder goes, and the
    // next test starts without an open profile.
    ~ProcessProfileTest() override { CProfile::Close(); }
    TempHome home;
};

TEST_F(ProcessProfileTest, OpenPutsTheProfileUnderTheCompanyInThePrivateConfigFolder)
{
    // Closing is allowed when nothing is open. Instance does not open anything by itself, so
    // without an Open before it, it throws.
    CProfile::Close();
    EXPECT_THROW(CProfile::Instance(), std::logic_error);

    CProfile& opened = CProfile::Open(L"Korvell AG");
    opened.WriteInt(L"UI", L"RA", 4);

    fs::path expected = home.ConfigHome() / "Korvell AG" / "Velmora" / "profile.sqlite";
    EXPECT_EQ(CProfile::FileFor(L"Korvell AG"), expected);
    EXPECT_TRUE(fs::is_regular_file(expected));
    // The folder that holds the profile is open to its owner alone.
    EXPECT_EQ(fs::status(expected.parent_path()).permissions() & fs::perms::mask, fs::perms::owner_all);
    EXPECT_EQ(&CProfile::Instance(), &opened);
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", 0), 4);
}

TEST_F(ProcessProfileTest, CompanyHasSectionLooksWithoutCreatingAnything)
{
    // Answers false for a profile that does not exist, and the next check makes sure that asking
    // did not create one.
    EXPECT_FALSE(CProfile::CompanyHasSection(L"Korvell AG", L"USERS"));
    EXPECT_FALSE(fs::exists(home.ConfigHome())) << "looking must not create a profile";

    CProfile::Open(L"Korvell AG").WriteInt(L"UI", L"RA", 4);
    // The profile file exists by now but has no such section, which is a different reason for
    // false than above.
    EXPECT_FALSE(CProfile::CompanyHasSection(L"Korvell AG", L"USERS"));
    CProfile::Instance().WriteInt(L"USERS\\jan", L"RSystemeUser", 3);
    EXPECT_TRUE(CProfile::CompanyHasSection(L"Korvell AG", L"USERS"));
    EXPECT_FALSE(CProfile::CompanyHasSection(L"Korvell GmbH", L"USERS"));

    // At start-up the question comes before any profile is open.
    CProfile::Close();
    // With no profile open, the answer has to come from the company's file itself.
    EXPECT_TRUE(CProfile::CompanyHasSection(L"Korvell AG", L"USERS"));
}

// --- damaged files, private files, failed writes ------------------------------------------

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, so comparisons with expected bytes fail
    // instead of throwing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary that ends with this statement, so the bytes have reached the file
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t count)
{
    // The fixed seed makes each call give the same sequence. Tests can call the function again
    // with the same count to get the expected bytes.
    std::mt19937 generator(20240611);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// Runs SQL on the profile's file over a connection of its own, as another program would.
void RunSql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    // On failure this returns from RunSql and not from the calling test, which goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error != nullptr ? error : "");
    // SQLite allocates the message and leaves it to the caller to free; for a null pointer the
    // call does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

fs::perms ModeOf(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

// The files beside `file` that a replacement kept: "<stem>.damaged-<date>-<time><extension>".
std::vector<fs::path> KeptFiles(const fs::path& file)
{
    std::vector<fs::path> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        // The name must also end with the extension, so a companion whose name goes on with -wal
        // or -shm after it is not counted.
        if (name.starts_with(file.stem().string() + ".damaged-") && name.ends_with(file.extension().string()))
            kept.push_back(entry.path());
    }
    return kept;
}

struct DamageCase
{
    const char* what;
    // Spoils the profile at the path (which holds a written, closed profile).
    std::function<void(const fs::path&)> spoil;
};

TEST_F(ProcessProfileTest, AnUnusableFileIsKeptAsideAndAFreshPrivateProfileTakesItsPlace)
{
    const fs::path file = home.Root() / "profile.sqlite";
    const std::vector<DamageCase> cases = {
        {"random bytes", [](const fs::path& path) { WriteBytes(path, RandomBytes(8192)); }},
        {"a page of the values overwritten",
            [](const fs::path& path) {
                std::string bytes = ReadBytes(path);
                // The overwritten part is the fourth block of 4096 bytes, at offsets 12288 to
                // 16383, so the file must reach beyond it. Otherwise the replacement would
                // lengthen the file or miss it.
                ASSERT_GT(bytes.size(), 4u * 4096u);
                bytes.replace(3 * 4096, 4096, RandomBytes(4096));
                WriteBytes(path, bytes);
            }},
        {"cut short", [](const fs::path& path) { WriteBytes(path, ReadBytes(path).substr(0, 2 * 4096)); }},
    };
    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove_all(home.Root());
        fs::create_directories(home.Root());
        {
            // The inner block closes the profile before the file is spoiled. SQLite then moves the
            // contents of its log into the main file, so that the damage hits the values.
            CProfile written(file);
            // 400 values of 60 characters are at least 24000 bytes, more than the 16384 that the
            // case with the overwritten page needs.
            for (int i = 0; i < 400; ++i)
                written.WriteString(
                    L"USERS\\jan", CString(L"Wert" + std::to_wstring(i)), CString(std::wstring(60, L'x')));
        }
        test.spoil(file);
        // Taken after the damage, to compare with the file that is set aside.
        const std::string damaged = ReadBytes(file);

        CProfile& opened = CProfile::OpenFile(file);
        ASSERT_EQ(opened.Opening().outcome, SProfileOpening::EOutcome::Replaced) << opened.Opening().problem;
        EXPECT_FALSE(opened.Opening().problem.empty());

        const fs::path keptAs = opened.Opening().keptAs;
        // There is exactly one kept file, and it is the one that the opening reports.
        EXPECT_EQ(KeptFiles(file), std::vector<fs::path>{keptAs});
        EXPECT_TRUE(ReadBytes(keptAs) == damaged) << "the damaged file is kept as it was";

        // Nothing is carried over from the damaged file; the new profile starts out empty.
        EXPECT_FALSE(opened.SectionExists(L"USERS"));
        EXPECT_TRUE(opened.WriteInt(L"UI", L"RA", 4));
        EXPECT_EQ(opened.GetInt(L"UI", L"RA", 0), 4);
        EXPECT_EQ(ModeOf(file), fs::perms::owner_read | fs::perms::owner_write);

        // Opens the same file again, as the next start of the program would. The replacement must
        // count as an ordinary profile and must not be set aside in its turn.
        EXPECT_EQ(CProfile::OpenFile(file).Opening().outcome, SProfileOpening::EOutcome::Opened)
            << "the fresh profile is used as it is at the next start";
        EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", 0), 4);
        EXPECT_EQ(KeptFiles(file).size(), 1u);
    }
}

TEST_F(ProcessProfileTest, ASecondDamageOnTheSameDayIsKeptBesideTheFirst)
{
    const fs::path file = home.Root() / "profile.sqlite";
    WriteBytes(file, RandomBytes(8192));
    const fs::path first = CProfile::OpenFile(file).Opening().keptAs;
    // Closed before the file is overwritten, so that the new damage is met by a fresh opening and
    // not by an open connection.
    CProfile::Close();
    WriteBytes(file, RandomBytes(4096));
    const fs::path second = CProfile::OpenFile(file).Opening().keptAs;

    // The kept name carries a date and a time, and these two replacements can fall into the same
    // second. The names must differ even then, or the second would overwrite the first.
    EXPECT_NE(first, second);
    EXPECT_TRUE(ReadBytes(first) == RandomBytes(8192));
    EXPECT_TRUE(ReadBytes(second) == RandomBytes(4096));
}

struct InMemoryCase
{
    const char* what;
    std::function<CProfile&(const TempHome&)> open;
};

TEST_F(ProcessProfileTest, WithoutAUsableFileTheProfileLivesInMemoryForTheRun)
{
    std::vector<InMemoryCase> cases = {
        {"a missing folder",
            [](const TempHome& h) -> CProfile& { return CProfile::OpenFile(h.Root() / "no" / "p.sqlite"); }},
        {"asked for", [](const TempHome&) -> CProfile& { return CProfile::OpenInMemory("no profile for tools"); }},
    };
    // Left out for root, whom folder permissions do not stop from moving the file.
    if (::geteuid() != 0) {
        // The damaged file cannot be moved aside: it stays for the agent or an administrator.
        cases.push_back({"a damaged file in a folder that cannot be written", [](const TempHome& h) -> CProfile& {
                             const fs::path folder = h.Root() / "locked";
                             fs::create_directories(folder);
                             WriteBytes(folder / "profile.sqlite", RandomBytes(8192));
                             // Read and execute permission let the file be found and opened, but
                             // without write permission no entry of the folder can be renamed or
                             // created.
                             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                             CProfile& profile = CProfile::OpenFile(folder / "profile.sqlite");
                             // Checked while the folder is still locked: the damaged file must be
                             // in its old place with its old bytes.
                             EXPECT_TRUE(ReadBytes(folder / "profile.sqlite") == RandomBytes(8192));
                             // The write permission is given back so that the temporary home can
                             // be removed afterwards.
                             fs::permissions(folder, fs::perms::owner_all);
                             return profile;
                         }});
    }
    for (const InMemoryCase& test : cases) {
        SCOPED_TRACE(test.what);
        CProfile& profile = test.open(home);
        EXPECT_EQ(profile.Opening().outcome, SProfileOpening::EOutcome::InMemory);
        EXPECT_FALSE(profile.Opening().problem.empty());
        // The profile in memory becomes the process-wide one, so code that calls Instance works as
        // usual for this run.
        EXPECT_EQ(&CProfile::Instance(), &profile);
        EXPECT_TRUE(profile.WriteString(L"LOGIN", L"Name", L"jan.meier"));
        EXPECT_EQ(profile.GetString(L"LOGIN", L"Name").Std(), L"jan.meier");
    }
}

// A profile left by a program that ended without closing it: its last values are committed to
// the -wal only. When it cannot be opened for a reason of the moment or the place (here: its
// shared-memory file cannot be made), it is not damaged and nothing of it may be moved.
TEST_F(ProcessProfileTest, AProfileThatCannotBeOpenedNowKeepsItsWriteAheadLogAndItsValues)
{
    const fs::path written = home.Root() / "running" / "profile.sqlite";
    const fs::path file = home.Root() / "profile.sqlite";
    const fs::path wal(file.string() + "-wal");
    fs::create_directories(written.parent_path());
    {
        CProfile running(written);
        ASSERT_TRUE(running.WriteString(L"USERS\\jan", L"Letzte Suche", L"Palma"));
        // Taken while the profile is open, as a kill leaves it.
        fs::copy_file(written, file);
        // Must be copied before the block ends. Closing the last connection moves the log into the
        // database and deletes it, and the copy would no longer look like one left by a kill.
        fs::copy_file(written.string() + "-wal", wal);
    }
    ASSERT_GT(fs::file_size(wal), 0u) << "the value is only in the log";
    const std::string database = ReadBytes(file);
    const std::string log = ReadBytes(wal);
    // A folder under this name keeps SQLite from creating the shared-memory file that it needs for
    // a database with a write-ahead log.
    fs::create_directory(file.string() + "-shm");

    CProfile& opened = CProfile::OpenFile(file);
    EXPECT_EQ(opened.Opening().outcome, SProfileOpening::EOutcome::InMemory) << opened.Opening().problem;
    EXPECT_TRUE(KeptFiles(file).empty());
    // Database and log belong together: if either one were moved or changed, the value that exists
    // only in the log would be lost.
    EXPECT_TRUE(ReadBytes(file) == database);
    EXPECT_TRUE(ReadBytes(wal) == log);
    CProfile::Close();

    // With the obstacle gone the same two files open normally, and SQLite recovers the value from
    // the log.
    fs::remove(file.string() + "-shm");
    CProfile& later = CProfile::OpenFile(file);
    EXPECT_EQ(later.Opening().outcome, SProfileOpening::EOutcome::Opened) << later.Opening().problem;
    EXPECT_EQ(later.GetString(L"USERS\\jan", L"Letzte Suche").Std(), L"Palma");
}

TEST_F(ProcessProfileTest, TheProfileAndItsCompanionsAreForTheirOwnerOnly)
{
    const fs::path file = home.Root() / "profile.sqlite";
    const fs::path wal(file.string() + "-wal");
    const fs::path shm(file.string() + "-shm");
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // With this mask a new file would normally be readable for everyone (0644), so the 0600
    // expected below has to be set by the profile. The old mask is put back at the end, as it
    // applies to the whole process.
    const mode_t previous = ::umask(022);

    // The profile stays open after this statement, so that the log and the shared-memory file
    // exist while their modes are checked.
    CProfile::OpenFile(file).WriteInt(L"UI", L"RA", 4);
    EXPECT_EQ(ModeOf(file), ownerOnly);
    EXPECT_EQ(ModeOf(wal), ownerOnly);
    EXPECT_EQ(ModeOf(shm), ownerOnly);

    // Files an earlier version or a tool made readable for all.
    CProfile::Close();
    // Closing has removed the log, so an empty one is put back in order to have a companion with
    // the wrong mode.
    WriteBytes(wal, "");
    for (const fs::path& path : {file, wal})
        fs::permissions(path, ownerOnly | fs::perms::group_read | fs::perms::others_read);
    CProfile::OpenFile(file).WriteInt(L"UI", L"RA", 5);
    EXPECT_EQ(ModeOf(file), ownerOnly);
    EXPECT_EQ(ModeOf(wal), ownerOnly);
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", 0), 5);
    ::umask(previous);
}

class ProfileWriteFailureTest : public ProfileTest
{
protected:
    // The base class has already opened the profile and created its tables, which the triggers
    // need. They are added over a second connection, and the open profile meets them at its next
    // write.
    ProfileWriteFailureTest()
    {
        // Another program's trigger makes the database refuse what is written to "UI" and the
        // deletion of "USERS" sections, as a full disk or a lost permission would refuse it.
        RunSql(File(),
            "CREATE TRIGGER refuse_ui BEFORE INSERT ON profile_values WHEN NEW.section = 'UI' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
            "CREATE TRIGGER refuse_users BEFORE DELETE ON sections WHEN OLD.key LIKE 'USERS%' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
        // The handler is static, so it serves every profile of the process. It refers to this
        // fixture and has to be gone before the fixture is.
        CProfile::SetWriteFailureHandler([this](const SProfileWriteFailure& failure) {
            // The profile is free again when the handler runs.
            profile.GetInt(L"UI", L"RA", 0);
            failures.push_back(failure);
        });
    }
    // The body of the destructor runs before the members are destroyed, so no failure can be
    // reported into a vector that no longer exists.
    ~ProfileWriteFailureTest() override { CProfile::SetWriteFailureHandler(nullptr); }

    std::vector<SProfileWriteFailure> failures;
};

TEST_F(ProfileWriteFailureTest, EachFailedWriteIsHandedOverWithWhatFailedAndTheFirstIsMarked)
{
    EXPECT_FALSE(profile.WriteInt(L"UI", L"RA", 4));
    EXPECT_TRUE(profile.WriteString(L"LOGIN", L"Name", L"jan.meier"));
    EXPECT_FALSE(profile.WriteString(L"UI", L"ZF", L"PMI"));
    // Goes through, because the second trigger refuses the deletion of such sections and not the
    // writing of values in them.
    EXPECT_TRUE(profile.WriteInt(L"USERS\\jan", L"DCLK_AKTION", 2));
    EXPECT_FALSE(profile.DeleteSection(L"USERS\\jan"));

    // Five calls were made and two of them succeeded, so three failures are recorded, in the order
    // of the calls.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_TRUE(failures[0].first);
    // Only the first failure since the handler was set carries the mark. The successful write in
    // between does not start a new run.
    EXPECT_FALSE(failures[1].first);
    EXPECT_FALSE(failures[2].first);
    EXPECT_EQ(failures[0].section.Std(), L"UI");
    EXPECT_EQ(failures[0].name.Std(), L"RA");
    EXPECT_EQ(failures[0].file, File());
    // This is SQLite's extended result code: the constraint error 19 plus 7 * 256 for a trigger
    // gives the 1811 in the description below.
    EXPECT_EQ(failures[0].code, SQLITE_CONSTRAINT_TRIGGER);
    EXPECT_EQ(failures[0].message, "refused by the test");
    EXPECT_EQ(failures[0].Describe().Std(),
        L"Profile write failed: value \"UI\\RA\" in " + Utf8ToWide(File().string()) +
            L": refused by the test (SQLite 1811)");
    // A failed deletion concerns a whole section, so the text names the section alone and no
    // value.
    EXPECT_EQ(failures[2].Describe().Std(),
        L"Profile write failed: section \"USERS\\jan\" in " + Utf8ToWide(File().string()) +
            L": refused by the test (SQLite 1811)");

    // A failed write leaves the profile as it was.
    EXPECT_FALSE(profile.ValueExists(L"UI", L"RA"));
    // The deletion was refused as a whole, so the section's values are still there too.
    EXPECT_EQ(profile.GetInt(L"USERS\\jan", L"DCLK_AKTION", 0), 2);
    EXPECT_EQ(profile.GetString(L"LOGIN", L"Name").Std(), L"jan.meier");
}

TEST_F(ProfileWriteFailureTest, ANewHandlerStartsANewRunAndNoHandlerHearsNothing)
{
    profile.WriteInt(L"UI", L"RA", 4);
    // Setting a handler resets the mark, so the same failure counts as a first one again, although
    // the profile has already reported one.
    CProfile::SetWriteFailureHandler([this](const SProfileWriteFailure& failure) { failures.push_back(failure); });
    profile.WriteInt(L"UI", L"RA", 4);
    CProfile::SetWriteFailureHandler(nullptr);
    // Without a handler the failure is still returned to the caller, but nothing is recorded. That
    // is why two failures are expected and not three.
    EXPECT_FALSE(profile.WriteInt(L"UI", L"RA", 4));

    ASSERT_EQ(failures.size(), 2u);
    EXPECT_TRUE(failures[0].first);
    EXPECT_TRUE(failures[1].first);
}

// --- two processes writing one profile at the same time --------------------------------------

constexpr int kValuesPerProcess = 1000;

// Arguments: profile file, writer tag. Opens the profile only after the parent closed stdin, so
// both writers also race through creating the database.
VEL_TEST_CHILD_MODE(ProfileWriter)
{
    std::string ignored;
    // Blocks until the parent closes the pipe; the end of the input releases it and the text read
    // is not used.
    std::getline(std::cin, ignored);
    CProfile profile{fs::path(arguments.at(0))};
    std::wstring tag = Utf8ToWide(arguments.at(1));
    int failures = 0;
    for (int i = 0; i < kValuesPerProcess; ++i) {
        CString name;
        // The tag keeps the names of the two writers apart, as in A-7 and B-7, so each value has
        // one writer and none may be missing at the end.
        name.Format(L"%s-%d", tag.c_str(), i);
        // Even numbers are stored as integers and odd ones as text: writer A stores 6 under A-6
        // and "A#7" under A-7.
        bool written = i % 2 == 0 ? profile.WriteInt(L"Concurrent", name, i)
                                  : profile.WriteString(L"Concurrent", name, CString(tag + L"#" + std::to_wstring(i)));
        if (!written)
            ++failures;
    }
    if (failures != 0)
        std::cerr << failures << " profile writes failed\n";
    // The exit code tells the parent about refused writes, which it could not distinguish from
    // lost ones by looking at the file.
    return failures == 0 ? 0 : 1;
}

TEST(ProfileProcessesTest, TwoProcessesWritingAtOnceLoseNoValue)
{
    TempHome home;
    fs::path file = home.Root() / "shared.sqlite";
    // The pipe for stdin holds the child back before it opens the profile, so both can be started
    // first and then released together.
    vel::test::ChildProcess first =
        vel::test::StartChildMode("ProfileWriter", {file.string(), "A"}, {.pipeStdin = true});
    vel::test::ChildProcess second =
        vel::test::StartChildMode("ProfileWriter", {file.string(), "B"}, {.pipeStdin = true});
    // Closing the two pipes one right after the other lets both children begin at nearly the same
    // moment.
    first.CloseStdin();
    second.CloseStdin();
    // Both children must have ended before the file is read, and an exit code of 0 means that none
    // of their writes was refused.
    ASSERT_EQ(first.Wait(120s), 0);
    ASSERT_EQ(second.Wait(120s), 0);

    CProfile profile(file);
    // Two writers with 1000 names each make 2000, provided that neither has lost or overwritten a
    // value of the other.
    EXPECT_EQ(profile.EnumValues(L"Concurrent").size(), static_cast<std::size_t>(2 * kValuesPerProcess));
    // Misses are counted and checked once at the end, so a failure gives one number instead of up
    // to 2000 messages.
    int missing = 0;
    for (const wchar_t* tag : {L"A", L"B"}) {
        for (int i = 0; i < kValuesPerProcess; ++i) {
            CString name;
            name.Format(L"%s-%d", tag, i);
            // Mirrors the rule of the writer, so a value that came back with the wrong type or
            // from the wrong writer counts as missing too.
            bool present = i % 2 == 0
                ? profile.GetInt(L"Concurrent", name, -1) == i
                : profile.GetString(L"Concurrent", name).Std() == tag + (L"#" + std::to_wstring(i));
            if (!present)
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
