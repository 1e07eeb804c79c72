/*
 * Reads a '|'-separated search text into a record whose layout depends on the travel code. Parse
 * walks the fields with a running index n, so the position of a field depends on which blocks came
 * before it, and a block that a code lacks shifts the rest. The two dates are optionally completed
 * through ReadDate, and the attribute words are counted once they are read.
 */
#include "search/PendingSearchRecord.h"

#include <cwchar>
#include <optional>

#include "common/DateInput.h"
#include "search/DestinationRecord.h"
#include "search/HotelAttributeTable.h"
#include "search/ObjektAttributeTable.h"

namespace {

constexpr int kFirstOwnField = 4;
constexpr long long kSecondsPerDay = 24 * 60 * 60;

DWORD WordOf(const CString& text)
{
    // Text with no number at its start gives 0, so an empty field means no bits set.
    return static_cast<DWORD>(std::wcstoul(text.GetString(), nullptr, 10));
}

// Completes the date text in place; its midnight when it names a day.
std::optional<long long> ReadDate(CString& text, const std::tm& today)
{
    // A completed date ("dd.mm.yyyy") is read by its digits.
    text.Remove(L'.');
    std::tm date{};
    if (ParseDateInput(date, text, false, today) != DATE_INPUT_VALID)
        return std::nullopt;
    date.tm_hour = 12;  // noon: a change of daylight saving time keeps whole days
    date.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&date));
}

}  // namespace

SPendingSearchRecord SPendingSearchRecord::Parse(
    const CString& text, const CString& travelCode, bool readDates, const std::tm& today)
{
    SPendingSearchRecord record;
    const auto field = [&text](int index) { return RecordField(text, index); };
    const bool regionCode = travelCode == L"653" || travelCode == L"655";
    const bool homes = travelCode == L"655";
    int n = kFirstOwnField;
    if (regionCode) {
        record.region = field(n);
        record.hasRegion = !record.region.IsEmpty();
        n += 1;
    } else {
        record.departureAirports = field(n);
        record.destination = field(n + 1);
        n += 2;
    }

    record.departureDate = field(n);
    record.returnDate = field(n + 1);
    record.duration = field(n + 2);
    if (readDates) {
        // Both dates are read before either is checked, so one that names no day does not keep the
        // other from being completed.
        const std::optional<long long> departure = ReadDate(record.departureDate, today);
        const std::optional<long long> back = ReadDate(record.returnDate, today);
        if (departure && back && *back > *departure)
            record.duration.Format(L"%lld", (*back - *departure) / kSecondsPerDay);
    }
    record.operators = field(n + 3);
    const CString adults = field(n + 4);
    // An empty field means two adults, but "0" or text without a number gives 0 and is raised to
    // 1.
    record.adults = adults.IsEmpty() ? 2 : static_cast<int>(std::wcstol(adults.GetString(), nullptr, 10));
    if (record.adults < 1)
        record.adults = 1;
    if (homes) {
        n += 5;
    } else {
        for (int child = 0; child < 4; ++child) {
            // An empty age still takes its place as "0", so the vector has four entries in field
            // order.
            const CString age = field(n + 5 + child);
            record.childAges.push_back(age.IsEmpty() ? CString(L"0") : age);
        }
        n += 9;
    }

    if (travelCode != L"652") {
        record.hasHotelFields = true;
        record.board = field(n);
        record.room = field(n + 1);
        record.hotelName = field(n + 2);
        record.place = field(n + 3);
        n += 4;
    }
    // n is 19 here for a code such as 654, 18 for 653, 14 for 655 and 15 for 652. Where attribute
    // words follow, they start at n + 1.
    record.startSearch = field(n) == L"1";

    SHotelAttributeWords& words = record.attributes;
    if (homes) {
        record.hasObjektWord = true;
        words.nObjektBit = WordOf(field(n + 1));
        words.nAktiveAttribsFewo = CountObjektAttributes(words.nObjektBit);
    } else if (travelCode != L"652") {
        record.hasAttributeWords = true;
        DWORD* const targets[] = {&words.nHotelBit, &words.nHotelBit2, &words.nHotelBit3, &words.nWellBit1,
            &words.nWellBit2, &words.nWellBit3, &words.nWellBit4, &words.nWellBit5};
        for (int i = 0; i < 8; ++i)
            *targets[i] = WordOf(field(n + 1 + i));
        words.nAktiveAttribs = CountHotelAttributes(HotelMaskOf(words));
    }
    return record;
}
