// The hotels grid's rows in a grid model: the cells a hotel or an object record becomes, the
// distances of an external search, and what a row gives the information pages, the GIATA
// services and the search bar.

#include "grids/HotelRows.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/HotelColumns.h"
#include "grids/HotelRowLookups.h"
#include "platform/GridModel.h"

namespace {

// The lines of a hotel record that differ between the test hotels; HotelsAnswerText fills in the
// remaining lines with fixed texts.
struct HotelLine
{
    std::wstring name;
    int iff;
    std::wstring place;
    std::wstring iata;
    std::wstring wish;
    // Bit mask written as a decimal number: 5 sets the first and third feature, 8 the fourth.
    std::wstring features;
    std::wstring days;
    std::wstring price;
    std::wstring stars;  // "own;min;max;rating"
    std::wstring mark;
    std::wstring operators;
    std::wstring topOffer;
};

// Builds a server answer as text: the number of places, one "name:iff" line for each, the number
// of records, then the records. A record takes 17 lines, or 21 for objects, and the parser depends
// on their order, so a new line must go in at its exact position.
CString HotelsAnswerText(const std::vector<HotelLine>& rows, bool objects = false)
{
    std::wstring text = L"2\nPlaya de Palma:501\nCala d'Or:502\n" + std::to_wstring(rows.size());
    for (const HotelLine& h : rows) {
        for (const std::wstring& line : {h.name, std::to_wstring(h.iff), std::wstring(L"u2"), std::wstring(L"u3"),
                 std::wstring(L"u4"), h.place, std::wstring(L"u6"), std::wstring(L"77"), h.iata, h.wish, h.features,
                 h.days, h.price, h.stars, h.mark, h.operators, h.topOffer})
            text += L"\n" + line;
        // The four extra lines of an object are numbered 17 to 20: a filler, the operator, the
        // object's code and the feature bits.
        if (objects)
            text += L"\nu17\nOBJ;3\nAP/1;x\n5";
    }
    return CString(text + L"\n");
}

// Three hotels: a name with a double quote and one with ';', the second row marked.
const std::vector<HotelLine> kThreeHotels = {
    {L"Hotel &quot;Sol&quot;", 1001, L"Playa de Palma", L"PMI", L"80", L"5", L"7", L"999", L"3;4;4;1_10_85_2", L"0",
        L"ABC;XYZ;DEF", L"XYZ;0;-;0"},
    {L"Casa; Mar", 1002, L"Cala d'Or", L"PMI", L"95", L"0", L"14", L"85", L"3.5;3;4;", L"1", L"ABC", L"ABC;0;-;0"},
    {L"Villa Luna", 1003, L"Playa de Palma", L"AYT", L"60", L"8", L"7", L"1200", L"5;5;5;0_0__0", L"01", L"",
        L"DEF;0;-;0"},
};

// Stands in for the data that rows look up outside the model. Tests change its fields between
// fills, and m_rows sees the change because it works on this same object.
class FakeLookups : public IHotelRowLookups
{
public:
    // PMI is the one known code, so a row with AYT shows what happens without a name: its tooltip
    // stays empty.
    CString AirportName(const CString& code) const override { return code == L"PMI" ? L"Palma" : L""; }
    bool ConvertsPrices() const override { return priceFactor; }
    // Puts a 2 in front of the digits, 999 becoming 2999, which makes a converted price easy to
    // recognise.
    CString ConvertedPrice(const CString& price) const override { return L"2" + price; }
    int ImageClipId(const CString& key) const override
    {
        const auto found = clips.find(key.Std());
        return found != clips.end() ? found->second : 0;
    }

