// The pictures of the tag windows, drawn into bitmaps: the icon picker's selected cell.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <cstdlib>

#include "support/TestPng.h"
#include "support/gui/WxTestSupport.h"
#include "tags/Hoteltags.h"
#include "tags/ui/IconPicker.h"

namespace {

using korvell::basetags::CIconPicker;

// Each channel within one step of the other's (halves are rounded either way).
::testing::AssertionResult NearColour(const wxColour& seen, const wxColour& wanted)
{
    if (std::abs(seen.Red() - wanted.Red()) <= 1 && std::abs(seen.Green() - wanted.Green()) <= 1 &&
        std::abs(seen.Blue() - wanted.Blue()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "seen " << seen.GetAsString(wxC2S_CSS_SYNTAX).ToStdString() << ", wanted "
                                         << wanted.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

wxColour Half(const wxColour& a, const wxColour& b)
{
    return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2, (a.Blue() + b.Blue()) / 2);
}

TEST(IconPickerPicture, TheSelectedCellKeepsTheWindowColourAndItsIconIsBlendedWithTheHighlight)
{
    korvell::hoteltags::CHoteltags store;
    ASSERT_TRUE(store.AddIcon(L"blau.png", vel::test::MakePng(16, 16, 0x0000FFFF)));
    ASSERT_TRUE(store.AddIcon(L"gelb.png", vel::test::MakePng(16, 16, 0xFFC800FF)));
    wxFrame frame(nullptr, wxID_ANY, "picker");
    auto* picker = new CIconPicker(&frame, 2337, store, wxSize(120, 60));
    ASSERT_EQ(picker->Model().GetCount(), 2);
    // New icons are numbered down from the first temporary id: the later one stands first.
    const korvell::basetags::ITags::Id second = picker->Model().GetIconAt(1);

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    // Cell i lies at (1 + 24 i, 1), its icon 4 pixels inside; the picker is not focused.
    const auto iconColour = [&](const wxImage& picture, int cell) {
        return vel::test::PixelAt(picture, 1 + 24 * cell + 4 + 8, 1 + 4 + 8);
    };
    const wxColour blue(0, 0, 255);
    const wxColour yellow(255, 200, 0);

    const wxImage unselected = vel::test::RenderToImage(*picker);
    EXPECT_TRUE(NearColour(iconColour(unselected, 0), yellow));
    EXPECT_TRUE(NearColour(iconColour(unselected, 1), blue));

    picker->SelectIcon(second);
    const wxImage picture = vel::test::RenderToImage(*picker);
    vel::test::KeepScreenshot(picture, "icon-picker-selected.png");
    EXPECT_TRUE(NearColour(iconColour(picture, 0), yellow)) << "the cell that is not selected";
    EXPECT_TRUE(NearColour(iconColour(picture, 1), Half(blue, highlight))) << "the selected icon";
    // Inside the selected cell, beside its icon: the window colour; its outline: the 3-D light
    // colour while the picker has no focus.
    EXPECT_TRUE(NearColour(vel::test::PixelAt(picture, 25 + 2, 1 + 12), window)) << "the selected cell's ground";
    EXPECT_TRUE(NearColour(vel::test::PixelAt(picture, 25 + 12, 1), light)) << "the selected cell's outline";
    EXPECT_TRUE(NearColour(vel::test::PixelAt(picture, 25 + 12, 1 + 23), light)) << "the selected cell's outline";
    picker->Destroy();
}

}  // namespace
