#include "net/HtmlEntities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EntityCase
{
    std::wstring input;
    std::wstring expected;
};

class HtmlEncodeNonAsciiTest : public testing::TestWithParam<EntityCase>
{ };

TEST_P(HtmlEncodeNonAsciiTest, Encodes)
{
    CString text = GetParam().input;
    HtmlEncodeNonAscii(text);
    EXPECT_EQ(text.Std(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlEncodeNonAsciiTest,
    testing::Values(EntityCase{L"Zürich", L"Z&#252;rich"}, EntityCase{L"", L""}, EntityCase{L"a\x7F&#;", L"a\x7F&#;"},
        EntityCase{L"\x80€", L"&#128;&#8364;"}, EntityCase{L"\U0001F600", L"&#55357;&#56832;"}));

class HtmlDecodeNumericEntitiesTest : public testing::TestWithParam<EntityCase>
{ };

TEST_P(HtmlDecodeNumericEntitiesTest, Decodes)
{
    CString text = GetParam().input;
    HtmlDecodeNumericEntities(text);
    EXPECT_EQ(text.Std(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlDecodeNumericEntitiesTest,
    testing::Values(EntityCase{L"K&#246;ln &#228; &#xe4;", L"Köln ä ä"},
        EntityCase{L"&#12345; &#x10000; &amp;", L"&#12345; &#x10000; &amp;"},  // too long, named
        EntityCase{L"&#xFFFF;&#x1g;&#xzz;", L"\xFFFF\x1\xFFFF"},               // leading hex digits; none: U+FFFF
        EntityCase{L"&#X41;", std::wstring(1, L'\0')},                         // upper-case X reads as decimal
        EntityCase{L"&#12ab;&#;&#x;", std::wstring(L"\x0C\0\0", 3)}, EntityCase{L"&#-1;", L"\xFFFF"},  // cut to 16 bits
        EntityCase{L"&#12345;&#65;", L"&#12345;A"},        // scan goes on behind a long one
        EntityCase{L"&#12345678&#65;", L"&#12345678A"},    // ... whose ";" is a later one
        EntityCase{L"&#65;&#66", L"A&#66"},                // no ";" left: the rest stays
        EntityCase{L"&#38;#65;", L"&#65;"},                // decoded text is not decoded again
        EntityCase{L"&#xD83D;&#xDE00;!", L"\U0001F600!"},  // surrogate pair joined
        EntityCase{L"&#xD83D;x", L"\xD83Dx"}, EntityCase{L"&", L"&"}, EntityCase{L"&#", L"&#"}, EntityCase{L"", L""}));

TEST(HtmlEntities, DecodeUndoesEncodeBelowFiveDigits)
{
    CString text = L"Łódź, Zürich & \U0001F600 — 100 €";
    HtmlEncodeNonAscii(text);
    HtmlDecodeNumericEntities(text);
    // References of five digits are left alone, and so are the surrogates of U+1F600.
    EXPECT_EQ(text, L"Łódź, Zürich & &#55357;&#56832; — 100 €");
}

}  // namespace
