// The blue view bar in its three modes: rule, white band and picture where they belong.
#include "search/ui/OfferDlgBarBlau.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "support/gui/WxTestSupport.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RenderToImage;

namespace {

const wxColour kGreyBackground(229, 232, 239);
const wxColour kRule(0, 0, 153);

class BlueBar : public ::testing::Test
{
protected:
    BlueBar()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("blue bar"), wxDefaultPosition, wxSize(600, 120));
        wxPanel* client = new wxPanel(m_frame);
        m_bar = new COfferDlgBarBlau(client);
        m_frame->Show();
    }
    ~BlueBar() override { m_frame->Destroy(); }

    // The strip at its own height, as the frame's layout would size it.
    wxImage Picture(int width = 600)
    {
        m_bar->SetSize(width, m_bar->GetBarHeight());
        return RenderToImage(*m_bar);
    }

    wxFrame* m_frame = nullptr;
    COfferDlgBarBlau* m_bar = nullptr;
};

TEST_F(BlueBar, EachModeDrawsTheRuleAndBandOnItsRows)
{
    struct Case
    {
        int mode, height, ruleRow;
        bool band;
        const char* shot;
    };
    m_bar->SetPicture(1);
    const Case cases[] = {
        {0x10, 59, 58, false, "blue-bar-tall.png"},
        {0x20, 33, 22, true, "blue-bar-compact.png"},
        {0x40, 15, 4, true, "blue-bar-thin.png"},
    };
    for (const Case& c : cases) {
        m_bar->SetViewMode(c.mode);
        ASSERT_EQ(c.height, m_bar->GetBarHeight()) << c.shot;
        const wxImage picture = Picture();
        KeepScreenshot(picture, c.shot);
        EXPECT_EQ(kGreyBackground, PixelAt(picture, 10, 0)) << c.shot;
        EXPECT_EQ(kGreyBackground, PixelAt(picture, 10, c.ruleRow - 1)) << c.shot;
        EXPECT_EQ(kRule, PixelAt(picture, 0, c.ruleRow)) << c.shot;
        EXPECT_EQ(kRule, PixelAt(picture, 599, c.ruleRow)) << c.shot;
        if (c.band) {
            EXPECT_EQ(*wxWHITE, PixelAt(picture, 300, c.ruleRow + 1)) << c.shot;
            EXPECT_EQ(*wxWHITE, PixelAt(picture, 599, c.height - 1)) << c.shot;
        }
    }
}

TEST_F(BlueBar, ThePictureShowsOnlyWhenTallTwentyPixelsFromTheRight)
{
    m_bar->SetPicture(4);
    ASSERT_TRUE(m_bar->HasPicture());
    m_bar->SetViewMode(0x10);
    const wxImage tall = Picture();
    // The artwork's right column is its darkest tile; beyond it the grey begins again.
    EXPECT_NE(kGreyBackground, PixelAt(tall, 600 - 20 - 10, 29));
    EXPECT_EQ(kGreyBackground, PixelAt(tall, 600 - 19, 29));
    EXPECT_EQ(kGreyBackground, PixelAt(tall, 600 - 250 - 1, 29));

    m_bar->SetViewMode(0x20);
    const wxImage compact = Picture();
    for (int x = 600 - 250; x < 600; x += 5)
        ASSERT_EQ(kGreyBackground, PixelAt(compact, x, 10)) << x;

    m_bar->SetViewMode(0x30);  // two modes at once: nothing changes
    EXPECT_EQ(33, m_bar->GetBarHeight());
    m_bar->SetViewMode(0x10);
    const wxImage again = Picture();
    EXPECT_NE(kGreyBackground, PixelAt(again, 600 - 20 - 10, 29));

    // A strip narrower than the picture cuts off its left part.
    const wxImage narrow = Picture(200);
    EXPECT_NE(kGreyBackground, PixelAt(narrow, 200 - 30, 29));
}

}  // namespace
