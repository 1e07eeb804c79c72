/*
 * Pins down the URL codings with tables of input and expected text. UrlEncode works on the bytes
 * of a std::string and writes its result to a second argument, while the special-character pair
 * rewrites a CString in place. The characters that pair codes and decodes are not the same in both
 * directions, so one test takes the texts that survive the round trip and others take those that
 * stay coded or unchanged.
 */
#include "net/UrlEscaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlEncode, KeepsUnreservedAndCodesEveryOtherByte)
{
    struct Case
    {
        std::string input;
        std::string expected;
    };
    // The explicit length 5 keeps the leading NUL byte, at which a plain literal would end.
    for (const Case& c : {Case{"", ""}, Case{"a b&c~", "a%20b%26c~"}, Case{"AZaz09-._~", "AZaz09-._~"},
             Case{"Z\xC3\xBCrich", "Z%C3%BCrich"}, Case{std::string("\0/%+\xFF", 5), "%00%2F%25%2B%FF"}}) {
        // Starting from old text shows that the result replaces it, even for an empty input.
        std::string out = "stale";
        EXPECT_TRUE(UrlEncode(c.input, out));
        EXPECT_EQ(out, c.expected);
    }
}

struct EscapeCase
{
    const wchar_t* plain;
    const wchar_t* escaped;
};

// Pairs that survive the trip both ways.
class UrlSpecialCharsRoundTrip : public testing::TestWithParam<EscapeCase>
{ };

TEST_P(UrlSpecialCharsRoundTrip, EscapesAndUnescapes)
{
    CString text = GetParam().plain;
    UrlEscapeSpecialChars(text);
    EXPECT_EQ(text, GetParam().escaped);
    UrlUnescapeSpecialChars(text);
    EXPECT_EQ(text, GetParam().plain);
}

// Each umlaut becomes one code with its Latin-1 value, such as ä to %E4, and a bare percent sign
// passes through.
INSTANTIATE_TEST_SUITE_P(Cases, UrlSpecialCharsRoundTrip,
    testing::Values(EscapeCase{L"a+b c", L"a%2Bb+c"}, EscapeCase{L"<?='>", L"%3C%3F%3D%27%3E"},
        EscapeCase{L"\r\n/&;[]*", L"%0D%0A%2F%26%3B%5B%5D%2A"}, EscapeCase{L"äÄüÜöÖ£", L"%E4%C4%FC%DC%F6%D6%A3"},
        EscapeCase{L"ßéÅ€ 100%", L"ßéÅ€+100%"}, EscapeCase{L"", L""}));

TEST(UrlEscapeSpecialChars, CodesTheCharactersTheUnescapeLeaves)
{
    CString text = L"\"\t{}#";
    UrlEscapeSpecialChars(text);
    EXPECT_EQ(text, L"%22%09%7B%7D%23");
    UrlUnescapeSpecialChars(text);
    EXPECT_EQ(text, L"%22%09%7B%7D%23");
}

TEST(UrlUnescapeSpecialChars, DecodesUpperCaseCodesOnceAndLeavesTheRest)
{
    struct Case
    {
        const wchar_t* input;
        const wchar_t* expected;
    };
    for (const Case& c : {Case{L"%3c%2b%e4", L"%3c%2b%e4"},  // lower-case hex is not matched
             Case{L"%253C", L"%253C"},                       // %25 is not in the list
             Case{L"%3%3CC", L"%3<C"},                       // no code formed across a decode
             Case{L"%2B+", L"+ "},                           // a decoded "+" stays a plus
             Case{L"%41%20%", L"%41%20%"}, Case{L"%", L"%"}, Case{L"%3", L"%3"}}) {
        CString text = c.input;
        UrlUnescapeSpecialChars(text);
        EXPECT_EQ(text, c.expected) << CString(c.input).GetLength();
    }
}

}  // namespace
