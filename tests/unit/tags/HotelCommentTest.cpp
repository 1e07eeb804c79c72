// One hotel comment: its JSON both ways (what the service sends and what an add sends), the
// answers of the add and delete requests, and the item layout the comment list relies on.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include <json/json.h>

#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "tags/AddCommentReq.h"
#include "tags/DelCommentReq.h"
#include "tags/HotelComment.h"
#include "tags/HotelcommentsManager.h"

using korvell::hotelcomments::CAddCommentReq;
using korvell::hotelcomments::CDelCommentReq;

namespace {

// EXPECT_TRUE and not ASSERT_TRUE, because gtest's ASSERT macros return without a value and so
// only compile in void functions. An unreadable text fails the test with that text named, and the
// caller goes on with whatever value is left.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(ParseJsonText(text, value, errors)) << text;
    return value;
}

// Fixed metrics: every line is 14 high, a wrapped text one line per 10 characters that fit.
class CountingMeasure : public ICommentTextMeasure
{
public:
    // The same 14 for any font and text, so the rows of the item end up at their minimum height
    // and only the message makes the height vary.
    int LineHeight(EFont, const std::wstring&) override
    {
        ++calls;
        return 14;
    }
    // Rounds up to whole lines: 19 characters at 10 per line give (19 + 9) / 10 = 2 lines, so 28.
    // The inner max keeps a width below 10 from dividing by zero, the outer one gives an empty
    // text one line.
    int WrappedHeight(EFont, const std::wstring& text, int width) override
    {
        ++calls;
        const int perLine = std::max(width / 10, 1);
        return 14 * std::max<int>(1, (static_cast<int>(text.size()) + perLine - 1) / perLine);
    }
    // Counts both kinds of measuring, so a test can tell a kept layout from one worked out again.
    int calls = 0;
};

}  // namespace

TEST(HotelComment, ReadsTheServiceObjectAndRefusesEveryOtherForm)
{
    CHotelComment comment;
    // The extra member "x" is part of the check: unknown members must not make a comment
    // unreadable.
    ASSERT_TRUE(comment.FromJson(
        Parse(R"({"id":7,"timestamp":1331000000,"author":"A","message":"ok","category":"info_travel","x":1})")));
    EXPECT_EQ(comment.GetId(), 7u);
    EXPECT_EQ(comment.GetCategory(), InfoTravel);
    EXPECT_EQ(comment.GetTimestamp(), 1331000000);

    // Each text breaks one rule of the accepted object above: exact case of the category, a number
    // as id, its range (2147483648 is one more than a signed 32-bit number holds), a whole
    // timestamp, no missing member, strings for the texts, and an object around it all.
    const char* const refused[] = {
        R"({"id":7,"timestamp":1,"author":"A","message":"ok","category":"Info_travel"})",
        R"({"id":"7","timestamp":1,"author":"A","message":"ok","category":"info_travel"})",
        R"({"id":-1,"timestamp":1,"author":"A","message":"ok","category":"info_travel"})",
        R"({"id":2147483648,"timestamp":1,"author":"A","message":"ok","category":"info_travel"})",
        R"({"id":7,"timestamp":1.5,"author":"A","message":"ok","category":"info_travel"})",
        R"({"id":7,"author":"A","message":"ok","category":"info_travel"})",
        R"({"id":7,"timestamp":1,"author":null,"message":"ok","category":"info_travel"})",
        R"({"id":7,"timestamp":1,"author":"A","message":["ok"],"category":"info_travel"})",
        R"({"id":7,"timestamp":1,"author":"A","message":"ok","category":3})",
        R"([7])",
    };
    for (const char* text : refused) {
        // A new comment for each text, so nothing left from an earlier one can affect the result.
        CHotelComment skipped;
        EXPECT_FALSE(skipped.FromJson(Parse(text))) << text;
    }
}

TEST(HotelComment, TextsOfAnyCharactersRoundTrip)
{
    // Quotes, an ampersand, a line break, Polish and German letters and an emoji outside the BMP.
    const std::wstring message = L"Zimmer \"Meerblick\" & Frühstück\nŁódź: zażółć 😀 <b>";
    const CHotelComment sent(OwnTravelExperience, L"Jörg & \"Ewa\"", message, 0);
    std::string body;
    ASSERT_TRUE(CHotelcommentsManager::AddBody(sent, 471, body));

    // The body of an add carries no timestamp, and FromJson refuses an object without one. Setting
    // id and timestamp here turns the sent body into what the service would send back.
    Json::Value echoed = Parse(body);
    echoed["id"] = 12;
    echoed["timestamp"] = 5;
    CHotelComment received;
    ASSERT_TRUE(received.FromJson(echoed));
    EXPECT_EQ(received.GetMessage(), message);
    EXPECT_EQ(received.GetAuthor(), L"Jörg & \"Ewa\"");
    EXPECT_EQ(received.GetCategory(), OwnTravelExperience);
}

