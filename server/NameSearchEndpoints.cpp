#include "server/NameSearchEndpoints.h"

#include "server/BasicAuthorization.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <strings.h>

#include <json/json.h>

#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::set<std::string> SplitCodes(const std::string& list)
{
    std::set<std::string> codes;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            codes.insert(list.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

}  // namespace

CNameSearchEndpoints::CNameSearchEndpoints(CTestServer& server)
    : m_fixture(server)
    , m_credential(server.BasicCredential())
{ }

bool CNameSearchEndpoints::IsAuthorised(const httplib::Request& request) const
{
    return CarriesBasicCredential(request, m_credential);
}

const std::vector<CNameSearchEndpoints::SEntry>& CNameSearchEndpoints::Entries(
    const std::string& market, const std::string& port, bool places)
{
    const std::string key = market + "|" + port + "|" + (places ? "city" : "object");
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found != m_entries.end())
        return found->second;
    std::vector<SEntry>& entries = m_entries[key];
    for (const SSearchRegion& region : m_fixture.Regions(market, port)) {
        if (places) {
            for (const SSearchPlace& place : m_fixture.Places(market, port, region.regionId))
                entries.push_back({std::to_string(place.iff), place.name, region.name, "", region.iata});
            continue;
        }
        const std::vector<SSearchPlace> regionPlaces = m_fixture.Places(market, port, region.regionId);
        for (const SSearchHotel& hotel : m_fixture.Hotels(market, port, region.regionId)) {
            std::string placeId;
            for (const SSearchPlace& place : regionPlaces) {
                if (place.name == hotel.place)
                    placeId = std::to_string(place.iff);
            }
            entries.push_back({std::to_string(hotel.iff), hotel.name, hotel.place, placeId, hotel.iata});
        }
    }
    return entries;
}

void CNameSearchEndpoints::Handle(const httplib::Request& request, httplib::Response& response)
{
    if (!IsAuthorised(request)) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"namesearch\"");
        response.set_content("authorisation required\n", kTextType);
        return;
    }
    const std::string type = request.get_param_value("type");
    const std::string needle = request.get_param_value("needle");
    if (request.get_param_value("SID").empty() || needle.empty() || (type != "object" && type != "city")) {
        response.status = 400;
        response.set_content("SID, needle and type=object|city wanted\n", kTextType);
        return;
    }
    const std::string market = request.has_param("country") ? request.get_param_value("country") : "DE";
    const std::string filterCity = request.get_param_value("filter_city");
    const std::set<std::string> airports = SplitCodes(request.get_param_value("filter_airports"));
    const std::string wanted = UpperAscii(needle);

    Json::Value matches(Json::arrayValue);
    for (const SEntry& entry : Entries(market, request.get_param_value("port"), type == "city")) {
        if (matches.size() >= kMaxMatches)
            break;
        if (UpperAscii(entry.name).find(wanted) == std::string::npos)
            continue;
        if (!filterCity.empty() && type == "object" && entry.place != filterCity)
            continue;
        if (!airports.empty() && !airports.contains(entry.iata))
            continue;
        Json::Value match;
        match["id"] = entry.id;
        match["name"] = entry.name;
        match["detail"] = entry.detail;
        matches.append(match);
    }
    Json::Value answer;
    answer["matches"] = matches;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    response.set_content(Json::writeString(writer, answer), "application/json; charset=utf-8");
}

std::shared_ptr<CNameSearchEndpoints> RegisterNameSearchEndpoints(CTestServer& server)
{
    auto endpoints = std::make_shared<CNameSearchEndpoints>(server);
    server.OnGet(
        CNameSearchEndpoints::kPath, [endpoints](const httplib::Request& request, httplib::Response& response) {
            endpoints->Handle(request, response);
        });
    return endpoints;
}
