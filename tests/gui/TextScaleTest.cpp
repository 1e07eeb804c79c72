// Sizes of the design (pixels at 96 dots per inch) at the desktop's text size: the owner-drawn
// fonts, the template places and the grid rows grow with the font resolution GTK holds.
#include "platform/wx/TextScale.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/wx/GridCtrl.h"

namespace {

// The screen's font resolution for one test, as the desktop's "larger text" sets it.
class TextScaleTest : public ::testing::Test
{
protected:
    void SetResolution(double dpi) { gdk_screen_set_resolution(gdk_screen_get_default(), dpi); }
    void TearDown() override { SetResolution(m_saved); }

    const double m_saved = gdk_screen_get_resolution(gdk_screen_get_default());
};

TEST_F(TextScaleTest, DesignSizesGrowWithTheFontResolutionAndNeverShrink)
{
    const struct
    {
        double dpi;
        double scale;
        int twenty;
        wxRect place;
    } cases[] = {
        {-1, 1.0, 20, wxRect(114, 32, 140, 26)},  // no resolution told
        {96, 1.0, 20, wxRect(114, 32, 140, 26)},
        {72, 1.0, 20, wxRect(114, 32, 140, 26)},  // smaller: the design's sizes are the least
        {144, 1.5, 30, wxRect(171, 48, 210, 39)},
        {192, 2.0, 40, wxRect(228, 64, 280, 52)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        SetResolution(c.dpi);
        EXPECT_DOUBLE_EQ(TextScale(), c.scale);
        EXPECT_EQ(ScaleForText(20), c.twenty);
        EXPECT_EQ(ScaleForText(wxRect(114, 32, 140, 26)), c.place);
        EXPECT_EQ(ScaleForText(wxSize(-1, 20)), wxSize(-1, c.twenty)) << "a default stays the default";
    }
}

TEST_F(TextScaleTest, PlacesSideBySideStaySideBySide)
{
    SetResolution(120);  // 1.25: halves round
    const wxRect left = ScaleForText(wxRect(3, 5, 7, 9));
    const wxRect right = ScaleForText(wxRect(10, 5, 7, 9));
    EXPECT_EQ(left.GetRight() + 1, right.x) << "no gap and no overlap between neighbours";
}

// An owner-drawn text grows as GTK's own texts do; a grid row holds its font's whole line.
TEST_F(TextScaleTest, OwnerDrawnFontsAndGridRowsGrowWithTheText)
{
    const auto lineOf = [](const wxWindow& window, const wxFont& font) {
        int height = 0;
        window.GetTextExtent(wxS("\u00c9gjy"), nullptr, &height, nullptr, nullptr, &font);
        return height;
    };
    // A window made after each change of the resolution, as the program's windows are.
    const auto measure = [&](double dpi, auto&& check) {
        SetResolution(dpi);
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("text scale"));
        auto* window = new wxWindow(frame, wxID_ANY);
        check(*window);
        frame->Destroy();
    };
    int designLine = 0;
    int designSystemLine = 0;
    int designRow = 0;
    measure(96, [&](const wxWindow& window) {
        designLine = lineOf(window, DesignFont(13, true));
        designSystemLine = lineOf(window, *wxNORMAL_FONT);
        designRow = CGridCtrl::RowHeightFor(window, *wxNORMAL_FONT);
        EXPECT_GE(designRow, 20);
    });
    measure(144, [&](const wxWindow& window) {
        const wxFont larger = DesignFont(13, true);
        EXPECT_TRUE(larger.GetWeight() == wxFONTWEIGHT_BOLD);
        EXPECT_GE(lineOf(window, larger), designLine * 14 / 10) << "the drawn font grows";
        EXPECT_GE(lineOf(window, *wxNORMAL_FONT), designSystemLine * 14 / 10) << "as the system font does";
        const int row = CGridCtrl::RowHeightFor(window, *wxNORMAL_FONT);
        EXPECT_GE(row, lineOf(window, *wxNORMAL_FONT) + 4) << "accents and descenders fit";
        EXPECT_GE(row, designRow * 14 / 10);
    });
    measure(96, [&](const wxWindow& window) {
        const wxFont big(wxFontInfo(wxSize(0, 40)));
        EXPECT_GE(CGridCtrl::RowHeightFor(window, big), lineOf(window, big) + 4) << "a big cell font";
    });
}

}  // namespace
