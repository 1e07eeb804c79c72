/*
 * Exercises a parser that turns one line of text into tooltips, looked up by two keys and a
 * language. The line holds a number, '#', and records separated by '#'; a record is key1|key2|
 * followed by lang:text pairs separated by ';', and a backslash escapes a separator. Parse returns
 * whether it got through the line and appends its complaints to a message string, so a true result
 * can still come with a message and a dropped part. The tests cover format and messages first,
 * then the length limit, and finally a reference file.
 */
#include "search/TravelTypTooltips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/TestFiles.h"

namespace {

std::wstring Text(const CTravelTypTooltips& tooltips, const wchar_t* key1, const wchar_t* key2, const wchar_t* lang)
{
    const std::optional<CString> text = tooltips.GetText(key1, key2, lang);
    return text ? text->Std() : L"<none>";
}

TEST(TravelTypTooltips, ParsesRecordsLanguagesAndEscapes)
{
    CTravelTypTooltips tooltips;
    ASSERT_TRUE(tooltips.Parse(L"2#XYZ|PA|de:Pauschalreise;en:Package\\#1#XYZ|HO|de:Nur Hotel"));
    EXPECT_EQ(Text(tooltips, L"XYZ", L"PA", L"de"), L"Pauschalreise");
    EXPECT_EQ(Text(tooltips, L"XYZ", L"PA", L"en"), L"Package#1");
    EXPECT_EQ(Text(tooltips, L"XYZ", L"HO", L"de"), L"Nur Hotel");
    EXPECT_EQ(Text(tooltips, L"XYZ", L"HO", L"en"), L"<none>");
    EXPECT_EQ(Text(tooltips, L"xyz", L"PA", L"de"), L"<none>") << "keys compare exactly";
    // The count is of texts, not records: two languages for PA and one for HO make 3.
    EXPECT_EQ(tooltips.GetCount(), 3u);
}

TEST(TravelTypTooltips, ResultsAndMessagesOfEachFormat)
{
    struct Case
    {
        std::wstring text;
        bool complete;
        std::wstring message;                                      // appended by this parse
        std::vector<std::pair<std::wstring, std::wstring>> texts;  // "key1\key2\lang" -> text
    };
    const std::wstring prefix = L"TravelTyp-Tooltip Data: ";
    // The number in front does not limit the records: the case with "first" and "second" announces
    // 1 and both are read, the later text replacing the earlier. A line break ends the data, so
    // C|D is never reached. Separators count only where they can end the current part, which is
    // why '#', ';' and ':' are plain characters in the first key.
    const std::vector<Case> cases = {
        {L"", false, prefix + L"Empty or wrong Format.", {}},
        {L"\n1#A|B|de:x", false, prefix + L"Empty or wrong Format.", {}},
        {L"#A|B|de:x", false, prefix + L"Empty or wrong Format.", {}},
        {L"0#A|B|de:x", false, prefix + L"Empty or too many Data.", {}},
        {L"4294967296#A|B|de:x", false, prefix + L"Empty or too many Data.", {}},
        {L"1A|B|de:x", false, prefix + L"Wrong Format expected '#'.", {}},
        {L"1#", false, prefix + L"Wrong Format expected '#'.", {}},
        {L"1#\nA|B|de:x", false, prefix + L"Wrong Format expected '#'.", {}},
        {L"1#A|B|DE:x", false, prefix + L"Unexpectet char in language id: D", {}},
        {L"1#A|B|de:x\\y", true, prefix + L"Unknown escape sequence '\\y'.\n", {{L"A\\B\\de", L"xy"}}},
        {L"1#A|B|de:Rock & Roll", true, L"", {{L"A\\B\\de", L"Rock && Roll"}}},
        {L"1#A|B|de:one;en:two#", false, L"", {}},
        {L"1#A|B|de:one;", false, L"", {}},
        {L"1#A|B|de", false, L"", {}},
        {L"1#A|B|de:x\nC|D|de:y", true, L"", {{L"A\\B\\de", L"x"}}},
        {L"1#A#;:|B\\|C|pl:Łódź: a|b", true, L"", {{L"A#;:\\B|C\\pl", L"Łódź: a|b"}}},
        {L"1#A|B|de:first#A|B|de:second", true, L"", {{L"A\\B\\de", L"second"}}},
        {L"1#A|B|:empty id", true, L"", {{L"A\\B\\", L"empty id"}}},
    };
    for (const Case& test : cases) {
        CTravelTypTooltips tooltips;
        // One text is stored beforehand, which shows whether a parse keeps or empties the old
        // ones: the count afterwards is the new texts plus 1, or 0.
        tooltips.Parse(L"1#OLD|X|de:old");
        const std::wstring before = tooltips.GetMessages().Std();
        EXPECT_EQ(tooltips.Parse(test.text), test.complete) << test.text;
        EXPECT_EQ(tooltips.GetMessages().Std(), before + test.message) << test.text;
        for (const auto& [key, text] : test.texts) {
            // The first and last backslash bound the second key: in A\B\de they stand at 1 and 3,
            // leaving one character, B. A language id may be empty, but a key here holds no
            // backslash.
            const std::size_t first = key.find(L'\\', 1);
            const std::size_t second = key.rfind(L'\\');
            EXPECT_EQ(Text(tooltips, key.substr(0, first).c_str(), key.substr(first + 1, second - first - 1).c_str(),
                          key.substr(second + 1).c_str()),
                text)
                << test.text;
        }
        // A failed parse empties the texts; a good one keeps what was there before.
        EXPECT_EQ(tooltips.GetCount(), test.complete ? test.texts.size() + 1 : 0u) << test.text;
    }
}

TEST(TravelTypTooltips, OverlongPartIsSkippedToTheNextRecord)
{
    CTravelTypTooltips tooltips;
    // 1019 characters are one too many; the 1018 further down are still kept whole. The result
    // stays true, and only the message tells of the loss.
    const std::wstring text = L"1#A|B|de:" + std::wstring(1019, L'x') + L"#C|D|de:y";
    EXPECT_TRUE(tooltips.Parse(text));
    EXPECT_EQ(Text(tooltips, L"A", L"B", L"de"), L"<none>");
    EXPECT_EQ(Text(tooltips, L"C", L"D", L"de"), L"y");
    EXPECT_EQ(tooltips.GetMessages().Std(), L"TravelTyp-Tooltip Data: Data ignored.");

    CTravelTypTooltips fits;
    EXPECT_TRUE(fits.Parse(L"1#A|B|de:" + std::wstring(1018, L'x')));
    EXPECT_EQ(Text(fits, L"A", L"B", L"de").size(), 1018u);
}

TEST(TravelTypTooltips, OverlongTextSkipsOnlyToTheNextLanguage)
{
    CTravelTypTooltips tooltips;
    // The skip honours escapes: "\;" inside the dropped text does not end it.
    const std::wstring text = L"1#A|B|de:" + std::wstring(1019, L'x') + L"\\;zz;en:fine";
    // If the skip stopped at the escaped ';', "zz" would be taken for a language id and "en" would
    // not be read as its own entry.
    EXPECT_TRUE(tooltips.Parse(text));
    EXPECT_EQ(Text(tooltips, L"A", L"B", L"en"), L"fine");
    EXPECT_EQ(Text(tooltips, L"A", L"B", L"de"), L"<none>");
}

TEST(TravelTypTooltips, OverlongKeySkipsTheWholeRecord)
{
    CTravelTypTooltips tooltips;
    // Without its key no text of the record can be stored, so "en:y" is dropped along with "de:x"
    // and the skip runs on to '#'.
    const std::wstring text = L"1#" + std::wstring(1019, L'K') + L"|B|de:x;en:y#C|D|de:z";
    EXPECT_TRUE(tooltips.Parse(text));
    EXPECT_EQ(tooltips.GetCount(), 1u);
    EXPECT_EQ(Text(tooltips, L"C", L"D", L"de"), L"z");
}

TEST(TravelTypTooltips, MessagesOutliveClear)
{
    CTravelTypTooltips tooltips;
    EXPECT_FALSE(tooltips.Parse(L"0#"));
    tooltips.Clear();
    // The second message lands directly behind the first, with no separator, as neither Clear nor
    // a new Parse resets the string.
    EXPECT_FALSE(tooltips.Parse(L"x"));
    EXPECT_EQ(tooltips.GetMessages().Std(),
        L"TravelTyp-Tooltip Data: Empty or too many Data.TravelTyp-Tooltip Data: Empty or wrong Format.");
}

TEST(TravelTypTooltips, ReferenceLineGivesEveryLanguageOfEveryRecord)
{
    CTravelTypTooltips tooltips;
    ASSERT_TRUE(tooltips.Parse(Utf8ToWide(vel::test::ReadFixture(vel::test::ServerDataFile("reference/tooltips.txt")))))
        << tooltips.GetMessages().Std();
    // 120 records with 5 languages each give 600 texts. The empty messages below also rule out
    // skipped parts and unknown escapes, which would not make Parse fail.
    EXPECT_EQ(tooltips.GetCount(), 120u * 5u);
    EXPECT_TRUE(tooltips.GetMessages().IsEmpty());
    EXPECT_EQ(Text(tooltips, L"AABT5", L"PA", L"pl"), L"Wycieczka zorganizowana: przelot && hotel");
    EXPECT_EQ(Text(tooltips, L"AABT5", L"FL", L"fr"), L"Vol sec ; sans transfert");
    EXPECT_EQ(Text(tooltips, L"AABT5", L"FW", L"de"), L"Ferienwohnung #1 der Region");
    EXPECT_EQ(Text(tooltips, L"AABT5", L"HO", L"fr"), L"Hôtel seul");
}

}  // namespace
