// The offer frame's transfer bar: its layout, caption and export type by the switch words, the
// hidden transfer button of a UK web-mask market, and the trip-page option.
#include <gtest/gtest.h>

#include "export/PopupBarRules.h"

namespace {

// Bits of the switch words that the rules are built from. kUkOnly and kOwnMaskConfig have the same
// value and differ only by the word they sit in, so swapping the first two constructor values
// changes the meaning without a compile error.
constexpr DWORD kExportChoiceOff = 0x1000;  // switch word 1
constexpr DWORD kOwnIrisPlus = 0x400;       // switch word 1
constexpr DWORD kUkOnly = 0x40000;          // switch word 1
constexpr DWORD kOwnMaskConfig = 0x40000;   // switch word 0

TEST(PopupBarRules, LayoutCaptionAndExportTypeBySwitches)
{
    using L = CPopupBarRules::ELayout;
    using C = CPopupBarRules::ECaption;
    // Switching the export choice off wins over the own mask, and the own mask needs both of its
    // bits, one in each word; either alone leaves the combo box. Only the combo box passes the
    // selection on, 7 as 7 and no selection as -1, while the other layouts fix the type at 16 or
    // 100.
    const struct
    {
        DWORD switches0;
        DWORD switches1;
        L layout;
        C caption;
        int typeWithSelection7;
        int typeWithoutSelection;
    } cases[] = {
        {0, 0, L::ExportCombo, C::Transfer, 7, -1},
        {0, kExportChoiceOff, L::NoChoice, C::TamselMask, 16, 16},
        {kOwnMaskConfig, kExportChoiceOff | kOwnIrisPlus, L::NoChoice, C::TamselMask, 16, 16},
        {kOwnMaskConfig, kOwnIrisPlus, L::OwnMaskAndIris, C::BookingMask, 100, 100},
        {kOwnMaskConfig, 0, L::ExportCombo, C::Transfer, 7, -1},
        {0, kOwnIrisPlus, L::ExportCombo, C::Transfer, 7, -1},
    };
    for (const auto& c : cases) {
        const CPopupBarRules rules({c.switches0, c.switches1, 0, 0, L"DE"});
        EXPECT_EQ(rules.Layout(), c.layout) << c.switches0 << "/" << c.switches1;
        EXPECT_EQ(rules.TransferCaption(), c.caption) << c.switches0 << "/" << c.switches1;
        EXPECT_EQ(rules.ExportType(7), c.typeWithSelection7);
        EXPECT_EQ(rules.ExportType(CPopupBarRules::kNoSelection), c.typeWithoutSelection);
    }
}

TEST(PopupBarRules, UkMarketWithoutWebMaskBookingHidesTheTransfer)
{
    // Bit 0x40 of the fourth value is the right that brings the transfer back in the GB market.
    // Without it even a request to show the button is turned down; with it ShowState follows the
    // request.
    const CPopupBarRules withoutRight({0, kExportChoiceOff | kUkOnly, 0, 0, L"gb"});
    EXPECT_TRUE(withoutRight.TransferHidden());
    EXPECT_TRUE(withoutRight.AppliesShowRequest()) << "the country is compared without case";
    EXPECT_FALSE(withoutRight.ShowState(true));

    const CPopupBarRules withRight({0, kExportChoiceOff | kUkOnly, 0, 0x40, L"GB"});
    EXPECT_FALSE(withRight.TransferHidden());
    EXPECT_TRUE(withRight.ShowState(true));
    EXPECT_FALSE(withRight.ShowState(false));

    const CPopupBarRules french({0, kExportChoiceOff, 0, 0, L"FR"});
    EXPECT_FALSE(french.TransferHidden());
    EXPECT_FALSE(french.AppliesShowRequest()) << "only the GB market shows or hides the button on request";
}

TEST(PopupBarRules, TripPageNeedsTheRightAndFollowsThePreselectionForPackages)
{
    const CPopupBarRules noRight({0, 0, 0, 0, L"DE"});
    EXPECT_FALSE(noRight.TripPageShown(true));
    // The right is bit 0x40000 of the third value, and 0x2000000 in the same value is the
    // preselection. For travel type 654 the check becomes 0 or 1 accordingly; -1 means leave it
    // alone.
    const CPopupBarRules right({0, 0, 0x40000, 0, L"DE"});
    EXPECT_TRUE(right.TripPageShown(true));
    EXPECT_FALSE(right.TripPageShown(false));
    EXPECT_EQ(right.TripPageCheckFor(654), 0);
    EXPECT_EQ(right.TripPageCheckFor(651), -1) << "other travel types keep the agent's choice";
    const CPopupBarRules preselected({0, 0, 0x40000 | 0x2000000, 0, L"DE"});
    EXPECT_EQ(preselected.TripPageCheckFor(654), 1);
}

}  // namespace
