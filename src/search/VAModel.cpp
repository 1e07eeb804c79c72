/*
 * Keeps the tour operators in a vector sorted by code and describes each group of them (travel
 * types, saved sets, X operators) as a set of positions in that vector. The login masks must be in
 * place before the XML is read, because they decide which travel types an operator joins. The
 * saved sets come last, since they are matched against operators already loaded. A selection is
 * resolved with set operations on positions, and BuildQuery turns the resulting positions into
 * parameter text.
 */
#include "search/VAModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "common/XmlReader.h"
#include "net/JsonPath.h"
#include "common/LeadingNumber.h"

namespace {

// Bit values, not set numbers: the third set is bit 4, so a saved 5 means sets 1 and 3.
constexpr int kSet1 = 1;
constexpr int kSet2 = 2;
constexpr int kSet3 = 4;
// The reader's child-data read of a short or long name: 127 characters and the terminator.
constexpr int kChildDataSize = 128;

// Returns at least one field, even for empty text, which is why EntryFromFilterItem may read the
// first field unchecked. Empty fields stay so that later ones keep their place: "AB,,7" gives
// "AB", "" and "7".
std::vector<CString> SplitKeepingEmpty(const CString& text, wchar_t separator)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int found = text.Find(separator, start);
        if (found < 0) {
            fields.push_back(text.Mid(start));
            return fields;
        }
        fields.push_back(text.Mid(start, found - start));
        start = found + 1;
    }
}

CTourOperatorEntry EntryFromFilterItem(const CString& item)
{
    const std::vector<CString> fields = SplitKeepingEmpty(item, L',');
    CTourOperatorEntry entry;
    entry.strCode = fields[0];
    if (fields.size() > 1) {
        entry.strWeights1 = fields[1];
    }
    if (fields.size() > 2) {
        entry.strWeights2 = fields[2];
    }
    if (fields.size() > 3) {
        entry.nFlags = ReadLeadingInt(fields[3].Std());
    }
    return entry;
}

// The set bits of a saved pair: the number with its fraction cut off, kept inside int.
int SetBitsOf(double number)
{
    // Converting a double beyond the range of int is undefined, so large numbers are capped before
    // the cast. ParseSets passes positive numbers only, so no lower limit is needed.
    if (number >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(std::trunc(number));
}

CVAModel::EntrySet Union(const CVAModel::EntrySet& left, const CVAModel::EntrySet& right)
{
    CVAModel::EntrySet result = left;
    result.insert(right.begin(), right.end());
    return result;
}

// The standard set algorithms need both inputs in ascending order, which EntrySet guarantees.
// Difference relies on the same.
CVAModel::EntrySet Intersection(const CVAModel::EntrySet& left, const CVAModel::EntrySet& right)
{
    CVAModel::EntrySet result;
    std::set_intersection(left.begin(), left.end(), right.begin(), right.end(), std::inserter(result, result.end()));
    return result;
}

CVAModel::EntrySet Difference(const CVAModel::EntrySet& left, const CVAModel::EntrySet& right)
{
    CVAModel::EntrySet result;
    std::set_difference(left.begin(), left.end(), right.begin(), right.end(), std::inserter(result, result.end()));
    return result;
}

}  // namespace

// ---- loading ----

bool CVAModel::FromLoginJson(const Json::Value& root)
{
    // AssignTravelTypes tests operator flags against these masks while the XML is read, so a
    // changed mask has no effect on operators until FromXml runs again.
    m_mask652 = JsonPathUInt(root, 0, ".va2port.652");
    m_mask653 = JsonPathUInt(root, 0, ".va2port.653");
    m_mask654 = JsonPathUInt(root, 0, ".va2port.654");
    m_mask655 = JsonPathUInt(root, 0, ".va2port.655");
    m_nWeightsSwitch = JsonPathIntStrict(root, ".weights_switch");
    if (root.isObject() && root.isMember("SearchCodeSet")) {
        LoadSearchCodeSets(root["SearchCodeSet"]);
    }
    return true;
}

