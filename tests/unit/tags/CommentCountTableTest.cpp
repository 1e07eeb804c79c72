// The counts by IFF behind the hotel grids' comment column: every IFF asked, in the table or
// not, gets what a plain search of the pairs gives, however the IFFs are spread over their range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tags/CommentCountTable.h"

namespace {

using Index = CCommentCountTable::Index;

std::uint32_t PlainCount(const Index& pairs, std::uint32_t iff)
{
    const auto at = std::find_if(pairs.begin(), pairs.end(), [iff](const auto& pair) { return pair.first == iff; });
    return at != pairs.end() ? at->second : 0;
}

// Every IFF of the table, its neighbours and the ends of the number range.
std::vector<std::uint32_t> Asked(const Index& pairs)
{
    std::vector<std::uint32_t> asked{0, 1, 0xFFFFFFFE, 0xFFFFFFFF};
    for (const auto& [iff, count] : pairs) {
        asked.push_back(iff - 1);
        asked.push_back(iff);
        asked.push_back(iff + 1);
    }
    return asked;
}

}  // namespace

TEST(CommentCountTable, CountsAsAPlainSearchFindsThem)
{
    Index crowded;  // a thousand neighbours and one far away: one bucket holds nearly all
    for (std::uint32_t iff = 500000; iff < 501000; ++iff)
        crowded.emplace_back(iff, iff % 7);
    crowded.emplace_back(0xFFFFFFF0, 3);
    Index spread;
    for (std::uint32_t i = 0; i < 3000; ++i)
        spread.emplace_back(1000 + i * 7919, 1 + i % 5);
    const struct
    {
        const char* what;
        Index pairs;
    } cases[] = {
        {"empty", {}},
        {"one pair", {{42, 3}}},
        {"the ends of the range", {{0, 1}, {0xFFFFFFFF, 2}}},
        {"repeated IFFs: the first counts", {{5, 1}, {5, 9}, {6, 0}, {8, 4}, {8, 2}}},
        {"crowded", crowded},
        {"spread", spread},
    };
    for (const auto& c : cases) {
        const CCommentCountTable table(c.pairs);
        EXPECT_EQ(table.Pairs(), c.pairs) << c.what;
        for (const std::uint32_t iff : Asked(c.pairs))
            ASSERT_EQ(table.Count(iff), PlainCount(c.pairs, iff)) << c.what << ", IFF " << iff;
    }
}
