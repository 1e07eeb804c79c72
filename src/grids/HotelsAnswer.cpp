#include "grids/HotelsAnswer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "grids/AnswerLineScanner.h"
#include "grids/ResultAnswer.h"
#include "grids/ResultPageRequest.h"
#include "net/SessionIdParameter.h"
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

// The position of the first `separator` in `text` (its size when there is none). Fields are a
// few characters long: an inline scan finds their ends faster than a library call.
std::size_t FindSeparator(std::wstring_view text, wchar_t separator)
{
    return static_cast<std::size_t>(std::find(text.begin(), text.end(), separator) - text.begin());
}

// The ';'-field `index` of a line, as a view.
std::wstring_view FieldOf(std::wstring_view line, int index)
{
    for (int i = 0; i < index; ++i) {
        const std::size_t separator = FindSeparator(line, L';');
        if (separator == line.size())
            return {};
        line.remove_prefix(separator + 1);
    }
    return line.substr(0, FindSeparator(line, L';'));
}

// ---- cell texts

// A cell text is put together in a buffer and handed to its target in one assignment, which
// reuses the target's room: the pieces cost no call of their own. The buffer is on the stack
// for the texts of a hotel (fields are cut at kMaxAnswerFieldLength); a longer text of a
// caller's own record is put together in the target itself.
class CTextBuilder
{
public:
    explicit CTextBuilder(wchar_t* out)
        : m_out(out)
        , m_start(out)
    { }
    CTextBuilder& Add(std::wstring_view piece)
    {
        // Most pieces are a few characters: copied in place, not by a library call.
        if (piece.size() <= 8) {
            for (const wchar_t ch : piece)
                *m_out++ = ch;
        } else {
            std::memcpy(m_out, piece.data(), piece.size() * sizeof(wchar_t));
            m_out += piece.size();
        }
        return *this;
    }
    // A literal, its length known where it is written.
    template <std::size_t N> CTextBuilder& Add(const wchar_t (&literal)[N])
    {
        std::memcpy(m_out, literal, (N - 1) * sizeof(wchar_t));
        m_out += N - 1;
        return *this;
    }
    CTextBuilder& Add(wchar_t ch)
    {
        *m_out++ = ch;
        return *this;
    }
    // The decimal digits of a number, as "%d" writes them.
    CTextBuilder& AddNumber(int number)
    {
        unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
        wchar_t digits[12];
        wchar_t* first = digits + sizeof digits / sizeof digits[0];
        do {
            *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0)
            *--first = L'-';
        return Add(
            std::wstring_view(first, static_cast<std::size_t>(digits + sizeof digits / sizeof digits[0] - first)));
    }
    // The characters `length` at `offset` of the builder's room, beyond what it wrote so far.
    CTextBuilder& AddFromRoom(std::size_t offset, std::size_t length)
    {
        std::memmove(m_out, m_start + offset, length * sizeof(wchar_t));
        m_out += length;
        return *this;
    }
    // A place in the builder's room, for a second builder.
    wchar_t* At(std::size_t offset) const { return m_start + offset; }
    std::size_t Length() const { return static_cast<std::size_t>(m_out - m_start); }
    // Back to `length` characters.
    void Truncate(std::size_t length) { m_out = m_start + length; }

private:
    wchar_t* m_out;
    wchar_t* const m_start;
};

// The position of "&quot;" in `name`, npos when it has none.
std::size_t FindQuoteEntity(std::wstring_view name)
{
    static constexpr wchar_t entity[] = L"&quot;";
    constexpr std::size_t entityLength = sizeof entity / sizeof entity[0] - 1;
    for (std::size_t at = FindSeparator(name, L'&'); at < name.size();
         at = at + 1 + FindSeparator(name.substr(at + 1), L'&')) {
        // Compared in place: a library comparison costs more than the six characters.
        if (name.size() - at >= entityLength && std::equal(entity, entity + entityLength, name.data() + at))
            return at;
    }
    return std::wstring_view::npos;
}

// The name with every "&quot;" a double quote: most names have none and stay a view into the
// answer; the others are decoded in one pass and kept in the answer's arena. The decoded name
// is never longer than the line (a line of the answer is at most kMaxAnswerFieldLength).
void AssignName(CAnswerField& target, std::wstring_view field, CTextArena& decodedNames, std::wstring& decoded)
{
    static constexpr std::size_t entityLength = 6;  // "&quot;"
    field = WithoutCarriageReturn(field);
    std::size_t found = FindQuoteEntity(field);
    if (found == std::wstring_view::npos) {
        target = field;
        return;
    }
    wchar_t room[kMaxAnswerFieldLength];
    wchar_t* out = room;
    if (field.size() > kMaxAnswerFieldLength) [[unlikely]] {
        decoded.resize(field.size());
        out = decoded.data();
    }
    CTextBuilder name(out);
    while (found != std::wstring_view::npos) {
        name.Add(field.substr(0, found)).Add(L'"');
        field.remove_prefix(found + entityLength);
        found = FindQuoteEntity(field);
    }
    name.Add(field);
    target = decodedNames.Keep(std::wstring_view(out, name.Length()));
}

