#pragma once

// The two templates of the main search bar: 193 for screens narrower than 1280 pixels and 352
// for wider ones, which adds the duration-to field 2335, "Zug zum Flug" 2386, the hotel-tag
// button 2361 and its four tag check boxes 2362-2365.

#include <span>

#include "search/ui/BarTemplate.h"

inline constexpr int kMainBarNarrowTemplate = 193;
inline constexpr int kMainBarWideTemplate = 352;

// The controls of a template (an unknown id gives the narrow one).
std::span<const SBarControlDef> MainBarTemplate(int templateId);
// The height in pixels the template's controls need.
int MainBarTemplateHeight();
