#include "common/SecretMasking.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace {

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// The forms in which the session id and its siblings reach a log line: queries, form bodies,
// the one-parameter-per-line page log, JSON from pages and answers.
TEST(SecretMasking, EveryFormOfTheSessionIdBecomesStars)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* masked;
    };
    const Case cases[] = {
        {L"/s?x=1&SID=abc123", L"/s?x=1&SID=***"},
        {L"/s?SID=abc&x=1", L"/s?SID=***&x=1"},
        {L"a&SID=1&b&SID=2", L"a&SID=***&b&SID=***"},
        {L"job=addSCOFFER&offers=o1&bst=S1&VERSION=5.5", L"job=addSCOFFER&offers=o1&bst=***&VERSION=5.5"},
        {L"https://flights.example/?token=abc", L"https://flights.example/?token=***"},
        {L"KLM_KLWEBMASK#&SID=0123&VRSID=feed#x", L"KLM_KLWEBMASK#&SID=***&VRSID=***#x"},
        {L"v?KID=1\n&SID=S3CR3T\n&lang=de", L"v?KID=1\n&SID=***\n&lang=de"},
        {L"Antwort: <a href=\"?x=1&SID=secret&y\">", L"Antwort: <a href=\"?x=1&SID=***&y\">"},
        {L"{\"sid\":\"abc\",\"offerid\":\"7\"}", L"{\"sid\":\"***\",\"offerid\":\"7\"}"},
        {L"{\"SessionId\": \"a\\\"b\", \"x\": 1}", L"{\"SessionId\": \"***\", \"x\": 1}"},
        {L"{\"password\":\"geheim\"}", L"{\"password\":\"***\"}"},
        // What only looks like one stays: another name, a value that is no text, no value at all.
        {L"SIDkey[0]=SID_MESSE&SIDvalue[0]=1", L"SIDkey[0]=SID_MESSE&SIDvalue[0]=1"},
        {L"{\"sid\": 5, \"consider\":\"x\"}", L"{\"sid\": 5, \"consider\":\"x\"}"},
        {L"/x?SID=", L"/x?SID="},
        {L"no session here", L"no session here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(Narrow(MaskSecretsForLog(c.text)), Narrow(c.masked));
        EXPECT_EQ(Narrow(MaskSecretsForLog(MaskSecretsForLog(c.text))), Narrow(c.masked)) << "masked once";
    }
}

// Pages hand the session id on in fields of their own ("#<sid>#", "session="): an id the
// program was given is masked wherever it stands, an ended session's "-1" nowhere.
TEST(SecretMasking, AnIdTheProgramWasGivenIsMaskedWherever)
{
    RememberSessionIdForLog(L"f00dfeedcafe0123");
    RememberSessionIdForLog(L"-1");
    EXPECT_EQ(
        Narrow(MaskSecretsForLog(L"KLVM_VOLLTEXTSUCHE#f00dfeedcafe0123#####777")), "KLVM_VOLLTEXTSUCHE#***#####777");
    EXPECT_EQ(Narrow(MaskSecretsForLog(L"x&session=f00dfeedcafe0123f00dfeedcafe0123&y=-1")), "x&session=******&y=-1");
    EXPECT_EQ(Narrow(MaskSecretsForLog(L"Preis -1 EUR")), "Preis -1 EUR");

    // Later logins do not make an earlier id readable.
    for (int login = 0; login < 3; ++login)
        RememberSessionIdForLog(CString(L"0123456789abcdef") + CString(std::to_wstring(login)));
    EXPECT_EQ(Narrow(MaskSecretsForLog(L"alt f00dfeedcafe0123 neu 0123456789abcdef2")), "alt *** neu ***");
}

}  // namespace