// L13 "own;min;max;rating": its fields in one walk along the line.
void ReadStars(SHotelRecord& record, std::wstring_view line)
{
    line = WithoutCarriageReturn(line);
    CAnswerField* const fields[] = {&record.ownStars, &record.minStars, &record.maxStars, &record.rating};
    for (CAnswerField* field : fields) {
        const std::size_t separator = FindSeparator(line, L';');
        *field = line.substr(0, separator);
        line.remove_prefix(separator == line.size() ? separator : separator + 1);
    }
}

// One record of 17 or 21 lines straight into its place; fields beyond the end stay empty.
void ReadHotelRecord(
    CAnswerLineScanner& lines, bool objectLayout, SHotelRecord& record, CTextArena& decodedNames, std::wstring& decoded)
{
    AssignName(record.name, lines.NextLine(), decodedNames, decoded);
    Assign(record.iff, lines.NextLine());
    lines.NextLine();
    lines.NextLine();
    lines.NextLine();
    Assign(record.place, lines.NextLine());
    lines.NextLine();
    Assign(record.regionRef, lines.NextLine());
    Assign(record.airport, lines.NextLine());
    Assign(record.wishPercent, lines.NextLine());
    const std::wstring_view hotelFeatures = lines.NextLine();
    Assign(record.days, lines.NextLine());
    Assign(record.price, lines.NextLine());
    ReadStars(record, lines.NextLine());
    const std::wstring_view mark = WithoutCarriageReturn(lines.NextLine());
    record.marked = mark.size() == 1 && mark.front() == L'1';
    Assign(record.operators, lines.NextLine());
    Assign(record.topOffer, lines.NextLine());
    if (!objectLayout) {
        record.features = FieldInt(hotelFeatures);
        return;
    }
    lines.NextLine();
    Assign(record.objectOperator, FieldOf(WithoutCarriageReturn(lines.NextLine()), 0));
    Assign(record.accommodation, FieldOf(WithoutCarriageReturn(lines.NextLine()), 0));
    record.features = FieldInt(lines.NextLine());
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

constexpr std::size_t kStackTextRoom = 1200;
constexpr std::size_t kNumberRoom = 11;  // "-2147483648"

// `target` as `text`. A fill's texts mostly have the length of the row before: the room is then
// taken as it is (nothing moved or filled) and the characters are copied in place. A text that
// is part of the target's own room takes the general way.
void SetText(std::wstring& target, std::wstring_view text)
{
    const std::less<const wchar_t*> before;
    if (!before(text.data(), target.data()) && !before(target.data() + target.capacity(), text.data())) [[unlikely]] {
        target.assign(text);
        return;
    }
    target.resize(text.size());
    CTextBuilder(target.data()).Add(text);
}

// Writes into `target` the text that `build` puts into a CTextBuilder; `most` is the most
// characters it writes.
template <typename Build> void BuildText(std::wstring& target, std::size_t most, Build&& build)
{
    if (most <= kStackTextRoom) [[likely]] {
        wchar_t room[kStackTextRoom];
        CTextBuilder builder(room);
        build(builder);
        SetText(target, std::wstring_view(room, builder.Length()));
        return;
    }
    target.resize(most);
    CTextBuilder builder(target.data());
    build(builder);
    target.resize(builder.Length());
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
    CAnswerLineScanner lines(*result.text);
    const std::optional<int> places = lines.ReadCountLine();
    if (!places) {
        result.form = EResultAnswer::Unreadable;
        return result;
    }
    const int placeLimit = RowsToShow(*places, *places, kMaxHotelPlaces);
    if (readPlaces)
        result.places.reserve(static_cast<std::size_t>(placeLimit));
    for (int i = 0; i < *places; ++i) {
        if (!lines.HasMoreLines()) {
            result.form = EResultAnswer::Unreadable;
            return result;
        }
        const std::wstring_view line = lines.NextLine();
        if (readPlaces && i < placeLimit)
            result.places.push_back(PlaceOf(line));
    }
    if (!lines.HasMoreLines()) {
        result.form = EResultAnswer::Unreadable;
        return result;
    }
    result.complete = true;
    const std::optional<int> count = lines.ReadCountLine();
    result.announced = count.value_or(0);
    const int limit = RowsToShow(result.announced, result.announced, pageSize);
    if (limit > 0) {
        result.records.reserve(static_cast<std::size_t>(limit));
        std::wstring decoded;
        while (static_cast<int>(result.records.size()) < limit && lines.HasMoreLines())
            ReadHotelRecord(lines, objectLayout, result.records.emplace_back(), result.decodedNames, decoded);
    }
    result.form = ClassifyReadAnswer(count, true, result.records.size());
    result.cutFields = lines.CutFields();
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
    if (!objectLayout) {
        SetText(key, record.iff.Std());
        return;
    }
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

COwnOperatorCodes::COwnOperatorCodes(std::function<bool(const wchar_t*)> isOwn)
    : m_isOwn(std::move(isOwn))
{ }

bool COwnOperatorCodes::operator()(std::wstring_view code) const
{
    const wchar_t* const characters = code.data();
    const std::size_t length = code.size();
    const auto matches = [characters, length](const SKnownCode& known) {
        if (known.length != length)
            return false;
        std::size_t at = 0;
        while (at < length && known.text[at] == characters[at])
            ++at;
        return at == length;
    };
    // Rows mostly list their codes in the same order: the code noted after the last one asked
    // is tried first.
    if (m_next < m_known && matches(m_codes[m_next]))
        return m_codes[m_next++].own;
    for (std::size_t i = 0; i < m_known; ++i) {
        if (matches(m_codes[i])) {
            m_next = i + 1;
            return m_codes[i].own;
        }
    }
    const bool own = Ask(code);
    if (length <= kCodeRoom && m_known < kCodes) {
        SKnownCode& known = m_codes[m_known++];
        std::copy(characters, characters + length, known.text);
        known.length = length;
        known.own = own;
        m_next = m_known;
    }
    return own;
}

bool COwnOperatorCodes::Ask(std::wstring_view code) const
{
    m_code.assign(code);
    return m_isOwn && m_isOwn(m_code.c_str());
}

SOperatorCounts CountOperators(std::wstring_view codes, COperatorCheck isOwnOperator)
{
    SOperatorCounts counts;
    CountOperators(codes, isOwnOperator, counts);
    return counts;
}

void CountOperators(std::wstring_view codes, COperatorCheck isOwnOperator, SOperatorCounts& counts)
{
    int own = 0;
    int other = 0;
    // Every code with a blank after it is the list and one character more. Each code is asked
    // about once, in one walk: the own ones go to the start of the room, the others to its
    // middle, beyond the marks ("- ", " / "), and follow the own ones at the end.
    const std::size_t listLength = codes.size() + 1;
    const std::size_t othersAt = listLength + 8;
    BuildText(counts.tooltip, othersAt + listLength, [&](CTextBuilder& tooltip) {
        CTextBuilder others(tooltip.At(othersAt));
        std::size_t ownLength = 0;
        ForEachCode(codes, [&](std::wstring_view code, std::size_t) {
            if (isOwnOperator(code)) {
                ++own;
                ownLength += code.size() + 1;
                tooltip.Add(code).Add(L' ');
            } else {
                ++other;
                others.Add(code).Add(L' ');
            }
        });
        // A side without codes (or with only one empty code) shows "-".
        if (ownLength <= 1) {
            tooltip.Truncate(0);
            tooltip.Add(L"- ");
        }
        tooltip.Add(L" / ");
        if (others.Length() <= 1)
            tooltip.Add(L'-');
        else
            tooltip.AddFromRoom(othersAt, others.Length());
    });
    BuildText(counts.text, 2 * kNumberRoom + 3,
        [&](CTextBuilder& text) { text.AddNumber(own).Add(L" / ").AddNumber(other); });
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
    const std::wstring_view shown = min == max ? min : own;
    SetText(cells.shown, shown);
    BuildText(cells.sortKey, shown.size(), [&](CTextBuilder& key) {
        for (const wchar_t ch : shown)
            if (ch != L'.')
                key.Add(ch);
    });
    BuildText(cells.tooltip, own.size() + min.size() + max.size() + 19, [&](CTextBuilder& tooltip) {
        tooltip.Add(L"Velmo: ").Add(own).Add(L" Min: ").Add(min).Add(L" Max: ").Add(max);
    });
    BuildText(cells.minMaxOwn, own.size() + min.size() + max.size() + 2,
        [&](CTextBuilder& text) { text.Add(min).Add(L';').Add(max).Add(L';').Add(own); });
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
    if (rating.empty() || value.empty()) {
        cells.details.clear();
        cells.value.assign(L"100");
        return;
    }
    SetText(cells.value, value);
    BuildText(cells.details, kNumberRoom + 1 + rating.size(),
        [&](CTextBuilder& details) { details.AddNumber(number).Add(L'_').Add(rating); });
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
    AppendSessionId(path, session.sessionId);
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
