// The hotel ratings balloon: the scores of a rating text (parts that are missing keep the last
// hotel's), their value texts and dot images, the painted dots and lines, and the "Details"
// link, which hands the owner the review parameters while it runs and hides the balloon.
#include "shell/ui/RatingsBallon.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <array>
#include <chrono>
#include <vector>

#include "GridTestSupport.h"
#include "common/WindowMessageIds.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using korvell::balloons::CRatingsBallon;
using vel::test::RunLoopUntil;

namespace {

// Collects the fill of all six dots, 0 (empty) to 10 (full), for a count given in tenths of a dot.
// A count of 45 yields four dots of 10, one of 5 and one of 0.
std::array<int, 6> DotsOf(int count)
{
    std::array<int, 6> images{};
    for (int dot = 0; dot < 6; ++dot)
        images[static_cast<std::size_t>(dot)] = CRatingScores::DotImage(count, dot);
    return images;
}

// The leading part of a rating text fills no slot, so part n+1 belongs to slot n. The first text
// fills slots 0 to 12; the second ends after slot 3, so slot 4 still holds 33 and slot 12 still
// holds 41.
TEST(RatingScores, PartsFillTheirSlotsAndMissingOnesKeepTheLastHotels)
{
    CRatingScores scores;
    scores.SetFrom(L"1_9_9_9_9_33_34_35_36_37_38_39_40_41");
    scores.SetFrom(L"47_123_950_52_49");
    EXPECT_EQ(scores.ValueText(0), L"123");
    EXPECT_EQ(scores.ValueText(1), L"95%");
    EXPECT_EQ(scores.ValueText(2), L"5.2");
    EXPECT_EQ(scores.ValueText(3), L"4.9");
    EXPECT_EQ(scores.Score(4), 33);
    EXPECT_EQ(scores.ValueText(11), L"4.0");
    EXPECT_EQ(scores.Score(12), 41);
    EXPECT_EQ(scores.ValueText(12), L"") << "the link's slot shows nothing";
}

TEST(RatingScores, DotImagesFillInTenths)
{
    // One score put into one slot, with the value text and the six dot fills expected from it.
    struct Case
    {
        int slot;
        int score;
        const wchar_t* text;
        std::array<int, 6> images;
    };
    // Apart from slot 1, a score here is already a count of tenths: 45 fills four and a half dots.
    // Slot 1 is scaled to six dots first: 500 * 6 / 100 = 30 tenths, three full dots. Its text is
    // cut as well, so 958 reads 95%, not 96%.
    const Case cases[] = {
        {5, 45, L"4.5", {10, 10, 10, 10, 5, 0}}, {2, 60, L"6.0", {10, 10, 10, 10, 10, 10}},
        {7, 0, L"0.0", {0, 0, 0, 0, 0, 0}}, {9, 1, L"0.1", {1, 0, 0, 0, 0, 0}},
        {1, 1000, L"100%", {10, 10, 10, 10, 10, 10}},  // recommendations in per mille
        {1, 500, L"50%", {10, 10, 10, 0, 0, 0}}, {1, 958, L"95%", {10, 10, 10, 10, 10, 7}},  // 57.48 tenths, cut to 57
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " score " << c.score);
        // A fresh object for each case, because SetFrom keeps old scores wherever a text has no
        // part for them.
        CRatingScores scores;
        CString text = L"0";
        // The initial "0" stands for the leading part that fills no slot; the score then comes
        // last, after zeros for the lower slots. Slot 2 with score 60 gives "0_0_0_60".
        for (int slot = 0; slot <= c.slot; ++slot)
            text.AppendFormat(L"_%d", slot == c.slot ? c.score : 0);
        scores.SetFrom(text);
        EXPECT_EQ(scores.ValueText(c.slot), CString(c.text));
        EXPECT_EQ(DotsOf(scores.DotCount(c.slot)), c.images);
    }
}

// Gives each test a visible frame as the balloon's parent and a message target that can act as its
// owner and records what the link hands over.
class RatingsBalloonTest : public vel::test::GridTestBase
{
protected:
    RatingsBalloonTest()
        : m_owner([this](UINT message, WPARAM wParam, LPARAM lParam) {
            // lParam is the address of a CString, so the text is copied during the call and the
            // record does not depend on the sender's string afterwards.
            if (message == UM_SHOWHOTELINFO)
                m_received.push_back({wParam, *reinterpret_cast<const CString*>(lParam)});
            return LRESULT{0};
        })
    {
        m_frame->Show();
    }

    struct Received
    {
        WPARAM wParam;
        CString params;
    };

    // Pops the balloon up below the frame's corner and waits until it shows.
    void PopUp(CRatingsBallon& balloon)
    {
        const wxPoint corner = m_frame->GetScreenPosition() + wxPoint(60, 60);
        const POINT at{corner.x, corner.y};
        balloon.PopUp(&at);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on after
        // it.
        ASSERT_TRUE(RunLoopUntil([&] { return balloon.IsShown(); }, 5s));
    }

    CMessageTarget m_owner;
    std::vector<Received> m_received;
};

