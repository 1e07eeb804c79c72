/*
 * Tests the text tables in three layers: the parser for lines of id, tab and text, the tables in
 * res/strings, and the loading functions that pick a table by language and put in the product
 * name. Parser tests feed text straight into a CStringTable, and the checks on shipped tables read
 * the files from the source tree. The loading tests write small tables into a temporary folder and
 * switch process-wide settings, which the fixtures set back afterwards. Logging of missing texts
 * is watched through a child process.
 */
#include "common/AppStrings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <regex>
#include <filesystem>
#include <string>
#include <vector>

#include "common/StringTable.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

namespace {

// --- the table format ----------------------------------------------------------------------

TEST(StringTable, ReadsEntriesWithEscapes)
{
    CStringTable table;
    std::vector<std::string> problems;
    // The input mixes a byte order mark, a comment, a blank line and both kinds of line end, none
    // of which may count as a problem. The literal is split after \xBC because the "b" of "ber" is
    // a hex digit and would otherwise be read as part of the escape.
    table.LoadFromText("\xEF\xBB\xBF# comment\r\n"
                       "\n"
                       "4107\tInfo \xC3\xBC"
                       "ber %APPLICATIONNAME%\r\n"
                       "4446\tZeile 1\\nZeile 2\\tTab \\\\n bleibt, \\q bleibt\n"
                       "7\tmit\tTab im Text\n"
                       "8\t\n",
        &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(table.GetCount(), 4U);
    EXPECT_EQ(table.Find(4107), CString(L"Info über %APPLICATIONNAME%"));
    // The file holds a backslash and an "n" for a line feed. A doubled backslash gives one
    // backslash and leaves the "n" alone, and an unknown escape such as \q stays as written.
    EXPECT_EQ(table.Find(4446), CString(L"Zeile 1\nZeile 2\tTab \\n bleibt, \\q bleibt"));
    // Only the first tab separates id and text; later ones belong to the text.
    EXPECT_EQ(table.Find(7), CString(L"mit\tTab im Text"));
    // An id with nothing after its tab is an entry with an empty text, unlike id 9 below, which
    // has no value at all.
    EXPECT_EQ(table.Find(8), CString(L""));
    EXPECT_FALSE(table.Find(9).has_value());
}

TEST(StringTable, SkipsAndNamesBrokenLines)
{
    CStringTable table;
    std::vector<std::string> problems;
    table.LoadFromText(
        "1\tfirst\nno tab here\nx1\ttext\n4294967296\ttoo big\n-1\tneg\n\tno id\n1\tsecond\n2\tlast", &problems);
    EXPECT_EQ(table.GetCount(), 2U);
    EXPECT_EQ(table.Find(1), CString(L"first"));  // the first entry of an id wins
    EXPECT_EQ(table.Find(2), CString(L"last"));   // no line feed after the last line
    ASSERT_EQ(problems.size(), 6U);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: a problem begins with its line number, counted from 1.
    EXPECT_EQ(problems[0].rfind("2: ", 0), 0U);
    EXPECT_EQ(problems[5], "7: id 1 repeated");
}

TEST(StringTable, MissingFileIsReported)
{
    CStringTable table;
    EXPECT_FALSE(table.LoadFromFile("/nonexistent/velmora/de.txt"));
    EXPECT_EQ(table.GetCount(), 0U);
}

// The tables we ship: each parses cleanly and is the table of its language.
// The texts of a shipped table, as the file holds them (UTF-8, escapes unread).
std::vector<std::string> ShippedTexts(const char* code)
{
    std::vector<std::string> texts;
    const auto path = std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings" / (std::string(code) + ".txt");
    for (const std::string& line : vel::test::ReadFileLines(path)) {
        const auto tab = line.find('\t');
        // Comment lines and lines without a tab carry no text. Cutting at the first tab follows
        // the parser, so tabs inside a text are kept.
        if (!line.empty() && line[0] != '#' && tab != std::string::npos)
            texts.push_back(line.substr(tab + 1));
    }
    return texts;
}

TEST(ShippedStringTables, GermanAddressesTheAgentAsSieAndEnglishHoldsNoGerman)
{
    // Catches "Bitte wählen sie" but not "Bitte wählen Sie". Exactly one word may stand between,
    // and the closing \b keeps a word like "sieben" from matching.
    const std::regex lowerCaseAddress(R"(\b[Bb]itte \S+ sie\b)");
    for (const std::string& text : ShippedTexts("de"))
        EXPECT_FALSE(std::regex_search(text, lowerCaseAddress)) << text;
    for (const std::string& text : ShippedTexts("en")) {
        // The umlauts are strings, not characters, because each takes two bytes in UTF-8.
        for (const char* umlaut : {"ä", "ö", "ü", "ß", "Ä", "Ö", "Ü"})
            EXPECT_EQ(text.find(umlaut), std::string::npos) << text;
    }
}

// Labels and menus take a single "&" as the mark of the next letter's key: a "&" meant to be read
// ("Rail & Fly") is written "&&", or the agent reads "Rail  Fly".
bool HasUnmarkedAmpersand(const std::string& text)
{
    // Each pass judges one whole run of "&" and goes on behind it. "Rail & Fly" has a run of 1
    // before a blank and is reported; "&&" is even and passes; "&&&X" is one read "&" plus a mark
    // on X.
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at)) {
        const std::size_t end = text.find_first_not_of('&', at);
        // Pairs are read as one "&" each; an odd one left over marks the character after it.
        const std::size_t run = (end == std::string::npos ? text.size() : end) - at;
        if (run % 2 == 1) {
            // An odd "&" at the very end has nothing to mark; the '\0' put in its place is not
            // alphanumeric, so it is reported.
            const unsigned char next = end == std::string::npos ? '\0' : static_cast<unsigned char>(text[end]);
            // A byte from 0x80 up starts a UTF-8 character such as "Ü" and is accepted as a
            // letter, since isalnum is only asked about ASCII here.
            if (next < 0x80 && !std::isalnum(next))
                return true;
        }
        if (end == std::string::npos)
            break;
        at = end;
    }
    return false;
}

