#include "net/TextTests.h"

#include <gtest/gtest.h>

namespace {

TEST(IsSpecialAgencyCode, ExactCaseSensitiveListMembers)
{
    for (const wchar_t* code :
        {L"FRBFN", L"FRBFL", L"TRCFN", L"TRCFL", L"HLRFL", L"HLRFN", L"DISFL", L"TUI", L"FER", L"TUI_AP", L"TLTTEST"}) {
        EXPECT_TRUE(IsSpecialAgencyCode(code)) << CString(code).GetLength();
    }
    for (const wchar_t* code : {L"", L"tui", L"TUI ", L"TUIX", L"TUI_A", L"KL"}) {
        EXPECT_FALSE(IsSpecialAgencyCode(code)) << CString(code).GetLength();
    }
}

struct NumberCase
{
    const wchar_t* text;
    bool isUnsigned;
    bool isDecimal;
};

class NumberTextTest : public testing::TestWithParam<NumberCase>
{ };

TEST_P(NumberTextTest, Recognises)
{
    EXPECT_EQ(IsUnsignedNumberText(GetParam().text), GetParam().isUnsigned);
    EXPECT_EQ(IsDecimalNumberText(GetParam().text), GetParam().isDecimal);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberTextTest,
    testing::Values(NumberCase{L"  +12abc", true, false}, NumberCase{L"-5", false, false},
        NumberCase{L"12", true, false}, NumberCase{L"1x5", true, true}, NumberCase{L"1,5", true, true},
        NumberCase{L"155", true, true}, NumberCase{L"\t+1.50 EUR", true, true}, NumberCase{L"", false, false},
        NumberCase{L"a12", false, false}, NumberCase{L"++1", false, false},
        NumberCase{L"abc\n42", true, false}));  // a line start counts

struct LanguageCase
{
    const wchar_t* name;
    bool upperCase;
    const wchar_t* expected;
};

class LanguageNameToCodeTest : public testing::TestWithParam<LanguageCase>
{ };

TEST_P(LanguageNameToCodeTest, Maps)
{
    CString language = GetParam().name;
    LanguageNameToCode(language, GetParam().upperCase);
    EXPECT_EQ(language, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageNameToCodeTest,
    testing::Values(LanguageCase{L"LANG_POLISH", true, L"PL"}, LanguageCase{L"LANG_POLISH", false, L"pl"},
        LanguageCase{L"LANG_FRENCH", true, L"FR"}, LanguageCase{L"LANG_ENGLISH", false, L"gb"},
        LanguageCase{L"LANG_GERMAN", true, L"DE"}, LanguageCase{L"", true, L"de"}, LanguageCase{L"", false, L"de"},
        LanguageCase{L"LANG_DUTCH", true, L"LANG_DUTCH"}, LanguageCase{L"lang_german", true, L"lang_german"}));

}  // namespace
