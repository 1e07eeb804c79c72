/*
 * Turns region records into grid rows, one row per record in the order given, and gathers what the
 * caller needs afterwards. Each row combines the record's own texts with a region name from the
 * global region table and an airport name and price conversion from the lookups. The returned fill
 * carries the distinct region names and the row to select.
 */
#include "grids/RegionRows.h"

#include <algorithm>
#include <cwchar>

#include "grids/RegionColumns.h"
#include "grids/RegionRowLookups.h"
#include "platform/GridModel.h"
#include "search/RegionTable.h"

using namespace RegionCol;

CRegionRows::CRegionRows(CGridModel& model, const IRegionRowLookups& lookups)
    : m_model(model)
    , m_lookups(lookups)
{ }

SRegionFill CRegionRows::Fill(const std::vector<SRegionRecord>& records, const SRegionFillSettings& settings)
{
    CGridModel& model = m_model;
    SRegionFill fill;
    int regionToSelect = settings.regionToSelect;
    const int rows = static_cast<int>(records.size());
    // Grid rows count from 1 and records from 0, so row 1 shows records[0]; row 0 is not written.
    for (int row = 1; row <= rows; ++row) {
        const SRegionRecord& record = records[static_cast<std::size_t>(row - 1)];
        CString number;
        number.Format(L"%d", row);
        model.SetValue(row, ColNumber, number);
        model.SetValue(row, ColRegionId, record.regionId);
        const int regionId = static_cast<int>(std::wcstol(CString(record.regionId).GetString(), nullptr, 10));
        // -1 means nothing to select. Clearing the local copy after a hit lets the first match
        // win: looking for 12 among ids 7, 12, 12 gives row 2.
        if (regionToSelect != -1 && regionToSelect == regionId) {
            fill.rowToSelect = row;
            regionToSelect = -1;
        }
        const CString name = CRegionTable::Global().GetRegionName(regionId, settings.travelTypeCode);
        // Several records can share a region, so a name is added once, in order of first
        // appearance.
        if (std::find(fill.names.begin(), fill.names.end(), name) == fill.names.end())
            fill.names.push_back(name);
        model.SetValue(row, ColRegion, name);
        model.SetValue(row, ColTopRegion, record.topRegion);
        model.SetValue(row, ColDestination, record.destination);
        SGridCell* airport = model.MutableCell(row, ColAirport);
        airport->value = record.airport;
        CString airportName;
        if (m_lookups.AirportName(record.airport, airportName))
            airport->tooltip = airportName;
        CString price = record.price;
        if (m_lookups.ConvertsPrices())
            price = m_lookups.ConvertedPrice(record.price);
        model.SetValue(row, ColPrice, settings.pricePrefix + price + settings.priceSuffix);
        // The converted price without prefix and suffix, so it stays usable as a number.
        model.SetValue(row, ColPlainPrice, price);
        model.SetValue(row, ColHotels, record.hotelCount);
        model.SetValue(row, ColWish, record.wishPercent);
        model.SetValue(row, ColCountryRef, record.countryRef);
        model.SetInterior(row, 1, row, kLastCol, record.marked ? kMarkedRow : kWhite);
    }
    // Columns 4 to 6; column 8 is aligned separately because column 7 between them is left alone.
    model.SetAlign(1, ColPrice, rows, ColWish, EGridAlign::Right);
    model.SetAlign(1, ColPlainPrice, rows, ColPlainPrice, EGridAlign::Right);
    return fill;
}
