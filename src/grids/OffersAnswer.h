#pragma once

// The answer of the offers page (grid kind 2) and the cell values derived from its records.
//
// With header filters the answer begins with a header block: 16 lines the client passes over,
// then six lists (departure airports, one list not used, durations, rooms, meal plans, tour
// operators), each a count line and that many entry lines. Then, as in every result page, the
// count line and one record of 21 lines per offer. Records are read in place: each field is a
// view into the answer text, which must outlive the parsed answer.

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "grids/AnswerField.h"
#include "grids/ResultAnswer.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

constexpr int OFFER_RECORD_LINES = 21;

// The lines of one record, named by what they carry.
namespace OfferLine {
constexpr int BookingId = 0;
constexpr int Departure = 1;
constexpr int Days = 2;
constexpr int DepartureAirport = 3;
constexpr int RoomBits = 4;
constexpr int MealBit = 6;
constexpr int TourOperator = 7;
constexpr int Price = 8;
constexpr int StatusFlags = 9;
constexpr int RoomText = 13;
constexpr int Emphasis = 14;
constexpr int Services = 15;
constexpr int Codes = 16;
constexpr int BookingCode = 17;
constexpr int Percent = 18;
constexpr int Marked = 19;
constexpr int DestinationAirport = 20;
}  // namespace OfferLine

using SOfferLines = std::array<std::wstring_view, OFFER_RECORD_LINES>;

// A line of a record as its text (a carriage return at its end dropped): a view into the answer
// text, no copy. Inline: the grid asks for every line of every record and writes the cells it
// shows straight from the view into their own texts.
inline CAnswerField OfferField(const SOfferLines& lines, int line)
{
    std::wstring_view field = lines[static_cast<std::size_t>(line)];
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return CAnswerField(field);
}

// How the values of the header block become choices: the room code of room bits, the short
// meal-plan code of a meal-plan bit, and whether the tour-operator model knows a code.
struct SOffersHeaderRules
{
    std::function<CString(DWORD roomBits)> roomCode;
    std::function<CString(int mealBit)> mealCode;
    std::function<bool(const CString& code)> knowsOperator;
};

// The choices of the header block, each list in the order its header cell shows it.
struct SOffersHeaderBlock
{
    std::vector<CString> airports;   // first three characters of each entry, ascending, repeats kept
    std::vector<CString> durations;  // ascending by number, repeats kept
    std::vector<CString> rooms;      // room codes, ascending, each once
    std::vector<CString> meals;      // short meal-plan codes, ascending, repeats kept
    std::vector<CString> operators;  // entries whose line ends in "1", known ones only, ascending
};

struct SOffersAnswer
{
    bool headerIncomplete = false;             // with a header block: it ended early (no rows)
    std::optional<SOffersHeaderBlock> header;  // read when the parse was asked for it
    int announced = 0;                         // the count line
    std::vector<SOfferLines> records;          // at most RowsToShow(announced, present, pageSize)
    // What the answer is: rows to show, no result, the server's error, cancelled, unreadable.
    EResultAnswer form = EResultAnswer::NoResult;
    int cutFields = 0;  // fields cut to kMaxAnswerFieldLength
};

// `headerRules` null: the answer has no header block.
SOffersAnswer ParseOffersAnswer(const CString& answer, const SOffersHeaderRules* headerRules, int pageSize);

// ---- cell values of a record ---------------------------------------------------------------

namespace TravelType {
constexpr int Cruise650 = 650;
constexpr int Package651 = 651;
constexpr int Charter = 652;
constexpr int HotelOnly = 653;
constexpr int Package = 654;
constexpr int HolidayHome = 655;
}  // namespace TravelType

// Column 1: the availability letters ("O O", "O X", "O ?", or one letter), their tooltip and
// background, from the status flags of line 9.
struct SOfferStatusCell
{
    CString letters;
    CString tooltip;
    COLORREF colour = 0;
};
SOfferStatusCell BuildOfferStatusCell(unsigned statusFlags, int travelType);
// The background of status letters: yellow with "?", red with "X", else green.
COLORREF StatusColourOf(const CString& letters);

// Column 13 (abbreviations), its tooltip and column 21 (the services text).
struct SOfferRemarks
{
    CString abbreviations;
    CString tooltip;
    CString services;
    bool railAndFly = false;
};
SOfferRemarks BuildOfferRemarks(unsigned statusFlags, std::wstring_view servicesLine, int travelType);

// Column 16 (transfer mark) with its tooltip and column 27 (service flags as a number), from
// field 9 of line 16; the flags also add to the remarks.
struct SOfferTransfer
{
    CString mark;
    CString tooltip;
    CString flagsNumber;  // empty for "0"
    DWORD flags = 0;
};
SOfferTransfer ApplyServiceFlags(const CString& flagsField, int travelType, SOfferRemarks& remarks);

// Line 18 as the percentage shown; values above 100 read unsigned (negative ones too) become 100.
struct SOfferPercent
{
    int value = 0;
    bool outOfRange = false;
};
SOfferPercent ReadOfferPercent(std::wstring_view line);

// Column 2: outside market GB the code before its first "-".
CString DisplayedOperatorCode(const CString& code, bool marketGb);

// Column 15: the offer-type letter and tooltip. `toepfeLetter` is the application's letter for the
// record's booking id ('-' when none matched).
struct SOfferTypeCell
{
    CString letter;
    CString tooltip;
};
SOfferTypeCell BuildOfferTypeCell(int travelType, wchar_t toepfeLetter);

// The parts of line 16 split at ";" (field 9 "0" when it is missing).
struct SOfferCodes
{
    CString hotelCode;
    CString travelType;
    CString programType;
    CString serviceFlags;
};
SOfferCodes SplitOfferCodes(std::wstring_view line);
