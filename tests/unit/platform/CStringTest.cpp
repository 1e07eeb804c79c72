/*
 * Pins down how CString treats text, mostly through tables whose rows pair an input or a small
 * function with the expected result. The cutting and editing calls pull positions outside the text
 * back into range, searches answer -1 instead, and single character access throws. Formatting is
 * tested along two paths: typed arguments, where a wrong type is noticed, and a va_list, where the
 * conversion alone decides what is read. Locale changes act on the whole process, and text written
 * through a raw buffer counts only once the buffer is released.
 */
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace {

// --- Index clamping --------------------------------------------------------------------------------

struct ExtractCase
{
    const wchar_t* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    CString (*extract)(const CString&);
    const wchar_t* expected;
};

// The text has seven characters. A negative start becomes 0 and leaves the count alone, so Mid(-3,
// 2) gives "ab" and not an empty text. Counts are limited to what is left: Mid(5, 100) yields two
// characters. With INT32_MAX, adding start and count would overflow, so the limit has to come from
// the remaining four characters.
const ExtractCase kExtractCases[] = {
    {L"Mid inside", [](const CString& s) { return s.Mid(2, 3); }, L"cde"},
    {L"Mid to end", [](const CString& s) { return s.Mid(4); }, L"efg"},
    {L"Mid negative first", [](const CString& s) { return s.Mid(-3, 2); }, L"ab"},
    {L"Mid count past end", [](const CString& s) { return s.Mid(5, 100); }, L"fg"},
    {L"Mid first at end", [](const CString& s) { return s.Mid(7); }, L""},
    {L"Mid first past end", [](const CString& s) { return s.Mid(50, 2); }, L""},
    {L"Mid negative count", [](const CString& s) { return s.Mid(1, -4); }, L""},
    {L"Mid huge count does not overflow", [](const CString& s) { return s.Mid(3, INT32_MAX); }, L"defg"},
    {L"Left", [](const CString& s) { return s.Left(3); }, L"abc"},
    {L"Left too long", [](const CString& s) { return s.Left(99); }, L"abcdefg"},
    {L"Left negative", [](const CString& s) { return s.Left(-1); }, L""},
    {L"Right", [](const CString& s) { return s.Right(2); }, L"fg"},
    {L"Right too long", [](const CString& s) { return s.Right(99); }, L"abcdefg"},
    {L"Right negative", [](const CString& s) { return s.Right(-5); }, L""},
    {L"SpanIncluding", [](const CString& s) { return s.SpanIncluding(L"bca"); }, L"abc"},
    {L"SpanIncluding none", [](const CString& s) { return s.SpanIncluding(L"xyz"); }, L""},
    {L"SpanExcluding", [](const CString& s) { return s.SpanExcluding(L"ed"); }, L"abc"},
    {L"SpanExcluding absent set", [](const CString& s) { return s.SpanExcluding(L"xyz"); }, L"abcdefg"},
};

TEST(CStringExtract, ClampsLikeMfc)
{
    const CString text(L"abcdefg");
    for (const auto& c : kExtractCases) {
        EXPECT_EQ(c.extract(text), CString(c.expected)) << c.name;
    }
}

struct FindCase
{
    const wchar_t* name;
    int (*find)(const CString&);
    int expected;
};

// In "abcabc" the letter a is at 0 and 3, b at 1 and 4. Unlike in Mid, a negative start is not
// moved to 0: the search fails although an a stands there. An empty text is found at the start
// position itself, even at 6, the length, whereas a null text is never found.
const FindCase kFindCases[] = {
    {L"char", [](const CString& s) { return s.Find(L'b'); }, 1},
    {L"char from start", [](const CString& s) { return s.Find(L'b', 2); }, 4},
    {L"char absent", [](const CString& s) { return s.Find(L'z'); }, -1},
    {L"char start at length", [](const CString& s) { return s.Find(L'b', 6); }, -1},
    {L"char start negative", [](const CString& s) { return s.Find(L'a', -1); }, -1},
    {L"text", [](const CString& s) { return s.Find(L"ab", 1); }, 3},
    {L"text absent", [](const CString& s) { return s.Find(L"abd"); }, -1},
    {L"text start past length", [](const CString& s) { return s.Find(L"a", 7); }, -1},
    {L"empty text at length", [](const CString& s) { return s.Find(L"", 6); }, 6},
    {L"null text", [](const CString& s) { return s.Find(static_cast<const wchar_t*>(nullptr)); }, -1},
    {L"FindOneOf", [](const CString& s) { return s.FindOneOf(L"cx"); }, 2},
    {L"FindOneOf absent", [](const CString& s) { return s.FindOneOf(L"xyz"); }, -1},
    {L"FindOneOf empty set", [](const CString& s) { return s.FindOneOf(L""); }, -1},
    {L"ReverseFind", [](const CString& s) { return s.ReverseFind(L'a'); }, 3},
    {L"ReverseFind absent", [](const CString& s) { return s.ReverseFind(L'q'); }, -1},
};

TEST(CStringFind, ReturnsIndexOrMinusOne)
{
    const CString text(L"abcabc");
    for (const auto& c : kFindCases) {
        EXPECT_EQ(c.find(text), c.expected) << c.name;
    }
}

TEST(CStringEdit, InsertAndDeleteClampPositions)
{
    CString text(L"abc");
    // Insert and Delete return the new length. Position -5 means the front, giving "<abc" with 4
    // characters; 99 in the next call means the end, giving "<abc>>" with 6.
    EXPECT_EQ(text.Insert(-5, L'<'), 4);
    EXPECT_EQ(text.Insert(99, L">>"), 6);
    EXPECT_EQ(text, L"<abc>>");
    // The count of 99 is cut to the two characters from index 4 on, which leaves "<abc".
    EXPECT_EQ(text.Delete(4, 99), 4);
    // A negative position deletes from the front, here the "<".
    EXPECT_EQ(text.Delete(-2, 1), 3);
    // A start past the end removes nothing, and neither does the negative count in the next call;
    // both still return the unchanged length.
    EXPECT_EQ(text.Delete(10, 1), 3);
    EXPECT_EQ(text.Delete(1, -1), 3);
    EXPECT_EQ(text, L"abc");
}

TEST(CStringChars, IndexOutsideTheTextThrowsButTheTerminatorReads)
{
    CString text(L"ab");
    EXPECT_EQ(text[1], L'b');
    // The index equal to the length may be read and gives the terminator. Writing there is refused
    // below, since it would overwrite the end mark without making the text longer.
    EXPECT_EQ(text.GetAt(2), L'\0');
    EXPECT_THROW(text.GetAt(3), std::out_of_range);
    EXPECT_THROW(text.GetAt(-1), std::out_of_range);
    EXPECT_THROW(text.SetAt(2, L'x'), std::out_of_range);
    text.SetAt(0, L'z');
    EXPECT_EQ(text, L"zb");
}

// --- Tokenize ----------------------------------------------------------------------------------------

std::vector<std::wstring> TokensOf(const CString& text, const wchar_t* delimiters)
{
    std::vector<std::wstring> tokens;
    int pos = 0;
    // The loop ends on pos and not on an empty token. Each call leaves pos behind the delimiter it
    // stopped at, and it becomes -1 only by a call that finds no further token.
    for (CString token = text.Tokenize(delimiters, pos); pos != -1; token = text.Tokenize(delimiters, pos)) {
        tokens.push_back(token.Std());
        if (tokens.size() > 100)
            break;  // an endless loop is the fault under test
    }
    return tokens;
}

struct TokenizeCase
{
    const wchar_t* text;
    const wchar_t* delimiters;
    std::vector<std::wstring> expected;
};

TEST(CStringTokenize, SkipsDelimiterRunsAndEndsWithMinusOne)
{
    // A run of delimiters counts as one and those at either end are skipped, so no token is ever
    // empty: ",,a,,b,," gives a and b. With an empty or null delimiter set nothing splits, and the
    // whole text is one token.
    const TokenizeCase cases[] = {
        {L"a,b;c", L",;", {L"a", L"b", L"c"}},
        {L",,a,,b,,", L",", {L"a", L"b"}},
        {L"single", L",", {L"single"}},
        {L"", L",", {}},
        {L",,,", L",", {}},
        {L"a b", L"", {L"a b"}},
        {L"a b", nullptr, {L"a b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TokensOf(c.text, c.delimiters), c.expected) << c.text;
    }
}

TEST(CStringTokenize, AtTheEndReturnsEmptyAndMinusOne)
{
    const CString text(L"a,b,");
    int pos = 0;
    EXPECT_EQ(text.Tokenize(L",", pos), L"a");
    // The comma is at index 1, so the next search begins at 2. After b the position is 4, the
    // length of the text, which is still a valid start; only the following call reports the end.
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(text.Tokenize(L",", pos), L"b");
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(text.Tokenize(L",", pos), L"");
    EXPECT_EQ(pos, -1);
    // Called again with pos at -1, it must stay at the end and not begin anew from the front.
    EXPECT_EQ(text.Tokenize(L",", pos), L"");
    EXPECT_EQ(pos, -1);
}

// --- Format --------------------------------------------------------------------------------------------

template <class... Args> std::wstring Formatted(const wchar_t* format, const Args&... args)
{
    // The arguments reach Format with their types intact, which lets the tests below pass CString,
    // std::wstring and integers of different widths straight in.
    CString text;
    text.Format(format, args...);
    return text.Std();
}

TEST(CStringFormat, IntegerConversions)
{
    EXPECT_EQ(Formatted(L"%d|%i|%u", -42, 7, 42u), L"-42|7|42");
    EXPECT_EQ(Formatted(L"%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42), L"   42|42   |00042|+42| 42");
    EXPECT_EQ(Formatted(L"%x|%X|%08x|%#x|%o", 255, 255, 0xBEEF, 255, 8), L"ff|FF|0000beef|0xff|10");
    EXPECT_EQ(Formatted(L"%ld|%lu|%lld|%llu", -5L, 5UL, -9000000000LL, 18446744073709551615ULL),
        L"-5|5|-9000000000|18446744073709551615");
    EXPECT_EQ(Formatted(L"%I64d|%I64u|%Iu|%zu", -9000000000LL, 9000000000ULL, std::size_t{3}, std::size_t{4}),
        L"-9000000000|9000000000|3|4");
    // A star takes its width from the argument before the value: 4 and 7 give three blanks and a
    // 7. A precision of .3 fills with zeros, not blanks.
    EXPECT_EQ(Formatted(L"%*d|%-*d|%.3d", 4, 7, 3, 7, 7), L"   7|7  |007");
}

TEST(CStringFormat, UnsignedConversionOfANegativeIntShowsItsOwnWidth)
{
    // The argument is 32 bits wide, so -1 shows as eight f digits even where a long has 64 bits.
    EXPECT_EQ(Formatted(L"%u|%x", -1, -1), L"4294967295|ffffffff");
    EXPECT_EQ(Formatted(L"%d", 0xFFFFFFFFu), L"-1");
    // Taken as a 64-bit long, the negative code would print with eight more f digits in front; the
    // l in the format must not widen the int.
    const std::int32_t failureCode = static_cast<std::int32_t>(0x80004005u);  // an error code logged with %08lx
    EXPECT_EQ(Formatted(L"Code: %08lx", failureCode), L"Code: 80004005");
    // The h prefixes cut the value to 16 and 8 bits: 70000 - 65536 = 4464 and 300 - 256 = 44.
    EXPECT_EQ(Formatted(L"%hd|%hhu", 70000, 300), L"4464|44");
}

TEST(CStringFormat, FloatingConversionsUseADotWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed, it would print a comma
    EXPECT_EQ(Formatted(L"%f|%.2f|%8.3f|%-8.1f|", 1.5, 2.345, 3.14159, 2.0), L"1.500000|2.35|   3.142|2.0     |");
    // A tie is rounded to the even digit, so 2.5 without decimals prints 2.
    EXPECT_EQ(Formatted(L"%g|%g|%e|%.0f", 0.0001, 1e20, 12345.678, 2.5), L"0.0001|1e+20|1.234568e+04|2");
    // An integer given to a floating conversion is converted to 3.0; its bits are not read as a
    // double.
    EXPECT_EQ(Formatted(L"%f", 3), L"3.000000");
    // The locale belongs to the process, so later tests would otherwise run with the German one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CStringFormat, TextAndCharacterConversions)
{
    const CString wide(L"Zürich");
    const std::wstring stdWide(L"Łódź");
    // %s means wide text here, as in Microsoft's wide functions, and takes a CString, a literal or
    // a std::wstring alike.
    EXPECT_EQ(Formatted(L"%s|%ls|%ws|%s", wide, L"Köln", L"Kraków", stdWide), L"Zürich|Köln|Kraków|Łódź");
    // %S and %hs take narrow text, which is read as UTF-8: the bytes C3 BC become one ü.
    EXPECT_EQ(Formatted(L"%S|%hs", "M\xC3\xBCnchen", std::string("ascii")), L"München|ascii");
    EXPECT_EQ(Formatted(L"[%8s][%-8s][%.3s]", L"abc", L"abc", L"abcdef"), L"[     abc][abc     ][abc]");
    EXPECT_EQ(Formatted(L"%c%c%C|%3c", L'ż', L'A', 'b', L'x'), L"żAb|  x");
    // A null text prints a marker instead of being read.
    EXPECT_EQ(Formatted(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
    EXPECT_EQ(Formatted(L"100%% %s", L"sure"), L"100% sure");
}

TEST(CStringFormat, UrlQueryWithDoubledPercentAndNarrowNames)
{
    // Every percent sign of the URL is doubled. A single one in "%5B" would be read as the start
    // of a conversion with width 5.
    EXPECT_EQ(Formatted(L"&changed_after%%5B%hs%%5D%%5B%hs%%5D=%u", "agency", "tags", 1700000000u),
        L"&changed_after%5Bagency%5D%5Btags%5D=1700000000");
}

TEST(CStringFormat, LongOutputIsNotCut)
{
    const std::wstring longText(1500, L'x');
    const std::wstring result = Formatted(L"<%s>%d", longText, 9);
    // 1500 characters plus "<", ">" and "9". A buffer of fixed size would show here as a cut text.
    EXPECT_EQ(result.size(), 1500u + 3);
    EXPECT_EQ(result, L"<" + longText + L">9");
    EXPECT_EQ(Formatted(L"%2000d", 1).size(), 2000u);
}

TEST(CStringFormat, WrongOrMissingArgumentsCannotReadForeignMemory)
{
    // With the types known, a mismatch has a defined result: a number under %s prints as its
    // digits, and a text under %d prints 0.
    EXPECT_EQ(Formatted(L"%s and %d", 12, L"text"), L"12 and 0");
    // No argument is left for %s, so it yields nothing and the rest of the format still follows.
    EXPECT_EQ(Formatted(L"%d %s|", 1), L"1 |");
    // An unknown conversion is copied as it stands and uses up no argument, so the 5 is still
    // there for %d.
    EXPECT_EQ(Formatted(L"%y %d", 5), L"%y 5");
    EXPECT_EQ(Formatted(L"tail %"), L"tail %");
    // %n prints nothing and stores no count; a write through the null argument would crash the
    // test.
    EXPECT_EQ(Formatted(L"%n|", nullptr), L"|");
}

TEST(CStringFormat, AppendFormatAppends)
{
    CString text(L"a=");
    text.AppendFormat(L"%d;", 1);
    text.AppendFormat(L"b=%s", L"2");
    EXPECT_EQ(text, L"a=1;b=2");
}

// A C-style variadic function, needed because FormatV takes a va_list. The list carries no types,
// so the caller's arguments must match the format exactly, and va_end has to come before the
// return.
CString FormatThroughVaList(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}

TEST(CStringFormat, FormatVReadsArgumentsByTheirConversion)
{
    // Each argument has exactly the type its conversion reads. An int under %I64d would be
    // undefined here, unlike with Format.
    EXPECT_EQ(FormatThroughVaList(L"%d|%ld|%I64d|%u|%x", -1, -2L, -3LL, 4u, 255u), L"-1|-2|-3|4|ff");
    EXPECT_EQ(FormatThroughVaList(L"%s|%S|%hs|%c|%C", L"wide", "narrow", "h", static_cast<wint_t>(L'ł'), 'n'),
        L"wide|narrow|h|ł|n");
    // The star reads the width 3 before the value 1, in the order in which the arguments were
    // passed.
    EXPECT_EQ(FormatThroughVaList(L"%.2f|%*d", 2.5, 3, 1), L"2.50|  1");
    EXPECT_EQ(FormatThroughVaList(L"%s", std::wstring(1200, L'y').c_str()).GetLength(), 1200);
}

// --- Trim, Replace, Remove -----------------------------------------------------------------------------

struct TrimCase
{
    const wchar_t* name;
    void (*trim)(CString&);
    const wchar_t* input;
    const wchar_t* expected;
};

TEST(CStringTrim, WhitespaceOneCharacterAndSets)
{
    // Plain Trim also removes the no-break space and the ideographic space. With a set, the
    // characters go in whatever order they stand: the quote, the blank and the apostrophe before
    // "value" all fall. An empty set removes nothing and does not fall back to whitespace.
    const TrimCase cases[] = {
        {L"Trim whitespace", [](CString& s) { s.Trim(); }, L" \t\r\n ab c \n", L"ab c"},
        {L"Trim no-break spaces", [](CString& s) { s.Trim(); }, L"\u00A0ab\u3000", L"ab"},
        {L"Trim all whitespace", [](CString& s) { s.Trim(); }, L" \t ", L""},
        {L"TrimLeft", [](CString& s) { s.TrimLeft(); }, L"  ab  ", L"ab  "},
        {L"TrimRight", [](CString& s) { s.TrimRight(); }, L"  ab  ", L"  ab"},
        {L"Trim char", [](CString& s) { s.Trim(L'0'); }, L"00120300", L"1203"},
        {L"TrimLeft char", [](CString& s) { s.TrimLeft(L'0'); }, L"0012", L"12"},
        {L"TrimRight char only", [](CString& s) { s.TrimRight(L'x'); }, L"xxx", L""},
        {L"Trim set", [](CString& s) { s.Trim(L"\"' "); }, L"\" 'value' \"", L"value"},
        {L"TrimRight set", [](CString& s) { s.TrimRight(L",;"); }, L"a,b;,;", L"a,b"},
        {L"TrimLeft set", [](CString& s) { s.TrimLeft(L"#"); }, L"##x#", L"x#"},
        {L"Trim empty set", [](CString& s) { s.Trim(L""); }, L" a ", L" a "},
    };
    for (const auto& c : cases) {
        CString text(c.input);
        c.trim(text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(CStringReplace, ReturnsTheNumberOfReplacements)
{
    struct Case
    {
        const wchar_t* input;
        const wchar_t* from;
        const wchar_t* to;
        int count;
        const wchar_t* expected;
    };
    // The search goes on behind each replacement and never looks at it again: "aaaa" becomes "aa"
    // with two replacements, not "a". An empty pattern matches nowhere, which also prevents an
    // endless loop, and a null replacement deletes like an empty one.
    const Case cases[] = {
        {L"a.b.c", L".", L"::", 2, L"a::b::c"},
        {L"aaaa", L"aa", L"a", 2, L"aa"},
        {L"abc", L"x", L"y", 0, L"abc"},
        {L"abc", L"", L"y", 0, L"abc"},
        {L"a-b", L"-", L"", 1, L"ab"},
        {L"a-b", L"-", nullptr, 1, L"ab"},
        {L"%APP% and %APP%", L"%APP%", L"Velmora", 2, L"Velmora and Velmora"},
    };
    for (const auto& c : cases) {
        CString text(c.input);
        EXPECT_EQ(text.Replace(c.from, c.to), c.count) << c.input;
        EXPECT_EQ(text, c.expected) << c.input;
    }
    CString chars(L"a;b;c");
    EXPECT_EQ(chars.Replace(L';', L','), 2);
    EXPECT_EQ(chars, L"a,b,c");
    EXPECT_EQ(chars.Remove(L','), 2);
    EXPECT_EQ(chars, L"abc");
}

TEST(CStringReplace, TextsWithAnEmbeddedNulCountInFull)
{
    using namespace std::string_literals;
    // The s suffix keeps the NUL as a second character; a plain literal would end at the 1.
    const CString nul(L"1\0"s);
    CString text(L"0|1\0|x|1|y"s);
    // A CString pattern is all of its characters: "|1\0|" only, not the "|1|" that a pattern cut
    // at its NUL would also find.
    EXPECT_EQ(text.Replace(L"|" + nul + L"|", L"|" + nul + L"||"), 1);
    EXPECT_EQ(text.Std(), L"0|1\0||x|1|y"s);
    // The pattern is the 1 together with its NUL, so the later plain 1 between the bars stays.
    EXPECT_EQ(text.Replace(nul, L"2"), 1);
    EXPECT_EQ(text.Std(), L"0|2||x|1|y"s);
    // A replacement made of a single NUL has length one and must not be taken for an empty text.
    // The text has five bars, two of them side by side.
    EXPECT_EQ(text.Replace(L"|", CString(L"\0"s)), 5);
    EXPECT_EQ(text.Std(), L"0"s + L'\0' + L"2" + L'\0' + L'\0' + L"x" + L'\0' + L"1" + L'\0' + L"y");
}

// --- Case and comparison --------------------------------------------------------------------------------

TEST(CStringCase, MapsPolishFrenchAndGermanLettersWithoutALocale)
{
    // In this locale the C library's own case functions need not map letters beyond ASCII, so
    // correct results have to come from CString itself.
    std::setlocale(LC_ALL, "C");
    CString upper(L"ąęłńóśźż äöü éèç ÿ ß straße 1-a");
    upper.MakeUpper();
    // ß stays, since its capital form SS would make the text longer. ÿ becomes Ÿ, which lies
    // outside Latin-1, so adding a fixed offset would not find it.
    EXPECT_EQ(upper, L"ĄĘŁŃÓŚŹŻ ÄÖÜ ÉÈÇ Ÿ ß STRAßE 1-A");
    CString lower(L"ĄĘŁŃÓŚŹŻ ÄÖÜ ÉÈÇ Ÿ ĆĆ ABC");
    lower.MakeLower();
    EXPECT_EQ(lower, L"ąęłńóśźż äöü éèç ÿ ćć abc");
    CString other(L"Ωmega Москва ×÷");
    other.MakeUpper();
    // The signs × and ÷ lie 32 apart among the accented letters, just like a capital and its small
    // letter, and must not be turned into each other.
    EXPECT_EQ(other, L"ΩMEGA МОСКВА ×÷");
}

TEST(CStringCompare, OrdinalAndCaseInsensitive)
{
    const CString text(L"Łódź");
    EXPECT_EQ(text.Compare(L"Łódź"), 0);
    EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
    EXPECT_GT(CString(L"b").Compare(L"abc"), 0);
    // A null text compares like an empty one, so any text with characters is greater.
    EXPECT_GT(CString(L"a").Compare(nullptr), 0);
    EXPECT_EQ(text.CompareNoCase(L"ŁÓDŹ"), 0);
    EXPECT_EQ(CString(L"Müller").CompareNoCase(L"MÜLLER"), 0);
    // By character codes the capital B (66) would come before a (97); ignoring case puts apple
    // first. The next line checks the reverse with a capital Z.
    EXPECT_LT(CString(L"apple").CompareNoCase(L"BANANA"), 0);
    EXPECT_GT(CString(L"Zebra").CompareNoCase(L"apple"), 0);
    // Only case is ignored, not the accent.
    EXPECT_NE(CString(L"Müller").CompareNoCase(L"Muller"), 0);
    EXPECT_EQ(CString(L"ABC").CollateNoCase(L"abc"), 0);
    EXPECT_EQ(CString(L"abc").Collate(L"abc"), 0);
}

TEST(CStringCompare, OperatorsAgreeWithCompare)
{
    const CString a(L"alpha");
    const CString b(L"beta");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == L"alpha");
    EXPECT_TRUE(L"alpha" == a);
    EXPECT_TRUE(a < L"b");
    EXPECT_FALSE(CString() == L"x");
    EXPECT_TRUE(CString() == static_cast<const wchar_t*>(nullptr));
    // Equal texts must also have equal hashes; otherwise the second "alpha" could land in another
    // bucket and the set would hold three.
    std::unordered_set<CString> set{a, b, CString(L"alpha")};
    EXPECT_EQ(set.size(), 2u);
}

// --- Construction, concatenation and buffers ----------------------------------------------------------

TEST(CStringBasics, ConstructionAndConcatenation)
{
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    // A character with a number is repeated that often; a text with a number, as in the next line,
    // is cut to that length.
    EXPECT_EQ(CString(L'x', 3), L"xxx");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    EXPECT_EQ(CString(std::wstring_view(L"view")), L"view");
    CString text = L"a";
    text += L'b';
    text += CString(L"c");
    text += std::wstring(L"d");
    // The sum is a new text: the operand keeps its four characters, as the next line checks.
    EXPECT_EQ(L">" + text + L'<', L">abcd<");
    EXPECT_EQ(text.GetLength(), 4);
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    CString reversed(L"abc");
    EXPECT_EQ(reversed.MakeReverse(), L"cba");
}

TEST(CStringBuffer, ReleaseBufferTakesTheLengthFromTheTerminator)
{
    CString text(L"abc");
    // Room for ten characters besides the terminator, which is just what "longer one" takes. The
    // text's length is not valid again until ReleaseBuffer has run.
    wchar_t* buffer = text.GetBuffer(10);
    std::wcscpy(buffer, L"longer one");
    text.ReleaseBuffer();
    EXPECT_EQ(text, L"longer one");

    buffer = text.GetBuffer();
    // The NUL at index 2 shortens the text, because ReleaseBuffer without an argument counts up to
    // the first one.
    buffer[2] = L'\0';
    text.ReleaseBuffer();
    EXPECT_EQ(text, L"lo");

    buffer = text.GetBufferSetLength(3);
    buffer[2] = L'x';
    // With an explicit length nothing is counted, so all three characters stay.
    text.ReleaseBuffer(3);
    EXPECT_EQ(text, L"lox");

    // Asking for more room and writing nothing must leave the text and its length as they were.
    text.GetBuffer(8);
    text.ReleaseBuffer();
    EXPECT_EQ(text, L"lox");
}

}  // namespace
