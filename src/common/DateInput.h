#pragma once

// Completion of travel dates that the agent types as bare digits: "ddmm", "ddmmyy" or
// "ddmmyyyy", completed relative to today and rewritten into the displayed form dd.mm.yyyy.

#include "common/StringIds.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <ctime>

inline constexpr int DATE_INPUT_VALID = 1;
inline constexpr int DATE_INPUT_TOO_SHORT = -1;  // fewer than 3 characters: text and date untouched
inline constexpr int DATE_INPUT_INVALID = -2;    // no such date; the text is already rewritten

// Writes tm_mday, tm_mon (0-11), tm_year (year - 1900) and tm_wday, the weekday counted
// 1 (Sunday) to 7 (Saturday), and leaves the other fields alone. The text and the date always
// name the same day. With showError, an invalid date sets *messageId to IDS_DATE_INPUT_FORMAT
// for the caller to show; otherwise *messageId becomes 0.
int ParseDateInput(std::tm& date, CString& text, bool showError, UINT* messageId = nullptr);

// The same with "today" given (tm_year, tm_mon and tm_mday are read), for a fixed clock.
int ParseDateInput(std::tm& date, CString& text, bool showError, const std::tm& today, UINT* messageId = nullptr);
