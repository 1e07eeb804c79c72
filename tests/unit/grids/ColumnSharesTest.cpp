/*
 * Checks how stored texts and hidden flags turn a grid's default column shares into scaled shares,
 * how those become pixel widths, and how a resized width goes back into a share and its stored
 * text. NormaliseColumnShares works in place on the shares it is given, so a test passes it a copy
 * of the defaults. The sign of a share carries the hidden state through the whole path: a negative
 * share stays out of the sum and ends as width -1.
 */
#include "grids/ColumnShares.h"

#include <clocale>

#include <gtest/gtest.h>

namespace {

// The shares add up to 1.6, so scaling turns 0.15 into 0.09375 and 1.0 into 0.625.
const std::vector<float> kSetGridDefaults = {0, 0.15f, 0.15f, 0.15f, 0.15f, 1.0f};

TEST(ColumnShares, VisibleSharesAddUpToOne)
{
    struct Case
    {
        const char* name;
        std::vector<CString> stored;
        std::vector<bool> hidden;
        std::vector<float> expected;
    };
    // An empty or absent stored text keeps the default, while text that is no number counts as 0.
    // Storing 0.300 for column 2 raises the sum from 1.6 to 1.75. Hiding column 5 leaves a sum of
    // 0.6, by which its own share is divided too, giving -1 / 0.6. With all columns hidden there
    // is no sum to divide by, and just the signs change.
    const Case cases[] = {
        {"defaults", {}, {}, {0, 0.09375f, 0.09375f, 0.09375f, 0.09375f, 0.625f}},
        {"stored share of column 2", {L"", L"", L"0.300"}, {},
            {0, 0.15f / 1.75f, 0.3f / 1.75f, 0.15f / 1.75f, 0.15f / 1.75f, 1.0f / 1.75f}},
        {"hidden column stays out of the sum", {}, {false, false, false, false, false, true},
            {0, 0.25f, 0.25f, 0.25f, 0.25f, -1.0f / 0.6f}},
        {"negative stored share of a visible column", {L"", L"-0.15"}, {},
            {0, 0.09375f, 0.09375f, 0.09375f, 0.09375f, 0.625f}},
        {"text that is no number", {L"", L"wide"}, {},
            {0, 0, 0.15f / 1.45f, 0.15f / 1.45f, 0.15f / 1.45f, 1.0f / 1.45f}},
        {"all hidden leaves the shares", {}, {true, true, true, true, true, true},
            {0, -0.15f, -0.15f, -0.15f, -0.15f, -1.0f}},
    };
    for (const Case& c : cases) {
        std::vector<float> shares = kSetGridDefaults;
        NormaliseColumnShares(shares, c.stored, c.hidden);
        ASSERT_EQ(shares.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(shares[i], c.expected[i], 1e-6) << c.name << " column " << i;
    }
}

TEST(ColumnShares, NormalisingAgainKeepsHiddenColumnsHidden)
{
    // A grid reloads its widths whenever its columns change, over the shares of the last load.
    std::vector<float> shares = kSetGridDefaults;
    // The visible shares add up to 1.45 at first and to 1 afterwards, so the second call must
    // change nothing. Flipping the sign of column 1 again would bring it back into view.
    const std::vector<bool> hidden = {false, true, false, false, false, false};
    NormaliseColumnShares(shares, {}, hidden);
    const std::vector<float> once = shares;
    NormaliseColumnShares(shares, {}, hidden);
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_NEAR(shares[i], once[i], 1e-6) << "column " << i;
    EXPECT_LT(shares[1], 0);
}

TEST(ColumnShares, PixelWidthsTruncateAndSkipColumnsWithoutShare)
{
    // 0.333 * 640 is 213.12 and is cut to 213. A share of zero or below gives -1 instead of a
    // width.
    EXPECT_EQ(ColumnPixelWidths({0, 0.09375f, 0.625f, -0.2f, 0.333f}, 640), (std::vector<int>{-1, 60, 400, -1, 213}));
    EXPECT_EQ(ColumnPixelWidths({}, 640), std::vector<int>{});
}

TEST(ColumnShares, DamagedStoredSharesGiveWidthsInsideTheGrid)
{
    // Profile values the program never writes: each leaves every width a plain int no larger
    // than the grid (the first case made the scale infinite and its width an undefined
    // conversion).
    const std::vector<std::vector<CString>> damaged = {
        {L"1e-45", L"1e-45", L"1e-45", L"1e-45", L"1e-45", L"1e-45"},
        {L"", L"1e-45", L"0", L"0", L"0", L"0"},
        {L"", L"3e38", L"3e38", L"3e38", L"", L""},
        {L"", L"inf", L"nan", L"-inf", L"", L""},
        {L"", L"0.0001", L"", L"", L"", L""},
    };
    // Three shares of 3e38 add up to more than a float holds. In the last row 0.0001 / 1.4501 *
    // 1000 is less than a pixel, which may come out as 0.
    for (std::size_t row = 0; row < damaged.size(); ++row) {
        std::vector<float> shares = kSetGridDefaults;
        NormaliseColumnShares(shares, damaged[row], {});
        for (const int width : ColumnPixelWidths(shares, 1000))
            EXPECT_TRUE(width == -1 || (width >= 0 && width <= 1000)) << "case " << row << ": " << width;
    }
}

TEST(ColumnShares, ResizeGivesAShareOfTheClientWidthLessItsFrame)
{
    float share = -1;
    // The frame takes 4 pixels: 604 - 4 leaves 600, and 150 / 600 is 0.25. A width of 10 is the
    // smallest one accepted.
    EXPECT_TRUE(ShareOfResize(150, 604, share));
    EXPECT_FLOAT_EQ(share, 0.25f);
    EXPECT_EQ(FormatShare(share).Std(), L"0.250");
    EXPECT_TRUE(ShareOfResize(10, 604, share));

    share = -1;
    EXPECT_FALSE(ShareOfResize(9, 604, share));
    EXPECT_FALSE(ShareOfResize(150, 4, share)) << "no share of a client area without room";
    EXPECT_FLOAT_EQ(share, -1) << "a refusal stores nothing";
}

TEST(ColumnShares, FormatIgnoresTheUsersLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // A German locale's decimal comma must not reach the profile.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale installed";
    EXPECT_EQ(FormatShare(0.15f).Std(), L"0.150");
    EXPECT_EQ(FormatShare(1.0f).Std(), L"1.000");
    std::vector<float> shares = {0.5f, 0.5f};
    // Reading has to ignore the locale as well: a parser that expects a comma would stop at the
    // dot and read 0 for both.
    NormaliseColumnShares(shares, {L"0.250", L"0.750"}, {});
    EXPECT_NEAR(shares[0], 0.25f, 1e-6);
    // The locale belongs to the whole process, so tests that run later would inherit the German
    // one. The skip above needs no restoring, since a failed setlocale changes nothing.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
