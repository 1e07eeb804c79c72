// The colour button drawn into a bitmap: the pixels of the design (gradient, outline, edges,
// arrow, close box) in each state, and the click it sends.
#include "shell/ui/ColourButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/panel.h>

#include <cstdlib>
#include <vector>

#include "platform/wx/WxConversions.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RenderToImage;

namespace {

constexpr COLORREF kBackground = RGB(229, 232, 239);
constexpr COLORREF kBorder = RGB(0, 0, 153);
constexpr COLORREF kShadow = RGB(0, 0, 196);
constexpr COLORREF kGrey = RGB(192, 192, 192);

COLORREF At(const wxImage& image, int x, int y)
{
    return FromWxColour(PixelAt(image, x, y));
}

class ColourButtonTest : public ::testing::Test
{
protected:
    ColourButtonTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("colour button"));
        m_panel = new wxPanel(m_frame);
        m_panel->SetBackgroundColour(wxColour(255, 255, 255));
        m_button = new CVRColorButton(m_panel, wxID_ANY, wxS("OK"), wxPoint(10, 10), wxSize(80, 24));
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_clicks; });
        m_frame->Show();
    }
    ~ColourButtonTest() override { m_frame->Destroy(); }

    void Mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(m_button);
        m_button->ProcessWindowEvent(event);
    }

    // The colour of gradient line `i` (1 = the lowest).
    static COLORREF GradientLine(COLORREF start, int i, int step = 5)
    {
        COLORREF colour = start;
        for (int k = 1; k < i; ++k)
            colour = CVRColorButton::StepColor(colour, step);
        return colour;
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    CVRColorButton* m_button = nullptr;
    int m_clicks = 0;
};

TEST(ColourButtonStep, AddsTheStepAndStopsAtWhite)
{
    struct Case
    {
        COLORREF colour;
        int step;
        COLORREF stepped;
    };
    const std::vector<Case> cases = {
        {RGB(183, 183, 255), 5, RGB(188, 188, 255)}, {RGB(253, 10, 250), 5, RGB(255, 15, 255)},
        {RGB(255, 0, 251), 7, RGB(255, 7, 255)},
        {RGB(3, 100, 254), 253, RGB(0, 0, 255)},  // only a channel above the step becomes white
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVRColorButton::StepColor(c.colour, c.step), c.stepped) << std::hex << c.colour;
}

TEST_F(ColourButtonTest, FaceGrowsLighterTowardsTheTopInsideCutCorners)
{
    const wxImage image = RenderToImage(*m_button);
    KeepScreenshot(image, "colour-button-released.png");
    // Lines 1 to 20 run from y 21 up to y 2; x 6 is clear of the caption.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(At(image, 6, 22 - i), GradientLine(RGB(183, 183, 255), i)) << "line " << i;
    EXPECT_EQ(At(image, 40, 1), kBorder);
    EXPECT_EQ(At(image, 2, 2), kBorder);      // the cut corner's inner pixel
    EXPECT_EQ(At(image, 1, 1), kBackground);  // outside the cut corner
    EXPECT_EQ(At(image, 2, 21), kBorder);     // lowest line starts one pixel further in
    EXPECT_EQ(At(image, 79, 0), kBackground);
}