// Replaces the sets held so far and returns whether at least one usable set was read. A malformed
// element is skipped without giving up the others.
bool CVAModel::LoadSearchCodeSets(const Json::Value& value)
{
    m_searchCodeSets.clear();
    if (!value.isArray()) {
        return false;
    }
    for (const Json::Value& element : value) {
        if (!element.isObject() || !element.isMember("SearchCode") || !element["SearchCode"].isString() ||
            !element.isMember("TourOperatorSet") || !element["TourOperatorSet"].isArray()) {
            continue;
        }
        CSearchCodeSet set;
        set.strSearchCode = JsonPathWString(element, L"", ".SearchCode");
        const Json::Value& codes = element["TourOperatorSet"];
        for (Json::ArrayIndex index = 0; index < codes.size(); ++index) {
            const std::wstring code = JsonPathWString(codes, L"", ".[%]", index);
            if (!code.empty()) {
                set.codes.emplace_back(code);
            }
        }
        std::sort(set.codes.begin(), set.codes.end());
        // A set needs both a name and at least one non-empty code to be kept.
        if (!set.strSearchCode.IsEmpty() && !set.codes.empty()) {
            m_searchCodeSets.push_back(std::move(set));
        }
    }
    return !m_searchCodeSets.empty();
}

bool CVAModel::FromXml(const CString& xml)
{
    // Clears before the document check, so a failed read leaves no operators from an earlier
    // login. The masks, the weights switch and the search-code sets survive, as they come from
    // FromLoginJson.
    Clear();
    CXmlReader reader(xml.Std());
    if (!reader.IsXmlDoc()) {
        return false;
    }
    reader.FindElem();
    reader.IntoElem();
    if (reader.FindElem(L"filterString")) {
        ReadFilterString(reader.GetElemContent());
    }
    reader.OutOfElem();
    // Stable, so that equal codes keep the server's order and every run looks the same.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const CTourOperatorEntry& left, const CTourOperatorEntry& right) { return left.strCode < right.strCode; });
    // Must follow the sort: it finds operators by binary search and stores their positions in the
    // travel-type sets. Reordering the entries afterwards would make those positions point at
    // other operators.
    ReadOperatorSets(reader);
    return true;
}

void CVAModel::ReadFilterString(const CString& content)
{
    for (const CString& item : SplitKeepingEmpty(content, L';')) {
        if (!item.IsEmpty()) {
            m_entries.push_back(EntryFromFilterItem(item));
        }
    }
}

// Adds long names and travel types to operators the filter string already listed; a short name not
// among them is ignored. An operator without such an element keeps its codes and weights but joins
// no travel type, so an ordinary selection by travel type does not find it.
void CVAModel::ReadOperatorSets(CXmlReader& reader)
{
    for (int index = 0;; ++index) {
        reader.FindElem();
        reader.IntoElem();
        // The index moves on by one each round, and the first one with no element ends the loop.
        if (!reader.FindElem(L"tourOperatorSet", index)) {
            reader.OutOfElem();
            return;
        }
        wchar_t shortName[kChildDataSize];
        reader.GetChildData(L"tourOperatorShort", shortName, kChildDataSize, 1, false);
        if (shortName[0] != L'\0') {
            wchar_t longName[kChildDataSize];
            reader.GetChildData(L"tourOperatorLong", longName, kChildDataSize, 1, false);
            if (const std::optional<std::size_t> position = FindPosition(shortName)) {
                m_entries[*position].strName = longName;
                AssignTravelTypes(*position);
            }
        }
        reader.OutOfElem();
    }
}

