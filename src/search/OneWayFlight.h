#pragma once

// One picked one-way connection: the outbound and the return leg of the flight-only search.
// Each one-way grid fills its own leg from its picked row; the one-way tab keeps its own copy,
// adds the two prices and shows both legs on the "ow_info" page.
//
// By position, as the grids and the tab copy them: texts 0 to 14, numbers 15 to 17.

#include "platform/CString.h"

class COneWayFlight
{
public:
    static constexpr int kTextCount = 15;
    static constexpr int kFirstNumber = 15;
    static constexpr int kNumberCount = 3;

    CString OutboundTime;      // 0  departure time of the outbound row
    CString ReturnTime;        // 1  departure time of the return row
    CString Currency;          // 2  the market's currency code
    CString OutboundKey;       // 3  offer key
    CString OutboundFrom;      // 4  departure airport's name, or its code
    CString OutboundTo;        // 5  destination airport's name, or its code
    CString OutboundDate;      // 6  "<weekday> <dd.mm.yy>"
    CString OutboundFlightNo;  // 7
    CString OutboundOperator;  // 8  tour operator's long name, or its code
    CString ReturnKey;         // 9
    CString ReturnFrom;        // 10
    CString ReturnTo;          // 11
    CString ReturnDate;        // 12
    CString ReturnFlightNo;    // 13
    CString ReturnOperator;    // 14
    int OutboundPrice = 0;     // 15 whole price per person
    int ReturnPrice = 0;       // 16
    int TotalPrice = 0;        // 17 the tab's copy: outbound + return

    COneWayFlight() = default;
    // Empties the texts and zeroes the numbers.
    void Clear();
    // Text i (0..14) and number i (15..17) by position; out of range gives a throwaway value.
    CString& Text(int index);
    const CString& Text(int index) const;
    int& Number(int index);
    int Number(int index) const;

    // The tab's copy of a grid's record: kind 3 takes the outbound leg, kind 4 the return leg
    // (the key stays); the currency follows and the total is the sum. Other kinds: false,
    // nothing changed.
    bool TakeLeg(int kind, const COneWayFlight& from);
    // The "ow_info" page's fragment: both legs, the prices and the total, '~'-separated,
    // umlauts in their UTF-8 percent forms.
    CString InfoText() const;

    friend bool operator==(const COneWayFlight&, const COneWayFlight&) = default;
};
