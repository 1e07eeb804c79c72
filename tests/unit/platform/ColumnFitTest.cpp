#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/ColumnFit.h"

TEST(ColumnFitTest, CodesGetWhatTheyNeedAndTheTextColumnsTheRest)
{
    struct SCase
    {
        const char* name;
        std::vector<SColumnFit> columns;
        int clientWidth;
        std::vector<int> widths;
    };
    // {asked, least (header), need (header and values), text, shown, user (the agent sized it)}
    const std::vector<SCase> cases = {
        // The hotels grid's airport column asks for a fifth of the width for three letters:
        // the name and the place take what it does not need.
        {"a wide code column gives its spare to the names",
            {{240, 40, 0, true}, {210, 30, 40, false}, {50, 40, 0, true}, {50, 30, 36, false}}, 550,
            {367, 40, 107, 36}},
        {"no column is narrower than its header", {{100, 20, 0, true}, {10, 44, 50, false, true, true}}, 144,
            {100, 44}},
        // A price share that was enough in one font cuts "1.249,-" in another: the default
        // shares are wishes, what the values need is the width.
        {"a code column asked narrower than its values gets them", {{100, 20, 0, true}, {45, 30, 60, false}}, 145,
            {85, 60}},
        {"a code column the agent sized keeps its width within header and values",
            {{100, 20, 0, true}, {45, 30, 60, false, true, true}}, 145, {100, 45}},
        {"hidden columns take nothing", {{100, 20, 0, true}, {80, 30, 60, false, false}, {50, 20, 0, true}}, 150,
            {94, 0, 56}},
        // Too little room: the text columns give up width down to their headers, then the
        // codes the agent sized; a code at its values' width stays whole and the grid scrolls.
        {"too narrow: the names give way, the prices stay whole", {{100, 30, 0, true}, {60, 30, 60, false}}, 70,
            {30, 60}},
        {"too narrow: a code the agent sized gives way after the names",
            {{100, 30, 0, true}, {60, 30, 60, false, true, true}}, 70, {30, 40}},
        {"narrower than all headers: names at their header, the codes whole",
            {{100, 30, 0, true}, {60, 40, 60, false}, {60, 40, 60, false, true, true}}, 50, {30, 60, 40}},
        // A grid that names no text column keeps its shares; a header or values too wide grow.
        {"without text columns the asked widths stand", {{60, 20, 50, false}, {40, 50, 50, false}}, 100, {60, 50}},
        {"without text columns the values still fit", {{60, 20, 80, false}, {40, 20, 50, false, true, true}}, 100,
            {80, 40}},
        // The place's "Acharavi" needs 60 of the 200: it gets them, the name its 80, and the
        // two share the other 60 by their shares.
        {"text columns get their need first when the room holds it", {{240, 40, 80, true}, {50, 30, 60, true}}, 200,
            {130, 70}},
        // Painted columns (no values) keep their asked width.
        {"a column without values keeps its asked width", {{100, 20, 0, true}, {70, 0, 0, false}}, 170, {100, 70}},
    };
    for (const SCase& test : cases) {
        const std::vector<int> widths = FitColumnWidths(test.columns, test.clientWidth);
        EXPECT_EQ(widths, test.widths) << test.name;
        for (std::size_t col = 0; col < widths.size(); ++col) {
            if (test.columns[col].shown) {
                EXPECT_GE(widths[col], test.columns[col].least) << test.name << " column " << col;
            }
        }
    }
}

TEST(ColumnFitTest, TheTextColumnsFillTheWidthExactly)
{
    for (int clientWidth : {301, 997, 1280}) {
        const std::vector<SColumnFit> columns = {
            {33, 10, 0, true}, {20, 15, 25, false}, {33, 10, 0, true}, {33, 12, 0, true}, {14, 14, 20, false}};
        const std::vector<int> widths = FitColumnWidths(columns, clientWidth);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), clientWidth) << clientWidth;
    }
}

TEST(ColumnFitTest, AtTheScrollFreeWidthTheFittedColumnsFillNoMoreThanTheWidth)
{
    // {asked, least, need, text, shown, user}; asked for a client width of 1000
    const struct
    {
        const char* name;
        std::vector<SColumnFit> columns;
        int width;
    } cases[] = {
        {"names at their header, prices at their values",
            {{300, 40, 120, true}, {50, 30, 64, false}, {90, 20, 0, true}, {10, 30, 48, false}}, 40 + 64 + 20 + 48},
        {"a column the agent sized gives up to its header", {{300, 40, 0, true}, {90, 30, 64, false, true, true}},
            40 + 30},
        {"hidden columns take nothing", {{300, 40, 0, true}, {90, 30, 64, false, false}}, 40},
        // A picture column asked a fifth of the width: the rest must hold the others.
        {"pictures keep their share of the width", {{300, 40, 0, true}, {200, 0, 0, false}, {50, 30, 60, false}}, 125},
        {"a grid without text columns", {{60, 20, 50, false}, {40, 50, 50, false}}, 50 + 50},
    };
    for (const auto& each : cases) {
        const int width = ScrollFreeWidth(each.columns, 1000);
        EXPECT_EQ(width, each.width) << each.name;
        // The same columns asked for that width: the shares follow it.
        std::vector<SColumnFit> asked = each.columns;
        for (SColumnFit& column : asked)
            column.asked = column.asked * width / 1000;
        const std::vector<int> widths = FitColumnWidths(asked, width);
        EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), width) << each.name;
    }
}
