/*
 * Pins down the text helpers at their edges: conversion between UTF-8 and wide text, escaping for
 * JSON and escaping for a log line. Expected results are spelled out as bytes or escape sequences,
 * and one JSON test also sends its result through a real parser and compares what comes back.
 * Output variables often start with old content, which shows whether a call replaces it or leaves
 * it alone. The cases with values above 0x10FFFF need a wchar_t wider than 16 bits.
 */
#include "common/TextHelpers.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- UTF-8 conversions ---------------------------------------------------------------------

TEST(Utf8Conversion, RoundTripsTextBeyondLatin1)
{
    const std::wstring text = L"Zürich € \U0001F600 Łódź";
    std::string utf8;
    ASSERT_TRUE(WStringToUtf8(text, utf8));
    // The d is written as \x64 because a hex escape takes in every hex digit that follows; a plain
    // d after \xB3 would become part of that escape.
    EXPECT_EQ(utf8, "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80 \xC5\x81\xC3\xB3\x64\xC5\xBA");
    std::wstring back;
    ASSERT_TRUE(Utf8ToWString(utf8, back));
    EXPECT_EQ(back, text);
}

TEST(Utf8Conversion, EmptyInputGivesEmptyOutputAndTrue)
{
    std::wstring wide = L"old";
    EXPECT_TRUE(Utf8ToWString("", wide));
    EXPECT_TRUE(wide.empty());
    std::string narrow = "old";
    EXPECT_TRUE(WStringToUtf8(L"", narrow));
    EXPECT_TRUE(narrow.empty());
    CString cstring = L"old";
    EXPECT_TRUE(Utf8ToCString("", cstring));
    EXPECT_TRUE(cstring.IsEmpty());
}

TEST(Utf8Conversion, MalformedBytesCostOneCharacterNotTheText)
{
    std::wstring out;
    // The literal is split so that b is not read as a hex digit of \xFF. That byte can't occur in
    // UTF-8, and \xC3 starts a sequence the input ends before completing; each becomes one U+FFFD,
    // and the b between them survives.
    EXPECT_TRUE(Utf8ToWString(std::string("a\xFF"
                                          "b\xC3",
                                  4),
        out));
    EXPECT_EQ(out, L"a\uFFFDb\uFFFD");
}

TEST(Utf8Conversion, ByteCountBoundsTheInputIncludingZeroBytes)
{
    std::wstring out;
    // The explicit length of 3 carries the zero byte into the string; built from the bare literal,
    // it would end after the a.
    EXPECT_TRUE(Utf8ToWString(std::string("a\0b", 3), out));
    EXPECT_EQ(out, std::wstring(L"a\0b", 3));
}

TEST(Utf8Conversion, CStringStopsAtTheTerminatorAndRejectsNull)
{
    CString out = L"untouched";
    // Null is a failure that leaves the output as it was, unlike empty input, which succeeds and
    // clears it.
    EXPECT_FALSE(Utf8ToCString(nullptr, out));
    EXPECT_EQ(out, L"untouched");
    EXPECT_TRUE(Utf8ToCString("K\xC3\xB6ln\0tail", out));
    EXPECT_EQ(out, L"Köln");
}

// --- EscapeJsonString ----------------------------------------------------------------------

struct EscapeCase
{
    std::wstring input;
    bool escapeNonAscii;
    std::wstring expected;
};

class EscapeJsonStringTest : public testing::TestWithParam<EscapeCase>
{ };

TEST_P(EscapeJsonStringTest, Escapes)
{
    std::wstring out = L"stale";
    EXPECT_TRUE(EscapeJsonString(GetParam().input, out, GetParam().escapeNonAscii));
    EXPECT_EQ(out, GetParam().expected);
}

