#pragma once

// The answer of the hotels page: line 0 the number of places, that many lines "name:IFF", the
// count line, then one record per hotel: 17 lines in the hotel layout, 21 in the object layout
// (holiday homes and cruises). The record keeps the fields the grid shows; the helpers below
// turn them into the grid's cell texts.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"
#include "grids/TextArena.h"
#include "platform/CString.h"

constexpr int HOTEL_RECORD_LINES = 17;
constexpr int OBJECT_RECORD_LINES = 21;

// One place (resort) of the place list.
struct SHotelPlace
{
    int nIff = 0;
    CString strName;
};

// The fields are views into the text that the SHotelsAnswer they come from keeps: a record is
// read while that answer lives.
struct SHotelRecord
{
    // Each member from its initializer below; a page reads its records straight into new ones,
    // which are not cleared as a whole first.
    SHotelRecord() noexcept { }

    CAnswerField name;            // L0, "&quot;" already a double quote
    CAnswerField iff;             // L1
    CAnswerField place;           // L5
    CAnswerField regionRef;       // L7
    CAnswerField airport;         // L8
    CAnswerField wishPercent;     // L9
    int features = 0;             // L10 (hotel layout) or L20 (object layout), 0x1 .. 0x8
    CAnswerField days;            // L11
    CAnswerField price;           // L12
    CAnswerField ownStars;        // L13 field 0
    CAnswerField minStars;        // L13 field 1
    CAnswerField maxStars;        // L13 field 2
    CAnswerField rating;          // L13 field 3, empty when the hotel has none
    bool marked = false;          // L14 is exactly "1"
    CAnswerField operators;       // L15, codes separated by ';'
    CAnswerField topOffer;        // L16 "operator;room bits;-;meal-plan bits"
    CAnswerField objectOperator;  // L18 field 0 (object layout)
    CAnswerField accommodation;   // L19 field 0 (object layout)
};

struct SHotelsAnswer
{
    SHotelsAnswer() = default;
    // Moved only: a copy's records would still point into the text of the original.
    SHotelsAnswer(SHotelsAnswer&&) = default;
    SHotelsAnswer& operator=(SHotelsAnswer&&) = default;
    SHotelsAnswer(const SHotelsAnswer&) = delete;
    SHotelsAnswer& operator=(const SHotelsAnswer&) = delete;

    // The text the records' fields point into, and the names whose "&quot;" were decoded (an
    // arena: its texts stay where they are while it grows and when it is moved).
    std::shared_ptr<const CString> text;
    CTextArena decodedNames;
    std::vector<SHotelPlace> places;
    // False when the text ended within the place list or right after it (the form is then
    // Unreadable).
    bool complete = false;
    int announced = 0;                  // the count line
    std::vector<SHotelRecord> records;  // at most RowsToShow(announced, records, pageSize)
    // What the answer is: rows to show, no result, the server's error, cancelled, unreadable.
    EResultAnswer form = EResultAnswer::NoResult;
    int cutFields = 0;  // fields cut to kMaxAnswerFieldLength
};

// `readPlaces` false passes the place lines without keeping them (a map selection is in force
// and the former list stays). The result keeps `answer`, which its records point into.
SHotelsAnswer ParseHotelsAnswer(
    std::shared_ptr<const CString> answer, bool objectLayout, bool readPlaces, int pageSize);
// The same for a text the caller keeps: the result holds a copy.
SHotelsAnswer ParseHotelsAnswer(const CString& answer, bool objectLayout, bool readPlaces, int pageSize);

// The cells below come in two forms: a value for a single record, and one that writes into
// texts the caller keeps. A page's fill derives the same cells for every row, so it keeps one
// set of texts and reuses their room: deriving a row then allocates nothing.

// Column 0: the IFF; objects "IFF;operator;accommodation code".
CString HotelKey(const SHotelRecord& record, bool objectLayout);
void HotelKey(const SHotelRecord& record, bool objectLayout, std::wstring& key);

