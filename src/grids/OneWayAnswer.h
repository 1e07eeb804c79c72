#pragma once

// The answer of the one-way flights page (grid kinds 3 and 4) and what the one-way grids derive
// from it: the row cells of each 20-line record, the vacancy status the booking page reports for
// a row, and the ServiceCenter transfer entries of the marked rows.
//
// Answer: line 0 the record count, then one record of 20 lines per flight.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grids/AnswerField.h"
#include "grids/ResultAnswer.h"
#include "grids/TextArena.h"
#include "grids/ServiceCenterOffer.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferRecord;

constexpr int ONEWAY_RECORD_LINES = 20;

// The lines of one record, named by what they carry.
namespace OneWayLine {
constexpr int Key = 0;
constexpr int Departure = 1;  // seconds since 1970
constexpr int DepartureAirport = 3;
constexpr int TourOperator = 7;
constexpr int Price = 8;
constexpr int Flags = 9;   // bit 0x4: booked out
constexpr int Times = 15;  // "<date> <departs> - <arrives>|<flight number>"
constexpr int Codes = 16;  // "<flight number>;..."
constexpr int Percent = 17;
constexpr int Marked = 18;  // "1": the row is highlighted
constexpr int DestinationAirport = 19;
}  // namespace OneWayLine

// The grid's columns: 0 the key and 12 the plain price are always hidden.
namespace OneWayCol {
constexpr int Key = 0;
constexpr int BookedOut = 1;
constexpr int FlightNo = 2;
constexpr int Operator = 3;
constexpr int From = 4;
constexpr int To = 5;
constexpr int Weekday = 6;
constexpr int Date = 7;
constexpr int Departs = 8;
constexpr int Arrives = 9;
constexpr int Price = 10;
constexpr int Percent = 11;
constexpr int PlainPrice = 12;
constexpr int Last = 12;
constexpr int Count = 13;
}  // namespace OneWayCol

constexpr unsigned kOneWayBookedOutFlag = 0x4;
constexpr COLORREF kOneWayMarkedRow = 0xE0E0FF;  // RGB(255,224,224)
constexpr COLORREF kOneWayPlainRow = 0xFFFFFF;

// What the reader needs of the market and the application.
struct SOneWayRules
{
    CString pricePrefix;  // "£" in the GB market
    CString priceSuffix;  // ",-" elsewhere
    // The price of line 8 in the market's currency; null: the price as sent.
    std::function<CString(const CString& price)> convertPrice;
    // An airport's name; empty when the airport list lacks the code. Null: no names.
    std::function<CString(const CString& code)> airportName;
};

// The texts are views into the answer's text and into the texts that the SOneWayAnswer they
// come from keeps: a row is read while that answer lives.
struct SOneWayRow
{
    std::array<CAnswerField, OneWayCol::Count> cells;
    bool bookedOut = false;
    bool marked = false;           // line 18 "1"
    CAnswerField bookedOutTip;     // column 1's tooltip
    CAnswerField fromTip;          // column 4's tooltip: the departure airport's name, or empty
    CAnswerField destinationName;  // column 5's tooltip
};

struct SOneWayAnswer
{
    SOneWayAnswer() = default;
    // Moved only: a copy's rows would still point into the texts of the original.
    SOneWayAnswer(SOneWayAnswer&&) = default;
    SOneWayAnswer& operator=(SOneWayAnswer&&) = default;
    SOneWayAnswer(const SOneWayAnswer&) = delete;
    SOneWayAnswer& operator=(const SOneWayAnswer&) = delete;

    // The answer's text and the texts made for the rows, which the rows point into.
    std::shared_ptr<const CString> text;
    CTextArena rowTexts;
    int announced = 0;  // the count line
    // The rows the grid shows: RowsToShow(announced, records present, kOneWayPageSize), each
    // with its record.
    int rowCount = 0;
    std::vector<SOneWayRow> records;
    // What the answer is: rows to show, no result, the server's error, cancelled, unreadable.
    EResultAnswer form = EResultAnswer::NoResult;
    int cutFields = 0;  // fields cut to kMaxAnswerFieldLength

    // The destination after the answer: a record's line 19 that differs from the one before
    // takes over, with its airport name.
    CString destinationCode;
    CString destinationName;
};

// The grid asks the server for at most this many flights per page.
constexpr int kOneWayPageSize = 500;

// `destinationCode`/`destinationName`: the grid's destination before the answer. The result
// keeps `answer`, which its rows point into.
SOneWayAnswer ReadOneWayAnswer(std::shared_ptr<const CString> answer, const SOneWayRules& rules,
    const CString& destinationCode, const CString& destinationName);
// The same for a text the caller keeps: the result holds a copy.
SOneWayAnswer ReadOneWayAnswer(
    const CString& answer, const SOneWayRules& rules, const CString& destinationCode, const CString& destinationName);

// A vacancy status for one row as the booking page reports it: "<status>_<unit prices>;<currency>".
struct SOneWayStatus
{
    int status = -1;
    // Status 9 with a unit price of at least 1: the largest unit price.
    std::optional<int> price;
    // Statuses 6 and 10: not final yet.
    bool provisional = false;
    bool free = false;  // status 0
};
SOneWayStatus ReadOneWayStatus(const CString& text);

// The price cell of a row: prefix, price, suffix.
CString OneWayPriceText(const SOneWayRules& rules, const CString& price);

// A one-way flight goes to the vacancy check and to the ServiceCenter as an offer record of the
// flight travel type without hotel: hotel "OneWay", travel type 652, meal plan and room "as in
// the programme".
void MarkAsOneWayOffer(COfferRecord& record);

// A one-way flight's row of the ServiceCenter transfer dialog: the record (marked as a one-way
// offer by the caller) under the label of grids/ServiceCenterOffer.h; the record's OfferID is
// the row's key.
SCTransferRow OneWayTransferRow(int number, const CString& key, const SServiceCenterOfferCells& cells,
    const COfferRecord& record, bool withAirport);
