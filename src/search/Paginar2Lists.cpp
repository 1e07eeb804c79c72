/*
 * Turns a JSON text into two sets and answers from them whether a trip page may be made for an
 * operator and a travel type. Parse empties both sets before it reads anything, so after a failed
 * parse IsAllowed refuses every request. The allowed travel types are required, while the blocked
 * codes may be absent. Entries of the wrong type are reported and skipped rather than failing the
 * load.
 */
#include "search/Paginar2Lists.h"

#include <json/json.h>

#include <memory>
#include <string>

#include "platform/CodePage.h"
#include "net/JsonText.h"

namespace {

const wchar_t* TypeName(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue:
        return L"NULL";
    case Json::intValue:
        return L"Int";
    case Json::uintValue:
        return L"UInt";
    case Json::realValue:
        return L"Real";
    case Json::stringValue:
        return L"String";
    case Json::booleanValue:
        return L"Boolean";
    case Json::arrayValue:
        return L"Array";
    case Json::objectValue:
        return L"Object";
    }
    return L"";
}

void ReportUnexpected(CString& messages, const wchar_t* listName, const Json::Value& element)
{
    messages.AppendFormat(L"Found unexpected type in %s: %s\n", listName, TypeName(element));
}

const Json::Value* FindMember(const Json::Value& object, const char* name)
{
    // Json::Value::find may only be called on an object or null, so a root that is an array or a
    // plain number is answered here with nullptr, the same as a missing member.
    return object.isObject() ? object.find(name, name + std::char_traits<char>::length(name)) : nullptr;
}

}  // namespace

bool CPaginar2Lists::Parse(std::string_view json, CString& messages)
{
    m_blockedCodes.clear();
    m_allowedTravelTypes.clear();
    messages.Empty();

    Json::Value root;
    std::string errors;
    if (!ParseJsonText(json, root, errors)) {
        messages = L"Parsing Error [Paginar2 Lists]: " + CString(Utf8ToWide(errors));
        return false;
    }
    messages = L"Paginar2 Settings: \n";

    // The pointer refers into root, which therefore has to outlive the loop.
    const Json::Value* ports = FindMember(root, "PortWhitelist");
    if (ports == nullptr || !ports->isArray()) {
        messages += L"No whitelisted ports for ZP2 found.";
        return false;
    }
    for (const Json::Value& port : *ports) {
        // A number beyond 32 bits is still an "Int" to the reader, but no travel type.
        if (port.type() == Json::intValue && port.isInt()) {
            m_allowedTravelTypes.insert(port.asInt());
        } else {
            ReportUnexpected(messages, L"PortWhitelist", port);
        }
    }

    const Json::Value* blocked = FindMember(root, "TouroperatorBlacklist");
    if (blocked != nullptr && blocked->isArray()) {
        for (const Json::Value& code : *blocked) {
            if (code.isString()) {
                m_blockedCodes.insert(CString(Utf8ToWide(code.asString())));
            } else {
                ReportUnexpected(messages, L"TouroperatorBlacklist", code);
            }
        }
    } else {
        messages += L"No blacklisted touroperator found.\n";
    }

    // The sets drop duplicates, so [651, 651, 654] is reported as 2.
    messages.AppendFormat(L"WL port count: %d\n", static_cast<int>(m_allowedTravelTypes.size()));
    messages.AppendFormat(L"BL to count: %d\n", static_cast<int>(m_blockedCodes.size()));
    return true;
}

bool CPaginar2Lists::IsAllowed(const CString& tourOperator, int travelType) const
{
    if (!m_allowedTravelTypes.contains(travelType)) {
        return false;
    }
    // With "ABC" blocked, "ABC-12" is cut to "ABC" and refused, while "ABCD" has no dash, is
    // compared whole and passes.
    const int dash = tourOperator.Find(L'-');
    const CString code = dash < 0 ? tourOperator : tourOperator.Left(dash);
    return !m_blockedCodes.contains(code);
}
