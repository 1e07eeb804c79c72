#pragma once

// The text rules of the type-ahead fields of the main search bar: which hotel-name inputs ask
// the server nothing, which part of a list field ("MUC;FR") filters the local lists, and what a
// chosen row turns the field into.

#include "platform/CString.h"

class CTypeAheadText
{
public:
    // A hotel name that asks for no suggestions: empty, a "CRS:" or "IFF:" code (either case)
    // anywhere, or a text that begins with ":" or "?".
    static bool AsksNoSuggestions(const CString& hotelName);

    // What a list field keeps in front of a chosen row: the last set text up to and including
    // the last occurrence of the first of " ", ";", ",", "+", "|" that it holds at all. Empty
    // for texts of three characters or less and for texts without any of them.
    static CString KeptPrefix(const CString& lastSetText);

    // The text a local filter (airports, operators) looks for: `text` (its start trimmed) when
    // it is three characters or less; else the text after the last occurrence of the first of
    // " ", ";", ",", "+", "|" that it holds (the entry being typed). `cut` tells whether a
    // separator cut it.
    static CString FilterNeedle(const CString& text, bool& cut);

    // The field's new text when a row is taken: airports keep the prefix and add the row's
    // three-letter code, operators the whole row text.
    static CString AirportChoice(const CString& lastSetText, const CString& rowText);
    static CString OperatorChoice(const CString& lastSetText, const CString& rowText);
};
