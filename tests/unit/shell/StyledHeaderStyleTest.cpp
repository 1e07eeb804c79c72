// The light line of the flat column header: each channel of the line colour times 1.2, truncated,
// at most 255.
#include "shell/StyledHeaderStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(StyledHeaderStyle, LightPenIsTheLineColourTimesOnePointTwoCapped)
{
    struct Case
    {
        COLORREF line, light;
    };
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(100, 150, 200), RGB(120, 180, 240)},
        {RGB(212, 213, 255), RGB(254, 255, 255)},  // above 212 the channel is capped
        {RGB(1, 4, 9), RGB(1, 4, 10)},             // truncated, not rounded
        {RGB(165, 181, 231), RGB(198, 217, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.light, CStyledHeaderStyle::LightPenColour(c.line)) << std::hex << c.line;

    const CStyledHeaderStyle style(RGB(229, 232, 239), RGB(100, 150, 200));
    EXPECT_EQ(RGB(229, 232, 239), style.Background());
    EXPECT_EQ(RGB(120, 180, 240), style.Light());
}

}  // namespace
