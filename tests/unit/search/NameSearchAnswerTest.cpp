/*
 * Checks how the answer to a name search is turned into rows of id, name and detail. Two outcomes
 * are kept apart: text that is no JSON yields no value at all, while JSON of another shape yields
 * a value holding the rows read up to the first bad element, possibly none. Tests that expect rows
 * go through the Rows helper; the refusal test calls Parse itself.
 */
#include "search/NameSearchAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A refused answer fails the test here but still returns an empty list, so size checks can go on;
// indexing the result needs a row to be there.
std::vector<SNameMatch> Rows(std::string_view answer)
{
    const auto rows = CNameSearchAnswer::Parse(answer);
    EXPECT_TRUE(rows.has_value()) << answer;
    return rows.value_or(std::vector<SNameMatch>{});
}

TEST(NameSearchAnswer, RowsComeInAnswerOrderWithAnOptionalDetail)
{
    const auto rows = Rows(R"({"matches":[{"id":"1001","name":"Hotel Sol","detail":"Palma"},)"
                           R"({"id":"1002","name":"Casa M\u00fcller"}]})");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (SNameMatch{L"1001", L"Hotel Sol", L"Palma"}));
    EXPECT_EQ(rows[1], (SNameMatch{L"1002", L"Casa Müller", L""}));
    EXPECT_EQ(Rows("{\"matches\":[{\"id\":\"7\",\"name\":\"K\xc3\xb6ln\"}]}")[0].name, CString(L"Köln"));
}

TEST(NameSearchAnswer, TheFirstBadElementEndsTheRows)
{
    // Rows before the bad element stay and later good ones are lost: in the first case ids 1 and 2
    // remain, while 4 goes with 3. A bad detail is milder, as its row still counts.
    const struct
    {
        const char* what;
        std::string answer;
        size_t rows;
    } cases[] = {
        {"third lacks name",
            R"({"matches":[{"id":"1","name":"a"},{"id":"2","name":"b"},{"id":"3"},{"id":"4","name":"d"}]})", 2},
        {"id is a number", R"({"matches":[{"id":"1","name":"a"},{"id":2,"name":"b"}]})", 1},
        {"element no object", R"({"matches":[{"id":"1","name":"a"},"x",{"id":"3","name":"c"}]})", 1},
        {"name not UTF-8", "{\"matches\":[{\"id\":\"1\",\"name\":\"a\"},{\"id\":\"2\",\"name\":\"\xff\"}]}", 1},
        {"empty array", R"({"matches":[]})", 0},
        {"no matches", R"({"treffer":[{"id":"1","name":"a"}]})", 0},
        {"matches no array", R"({"matches":{"id":"1","name":"a"}})", 0},
        {"top level array", R"([{"id":"1","name":"a"}])", 0},
        {"bad detail counts as none", R"({"matches":[{"id":"1","name":"a","detail":5}]})", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.answer).size(), c.rows) << c.what;
}

TEST(NameSearchAnswer, TextThatIsNoJsonIsRefusedWhole)
{
    // The last text breaks off after a complete element, and even that row is not handed out.
    for (const char* answer : {"", "ERROR:0001", "<html>500</html>", R"({"matches":[{"id":"1","name":"a"})"})
        EXPECT_FALSE(CNameSearchAnswer::Parse(answer).has_value()) << answer;
    // So many open brackets must end in a refusal, not in an exception or an exhausted stack.
    EXPECT_FALSE(CNameSearchAnswer::Parse(std::string(200000, '[')).has_value()) << "deep nesting";
}

}  // namespace
