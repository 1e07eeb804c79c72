#pragma once

// The choice list of the regions grid's region drop-down.

#include <vector>

#include "platform/CString.h"

// Sorts region names by UTF-16 code unit after folding Ä Ö Ü ä ö ü to A O U a o u (ß stays);
// names equal after folding keep their order.
void SortRegionNames(std::vector<CString>& names);
// "<all regions>" text, then each name, separated by line feeds.
CString BuildRegionChoiceList(const CString& allRegionsText, const std::vector<CString>& sortedNames);
