/*
 * Turns a parameter string into a one-line JSON object. Build cuts the string at each ampersand,
 * drops technical names, and then adds agency, region and place where the string did not already
 * supply them. The trigger name comes last and is written unconditionally.
 */
#include "search/SearchContextJson.h"

#include <json/json.h>

#include <string>

#include "common/TextHelpers.h"

namespace {

// Fields of the parameter string that describe the request, not the agent's search.
constexpr const wchar_t* kSkippedNames =
    L";vacountry;XVAweights;showall;velmora;agent;anzahl_treffer_seite;gebietsanzahl;VRModus;SID;subagent;"
    L"hotelanzahl;formatierung;header;";

std::string Utf8(const CString& text)
{
    std::string out;
    WStringToUtf8(text.Std(), out);
    return out;
}

// The first value stays, so the order of calls in Build decides which source wins.
void AddOnce(Json::Value& object, const CString& name, const CString& value)
{
    const std::string key = Utf8(name);
    if (!object.isMember(key))
        object[key] = Utf8(value);
}

}  // namespace

CString CSearchContextJson::TriggerName(int trigger)
{
    switch (trigger) {
    case 1:
        return L"NEW_CUSTOMER";
    case 2:
        return L"REFRESH_REGIONLIST";
    case 3:
        return L"REFRESH_HOTELLIST";
    case 4:
        return L"REFRESH_TERMINLIST";
    default:
        return {};
    }
}

CString CSearchContextJson::Build(const SSearchContextInput& input)
{
    Json::Value object(Json::objectValue);
    const CString skipped(kSkippedNames);
    const CString& params = input.params;
    int start = 0;
    // For "&dauer=7&dauer=9" (length 16) the first piece is empty, the second is "dauer=7", and
    // the third is dropped as a repeat; start is then 17 and the loop ends.
    while (start <= params.GetLength()) {
        int end = params.Find(L'&', start);
        if (end < 0)
            end = params.GetLength();
        const CString field = params.Mid(start, end - start);
        start = end + 1;
        if (field.IsEmpty() || field.Find(L"/orvado/") == 0)
            continue;
        // Only the first equals sign splits, so later ones stay in the value. A field without one
        // becomes a member with an empty value.
        const int equals = field.Find(L'=');
        const CString name = equals < 0 ? field : field.Left(equals);
        const CString value = equals < 0 ? CString() : field.Mid(equals + 1);
        // The separators around the name make only whole names match; each entry of the list needs
        // one on both sides.
        if (skipped.Find(L";" + name + L";") >= 0)
            continue;
        AddOnce(object, name, value);
    }

    CString agency;
    agency.Format(L"%d", input.agencyNumber);
    AddOnce(object, L"agencyId", agency);
    if (input.trigger > 2)
        AddOnce(object, L"regionId", input.regionId);
    if (!input.placeField.IsEmpty())
        AddOnce(object, L"s_ort", input.placeField);
    // Assigned directly, so it replaces a parameter of the same name; an unknown trigger gives an
    // empty text.
    object["Trigger"] = Utf8(TriggerName(input.trigger));

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    CString text;
    Utf8ToCString(Json::writeString(writer, object).c_str(), text);
    return text;
}
