#include <gtest/gtest.h>

#include <vector>

#include "platform/ControlRowFit.h"

namespace {

struct SPlaced
{
    int x, y, width, height;
    bool operator==(const SPlaced&) const = default;
};

std::vector<SPlaced> Fitted(std::vector<SControlPlace> places)
{
    FitPlacesToText(places);
    std::vector<SPlaced> result;
    for (const SControlPlace& place : places)
        result.push_back({place.x, place.y, place.width, place.height});
    return result;
}

void PrintTo(const SPlaced& place, std::ostream* out)
{
    *out << "{" << place.x << ", " << place.y << ", " << place.width << ", " << place.height << "}";
}

}  // namespace

TEST(ControlRowFitTest, AGrownLabelMovesItsRowAlongAndLeavesOtherRows)
{
    struct SCase
    {
        const char* name;
        std::vector<SControlPlace> places;
        std::vector<SPlaced> fitted;
    };
    const std::vector<SCase> cases = {
        {"text that fits: nothing moves", {{8, 35, 100, 16, 60, 0}, {114, 32, 144, 26, 0, 0}},
            {{8, 35, 100, 16}, {114, 32, 144, 26}}},
        // "Lotnisko docelowe" needs 130 of the label's 98: the edit moves to 4 pixels after the
        // text, the next label and its edit keep their gaps; the row below stays where it is.
        {"a label too narrow for its language",
            {{266, 35, 98, 16, 130, 0}, {364, 32, 130, 26, 0, 0}, {504, 35, 124, 16, 80, 0}, {628, 32, 80, 26, 0, 0},
                {266, 65, 98, 16, 50, 0}, {364, 62, 130, 26, 0, 0}},
            {{266, 35, 130, 16}, {400, 32, 130, 26}, {540, 35, 124, 16}, {664, 32, 80, 26}, {266, 65, 98, 16},
                {364, 62, 130, 26}}},
        // Two check boxes with 6 pixels between them: "Widok na morze" needs 130 of its 100.
        {"a check box pushes the next one, the gap stays", {{274, 152, 100, 26, 130, 26}, {380, 152, 90, 26, 80, 26}},
            {{274, 152, 130, 26}, {410, 152, 90, 26}}},
        // A radio the toolkit already made wider than its template sits over its label.
        {"overlapping neighbours are put side by side", {{8, 34, 24, 20, 24, 20}, {26, 34, 120, 16, 90, 0}},
            {{8, 34, 24, 20}, {36, 34, 120, 16}}},
        // A choice lower than the toolkit's least height grows about its centre.
        {"a low choice grows about its centre", {{100, 32, 150, 24, 120, 34}}, {{100, 27, 150, 34}}},
        // A choice grown to GTK's 34 pixels reaches into the rows above and below: the button
        // of the next row is no neighbour of it.
        {"a tall control does not join the rows it reaches into",
            {{114, 58, 144, 34, 150, 34}, {274, 88, 40, 34, 85, 34}, {320, 92, 100, 26, 0, 0}},
            {{114, 58, 150, 34}, {274, 88, 85, 34}, {365, 92, 100, 26}}},
        {"growth adds up over the row", {{0, 0, 10, 10, 20, 0}, {12, 0, 10, 10, 20, 0}, {24, 0, 10, 10, 0, 0}},
            {{0, 0, 20, 10}, {24, 0, 20, 10}, {48, 0, 10, 10}}},
        // "Najwcześniejszy wylot:" fills its place to one pixel of its field: a gap of 4 opens.
        {"a text that reaches its neighbour gets a gap", {{474, 35, 140, 16, 139, 0}, {614, 32, 80, 26, 0, 0}},
            {{474, 35, 140, 16}, {617, 32, 80, 26}}},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(Fitted(test.places), test.fitted) << test.name;
        // Fitted places fit: a second pass changes nothing.
        std::vector<SControlPlace> again = test.places;
        FitPlacesToText(again);
        std::vector<SPlaced> once;
        for (const SControlPlace& place : again)
            once.push_back({place.x, place.y, place.width, place.height});
        EXPECT_EQ(Fitted(again), once) << test.name << ": second pass";
    }
}

TEST(ControlRowFitTest, ARowPastTheWindowsEdgeGivesUpItsGapsOrBreaksIntoALine)
{
    struct SCase
    {
        const char* name;
        std::vector<SControlPlace> places;
        int limit;
        std::vector<SPlaced> fitted;
        int lowered;
    };
    // A label (keepWithNext) before its field, 30 pixels from row to row.
    const SControlPlace label{200, 3, 50, 16, 50, 0, true};
    const SControlPlace field{260, 0, 100, 26, 0, 0};
    const std::vector<SCase> cases = {
        {"within the limit: nothing moves", {{10, 0, 100, 26, 0, 0}, label, field}, 400,
            {{10, 0, 100, 26}, {200, 3, 50, 16}, {260, 0, 100, 26}}, 0},
        // 20 pixels too wide: the gap before the field gives all but the 4 a text keeps, the
        // gap before the label the rest.
        {"the gaps save the row", {{10, 0, 100, 26, 0, 0}, label, field}, 340,
            {{10, 0, 100, 26}, {186, 3, 50, 16}, {240, 0, 100, 26}}, 0},
        // 150 too wide, the gaps hold 96: the label goes with its field to a line under the
        // row, at the left edge; the row below moves down by a row's pitch.
        {"the row breaks before the label", {{10, 0, 100, 26, 0, 0}, label, field, {10, 30, 100, 26, 0, 0}}, 210,
            {{10, 0, 100, 26}, {10, 33, 50, 16}, {70, 30, 100, 26}, {10, 60, 100, 26}}, 30},
        {"a row's only place moves left", {{300, 0, 100, 26, 0, 0}, {10, 30, 100, 26, 0, 0}}, 350,
            {{250, 0, 100, 26}, {10, 30, 100, 26}}, 0},
        {"no limit: nothing moves", {{300, 0, 100, 26, 0, 0}}, 0, {{300, 0, 100, 26}}, 0},
    };
    for (const SCase& test : cases) {
        std::vector<SControlPlace> places = test.places;
        EXPECT_EQ(FitRowsWithin(places, test.limit), test.lowered) << test.name;
        std::vector<SPlaced> result;
        for (const SControlPlace& place : places)
            result.push_back({place.x, place.y, place.width, place.height});
        EXPECT_EQ(result, test.fitted) << test.name;
    }
}
