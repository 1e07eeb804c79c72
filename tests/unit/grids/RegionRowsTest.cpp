// The regions grid's rows in a grid model: the cells a region record becomes, with the region's
// name from the region table, the names of a fill and the row of a wanted region.

#include "grids/RegionRows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grids/RegionColumns.h"
#include "grids/RegionRowLookups.h"
#include "platform/GridModel.h"
#include "search/RegionTable.h"

using namespace RegionCol;

namespace {

struct RegionLine
{
    std::wstring ref;
    int regionId;
    std::wstring top;
    std::wstring destination;
    std::wstring hotels;
    std::wstring wish;
    std::wstring price;
    std::wstring airport;
    std::wstring marker;
};

// Builds a regions answer of a count line, four header lines and twelve lines per record. Each
// line brings the break before it, so the text ends without one.
CString RegionsAnswerText(const std::vector<RegionLine>& rows)
{
    std::wstring text = std::to_wstring(rows.size()) + L"\nh1\nh2\nh3\nh4";
    for (const RegionLine& r : rows) {
        for (const std::wstring& line : {r.ref, std::to_wstring(r.regionId), r.top, r.destination, std::wstring(),
                 std::wstring(), r.hotels, r.wish, std::wstring(), r.price, r.airport, r.marker})
            text += L"\n" + line;
    }
    return CString(text);
}

// Prices whose texts sort otherwise than their numbers; only "1" exactly marks a row.
const std::vector<RegionLine> kFourRegions = {
    {L"11", 0, L"100", L"Spanien", L"12", L"80", L"999", L"PMI", L"0"},
    {L"22", 1, L"200", L"Griechenland", L"40", L"95", L"85", L"HER", L"1"},
    {L"33", 2, L"300", L"Tuerkei", L"7", L"60", L"1200", L"AYT", L" 1"},
    {L"44", 1, L"200", L"Griechenland", L"3", L"50", L"70", L"CHQ", L"0"},
};

// Stands in for the lookups with answers that are easy to recognise in a cell. One airport is
// known, and for any other code name is left untouched.
class FakeLookups : public IRegionRowLookups
{
public:
    bool AirportName(const CString& code, CString& name) const override
    {
        if (code != L"PMI")
            return false;
        name = L"Palma";
        return true;
    }
    bool ConvertsPrices() const override { return priceFactor; }
    // Puts a "2" in front, so 85 becomes 285. The result is no real conversion but shows which
    // cells went through here.
    CString ConvertedPrice(const CString& price) const override { return L"2" + price; }

    bool priceFactor = false;
};

class RegionRowsTest : public ::testing::Test
{
protected:
    // The region table is global, so each test loads it anew and TearDown frees it. Region 0 is
    // not the first name in the loaded list, so an id used directly as a position would give a
    // wrong name.
    void SetUp() override
    {
        // Column 0 (every code but 652, 653, 655, 657): region 0 is "Mallorca", 1 "Kreta",
        // 2 "Zypern".
        ASSERT_TRUE(
            CRegionTable::Global().Load(L"3|1|0|2\n3|Kreta|Mallorca|Zypern\n1|0\n1|a\n1|0\n1|b\n1|0\n1|c\n1|0\n1|d"));
        m_model.SetColCount(kLastCol);
    }
    void TearDown() override { CRegionTable::Global().Free(); }

    SRegionFill Fill(int regionToSelect = -1)
    {
        // Text and answer are members, so they outlive this call and the tests can look at the
        // model while both still exist.
        m_text = RegionsAnswerText(kFourRegions);
        m_answer = ParseRegionsAnswer(m_text, false, 500);
        // The model gets one row per record before the fill, which is handed the records but no
        // row count.
        m_model.SetRowCount(static_cast<int>(m_answer.records.size()));
        SRegionFillSettings settings;
        // This code is not among those with a column of their own, so the names come from column 0
        // of the table loaded in SetUp.
        settings.travelTypeCode = L"654";
        settings.priceSuffix = L",-";
        settings.regionToSelect = regionToSelect;
        return CRegionRows(m_model, m_lookups).Fill(m_answer.records, settings);
    }