TEST_F(ColourButtonTest, PressingSwapsTheEdgeColoursAndReleasingClicks)
{
    const wxImage released = RenderToImage(*m_button);
    EXPECT_EQ(At(released, 40, 23), kShadow);
    EXPECT_EQ(At(released, 79, 10), kShadow);
    EXPECT_EQ(At(released, 40, 0), kBackground);

    Mouse(wxEVT_LEFT_DOWN, 10, 10);
    ASSERT_TRUE(m_button->IsPressed());
    const wxImage pressed = RenderToImage(*m_button);
    KeepScreenshot(pressed, "colour-button-pressed.png");
    EXPECT_EQ(At(pressed, 40, 23), kBackground);
    EXPECT_EQ(At(pressed, 40, 0), kShadow);
    EXPECT_EQ(At(pressed, 0, 10), kShadow);

    Mouse(wxEVT_LEFT_UP, 10, 10);
    EXPECT_FALSE(m_button->IsPressed());
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(At(RenderToImage(*m_button), 40, 23), kShadow);

    // Released away from the button: no click.
    Mouse(wxEVT_LEFT_DOWN, 10, 10);
    Mouse(wxEVT_MOTION, 200, 10);
    EXPECT_FALSE(m_button->IsPressed());
    Mouse(wxEVT_LEFT_UP, 200, 10);
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(ColourButtonTest, DisabledButtonIsGreyWithoutEdgesAndItsArrowGrey)
{
    m_button->SetDropDownArrow(true);
    m_button->Enable(false);
    const wxImage image = RenderToImage(*m_button);
    KeepScreenshot(image, "colour-button-disabled.png");
    EXPECT_EQ(At(image, 6, 21), kGrey);
    EXPECT_EQ(At(image, 6, 20), RGB(197, 197, 197));
    EXPECT_EQ(At(image, 40, 1), kGrey);
    EXPECT_EQ(At(image, 40, 23), kBackground);  // no shadow edge
    EXPECT_EQ(At(image, 67, 13), kGrey);        // the arrow's tip
    Mouse(wxEVT_LEFT_DOWN, 10, 10);
    Mouse(wxEVT_LEFT_UP, 10, 10);
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(ColourButtonTest, ArrowPointsDownAndFlipsUpAndBack)
{
    m_button->SetDropDownArrow(true);
    // X = 72, start row (24 - 3) / 2 - 1 = 9; rows 9 to 13 are 9, 7, 5, 3 and 1 pixels wide.
    const wxImage down = RenderToImage(*m_button);
    EXPECT_EQ(At(down, 63, 9), kBorder);
    EXPECT_EQ(At(down, 71, 9), kBorder);
    EXPECT_NE(At(down, 72, 9), kBorder);
    EXPECT_EQ(At(down, 67, 13), kBorder);
    EXPECT_NE(At(down, 66, 13), kBorder);

    m_button->FlipArrow();
    const wxImage up = RenderToImage(*m_button);
    EXPECT_EQ(At(up, 63, 14), kBorder);  // widest row 4 lower, growing narrower upwards
    EXPECT_EQ(At(up, 67, 10), kBorder);
    EXPECT_NE(At(up, 63, 9), kBorder);

    m_button->FlipArrow();
    EXPECT_EQ(m_button->ArrowDirection(), 1);
    EXPECT_EQ(At(RenderToImage(*m_button), 67, 13), kBorder);
}

TEST_F(ColourButtonTest, GreenSchemeComesFromSetColors)
{
    m_button->SetColors(
        RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 0, 0), kBackground, RGB(183, 255, 183), 7, false, false);
    const wxImage image = RenderToImage(*m_button);
    KeepScreenshot(image, "colour-button-green.png");
    EXPECT_EQ(At(image, 6, 21), RGB(183, 255, 183));
    EXPECT_EQ(At(image, 6, 20), RGB(190, 255, 190));
    EXPECT_EQ(At(image, 40, 1), RGB(0, 153, 0));
    EXPECT_EQ(At(image, 40, 23), RGB(0, 173, 0));
}

TEST_F(ColourButtonTest, CloseBoxOnAGradientBackground)
{
    m_button->SetSize(20, 20);
    m_button->SetFaceType(CVRColorButton::FaceCloseBox);
    m_button->SetStyleFlags(CVRColorButton::StyleGradientBackground);
    const wxImage image = RenderToImage(*m_button);
    KeepScreenshot(image, "colour-button-close-box.png");
    // The released box leaves its last column to the background, one step lighter per row.
    EXPECT_EQ(At(image, 19, 0), kBackground);
    EXPECT_EQ(At(image, 19, 1), CVRColorButton::StepColor(kBackground, 5));
    EXPECT_EQ(At(image, 2, 0), kBorder);
    EXPECT_EQ(At(image, 1, 1), kBorder);
    EXPECT_EQ(At(image, 0, 0), kBackground);
    EXPECT_EQ(At(image, 3, 2), RGB(183, 183, 255));

    m_button->SetStyleFlags(CVRColorButton::StyleCloseBoxUnfilled);
    const wxImage unfilled = RenderToImage(*m_button);
    EXPECT_EQ(At(unfilled, 3, 2), RGB(255, 255, 255));  // the panel shows through
    EXPECT_EQ(At(unfilled, 19, 5), RGB(255, 255, 255));
}

// The keyboard's place shows: a focused button draws the theme's focus ring inside its face
// (the dialogs that ask for it, the design's dotted frame instead); without the keyboard the
// face is the same as ever.
TEST_F(ColourButtonTest, AFocusedButtonShowsAFocusRing)
{
    const wxImage unfocused = RenderToImage(*m_button);
    ASSERT_TRUE(vel::test::FocusTopLevel(*m_button));
    m_button->SetFocus();
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return m_button->HasFocus(); }));
    const wxImage ring = RenderToImage(*m_button);
    KeepScreenshot(ring, "colour-button-focused.png");
    int changed = 0;
    for (int y = 0; y < ring.GetHeight(); ++y)
        for (int x = 0; x < 20; ++x)  // clear of the caption
            changed += PixelAt(ring, x, y) != PixelAt(unfocused, x, y) ? 1 : 0;
    EXPECT_GT(changed, 3) << "the theme's ring at the left end of the face";

    m_button->SetColors(kBorder, kBorder, kShadow, RGB(0, 0, 153), kBackground, RGB(183, 183, 255), 5, true, false);
    const wxImage frame = RenderToImage(*m_button);
    EXPECT_EQ(At(frame, 4, 4), kBorder) << "the dotted frame's first dot";
    EXPECT_NE(At(frame, 5, 4), kBorder) << "and the gap after it";
    EXPECT_NE(At(unfocused, 4, 4), kBorder);
}

