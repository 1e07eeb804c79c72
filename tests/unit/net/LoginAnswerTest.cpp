// Reading the answers of the login chain: error texts, the login answer's values, the web
// tabs and the ServiceCenter count. Answers come from the server and are not trusted.

#include "net/LoginAnswer.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/CodePage.h"

namespace {

// Wide texts in failure messages.
std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

Json::Value ParsedAnswer(const std::string& utf8)
{
    // The tests state answers as UTF-8 bytes, but Parse takes a wide text, hence the conversion in
    // between.
    const std::optional<Json::Value> value = CLoginAnswer::Parse(CString(Utf8ToWide(utf8)));
    EXPECT_TRUE(value.has_value()) << utf8;
    // A refused answer is recorded as a failure one line earlier, and the test then goes on with a
    // null value. Reading the empty optional directly would throw instead.
    return value.value_or(Json::Value());
}

TEST(LoginAnswerTest, ErrorAnswersGiveTheirNumberAndSecondField)
{
    // An error answer starts with "ERROR:" in capitals and a blank, followed by a number that may
    // be negative. The detail runs from the first "#" to the next, so "7#first#second" gives
    // "first", and it is empty when there is no "#".
    struct SCase
    {
        const wchar_t* answer;
        std::optional<int> number;
        const wchar_t* detail;
    } cases[] = {
        {L"ERROR: 3#Login unbekannt", 3, L"Login unbekannt"},
        {L"ERROR: 7#first#second", 7, L"first"},
        {L"ERROR: 12", 12, L""},
        {L"ERROR:  -2#x", -2, L"x"},
        {L"ERROR:0001", std::nullopt, L""},  // the other scripts' form is no login error
        {L"ERROR: #3", std::nullopt, L""},
        {L"error: 3", std::nullopt, L""},
        {L"ERROR: 99999999999", std::nullopt, L""},  // does not fit an int: no number at all
        {L"", std::nullopt, L""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf8(c.answer));
        const std::optional<SLoginErrorAnswer> error = CLoginAnswer::ParseError(c.answer);
        // Asserted before the number is read: inside the block below, the expected number may be
        // dereferenced only because both sides are known to be present together.
        ASSERT_EQ(error.has_value(), c.number.has_value());
        if (error) {
            EXPECT_EQ(error->number, *c.number);
            EXPECT_EQ(error->detail, CString(c.detail));
        }
    }
}

TEST(LoginAnswerTest, EveryErrorNumberWithoutItsOwnTextIsAFailedAuthentication)
{
    // The numbers with a text of their own lie at 4431 plus the number, so 7 gives 4438. By that
    // sum 6 would give 4437, but it shares the general text 4440 with 1, 12 and -3.
    const std::pair<int, UINT> cases[] = {
        {2, 4433}, {3, 4434}, {4, 4435}, {5, 4436}, {7, 4438}, {8, 4439}, {1, 4440}, {6, 4440}, {12, 4440}, {-3, 4440}};
    for (const auto& [number, textId] : cases)
        EXPECT_EQ(CLoginAnswer::ErrorTextId(number), textId) << number;
}

TEST(LoginAnswerTest, TheAnswerIsReadAsUtf8WithComments)
{
    // The letters lie outside Latin-1, so they come out right only if the bytes are decoded as
    // UTF-8. The comment line ahead of the object must not make the read fail.
    const Json::Value answer = ParsedAnswer("// server comment\n{\"agency\": {\"name\": \"Wisła Łódź\"}}");
    EXPECT_EQ(CLoginAnswer::AgencyName(answer), CString(L"Wisła Łódź"));
    // Parse gives nothing for an error answer, because it is no JSON; ParseError is what reads
    // this text.
    EXPECT_FALSE(CLoginAnswer::Parse(L"ERROR: 3#Login unbekannt").has_value());
    EXPECT_FALSE(CLoginAnswer::Parse(L"").has_value());
    EXPECT_FALSE(CLoginAnswer::Parse(L"<html>502 Bad Gateway</html>").has_value());
    // Nested deeper than the JSON reader allows: a refused answer, not an exception.
    EXPECT_FALSE(CLoginAnswer::Parse(CString(std::wstring(5000, L'['))).has_value());
}

TEST(LoginAnswerTest, OptionalValuesHaveTheirDefaults)
{
    // An empty object is a valid answer, so each getter below has to supply its own default
    // instead of raising.
    const Json::Value empty = ParsedAnswer("{}");
    EXPECT_EQ(CLoginAnswer::MaxVaCount(empty), 512);
    EXPECT_EQ(CLoginAnswer::ResetLevel(empty), 0);
    EXPECT_EQ(CLoginAnswer::BwbMusterCount(empty), 0u);
    EXPECT_EQ(CLoginAnswer::LastVersionText(empty), CString());
    EXPECT_TRUE(CLoginAnswer::StaticWebsites(empty).empty());

    // The given values differ from the defaults checked above, so a getter that ignored the answer
    // would be caught. The version is nested one level down, in "update".
    const Json::Value given = ParsedAnswer(
        R"({"max_va_count": 100, "resetlevel": 4, "bwb_muster_count": 9, "update": {"lastversion": "5.6.0"}})");
    EXPECT_EQ(CLoginAnswer::MaxVaCount(given), 100);
    EXPECT_EQ(CLoginAnswer::ResetLevel(given), 4);
    EXPECT_EQ(CLoginAnswer::BwbMusterCount(given), 9u);
    EXPECT_EQ(CLoginAnswer::LastVersionText(given), CString(L"5.6.0"));
}

TEST(LoginAnswerTest, RequiredValuesThatAreMissingOrMistypedRaiseTheJsonPathError)
{
    // The first two answers fail on the lock flag, once absent and once a text. The next two pass
    // it and fail on the country, and the list has no members at all.
    const char* answers[] = {R"({"country": "de"})", R"({"is_locked": "no", "country": "de"})",
        R"({"is_locked": false})", R"({"is_locked": false, "country": 49})", "[1, 2]"};
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        const Json::Value answer = ParsedAnswer(text);
        // Both getters run in one block because it depends on the answer which of them raises.
        // std::logic_error is the common base of out_of_range, raised for an absent value, and
        // domain_error, raised for a mistyped one.
        EXPECT_THROW(
            {
                CLoginAnswer::IsLocked(answer);
                CLoginAnswer::Country(answer);
            },
            std::logic_error);
    }
    const Json::Value complete = ParsedAnswer(R"({"is_locked": true, "country": "pl"})");
    EXPECT_TRUE(CLoginAnswer::IsLocked(complete));
    EXPECT_EQ(CLoginAnswer::Country(complete), CString(L"pl"));
}

