/*
 * Converts the search record to and from JSON and squeezes user values into the small numbers it
 * stores. The two member tables and ForEachFixedText name each JSON field once, and toJSON and
 * fromJSON both walk them, so the two directions cannot drift apart in their keys. A field missing
 * from these lists is neither written nor read. toJSON sets a marker that fromJSON demands before
 * it touches any field, so refused input leaves the record as it was.
 */
#include "search/ODDLGDATA.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "common/ApplicationLog.h"
#include "platform/CodePage.h"

namespace {

// The JSON form's integer members; the two bit words go out unsigned, so that a field holding
// -1 reads 4294967295 in the clipboard text.
struct IntegerMember
{
    const char* name;
    int ODDLGDATA::*field;
    bool writtenUnsigned;
};

// The strings are the keys of the JSON text itself; renaming one makes text written earlier read
// as 0 for that field.
constexpr IntegerMember kIntegerMembers[] = {
    {"nStars", &ODDLGDATA::nStars, false},
    {"nZimmer", &ODDLGDATA::nZimmer, false},
    {"nVerpf", &ODDLGDATA::nVerpf, false},
    {"nErw", &ODDLGDATA::nErw, false},
    {"nKinder0", &ODDLGDATA::nKinder0, false},
    {"nKinder1", &ODDLGDATA::nKinder1, false},
    {"nKinder2", &ODDLGDATA::nKinder2, false},
    {"nKinder3", &ODDLGDATA::nKinder3, false},
    {"nFlags", &ODDLGDATA::nFlags, false},
    {"nHotelBit", &ODDLGDATA::nHotelBit, false},
    {"nWellBit1", &ODDLGDATA::nWellBit1, false},
    {"nWellBit2", &ODDLGDATA::nWellBit2, false},
    {"nWellBit3", &ODDLGDATA::nWellBit3, false},
    {"nWellBit4", &ODDLGDATA::nWellBit4, false},
    {"nWellBit5", &ODDLGDATA::nWellBit5, false},
    {"nAktiveAttribs", &ODDLGDATA::nAktiveAttribs, false},
    {"nObjektBit", &ODDLGDATA::nObjektBit, false},
    {"nAktiveAttribsFewo", &ODDLGDATA::nAktiveAttribsFewo, false},
    {"nHotelBit2", &ODDLGDATA::nHotelBit2, false},
    {"nHotelBit3", &ODDLGDATA::nHotelBit3, false},
    {"nWAttribute", &ODDLGDATA::nWAttribute, false},
    {"nWKorbCount", &ODDLGDATA::nWKorbCount, false},
    {"nOWTyp", &ODDLGDATA::nOWTyp, false},
    {"nSelTransfer", &ODDLGDATA::nSelTransfer, true},
    {"nVABit", &ODDLGDATA::nVABit, true},
    {"nDate", &ODDLGDATA::nDate, false},
    {"nDauer", &ODDLGDATA::nDauer, false},
    {"nDauerTo", &ODDLGDATA::nDauerTo, false},
    {"nMemberDauer", &ODDLGDATA::nMemberDauer, false},
};

struct GrowableTextMember
{
    const char* name;
    CString ODDLGDATA::*field;
};

constexpr GrowableTextMember kGrowableTextMembers[] = {
    {"strIndex1", &ODDLGDATA::strIndex1},
    {"strIndex2", &ODDLGDATA::strIndex2},
    {"strRef", &ODDLGDATA::strRef},
    {"strDLC", &ODDLGDATA::strDLC},
    {"strVRort", &ODDLGDATA::strVRort},
    {"strHBSuche", &ODDLGDATA::strHBSuche},
    {"strAb", &ODDLGDATA::strAb},
    {"strZiel", &ODDLGDATA::strZiel},
    {"strHot", &ODDLGDATA::strHot},
    {"strOrt", &ODDLGDATA::strOrt},
};

constexpr char kMarker[] = "isODDLGDATA";

// Applies `action(name, field)` to every fixed-width text member, whatever its width.
template <class Record, class Action> void ForEachFixedText(Record& record, Action action)
{
    // These members go through a generic action instead of a table because a table needs one
    // member type, while their types may differ by width. Record is deduced as const when toJSON
    // writes and as mutable when fromJSON assigns.
    action("strVA", record.strVA);
    action("strPreis", record.strPreis);
    action("strDLC2", record.strDLC2);
    action("strDLC3", record.strDLC3);
    action("strDLC4", record.strDLC4);
    action("strDateHin", record.strDateHin);
    action("strDateRue", record.strDateRue);
}

Json::Value Utf8Value(const CString& text)
{
    return Json::Value(WideToUtf8(text.Std()));
}

bool MarkerIsSet(const Json::Value& marker)
{
    // Follows the value's content and not just its type: 1, "x" and [0] count as set, while 0, ""
    // and [] do not. The text "false" is a non-empty string and therefore counts as set.
    switch (marker.type()) {
    case Json::nullValue:
        return false;
    case Json::booleanValue:
        return marker.asBool();
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return marker.asDouble() != 0.0;
    case Json::stringValue:
        return !marker.asString().empty();
    case Json::arrayValue:
    case Json::objectValue:
        return !marker.empty();
    }
    return false;
}

// Every value a field can be written as (signed, or unsigned up to 2^32 - 1) reads back into
// the same 32 bits; anything else - another type, a number outside that range - cannot be the
// field and reads as 0, the value of a missing member.
int ReadInteger(const Json::Value* member)
{
    if (member == nullptr) {
        return 0;
    }
    if (member->isBool()) {
        return member->asBool() ? 1 : 0;
    }
    if (!member->isNumeric()) {
        return 0;
    }
    // Rounds toward zero, so 2.7 reads as 2 and -1.9 as -1.
    const double whole = std::trunc(member->asDouble());
    if (member->isIntegral()) {
        // isInt64 has to come first, because asInt64 throws for a number that does not fit, such
        // as 2^63.
        if (member->isInt64() && member->asInt64() >= INT32_MIN &&
            member->asInt64() <= static_cast<std::int64_t>(UINT32_MAX)) {
            // Going through 32 unsigned bits undoes the unsigned writing: 4294967295 becomes -1
            // again, and a plain -1 also stays -1.
            return static_cast<int>(static_cast<std::uint32_t>(member->asInt64()));
        }
        return 0;
    }
    // The range is tested before the cast, since converting a double that the integer type cannot
    // hold is undefined behaviour.
    if (whole < static_cast<double>(INT32_MIN) || whole > static_cast<double>(UINT32_MAX)) {
        return 0;
    }
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)));
}

