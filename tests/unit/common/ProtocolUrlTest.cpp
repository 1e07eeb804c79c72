/*
 * Checks how a velmora: link is classified, recognised and masked by the static functions of
 * CProtocolUrl. Two tables feed parameterised tests, one for the window message a link leads to
 * and one for its form in a log line; plain tests cover the scheme prefix and the login check. The
 * last test builds an argument vector as main receives it and has the secrets overwritten in the
 * caller's own buffers.
 */
#include "common/ProtocolUrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct MessageCase
{
    const wchar_t* url;
    UINT secondInstance;
    UINT idlePass;
};

class ProtocolUrlMessages : public ::testing::TestWithParam<MessageCase>
{ };

TEST_P(ProtocolUrlMessages, FollowTheKindOfUrl)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(CProtocolUrl::SecondInstanceMessage(c.url), c.secondInstance) << c.url;
    EXPECT_EQ(CProtocolUrl::IdlePassMessage(c.url), c.idlePass) << c.url;
}

// The two expectations differ for the booking start "D|" and for ttwebmaske: WM_VRWEBSTART from
// SecondInstanceMessage, but WM_WEBSTART from IdlePassMessage. The other two rows expect one
// message from both.
INSTANTIATE_TEST_SUITE_P(ByKind, ProtocolUrlMessages,
    ::testing::Values(MessageCase{L"velmora://webstart_useuser|AG|x|1", WM_VRWEBSTART, WM_VRWEBSTART},
        MessageCase{L"velmora:D|4711||12|tolog=abc|654", WM_VRWEBSTART, WM_WEBSTART},
        MessageCase{L"velmora:mwxml=TUI%7CX", WM_WEBMW, WM_WEBMW},
        MessageCase{L"velmora://ttwebmaske|x", WM_VRWEBSTART, WM_WEBSTART}));

TEST(ProtocolUrl, OnlyTheExactSchemePrefixMakesAProtocolUrl)
{
    EXPECT_TRUE(CProtocolUrl::IsProtocolUrl(L"velmora://webstart"));
    EXPECT_TRUE(CProtocolUrl::IsProtocolUrl(L"velmora:D|1"));
    // Case counts and the match begins at the first character, so a capital V or a leading blank
    // is enough to disqualify a text.
    EXPECT_FALSE(CProtocolUrl::IsProtocolUrl(L"Velmora://webstart"));
    EXPECT_FALSE(CProtocolUrl::IsProtocolUrl(L" velmora://webstart"));
    EXPECT_FALSE(CProtocolUrl::IsProtocolUrl(L"7"));
}

TEST(ProtocolUrl, CarriesLoginOnlyAfterTheSchemePrefix)
{
    EXPECT_TRUE(CProtocolUrl::CarriesLogin(L"velmora:D|1||5|tolog=QQ==|"));
    EXPECT_FALSE(CProtocolUrl::CarriesLogin(L"velmora:D|1||5||"));
}

struct MaskCase
{
    const wchar_t* url;
    const wchar_t* logged;
};

class ProtocolUrlMasking : public ::testing::TestWithParam<MaskCase>
{ };

TEST_P(ProtocolUrlMasking, HidesCredentialsAndKeepsTheRest)
{
    EXPECT_EQ(CProtocolUrl::MaskedForLog(GetParam().url).Std(), std::wstring(GetParam().logged));
}

// Masking is looser about spelling than the prefix check: a capital V, WEBSTART in capitals and
// %7C or %7c as the separator still lead to the secret. The separators come out as they were
// written.
INSTANTIATE_TEST_SUITE_P(Cases, ProtocolUrlMasking,
    ::testing::Values(
        // Agency login and search start carry Base64 of user:password in field 2.
        MaskCase{L"velmora://webstart_agvlogin|AG1|dXNlcjpwdw==|3", L"velmora://webstart_agvlogin|AG1|***|3"},
        MaskCase{L"velmora://webstart_useuser|AG1|dXNlcjpwdw==|1|A|B", L"velmora://webstart_useuser|AG1|***|1|A|B"},
        MaskCase{L"Velmora2://WEBSTART%7cAG1%7CdXNlcjpwdw==%7C1", L"Velmora2://WEBSTART%7cAG1%7C***%7C1"},
        MaskCase{L"velmora://webstart|AG1||1", L"velmora://webstart|AG1||1"},
        // A booking start's login travels as "tolog=", wherever it stands.
        MaskCase{L"velmora:D|4711||12|tolog=dXNlcjpwdw==|654", L"velmora:D|4711||12|tolog=***|654"},
        MaskCase{L"velmora:D|1||2|x&tolog=abc&y=1", L"velmora:D|1||2|x&tolog=***&y=1"},
        MaskCase{L"velmora://webstart|AG|tolog=abc|1", L"velmora://webstart|AG|***|1"},
        // No credentials: unchanged, also field 2 of other kinds.
        MaskCase{L"velmora:mwxml=TUI%7CX%7CY", L"velmora:mwxml=TUI%7CX%7CY"},
        MaskCase{L"velmora://ttwebmaske|a|b|c", L"velmora://ttwebmaske|a|b|c"}));

// The command line as the process shows it: each secret overwritten where it lies, byte for
// byte, so the texts keep their length and everything else stays readable.
TEST(ProtocolUrl, ArgumentsShowTheirSecretsMaskedInPlace)
{
    // One star replaces each byte here, unlike the fixed *** of MaskedForLog: the 16 characters
    // amFuOlNvbW1lcg== become 16 stars, dTpw becomes four.
    struct Case
    {
        const char* argument;
        const char* shown;
    } const cases[] = {
        {"velmora://webstart|SONNE|amFuOlNvbW1lcg==|3|x|M\xc3\xbcnchen",
            "velmora://webstart|SONNE|****************|3|x|M\xc3\xbcnchen"},
        {"KLVelmo://webstart_agvlogin|AG|dTpw|3", "KLVelmo://webstart_agvlogin|AG|****|3"},
        {"velmora2://WEBSTART%7CAG%7CdTpw%7C1", "velmora2://WEBSTART%7CAG%7C****%7C1"},
        {"velmora:D|\xc3\xa4|x|tolog=QQ==&y=1", "velmora:D|\xc3\xa4|x|tolog=****&y=1"},
        {"velmora:mwxml=TUI%7CX", "velmora:mwxml=TUI%7CX"},
        {"1", "1"},
    };
    std::vector<std::string> texts = {"velmain|x|dTpw"};
    for (const Case& c : cases)
        texts.emplace_back(c.argument);
    // The pointers are taken only after texts is complete; a later emplace_back could move the
    // strings and leave argv dangling.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // As in main, the closing null is not counted: argc below is texts.size().
    argv.push_back(nullptr);

    CProtocolUrl::MaskSecretsOfArguments(static_cast<int>(texts.size()), argv.data());
    EXPECT_EQ(texts[0], "velmain|x|dTpw") << "the program's own name is left alone";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(texts[i + 1], cases[i].shown);
        // Measured through argv, so an entry that was redirected or ended early would show up too.
        EXPECT_EQ(std::strlen(argv[i + 1]), std::strlen(cases[i].argument));
    }
}

}  // namespace