TEST(LoginAnswerTest, AnEscapedUserNameIsUsedUnescaped)
{
    // The escapes stand for single Latin-1 bytes: %FC is "ü" and %E4 is "ä". Decoded as UTF-8 they
    // would be broken text. The "+" stands for a blank, and %2F for the slash.
    const Json::Value answer = ParsedAnswer(R"({"user": {"name": "J%FCrgen+B%E4cker%2FK%F6ln"}})");
    EXPECT_EQ(CLoginAnswer::UserName(answer), CString(L"Jürgen Bäcker/Köln"));
}

TEST(LoginAnswerTest, WebTabsSkipElementsWithoutATextUrlAndTitle)
{
    const Json::Value answer = ParsedAnswer(R"({"static_websites": [
        {"url": "https://a.example/", "title": "A"},
        {"url": "https://b.example/"},
        {"title": "C"},
        {"url": 5, "title": "D"},
        "E",
        {"url": "https://f.example/", "title": "Fähre"}]})");
    const std::vector<WEBTAB> tabs = CLoginAnswer::StaticWebsites(answer);
    // Asserted because the checks below index into the list. Of the six elements the first and the
    // last are complete, so the tab at index 1 comes from the last one, and the order of the
    // answer is kept.
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].title, CString(L"A"));
    EXPECT_EQ(tabs[0].url, CString(L"https://a.example/"));
    EXPECT_EQ(tabs[1].title, CString(L"Fähre"));
    EXPECT_EQ(tabs[1].flags, 0u);
    // An object in place of the list gives no tabs and raises nothing.
    EXPECT_TRUE(CLoginAnswer::StaticWebsites(ParsedAnswer(R"({"static_websites": {"url": "x"}})")).empty());
}

TEST(LoginAnswerTest, TheServiceCenterCountIsTakenOnlyFromAMatchingAnswer)
{
    // The marker has to open the text, in capitals, with a number behind it; text after the number
    // is ignored, so "12 Angebote" gives 12. 4294967296 is 2 to the power of 32 and would wrap to
    // 0 in 32 bits, so it is refused.
    struct SCase
    {
        const wchar_t* answer;
        bool matches;
        int count;
    } cases[] = {
        {L"SC-COUNT:5", true, 5},
        {L"SC-COUNT: 12 Angebote", true, 12},
        {L"SC-COUNT:0", true, 0},
        {L"SC-COUNT:", false, 0},
        {L"sc-count:5", false, 0},
        {L"OK SC-COUNT:5", false, 0},
        {L"SC-COUNT:4294967296", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf8(c.answer));
        // No case expects -7, so a refused answer that wrote 0 into the count would be noticed.
        int count = -7;
        EXPECT_EQ(CLoginAnswer::ReadServiceCenterCount(c.answer, count), c.matches);
        EXPECT_EQ(count, c.matches ? c.count : -7) << "a refused answer leaves the count alone";
    }
}

}  // namespace
