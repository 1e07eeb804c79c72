#pragma once

// The reference data that arrives with the login (or from its cache files): tour operators,
// airports, colours, trip-page lists, travel-type texts, hotel suggestions, IRIS table.

#include <map>
#include <vector>

#include "application/AppRecords.h"
#include "net/IrisFlagTable.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/Airports.h"
#include "search/Paginar2Lists.h"
#include "search/TravelTypTooltips.h"
#include "search/VAModel.h"

struct SReferenceData
{
    CVAModel m_vaModel;
    CAirports m_airports;
    CTravelTypTooltips m_travelTypeTooltips;
    CPaginar2Lists m_paginar2Lists;
    CIrisFlagTable m_irisFlags;
    std::map<UINT, COLORREF> m_hotelColors;
    COLORREF m_markColors[4] = {RGB(255, 255, 255), RGB(204, 255, 153), RGB(222, 248, 255), RGB(0, 255, 255)};
    std::vector<SVaColor> m_vaColors;
    std::vector<SHotelVorschlag> m_hotelSuggestions;
    std::vector<KL_VERANSTALTER> m_veranstalter;
    std::vector<SToepfe> m_toepfe;
    CString m_strGiataImageClips;
    CString m_strBauesp;
};