// The tests are independent, so one operator can join several travel types, and a mask of 0 admits
// none. The X test sits inside the 654 branch, so the X flag alone does not make an X operator.
void CVAModel::AssignTravelTypes(std::size_t position)
{
    const auto flags = static_cast<DWORD>(m_entries[position].nFlags);
    if ((flags & m_mask652) != 0) {
        m_port652.insert(position);
    }
    if ((flags & m_mask653) != 0) {
        m_port653.insert(position);
    }
    if ((flags & m_mask654) != 0) {
        m_port654.insert(position);
        if ((flags & CTourOperatorEntry::kXOperatorFlag) != 0) {
            m_setX.insert(position);
        }
    }
    if ((flags & m_mask655) != 0) {
        m_port655.insert(position);
    }
}

// Reads pairs of code and number. In "ABC;1;DEF;5;" the first number starts at 4 and is one
// character long, so the next code starts at 6; ABC joins set 1, DEF sets 1 and 3. The result
// tells whether a positive number occurred, even if its code is unknown.
bool CVAModel::ParseSets(std::wstring_view text)
{
    m_set1.clear();
    m_set2.clear();
    m_set3.clear();
    bool anyPositive = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t semicolon = text.find(L';', pos);
        if (semicolon == std::wstring_view::npos) {
            break;
        }
        const CString code(text.substr(pos, semicolon - pos));
        std::size_t used = 0;
        const double number = ReadLeadingDouble(text.substr(semicolon + 1), used);
        pos = semicolon + 1 + used + 1;  // the number and one separator
        // Written as a negation so that a NaN is skipped together with zero and negative numbers.
        // The position has already moved on, so the loop continues with the next pair.
        if (!(number > 0)) {
            continue;
        }
        anyPositive = true;
        const int bits = SetBitsOf(number);
        if (const std::optional<std::size_t> position = FindPosition(code)) {
            m_entries[*position].nSetBits = bits;
            JoinSets(*position, bits);
        }
    }
    return anyPositive;
}

// Takes only the code and the set bits from the given entries. Names, weights and flags of the
// model's own operators stay as loaded, and unknown codes are ignored.
bool CVAModel::SetSets(const std::vector<CTourOperatorEntry>& entries)
{
    m_set1.clear();
    m_set2.clear();
    m_set3.clear();
    for (const CTourOperatorEntry& given : entries) {
        if (const std::optional<std::size_t> position = FindPosition(given.strCode)) {
            m_entries[*position].nSetBits = given.nSetBits;
            JoinSets(*position, given.nSetBits);
        }
    }
    return true;
}

void CVAModel::JoinSets(std::size_t position, int setBits)
{
    if ((setBits & kSet1) != 0) {
        m_set1.insert(position);
    }
    if ((setBits & kSet2) != 0) {
        m_set2.insert(position);
    }
    if ((setBits & kSet3) != 0) {
        m_set3.insert(position);
    }
}

// Empties the position sets together with the entries, because a position left behind would index
// past the end of the vector or hit a different operator after the next load.
void CVAModel::Clear()
{
    m_entries.clear();
    for (EntrySet* set : {&m_set1, &m_set2, &m_set3, &m_setX, &m_port654, &m_port653, &m_port652, &m_port655}) {
        set->clear();
    }
}

// ---- lookups ----

std::size_t CVAModel::LowerBound(const CString& code) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), code,
        [](const CTourOperatorEntry& entry, const CString& wanted) { return entry.strCode < wanted; });
    return static_cast<std::size_t>(found - m_entries.begin());
}

// The lower bound is merely the place where the code would stand, so the entry there must be
// compared before it counts as found.
std::optional<std::size_t> CVAModel::FindPosition(const CString& code) const
{
    const std::size_t position = LowerBound(code);
    if (position < m_entries.size() && m_entries[position].strCode == code) {
        return position;
    }
    return std::nullopt;
}

// The pointer leads into the entry vector and is invalid once Clear or FromXml has run, so it
// should not be kept across a login.
const CTourOperatorEntry* CVAModel::FindEntry(const CString& code) const
{
    const std::optional<std::size_t> position = FindPosition(code);
    return position ? &m_entries[*position] : nullptr;
}

CString CVAModel::GetOperatorName(const CString& code) const
{
    const CTourOperatorEntry* entry = FindEntry(code);
    return entry != nullptr ? entry->strName : CString();
}