// At a device scale of 2 (GDK_SCALE=2) every design pixel is 2 x 2 device pixels: the outline
// keeps its thickness of one design pixel, but its cut corners step by single device pixels,
// not by blocks of four (a staircase the agent sees).
TEST_F(ColourButtonTest, AtDeviceScaleTwoTheCutCornersStepByDevicePixels)
{
    wxBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateScaled(80, 24, 24, 2.0));
    {
        wxMemoryDC dc(bitmap);
        ASSERT_EQ(dc.GetContentScaleFactor(), 2.0);
        m_button->Render(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 160);
    KeepScreenshot(image, "colour-button-scale-2.png");
    // The top line (design row 1) is device rows 2 and 3.
    EXPECT_EQ(At(image, 80, 1), kBackground);
    EXPECT_EQ(At(image, 80, 2), kBorder);
    EXPECT_EQ(At(image, 80, 3), kBorder);
    EXPECT_NE(At(image, 80, 4), kBorder);
    // The upper left corner steps from design pixel (3, 1) to (2, 2) to (1, 3): between the
    // blocks the border fills the device pixel at their shared corner, outside and inside.
    EXPECT_EQ(At(image, 4, 4), kBorder);                               // the block of (2, 2)
    EXPECT_EQ(At(image, 5, 3), kBorder);                               // outside, in the block of (2, 1)
    EXPECT_EQ(At(image, 6, 4), kBorder);                               // inside, in the block of (3, 2)
    EXPECT_EQ(At(image, 4, 2), kBackground);                           // the rest of (2, 1) stays outside
    EXPECT_EQ(At(image, 7, 5), GradientLine(RGB(183, 183, 255), 20));  // the rest of (3, 2) is face
    // The lower right edge steps the same way: design (77, 22) to (78, 21), shadow.
    EXPECT_EQ(At(image, 156, 44), kShadow);  // the block of (78, 22) is the step's corner
}

// The caption of a button with the drop-down arrow stays clear of the arrow: the width it needs
// gives the arrow's room on both sides of the centred caption.
TEST_F(ColourButtonTest, TheBestWidthKeepsTheCaptionClearOfTheArrow)
{
    m_button->SetLabel(wxS("Attributs d'hôtel"));
    m_button->SetDropDownArrow(false);
    const int plain = m_button->CaptionNeed();
    m_button->SetDropDownArrow(true);
    EXPECT_GT(m_button->CaptionNeed(), plain);
    EXPECT_GE(m_button->GetBestSize().x, m_button->CaptionNeed());
    m_button->SetSize(wxSize(m_button->CaptionNeed(), 24));
    // No caption pixel in the columns of the arrow and its gap.
    m_button->SetDropDownArrow(false);
    const wxImage image = RenderToImage(*m_button);
    const int width = image.GetWidth();
    for (int y = 3; y < image.GetHeight() - 3; ++y)
        for (int x = width - 18; x < width - 3; ++x)  // the arrow ends 8 pixels from the edge, 9 wide
            EXPECT_NE(At(image, x, y), RGB(0, 0, 153)) << x << "," << y;
}

}  // namespace
