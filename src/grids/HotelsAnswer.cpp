#include "grids/HotelsAnswer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cwchar>

#include "grids/LineRecordReader.h"
#include "grids/ResultAnswer.h"
#include "grids/ResultPageRequest.h"
#include "net/UrlEscaping.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"

namespace {

std::wstring_view WithoutCarriageReturn(std::wstring_view field)
{
    if (!field.empty() && field.back() == L'\r')
        field.remove_suffix(1);
    return field;
}

void Assign(CAnswerField& target, std::wstring_view field)
{
    target = WithoutCarriageReturn(field);
}

// The ';'-field `index` of a line, as a view.
std::wstring_view FieldOf(std::wstring_view line, int index)
{
    for (int i = 0; i < index; ++i) {
        const std::size_t separator = line.find(L';');
        if (separator == std::wstring_view::npos)
            return {};
        line.remove_prefix(separator + 1);
    }
    return line.substr(0, line.find(L';'));
}

// The name with every "&quot;" a double quote: most names have none and stay a view into the
// answer; the others are decoded in one pass and kept in the answer's arena.
void AssignName(CAnswerField& target, std::wstring_view field, CTextArena& decodedNames, std::wstring& decoded)
{
    static constexpr std::wstring_view entity = L"&quot;";
    field = WithoutCarriageReturn(field);
    std::size_t found = field.find(entity);
    if (found == std::wstring_view::npos) {
        target = field;
        return;
    }
    decoded.clear();
    while (found != std::wstring_view::npos) {
        decoded.append(field.substr(0, found));
        decoded += L'"';
        field.remove_prefix(found + entity.size());
        found = field.find(entity);
    }
    decoded.append(field);
    target = decodedNames.Keep(decoded);
}

// L13 "own;min;max;rating": its fields in one walk along the line.
void ReadStars(SHotelRecord& record, std::wstring_view line)
{
    line = WithoutCarriageReturn(line);
    CAnswerField* const fields[] = {&record.ownStars, &record.minStars, &record.maxStars, &record.rating};
    for (CAnswerField* field : fields) {
        const std::size_t separator = line.find(L';');
        *field = line.substr(0, separator);
        if (separator == std::wstring_view::npos) {
            line = {};
        } else {
            line.remove_prefix(separator + 1);
        }
    }
}

// One record of 17 or 21 lines straight into its place; fields beyond the end stay empty.
void ReadHotelRecord(
    CLineRecordReader& reader, bool objectLayout, SHotelRecord& record, CTextArena& decodedNames, std::wstring& decoded)
{
    AssignName(record.name, reader.NextLine(), decodedNames, decoded);
    Assign(record.iff, reader.NextLine());
    reader.NextLine();
    reader.NextLine();
    reader.NextLine();
    Assign(record.place, reader.NextLine());
    reader.NextLine();
    Assign(record.regionRef, reader.NextLine());
    Assign(record.airport, reader.NextLine());
    Assign(record.wishPercent, reader.NextLine());
    const std::wstring_view hotelFeatures = reader.NextLine();
    Assign(record.days, reader.NextLine());
    Assign(record.price, reader.NextLine());
    ReadStars(record, reader.NextLine());
    record.marked = WithoutCarriageReturn(reader.NextLine()) == L"1";
    Assign(record.operators, reader.NextLine());
    Assign(record.topOffer, reader.NextLine());
    if (!objectLayout) {
        record.features = FieldInt(hotelFeatures);
        return;
    }
    reader.NextLine();
    Assign(record.objectOperator, FieldOf(WithoutCarriageReturn(reader.NextLine()), 0));
    Assign(record.accommodation, FieldOf(WithoutCarriageReturn(reader.NextLine()), 0));
    record.features = FieldInt(reader.NextLine());
}

// "name:IFF": the name up to the first ':', the IFF the number after it.
SHotelPlace PlaceOf(std::wstring_view line)
{
    line = WithoutCarriageReturn(line);
    SHotelPlace place;
    const std::size_t colon = line.find(L':');
    const std::wstring_view name = line.substr(0, colon);
    place.strName.SetString(name.data(), static_cast<int>(name.size()));
    if (colon != std::wstring_view::npos)
        place.nIff = FieldInt(line.substr(colon + 1));
    return place;
}

// A place list longer than this is no list the server means; its places are passed over.
constexpr int kMaxHotelPlaces = 10000;

// The decimal digits of a number, as "%d" writes them, without a format.
void AppendNumber(std::wstring& text, int number)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    wchar_t wide[16];
    const std::size_t length = static_cast<std::size_t>(end - digits);
    std::copy(digits, end, wide);
    text.append(wide, length);
}

}  // namespace

