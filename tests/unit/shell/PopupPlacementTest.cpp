// The remembered rectangle of a popup window: made usable against the monitors of the moment,
// sized within its limits, and kept in the profile between runs.
#include "shell/PopupPlacement.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/Profile.h"
#include "support/TempHome.h"
#include "shell/FixedMonitorLayout.h"

namespace {

// Checks CPopupPlacement against a made-up set of monitors and a profile file in a temporary
// folder. Most tests write a rectangle into the profile and then construct a placement, which
// reads it. GetValidRect makes the rectangle fit the monitors and tells by its result whether it
// had to change it, while Rect shows the current state unchecked. Profile and monitor layout are
// shared by the whole process, so the fixture sets up both before a test and undoes both after it.
constexpr SIZE kDefault{586, 550};
constexpr SIZE kMinimum{240, 180};

// Primary 1920 x 1080 with a panel at the top, a smaller monitor left of it at negative
// coordinates; the main window is on the primary.
class PopupPlacementTest : public ::testing::Test
{
protected:
    PopupPlacementTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_previous = SetMonitorLayout(&m_layout);
        m_layout.SetMainWindowRect({100, 100, 1000, 800});
    }
    // The body runs before the members are destroyed: the profile closes while its folder still
    // exists, and the shared layout pointer leaves m_layout before that object goes.
    ~PopupPlacementTest() override
    {
        SetMonitorLayout(m_previous);
        CProfile::Close();
    }

    // Writes past CPopupPlacement, so a test can also store values of a length the class itself
    // would not write.
    void StoreBytes(const wchar_t* name, std::vector<BYTE> bytes)
    {
        CProfile::Instance().WriteBinary(CPopupPlacement::ProfileSection, name, bytes);
    }
    void Store(const wchar_t* name, const RECT& rect)
    {
        std::vector<BYTE> bytes;
        // Edge order and byte order are those the class reads. The cast to unsigned keeps the
        // shift well defined for negative edges: -1000 is 0xFFFFFC18 and gives 18 FC FF FF.
        for (const LONG value : {rect.left, rect.top, rect.right, rect.bottom})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(value) >> (8 * i)));
        StoreBytes(name, bytes);
    }

    // The first rectangle is the whole monitor, the second its work area, which starts at 40 below
    // the panel.
    static SMonitor Primary() { return {{0, 0, 1920, 1080}, {0, 40, 1920, 1080}}; }
    static SMonitor LeftSmall() { return {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}}; }

    vel::test::TempHome m_home;
    CFixedMonitorLayout m_layout{{Primary(), LeftSmall()}};
    IMonitorLayout* m_previous = nullptr;
};