bool CVAModel::IsXOperator(const CString& code) const
{
    const std::optional<std::size_t> position = FindPosition(code);
    return position && m_setX.contains(*position);
}

// Leaves both texts untouched when the code is unknown.
bool CVAModel::GetWeights(const CString& code, CString& weights1, CString& weights2) const
{
    const CTourOperatorEntry* entry = FindEntry(code);
    if (entry == nullptr) {
        return false;
    }
    weights1 = entry->strWeights1;
    weights2 = entry->strWeights2;
    return true;
}

void CVAModel::AppendCopies(const EntrySet& positions, std::vector<CTourOperatorEntry>& out) const
{
    for (const std::size_t position : positions) {
        out.push_back(m_entries[position]);
    }
}

bool CVAModel::GetPortOperators(int travelType, std::vector<CTourOperatorEntry>& out) const
{
    // TravelTypeSet answers an unknown type with the 654 operators, so the known types are checked
    // here first and any other type adds nothing.
    switch (travelType) {
    case 652:
    case 653:
    case 654:
    case 655:
        AppendCopies(TravelTypeSet(travelType), out);
        break;
    default:
        break;
    }
    return !out.empty();
}

bool CVAModel::GetSetOperators(int setBits, std::vector<CTourOperatorEntry>& out) const
{
    // Collecting positions in a set first lists an operator once even if it belongs to several of
    // the requested sets, and keeps the result in code order.
    EntrySet chosen;
    if ((setBits & kSet1) != 0) {
        chosen.insert(m_set1.begin(), m_set1.end());
    }
    if ((setBits & kSet2) != 0) {
        chosen.insert(m_set2.begin(), m_set2.end());
    }
    if ((setBits & kSet3) != 0) {
        chosen.insert(m_set3.begin(), m_set3.end());
    }
    AppendCopies(chosen, out);
    return !out.empty();
}

CString CVAModel::GetSwitchTimeText() const
{
    CString text;
    text.Format(L"%d", m_nWeightsSwitch);
    return text;
}

DWORD CVAModel::GetMask(int travelType) const
{
    switch (travelType) {
    case 652:
        return m_mask652;
    case 653:
        return m_mask653;
    case 654:
        return m_mask654;
    case 655:
        return m_mask655;
    default:
        return 0;
    }
}

// Any type other than 652, 653 and 655 gets the 654 operators, whereas GetMask gives 0 for an
// unknown type. ResolveSelection relies on this fallback for selections with another travel type.
const CVAModel::EntrySet& CVAModel::TravelTypeSet(int travelType) const
{
    switch (travelType) {
    case 652:
        return m_port652;
    case 653:
        return m_port653;
    case 655:
        return m_port655;
    default:
        return m_port654;
    }
}

// ---- selection and query ----

bool CVAModel::FindSearchCodeSet(const CString& key, std::vector<CString>& codes) const
{
    codes.clear();
    for (const CSearchCodeSet& set : m_searchCodeSets) {
        // The first matching set wins, so a code listed in several sets brings in the operators of
        // the earliest one only.
        if (set.strSearchCode == key || std::find(set.codes.begin(), set.codes.end(), key) != set.codes.end()) {
            codes = set.codes;
            // The name goes along because it may itself be an operator's code; if it is not, the
            // callers' lookup drops it.
            codes.push_back(set.strSearchCode);
            return true;
        }
    }
    return false;
}

bool CVAModel::CodesToSet(const std::vector<CString>& codes, EntrySet& out) const
{
    out.clear();
    for (const CString& code : codes) {
        if (const std::optional<std::size_t> position = FindPosition(code)) {
            out.insert(*position);
        }
    }
    return !out.empty();
}

