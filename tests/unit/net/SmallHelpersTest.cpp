#include "net/SmallHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(AddToColorChannels, EachChannelWrapsModulo256)
{
    EXPECT_EQ(AddToColorChannels(RGB(10, 20, 30), 5), RGB(15, 25, 35));
    EXPECT_EQ(AddToColorChannels(RGB(250, 0, 128), 10), RGB(4, 10, 138));  // no carry into green
    EXPECT_EQ(AddToColorChannels(RGB(5, 20, 0), -10), RGB(251, 10, 246));
    EXPECT_EQ(AddToColorChannels(RGB(1, 2, 3), 256), RGB(1, 2, 3));
}

struct DurationCase
{
    UINT minimum;
    UINT maximum;
    UINT expectedMinimum;
    UINT expectedMaximum;
    bool unchanged;
};

class NormalizeDurationRangeTest : public testing::TestWithParam<DurationCase>
{ };

TEST_P(NormalizeDurationRangeTest, Normalises)
{
    UINT minimum = GetParam().minimum;
    UINT maximum = GetParam().maximum;
    EXPECT_EQ(NormalizeDurationRange(minimum, maximum), GetParam().unchanged);
    EXPECT_EQ(minimum, GetParam().expectedMinimum);
    EXPECT_EQ(maximum, GetParam().expectedMaximum);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeDurationRangeTest,
    testing::Values(DurationCase{14, 7, 7, 14, false}, DurationCase{3, 21, 14, 21, false},
        DurationCase{0, 21, 0, 21, true}, DurationCase{5, 0, 5, 0, true}, DurationCase{7, 14, 7, 14, true},
        DurationCase{30, 2, 23, 30, false}, DurationCase{4, 4, 4, 4, true}));

struct Box
{
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

TEST(PlaceRectInArea, KeepsTheSizeAndStaysInside)
{
    const Box area{0, 0, 1000, 800};
    struct Case
    {
        Box rect;
        bool centre;
        Box expected;
    };
    for (const Case& c : {Case{{100, 100, 300, 200}, false, {100, 100, 300, 200}},  // inside: unchanged
             Case{{900, 750, 1100, 850}, false, {800, 700, 1000, 800}},             // pushed back in
             Case{{-50, -20, 150, 80}, false, {0, 0, 200, 100}},
             Case{{300, 300, 1500, 1300}, false, {0, 0, 1200, 1000}},  // larger: near edges kept
             Case{{0, 0, 201, 101}, true, {399, 349, 600, 450}},
             Case{{0, 0, 1201, 1001}, true, {-100, -100, 1101, 901}}}) {  // halves round toward 0
        Box rect = c.rect;
        PlaceRectInArea(rect, area, c.centre);
        EXPECT_EQ(rect, c.expected) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

}  // namespace
