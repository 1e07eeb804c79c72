/*
 * Puts kill requests in front of the search endpoints on their shared path: those are checked and
 * answered here, and the rest is passed to CSearchEndpoints. An accepted rule is acknowledged but
 * not stored.
 */
#include "server/KillRuleEndpoints.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "server/BasicAuthorization.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kKillAction = "40";

bool IsNumber(const std::string& text)
{
    // strtod consumes nothing of an empty text, so the end test below would accept it.
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "12x" stops at the x and fails.
    return end == text.c_str() + text.size();
}

// "type;von;bis;margin;code", each a number; the margin with a '.'.
bool IsKillData(const std::string& data)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = data.find(';', start);
        fields.push_back(data.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        // A trailing ';' yields one more, empty field, so "1;2;3;4;" has five fields and fails as
        // a number.
        start = end + 1;
    }
    if (fields.size() != 5)
        return false;
    for (const std::string& field : fields) {
        if (!IsNumber(field))
            return false;
    }
    // Under a locale with a decimal comma, strtod would accept "1,5".
    return fields[3].find(',') == std::string::npos;
}

bool IsKillRequest(const httplib::Request& request)
{
    // An empty killdata still counts as a kill request and gets "ERROR:0400".
    return request.get_param_value("action") == kKillAction && request.has_param("killdata");
}

void HandleKillRule(const CTestServer& server, const httplib::Request& request, httplib::Response& response)
{
    // Checked first, so bad data without the credential gets "ERROR:0403".
    if (!CarriesBasicCredential(request, server.BasicCredential())) {
        response.set_content("ERROR:0403", kTextType);
        return;
    }
    if (!IsKillData(request.get_param_value("killdata"))) {
        response.set_content("ERROR:0400", kTextType);
        return;
    }
    response.set_content("KILL-OK", kTextType);
}

}  // namespace

void RegisterKillRuleEndpoints(CTestServer& server, std::shared_ptr<CSearchEndpoints> search)
{
    server.OnGet(
        CSearchEndpoints::kPath, [&server, search](const httplib::Request& request, httplib::Response& response) {
            if (IsKillRequest(request))
                HandleKillRule(server, request, response);
            else
                search->Handle(request, response);
        });
}