// Collects the operators of every set the keys lead to. With a set S1 of AA and BB, the key AA
// yields both AA and BB, as does the key S1. Keys that match no set add nothing, even if they are
// operator codes, which is why ResolveSelection also calls CodesToSet.
bool CVAModel::ExpandSearchCodes(const std::vector<CString>& keys, EntrySet& out) const
{
    out.clear();
    std::vector<CString> codes;
    for (const CString& key : keys) {
        if (!FindSearchCodeSet(key, codes)) {
            continue;
        }
        for (const CString& code : codes) {
            if (const std::optional<std::size_t> position = FindPosition(code)) {
                out.insert(*position);
            }
        }
    }
    return !out.empty();
}

// Tries the saved sets first, then the typed codes within the travel type, and takes the whole
// travel type when there are no codes.
bool CVAModel::ResolveSelection(const CVASelection& selection, EntrySet& out) const
{
    out.clear();
    if (selection.bUseSets) {
        if (selection.bSet1) {
            out.insert(m_set1.begin(), m_set1.end());
        }
        if (selection.bSet2) {
            out.insert(m_set2.begin(), m_set2.end());
        }
        if (selection.bSet3) {
            out.insert(m_set3.begin(), m_set3.end());
        }
        // A hit in the saved sets bypasses the travel type, the typed codes and the X filter. If
        // the chosen sets hold no operators, the search falls through to the travel type.
        if (!out.empty()) {
            return true;
        }
    }

    const EntrySet& travelTypeSet = TravelTypeSet(selection.nPort);
    const std::vector<CString> include = selection.GetIncludeCodes();
    const std::vector<CString> exclude = selection.GetExcludeCodes();
    EntrySet known;
    EntrySet expanded;
    if (include.empty() && exclude.empty()) {
        out = travelTypeSet;
    } else if (exclude.empty()) {
        CodesToSet(include, known);
        // Exact codes skip both the travel type and the X filter, but only if at least one is a
        // known operator. Otherwise they are treated like ordinary codes and may still name a
        // search-code set.
        if (selection.bExactCodes && !known.empty()) {
            out = known;
            return true;
        }
        ExpandSearchCodes(include, expanded);
        out = Intersection(travelTypeSet, Union(known, expanded));
    } else if (include.empty()) {
        // With exclusions alone, a code removes its whole search-code set: if AA and BB share a
        // set, excluding AA drops both.
        CodesToSet(exclude, known);
        ExpandSearchCodes(exclude, expanded);
        out = Difference(travelTypeSet, Union(known, expanded));
    } else {
        CodesToSet(include, known);
        ExpandSearchCodes(include, expanded);
        // Here the excluded codes are not expanded, so a single operator can be taken out of an
        // included set: including S1 (AA and BB) and excluding BB leaves AA.
        EntrySet excluded;
        CodesToSet(exclude, excluded);
        out = Intersection(travelTypeSet, Difference(Union(known, expanded), excluded));
    }

    if (!selection.bKeepX) {
        out = Difference(out, m_setX);
    }
    return !out.empty();
}

// Walks the chosen positions in ascending order, so codes and weights come out in the same
// operator order.
bool CVAModel::BuildQuery(const CVASelection& selection, CString& query) const
{
    if (m_entries.empty()) {
        return false;
    }
    query.Empty();
    EntrySet chosen;
    if (!ResolveSelection(selection, chosen)) {
        return false;
    }
    CString codes;
    CString weights1;
    CString weights2;
    for (const std::size_t position : chosen) {
        const CTourOperatorEntry& entry = m_entries[position];
        if (!codes.IsEmpty()) {
            codes += L";";
        }
        codes += entry.strCode;
        // Weights are joined without a separator: operators with weights "1" and "3" give "13".
        // Their order must therefore match that of the codes.
        weights1 += entry.strWeights1;
        weights2 += entry.strWeights2;
    }
    query = L"&vacountry=0&veranstalter=" + codes;
    query += L"&vweights=" + weights1;
    // The second weights and the switch value are sent only when they would make a difference.
    if (weights1 != weights2) {
        query += L"&vweights2=" + weights2;
        query += L"&vaswitchtime=" + GetSwitchTimeText();
    }
    return !codes.IsEmpty();
}