SHotelsAnswer ParseHotelsAnswer(const CString& answer, bool objectLayout, bool readPlaces, int pageSize)
{
    return ParseHotelsAnswer(std::make_shared<const CString>(answer), objectLayout, readPlaces, pageSize);
}

SHotelsAnswer ParseHotelsAnswer(std::shared_ptr<const CString> answer, bool objectLayout, bool readPlaces, int pageSize)
{
    SHotelsAnswer result;
    result.text = answer ? std::move(answer) : std::make_shared<const CString>();
    result.form = ClassifyAnswerText(*result.text);
    if (result.form != EResultAnswer::Rows)
        return result;
    CLineRecordReader reader(*result.text);
    const std::optional<int> places = reader.ReadCountLine();
    if (!places) {
        result.form = EResultAnswer::Unreadable;
        return result;
    }
    const int placeLimit = RowsToShow(*places, *places, kMaxHotelPlaces);
    if (readPlaces)
        result.places.reserve(static_cast<std::size_t>(placeLimit));
    for (int i = 0; i < *places; ++i) {
        if (!reader.HasMoreLines()) {
            result.form = EResultAnswer::Unreadable;
            return result;
        }
        const std::wstring_view line = reader.NextLine();
        if (readPlaces && i < placeLimit)
            result.places.push_back(PlaceOf(line));
    }
    if (!reader.HasMoreLines()) {
        result.form = EResultAnswer::Unreadable;
        return result;
    }
    result.complete = true;
    const std::optional<int> count = reader.ReadCountLine();
    result.announced = count.value_or(0);
    const int limit = RowsToShow(result.announced, result.announced, pageSize);
    if (limit > 0) {
        result.records.reserve(static_cast<std::size_t>(limit));
        std::wstring decoded;
        while (static_cast<int>(result.records.size()) < limit && reader.HasMoreLines())
            ReadHotelRecord(reader, objectLayout, result.records.emplace_back(), result.decodedNames, decoded);
    }
    result.form = ClassifyReadAnswer(count, true, result.records.size());
    result.cutFields = reader.CutFields();
    return result;
}

CString SemicolonField(const CString& text, int index)
{
    return CString(FieldOf(text.Std(), index));
}

CString HotelKey(const SHotelRecord& record, bool objectLayout)
{
    std::wstring key;
    HotelKey(record, objectLayout, key);
    return CString(std::move(key));
}

void HotelKey(const SHotelRecord& record, bool objectLayout, std::wstring& key)
{
    key.assign(record.iff.Std());
    if (objectLayout)
        key.append(1, L';').append(record.objectOperator.Std()).append(1, L';').append(record.accommodation.Std());
}

namespace {

// Calls `visit(code, index)` for every ';'-field of `codes`; an empty text is one empty code.
// Codes are a few characters long: an inline scan finds their ends faster than a library call.
template <typename Visit> void ForEachCode(std::wstring_view codes, Visit&& visit)
{
    const wchar_t* code = codes.data();
    const wchar_t* const end = code + codes.size();
    for (std::size_t index = 0;; ++index) {
        const wchar_t* const separator = std::find(code, end, L';');
        visit(std::wstring_view(code, static_cast<std::size_t>(separator - code)), index);
        if (separator == end)
            return;
        code = separator + 1;
    }
}

}  // namespace

SOperatorCounts CountOperators(std::wstring_view codes, const std::function<bool(const CString&)>& isOwnOperator)
{
    SOperatorCounts counts;
    CountOperators(codes, isOwnOperator, counts);
    return counts;
}

void CountOperators(
    std::wstring_view codes, const std::function<bool(const CString&)>& isOwnOperator, SOperatorCounts& counts)
{
    // Each code is asked about once: the own codes go into the tooltip at once, and the answer
    // is kept, one bit per code (a longer list than a hotel ever has asks again for the codes
    // beyond), for the walk that adds the others.
    constexpr std::size_t kKeptAnswers = 64;
    std::uint64_t ownBits = 0;
    // One text for every code: codes are short, so it never allocates.
    CString code;
    const auto askOwn = [&](std::wstring_view field) {
        code.SetString(field.data(), static_cast<int>(field.size()));
        return isOwnOperator(code);
    };
    int own = 0;
    int other = 0;
    std::size_t ownLength = 0;
    std::size_t otherLength = 0;
    std::wstring& tooltip = counts.tooltip;
    tooltip.clear();
    tooltip.reserve(codes.size() + 8);
    ForEachCode(codes, [&](std::wstring_view field, std::size_t index) {
        const bool isOwn = askOwn(field);
        if (isOwn) {
            if (index < kKeptAnswers)
                ownBits |= std::uint64_t{1} << index;
            tooltip.append(field).append(1, L' ');
        }
        ++(isOwn ? own : other);
        (isOwn ? ownLength : otherLength) += field.size() + 1;
    });

    counts.text.clear();
    AppendNumber(counts.text, own);
    counts.text += L" / ";
    AppendNumber(counts.text, other);
    // A side without codes (or with only one empty code) shows "-".
    if (ownLength <= 1)
        tooltip.assign(L"- ");
    tooltip += L" / ";
    if (otherLength <= 1) {
        tooltip += L"-";
        return;
    }
    ForEachCode(codes, [&](std::wstring_view field, std::size_t index) {
        if (!(index < kKeptAnswers ? ((ownBits >> index) & 1) != 0 : askOwn(field)))
            tooltip.append(field).append(1, L' ');
    });
}

