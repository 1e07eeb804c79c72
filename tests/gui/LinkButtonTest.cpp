// The link button drawn into a bitmap, its pressed shift, its icon, and sizing to the caption.
#include "shell/ui/LinkButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/panel.h>

#include <cstdlib>
#include <optional>

#include "support/gui/WxTestSupport.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RenderToImage;

namespace {

// Extent compares pixels exactly, so these values must equal what the button paints. A caption
// pixel blended with the background by font smoothing does not count.
const wxColour kBackground(229, 232, 239);
const wxColour kLink(0, 0, 153);
const wxColour kGrey(192, 192, 192);

// The smallest rectangle around every pixel of exactly `colour`.
std::optional<wxRect> Extent(const wxImage& image, const wxColour& colour)
{
    // Stays empty when no pixel matches, which is how the tests ask whether a colour occurs at
    // all.
    std::optional<wxRect> extent;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (PixelAt(image, x, y) != colour)
                continue;
            // The first hit starts the rectangle and later hits widen it: pixels (3, 5) and (7, 9)
            // give position (3, 5) and size 5 by 5.
            extent = extent ? extent->Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
        }
    }
    return extent;
}

// The button spans x 40 to 200 and is 24 pixels high; the numbers expected in the tests follow
// from that.
class LinkButtonTest : public ::testing::Test
{
protected:
    LinkButtonTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("link button"), wxDefaultPosition, wxSize(400, 200));
        m_panel = new wxPanel(m_frame);
        m_button = new CVRLinkButton(m_panel, wxID_ANY, wxS("Neuer Kunde"), wxPoint(40, 30), wxSize(160, 24));
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_clicks; });
        m_frame->Show();
    }
    // The frame owns the panel and the panel the button, so the raw pointers need no delete of
    // their own.
    ~LinkButtonTest() override { m_frame->Destroy(); }

    // Hands the event to the button's handlers directly, without moving a pointer. They have run
    // when this returns, so the state can be checked at once.
    void Mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(m_button);
        m_button->ProcessWindowEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    CVRLinkButton* m_button = nullptr;
    int m_clicks = 0;
};

TEST_F(LinkButtonTest, CaptionInTheLinkColourOnTheFlatBackgroundMovesWhilePressed)
{
    const wxImage released = RenderToImage(*m_button);
    KeepScreenshot(released, "link-button.png");
    EXPECT_EQ(PixelAt(released, 0, 0), kBackground);
    const std::optional<wxRect> text = Extent(released, kLink);
    ASSERT_TRUE(text.has_value());
    EXPECT_LT(text->x, 5);                           // left-aligned
    // The middle of the 24 pixel height is 12; the tolerance allows for letters whose ink is not
    // symmetric.
    EXPECT_NEAR(text->y + text->height / 2, 12, 3);  // vertically centred

    Mouse(wxEVT_LEFT_DOWN, 5, 5);
    ASSERT_TRUE(m_button->IsPressed());
    const std::optional<wxRect> pressed = Extent(RenderToImage(*m_button), kLink);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->GetPosition(), text->GetPosition() + wxPoint(1, 1));
    Mouse(wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(Extent(RenderToImage(*m_button), kLink)->GetPosition(), text->GetPosition());
}

TEST_F(LinkButtonTest, DisabledCaptionIsGrey)
{
    m_button->Enable(false);
    const wxImage image = RenderToImage(*m_button);
    EXPECT_FALSE(Extent(image, kLink).has_value());
    EXPECT_TRUE(Extent(image, kGrey).has_value());
}

TEST_F(LinkButtonTest, IconStandsBeforeTheCaptionVerticallyCentred)
{
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    m_button->SetIcon(wxBitmap(red), 16, 16);
    const wxImage image = RenderToImage(*m_button);
    KeepScreenshot(image, "link-button-icon.png");
    const std::optional<wxRect> icon = Extent(image, wxColour(255, 0, 0));
    ASSERT_TRUE(icon.has_value());
    // The 16 pixel icon in the 24 pixel button leaves (24 - 16) / 2 = 4 above it.
    EXPECT_EQ(*icon, wxRect(0, 4, 16, 16));
    EXPECT_GE(Extent(image, kLink)->x, 20);
}

TEST_F(LinkButtonTest, SizesToItsCaptionOnceKeepingItsLeftEdge)
{
    const int width = m_button->SizeToContent();
    EXPECT_GT(width, 20);
    // SizeToContent returns the bare width; the button itself becomes 4 pixels wider.
    EXPECT_EQ(m_button->GetRect(), wxRect(40, 30, width + 4, 24));

    m_button->SetLabel(wxS("Ein viel längerer neuer Text"));
    // The longer label does not count: a second call keeps the first measurement.
    EXPECT_EQ(m_button->SizeToContent(), width);
    EXPECT_EQ(m_button->GetRect(), wxRect(40, 30, width + 4, 24));
}

TEST_F(LinkButtonTest, RightAlignedButtonKeepsItsRightEdgeOrMovesToTheLeftBorder)
{
    m_button->SetTextFormat(CVRLinkButton::TextRight);
    const int width = m_button->SizeToContent();
    // The right edge stays at 40 + 160 = 200. A width of 66 would give x 130 and a button 70 wide.
    EXPECT_EQ(m_button->GetRect(), wxRect(200 - (width + 4), 30, width + 4, 24));

    // Near the left border the caption does not fit left of the right edge: to x 0, sized to it.
    CVRLinkButton narrow(m_panel, wxID_ANY, wxS("Neuer Kunde"), wxPoint(5, 60), wxSize(10, 40));
    // The right edge is at 5 + 10 = 15, too little for the caption, so x would become negative.
    narrow.SetTextFormat(CVRLinkButton::TextRight);
    const int narrowWidth = narrow.SizeToContent();
    EXPECT_EQ(narrow.GetPosition(), wxPoint(0, 60));
    EXPECT_EQ(narrow.GetSize().x, narrowWidth + 4);
    EXPECT_LT(narrow.GetSize().y, 40);
}

}  // namespace
