#pragma once

// The header row of the hotels grid: the captions and tooltips of the hotel and of the
// holiday-home object layout, the price column headed by the currency.

#include "platform/CString.h"

class CGridModel;

void WriteHotelHeaderTexts(CGridModel& model, bool objects, const CString& currencyCode);