    bool priceFactor = false;
    std::map<std::wstring, int> clips;
};

class HotelRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        m_model.SetColCount(HotelCol::Count - 1);
    }

    // Fills the model as the grid does, with the distances of `distances` by key.
    void Fill(const std::vector<HotelLine>& hotels, bool objects = false,
        const std::map<std::wstring, std::wstring>& distances = {})
    {
        // Going through the real parser ties the cells to the text format: a record line read from
        // the wrong position shows up as a wrong cell.
        m_answer = ParseHotelsAnswer(HotelsAnswerText(hotels, objects), objects, true, 200);
        const int rows = static_cast<int>(m_answer.records.size());
        m_model.SetRowCount(rows);
        SHotelFillSettings settings;
        settings.objects = objects;
        settings.country = L"de";
        settings.pricePrefix = L"";
        settings.priceSuffix = L",-";
        // No code counts as an own operator, which is why the operator counts expected below begin
        // with 0.
        const COwnOperatorCodes own([](const wchar_t*) { return false; });
        SHotelCellTexts texts;
        // Some tests fill twice, and the keys of the earlier fill must not mix with the new ones.
        m_askedKeys.clear();
        const CHotelRows::DistanceOf distanceOf = [&](const CString& key) {
            m_askedKeys.push_back(key.Std());
            const auto found = distances.find(key.Std());
            return found != distances.end() ? CString(found->second.c_str()) : CString();
        };
        // Row 0 is the header, so grid rows start at 1 while the records start at 0.
        for (int row = 1; row <= rows; ++row)
            m_rows.FillRow(row, m_answer.records[static_cast<std::size_t>(row - 1)], settings, own, texts, distanceOf);
    }

    std::vector<std::wstring> Column(int col) const
    {
        std::vector<std::wstring> values;
        for (int row = 1; row <= m_model.GetRowCount(); ++row)
            values.push_back(m_model.GetValue(row, col).Std());
        return values;
    }

    FakeLookups m_lookups;
    CGridModel m_model;
    CHotelRows m_rows{m_model, m_lookups};
    SHotelsAnswer m_answer;
    std::vector<std::wstring> m_askedKeys;
};

