// The vacancy list document: newest first, at most six rows, and what its views are told.
#include "offers/VakanzData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Keeps each hint with its index in arrival order, so a test can compare the whole sequence of
// notifications and not just their number.
class CRecordingView : public IVakanzView
{
public:
    void OnVakanzUpdate(const CVakanzData&) override { }
    void OnVakanzHint(const CVakanzData&, EVakanzHint hint, int index) override { hints.emplace_back(hint, index); }
    void InitColumns() override { }
    std::vector<std::pair<EVakanzHint, int>> hints;
};

// Only the hotel name is set, as a label to find the row by. Offers made this way carry no booking
// id of their own, and each one added becomes a separate row.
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
    // Attaching a view to the still empty list already sends Rebuild, so it leads the sequence.
    std::vector<std::pair<EVakanzHint, int>> expected{{EVakanzHint::Rebuild, 0}};
    for (int i = 0; i < 7; ++i)
        expected.emplace_back(EVakanzHint::RowAdded, 0);
    // The seventh offer is announced first and the dropped row after it, so a view that mirrors
    // the hints holds seven rows for a moment.
    expected.emplace_back(EVakanzHint::OldestRemoved, 0);
    EXPECT_EQ(view.hints, expected);
}

TEST(VakanzData, RowsAreCopiesMarkedAvailable)
{
    CVakanzData data;
    COfferRecord offer = Offer(L"Hotel Łódź");
    // Set to 0 on purpose: the row must show 1, whatever the caller's record says.
    offer.vakanz = 0;
    data.AddOffer(offer, 0);
    // Changing the caller's record after the call shows that the row does not refer to it.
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
    // Newest first makes the rows C, B, A, so index 2 is A. The pointer is kept to check later
    // that removing another row does not move this one in memory.
    const CVakanzDataRow* oldest = data.GetRow(2);
    CRecordingView view;
    data.AddView(&view);
    data.AddView(&view);
    // Drops what attaching sent, so that only the removals below are compared.
    view.hints.clear();

    // Three rows have the indexes 0 to 2; -1 and 3 lie just outside, and 6 is beyond even a full
    // list.
    for (int index : {-1, 3, 6})
        data.RemoveRow(index);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_EQ(data.GetRow(-1), nullptr);
    EXPECT_EQ(data.GetRow(3), nullptr);

    // Takes out B. A slides from index 2 to index 1, yet its address must stay the same.
    data.RemoveRow(1);
    EXPECT_EQ(data.GetRowCount(), 2);
    EXPECT_EQ(data.GetRow(1), oldest) << "the other rows stay where they were";
    EXPECT_EQ(oldest->offer.hotelname, CString(L"A"));
    // Clearing two rows sends one AllRemoved and no RowRemoved per row. The pointer to A is not
    // read after this.
    data.RemoveAllRows();
    EXPECT_EQ(data.GetRowCount(), 0);
    EXPECT_EQ(view.hints,
        (std::vector<std::pair<EVakanzHint, int>>{{EVakanzHint::RowRemoved, 1}, {EVakanzHint::AllRemoved, 0}}))
        << "a view attached twice is told once";

    // One removal is enough, although the view was attached twice.
    data.RemoveView(&view);
    data.AddOffer(Offer(L"D"), 0);
    EXPECT_EQ(view.hints.size(), 2U) << "a removed view hears nothing";
}

// An offer checked again keeps one row: its vacancy page opened a second time moves the row to
// the head with the latest check; an offer that differs in booking id, operator or travel type
// is another row. The offers are the test server's for a Palma hotel.
TEST(VakanzData, AnOfferCheckedAgainKeepsOneRow)
{
    struct SCase
    {
        const char* what;
        const wchar_t* offerId;
        const wchar_t* vera;
        int port;
        int rows;        // after the second check
        int removedRow;  // the earlier row taken out first, or -1
    };
    // Each of the first four cases is held against a stored row with 40800201, FQS and 652, and
    // the middle three differ from it in exactly one value. In the last case both booking ids are
    // empty: two empty ids do not count as the same offer.
    const SCase cases[] = {
        {"the same offer", L"40800201", L"FQS", 652, 3, 1},
        {"another booking id", L"40800202", L"FQS", 652, 4, -1},
        {"another operator", L"40800201", L"JOJS6", 652, 4, -1},
        {"another travel type", L"40800201", L"FQS", 654, 4, -1},
        {"no booking id", L"", L"FQS", 652, 4, -1},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const auto offer = [](const wchar_t* id, const wchar_t* vera, int port, const wchar_t* total) {
            COfferRecord record;
            record.OfferID = id;
            record.vera = vera;
            record.port = port;
            record.hotelname = total;
            return record;
        };
        CVakanzData data;
        data.AddOffer(offer(L"40800117", L"TA", 652, L"first"), 0);
        // The stored row's id is empty too when the case has none, so that all its key values
        // equal those of the second check.
        data.AddOffer(offer(testCase.offerId[0] != 0 ? L"40800201" : L"", L"FQS", 652, L"checked"), 0);
        data.AddOffer(offer(L"40800305", L"XB", 652, L"between"), 0);
        CRecordingView view;
        data.AddView(&view);
        view.hints.clear();

        // The rows are now between, checked, first. For the same offer, index 1 goes and the new
        // row enters at 0, which leaves again, between, first: three rows. Otherwise nothing goes
        // and there are four.
        data.AddOffer(offer(testCase.offerId, testCase.vera, testCase.port, L"again"), 0);
        ASSERT_EQ(data.GetRowCount(), testCase.rows);
        EXPECT_EQ(data.GetRow(0)->offer.hotelname, CString(L"again")) << "the latest check at the head";
        EXPECT_EQ(data.GetRow(1)->offer.hotelname, CString(L"between"));
        std::vector<std::pair<EVakanzHint, int>> expected;
        // The removal is told before the addition, so its index counts in the list as it was
        // before the new row came in.
        if (testCase.removedRow >= 0)
            expected.emplace_back(EVakanzHint::RowRemoved, testCase.removedRow);
        expected.emplace_back(EVakanzHint::RowAdded, 0);
        EXPECT_EQ(view.hints, expected);
    }
}

// A full list with the offer checked again keeps all six: its own row goes, no other one.
TEST(VakanzData, AnOfferCheckedAgainInAFullListPushesNothingOut)
{
    CVakanzData data;
    for (int position = 1; position <= CVakanzData::kMaxRows; ++position) {
        COfferRecord record;
        record.OfferID.Format(L"4080020%d", position);
        record.vera = L"FQS";
        data.AddOffer(record, 0);
    }
    COfferRecord again;
    again.OfferID = L"40800204";
    again.vera = L"FQS";
    data.AddOffer(again, 0);
    ASSERT_EQ(data.GetRowCount(), CVakanzData::kMaxRows);
    // Before the second check the ids end in 6, 5, 4, 3, 2, 1. Row 4 leaves index 2 and returns at
    // the head. Cutting the list to size before taking out the old row would have lost 40800201.
    const wchar_t* expected[] = {L"40800204", L"40800206", L"40800205", L"40800203", L"40800202", L"40800201"};
    for (int index = 0; index < CVakanzData::kMaxRows; ++index)
        EXPECT_EQ(data.GetRow(index)->offer.OfferID, CString(expected[index])) << "row " << index;
}

}  // namespace
