// The header text of a browser view's navigations and the credential rule.
#include "shell/BrowserHeaders.h"

#include <gtest/gtest.h>

namespace {

// The comma after the closing bracket matters to the EngineAgent test, which expects it to go.
const CString kAgent = L"Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0), Korvell Velmora 5.5.9.1937";

TEST(BrowserHeaders, RebuildsTheLinesAndEndsWithTheProgramsAgent)
{
    struct Case
    {
        const wchar_t* text;  // null: no header text at all
        const wchar_t* expected;
    };
    // Each line is trimmed and ended with CR LF. A User-Agent line is left out whatever its case,
    // so that the program's own comes last, but only if the colon follows the name directly:
    // "User-Agent : y" stays.
    const Case cases[] = {
        {nullptr, L""},
        {L"", L""},
        // Two lines, each ended by a line feed: the empty piece after the last one stays.
        {L"Accept: text/html\nuser-agent: Other/1.0\n", L"Accept: text/html\r\n\r\n"},
        {L"  X-Velmora: 1 \r\nUSER-AGENT:x\nUser-Agent : y", L"X-Velmora: 1\r\nUser-Agent : y\r\n"},
        {L"Authorization: Basic dXNlcg==", L"Authorization: Basic dXNlcg==\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text == nullptr ? "null" : "text");
        const CString text = test.text == nullptr ? CString() : CString(test.text);
        // A null pointer and an empty text both give just the agent line.
        EXPECT_EQ(CBrowserHeaders::BuildHeaders(test.text == nullptr ? nullptr : &text, kAgent),
            CString(test.expected) + L"User-Agent: " + kAgent + L"\r\n");
    }
}

TEST(BrowserHeaders, ACredentialGoesOnlyToOwnHostsOverHttpsOrLoopback)
{
    struct Case
    {
        const wchar_t* url;
        bool own;
        bool keeps;
    };
    // Both conditions must hold. An own host over plain http loses the credential unless it is
    // loopback, a foreign host loses it even over https, and an address that cannot be parsed
    // loses it although it is flagged as own. The flag comes from the caller, not from the
    // address.
    const Case cases[] = {
        {L"https://app.velmora.example/x", true, true},
        {L"http://app.velmora.example/x", true, false},
        {L"http://127.0.0.1:8080/x", true, true},
        {L"http://localhost/x", true, true},
        {L"https://partner.example/x", false, false},
        {L"http://127.0.0.2/x", false, false},
        {L"not a url", true, false},
    };
    // The credential stands in the middle and in lower case, which shows that the name is matched
    // without case and that the line goes together with its line feed, leaving its neighbours as
    // they were.
    const CString headers = L"Accept: */*\nauthorization: Basic dXNlcjpwdw==\nX-A: 1";
    for (const Case& test : cases) {
        SCOPED_TRACE(CString(test.url).GetString());
        // Starts as true so that the cases that keep the credential prove the call writes false.
        bool dropped = true;
        const CString kept = CBrowserHeaders::WithoutForeignCredential(headers, test.url, test.own, dropped);
        EXPECT_EQ(dropped, !test.keeps);
        EXPECT_EQ(kept, test.keeps ? headers : CString(L"Accept: */*\nX-A: 1"));
    }
}

TEST(BrowserHeaders, EngineAgentDropsTheCommaBetweenProductsOnly)
{
    EXPECT_EQ(CBrowserHeaders::EngineAgent(kAgent),
        L"Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0) Korvell Velmora 5.5.9.1937");
    // A comma inside the brackets belongs to the comment and stays.
    EXPECT_EQ(CBrowserHeaders::EngineAgent(L"A/1 (x, y)"), L"A/1 (x, y)");
}

TEST(BrowserHeaders, SplitsBuiltLinesIntoNamesAndValues)
{
    // The blank line and the line without a name are skipped. The split is at the first colon, so
    // the one inside "A (b: c)" stays in the value.
    const auto lines = CBrowserHeaders::SplitLines(L"Accept: text/html\r\n\r\n: empty\r\nUser-Agent: A (b: c)\r\n");
    // Stops the test here on a wrong count, because the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, L"Accept");
    EXPECT_EQ(lines[0].second, L"text/html");
    EXPECT_EQ(lines[1].first, L"User-Agent");
    EXPECT_EQ(lines[1].second, L"A (b: c)");
}

}  // namespace
