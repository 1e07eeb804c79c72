/*
 * Turns the agent's hotel rating choice into one underscore-separated filter text, and supplies
 * the table of rating areas that the choice is matched against. HasRatingChoice decides first
 * whether there is anything to filter; only then does BuildHotelRatingFilter write the
 * recommendation, the slider value, one item per area and the target group. Areas are matched by
 * toggle id with the groups in the choice, so the order of those groups does not matter, while the
 * order of the table fixes the order of the items in the text.
 */
#include "search/HotelRatingFilter.h"

#include <algorithm>

#include "search/SearchStringIds.h"

namespace {

// Each row gives the area's toggle id, its heading text, the number of criteria and the criteria
// themselves. The number has to match the list by hand: it sets how many mask bits
// BuildHotelRatingFilter lets through. Moving a row moves that area's item in the filter text,
// which carries no area id, so the position alone tells the areas apart.
constexpr SRatingArea kRatingAreas[] = {
    {2406, IDS_RATING_AREA_1, 7,
        {{
            {2446, IDS_RATING_CRITERION_1_1},
            {2442, IDS_RATING_CRITERION_1_2},
            {2444, IDS_RATING_CRITERION_1_3},
            {2447, IDS_RATING_CRITERION_1_4},
            {2427, IDS_RATING_CRITERION_1_5},
            {2441, IDS_RATING_CRITERION_1_6},
            {2439, IDS_RATING_CRITERION_1_7},
        }}},
    {2407, IDS_RATING_AREA_2, 6,
        {{
            {2462, IDS_RATING_CRITERION_2_1},
            {2460, IDS_RATING_CRITERION_2_2},
            {2461, IDS_RATING_CRITERION_2_3},
            {2465, IDS_RATING_CRITERION_2_4},
            {2464, IDS_RATING_CRITERION_2_5},
            {2463, IDS_RATING_CRITERION_2_6},
        }}},
    {2408, IDS_RATING_AREA_3, 5,
        {{
            {2499, IDS_RATING_CRITERION_3_1},
            {2502, IDS_RATING_CRITERION_3_2},
            {2498, IDS_RATING_CRITERION_3_3},
            {2500, IDS_RATING_CRITERION_3_4},
            {2501, IDS_RATING_CRITERION_3_5},
        }}},
    {2409, IDS_RATING_AREA_4, 5,
        {{
            {2511, IDS_RATING_CRITERION_4_1},
            {2512, IDS_RATING_CRITERION_4_2},
            {2508, IDS_RATING_CRITERION_4_3},
            {2509, IDS_RATING_CRITERION_4_4},
            {2510, IDS_RATING_CRITERION_4_5},
        }}},
    {2410, IDS_RATING_AREA_5, 5,
        {{
            {2431, IDS_RATING_CRITERION_5_1},
            {2432, IDS_RATING_CRITERION_5_2},
            {2430, IDS_RATING_CRITERION_5_3},
            {2429, IDS_RATING_CRITERION_5_4},
            {2433, IDS_RATING_CRITERION_5_5},
        }}},
    {2411, IDS_RATING_AREA_6, 4,
        {{
            {2468, IDS_RATING_CRITERION_6_1},
            {2467, IDS_RATING_CRITERION_6_2},
            {2466, IDS_RATING_CRITERION_6_3},
            {2469, IDS_RATING_CRITERION_6_4},
        }}},
    {2412, IDS_RATING_AREA_7, 3,
        {{
            {2471, IDS_RATING_CRITERION_7_1},
            {2470, IDS_RATING_CRITERION_7_2},
            {2472, IDS_RATING_CRITERION_7_3},
        }}},
    {2413, IDS_RATING_AREA_8, 6,
        {{
            {2496, IDS_RATING_CRITERION_8_1},
            {2495, IDS_RATING_CRITERION_8_2},
            {2492, IDS_RATING_CRITERION_8_3},
            {2497, IDS_RATING_CRITERION_8_4},
            {2494, IDS_RATING_CRITERION_8_5},
            {2493, IDS_RATING_CRITERION_8_6},
        }}},
    {2414, IDS_RATING_AREA_9, 5,
        {{
            {2434, IDS_RATING_CRITERION_9_1},
            {2437, IDS_RATING_CRITERION_9_2},
            {2436, IDS_RATING_CRITERION_9_3},
            {2435, IDS_RATING_CRITERION_9_4},
            {2438, IDS_RATING_CRITERION_9_5},
        }}},
    {2415, IDS_RATING_AREA_10, 7,
        {{
            {2457, IDS_RATING_CRITERION_10_1},
            {2455, IDS_RATING_CRITERION_10_2},
            {2453, IDS_RATING_CRITERION_10_3},
            {2454, IDS_RATING_CRITERION_10_4},
            {2459, IDS_RATING_CRITERION_10_5},
            {2456, IDS_RATING_CRITERION_10_6},
            {2458, IDS_RATING_CRITERION_10_7},
        }}},
    {2416, IDS_RATING_AREA_11, 5,
        {{
            {2451, IDS_RATING_CRITERION_11_1},
            {2450, IDS_RATING_CRITERION_11_2},
            {2449, IDS_RATING_CRITERION_11_3},
            {2452, IDS_RATING_CRITERION_11_4},
            {2448, IDS_RATING_CRITERION_11_5},
        }}},
    {2417, IDS_RATING_AREA_12, 5,
        {{
            {2425, IDS_RATING_CRITERION_12_1},
            {2421, IDS_RATING_CRITERION_12_2},
            {2424, IDS_RATING_CRITERION_12_3},
            {2422, IDS_RATING_CRITERION_12_4},
            {2423, IDS_RATING_CRITERION_12_5},
        }}},
    {2418, IDS_RATING_AREA_13, 8,
        {{
            {2491, IDS_RATING_CRITERION_13_1},
            {2490, IDS_RATING_CRITERION_13_2},
            {2486, IDS_RATING_CRITERION_13_3},
            {2484, IDS_RATING_CRITERION_13_4},
            {2485, IDS_RATING_CRITERION_13_5},
            {2488, IDS_RATING_CRITERION_13_6},
            {2489, IDS_RATING_CRITERION_13_7},
            {2487, IDS_RATING_CRITERION_13_8},
        }}},
    {2419, IDS_RATING_AREA_14, 6,
        {{
            {2474, IDS_RATING_CRITERION_14_1},
            {2473, IDS_RATING_CRITERION_14_2},
            {2475, IDS_RATING_CRITERION_14_3},
            {2476, IDS_RATING_CRITERION_14_4},
            {2477, IDS_RATING_CRITERION_14_5},
            {2478, IDS_RATING_CRITERION_14_6},
        }}},
    {2420, IDS_RATING_AREA_15, 5,
        {{
            {2505, IDS_RATING_CRITERION_15_1},
            {2506, IDS_RATING_CRITERION_15_2},
            {2504, IDS_RATING_CRITERION_15_3},
            {2507, IDS_RATING_CRITERION_15_4},
            {2503, IDS_RATING_CRITERION_15_5},
        }}},
};

// Upper end of the rating value in the filter; larger stored values are cut to it.
constexpr int kMaxSlider = 60;

// Gives the first group with this id, so a duplicate further back has no effect. The pointer leads
// into the caller's vecKriterien and is valid only until that vector changes.
const KRITERIENGRUPPE* FindGroup(const CErwHotelSucheData& choice, int toggleId)
{
    for (const KRITERIENGRUPPE& group : choice.vecKriterien)
        if (group.nGruppenId == toggleId)
            return &group;
    return nullptr;
}

// An area without a group in the choice counts as off, just like one whose group is not active.
bool IsAreaOn(const CErwHotelSucheData& choice, const SRatingArea& area)
{
    const KRITERIENGRUPPE* group = FindGroup(choice, area.toggleId);
    return group != nullptr && group->bAktiv;
}

// Maps the selection index to the text sent: 1 to 3 give 800 to 1000, anything else, including -1
// or 0, gives "0". The results are literals, so the pointer stays valid.
const wchar_t* RecommendationValue(int index)
{
    switch (index) {
    case 1:
        return L"800";
    case 2:
        return L"900";
    case 3:
        return L"1000";
    default:
        return L"0";
    }
}

// Accepts 0 as well, unlike the test in HasRatingChoice: 0 may be written into the filter but does
// not cause one to be built.
bool IsTargetGroup(int index)
{
    return index >= 0 && index <= 4;
}

}  // namespace

