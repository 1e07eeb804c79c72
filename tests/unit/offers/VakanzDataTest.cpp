// The vacancy list document: newest first, at most six rows, and what its views are told.
#include "offers/VakanzData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class CRecordingView : public IVakanzView
{
public:
    void OnVakanzUpdate(const CVakanzData&) override { }
    void OnVakanzHint(const CVakanzData&, EVakanzHint hint, int index) override { hints.emplace_back(hint, index); }
    void InitColumns() override { }
    std::vector<std::pair<EVakanzHint, int>> hints;
};

COfferRecord Offer(const wchar_t* hotel)
{
    COfferRecord offer;
    offer.hotelname = hotel;
    return offer;
}

TEST(VakanzData, SeventhOfferPushesOutTheOldest)
{
    CVakanzData data;
    CRecordingView view;
    data.AddView(&view);
    const wchar_t* hotels[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G"};
    for (const wchar_t* hotel : hotels)
        data.AddOffer(Offer(hotel), 3);

    ASSERT_EQ(data.GetRowCount(), CVakanzData::kMaxRows);
    EXPECT_EQ(data.GetRow(0)->offer.hotelname, CString(L"G")) << "newest first";
    EXPECT_EQ(data.GetRow(5)->offer.hotelname, CString(L"B")) << "the first one added is gone";
    EXPECT_EQ(data.GetRow(0)->trackerOrigin, 3);
    EXPECT_EQ(data.GetRow(0)->trackerScreen, 6);
    std::vector<std::pair<EVakanzHint, int>> expected{{EVakanzHint::Rebuild, 0}};
    for (int i = 0; i < 7; ++i)
        expected.emplace_back(EVakanzHint::RowAdded, 0);
    expected.emplace_back(EVakanzHint::OldestRemoved, 0);
    EXPECT_EQ(view.hints, expected);
}

TEST(VakanzData, RowsAreCopiesMarkedAvailable)
{
    CVakanzData data;
    COfferRecord offer = Offer(L"Hotel Łódź");
    offer.vakanz = 0;
    data.AddOffer(offer, 0);
    offer.hotelname = L"changed";
    ASSERT_NE(data.GetRow(0), nullptr);
    EXPECT_EQ(data.GetRow(0)->offer.vakanz, 1);
    EXPECT_EQ(data.GetRow(0)->offer.hotelname, CString(L"Hotel Łódź"));
    EXPECT_GT(data.GetRow(0)->created, 0);
}

TEST(VakanzData, RemovingRowsOutsideTheListChangesNothing)
{
    CVakanzData data;
    for (const wchar_t* hotel : {L"A", L"B", L"C"})
        data.AddOffer(Offer(hotel), 0);
    const SVakanzDataRow* oldest = data.GetRow(2);
    CRecordingView view;
    data.AddView(&view);
    data.AddView(&view);
    view.hints.clear();

    for (int index : {-1, 3, 6})
        data.RemoveRow(index);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_EQ(data.GetRow(-1), nullptr);
    EXPECT_EQ(data.GetRow(3), nullptr);

    data.RemoveRow(1);
    EXPECT_EQ(data.GetRowCount(), 2);
    EXPECT_EQ(data.GetRow(1), oldest) << "the other rows stay where they were";
    EXPECT_EQ(oldest->offer.hotelname, CString(L"A"));
    data.RemoveAllRows();
    EXPECT_EQ(data.GetRowCount(), 0);
    EXPECT_EQ(view.hints,
        (std::vector<std::pair<EVakanzHint, int>>{{EVakanzHint::RowRemoved, 1}, {EVakanzHint::AllRemoved, 0}}))
        << "a view attached twice is told once";

    data.RemoveView(&view);
    data.AddOffer(Offer(L"D"), 0);
    EXPECT_EQ(view.hints.size(), 2U) << "a removed view hears nothing";
}

}  // namespace