// Control characters and 0x7F are escaped whatever the flag says; the flag decides only about
// characters beyond ASCII. U+1F600 needs a surrogate pair: less 0x10000 it is 0xF600, whose upper
// ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00. Values that are no code point
// become U+FFFD.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeJsonStringTest,
    testing::Values(EscapeCase{L"", false, L""}, EscapeCase{L"plain text", true, L"plain text"},
        EscapeCase{L"a\tb\"c\\d", false, L"a\\tb\\\"c\\\\d"}, EscapeCase{L"\b\f\n\r", false, L"\\b\\f\\n\\r"},
        EscapeCase{std::wstring(L"x\0y", 3), false, L"x\\u0000y"}, EscapeCase{L"\x1F", false, L"\\u001F"},
        EscapeCase{L"\x7F", false, L"\\u007F"}, EscapeCase{L"ä", false, L"ä"}, EscapeCase{L"ä", true, L"\\u00E4"},
        EscapeCase{L"€", false, L"€"}, EscapeCase{L"€", true, L"\\u20AC"},
        EscapeCase{L"\U0001F600", true, L"\\uD83D\\uDE00"}, EscapeCase{L"\U0001F600", false, L"\U0001F600"},
        EscapeCase{std::wstring(1, static_cast<wchar_t>(0x110000)), false, L"\\uFFFD"},
        EscapeCase{std::wstring(1, static_cast<wchar_t>(-1)), false, L"\\uFFFD"}));

// What the escaping is for: any text, put in quotes, reads back as the same text.
TEST(EscapeJsonString, EveryControlCharacterGivesValidJson)
{
    std::wstring text;
    // Starts at 0, so the text holds a zero character too; comparing whole strings at the end
    // shows that nothing was cut off there.
    for (wchar_t ch = 0; ch < 0x100; ++ch) {
        text += ch;
    }
    text += L"€\U0001F600";
    for (bool escapeNonAscii : {false, true}) {
        std::wstring escaped;
        ASSERT_TRUE(EscapeJsonString(text, escaped, escapeNonAscii));
        if (escapeNonAscii) {
            EXPECT_TRUE(
                std::all_of(escaped.begin(), escaped.end(), [](wchar_t ch) { return ch >= 0x20 && ch < 0x7F; }));
        }
        std::string document;
        // EscapeJsonString returns the bare content, so the quotes that make it a JSON document
        // are added here.
        ASSERT_TRUE(WStringToUtf8(L"\"" + escaped + L"\"", document));
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ASSERT_TRUE(reader->parse(document.data(), document.data() + document.size(), &value, &errors)) << errors;
        ASSERT_TRUE(value.isString());
        std::wstring back;
        ASSERT_TRUE(Utf8ToWString(value.asString(), back));
        EXPECT_EQ(back, text) << "escapeNonAscii=" << escapeNonAscii;
    }
}

}  // namespace

// --- EscapeForLog -----------------------------------------------------------------------------

TEST(EscapeForLog, NoTextFromOutsideEndsTheLineOrForgesAnother)
{
    struct Case
    {
        std::wstring text;
        std::wstring escaped;
    };
    const std::vector<Case> cases = {
        {L"Köln – Łódź 😀", L"Köln – Łódź 😀"},
        {L"a\nb\r\nc", L"a\\x0Ab\\x0D\\x0Ac"},
        {std::wstring(L"nul\0tab\tbell\a", 13), L"nul\\x00tab\\x09bell\\x07"},
        {L"del\x7F c1\x85", L"del\\x7F c1\\x85"},
        {L"line\x2028para\x2029", L"line\\u2028para\\u2029"},
        {L"C:\\x0A is no escape", L"C:\\\\x0A is no escape"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), L"\\uFFFD"},
    };
    for (const Case& test : cases) {
        const CString escaped = EscapeForLog(CString(test.text));
        EXPECT_EQ(escaped.Std(), test.escaped);
        EXPECT_EQ(escaped.Std().find_first_of(L"\r\n"), std::wstring::npos);
    }
}

TEST(EscapeForLog, ALongTextIsCutAndSaysHowLongItWas)
{
    const std::wstring text(1000, L'x');
    EXPECT_EQ(EscapeForLog(CString(text), 10).Std(), L"xxxxxxxxxx... (1000 Zeichen)");
    // The suffix "... (1000 Zeichen)" is 18 characters long and comes on top of the limit.
    EXPECT_EQ(EscapeForLog(CString(text)).GetLength(), static_cast<int>(LogTextDefaultLength) + 18);
    // A text exactly as long as the limit is not cut.
    EXPECT_EQ(EscapeForLog(CString(L"kurz"), 4).Std(), L"kurz");
}
