#pragma once

// The templates of the flight-only bar and its two sub tabs as tables: 356 the bar (travel-type
// row, "Eingaben leeren", the sub-tab radios and the placeholder the tabs cover), 354 and 375
// the charter tab (375 on screens 1280 pixels wide and more adds the duration-to field) and 355
// the one-way tab.

#include <span>

#include "search/ui/BarTemplate.h"

inline constexpr int kFlightBarTemplate = 356;
inline constexpr int kCharterTabNarrowTemplate = 354;
inline constexpr int kCharterTabWideTemplate = 375;
inline constexpr int kOneWayTabTemplate = 355;

namespace FlightBarId {
// The invisible static whose rectangle the sub tabs take.
inline constexpr int TabPlaceholder = 2344;
// Charter tab.
inline constexpr int LabelStay = 2285;
inline constexpr int LabelStayTo = 2334;
// One-way tab.
inline constexpr int RadioTwoLegs = 2096;
inline constexpr int RadioOneLeg = 2097;
inline constexpr int OutboundFrom = 2100;
inline constexpr int ReturnFrom = 2101;
inline constexpr int OutboundTo = 2102;
inline constexpr int ReturnTo = 2103;
inline constexpr int LabelType = 2279;
inline constexpr int LabelOutboundFrom = 2280;
inline constexpr int LabelReturnFrom = 2281;
inline constexpr int LabelOutboundTo = 2282;
inline constexpr int LabelReturnTo = 2283;
}  // namespace FlightBarId

// The controls of a template (356, 354, 375 or 355; an unknown id gives an empty table).
std::span<const SBarControlDef> FlightBarTemplate(int templateId);
