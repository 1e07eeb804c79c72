// The flat column header: edge lines in the line colour with the lighter line beside them.
#include "shell/ui/StyledHeaderCtrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "support/gui/WxTestSupport.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RenderToImage;

namespace {

// Renders a three-column header to an image and compares single pixels: a white top row, the line
// colour below it and along the bottom, and the column edges, the first with the lighter line to
// its left.
TEST(StyledHeader, DrawsEachColumnEdgeWithItsLightLine)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("header"), wxDefaultPosition, wxSize(400, 80));
    wxPanel* client = new wxPanel(frame);
    auto* header =
        new CStyledHeaderCtrl(client, wxID_ANY, RGB(229, 232, 239), RGB(165, 181, 231), wxPoint(0, 0), wxSize(300, 22));
    // The widths add up to the header's 300 pixels; the first two columns end at x = 119 and 199,
    // the edges probed below.
    header->AppendColumn(wxS("Zimmer"), 120);
    header->AppendColumn(wxS("Preis"), 80, CStyledHeaderCtrl::Align::Right);
    header->AppendColumn(wxS("Ein sehr langer Spaltentitel"), 100, CStyledHeaderCtrl::Align::Centre);
    frame->Show();

    const wxImage picture = RenderToImage(*header);
    KeepScreenshot(picture, "styled-header.png");
    const wxColour line(165, 181, 231);
    // Each channel is 1.2 times that of the line colour, cut at 255: 165 gives 198, 181 gives 217,
    // 231 gives 255.
    const wxColour light(198, 217, 255);
    EXPECT_EQ(*wxWHITE, PixelAt(picture, 50, 0));
    EXPECT_EQ(line, PixelAt(picture, 50, 1));
    EXPECT_EQ(line, PixelAt(picture, 50, 21));
    EXPECT_EQ(line, PixelAt(picture, 119, 10)) << "first column's right edge";
    EXPECT_EQ(light, PixelAt(picture, 118, 10));
    EXPECT_EQ(line, PixelAt(picture, 199, 10));
    EXPECT_EQ(wxColour(0xDD, 0xE7, 0xF9), PixelAt(picture, 127, 4)) << "text background";
    frame->Destroy();
}

}  // namespace
