#pragma once

// The tour operators the logged-in agency can search and what the program knows about them.
// Filled at every login, in this order:
//   FromLoginJson  the login answer: the travel-type masks ".va2port.652" to ".va2port.655",
//                  the weights switch ".weights_switch" and the search-code sets "SearchCodeSet";
//   FromXml        the tour-operator section of the reference data: the operators of
//                  <filterString> ("code,weights1,weights2,flags;..."), their long names and
//                  travel types from the <tourOperatorSet> elements;
//   ParseSets      the reference-data line of saved operator sets ("ABC;1;DEF;5;").
// The operator-set settings page replaces the sets with SetSets.
//
// An operator joins the travel type 652/653/654/655 whose mask shares a bit with its flag word;
// an X operator is one of travel type 654 with flag bit 0x80. Every list handed out is in code
// order (ordinal; a prefix sorts first) and made of copies. With equal codes, lookups find the
// first entry.
//
// The selection side (Resolve/BuildQuery) turns a CVASelection into the operator part of the
// search parameters: "&vacountry=0&veranstalter=A;B&vweights=<w1...>" and, when the joined
// weight texts differ, "&vweights2=<w2...>&vaswitchtime=<switch>". Nothing there is
// URL-encoded: codes and weights go out as the server delivered them.
//
// The application object owns one instance; UI thread only.

#include <json/json.h>

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchCodeSet.h"
#include "search/TourOperatorEntry.h"
#include "search/VASelection.h"

class CXmlReader;

class CVAModel
{
public:
    // Positions in the entry vector; ordered by position, that is by code.
    using EntrySet = std::set<std::size_t>;

    // The strict read of ".weights_switch" throws (std::logic_error family, see net/JsonPath.h)
    // when it is missing or no integer; the login answer check turns that into its abort. The
    // masks read before stay.
    bool FromLoginJson(const Json::Value& root);
    bool LoadSearchCodeSets(const Json::Value& value);
    // False when the text is no XML document; the model is then empty.
    bool FromXml(const CString& xml);
    bool ParseSets(std::wstring_view text);
    bool SetSets(const std::vector<CTourOperatorEntry>& entries);

    void Clear();
    bool IsEmpty() const { return m_entries.empty(); }

    const CTourOperatorEntry* FindEntry(const CString& code) const;
    bool HasOperator(const CString& code) const { return FindEntry(code) != nullptr; }
    CString GetOperatorName(const CString& code) const;
    bool IsXOperator(const CString& code) const;
    bool GetWeights(const CString& code, CString& weights1, CString& weights2) const;
    // Append to `out` without emptying it; true when `out` is not empty afterwards.
    bool GetPortOperators(int travelType, std::vector<CTourOperatorEntry>& out) const;
    bool GetSetOperators(int setBits, std::vector<CTourOperatorEntry>& out) const;
    CString GetSwitchTimeText() const;

    // Selection and query.
    bool ResolveSelection(const CVASelection& selection, EntrySet& out) const;
    // When the model holds no operators: false, `query` untouched. Otherwise `query` is emptied
    // first and the result is whether an operator code was written.
    bool BuildQuery(const CVASelection& selection, CString& query) const;
    // A set matches by its name or by one of its codes; `codes` becomes its codes and its name.
    bool FindSearchCodeSet(const CString& key, std::vector<CString>& codes) const;
    bool CodesToSet(const std::vector<CString>& codes, EntrySet& out) const;
    bool ExpandSearchCodes(const std::vector<CString>& keys, EntrySet& out) const;

    const std::vector<CTourOperatorEntry>& GetEntries() const { return m_entries; }
    const std::vector<CSearchCodeSet>& GetSearchCodeSets() const { return m_searchCodeSets; }
    int GetWeightsSwitch() const { return m_nWeightsSwitch; }
    DWORD GetMask(int travelType) const;

private:
    std::size_t LowerBound(const CString& code) const;
    std::optional<std::size_t> FindPosition(const CString& code) const;
    void ReadFilterString(const CString& content);
    void ReadOperatorSets(CXmlReader& reader);
    void AssignTravelTypes(std::size_t position);
    void JoinSets(std::size_t position, int setBits);
    const EntrySet& TravelTypeSet(int travelType) const;
    void AppendCopies(const EntrySet& positions, std::vector<CTourOperatorEntry>& out) const;

    int m_nWeightsSwitch = 0;
    std::vector<CSearchCodeSet> m_searchCodeSets;
    std::vector<CTourOperatorEntry> m_entries;
    EntrySet m_set1, m_set2, m_set3;
    EntrySet m_setX;
    EntrySet m_port654, m_port653, m_port652, m_port655;
    DWORD m_mask652 = 0, m_mask653 = 0, m_mask654 = 0, m_mask655 = 0;
};