TEST(ShippedStringTables, AnAmpersandIsDoubledOrMarksALetter)
{
    // The helper is proved on known texts first; if it misjudged them, the loop over the tables
    // would say nothing.
    ASSERT_TRUE(HasUnmarkedAmpersand("Rail & Fly"));
    ASSERT_FALSE(HasUnmarkedAmpersand("Rail && Fly &Menü &Überblick &&&X"));
    for (const char* code : {"de", "en", "fr", "nl", "pl"}) {
        for (const std::string& text : ShippedTexts(code))
            EXPECT_FALSE(HasUnmarkedAmpersand(text)) << code << ": " << text;
    }
}

// Words of another language that slipped into a table, as agents met them.
TEST(ShippedStringTables, HoldNoWordsOfAnotherLanguage)
{
    struct Case
    {
        const char* code;
        const char* word;
    };
    // Words are listed per table because one may be right elsewhere: "service fee" is barred from
    // the Dutch table, not from the English one. The search is case-sensitive and also hits inside
    // longer words.
    const Case cases[] = {
        {"en", "Strg"},
        {"fr", "Strg"},
        {"nl", "Strg"},
        {"pl", "Strg"},
        {"pl", "Touroperator"},
        {"pl", "Veranstalter"},
        {"nl", "fare, taxes"},
        {"nl", "service fee"},
        {"en", "Neuigkeiten"},
        {"fr", "Neuigkeiten"},
        {"nl", "Neuigkeiten"},
        {"pl", "Neuigkeiten"},
    };
    for (const Case& c : cases) {
        for (const std::string& text : ShippedTexts(c.code))
            EXPECT_EQ(text.find(c.word), std::string::npos) << c.code << ": " << text;
    }
}

