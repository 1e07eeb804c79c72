#pragma once

// The extended hotel search by guest ratings: its fifteen rating areas with their criteria, and
// the filter text the search sends as "&hbfilter=":
//
//   "1_" <recommendation: 0, 800, 900, 1000> "_" <slider 0..60>
//   fifteen times "_40|<mask>" (area on) or "_0|0" (area off), in the order of the areas
//   "_va:<target group 0..4>" (nothing without a target group) "_ar:0"
//
// The text is empty when nothing is chosen: no recommendation, slider at 0, every area off and
// the target group "all" (or none).

#include <array>
#include <span>
#include <vector>

#include "platform/CString.h"
#include "search/ErwHotelSucheData.h"
#include "platform/WinTypes.h"

struct SRatingCriterion
{
    int controlId;  // check box of the dialog
    UINT labelId;   // in the string tables
};

struct SRatingArea
{
    int toggleId;  // the area's toggle button
    UINT labelId;  // in the string tables
    int criterionCount;
    std::array<SRatingCriterion, 8> criteria;  // in bit order (bit 0 first)

    std::span<const SRatingCriterion> Criteria() const { return {criteria.data(), std::size_t(criterionCount)}; }
};

// The fifteen areas in the order of the filter text.
std::span<const SRatingArea> RatingAreas();
const SRatingArea* FindRatingArea(int toggleId);

// The fifteen areas as the record keeps them: all off, mask 0.
std::vector<KRITERIENGRUPPE> MakeRatingAreaGroups();

// Whether the choice narrows the search at all.
bool HasRatingChoice(const CErwHotelSucheData& choice);
// The filter text of the choice; empty when nothing is chosen. Values out of their range count
// as not chosen (recommendation, target group) or are held to it (slider 0..60); an area of the
// record is found by its toggle id, and one the record lacks counts as off.
CString BuildHotelRatingFilter(const CErwHotelSucheData& choice);