std::optional<CString> ReadText(const Json::Value* member)
{
    // The empty optional keeps "missing or not a string" apart from an empty string that was
    // really sent; fromJSON relies on this for the growable texts.
    if (member == nullptr || !member->isString()) {
        return std::nullopt;
    }
    return CString(Utf8ToWide(member->asString()));
}

}  // namespace

void ODDLGDATA::Clear()
{
    *this = ODDLGDATA();
}

void ODDLGDATA::SetDauer(int days)
{
    // Only the upper end is capped: 120 is stored as 99, while zero and negative values pass
    // unchanged.
    nDauer = days > 99 ? 99 : days;
}

void ODDLGDATA::SetErw(int persons)
{
    // Stores a zero-based index: 3 persons give 2. Anything outside 1 to 8, such as 0 or 12, falls
    // back to 1, the index of two persons.
    nErw = persons >= 1 && persons <= 8 ? persons - 1 : 1;
}

void ODDLGDATA::SetStars(int stars)
{
    // Everything below three stars shares index 0, so 1 and 2 stars cannot be told apart
    // afterwards; from three to five the index is the stars minus 2.
    if (stars >= 5) {
        nStars = 3;
    } else if (stars == 4) {
        nStars = 2;
    } else if (stars == 3) {
        nStars = 1;
    } else {
        nStars = 0;
    }
}

Json::Value& ODDLGDATA::toJSON(Json::Value& value) const
{
    // Replaces whatever the caller's value held, so no older keys survive next to the record's
    // own.
    value = Json::Value(Json::objectValue);
    value[kMarker] = true;
    for (const IntegerMember& member : kIntegerMembers) {
        const int field = this->*member.field;
        value[member.name] = member.writtenUnsigned
            ? Json::Value(static_cast<Json::UInt>(static_cast<std::uint32_t>(field)))
            : Json::Value(field);
    }
    ForEachFixedText(*this, [&](const char* name, const auto& field) { value[name] = Utf8Value(field.Str()); });
    for (const GrowableTextMember& member : kGrowableTextMembers) {
        value[member.name] = Utf8Value(this->*member.field);
    }
    return value;
}

bool ODDLGDATA::fromJSON(const Json::Value& value)
{
    // Must precede the lookups, because find throws on a value that is neither an object nor null.
    if (!value.isObject()) {
        WriteApplicationLog(L"ODDLGDATA::fromJSON(): JSON-Daten ungueltig.");
        return false;
    }
    // find takes the key as a begin and end pointer; the 1 taken off drops the terminating zero
    // that sizeof counts.
    const Json::Value* marker = value.find(kMarker, kMarker + sizeof(kMarker) - 1);
    if (marker == nullptr || !MarkerIsSet(*marker)) {
        WriteApplicationLog(L"ODDLGDATA::fromJSON(): JSON-Daten hat kein 'isODDLGDATA'.");
        return false;
    }
    const auto find = [&](const char* name) { return value.find(name, name + std::char_traits<char>::length(name)); };
    for (const IntegerMember& member : kIntegerMembers) {
        // Written even when the key is missing, so an integer left out of the text becomes 0
        // instead of keeping its former value.
        this->*member.field = ReadInteger(find(member.name));
    }
    ForEachFixedText(*this, [&](const char* name, auto& field) { field = ReadText(find(name)).value_or(CString()); });
    for (const GrowableTextMember& member : kGrowableTextMembers) {
        // Unlike the integers and fixed-width texts above, a growable text whose key is missing or
        // holds no string keeps its present content. Call Clear first if nothing of the former
        // record may remain.
        if (std::optional<CString> text = ReadText(find(member.name))) {
            this->*member.field = *text;
        }
    }
    return true;
}