TEST_F(RatingsBalloonTest, ShowsTheScoresAndPaintsDotsAndLines)
{
    CRatingsBallon balloon(0, m_frame);
    balloon.SetRatings(L"1_10_700_33_34_35_36_37_38_39_40_41_42_0", L"&IFF=1", nullptr, 3);
    PopUp(balloon);
    // The second hotel arrives while the balloon is already up. Its text stops at slot 3, so slots
    // 4 and 11 must still show 3.5 and 4.2 from the first.
    balloon.SetRatings(L"47_123_950_52_45", L"&IFF=47", nullptr, 4);
    balloon.PopUp(nullptr);
    EXPECT_EQ(balloon.GetShownValue(0), L"123");
    EXPECT_EQ(balloon.GetShownValue(1), L"95%");
    EXPECT_EQ(balloon.GetShownValue(2), L"5.2");
    EXPECT_EQ(balloon.GetShownValue(3), L"4.5");
    EXPECT_EQ(balloon.GetShownValue(4), L"3.5") << "slot 4 keeps the last hotel's score";
    EXPECT_EQ(balloon.GetShownValue(11), L"4.2");
    EXPECT_EQ(balloon.GetShownRow(), 4);
    // The parameters are those of the latest SetRatings call with "&START=9" appended.
    EXPECT_EQ(balloon.GetReviewParams(), L"&IFF=47&START=9");
    const wxWindow* count = balloon.FindWindow(CRatingsBallon::IDC_COUNT);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(balloon.FindWindow(CRatingsBallon::IDC_OVERALL_LABEL)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(FromWx(dynamic_cast<wxStaticText*>(balloon.FindWindow(2199))->GetLabelText()), L"Essen & Trinken");

    // The order matters: the balloon must be on the screen and painted before its picture is
    // taken, or the pixel checks below would read unfinished content.
    ASSERT_TRUE(vel::test::WaitUntilShown(balloon)) << "the balloon is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(balloon)) << "the balloon was not painted";
    wxPanel& content = *balloon.Content();
    const wxImage picture = vel::test::WindowPicture(content);
    vel::test::KeepScreenshot(picture, "ratings-balloon.png");
    vel::test::Screenshot("ratings-balloon-screen");

    const wxColour line(0x8F, 0x94, 0x9E);
    const wxRect recommended = balloon.FindWindow(CRatingsBallon::IDC_RECOMMENDED_LABEL)->GetRect();
    // The lines are looked up relative to the neighbouring controls, so the check follows the
    // layout instead of fixed heights.
    EXPECT_EQ(vel::test::PixelAt(picture, 20, recommended.GetBottom() + 5), line);
    const wxRect link = balloon.FindWindow(CRatingsBallon::IDC_LINK)->GetRect();
    EXPECT_EQ(vel::test::PixelAt(picture, 20, link.y - 5), line);
    EXPECT_EQ(vel::test::PixelAt(picture, 2, 2), wxColour(0xE5, 0xE8, 0xED)) << "the balloon's background";

    // The food row (4.5): four full dots, the fifth half, the sixth empty; the centre pixel of
    // a dot tells its fill.
    const wxRect label = balloon.FindWindow(2199)->GetRect();
    const wxRect value = balloon.FindWindow(2601)->GetRect();
    const int labelRight = label.x + label.width;
    // The strip of dots is 127 pixels wide and centred in the gap between label and value: a gap
    // of 167 puts its left edge 20 pixels after the label.
    const int left = labelRight + (value.x - labelRight - 127) / 2;
    const int y = label.y + label.height / 2;
    const wxColour white(255, 255, 255);
    for (int dot = 0; dot < 4; ++dot)
        EXPECT_NE(vel::test::PixelAt(picture, left + dot * 21 + 11, y), white) << "dot " << dot;
    // Dots are 21 pixels apart with their centre at offset 11, so offsets 6 and 16 lie on either
    // side of the half dot's centre.
    EXPECT_NE(vel::test::PixelAt(picture, left + 4 * 21 + 6, y), white) << "the half dot's left half";
    EXPECT_EQ(vel::test::PixelAt(picture, left + 4 * 21 + 16, y), white) << "the half dot's right half";
    EXPECT_EQ(vel::test::PixelAt(picture, left + 5 * 21 + 11, y), white) << "the empty dot";
}

TEST_F(RatingsBalloonTest, DetailsHandsTheOwnerTheReviewsWhileItRunsAndHides)
{
    auto balloon = std::make_unique<CRatingsBallon>(0, m_frame);
    balloon->SetRatings(L"47_123_950_52_49", L"&IFF=47&Laender_Ref_ID=5", m_owner.GetSafeHwnd(), 2);
    PopUp(*balloon);
    balloon->OnLink();
    // The owner has read the text before the link's call returns: nothing waits in a queue
    // for a balloon that may be gone by then.
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].wParam, 0u);
    EXPECT_EQ(m_received[0].params, L"&IFF=47&Laender_Ref_ID=5&START=9");
    EXPECT_FALSE(balloon->IsShown());
    EXPECT_EQ(balloon->GetShownRow(), 0);
    // With the balloon destroyed, the loop delivers whatever is still queued; the count staying at
    // 1 shows that the link sent its message once and posted no second one.
    balloon.reset();
    ASSERT_TRUE(vel::test::RunLoopUntilMessagesDelivered()) << "the owner's messages did not arrive";
    EXPECT_EQ(m_received.size(), 1u);

    // Without owner the link only hides.
    CRatingsBallon alone(0, m_frame);
    alone.SetRatings(L"47_1", L"&IFF=47", nullptr, 5);
    PopUp(alone);
    alone.OnLink();
    EXPECT_FALSE(alone.IsShown());
    EXPECT_EQ(alone.GetShownRow(), 0);
    EXPECT_EQ(m_received.size(), 1u);
}

TEST_F(RatingsBalloonTest, HidingForgetsTheRow)
{
    CRatingsBallon balloon(0, m_frame);
    balloon.SetRatings(L"47_1", L"", nullptr, 7);
    PopUp(balloon);
    EXPECT_EQ(balloon.GetShownRow(), 7);
    balloon.Hide();
    // The row may be reset only after the loop has run, so up to two seconds are allowed. The
    // wait's result is not needed, as the next line checks the same condition.
    RunLoopUntil([&] { return balloon.GetShownRow() == 0; }, 2s);
    EXPECT_EQ(balloon.GetShownRow(), 0);
}

}  // namespace
