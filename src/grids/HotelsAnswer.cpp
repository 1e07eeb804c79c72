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
// answer; the others are decoded in one pass into a text the answer keeps.
void AssignName(CAnswerField& target, std::wstring_view field, std::deque<std::wstring>& decodedNames)
{
    static constexpr std::wstring_view entity = L"&quot;";
    field = WithoutCarriageReturn(field);
    std::size_t found = field.find(entity);
    if (found == std::wstring_view::npos) {
        target = field;
        return;
    }
    std::wstring& name = decodedNames.emplace_back();
    name.reserve(field.size());
    while (found != std::wstring_view::npos) {
        name.append(field.substr(0, found));
        name += L'"';
        field.remove_prefix(found + entity.size());
        found = field.find(entity);
    }
    name.append(field);
    target = std::wstring_view(name);
}

void ReadStars(SHotelRecord& record, std::wstring_view line)
{
    line = WithoutCarriageReturn(line);
    Assign(record.ownStars, FieldOf(line, 0));
    Assign(record.minStars, FieldOf(line, 1));
    Assign(record.maxStars, FieldOf(line, 2));
    Assign(record.rating, FieldOf(line, 3));
}

// One record of 17 or 21 lines straight into its place; fields beyond the end stay empty.
void ReadHotelRecord(
    CLineRecordReader& reader, bool objectLayout, SHotelRecord& record, std::deque<std::wstring>& decodedNames)
{
    AssignName(record.name, reader.NextLine(), decodedNames);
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
    text.append(digits, end);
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
        while (static_cast<int>(result.records.size()) < limit && reader.HasMoreLines())
            ReadHotelRecord(reader, objectLayout, result.records.emplace_back(), result.decodedNames);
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
    if (!objectLayout)
        return record.iff;
    std::wstring key;
    key.reserve(record.iff.Std().size() + record.objectOperator.Std().size() + record.accommodation.Std().size() + 2);
    key.append(record.iff.Std())
        .append(1, L';')
        .append(record.objectOperator.Std())
        .append(1, L';')
        .append(record.accommodation.Std());
    return CString(std::move(key));
}

namespace {

// Calls `visit(code, index)` for every ';'-field of `codes`; an empty text is one empty code.
template <typename Visit> void ForEachCode(std::wstring_view codes, Visit&& visit)
{
    for (std::size_t index = 0;; ++index) {
        const std::size_t separator = codes.find(L';');
        visit(codes.substr(0, separator), index);
        if (separator == std::wstring_view::npos)
            return;
        codes.remove_prefix(separator + 1);
    }
}

// The codes of one side, each followed by a blank, appended to `text`.
template <typename IsOwn>
void AppendCodes(std::wstring& text, std::wstring_view codes, bool ownSide, const IsOwn& isOwn)
{
    ForEachCode(codes, [&](std::wstring_view code, std::size_t index) {
        if (isOwn(code, index) == ownSide)
            text.append(code).append(1, L' ');
    });
}

}  // namespace

SOperatorCounts CountOperators(std::wstring_view codes, const std::function<bool(const CString&)>& isOwnOperator)
{
    // Each code is asked about once and the answer kept, one bit per code (a longer list than a
    // hotel ever has asks again for the codes beyond), so the two lists are written straight
    // into the tooltip.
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
    ForEachCode(codes, [&](std::wstring_view field, std::size_t index) {
        const bool isOwn = askOwn(field);
        if (isOwn && index < kKeptAnswers)
            ownBits |= std::uint64_t{1} << index;
        ++(isOwn ? own : other);
        (isOwn ? ownLength : otherLength) += field.size() + 1;
    });
    const auto isOwn = [&](std::wstring_view field, std::size_t index) {
        return index < kKeptAnswers ? ((ownBits >> index) & 1) != 0 : askOwn(field);
    };

    SOperatorCounts counts;
    std::wstring text;
    AppendNumber(text, own);
    text += L" / ";
    AppendNumber(text, other);
    counts.text = CString(std::move(text));
    // A side without codes (or with only one empty code) shows "-".
    std::wstring tooltip;
    tooltip.reserve(codes.size() + 8);
    if (ownLength <= 1)
        tooltip += L"- ";
    else
        AppendCodes(tooltip, codes, true, isOwn);
    tooltip += L" / ";
    if (otherLength <= 1)
        tooltip += L"-";
    else
        AppendCodes(tooltip, codes, false, isOwn);
    counts.tooltip = CString(std::move(tooltip));
    return counts;
}

SStarCells StarCells(const SHotelRecord& record)
{
    SStarCells cells;
    cells.shown = record.minStars == record.maxStars ? record.minStars : record.ownStars;
    std::wstring sortKey(cells.shown.Std());
    sortKey.erase(std::remove(sortKey.begin(), sortKey.end(), L'.'), sortKey.end());
    cells.sortKey = CString(std::move(sortKey));
    // Each text in one piece: the cells are made for every hotel of a page.
    const std::wstring_view own = record.ownStars.Std();
    const std::wstring_view min = record.minStars.Std();
    const std::wstring_view max = record.maxStars.Std();
    std::wstring tooltip;
    tooltip.reserve(19 + own.size() + min.size() + max.size());
    tooltip.append(L"Velmo: ").append(own).append(L" Min: ").append(min).append(L" Max: ").append(max);
    cells.tooltip = CString(std::move(tooltip));
    std::wstring minMaxOwn;
    minMaxOwn.reserve(2 + own.size() + min.size() + max.size());
    minMaxOwn.append(min).append(1, L';').append(max).append(1, L';').append(own);
    cells.minMaxOwn = CString(std::move(minMaxOwn));
    return cells;
}

SRatingCells RatingCells(std::wstring_view rating, int number)
{
    SRatingCells cells;
    std::wstring_view rest = rating;
    for (int i = 0; i < 2 && !rest.empty(); ++i) {
        const std::size_t separator = rest.find(L'_');
        rest = separator == std::wstring_view::npos ? std::wstring_view() : rest.substr(separator + 1);
    }
    const std::wstring_view value = rest.substr(0, rest.find(L'_'));
    if (rating.empty() || value.empty()) {
        cells.value = L"100";
        return cells;
    }
    cells.value.SetString(value.data(), static_cast<int>(value.size()));
    std::wstring details;
    details.reserve(rating.size() + 12);
    AppendNumber(details, number);
    details += L'_';
    details += rating;
    cells.details = CString(std::move(details));
    return cells;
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
