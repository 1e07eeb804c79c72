/*
 * Repairs a "|"-separated search record by editing its text, not a list of fields. The kind in
 * field 3 selects a table of field numbers. Missing separators are inserted first, because the
 * later steps find destination and departures by position. A package record may then turn into a
 * hotel record, which also switches the table. Last, the destination and departure texts are
 * shortened. Each step reads its fields afresh and changes them by searching the record for their
 * text.
 */
#include "application/WebStartRecord.h"

#include <cstdlib>
#include <vector>

#include "application/WebStartRequest.h"
#include "search/Airports.h"

namespace {

struct FieldNumbers
{
    int need;              // separators the complete record has
    int a, b, c, d, e, f;  // -1: the kind has no such field
};

constexpr FieldNumbers kPackage{19, 5, 7, 16, 17, 4, 5};
constexpr FieldNumbers kCharter{15, 5, 7, -1, -1, 4, 5};
// Fields b, c and d sit one lower than in a package (6, 15, 16 against 7, 16, 17) and one
// separator less is needed, which fits the departure that PackageToHotel takes out.
constexpr FieldNumbers kHotel{18, -1, 6, 15, 16, -1, -1};

const FieldNumbers* NumbersOf(int kind)
{
    switch (kind) {
    case 1:
        return &kPackage;
    case 2:
        return &kCharter;
    case 3:
        return &kHotel;
    default:
        return nullptr;
    }
}

int Separators(const CString& record)
{
    int count = 0;
    for (int i = 0; i < record.GetLength(); ++i)
        count += record[i] == L'|' ? 1 : 0;
    return count;
}

// Splits the record on each call, because the steps change it between reads. The -1 of a layout
// and an index past the end both give an empty text.
CString Field(const CString& record, int index)
{
    if (index < 0)
        return {};
    const std::vector<CString> fields = CWebStartRequest::Fields(record);
    return index < static_cast<int>(fields.size()) ? fields[index] : CString();
}

// wcstol accepts leading blanks and a sign, so "-3" counts as a number and callers test the value
// themselves. An empty text is refused first, since its conversion would end where the text ends
// and pass as a complete 0.
bool ReadNumber(const CString& text, long& number)
{
    if (text.IsEmpty())
        return false;
    wchar_t* end = nullptr;
    number = std::wcstol(text.GetString(), &end, 10);
    // The whole field: a NUL inside it ("1\0") ends the conversion, not the field.
    return end == text.GetString() + text.GetLength();
}

bool IsCode(CAirports* airports, const CString& text)
{
    return airports != nullptr && text.GetLength() == 3 && airports->IsAirportCode(text);
}

// Step 1: insert the empty fields that hand-written records leave out. Every pass that changes
// the record adds a separator, so at most `need` passes run whatever the record holds.
void InsertMissingFields(CString& record, const FieldNumbers& numbers)
{
    // A record that already has its separators is not touched. The count is checked again between
    // the insertions, so the next test does not run on a record that is complete by then.
    for (int pass = 0; pass < numbers.need && Separators(record) < numbers.need; ++pass) {
        const int before = Separators(record);
        bool changed = false;
        long number = 0;
        // Field a is also the departure field f. A number other than 0 there means that this
        // departure was left out: "|FRA|7|" becomes "|FRA||7|" and the 7 moves from field 5 to 6.
        const CString a = Field(record, numbers.a);
        if (numbers.a >= 0 && ReadNumber(a, number) && number != 0)
            changed |= record.Replace(L"|" + a, L"||" + a) > 0;
        if (Separators(record) >= numbers.need)
            break;
        const CString b = Field(record, numbers.b);
        const CString beforeB = Field(record, numbers.b - 1);
        long ignored = 0;
        if ((b.IsEmpty() || !ReadNumber(b, ignored)) && ReadNumber(beforeB, number) && number > 0)
            changed |= record.Replace(L"|" + beforeB + L"|", L"|" + beforeB + L"||") > 0;
        if (Separators(record) >= numbers.need)
            break;
        // A text with a leading colon in field c is a destination standing one place too early;
        // the empty field pushes it on to d, in a package from 16 to 17.
        const CString c = Field(record, numbers.c);
        if (numbers.c >= 0 && c.GetLength() > 0 && c[0] == L':')
            changed |= record.Replace(L"|" + c + L"|", L"||" + c + L"|") > 0;
        if (!changed || Separators(record) <= before)
            break;
    }
}

// The first blank of `text` at a position other than 0 and 4; -1 when there is none.
int FirstBlankOutside0And4(const CString& text)
{
    for (int i = 1; i < text.GetLength(); ++i) {
        if (text[i] == L' ' && i != 4)
            return i;
    }
    return -1;
}

// Step 2: a package search for a single destination becomes a hotel search. True when it did.
bool PackageToHotel(CString& record, const FieldNumbers& numbers)
{
    // For ":PMI Palma AYT" the blank at 4 is passed over and p is 10, so the key is "1|PMI Palma"
    // and the second text "AYT". The key is found when the departure after the kind begins with
    // the destination's own place, and that makes it a hotel search.
    const CString d = Field(record, numbers.d);
    const int p = FirstBlankOutside0And4(d);
    if (p >= 1) {
        bool becameHotel = false;
        const CString key = L"1|" + d.Mid(1, p - 1);
        if (record.Find(key) >= 0) {
            record.Replace(key, L"3|");
            becameHotel = true;
        }
        int start = p + 1;
        const CString second = d.Tokenize(L" ", start);
        if (!second.IsEmpty())
            record.Replace(L"|" + second + L"|", L"|");
        return becameHotel;
    }
    // With an empty destination the text searched for below would shrink to "1|" and match the
    // kind field itself.
    if (d.IsEmpty())
        return false;
    // The longer text is tried first because it also takes out a bar: "1|PMI||" becomes "3||",
    // while the shorter search would leave "3|||".
    if (record.Replace(L"1|" + d.Mid(1) + L"||", L"3||") > 0)
        return true;
    return record.Replace(L"1|" + d.Mid(1), L"3|") > 0;
}

// Step 3: the destination field keeps its airport code (with the name that follows it).
void CutDestination(CString& record, int dField, CAirports* airports)
{
    const CString d = Field(record, dField);
    CString r = L":";
    if (d.GetLength() > 4) {
        if (IsCode(airports, d.Mid(1, 3)) && d[4] == L' ')
            r += d.Mid(4);
        if (d.GetLength() > 5) {
            const int q = d.Find(L' ', 5);
            if (q >= 5)
                r += d.Mid(1, q - 1);
        }
        // An x counts when exactly one character stands between it and a blank or the end. In
        // ":HERx1" t is 4 and the length 6, so r, still ":", becomes "HER". A capital X is looked
        // for only when there is no small one.
        for (const wchar_t letter : {L'x', L'X'}) {
            const int t = d.Find(letter);
            if (t < 0)
                continue;
            if (t == 0)
                break;
            if (t + 2 == d.GetLength() || (t + 2 < d.GetLength() && d[t + 2] == L' ')) {
                if (r == L":")
                    r = d.Mid(1, t - 1);
                else
                    r.Replace(d.Mid(1, t), d.Mid(1, t - 1));
            }
            break;
        }
    }
    if (r == L":")
        r = d;
    record.Replace(L"|" + d + L"|", L"|" + r + L"|");
}

// Step 4: departure fields keep only their airport codes.
void CutDepartures(CString& record, const FieldNumbers& numbers, CAirports* airports)
{
    const CString f = Field(record, numbers.f);
    if (f.GetLength() > 3) {
        for (int i = 0; i + 3 <= f.GetLength(); ++i) {
            if (IsCode(airports, f.Mid(i, 3))) {
                record.Replace(L"|" + f + L"|", L"|" + f.Mid(i, 3) + L"|");
                break;
            }
        }
    }
    const CString e = Field(record, numbers.e);
    if (e.GetLength() <= 3)
        return;
    // An empty field f leaves room for a second departure out of e: "|FRA MUC||" becomes
    // "|FRA|MUC|", with the number of bars unchanged.
    const std::size_t most = f.IsEmpty() ? 2 : 1;
    std::vector<CString> codes;
    // A hit moves the window by three letters, so codes cannot overlap; a miss moves it by one, so
    // a code is found at any position.
    for (int i = 0; i + 3 <= e.GetLength() && codes.size() < most;) {
        if (IsCode(airports, e.Mid(i, 3))) {
            codes.push_back(e.Mid(i, 3));
            i += 3;
        } else {
            ++i;
        }
    }
    if (codes.empty())
        return;
    if (codes.size() == 2)
        record.Replace(L"|" + e + L"||", L"|" + codes[0] + L"|" + codes[1] + L"|");
    else
        record.Replace(L"|" + e + L"|", L"|" + codes[0] + L"|");
}

}  // namespace

CString CWebStartRecord::NormaliseWebStartRecord(const CString& record, CAirports* airports)
{
    long kind = 0;
    if (!ReadNumber(Field(record, 3), kind))
        return record;
    const FieldNumbers* numbers = NumbersOf(static_cast<int>(kind));
    if (numbers == nullptr)
        return record;
    CString result = record;
    InsertMissingFields(result, *numbers);
    // Has to follow the insertion, as the destination is read by its number. Once the kind is 3,
    // the departures are left alone and the destination is taken from field 16 instead of 17.
    if (kind == 1 && PackageToHotel(result, *numbers)) {
        kind = 3;
        numbers = &kHotel;
    }
    if (kind == 1 || kind == 3)
        CutDestination(result, numbers->d, airports);
    if (kind == 1 || kind == 2)
        CutDepartures(result, *numbers, airports);
    return result;
}
