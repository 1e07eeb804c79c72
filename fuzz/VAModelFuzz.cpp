// The tour-operator model as a login fills it: the search-code sets and masks of the login
// answer, the operator XML and the saved sets of the reference data, then the query of a
// typed selection. Input: a text whose lines are the operator XML, the saved sets, the typed
// codes and the login JSON (the reference data holds each section on one line).
// Checked: the entries stay sorted, every operator handed out for a travel type or a set
// belongs there, and a query names exactly the operators its selection resolves to.
//   ./build-fuzz/bin/fuzz_VAModelFuzz -max_total_time=60

#include <json/json.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzWideInput.h"
#include "platform/CodePage.h"
#include "search/VAModel.h"

namespace {

constexpr int kTravelTypes[] = {652, 653, 654, 655};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::wstring> Lines(const std::wstring& text, std::size_t count)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (lines.size() + 1 < count) {
        const std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(std::min(start, text.size())));
    lines.resize(count);
    return lines;
}

// The login answer's members that the model reads; what the text leaves out gets the values
// of the test server's answer, so that the other sections meet working masks.
Json::Value LoginAnswer(const std::wstring& text)
{
    const std::string bytes = WideToUtf8(text);
    Json::Value root;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, nullptr) || !root.isObject())
            root = Json::Value(Json::objectValue);
    } catch (const Json::Exception&) {
        root = Json::Value(Json::objectValue);
    }
    if (!root.isMember("va2port")) {
        root["va2port"]["652"] = 0x01;
        root["va2port"]["653"] = 0x02;
        root["va2port"]["654"] = 0x0C | 0x80;
        root["va2port"]["655"] = 0x10;
    }
    if (!root.isMember("weights_switch"))
        root["weights_switch"] = 3;
    return root;
}

void CheckEntries(const CVAModel& model)
{
    const std::vector<CTourOperatorEntry>& entries = model.GetEntries();
    for (std::size_t i = 1; i < entries.size(); ++i)
        Check(!(entries[i].strCode < entries[i - 1].strCode));
    for (const int travelType : kTravelTypes) {
        std::vector<CTourOperatorEntry> port;
        model.GetPortOperators(travelType, port);
        Check(port.size() <= entries.size());
        for (const CTourOperatorEntry& entry : port) {
            Check((static_cast<DWORD>(entry.nFlags) & model.GetMask(travelType)) != 0);
            Check(model.HasOperator(entry.strCode));
        }
    }
    std::vector<CTourOperatorEntry> inSets;
    model.GetSetOperators(7, inSets);
    for (const CTourOperatorEntry& entry : inSets)
        Check((entry.nSetBits & 7) != 0 && model.HasOperator(entry.strCode));
    for (const CTourOperatorEntry& entry : entries) {
        if (model.IsXOperator(entry.strCode)) {
            const CTourOperatorEntry* first = model.FindEntry(entry.strCode);
            Check((first->nFlags & CTourOperatorEntry::kXOperatorFlag) != 0);
        }
    }
    for (const CSearchCodeSet& set : model.GetSearchCodeSets()) {
        std::vector<CString> codes;
        Check(model.FindSearchCodeSet(set.strSearchCode, codes) && !codes.empty());
    }
}

void CheckQuery(const CVAModel& model, const CVASelection& selection)
{
    CVAModel::EntrySet chosen;
    const bool resolved = model.ResolveSelection(selection, chosen);
    Check(resolved == !chosen.empty());
    for (const std::size_t position : chosen) {
        Check(position < model.GetEntries().size());
        if (!selection.bKeepX)
            Check(!model.IsXOperator(model.GetEntries()[position].strCode) ||
                model.FindEntry(model.GetEntries()[position].strCode) != &model.GetEntries()[position]);
    }
    CString query(L"untouched");
    const bool built = model.BuildQuery(selection, query);
    if (model.IsEmpty()) {
        Check(!built && query == L"untouched");
        return;
    }
    Check(query.IsEmpty() == chosen.empty());
    if (!chosen.empty())
        Check(query.Left(26) == L"&vacountry=0&veranstalter=");
    for (const std::size_t position : chosen) {
        const CString& code = model.GetEntries()[position].strCode;
        Check(code.IsEmpty() || query.Find(code) >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::wstring> lines = Lines(FuzzWideInput(data, size), 4);
    CVAModel model;
    try {
        model.FromLoginJson(LoginAnswer(lines[3]));
    } catch (const std::logic_error&) {
        // A weights switch of another kind: the login check ends the login; the masks stay.
    }
    model.FromXml(CString(lines[0]));
    model.ParseSets(lines[1]);
    CheckEntries(model);

    const CString typed(lines[2]);
    const int travelType = kTravelTypes[size % 4];
    CheckQuery(model, CVASelection::TypedCodes(travelType, typed, true, true));
    CheckQuery(model, CVASelection::TypedCodes(travelType, typed, false, false));
    CheckQuery(model, CVASelection::ExactCodes(travelType, typed));
    CheckQuery(model, CVASelection::OperatorSets(travelType, true, size % 2 == 0, true));
    CheckQuery(model, CVASelection::TravelType(travelType));

    // The settings page writes the sets back from the entries it was given: no operator joins
    // a set it was not in.
    std::vector<CTourOperatorEntry> before;
    model.GetSetOperators(7, before);
    model.SetSets(before);
    std::vector<CTourOperatorEntry> after;
    model.GetSetOperators(7, after);
    Check(after.size() <= before.size());
    for (const CTourOperatorEntry& entry : after)
        Check(std::find_if(before.begin(), before.end(),
                  [&](const CTourOperatorEntry& old) { return old.strCode == entry.strCode; }) != before.end());
    return 0;
}
