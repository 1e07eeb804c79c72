/*
 * Splits a '|'-separated record into the values of a search form. Parse fetches fields by position
 * through RecordField, turns room and board codes into list positions by comparing them with the
 * application's string resources, and formats the departure as a local date. The ages are divided
 * into a count of adults and a short list of children's ages. A missing field or an unknown code
 * gives empty text or index 0, not an error.
 */
#include "search/DestinationRecord.h"

#include <cwchar>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"

namespace {

// Pairs the string resource of a code with its 1-based list entry. Several codes may share an
// entry: half board and half board plus both give 3.
struct SCode
{
    UINT codeId;
    int index;
};

// Room entries in list order: Einzelzimmer, Doppelzimmer, Studio, Appartement, Suite, Bungalow,
// Familienzimmer, Villa.
constexpr SCode kRoomCodes[] = {{IDS_ROOM_CODE_SINGLE, 1}, {IDS_ROOM_CODE_DOUBLE, 2}, {IDS_ROOM_CODE_STUDIO, 3},
    {IDS_ROOM_CODE_APARTMENT, 4}, {IDS_ROOM_CODE_SUITE, 5}, {IDS_ROOM_CODE_BUNGALOW, 6}, {IDS_ROOM_CODE_FAMILY, 7},
    {IDS_ROOM_CODE_VILLA, 8}};

// Board entries: Übernachtung, Frühstück, Halbpension, Vollpension, All Inclusive.
constexpr SCode kBoardCodes[] = {{IDS_BOARD_CODE_ROOM_ONLY, 1}, {IDS_BOARD_CODE_BREAKFAST, 2},
    {IDS_BOARD_CODE_HALF_BOARD, 3}, {IDS_BOARD_CODE_HALF_BOARD_PLUS, 3}, {IDS_BOARD_CODE_FULL_BOARD, 4},
    {IDS_BOARD_CODE_FULL_BOARD_PLUS, 4}, {IDS_BOARD_CODE_ALL_INCLUSIVE, 5}, {IDS_BOARD_CODE_ALL_INCLUSIVE_PLUS, 5}};

template <std::size_t N> int IndexOf(const SCode (&codes)[N], const CString& code)
{
    // Without this test an empty field would match a resource text that loaded empty.
    if (code.IsEmpty())
        return 0;
    for (const SCode& entry : codes) {
        if (LoadAppText(entry.codeId) == code)
            return entry.index;
    }
    return 0;
}

constexpr const wchar_t* kAdultAge = L"25";
constexpr std::size_t kChildAgeFields = 4;

}  // namespace

CString RecordField(const CString& record, int index)
{
    // For "a|b|c" and index 1 the loop moves start to 2, and the next bar is found at 3, which
    // leaves "b".
    int start = 0;
    for (int field = 0; field < index; ++field) {
        const int bar = record.Find(L'|', start);
        if (bar < 0)
            return {};
        start = bar + 1;
    }
    const int end = record.Find(L'|', start);
    return end < 0 ? record.Mid(start) : record.Mid(start, end - start);
}

int SDestinationRecord::RoomIndexOf(const CString& code)
{
    return IndexOf(kRoomCodes, code);
}

int SDestinationRecord::BoardIndexOf(const CString& code)
{
    return IndexOf(kBoardCodes, code);
}

CString SDestinationRecord::DateText(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    wchar_t text[16] = {};
    std::wcsftime(text, 16, L"%d%m%y", &local);
    return CString(text);
}

SDestinationRecord SDestinationRecord::Parse(const CString& record)
{
    SDestinationRecord result;
    result.hotelName = RecordField(record, 0);
    result.roomIndex = RoomIndexOf(RecordField(record, 1));
    result.boardIndex = BoardIndexOf(RecordField(record, 2));
    result.duration = RecordField(record, 3);
    result.operators = RecordField(record, 4);
    // Text that does not start with a number converts to 0 and, like a negative time, leaves the
    // date empty.
    const long long departure = std::wcstoll(RecordField(record, 5).GetString(), nullptr, 10);
    if (departure > 0)
        result.departureDate = DateText(static_cast<std::time_t>(departure));
    result.departureAirports = RecordField(record, 6);
    result.destinationAirports = RecordField(record, 7);
    result.iffFilter = RecordField(record, 9);

    const CString ages = RecordField(record, 11);
    int start = 0;
    while (start < ages.GetLength()) {
        // The last age has no semicolon after it and runs to the end of the text. Blank pieces are
        // skipped, so a trailing semicolon adds nobody, and a fifth child's age is dropped.
        int end = ages.Find(L';', start);
        if (end < 0)
            end = ages.GetLength();
        CString age = ages.Mid(start, end - start);
        start = end + 1;
        age.Trim();
        if (age.IsEmpty())
            continue;
        result.hasAges = true;
        if (age == kAdultAge)
            ++result.adults;
        else if (result.childAges.size() < kChildAgeFields)
            result.childAges.push_back(age);
    }
    return result;
}
