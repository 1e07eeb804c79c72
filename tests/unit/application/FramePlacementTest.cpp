#include "application/FramePlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two monitors side by side; their work areas leave room for a panel at the top.
const std::vector<RECT> kWorkAreas = {RECT{0, 30, 1920, 1080}, RECT{1920, 0, 3200, 1024}};

struct PlacementCase
{
    const char* name;
    const wchar_t* text;
    RECT rect;
    bool maximized;
};

void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(FramePlacement, SavedPlacementBecomesAUsableWindow)
{
    const std::vector<PlacementCase> cases = {
        // Nothing saved yet: the work area of the first monitor shrunk by 20, maximised.
        {"first start", CFramePlacement::DefaultText, RECT{20, 50, 1900, 1060}, true},
        {"empty text keeps every default", L"", RECT{20, 50, 1900, 1060}, true},
        {"normal 800x600 at the corner", L"0 0 800 600 1", RECT{0, 0, 800, 600}, false},
        {"minimised starts normal", L"100 100 900 700 2", RECT{100, 100, 900, 700}, false},
        {"maximised stays maximised", L"100 100 900 700 3", RECT{100, 100, 900, 700}, true},
        {"reversed edges are swapped", L"900 700 100 100 1", RECT{100, 100, 900, 700}, false},
        {"on the second monitor", L"2000 100 2800 700 1", RECT{2000, 100, 2800, 700}, false},
        // 199 pixels wide: the nearest work area (second monitor) shrunk by 20.
        {"too narrow", L"2000 100 2199 700 1", RECT{1940, 20, 3180, 1004}, true},
        {"too low", L"0 0 800 150 1", RECT{20, 50, 1900, 1060}, true},
        // 800x600 with only 100x600 on the second monitor, nothing on the first: centred there.
        {"mostly off screen", L"3100 100 3900 700 1", RECT{2160, 212, 2960, 812}, false},
        // Far away from every monitor: centred on the nearest, size kept.
        {"off every monitor", L"-5000 -5000 -4000 -4200 1", RECT{460, 155, 1460, 955}, false},
        // Exactly half visible on the first monitor stays where it is.
        {"half visible stays", L"-400 100 400 700 1", RECT{-400, 100, 400, 700}, false},
        {"numbers stop at the first word", L"10 20 abc 5 1", RECT{20, 50, 1900, 1060}, true},
    };
    for (const PlacementCase& test : cases) {
        SCOPED_TRACE(test.name);
        const SFramePlacement placement = CFramePlacement::FromProfileText(test.text, kWorkAreas);
        ExpectRect(placement.rect, test.rect);
        EXPECT_EQ(placement.maximized, test.maximized);
    }
}

TEST(FramePlacement, WrittenTextReadsBackToTheSameWindow)
{
    const RECT rect{120, 80, 1020, 780};
    const CString text = CFramePlacement::ToProfileText(rect, CFramePlacement::ShowNormal);
    EXPECT_EQ(text, L"120 80 1020 780 1");
    const SFramePlacement placement = CFramePlacement::FromProfileText(text, kWorkAreas);
    ExpectRect(placement.rect, rect);
    EXPECT_FALSE(placement.maximized);
    // Only the low two bits of the show state are kept.
    EXPECT_EQ(CFramePlacement::ToProfileText(rect, 7), L"120 80 1020 780 3");
}

}  // namespace
