#pragma once

// The comment command of a hotel row: the list of the hotel's comments when the index counts
// some, else the form for a first one.

#include <cstdint>

#include "platform/CString.h"

class CHotelcommentsManager;
class wxWindow;

void OpenHotelComments(CHotelcommentsManager& manager, const CString& hotelName, std::uint32_t iff, wxWindow* parent);
