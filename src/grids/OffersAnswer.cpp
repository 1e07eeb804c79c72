/*
 * Reads the text answer of an offers search into records and turns single fields of a record into
 * what the grid shows. ParseOffersAnswer moves one scanner forward through the text: the optional
 * header block, the count line, then the records. The other public functions work on fields and
 * need no parser state. Two of them depend on others: SplitOfferCodes supplies the flags text for
 * ApplyServiceFlags, which also amends the remarks that BuildOfferRemarks made, so the remarks
 * must be built first.
 */
#include "grids/OffersAnswer.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "offers/OffersStringIds.h"
#include "grids/AnswerLineScanner.h"
#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"

namespace {

constexpr int kHeaderSkipLines = 16;

std::wstring_view WithoutCarriageReturn(std::wstring_view field)
{
    // Removes one carriage return at most. Left in place, it would end up in the values and hide
    // the last character that the operator list is tested for.
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return field;
}

// An entry's value: its text up to the first ';'.
CString EntryValue(std::wstring_view line)
{
    line = WithoutCarriageReturn(line);
    return FieldText(line.substr(0, line.find(L';')));
}

// Inserts before the first greater element, so equal ones keep the order they came in.
template <class Less> void InsertSorted(std::vector<CString>& list, const CString& value, Less less)
{
    const auto pos = std::upper_bound(list.begin(), list.end(), value, less);
    list.insert(pos, value);
}

// Compares by character code, not by language rules, so the capitals A to Z sort before all small
// letters.
bool OrdinalLess(const CString& left, const CString& right)
{
    return left.Std() < right.Std();
}

// Compares by value, so 7 comes before 14; as text, "14" would come first.
bool NumberLess(const CString& left, const CString& right)
{
    return FieldInt(left.Std()) < FieldInt(right.Std());
}

// One list of the block: the count line, then up to that many entries (fewer when the text
// ends). False when the count line is missing.
template <class Entry> bool ReadHeaderList(CAnswerLineScanner& reader, Entry onEntry)
{
    if (!reader.HasMoreLines())
        return false;
    // A count of 0 or less reads no entry and still succeeds. The reader is left behind the last
    // entry read, where the next list has its count line.
    const int count = reader.ReadCount();
    for (int entry = 0; entry < count && reader.HasMoreLines(); ++entry)
        onEntry(reader.NextLine());
    return true;
}

std::optional<SOffersHeaderBlock> ReadHeaderBlock(CAnswerLineScanner& reader, const SOffersHeaderRules& rules)
{
    if (!reader.SkipLines(kHeaderSkipLines))
        return std::nullopt;
    SOffersHeaderBlock block;
    // The lists share one reader, so their order here must be their order in the text, and &&
    // stops at the first list without a count line. The second list is read only to get past it.
    const bool complete =
        ReadHeaderList(reader,
            [&](std::wstring_view line) { InsertSorted(block.airports, EntryValue(line).Left(3), OrdinalLess); }) &&
        ReadHeaderList(reader, [](std::wstring_view) {}) &&
        ReadHeaderList(
            reader, [&](std::wstring_view line) { InsertSorted(block.durations, EntryValue(line), NumberLess); }) &&
        ReadHeaderList(reader,
            [&](std::wstring_view line) {
                // Different numbers may map to the same room code, so a code already listed is
                // skipped. Without a roomCode rule each entry becomes the empty code, which is
                // listed once.
                const CString code =
                    rules.roomCode ? rules.roomCode(static_cast<DWORD>(FieldInt(EntryValue(line).Std()))) : CString();
                if (std::find(block.rooms.begin(), block.rooms.end(), code) == block.rooms.end())
                    InsertSorted(block.rooms, code, OrdinalLess);
            }) &&
        ReadHeaderList(reader,
            [&](std::wstring_view line) {
                const CString code = rules.mealCode ? rules.mealCode(FieldInt(EntryValue(line).Std())) : CString();
                InsertSorted(block.meals, code, OrdinalLess);
            }) &&
        ReadHeaderList(reader, [&](std::wstring_view line) {
            // Only an entry whose last character is 1 is taken: "ABC;1" adds ABC, "ABC;0" adds
            // nothing.
            const std::wstring_view whole = WithoutCarriageReturn(line);
            if (whole.empty() || whole.back() != L'1')
                return;
            const CString code = EntryValue(whole);
            // Without a knowsOperator rule each marked operator is taken.
            if (!rules.knowsOperator || rules.knowsOperator(code))
                InsertSorted(block.operators, code, OrdinalLess);
        });
    // The records must follow the block; a block that ends the text is incomplete.
    if (!complete || !reader.HasMoreLines())
        return std::nullopt;
    return block;
}

CString Text(UINT id)
{
    return LoadAppText(id);
}

bool ContainsNoCase(const CString& text, const wchar_t* part)
{
    // Only the text is raised to upper case, so the part must be passed in upper case to be found.
    CString upper = text;
    upper.MakeUpper();
    return upper.Find(part) >= 0;
}

// Appends an item after a "," when the text is not empty (the text trimmed first).
void AppendItem(CString& text, const CString& item)
{
    text.Trim();
    if (!text.IsEmpty())
        text += L",";
    text += item;
}

}  // namespace