SStarCells StarCells(const SHotelRecord& record)
{
    SStarCells cells;
    StarCells(record, cells);
    return cells;
}

void StarCells(const SHotelRecord& record, SStarCells& cells)
{
    const std::wstring_view own = record.ownStars.Std();
    const std::wstring_view min = record.minStars.Std();
    const std::wstring_view max = record.maxStars.Std();
    cells.shown.assign(min == max ? min : own);
    cells.sortKey.clear();
    for (const wchar_t ch : cells.shown)
        if (ch != L'.')
            cells.sortKey += ch;
    cells.tooltip.assign(L"Velmo: ").append(own).append(L" Min: ").append(min).append(L" Max: ").append(max);
    cells.minMaxOwn.assign(min).append(1, L';').append(max).append(1, L';').append(own);
}

SRatingCells RatingCells(std::wstring_view rating, int number)
{
    SRatingCells cells;
    RatingCells(rating, number, cells);
    return cells;
}

void RatingCells(std::wstring_view rating, int number, SRatingCells& cells)
{
    // The fields are a few characters long: an inline scan finds their ends.
    const wchar_t* const end = rating.data() + rating.size();
    const wchar_t* start = rating.data();
    for (int i = 0; i < 2 && start != end; ++i) {
        const wchar_t* const separator = std::find(start, end, L'_');
        start = separator == end ? end : separator + 1;
    }
    const std::wstring_view value(start, static_cast<std::size_t>(std::find(start, end, L'_') - start));
    cells.details.clear();
    if (rating.empty() || value.empty()) {
        cells.value.assign(L"100");
        return;
    }
    cells.value.assign(value);
    AppendNumber(cells.details, number);
    cells.details += L'_';
    cells.details += rating;
}

CString TopOfferOperator(const SHotelRecord& record)
{
    return CString(FieldOf(record.topOffer.Std(), 0));
}

CString TopOfferText(const SHotelRecord& record, const CString& market)
{
    const DWORD roomBits =
        static_cast<DWORD>(std::wcstoul(CString(FieldOf(record.topOffer.Std(), 1)).GetString(), nullptr, 10));
    CBoardBit board;
    board.m_nValue = FieldInt(FieldOf(record.topOffer.Std(), 3));
    CString upperMarket = market;
    upperMarket.MakeUpper();
    const CString meal = upperMarket == L"FR" ? board.GetLongText(market) : board.GetShortText(market);
    return TopOfferOperator(record) + L" " + CRoomBit::GetShortText(roomBits) + L" " + meal;
}

CString PlaceIffList(const std::vector<SHotelPlace>& places)
{
    CString list;
    for (const SHotelPlace& place : places)
        list.AppendFormat(L"%d;", place.nIff);
    if (!list.IsEmpty())
        list.Truncate(list.GetLength() - 1);
    return list;
}

CString BuildHotelsRequestPath(const SResultPageSession& session, const CString& regionKey, const CString& params,
    int pageSize, bool objectLayout, const CString& placePiece)
{
    CString path = session.searchUrl;
    path += L"&port=" + session.travelTypeCode;
    path += KidPiece(session, params);
    path += session.agencyIdParams;
    path += L"&zielgebiets_kenner=" + regionKey;
    path.AppendFormat(
        L"&anzahl_treffer_seite=%d&hotelanzahl=0;%d&formatierung=%d", pageSize, pageSize, objectLayout ? 24 : 8);
    path += L"&header=2";
    path += placePiece;
    path += params;
    path += L"&SID=" + session.sessionId;
    path += L"&country=" + session.country;
    path.AppendFormat(L"&subagent=%d", session.subAgent);
    path += L"&uc=ho";
    if (session.debug)
        path += L"&VRModus=DEBUG";
    return path;
}

CString PlaceNamePiece(const CString& placeName)
{
    CString escaped = placeName;
    escaped.Replace(L"%", L"%25");
    UrlEscapeSpecialChars(escaped);
    return L"&s_ort=" + escaped;
}