TEST(HotelComment, AddBodyHasTheMembersByNameAndALineFeed)
{
    // The timestamp 1234 must not show up in the body below; tabs and line breaks count as leading
    // blanks too.
    CHotelComment comment(OwnTravelExperience, L"  \tA", L"\r\nok", 1234);
    EXPECT_EQ(comment.GetAuthor(), L"A") << "leading blanks are dropped";
    std::string body;
    ASSERT_TRUE(CHotelcommentsManager::AddBody(comment, 471, body));
    EXPECT_EQ(body, "{\"author\":\"A\",\"category\":\"own_travel_experience\",\"iff\":471,\"message\":\"ok\"}\n");
    // Only a comment with an id set writes the "id" member; the rest of the body stays the same.
    comment.SetId(9);
    ASSERT_TRUE(CHotelcommentsManager::AddBody(comment, 471, body));
    EXPECT_EQ(
        body, "{\"author\":\"A\",\"category\":\"own_travel_experience\",\"id\":9,\"iff\":471,\"message\":\"ok\"}\n");

    // Category 5 has no name to send, so no body can be built for it.
    const CHotelComment outside(5, L"A", L"ok", 0);
    EXPECT_FALSE(CHotelcommentsManager::AddBody(outside, 471, body));
    Json::Value notAnObject(Json::arrayValue);
    EXPECT_FALSE(comment.ToJson(notAnObject));
}

TEST(HotelComment, AnswersOfAddAndDelete)
{
    struct Case
    {
        const char* answer;
        bool added;
        bool deleted;
    };
    // An add needs both comment_id and timestamp as numbers. A delete is confirmed by any object
    // without "error", even an empty one; other JSON forms confirm nothing.
    const Case cases[] = {
        {R"({"comment_id":12,"timestamp":0})", true, true},
        {R"({"comment_id":12})", false, true},
        {R"({"comment_id":"12","timestamp":0})", false, true},
        {R"({})", false, true},
        {R"({"error":"not allowed"})", false, false},
        {R"([])", false, false},
        {R"(null)", false, false},
        {R"("ok")", false, false},
    };
    for (const Case& c : cases) {
        std::uint32_t id = 0;
        // Starts at -1 because the expected timestamp is 0: a value never written would show.
        std::int64_t timestamp = -1;
        EXPECT_EQ(CAddCommentReq::ReadAnswer(Parse(c.answer), id, timestamp), c.added) << c.answer;
        if (c.added) {
            EXPECT_EQ(id, 12u);
            EXPECT_EQ(timestamp, 0);
        }
        EXPECT_EQ(CDelCommentReq::IsConfirmation(Parse(c.answer)), c.deleted) << c.answer;
    }
}

TEST(HotelComment, TimestampInLocalTime)
{
    // Built from local time fields, so the expected text holds in whatever time zone the test
    // runs. tm_mon counts from 0, so 2 is March; tm_isdst of -1 lets mktime find out about
    // daylight saving itself.
    std::tm local{};
    local.tm_year = 2012 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_isdst = -1;
    CHotelComment comment;
    comment.SetTimestamp(std::mktime(&local));
    EXPECT_EQ(comment.FormatTimestamp(), L"05.03.12 14:07");
}

TEST(HotelComment, LayoutIsKeptForItsWidthAndHitTestFindsTheIcons)
{
    CHotelComment comment(InfoTravel, L"", L"twenty characters..", 0);
    CountingMeasure measure;
    const CHotelComment::SSize first = comment.Measure(measure, 104, true);
    // 18 + 18 (rows of at least 18) + 4 + two message lines of 14 + 4; margin 2.
    EXPECT_EQ(first.cx, 104);
    EXPECT_EQ(first.cy, 18 + 18 + 4 + 28 + 4 + 2);
    const int calls = measure.calls;
    // The margin is the only part that depends on being first: 72 + 2 = 74 above, 72 + 8 = 80
    // here. It is added to the kept layout, so no text is measured again.
    EXPECT_EQ(comment.Measure(measure, 104, false).cy, 18 + 18 + 4 + 28 + 4 + 8);
    EXPECT_EQ(measure.calls, calls) << "same width: no measuring";
    comment.Measure(measure, 204, true);
    EXPECT_GT(measure.calls, calls) << "another width measures anew";
    // At the greater width all 19 characters fit on one line, so the message takes 14 and not 28.
    EXPECT_EQ(comment.GetHeight(true), 18 + 18 + 4 + 14 + 4 + 2);

    struct Hit
    {
        int x;
        int y;
        bool first;
        int expected;
    };
    const int top = 100;
    // The hits rest on the last measured width, 204. Both icons are 16 by 16: delete covers x 186
    // to 201 from the margin down, the category icon x 2 to 17 starting one row of 18 lower. The
    // pairs lie on the last pixel inside and the first outside. For an item that is not first, the
    // margin of 8 moves the delete icon down to top + 8.
    const Hit hits[] = {
        {204 - 18, top + 2, true, CHotelComment::DeleteHit},
        {204 - 3, top + 2 + 15, true, CHotelComment::DeleteHit},
        {204 - 2, top + 2, true, CHotelComment::NoHit},
        {204 - 18, top + 1, true, CHotelComment::NoHit},
        {204 - 18, top + 8, false, CHotelComment::DeleteHit},
        {2, top + 2 + 18, true, InfoTravel},
        {17, top + 2 + 33, true, InfoTravel},
        {18, top + 2 + 18, true, CHotelComment::NoHit},
        {2, top + 2 + 34, true, CHotelComment::NoHit},
        {1, top + 2 + 18, true, CHotelComment::NoHit},
    };
    for (const Hit& hit : hits)
        EXPECT_EQ(comment.HitTest(hit.x, hit.y, top, hit.first), hit.expected) << hit.x << "," << hit.y;
}
