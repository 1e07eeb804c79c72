// The columns of the price comparison's list by market and travel type.
#include "offers/PriceComparisonColumns.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppStrings.h"

namespace {

namespace fs = std::filesystem;

// Points the string table at the source tree's res/strings and at German, because the captions
// come from there. The folder setting outlives a single test, so TearDown puts the previous one
// back.
class PriceComparisonColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
    void TearDown() override { SetAppStringFolder(m_folder); }

private:
    // Read while the fixture is being constructed, which is before SetUp changes the folder, so
    // this holds the setting to restore.
    fs::path m_folder = GetAppStringFolder();
};

TEST_F(PriceComparisonColumnsTest, MarketAndTravelTypeDecideWhichColumnsShow)
{
    using A = CPriceComparisonAnswer;
    // A width of 0 means the column does not show. For French, offer type (30) and check text
    // (300) give way to the promotion (80), while 654 and 652 differ in room and remarks.
    const struct
    {
        int port;
        bool fr;
        int room;
        int remarks;
        int offerType;
        int checkText;
        int promotion;
    } cases[] = {
        {654, false, 50, 40, 30, 300, 0},
        {654, true, 50, 40, 0, 0, 80},  // the promotion instead of offer type and check text
        {652, false, 70, 100, 30, 300, 0},
        {652, true, 70, 100, 0, 0, 80},
    };
    for (const auto& c : cases) {
        const auto columns = CPriceComparisonColumns::For(c.port, c.fr, L"EUR");
        const std::string where = std::to_string(c.port) + (c.fr ? " FR" : " DE");
        EXPECT_EQ(columns[A::kColRoom].width, c.room) << where;
        EXPECT_EQ(columns[A::kColRemarks].width, c.remarks) << where;
        EXPECT_EQ(columns[A::kColOfferType].width, c.offerType) << where;
        EXPECT_EQ(columns[A::kColCheckText].width, c.checkText) << where;
        EXPECT_EQ(columns[A::kColPromotion].width, c.promotion) << where;
        EXPECT_EQ(columns[A::kColTotal].width, 80) << where;
    }
}

TEST_F(PriceComparisonColumnsTest, EveryColumnHasItsCaptionAndThePriceNamesTheCurrency)
{
    const auto columns = CPriceComparisonColumns::For(654, false, L"CHF");
    for (const SPriceComparisonColumn& column : columns)
        EXPECT_FALSE(column.caption.IsEmpty());
    // The currency passed to For becomes part of the price caption: CHF gives "CHF pro P.".
    EXPECT_STREQ(columns[CPriceComparisonAnswer::kColPrice].caption.GetString(), L"CHF pro P.");
}

}  // namespace
