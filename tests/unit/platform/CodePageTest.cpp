/*
 * Checks the conversions between wide text and UTF-8, UTF-16 and the two Windows code pages,
 * mainly by comparing exact bytes and by round trips. What cannot be decoded or is not valid
 * Unicode becomes U+FFFD in the Unicode forms, while a character missing from a code page becomes
 * a question mark. The ANSI functions follow one setting for the whole process, so a test that
 * changes it holds a scope object that puts Windows-1252 back. The expected values assume a
 * wchar_t of 32 bits.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// --- UTF-8 ---------------------------------------------------------------------------------------------

TEST(CodePageUtf8, RoundTripsEveryPlane)
{
    // The last text is put together from two parts, since a single literal would end at its
    // leading NUL and the test would compare an empty text.
    const std::wstring texts[] = {
        L"",
        L"plain ASCII",
        L"ąęłńóśźż ÄÖÜ éèç €",
        L"日本語",
        L"\U0001F600 emoji",
        std::wstring(1, L'\0') + L"nul",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    }
    EXPECT_EQ(WideToUtf8(L"€"), "\xE2\x82\xAC");
    EXPECT_EQ(WideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(CodePageUtf8, InvalidSequencesBecomeReplacementCharacters)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    // The number of marks follows the bytes. A cut but so far valid start such as E2 82 becomes
    // one mark. In an overlong form, a surrogate or a value that is too high, the second byte is
    // already impossible, so every byte gets its own. Some literals are split because a hex escape
    // would swallow a following letter such as b.
    const Case cases[] = {
        {"lone continuation byte",
            "a\x80"
            "b",
            {L'a', kReplacement, L'b'}},
        {"Latin-1 byte, not cut to 8 bits", "caf\xE9!", {L'c', L'a', L'f', kReplacement, L'!'}},
        {"truncated sequence at the end", "x\xE2\x82", {L'x', kReplacement}},
        {"truncated sequence before ASCII",
            "\xE2\x82"
            "a",
            {kReplacement, L'a'}},
        {"overlong slash", "\xC0\xAF", {kReplacement, kReplacement}},
        {"overlong three-byte form", "\xE0\x80\xAF", {kReplacement, kReplacement, kReplacement}},
        {"encoded surrogate", "\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kReplacement, kReplacement, kReplacement, kReplacement}},
        {"invalid lead byte", "\xFF", {kReplacement}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.bytes), c.expected) << c.name;
    }
}

TEST(CodePageUtf8, TellsWellFormedFromBrokenText)
{
    const struct
    {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true}, {"plain", true}, {"\xC5\x81\xC3\xB3\x64\xC5\xBA", true},  // Łódź
        {"\xF0\x9F\x98\x80", true},                                           // beyond U+FFFF
        {"\xE4", false},                                                      // Windows-1252 ä
        {"\xC5", false},                                                      // cut sequence
        {"\x80", false},                                                      // stray continuation byte
        {"\xC0\xAF", false},                                                  // overlong
        {"\xED\xA0\x80", false},                                              // surrogate
        {"\xF4\x90\x80\x80", false},                                          // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(CodePageUtf8, LoneSurrogatesInWideTextBecomeReplacementCharacters)
{
    const std::wstring lone{L'a', static_cast<wchar_t>(0xD800), L'b', static_cast<wchar_t>(0xDC00)};
    EXPECT_EQ(WideToUtf8(lone),
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD");
    // A value past U+10FFFF, which a 32-bit wchar_t can hold, is no character and is replaced just
    // like a lone surrogate.
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
    // A pair that slipped in unit by unit from UTF-16 is still one character.
    const std::wstring pair{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    EXPECT_EQ(WideToUtf8(pair), "\xF0\x9F\x98\x80");
}

// --- UTF-16 --------------------------------------------------------------------------------------------

TEST(CodePageUtf16, SurrogatePairsAndLoneSurrogates)
{
    const std::wstring text = L"a€\U0001F600z";
    const std::u16string units = WideToUtf16(text);
    // U+1F600 minus 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00. The euro sign needs one unit.
    EXPECT_EQ(units, (std::u16string{u'a', u'€', 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(Utf16ToWide(units), text);
    // Both halves are present but in the wrong order and apart, so each is replaced on its own.
    EXPECT_EQ(Utf16ToWide(std::u16string{0xDE00, u'x', 0xD83D}), (std::wstring{kReplacement, L'x', kReplacement}));
    EXPECT_EQ(WideToUtf16(std::wstring{static_cast<wchar_t>(0xDFFF)}), std::u16string(1, 0xFFFD));
}

// --- Windows-1252 --------------------------------------------------------------------------------------

TEST(CodePageAnsi, EuroSignAndLatinLettersMapToTheirBytes)
{
    EXPECT_EQ(WideToAnsi(L"€"), "\x80");
    EXPECT_EQ(AnsiToWide("\x80"), L"€");
    EXPECT_EQ(WideToAnsi(L"Größe café Œ"),
        "Gr\xF6\xDF"
        "e caf\xE9 \x8C");
    const std::wstring text = L"Zürich – „quoted“ ™ ÿ";
    EXPECT_EQ(AnsiToWide(WideToAnsi(text)), text);
}

TEST(CodePageAnsi, CharactersOutside1252BecomeQuestionMarks)
{
    // 'ł' is U+0142: its low 8 bits (0x42) would read 'B'.
    EXPECT_EQ(WideToAnsi(L"Łódź"),
        "?\xF3"
        "d?");
    // One question mark for each character, also for the one beyond U+FFFF.
    EXPECT_EQ(WideToAnsi(L"ł日\U0001F600x"), "???x");
    EXPECT_EQ(WideToAnsi(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}), "a?b");
}

TEST(CodePageAnsi, EveryByteSurvivesARoundTrip)
{
    // Starts at 1, so the NUL byte is not covered.
    std::string allBytes;
    for (int byte = 1; byte < 256; ++byte)
        allBytes += static_cast<char>(byte);
    const std::wstring wide = AnsiToWide(allBytes);
    EXPECT_EQ(wide.size(), allBytes.size());
    EXPECT_EQ(WideToAnsi(wide), allBytes);
    // The bytes begin at 1, so byte 0x81 is at index 0x80.
    EXPECT_EQ(wide[0x81 - 1], static_cast<wchar_t>(0x81));  // undefined in 1252: kept as the C1 control
}

TEST(CodePageAnsi, ConvertsOnSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Sized before the first thread starts and never resized, so the references in the threads
    // stay valid. Each thread counts in its own element, which needs no lock.
    std::vector<int> failures(4, 0);
    for (std::size_t index = 0; index < failures.size(); ++index) {
        // The index is captured by value because the loop variable changes while the thread runs.
        threads.emplace_back([&failures, index] {
            for (int round = 0; round < 500; ++round) {
                if (AnsiToWide(WideToAnsi(L"Ärger € ñ")) != L"Ärger € ñ")
                    ++failures[index];
            }
        });
    }
    // Every thread has to be finished before the counts are read; destroying one that is still
    // joinable would also end the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// --- the market's ANSI code page ------------------------------------------------------------------------

// Sets the process's ANSI code page for one test and puts Windows-1252 back.
class AnsiCodePageScope
{
public:
    // Needs a named object: a temporary would be destroyed at the end of its statement and put the
    // old page back before the test used it.
    explicit AnsiCodePageScope(EAnsiCodePage codePage) { SetAnsiCodePage(codePage); }
    ~AnsiCodePageScope() { SetAnsiCodePage(EAnsiCodePage::Windows1252); }
};

TEST(CodePageMarket, PolandUsesWindows1250AndEveryOtherMarketWindows1252)
{
    // Holds only as long as every test that ran earlier in the process has restored the setting.
    EXPECT_EQ(GetAnsiCodePage(), EAnsiCodePage::Windows1252) << "until a login chooses";
    EXPECT_EQ(AnsiCodePageOfMarket(L"PL"), EAnsiCodePage::Windows1250);
    EXPECT_EQ(AnsiCodePageOfMarket(L"pl"), EAnsiCodePage::Windows1250);
    // PLN and P show that the whole code must match, not just its beginning; case does not matter,
    // as "pl" shows above.
    for (const wchar_t* market : {L"DE", L"AT", L"CH", L"FR", L"GB", L"NL", L"", L"PLN", L"P"})
        EXPECT_EQ(AnsiCodePageOfMarket(market), EAnsiCodePage::Windows1252) << WideToUtf8(market);
}

TEST(CodePageMarket, PolishTextKeepsItsLettersInWindows1250)
{
    const AnsiCodePageScope polish(EAnsiCodePage::Windows1250);
    EXPECT_EQ(WideToAnsi(L"Zażółć gęślą jaźń ŁÓDŹ"),
        "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3"
        "D\x8F");
    EXPECT_EQ(AnsiToWide("Za\xBF\xF3\xB3\xE6"), L"Zażółć");
    // The euro sign is byte 80 in both pages, but Œ exists only in 1252.
    EXPECT_EQ(WideToAnsi(L"€ Œ ß"), "\x80 ? \xDF") << "what 1250 lacks becomes '?'";
    std::string allBytes;
    for (int byte = 1; byte < 256; ++byte)
        allBytes += static_cast<char>(byte);
    EXPECT_EQ(WideToAnsi(AnsiToWide(allBytes)), allBytes) << "undefined bytes survive as C1 controls";
}

TEST(CodePageMarket, ExplicitCodePagesIgnoreTheSetting)
{
    const AnsiCodePageScope polish(EAnsiCodePage::Windows1250);
    // With 1250 set, Ł would have a byte of its own; the question mark proves that the page passed
    // in decides.
    EXPECT_EQ(WideToCodePage(L"Łódź", EAnsiCodePage::Windows1252),
        "?\xF3"
        "d?");
    // The same byte B3 is a superscript three in one page and ł in the other.
    EXPECT_EQ(CodePageToWide("\xB3", EAnsiCodePage::Windows1252), L"³");
    EXPECT_EQ(CodePageToWide("\xB3", EAnsiCodePage::Windows1250), L"ł");
}

TEST(CodePageMarket, LocalFilesAreUtf8OrElseInTheAnsiCodePage)
{
    // The bytes C5 82 are valid UTF-8, so the setting plays no part. A lone B3 is not, so the next
    // text is read in the ANSI page, here still 1252.
    EXPECT_EQ(LocalTextToWide("has\xC5\x82o"), L"hasło");
    EXPECT_EQ(LocalTextToWide("has\xB3o"), L"has³o");
    const AnsiCodePageScope polish(EAnsiCodePage::Windows1250);
    EXPECT_EQ(LocalTextToWide("has\xC5\x82o"), L"hasło");
    // Only the text that is not UTF-8 changes with the setting: B3 now reads as ł.
    EXPECT_EQ(LocalTextToWide("has\xB3o"), L"hasło");
}

}  // namespace