::testing::AssertionResult RectIs(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom)
{
    if (rect.left == left && rect.top == top && rect.right == right && rect.bottom == bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rectangle " << rect.left << ", " << rect.top << ", " << rect.right << ", "
                                         << rect.bottom;
}

TEST_F(PopupPlacementTest, AUsableRectangleStaysWhereItIs)
{
    struct Case
    {
        const char* name;
        RECT stored;
    };
    // Half visible is still enough: 1620 to 2220 is 600 wide and shows 300 up to the edge at 1920.
    // The straddling rectangle has 300 of its 600 on each monitor.
    const Case cases[] = {
        {"on the primary", {200, 100, 700, 600}},
        {"on the left monitor at negative coordinates", {-1000, 100, -400, 700}},
        {"exactly half on the work area", {1620, 100, 2220, 700}},
        {"straddling both monitors", {-300, 100, 300, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(L"vacancy_pos", c.stored);
        CPopupPlacement placement(L"vacancy_pos", kDefault, kMinimum);
        RECT rect;
        // False means nothing had to change; the output rectangle is filled in all the same.
        EXPECT_FALSE(placement.GetValidRect(rect));
        EXPECT_TRUE(RectIs(rect, c.stored.left, c.stored.top, c.stored.right, c.stored.bottom));
    }
}

TEST_F(PopupPlacementTest, ARectangleMostlyOffTheWorkAreaIsCentredOnTheMainWindowsMonitor)
{
    struct Case
    {
        const char* name;
        RECT stored;
        RECT expected;
    };
    // One pixel further right than the accepted case, 1621 shows 299 of 600 and is moved. The
    // oversized one would centre at (1920-2000)/2 = -40 and 40+(1040-1500)/2 = -190, so both are
    // raised to the corner 0, 40.
    const Case cases[] = {
        // Centred in 0,40-1920,1080: left (1920-600)/2, top 40 + (1040-600)/2.
        {"less than half visible", {1621, 100, 2221, 700}, {660, 260, 1260, 860}},
        {"on a monitor that is gone", {3000, 100, 3600, 700}, {660, 260, 1260, 860}},
        {"under the panel at the top", {200, -560, 800, 40}, {660, 260, 1260, 860}},
        // Larger than the work area: centred, but its top-left corner stays on the area.
        {"larger than the work area", {5000, 0, 7000, 1500}, {0, 40, 2000, 1540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(L"web_pos", c.stored);
        CPopupPlacement placement(L"web_pos", {800, 600}, kMinimum);
        RECT rect;
        EXPECT_TRUE(placement.GetValidRect(rect));
        EXPECT_TRUE(RectIs(rect, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
        // The correction is kept in the placement too, not only handed to the caller. The 600 x
        // 600 size survives; the default of 800 x 600 is not used.
        EXPECT_TRUE(RectIs(placement.Rect(), c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
    }
}

TEST_F(PopupPlacementTest, TheMainWindowOnTheOtherMonitorTakesTheRectangleThere)
{
    m_layout.SetMainWindowRect({-1200, 50, -300, 600});
    Store(L"web_pos", {2000, 100, 2600, 700});  // on a third monitor, now unplugged
    CPopupPlacement placement(L"web_pos", {800, 600}, kMinimum);
    RECT rect;
    EXPECT_TRUE(placement.GetValidRect(rect));
    // Centred on the left monitor, which has no panel: (1280-600)/2 = 340 from its left edge and
    // (1024-600)/2 = 212 from the top.
    EXPECT_TRUE(RectIs(rect, -1280 + 340, 212, -1280 + 940, 812));
}

TEST_F(PopupPlacementTest, TooSmallOrEmptyTakesTheDefaultSizeAtItsCorner)
{
    // One side below its minimum is enough to replace both: the height of 700 goes as well. The
    // default of 100 x 100 is first raised to 240 x 180, giving 300+240 and 200+180.
    Store(L"hotel_info_pos", {300, 200, 500, 900});  // 200 wide, below the minimum of 240
    CPopupPlacement placement(L"hotel_info_pos", {100, 100}, kMinimum);
    RECT rect;
    EXPECT_TRUE(placement.GetValidRect(rect));
    EXPECT_TRUE(RectIs(rect, 300, 200, 540, 380)) << "the default is never below the minimum";
    EXPECT_FALSE(placement.GetValidRect(rect)) << "once usable it stays";

    CPopupPlacement fresh(L"region_info_pos", {100, 100}, kMinimum);
    // The minimum is applied by GetValidRect, not by the constructor, so the small default still
    // shows here.
    EXPECT_TRUE(RectIs(fresh.Rect(), 0, 0, 100, 100)) << "before any use: the given default at 0, 0";
    EXPECT_TRUE(fresh.GetValidRect(rect));
    EXPECT_TRUE(RectIs(rect, 0, 0, 240, 180)) << "default size; more than half of it is below the panel";
}

TEST_F(PopupPlacementTest, SizeChangesRespectTheMinimumAndTheDefault)
{
    Store(L"web_pos", {100, 100, 900, 700});
    CPopupPlacement placement(L"web_pos", {800, 600}, kMinimum);

    // The limit is exclusive: 240 is refused and 241 accepted. Only the right and bottom edges
    // move, to 100+241 and 100+181.
    placement.SetWidth(240);
    placement.SetHeight(180);
    EXPECT_TRUE(RectIs(placement.Rect(), 100, 100, 900, 700)) << "a size equal to the minimum is not taken";
    placement.SetWidth(241);
    placement.SetHeight(181);
    EXPECT_TRUE(RectIs(placement.Rect(), 100, 100, 341, 281));

    placement.ResetToDefaultSize();
    EXPECT_TRUE(RectIs(placement.Rect(), 100, 100, 900, 700));
}

TEST_F(PopupPlacementTest, ANewDefaultSizeReachesOnlyAPlacementWithoutTheAgentsRectangle)
{
    // The login sets the information windows' defaults at every start: a window the agent never
    // opened takes them, one the agent placed in an earlier run keeps its place and size.
    {
        CPopupPlacement placement(L"hotel_info_pos", kDefault, kMinimum);
        // With nothing stored, a new default empties the rectangle, and the next GetValidRect
        // gives it the new size.
        placement.ResetDefaultSize({1020, 750});
        EXPECT_TRUE(RectIs(placement.Rect(), 0, 0, 0, 0));
        RECT rect;
        EXPECT_TRUE(placement.GetValidRect(rect));
        EXPECT_EQ(rect.right - rect.left, 1020);
        EXPECT_EQ(rect.bottom - rect.top, 750);
        // Having gone through GetValidRect does not make a rectangle the agent's: a further
        // default still empties it, keeping the corner.
        placement.ResetDefaultSize({10, 10});
        EXPECT_TRUE(RectIs(placement.Rect(), rect.left, rect.top, rect.left, rect.top));
        placement.GetValidRect(rect);
        EXPECT_EQ(rect.right - rect.left, 240) << "a new default below the minimum becomes the minimum";
        EXPECT_EQ(rect.bottom - rect.top, 180);
        // From here on the rectangle counts as the agent's, and a new default leaves it alone.
        placement.Remember({100, 120, 700, 620}, false);
        placement.ResetDefaultSize({795, 750});
        EXPECT_TRUE(RectIs(placement.Rect(), 100, 120, 700, 620)) << "the window the agent closed";
    }
    // The first placement is already destroyed, so the result holds whether the value is written
    // by Remember or by the destructor.
    CPopupPlacement restarted(L"hotel_info_pos", kDefault, kMinimum);
    restarted.ResetDefaultSize({795, 750});
    EXPECT_TRUE(RectIs(restarted.Rect(), 100, 120, 700, 620)) << "the rectangle of the last run";

    // Sixteen zero bytes have the right length but no area, so they count as nothing stored.
    Store(L"region_info_pos", {0, 0, 0, 0});
    CPopupPlacement neverShown(L"region_info_pos", kDefault, kMinimum);
    neverShown.ResetDefaultSize({1200, 800});
    RECT rect;
    neverShown.GetValidRect(rect);
    EXPECT_EQ(rect.right - rect.left, 1200) << "an empty stored rectangle is no rectangle of the agent's";
}

TEST_F(PopupPlacementTest, RemembersOnlyANormalWindowAndReversedEdgesAreSwapped)
{
    CPopupPlacement placement(L"vacancy_pos", kDefault, kMinimum);
    placement.Remember({300, 400, 900, 800}, false);
    // With true as second argument the call is ignored, so the full-screen size does not replace
    // the rectangle to return to.
    placement.Remember({0, 0, 1920, 1080}, true);
    EXPECT_TRUE(RectIs(placement.Rect(), 300, 400, 900, 800));
    placement.Remember({900, 800, 300, 400}, false);
    EXPECT_TRUE(RectIs(placement.Rect(), 300, 400, 900, 800));

    // Edges are put in order on reading as well, not only in Remember.
    Store(L"region_info_pos", {700, 600, 100, 50});
    CPopupPlacement reversed(L"region_info_pos", kDefault, kMinimum);
    EXPECT_TRUE(RectIs(reversed.Rect(), 100, 50, 700, 600));
}

TEST_F(PopupPlacementTest, TheRectangleSurvivesARestartAsSixteenLittleEndianBytes)
{
    {
        CPopupPlacement placement(L"hotel_info_pos", kDefault, kMinimum);
        placement.Remember({-1000, 20, -200, 700}, false);
    }
    // The section is spelled out instead of taken from the class, because renaming it would lose
    // the rectangles already stored.
    const auto stored = CProfile::Instance().GetBinary(L"UI\\popup", L"hotel_info_pos");
    ASSERT_TRUE(stored);
    // Two's complement, lowest byte first: -1000 is FFFFFC18, -200 is FFFFFF38 and 700 is 02BC.
    const std::vector<BYTE> expected = {0x18, 0xFC, 0xFF, 0xFF, 20, 0, 0, 0, 0x38, 0xFF, 0xFF, 0xFF, 0xBC, 0x02, 0, 0};
    EXPECT_EQ(*stored, expected);

    // Another run, through the file on disk.
    CProfile::Close();
    CProfile::OpenFile(m_home.Root() / "profile.sqlite");
    CPopupPlacement again(L"hotel_info_pos", kDefault, kMinimum);
    EXPECT_TRUE(RectIs(again.Rect(), -1000, 20, -200, 700));
}

TEST_F(PopupPlacementTest, AValueOfAnotherLengthIsIgnored)
{
    // One byte less, one more and double the length are all refused whole; no leading sixteen
    // bytes are picked out of a longer value.
    for (const std::size_t length : {std::size_t{0}, std::size_t{15}, std::size_t{17}, std::size_t{32}}) {
        SCOPED_TRACE(length);
        StoreBytes(L"vacancy_pos", std::vector<BYTE>(length, 0x11));
        CPopupPlacement placement(L"vacancy_pos", {100, 90}, kMinimum);
        EXPECT_TRUE(RectIs(placement.Rect(), 0, 0, 100, 90));
    }
}

TEST_F(PopupPlacementTest, CentresOnTheMonitorItOverlapsMost)
{
    CPopupPlacement placement(L"web_pos", {800, 600}, kMinimum);
    placement.Remember({-700, 500, -100, 900}, false);  // mostly on the left monitor
    // The rectangle's own monitor counts here, not the main window's, which is the primary. The
    // 600 x 400 size stays, so the top is (1024-400)/2 = 312.
    placement.CenterOnMonitor();
    EXPECT_TRUE(RectIs(placement.Rect(), -1280 + 340, 312, -1280 + 940, 712));
}

}  // namespace
