#pragma once

// The rows of the regions grid in its grid model: a region record of the regions answer becomes
// a row of cells (RegionCol::) with the region's name from the region table. Headless: what it
// looks up of the session comes through IRegionRowLookups.

#include <vector>

#include "grids/RegionsAnswer.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridModel;
class IRegionRowLookups;

// What a fill of the rows depends on besides the records.
struct SRegionFillSettings
{
    CString travelTypeCode;  // names the regions
    CString pricePrefix;     // the currency around a price
    CString priceSuffix;
    int regionToSelect = -1;  // a region id whose row is wanted, -1 for none
};

// What a fill found.
struct SRegionFill
{
    std::vector<CString> names;  // the region names, each once, in the order of the rows
    int rowToSelect = 0;         // the first row of the wanted region, 0 for none
};

class CRegionRows
{
public:
    static constexpr COLORREF kMarkedRow = 0xE0E0FF;
    static constexpr COLORREF kWhite = 0xFFFFFF;

    CRegionRows(CGridModel& model, const IRegionRowLookups& lookups);

    // Writes rows 1..n of a model of n rows from the records.
    SRegionFill Fill(const std::vector<SRegionRecord>& records, const SRegionFillSettings& settings);

private:
    CGridModel& m_model;
    const IRegionRowLookups& m_lookups;
};