TEST_F(HotelRowsTest, AHotelRecordBecomesTheCellsOfItsRow)
{
    Fill(kThreeHotels);
    ASSERT_EQ(3, m_model.GetRowCount());
    const struct
    {
        int col;
        std::vector<std::wstring> texts;
    } cases[] = {
        {HotelCol::Key, {L"1001", L"1002", L"1003"}},
        {HotelCol::Name, {L"Hotel \"Sol\"", L"Casa; Mar", L"Villa Luna"}},
        {HotelCol::OperatorCount, {L"0 / 3", L"0 / 1", L"0 / 1"}},
        {HotelCol::Stars, {L"4", L"3.5", L"5"}},
        {HotelCol::StarsKey, {L"4", L"35", L"5"}},
        {HotelCol::StarsMinMaxOwn, {L"4;4;3", L"3;4;3.5", L"5;5;5"}},
        {HotelCol::Rating, {L"85", L"100", L"100"}},
        {HotelCol::Price, {L"999,-", L"85,-", L"1200,-"}},
        {HotelCol::PriceKey, {L"999", L"85", L"1200"}},
        {HotelCol::TopOfferOperator, {L"XYZ", L"ABC", L"DEF"}},
        {HotelCol::Number, {L"1", L"2", L"3"}},
        {HotelCol::Percent, {L"80", L"95", L"60"}},
        {HotelCol::RegionRef, {L"77", L"77", L"77"}},
        {HotelCol::Airport, {L"PMI", L"PMI", L"AYT"}},
        {HotelCol::Place, {L"Playa de Palma", L"Cala d'Or", L"Playa de Palma"}},
        {HotelCol::Days, {L"7", L"14", L"7"}},
        {HotelCol::Distance, {L"", L"", L""}},
        // Feature bits 5 mark columns 13 and 15 only.
        {HotelCol::Feature1, {L"+", L"", L""}},
        {HotelCol::Feature2, {L"", L"", L""}},
        {HotelCol::Feature3, {L"+", L"", L""}},
        {HotelCol::Feature4, {L"", L"", L"+"}},
    };
    // In the first row min and max agree on 4, which is shown instead of the own value 3; in the
    // second they differ (3 and 4), and the own 3.5 is shown. The combined cell reorders the
    // values to min;max;own. The rating 85 is the third part of 1_10_85_2, and 100 appears where
    // that part is missing. An empty operator list, as in the third row, still counts as one.
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, Column(c.col)) << "column " << c.col;
    // The hotel's iff is put in front of the rating text of the record.
    EXPECT_EQ(L"1001_1_10_85_2", m_model.GetValue(1, HotelCol::RatingDetails));
    EXPECT_EQ(L"XYZ ", m_model.GetValue(1, HotelCol::TopOffer).Left(4));
    EXPECT_EQ(L"Palma", m_model.Cell(1, HotelCol::Airport).tooltip);
    EXPECT_EQ(L"", m_model.Cell(3, HotelCol::Airport).tooltip);
    // Only "1" exactly marks a row; the information cells stay grey.
    EXPECT_EQ(CHotelRows::kWhite, m_model.Cell(1, HotelCol::Name).interior);
    EXPECT_EQ(CHotelRows::kMarkedRow, m_model.Cell(2, HotelCol::Name).interior);
    EXPECT_EQ(CHotelRows::kWhite, m_model.Cell(3, HotelCol::Name).interior);
    // Row 2 is the marked one, so this shows that the grey of these columns wins over the colour
    // of the mark.
    for (int col : {HotelCol::OperatorCount, HotelCol::Airport, HotelCol::Stars})
        EXPECT_EQ(CHotelRows::kInfoCell, m_model.Cell(2, col).interior) << col;
    EXPECT_EQ(EGridAlign::Centre, m_model.Cell(1, HotelCol::Feature1).align);
    EXPECT_EQ(EGridAlign::Right, m_model.Cell(1, HotelCol::Price).align);

    // With conversion on, both the shown price and its bare key must hold the converted amount; a
    // key left at 999 would no longer match the price beside it.
    m_lookups.priceFactor = true;
    Fill(kThreeHotels);
    EXPECT_EQ((std::vector<std::wstring>{L"2999,-", L"285,-", L"21200,-"}), Column(HotelCol::Price));
    EXPECT_EQ((std::vector<std::wstring>{L"2999", L"285", L"21200"}), Column(HotelCol::PriceKey));
}

TEST_F(HotelRowsTest, ObjectsAreKeyedByOperatorAndCodeAndHaveNoRatingNumber)
{
    // The key joins the iff, the operator from "OBJ;3" and the code from "AP/1;x", each cut at its
    // semicolon.
    Fill({kThreeHotels[0], kThreeHotels[1]}, true);
    ASSERT_EQ(2, m_model.GetRowCount());
    EXPECT_EQ(L"1002;OBJ;AP/1", m_model.GetValue(2, HotelCol::Key));
    EXPECT_EQ(L"AP/1", m_model.GetValue(2, HotelCol::TopOffer));
    // This hotel's own feature field is 0, so the plus sign can come only from the 5 in the
    // object's last line.
    EXPECT_EQ(L"+", m_model.GetValue(2, HotelCol::Feature1)) << "bits of line 20";
    EXPECT_EQ(L"", m_model.GetValue(2, HotelCol::Feature2));
    // For objects -1 takes the place of the iff in front of the rating text.
    EXPECT_EQ(L"-1_1_10_85_2", m_model.GetValue(1, HotelCol::RatingDetails));
}

TEST_F(HotelRowsTest, EachRowAsksForTheDistanceOfItsKey)
{
    Fill(kThreeHotels, false, {{L"1002", L"1,5 km"}});
    // One question per row, in row order; a key without a known distance leaves the cell empty.
    EXPECT_EQ((std::vector<std::wstring>{L"1001", L"1002", L"1003"}), m_askedKeys);
    EXPECT_EQ((std::vector<std::wstring>{L"", L"1,5 km", L""}), Column(HotelCol::Distance));
}

