#pragma once

// The texts of the offer info balloon: the labelled lines of an offer (room, board, extra
// services, service code, room code, travel type) and the board text of a board code. Labels and
// board texts come from the string table of the current interface language.

#include "platform/CString.h"

// How a board code is compared with the codes of the string table.
enum class EBoardCodeMatch
{
    IgnoreCase,
    ExactCase
};

// The text of a board code ("HP" is "Halbpension"), the codes tried in a fixed order; false, and
// `text` untouched, when no known code matches.
bool FindBoardText(const CString& code, CString& text, EBoardCodeMatch match = EBoardCodeMatch::IgnoreCase);

// The info text: each piece only when its value is given and not empty, with its label, a blank
// and the value; room, board and extra services end with an empty line, the codes and the travel
// type with one line break. Each "," of the extra services starts a new line indented by three
// blanks. The whole text is trimmed. A null value counts as empty.
CString BuildOfferInfoText(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
    const wchar_t* roomCode, const wchar_t* travelType, const wchar_t* roomName);