    std::vector<std::wstring> Column(int col) const
    {
        std::vector<std::wstring> values;
        // Grid rows count from 1, so record i stands in row i + 1. That also leaves 0 free to mean
        // "no row" in rowToSelect.
        for (int row = 1; row <= m_model.GetRowCount(); ++row)
            values.push_back(m_model.GetValue(row, col).Std());
        return values;
    }

    FakeLookups m_lookups;
    CGridModel m_model;
    CString m_text;
    SRegionsAnswer m_answer;
};

TEST_F(RegionRowsTest, ARecordBecomesTheCellsOfItsRowNamedByTheRegionTable)
{
    const SRegionFill fill = Fill();
    ASSERT_EQ(4, m_model.GetRowCount());
    const struct
    {
        int col;
        std::vector<std::wstring> texts;
    } cases[] = {
        {ColRegionId, {L"0", L"1", L"2", L"1"}},
        {ColRegion, {L"Mallorca", L"Kreta", L"Zypern", L"Kreta"}},
        {ColDestination, {L"Spanien", L"Griechenland", L"Tuerkei", L"Griechenland"}},
        {ColAirport, {L"PMI", L"HER", L"AYT", L"CHQ"}},
        {ColPrice, {L"999,-", L"85,-", L"1200,-", L"70,-"}},
        {ColPlainPrice, {L"999", L"85", L"1200", L"70"}},
        {ColHotels, {L"12", L"40", L"7", L"3"}},
        {ColWish, {L"80", L"95", L"60", L"50"}},
        {ColCountryRef, {L"11", L"22", L"33", L"44"}},
        {ColTopRegion, {L"100", L"200", L"300", L"200"}},
        {ColNumber, {L"1", L"2", L"3", L"4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, Column(c.col)) << "column " << c.col;
    // Kreta stands in rows 2 and 4 but is listed once. The names keep the order in which they
    // first appear; sorted, Kreta would come before Mallorca.
    EXPECT_EQ((std::vector<CString>{L"Mallorca", L"Kreta", L"Zypern"}), fill.names) << "each once";
    // Fill() asks for region -1, which no record has.
    EXPECT_EQ(0, fill.rowToSelect);
    EXPECT_EQ(L"Palma", m_model.Cell(1, ColAirport).tooltip);
    EXPECT_EQ(L"", m_model.Cell(2, ColAirport).tooltip);
    EXPECT_EQ(CRegionRows::kWhite, m_model.Cell(1, ColRegion).interior);
    EXPECT_EQ(CRegionRows::kMarkedRow, m_model.Cell(2, ColRegion).interior);
    // The colour of a marked row reaches to the last column.
    EXPECT_EQ(CRegionRows::kMarkedRow, m_model.Cell(2, kLastCol).interior);
    EXPECT_EQ(CRegionRows::kWhite, m_model.Cell(3, ColRegion).interior) << "\" 1\" marks nothing";
    EXPECT_EQ(EGridAlign::Right, m_model.Cell(1, ColPrice).align);
    EXPECT_EQ(EGridAlign::Right, m_model.Cell(4, ColPlainPrice).align);
}

TEST_F(RegionRowsTest, TheWantedRegionIsItsFirstRowAndPricesAreTheAgencys)
{
    // Region 1 stands in rows 2 and 4, and the upper one is chosen.
    EXPECT_EQ(2, Fill(1).rowToSelect);
    EXPECT_EQ(0, Fill(7).rowToSelect) << "no such region";
    m_lookups.priceFactor = true;
    // Fills the same model again, so the new prices must replace the old ones. The converted price
    // goes into both columns, and the suffix into ColPrice alone.
    Fill();
    EXPECT_EQ((std::vector<std::wstring>{L"2999,-", L"285,-", L"21200,-", L"270,-"}), Column(ColPrice));
    EXPECT_EQ((std::vector<std::wstring>{L"2999", L"285", L"21200", L"270"}), Column(ColPlainPrice));
}

}  // namespace