// Column 1: "own / other" tour operators of L15 and its tool tip "own list / other list".
struct SOperatorCounts
{
    std::wstring text;
    std::wstring tooltip;
};
// Whether a code is one of the agency's own operators: a reference to the caller's check, which
// is asked for every code of a row (no copy of the check, one indirect call).
class COperatorCheck
{
public:
    template <typename Check>
    requires(!std::is_same_v<std::remove_cvref_t<Check>, COperatorCheck> &&
        std::is_invocable_r_v<bool, const Check&, std::wstring_view>) COperatorCheck(const Check& check)
    noexcept  // NOLINT(google-explicit-constructor)
        : m_check(&check)
        , m_call([](const void* target, std::wstring_view code) -> bool {
            return (*static_cast<const Check*>(target))(code);
        })
    { }
    bool operator()(std::wstring_view code) const { return m_call(m_check, code); }

private:
    const void* m_check;
    bool (*m_call)(const void*, std::wstring_view);
};

// The own-operator check of a page's fill: `isOwn` gets a code as a C string (as far as its
// first null character) and is asked once per distinct short code of the page; a page repeats
// the same few codes in every row. Keep one for one fill, while the list behind `isOwn` stays.
class COwnOperatorCodes
{
public:
    explicit COwnOperatorCodes(std::function<bool(const wchar_t*)> isOwn);
    bool operator()(std::wstring_view code) const;

private:
    static constexpr std::size_t kCodeRoom = 8;  // longer codes are asked every time
    static constexpr std::size_t kCodes = 32;    // codes beyond are asked every time
    struct SKnownCode
    {
        wchar_t text[kCodeRoom];
        std::size_t length;
        bool own;
    };
    bool Ask(std::wstring_view code) const;

    std::function<bool(const wchar_t*)> m_isOwn;
    mutable std::size_t m_known = 0;
    mutable std::size_t m_next = 0;  // the code noted after the one asked last
    mutable SKnownCode m_codes[kCodes];
    mutable std::wstring m_code;  // the C string of a code for m_isOwn
};

SOperatorCounts CountOperators(std::wstring_view codes, COperatorCheck isOwnOperator);
void CountOperators(std::wstring_view codes, COperatorCheck isOwnOperator, SOperatorCounts& counts);

// Columns 7, 19 and 23 and the tool tip of 7: min stars when min equals max, else own stars.
struct SStarCells
{
    std::wstring shown;
    std::wstring sortKey;    // shown without "."
    std::wstring tooltip;    // "Velmo: own Min: min Max: max"
    std::wstring minMaxOwn;  // "min;max;own"
};
SStarCells StarCells(const SHotelRecord& record);
void StarCells(const SHotelRecord& record, SStarCells& cells);

// Columns 21 and 22 from the rating text: the value is its third '_'-field; "100" and an empty
// details cell when there is none. `number` is the hotel's IFF (-1 for objects).
struct SRatingCells
{
    std::wstring value;
    std::wstring details;
};
SRatingCells RatingCells(std::wstring_view rating, int number);
void RatingCells(std::wstring_view rating, int number, SRatingCells& cells);

// The derived cells of a row that a page's fill writes again for every record.
struct SHotelCellTexts
{
    std::wstring key;
    SOperatorCounts operators;
    SStarCells stars;
    SRatingCells rating;
};

// Column 24: the operator of the top offer.
CString TopOfferOperator(const SHotelRecord& record);
// Column 9 of the hotel layout: "operator room meal": the room code of the room bits and the
// meal-plan text of the meal-plan bits (the long text in market "FR", else the short one).
CString TopOfferText(const SHotelRecord& record, const CString& market);

// "%d;" of every place's IFF without the last ';'.
CString PlaceIffList(const std::vector<SHotelPlace>& places);
// The n-th ';'-field of a text, empty when it has fewer.
CString SemicolonField(const CString& text, int index);

struct SResultPageSession;

// The hotels page of region `regionKey`: search URL, "&port=", [KID], the agency parameters,
// "&zielgebiets_kenner=", page size and format (24 objects, 8 hotels), "&header=2", the place
// piece, the search parameters, "&SID=", "&country=", "&subagent=", "&uc=ho", ["&VRModus=DEBUG"].
CString BuildHotelsRequestPath(const SResultPageSession& session, const CString& regionKey, const CString& params,
    int pageSize, bool objectLayout, const CString& placePiece);
// "&s_ort=" + the place name escaped for a query string ("%" included, which the fixed-list
// escaping would leave as it is).
CString PlaceNamePiece(const CString& placeName);