SOffersAnswer ParseOffersAnswer(const CString& answer, const SOffersHeaderRules* headerRules, int pageSize)
{
    SOffersAnswer result;
    // An answer that is not rows goes back at once, with its form set and no records or header.
    result.form = ClassifyAnswerText(answer);
    if (result.form != EResultAnswer::Rows)
        return result;
    CAnswerLineScanner reader(answer);
    if (headerRules != nullptr) {
        // No offers come without the header block: "0" or "-1" alone.
        CAnswerLineScanner first(answer);
        // A second scanner reads this line, so that the main reader still stands at the start for
        // the header block. Without this test, a lone "0" would count as an incomplete header
        // instead of as no result.
        if (const std::optional<int> count = first.ReadCountLine(); count && *count <= 0) {
            result.form = EResultAnswer::NoResult;
            return result;
        }
        result.header = ReadHeaderBlock(reader, *headerRules);
        if (!result.header) {
            result.headerIncomplete = true;
            result.form = EResultAnswer::Unreadable;
            result.cutFields = reader.CutFields();
            return result;
        }
    }
    const std::optional<int> count = reader.ReadCountLine();
    // A missing count line is announced as 0.
    result.announced = count.value_or(0);
    const int limit = RowsToShow(result.announced, result.announced, pageSize);
    result.records.reserve(static_cast<std::size_t>(limit));
    SOfferLines lines;
    // Ends at the limit or at the end of the text, whichever comes first, so there can be fewer
    // records than announced.
    while (static_cast<int>(result.records.size()) < limit && reader.HasMoreLines()) {
        reader.NextLines(lines.data(), lines.size());
        result.records.push_back(lines);
    }
    // Gets the optional count rather than the announced number, so that a missing count line stays
    // distinct from a count of 0.
    result.form = ClassifyReadAnswer(count, true, result.records.size());
    result.cutFields = reader.CutFields();
    return result;
}

SOfferStatusCell BuildOfferStatusCell(unsigned statusFlags, int travelType)
{
    SOfferStatusCell cell;
    // The flight part comes first and is left out for stays without a flight; Charter has only
    // this part. Other types get two letters with a blank between them, such as "O X" for a free
    // flight and a booked-out hotel.
    if (travelType != TravelType::HotelOnly && travelType != TravelType::HolidayHome) {
        const bool bookedOut = (statusFlags & 0x4) != 0;
        cell.letters = bookedOut ? L"X" : L"O";
        cell.tooltip = Text(bookedOut ? IDS_OFFER_FLIGHT_BOOKED_OUT : IDS_OFFER_FLIGHT_FREE);
        if (travelType != TravelType::Charter) {
            cell.letters += L" ";
            cell.tooltip += L" " + Text(IDS_OFFER_AND) + L" ";
        }
    }
    if (travelType != TravelType::Charter) {
        // Booked out (0x8) wins over on request (0x100).
        if ((statusFlags & 0x8) != 0) {
            cell.letters += L"X";
            cell.tooltip += Text(IDS_OFFER_HOTEL_BOOKED_OUT);
        } else if ((statusFlags & 0x100) != 0) {
            cell.letters += L"?";
            // Assigned, not appended: on request replaces the flight part of the tooltip as well.
            // A Package with flags 0x104 shows "X ?" with the on-request text alone, in yellow.
            cell.tooltip = Text(IDS_OFFER_ON_REQUEST);
        } else {
            cell.letters += L"O";
            cell.tooltip += Text(IDS_OFFER_HOTEL_FREE);
        }
    }
    cell.colour = StatusColourOf(cell.letters);
    return cell;
}

