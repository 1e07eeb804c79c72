// The image check box drawn into a bitmap: which frame of the strip shows in which state, the
// blend onto the parent, and the toggle on each left-button release.
#include "shell/ui/ImageCheckBox.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/panel.h>

#include <cstdlib>
#include <vector>

#include "support/gui/WxTestSupport.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RenderToImage;

namespace {

// The fixture puts a 30 x 30 check box on a panel of known colour, and the tests render it and
// compare single pixels. Pixel (25, 25) lies in the opaque part of the stretched frame, so its
// colour names the frame drawn, while (3, 3) lies in the transparent quarter and must show the
// panel. Clicks are synthetic events handed straight to the box, and m_changes collects the values
// its checkbox events carry.
const wxColour kPanel(240, 240, 240);
// The frames of the test strip: unchecked, checked, disabled unchecked, disabled checked.
const std::vector<wxColour> kFrameColours = {
    wxColour(200, 0, 0), wxColour(0, 160, 0), wxColour(0, 0, 200), wxColour(200, 200, 0)};

// Four 10 x 10 frames, each opaque in its colour except a transparent top-left quarter.
wxImage Strip()
{
    wxImage strip(40, 10);
    // SetAlpha needs an alpha channel, and a new wxImage has none.
    strip.InitAlpha();
    for (int frame = 0; frame < 4; ++frame) {
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 10; ++y) {
                const wxColour& colour = kFrameColours[frame];
                strip.SetRGB(frame * 10 + x, y, colour.Red(), colour.Green(), colour.Blue());
                // For frame 2 the transparent quarter covers x 20 to 24 and y 0 to 4 of the strip.
                // Stretched to 30 x 30 it covers 0 to 14 both ways.
                strip.SetAlpha(frame * 10 + x, y, x < 5 && y < 5 ? 0 : 255);
            }
        }
    }
    return strip;
}

class ImageCheckBoxTest : public ::testing::Test
{
protected:
    ImageCheckBoxTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("image check box"));
        m_panel = new wxPanel(m_frame);
        m_panel->SetBackgroundColour(kPanel);
        m_box = new CImageCheckbox(m_panel, wxID_ANY, wxPoint(7, 9), wxSize(30, 30));
        m_box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { m_changes.push_back(event.GetInt()); });
        m_frame->Show();
    }
    // Destroy takes the panel and the box with the frame, so neither is deleted by hand.
    ~ImageCheckBoxTest() override { m_frame->Destroy(); }

    // Sends only the release, without a press before it. ProcessWindowEvent runs the handlers
    // before it returns, so the caller can check the new state at once.
    void Release()
    {
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetPosition(wxPoint(3, 3));
        event.SetEventObject(m_box);
        m_box->ProcessWindowEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    CImageCheckbox* m_box = nullptr;
    std::vector<int> m_changes;
};

TEST_F(ImageCheckBoxTest, SizesToOneFrameAndKeepsItsCorner)
{
    ASSERT_TRUE(m_box->LoadImage(Strip()));
    EXPECT_EQ(m_box->FrameWidth(), 10);
    m_box->SizeToImage();
    EXPECT_EQ(m_box->GetSize(), wxSize(10, 10));
    EXPECT_EQ(m_box->GetPosition(), wxPoint(7, 9));
}

TEST_F(ImageCheckBoxTest, ShowsTheFrameOfEachStateBlendedOntoTheParent)
{
    ASSERT_TRUE(m_box->LoadImage(Strip()));
    struct Case
    {
        int state;
        bool enabled;
        int frame;
    };
    // Indeterminate draws the checked frame and the unknown value 7 the unchecked one. Disabling
    // moves two frames on: checked is 1, disabled checked 1 + 2 = 3.
    const std::vector<Case> cases = {
        {CImageCheckbox::StateUnchecked, true, 0},
        {CImageCheckbox::StateChecked, true, 1},
        {CImageCheckbox::StateIndeterminate, true, 1},
        {7, true, 0},
        {CImageCheckbox::StateUnchecked, false, 2},
        {CImageCheckbox::StateChecked, false, 3},
    };
    for (const Case& c : cases) {
        m_box->SetCheckState(c.state);
        m_box->Enable(c.enabled);
        const wxImage image = RenderToImage(*m_box);  // 30 x 30: the frame stretched three times
        EXPECT_EQ(PixelAt(image, 25, 25), kFrameColours[c.frame]) << "state " << c.state << " enabled " << c.enabled;
        EXPECT_EQ(PixelAt(image, 3, 3), kPanel) << "the transparent quarter shows the parent";
        if (c.frame == 1)
            KeepScreenshot(image, "image-check-box-checked.png");
    }
}

TEST_F(ImageCheckBoxTest, EveryLeftButtonReleaseToggles)
{
    ASSERT_TRUE(m_box->LoadImage(Strip()));
    Release();
    EXPECT_TRUE(m_box->IsChecked());
    EXPECT_EQ(PixelAt(RenderToImage(*m_box), 25, 25), kFrameColours[1]);
    Release();
    EXPECT_FALSE(m_box->IsChecked());
    EXPECT_EQ(m_changes, (std::vector<int>{1, 0}));
}

TEST_F(ImageCheckBoxTest, WithoutAPictureOnlyTheBackgroundShows)
{
    EXPECT_FALSE(m_box->LoadImageFile(wxS("/nonexistent/strip.png")));
    // Three pixels cannot be cut into four frames, so the strip is refused; FrameWidth then
    // reports 1 and not 0.
    EXPECT_FALSE(m_box->LoadImage(wxImage(3, 10)));
    EXPECT_EQ(m_box->FrameWidth(), 1);
    m_box->SetCheck(1);
    const wxImage image = RenderToImage(*m_box);
    EXPECT_EQ(PixelAt(image, 25, 25), kPanel);
    EXPECT_EQ(PixelAt(image, 0, 0), kPanel);
}

}  // namespace
