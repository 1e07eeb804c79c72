// The blue view bar's modes: which arguments switch it, the height it asks for, where its rule
// lies and which picture a kind stands for.
#include "shell/BlueBarMode.h"

#include <gtest/gtest.h>

namespace {

TEST(BlueBarMode, StartsTallWithoutPictureAndTheRuleOnItsLastRow)
{
    const CBlueBarMode bar;
    EXPECT_EQ(59, bar.Height());
    EXPECT_EQ(1, bar.Flags());
    EXPECT_FALSE(bar.ShowPicture());
    EXPECT_EQ(58, bar.RuleRow(bar.Height()));
}

TEST(BlueBarMode, ExactlyOneModeBitSwitches)
{
    struct Case
    {
        int argument;
        bool switches;
        int height, flags;
        bool picture;
        int ruleRow;
    };
    // Each case starts from a compact bar with picture kind 4.
    const Case cases[] = {
        {0x10, true, 59, 0x14, true, 58},
        {0x20, true, 33, 0x24, false, 22},
        {0x40, true, 15, 0x24, false, 4},
        {0x0F | 0x40 | 0x80, true, 15, 0x24, false, 4},  // bits outside the three modes do not count
        {0x30, false, 33, 0x24, false, 22},
        {0x60, false, 33, 0x24, false, 22},
        {0x70, false, 33, 0x24, false, 22},
        {0, false, 33, 0x24, false, 22},
        {0x80, false, 33, 0x24, false, 22},
    };
    for (const Case& c : cases) {
        CBlueBarMode bar;
        bar.SetPicture(4);
        ASSERT_TRUE(bar.SetViewMode(0x20));
        EXPECT_EQ(c.switches, bar.SetViewMode(c.argument)) << std::hex << c.argument;
        EXPECT_EQ(c.height, bar.Height()) << std::hex << c.argument;
        EXPECT_EQ(c.flags, bar.Flags()) << std::hex << c.argument;
        EXPECT_EQ(c.picture, bar.ShowPicture()) << std::hex << c.argument;
        EXPECT_EQ(c.ruleRow, bar.RuleRow(bar.Height())) << std::hex << c.argument;
    }
}

TEST(BlueBarMode, ThePictureComesBackWhenTallAgain)
{
    CBlueBarMode bar;
    bar.SetViewMode(0x10);
    bar.SetViewMode(0x20);
    EXPECT_FALSE(bar.ShowPicture());
    bar.SetViewMode(0x10);
    EXPECT_TRUE(bar.ShowPicture());
    EXPECT_EQ(0x11, bar.Flags());
}

TEST(BlueBarMode, KindFourIsTheForeignMarketPicture)
{
    for (int kind = 0; kind < 16; ++kind) {
        CBlueBarMode bar;
        bar.SetViewMode(0x40);
        const int resource = bar.SetPicture(kind);
        EXPECT_EQ((kind & 7) == 4 ? 361 : 359, resource) << kind;
        EXPECT_EQ(kind & 7, bar.PictureKind()) << kind;
        EXPECT_EQ(0x20, bar.Flags() & ~7) << "the mode bits stay";
    }
}

TEST(BlueBarMode, PictureSitsTwentyPixelsFromTheRightAndCentred)
{
    EXPECT_EQ(800 - 250, CBlueBarMode::PictureLeft(800, 230));
    EXPECT_EQ(-50, CBlueBarMode::PictureLeft(200, 230));  // a narrow strip cuts the picture's left part
    EXPECT_EQ(4, CBlueBarMode::PictureTop(59, 50));
    EXPECT_EQ(-18, CBlueBarMode::PictureTop(15, 50));  // rounded down
    EXPECT_EQ(-9, CBlueBarMode::PictureTop(33, 50));
}

}  // namespace