COLORREF StatusColourOf(const CString& letters)
{
    // The question mark is tested first, so "X ?" is yellow and not red; green remains for letters
    // with neither sign.
    if (letters.Find(L'?') >= 0)
        return RGB(255, 247, 28);
    if (letters.Find(L'X') >= 0)
        return RGB(255, 51, 51);
    return RGB(92, 223, 48);
}

SOfferRemarks BuildOfferRemarks(unsigned statusFlags, std::wstring_view servicesLine, int travelType)
{
    SOfferRemarks remarks;
    const CString services = FieldText(servicesLine);
    // For Charter the services line is shown as it came; tooltip and services stay empty, and the
    // flags are not looked at.
    if (travelType == TravelType::Charter) {
        remarks.abbreviations = services;
        return remarks;
    }
    auto addAbbreviation = [&](const CString& abbreviation) {
        if (!remarks.abbreviations.IsEmpty())
            remarks.abbreviations += L",";
        remarks.abbreviations += abbreviation;
    };
    if ((statusFlags & 0x1) != 0) {
        addAbbreviation(Text(IDS_OFFER_CHILD_REDUCTION_ABBR));
        remarks.tooltip = Text(IDS_OFFER_CHILD_REDUCTION);
    }
    if ((statusFlags & 0x2) != 0) {
        addAbbreviation(Text(IDS_OFFER_EARLY_BOOKING_ABBR));
        if (!remarks.tooltip.IsEmpty())
            remarks.tooltip += L", ";
        remarks.tooltip += Text(IDS_OFFER_EARLY_BOOKING);
    }
    // The caption of the rental-car tab doubles as the search word, in upper case because the
    // items are compared in upper case.
    CString rentalCar = Text(IDS_RENTAL_CAR_TAB);
    rentalCar.MakeUpper();
    bool servicesListed = false;
    int start = 0;
    // The bound includes the length, and the last item moves start to one past it, which ends the
    // loop. An empty line gives one empty item, which is skipped.
    while (start <= services.GetLength()) {
        int end = services.Find(L',', start);
        if (end < 0)
            end = services.GetLength();
        const CString item = services.Mid(start, end - start);
        start = end + 1;
        if (item.IsEmpty())
            continue;
        CString upper = item;
        upper.MakeUpper();
        if (upper.Find(rentalCar) >= 0) {
            addAbbreviation(Text(IDS_OFFER_RENTAL_CAR_ABBR));
        } else if (upper.Find(L"ZUG ZUM FLUG") >= 0) {
            addAbbreviation(Text(IDS_OFFER_RAIL_AND_FLY_ABBR));
            // Remembered so that ApplyServiceFlags does not add the same service again from its
            // flag.
            remarks.railAndFly = true;
        } else if (upper.Find(L"OHNE TRANSFER") >= 0 || upper.Find(L"KEIN TRANSFER") >= 0 ||
            upper.Find(L"TRANSFER EXCLUSIVE") >= 0 || upper.Find(L"TRANSFER EXKLUSIVE") >= 0) {
            // Items that say there is no transfer are dropped from both the abbreviations and the
            // tooltip.
            continue;
        } else if (!servicesListed) {
            // All other services share one abbreviation, added for the first of them; the tooltip
            // still names each one.
            addAbbreviation(Text(IDS_OFFER_SERVICES_ABBR));
            servicesListed = true;
        }
        if (!remarks.tooltip.IsEmpty())
            remarks.tooltip += L",";
        remarks.tooltip += item;
    }
    remarks.services = remarks.tooltip;
    return remarks;
}