TEST(ShippedStringTables, ParseCleanlyAndMatchTheirLanguage)
{
    const std::filesystem::path folder = std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings";
    for (AppLanguage language :
        {AppLanguage::German, AppLanguage::English, AppLanguage::French, AppLanguage::Polish, AppLanguage::Dutch}) {
        const std::wstring code = AppLanguageFileCode(language);
        CStringTable table;
        std::vector<std::string> problems;
        ASSERT_TRUE(table.LoadFromFile(folder / (code + L".txt"), &problems));
        // The message is only evaluated when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << std::filesystem::path(code).string() << ".txt: " << problems.front();
        // Entry 4886 holds the table's own language code, which exposes a table saved under the
        // name of another language.
        EXPECT_EQ(table.Find(4886), CString(code));
    }
}

// --- loading with the application name ------------------------------------------------------

class AppStringsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder);
        // Text 2 holds the product name both as placeholder and written out, to tell the two kinds
        // of replacement apart.
        Write("de.txt", "1\tWillkommen bei %APPLICATIONNAME%\n2\tVelmora und %APPLICATIONNAME% und Velmora\n");
        Write("en.txt", "1\tWelcome to %APPLICATIONNAME%\n");
        SetAppStringFolder(m_folder);
    }

    void TearDown() override
    {
        // Language, edition and market outlive the fixture object, so they go back to their
        // defaults here; otherwise GermanIsTheDefaultLanguage would depend on the order of the
        // tests.
        SetAppLanguage(AppLanguage::German);
        SetOrvadoEdition(false);
        SetOrvadoMarket(false);
    }

    void Write(const std::string& name, const std::string& content)
    {
        vel::test::WriteFileBytes(m_folder / name, content);
    }

    // A missing text is written to the application log of this home, not of the user's.
    vel::test::TempHome m_home;
    // Its initializer uses m_home, so it has to stay declared after it.
    std::filesystem::path m_folder = m_home.Root() / "strings";
};

TEST_F(AppStringsTest, GermanIsTheDefaultLanguage)
{
    EXPECT_EQ(GetAppLanguage(), AppLanguage::German);
    CString text;
    EXPECT_TRUE(LoadAppString(text, 1));
    EXPECT_EQ(text, L"Willkommen bei Velmora");
}

TEST_F(AppStringsTest, FollowsTheChosenLanguage)
{
    SetAppLanguage(AppLanguage::English);
    CString text;
    EXPECT_TRUE(LoadAppString(text, 1));
    EXPECT_EQ(text, L"Welcome to Velmora");
    EXPECT_TRUE(LoadAppStringFrom(text, AppLanguage::German, 1));
    EXPECT_EQ(text, L"Willkommen bei Velmora");
}

TEST_F(AppStringsTest, MissingTextOrTableEmptiesTheOutput)
{
    CString text = L"old";
    EXPECT_FALSE(LoadAppString(text, 999));
    EXPECT_TRUE(text.IsEmpty());
    text = L"old";
    EXPECT_FALSE(LoadAppStringFrom(text, AppLanguage::Polish, 1));  // no pl.txt in the folder
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(AppStringsTest, SiblingEditionRenamesTheProductToo)
{
    CString text;
    EXPECT_TRUE(LoadAppString(text, 2));
    EXPECT_EQ(text, L"Velmora und Velmora und Velmora");
    // The table is not set up again in between, yet the next load gives the other name: the name
    // is put in at each load and not fixed when the table is read.
    SetOrvadoEdition(true);
    EXPECT_TRUE(LoadAppString(text, 2));
    EXPECT_EQ(text, L"Orvado und Orvado und Orvado");
}

TEST_F(AppStringsTest, AMarketOutsideGermanyAustriaAndSwitzerlandNamesTheProgramOrvado)
{
    // The market renames the product in texts just as the edition does, but it is a setting of its
    // own, so IsOrvadoEdition stays false.
    SetOrvadoMarket(true);
    EXPECT_EQ(LoadAppText(2), L"Orvado und Orvado und Orvado");
    EXPECT_EQ(ApplicationNameText(), L"Orvado");
    EXPECT_FALSE(IsOrvadoEdition()) << "the program file's edition stays";
    SetOrvadoMarket(false);
    EXPECT_EQ(ApplicationNameText(), L"Velmora");
}

TEST_F(AppStringsTest, ChangingTheFolderDropsTheTablesReadSoFar)
{
    CString text;
    EXPECT_TRUE(LoadAppString(text, 1));
    Write("de.txt", "1\tneu\n");
    // The same folder is passed again on purpose: the call drops the tables even when the path has
    // not changed.
    SetAppStringFolder(m_folder);
    EXPECT_TRUE(LoadAppString(text, 1));
    EXPECT_EQ(text, L"neu");
}

// --- missing texts in the application log --------------------------------------------------

std::vector<std::string> LoggedTexts(const std::filesystem::path& log)
{
    std::vector<std::string> texts;
    for (const std::string& line : vel::test::ReadFileLines(log)) {
        // "<version> - <date time> - <text>"
        const std::size_t textStart = line.find(" - ", line.find(" - ") + 3);
        texts.push_back(textStart == std::string::npos ? line : line.substr(textStart + 3));
    }
    return texts;
}

}  // namespace

