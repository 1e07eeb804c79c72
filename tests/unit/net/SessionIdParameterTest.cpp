#include "net/SessionIdParameter.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace {

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// The separator follows from what the text holds; the value is escaped; the name is the
// service's.
TEST(SessionIdParameter, TheIdGoesOnTheWireInOneForm)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* sessionId;
        const wchar_t* name;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"https://own.example/p", L"a1b2", L"SID", L"https://own.example/p?SID=a1b2"},
        {L"https://own.example/p?x=1", L"a1b2", L"SID", L"https://own.example/p?x=1&SID=a1b2"},
        {L"/vr-scripts/api/littlejobs.php?", L"a1b2", L"SID", L"/vr-scripts/api/littlejobs.php?SID=a1b2"},
        {L"https://own.example/p?x=1&", L"a1b2", L"SID", L"https://own.example/p?x=1&SID=a1b2"},
        // A form body or a parameter list to be appended later.
        {L"", L"a1b2", L"SID", L"SID=a1b2"},
        {L"job=addSCOFFER&KID=4711", L"a1b2", L"SID", L"job=addSCOFFER&KID=4711&SID=a1b2"},
        {L"&KID=4711&port=654", L"a1b2", L"SID", L"&KID=4711&port=654&SID=a1b2"},
        // No character of the id can end the parameter or start another.
        {L"/p?x=1", L"S&KID=1 #\u00e4", L"SID", L"/p?x=1&SID=S%26KID%3D1%20%23%C3%A4"},
        {L"/p?x=1", L"a-b.c_d~e", L"SID", L"/p?x=1&SID=a-b.c_d~e"},
        {L"/p?x=1", L"", L"SID", L"/p?x=1&SID="},
        // The services that read it under a name of their own.
        {L"https://mask.example/?Identification=x", L"a1b2", L"VRSID",
            L"https://mask.example/?Identification=x&VRSID=a1b2"},
        {L"https://sc.example/?", L"a1b2", L"bst", L"https://sc.example/?bst=a1b2"},
        {L"https://flights.example/", L"a1b2", L"token", L"https://flights.example/?token=a1b2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        CString text = c.text;
        AppendSessionId(text, c.sessionId, c.name);
        EXPECT_EQ(Narrow(text), Narrow(c.expected));
        EXPECT_EQ(Narrow(WithSessionId(c.text, c.sessionId, c.name)), Narrow(c.expected));
    }
    EXPECT_EQ(Narrow(WithSessionId(L"/p", L"a1b2")), "/p?SID=a1b2") << "SID is the name when none is given";
}

}  // namespace
