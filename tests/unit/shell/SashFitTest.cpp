// The sash of the workspace splitters: the wish stands while both panes get what they need.
#include "shell/SashFit.h"

#include <gtest/gtest.h>

namespace {

// Runs FitFirstPaneWidth over a table of splitter states and compares the width it gives the first
// pane. The wish is held between the first pane's need and the room less the second's.
TEST(SashFit, KeepsTheWishWithinWhatBothPanesNeedAndSharesARoomTooSmallForBoth)
{
    // Worked from the rows: 1190-500 = 690 caps a wish of 800, and a want of 600 caps it at 590.
    // Wants of 700+600 exceed 1190 and are dropped. When even the needs exceed the room,
    // 800*300/(300+500) = 300.
    const struct
    {
        const char* name;
        SSashFit fit;
        int width;
    } cases[] = {
        // {wanted, room, firstNeed, secondNeed, firstWant, secondWant, minimum}
        {"a wish both panes fit keeps its place", {600, 1190, 400, 500, 0, 0, 50}, 600},
        {"a wide first pane leaves the second its need", {800, 1190, 400, 500, 0, 0, 50}, 690},
        {"a narrow first pane grows to its need", {100, 1190, 400, 500, 0, 0, 50}, 400},
        {"needs that fill the room exactly leave one place", {300, 900, 400, 500, 0, 0, 50}, 400},
        {"too little room: shared as the needs are", {600, 800, 300, 500, 0, 0, 50}, 300},
        {"an unmeasured pane keeps at least the minimum", {1180, 1190, 0, 0, 0, 0, 50}, 1140},
        {"a window not laid out yet keeps the wish", {640, 0, 400, 500, 0, 0, 50}, 640},
        {"a want both panes fit counts like a need", {800, 1190, 400, 500, 0, 600, 50}, 590},
        {"wants that do not fit give way to the needs", {800, 1190, 400, 500, 700, 600, 50}, 690},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FitFirstPaneWidth(each.fit), each.width) << each.name;
}

}  // namespace