// Runs in a process of its own, so that the application log it writes to is the one of the home
// the parent made: that log's place is fixed once per process.
VEL_TEST_CHILD_MODE(MissingTexts)
{
    SetAppStringFolder(arguments.at(0));
    CString text;
    // Repeating the rounds shows that a text already reported is not logged again.
    for (int round = 0; round < 3; ++round) {
        LoadAppString(text, 999);                            // missing in de.txt
        LoadAppString(text, 1);                              // present: nothing to log
        LoadAppStringFrom(text, AppLanguage::English, 999);  // missing in en.txt too
        LoadAppStringFrom(text, AppLanguage::Polish, 1);     // no pl.txt at all
    }
    SetAppStringFolder(arguments.at(0));  // tables read afresh: a text still missing is told again
    LoadAppString(text, 999);
    return 0;
}

namespace {

TEST_F(AppStringsTest, MissingTextIsLoggedOncePerLanguageAndId)
{
    vel::test::ChildProcess child = vel::test::StartChildMode("MissingTexts", {m_folder.string()});
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);
    // The rounds make nine failing lookups but leave three lines, one for each pair of language
    // and id. The fourth line comes from the lookup after the folder was set again.
    EXPECT_EQ(LoggedTexts(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log"),
        (std::vector<std::string>{
            "Text 999 fehlt in der Stringtabelle de.txt",
            "Text 999 fehlt in der Stringtabelle en.txt",
            "Text 1 fehlt in der Stringtabelle pl.txt",
            "Text 999 fehlt in der Stringtabelle de.txt",
        }));
}

struct ReplaceCase
{
    bool orvado;
    const wchar_t* input;
    const wchar_t* expected;
};

class ReplaceApplicationNameTest : public testing::TestWithParam<ReplaceCase>
{
protected:
    // The edition is process-wide, so a case that turned it on must not hand it to the next test.
    void TearDown() override { SetOrvadoEdition(false); }
};

TEST_P(ReplaceApplicationNameTest, Replaces)
{
    SetOrvadoEdition(GetParam().orvado);
    CString text = GetParam().input;
    ReplaceApplicationName(text);
    EXPECT_EQ(text, GetParam().expected);
}

// The written-out "Velmora" changes only in the sibling edition, the placeholder in both. Both
// matches are case-sensitive, so "VELMORA" and "%applicationname%" stay.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceApplicationNameTest,
    testing::Values(ReplaceCase{false, L"%APPLICATIONNAME%: %APPLICATIONNAME%", L"Velmora: Velmora"},
        ReplaceCase{false, L"Velmora bleibt", L"Velmora bleibt"},
        ReplaceCase{true, L"Info über %APPLICATIONNAME%", L"Info über Orvado"},
        ReplaceCase{true, L"Velmora-Team", L"Orvado-Team"},
        ReplaceCase{true, L"VELMORA %applicationname%", L"VELMORA %applicationname%"}, ReplaceCase{false, L"", L""}));

}  // namespace