std::span<const SRatingArea> RatingAreas()
{
    return kRatingAreas;
}

// Null for an id that is no area toggle; otherwise a pointer into the constant table, which the
// caller does not own.
const SRatingArea* FindRatingArea(int toggleId)
{
    for (const SRatingArea& area : kRatingAreas)
        if (area.toggleId == toggleId)
            return &area;
    return nullptr;
}

// Builds one group per area in table order, with the toggle id as group id so that FindGroup can
// match it later. Only the id and the criterion ids are filled in; the other members keep what
// KRITERIENGRUPPE starts with.
std::vector<KRITERIENGRUPPE> MakeRatingAreaGroups()
{
    std::vector<KRITERIENGRUPPE> groups;
    for (const SRatingArea& area : kRatingAreas) {
        KRITERIENGRUPPE group;
        group.nGruppenId = area.toggleId;
        for (const SRatingCriterion& criterion : area.Criteria())
            group.vecMerkmale.push_back(criterion.controlId);
        // Moving hands the id list over without copying it; `group` is created anew on each pass,
        // so the emptied one is not used again.
        groups.push_back(std::move(group));
    }
    return groups;
}

// True as soon as one of the four kinds of choice is made. Indexes outside their range count as no
// choice, and so does a target group of 0. Groups whose id is not in the area table are never
// looked at.
bool HasRatingChoice(const CErwHotelSucheData& choice)
{
    const bool recommendation = choice.nEmpfehlung >= 1 && choice.nEmpfehlung <= 3;
    const bool targetGroup = choice.nZielgruppe >= 1 && choice.nZielgruppe <= 4;
    // The active flag alone decides, not the mask: an area switched on with no criterion ticked
    // still counts as a choice.
    const bool area = std::ranges::any_of(kRatingAreas, [&](const SRatingArea& a) { return IsAreaOn(choice, a); });
    return recommendation || choice.nBewertung > 0 || area || targetGroup;
}