TEST_F(HotelRowsTest, ARowGivesThePagesParametersOfItsTravelType)
{
    Fill(kThreeHotels);
    // Travel type 653 gives type=hotel, 654 and 650 give type=package, and 652 leaves the type
    // out. The iff and the region come from the row in each case.
    const struct
    {
        const wchar_t* travelType;
        const wchar_t* params;
    } cases[] = {
        {L"653", L"&type=hotel&iff=1002&region=77"},
        {L"654", L"&type=package&iff=1002&region=77"},
        {L"650", L"&type=package&iff=1002&region=77"},
        {L"652", L"&iff=1002&region=77"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.params, m_rows.RowInfoParams(2, c.travelType)) << c.travelType;

    // The image clip is found by the row's key, so just the first hotel has one.
    m_lookups.clips = {{L"1001", 4711}};
    // KAT is the shown star value 4, not the hotel's own 3, and startva is the operator of the top
    // offer, not the first one in the operator list, which would be ABC.
    EXPECT_EQ(std::wstring(L"&IFF=1001&Laender_Ref_ID=77&KAT=4&ZF=PMI&GImageClipID=4711&RequestArt=hotel&startva=XYZ"),
        m_rows.HotelPageParams(1, false, false).Std());
    EXPECT_EQ(-1, m_rows.HotelDetailParams(1, false, false).Find(L"showHotelbewertung"));
    // The rating parameter needs both the last argument and a real rating: the first row has 85,
    // while the 100 of the second marks a hotel without one.
    EXPECT_NE(-1, m_rows.HotelDetailParams(1, false, true).Find(L"&showHotelbewertung=1")) << "rated 85";
    EXPECT_EQ(-1, m_rows.HotelDetailParams(2, false, true).Find(L"showHotelbewertung")) << "100: no rating";

    CString giata;
    // With 0 as the id the clip of the row is looked up, giving 4711; the 9 passed for the second
    // row is used directly.
    m_rows.AppendGiataParams(1, giata, 0);
    EXPECT_EQ(L"&iff=1001&GiataID=4711&va=XYZ", giata);
    // The parameters are appended to the text, so it has to be emptied before the next row.
    giata.Empty();
    m_rows.AppendGiataParams(2, giata, 9);
    EXPECT_EQ(L"&iff=1002&GiataID=9&va=ABC", giata);

    const SHotelChoice choice = m_rows.ChoiceOf(2, L"654");
    EXPECT_EQ(L"1002", choice.key);
    EXPECT_EQ(L"Casa; Mar", choice.caption);
    EXPECT_EQ(L"77", choice.countryRef);
    EXPECT_EQ(L"PMI", choice.airport);
}

TEST_F(HotelRowsTest, AnObjectRowGivesItsCodeToThePages)
{
    Fill({kThreeHotels[0], kThreeHotels[1]}, true);
    // The slash in the code AP/1 is replaced by an underscore in the page parameters, whereas the
    // row's key keeps it.
    EXPECT_EQ(L"&typ=holidayhome&accommodation=AP_1&tourOperator=OBJ&region=77", m_rows.RowInfoParams(2, L"655"));
    // The object flag switches to a different set of parameters: code and operator identify the
    // object, and the iff is not sent.
    EXPECT_EQ(std::wstring(L"&engine=fewo&CRS_CODE=AP_1&Laender_Ref_ID=77&VA=OBJ&RequestArt=hotel"),
        m_rows.HotelPageParams(2, true, false).Std());
    EXPECT_EQ(L"1002", m_rows.ChoiceOf(2, L"655").key) << "the hotel's part of the key";
    // Travel type 657 needs the whole key with operator and code, where 655 above takes just the
    // part before the first semicolon.
    EXPECT_EQ(L"1002;OBJ;AP/1", m_rows.ChoiceOf(2, L"657").key);
}

}  // namespace
