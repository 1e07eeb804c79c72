#include "server/FlightFormPages.h"

#include <json/json.h>
#include <openssl/sha.h>

#include <cstdio>
#include <memory>

#include "server/HtmlText.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kFormPath = "/klvelmoapplications/bookingmaskflight/public/index/";
constexpr const char* kOfferPath = "/klvelmoapplications/bookingmaskflight/public/offer";

void FormPage(const httplib::Request& request, httplib::Response& response)
{
    CTestServer::NoteOnLogLine(request, "type=\"" + request.get_header_value("Content-Type") + "\"");
    if (!request.has_param("SID") || request.get_param_value("SID").empty()) {
        CTestServer::NoteOnLogLine(request, "sid=none");
        response.status = 403;
        response.set_content("no session\n", "text/plain");
        return;
    }
    CTestServer::NoteOnLogLine(request, "sid-fp=" + SessionFingerprint(request.get_param_value("SID")));
    const std::string script = std::string("var received = 0;\n"
                                           "function KLVRTRANSFER2BM(text) {\n"
                                           "  received++;\n"
                                           "  var r = new XMLHttpRequest();\n"
                                           "  r.open('POST', '") +
        kOfferPath +
        "', true);\n"
        "  r.setRequestHeader('Content-Type', 'application/json; charset=utf-8');\n"
        "  r.send(text);\n"
        "  document.title = 'offers ' + received;\n"
        "  document.getElementById('offer').textContent = text;\n"
        "}\n"
        "window.addEventListener('load', function () {\n"
        "  document.title = 'offers 0';\n"
        "  window.external.PageLoaded();\n"
        "});\n";
    response.set_header("Cache-Control", "no-store");
    response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>form</title><script>" + script +
            "</script></head><body><h1>Linienflug</h1><pre id=\"offer\"></pre></body></html>",
        "text/html; charset=utf-8");
}

void OfferLog(const httplib::Request& request, httplib::Response& response)
{
    Json::Value offer;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    if (!reader->parse(request.body.data(), request.body.data() + request.body.size(), &offer, &errors) ||
        !offer.isObject()) {
        CTestServer::NoteOnLogLine(request, "offer unreadable");
        response.status = 400;
        return;
    }
    CTestServer::NoteOnLogLine(request,
        "offer OfferId=" + offer["OfferId"].asString() + " Travellers=" + offer["Travellers"].asString() +
            " XmlModus=" + offer["XmlModus"].asString() +
            " showPriceDetails=" + std::to_string(offer["showPriceDetails"].asInt()) +
            " ShowInvoicePriceDetails=" + std::to_string(offer["ShowInvoicePriceDetails"].asInt()) +
            " session-fp=" + SessionFingerprint(offer["SessionId"].asString()));
    response.set_content("{}", "application/json");
}

}  // namespace

std::string SessionFingerprint(const std::string& sessionId)
{
    unsigned char digest[SHA256_DIGEST_LENGTH] = {};
    SHA256(reinterpret_cast<const unsigned char*>(sessionId.data()), sessionId.size(), digest);
    std::string hex;
    char pair[3];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

void RegisterFlightFormEndpoints(CTestServer& server)
{
    server.OnPost(kFormPath, FormPage);
    server.OnPost(kOfferPath, OfferLog);
}
