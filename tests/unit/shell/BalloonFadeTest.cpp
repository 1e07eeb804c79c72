// The fading balloon's clock: how many ticks outside start the fade, which step hides it, and
// what brings it back.
#include "shell/BalloonFade.h"

#include <gtest/gtest.h>

namespace {

// Runs watch ticks with the cursor outside until the fade starts; returns the ticks it took.
int TicksUntilFade(CBalloonFade& fade)
{
    // The limit of 100 ticks keeps a fade that never starts from hanging the test. Counting begins
    // from the state the caller left, so the result is 11 only when the outside count was zero.
    for (int tick = 1; tick <= 100; ++tick) {
        if (fade.OnWatchTick(false).startFade)
            return tick;
    }
    return -1;
}

TEST(BalloonFade, ElevenTicksOutsideStartTheFadeAndTheTwentySixthStepHides)
{
    CBalloonFade fade;
    fade.Restart();
    EXPECT_EQ(TicksUntilFade(fade), 11);
    EXPECT_TRUE(fade.OnWatchTick(false).startFade) << "every further tick outside restarts it";

    int steps = 0;
    CBalloonFade::SFadeResult step;
    // Each step takes 10 off the opacity: 255 - 25 * 10 = 5 after step 25. The 26th step has less
    // than 10 left, so it reports hide and leaves the opacity unchanged. The second condition only
    // bounds the loop.
    do {
        step = fade.OnFadeTick();
        ++steps;
        if (steps == 25) {
            EXPECT_EQ(fade.Alpha(), 5);
        }
    } while (!step.hide && steps < 100);
    EXPECT_EQ(steps, 26);
    EXPECT_FALSE(step.alphaChanged);
}

TEST(BalloonFade, TheCursorBackRestoresFullOpacityAndStartsTheCountAgain)
{
    CBalloonFade fade;
    fade.Restart();
    TicksUntilFade(fade);
    for (int i = 0; i < 7; ++i)
        fade.OnFadeTick();
    // Seven steps of 10 from full opacity: 255 - 70 = 185.
    EXPECT_EQ(fade.Alpha(), 185);

    const auto back = fade.OnWatchTick(true);
    EXPECT_TRUE(back.alphaChanged);
    EXPECT_FALSE(back.startFade);
    EXPECT_EQ(fade.Alpha(), 255);
    EXPECT_EQ(fade.OutsideCount(), 0);
    EXPECT_EQ(TicksUntilFade(fade), 11) << "the patience starts from the beginning";
}

TEST(BalloonFade, ACursorThatComesBackBeforeTheFadeOnlyResetsTheCount)
{
    CBalloonFade fade;
    fade.Restart();
    // Ten ticks are one short of the start. If the tick with the cursor inside did not clear the
    // count, the next tick outside would already begin the fade.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(fade.OnWatchTick(false).startFade);
    // No change is reported because the balloon is still fully opaque.
    EXPECT_FALSE(fade.OnWatchTick(true).alphaChanged);
    EXPECT_EQ(TicksUntilFade(fade), 11);
}

TEST(BalloonFade, APopUpMakesItOpaqueAndForgetsTheKeepVisibleRectangle)
{
    CBalloonFade fade;
    fade.SetKeepVisible({10, 10, 50, 50});
    // Brings the count and the opacity away from their starting values, so that Restart has
    // something to put back.
    TicksUntilFade(fade);
    fade.OnFadeTick();
    fade.Restart();
    EXPECT_EQ(fade.Alpha(), 255);
    EXPECT_EQ(fade.OutsideCount(), 0);
    // The cursor lies in the old keep-visible rectangle but outside the window, so only a
    // remembered rectangle could make this true.
    EXPECT_FALSE(fade.IsCursorInside({20, 20}, {100, 100, 300, 200}, nullptr));
}

TEST(BalloonFade, CursorInsideTheKeepVisibleRectangleOrTheShape)
{
    CBalloonFade fade;
    fade.SetKeepVisible({0, 0, 50, 20});
    // The shape is asked in window coordinates: the cursor {150, 120} becomes {50, 20} and passes
    // y < 50, while {150, 180} becomes {50, 80} and fails. The keep-visible rectangle is compared
    // with the cursor as it is, and its right edge, 50, no longer belongs to it.
    const RECT window{100, 100, 300, 200};
    // The shape: only the window's upper half.
    const auto upperHalf = [](POINT p) { return p.y < 50; };
    struct Case
    {
        const char* name;
        POINT cursor;
        bool inside;
    };
    const Case cases[] = {
        {"in the keep-visible rectangle, away from the balloon", {10, 10}, true},
        {"right of the keep-visible rectangle", {50, 10}, false},
        {"in the window and its shape", {150, 120}, true},
        {"in the window but outside its shape", {150, 180}, false},
        {"outside the window", {350, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fade.IsCursorInside(c.cursor, window, upperHalf), c.inside);
    }
    EXPECT_FALSE(fade.IsCursorInside({150, 120}, window, nullptr)) << "no shape: outside";

    // A fading balloon whose keep-visible rectangle holds the cursor never fades.
    fade.Restart();
    // Has to follow Restart, which forgets the rectangle.
    fade.SetKeepVisible({0, 0, 50, 20});
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(fade.OnWatchTick(fade.IsCursorInside({10, 10}, window, upperHalf)).startFade);
}

}  // namespace