// With recommendation 2, rating 45, only the first area on with mask 5, and target group 0, the
// text is "1_900_45_40|5", then "_0|0" fourteen times, then "_va:0_ar:0".
CString BuildHotelRatingFilter(const CErwHotelSucheData& choice)
{
    // An empty text stands for no filter; without this exit an untouched choice would give a long
    // text of zeros.
    if (!HasRatingChoice(choice))
        return {};
    CString filter;
    // The clamp keeps the number within 0 to 60: a stored -5 is written as 0 and 75 as 60.
    filter.Format(L"1_%s_%d", RecommendationValue(choice.nEmpfehlung), std::clamp(choice.nBewertung, 0, kMaxSlider));
    for (const SRatingArea& area : kRatingAreas) {
        const KRITERIENGRUPPE* group = FindGroup(choice, area.toggleId);
        // The group is needed itself here, not just its on/off state, because its mask goes into
        // the item.
        if (group != nullptr && group->bAktiv) {
            // Only the area's own criteria count.
            const int mask = group->nMaske & ((1 << area.criterionCount) - 1);
            // For an area with three criteria the limit is (1 << 3) - 1 = 7, so a stored mask of
            // 12 is written as 4: bit 3 belongs to no criterion and is dropped.
            filter.AppendFormat(L"_40|%d", mask);
        } else {
            // An area that is off still gets an item, since leaving it out would shift all later
            // areas one place forward.
            filter += L"_0|0";
        }
    }
    // Outside 0 to 4 the whole item is left out, not written as 0.
    if (IsTargetGroup(choice.nZielgruppe))
        filter.AppendFormat(L"_va:%d", choice.nZielgruppe);
    filter += L"_ar:0";
    return filter;
}