SOfferTransfer ApplyServiceFlags(const CString& flagsField, int travelType, SOfferRemarks& remarks)
{
    SOfferTransfer transfer;
    // "0" is also what SplitOfferCodes supplies for an empty flags field. The travel type then
    // decides the mark, and flagsNumber stays empty.
    if (flagsField == L"0") {
        const bool included = travelType == TravelType::Cruise650 || travelType == TravelType::Package651 ||
            travelType == TravelType::Package;
        transfer.mark = included ? L"1" : L"2";
    } else {
        // The field is hexadecimal and flagsNumber holds it in decimal: "A00" gives "2560". Bit
        // 0x200 of it sets mark "2" for no transfer, and bit 0x800 adds "ZL".
        transfer.flags = static_cast<DWORD>(std::wcstoul(flagsField.GetString(), nullptr, 16));
        transfer.flagsNumber.Format(L"%u", transfer.flags);
        transfer.mark = (transfer.flags & 0x200) != 0 ? L"2" : L"1";
    }
    transfer.tooltip = Text(transfer.mark == L"1" ? IDS_OFFER_TRANSFER_INCLUDED : IDS_OFFER_TRANSFER_NOT_INCLUDED);
    if ((transfer.flags & 0x800) != 0 && remarks.abbreviations.Find(L"ZL") < 0)
        AppendItem(remarks.abbreviations, L"ZL");
    if ((transfer.flags & 0x2) != 0 && !remarks.railAndFly) {
        const CString railAndFly = Text(IDS_OFFER_RAIL_AND_FLY);
        AppendItem(remarks.services, railAndFly);
        remarks.tooltip = railAndFly;
        AppendItem(remarks.abbreviations, L"ZzF");
    }
    // The services text is searched first, so a rental car already named there is not listed
    // twice.
    if ((transfer.flags & 0x1) != 0 && !ContainsNoCase(remarks.services, L"MIETWAGEN")) {
        AppendItem(remarks.services, Text(IDS_RENTAL_CAR_TAB));
        remarks.tooltip = remarks.services;
        AppendItem(remarks.abbreviations, L"MW");
    }
    return transfer;
}

SOfferPercent ReadOfferPercent(std::wstring_view line)
{
    SOfferPercent percent;
    const int value = FieldInt(WithoutCarriageReturn(line));
    // The cast turns a negative number into a very large one, so one comparison catches both ends:
    // -1 and 101 both become 100 with outOfRange set.
    if (static_cast<unsigned>(value) > 100U) {
        percent.value = 100;
        percent.outOfRange = true;
    } else {
        percent.value = value;
    }
    return percent;
}

CString DisplayedOperatorCode(const CString& code, bool marketGb)
{
    if (marketGb)
        return code;
    // Outside GB "ABC-XY" is shown as "ABC"; a code without a dash stays whole.
    const int dash = code.Find(L'-');
    return dash >= 0 ? code.Left(dash) : code;
}

SOfferTypeCell BuildOfferTypeCell(int travelType, wchar_t toepfeLetter)
{
    switch (travelType) {
    case TravelType::Charter:
        return {Text(IDS_OFFER_TYPE_CHARTER_ABBR), Text(IDS_OFFER_TYPE_CHARTER)};
    case TravelType::HotelOnly:
        return {Text(IDS_OFFER_TYPE_HOTEL_ABBR), Text(IDS_OFFER_TYPE_HOTEL)};
    case TravelType::HolidayHome:
        return {Text(IDS_OFFER_TYPE_HOLIDAY_HOME_ABBR), Text(IDS_OFFER_TYPE_HOLIDAY_HOME)};
    default:
        break;
    }
    // OfferTypeLetter answers '-' when nothing matched, and a zero letter is treated alike. Any
    // other letter is shown as it is, without a tooltip.
    if (toepfeLetter == L'-' || toepfeLetter == 0)
        return {Text(IDS_OFFER_TYPE_SPECIAL_ABBR), Text(IDS_OFFER_TYPE_SPECIAL)};
    return {CString(std::wstring(1, toepfeLetter)), CString()};
}

SOfferCodes SplitOfferCodes(std::wstring_view line)
{
    line = WithoutCarriageReturn(line);
    // Fields the line does not have stay empty, and text after the tenth field is ignored.
    // "ABC;P;X;;;;;;;A00" gives hotel code ABC, travel type P, program type X and flags A00.
    std::array<std::wstring_view, 10> fields{};
    std::size_t start = 0;
    for (std::size_t index = 0; index < fields.size() && start <= line.size(); ++index) {
        std::size_t end = line.find(L';', start);
        if (end == std::wstring_view::npos)
            end = line.size();
        fields[index] = line.substr(start, end - start);
        start = end + 1;
    }
    SOfferCodes codes;
    codes.hotelCode = FieldText(fields[0]);
    codes.travelType = FieldText(fields[1]);
    codes.programType = FieldText(fields[2]);
    // An empty or absent tenth field becomes "0", the value ApplyServiceFlags takes as no flags
    // sent.
    codes.serviceFlags = fields[9].empty() ? CString(L"0") : FieldText(fields[9]);
    return codes;
}
