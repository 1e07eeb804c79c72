/*
 * Turns the server's reply into rows. The empty optional is kept for text that does not parse;
 * valid JSON of another shape gives an empty vector, so a caller can tell a broken reply from one
 * without hits.
 */
#include "search/NameSearchAnswer.h"

#include <stdexcept>
#include <string>

#include <json/json.h>

#include "net/JsonPath.h"
#include "net/JsonText.h"

std::optional<std::vector<SNameMatch>> CNameSearchAnswer::Parse(std::string_view utf8)
{
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(utf8, root, errors))
        return std::nullopt;
    std::vector<SNameMatch> matches;
    if (!root.isObject())
        return matches;
    const Json::Value& list = root["matches"];
    if (!list.isArray())
        return matches;
    for (const Json::Value& element : list) {
        if (!element.isObject())
            break;
        try {
            // The row is pushed only after its three reads, so a throw part-way through leaves no
            // half-filled row in the result.
            SNameMatch match;
            match.id = CString(JsonPathWStringStrict(element, ".id"));
            match.name = CString(JsonPathWStringStrict(element, ".name"));
            match.detail = CString(JsonPathWString(element, std::wstring(), ".detail"));
            matches.push_back(std::move(match));
        } catch (const std::logic_error&) {
            break;  // what came before stays
        }
    }
    return matches;
}
