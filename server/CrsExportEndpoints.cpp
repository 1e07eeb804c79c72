/*
 * Answers an export request with the record the named reservation system reads, and lets tests
 * watch and spoil those answers. Handle checks the credential, logs the request, then takes the
 * first case that applies: an armed error, a missing session, a car record, or an offer record
 * built from FindOffer's facts and the prices CMaskOfferPrices hands over. HandleExportLog and
 * HandleControl share the mutex-guarded log with it, and HandleControl sets the error that Handle
 * uses up. Registration binds one CCrsExportData to both routes and to the login module's job
 * chain.
 */
#include "server/CrsExportEndpoints.h"

#include <json/json.h>

#include <cstdlib>
#include <ctime>
#include <utility>

#include "server/BasicAuthorization.h"
#include "server/BookingMaskDocument.h"
#include "server/HtmlText.h"
#include "server/LoginEndpoints.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

// An absent field and an empty one look the same to the callers.
std::string Param(const httplib::Request& request, const char* name)
{
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// A time stamp of the page ("1815512400") as the day it names, "dd.mm.yyyy"; empty when it
// reads as none.
std::string DayOfStamp(const std::string& seconds)
{
    // The length limit keeps stoll in range, since the largest stamp let through is 999999999999.
    // A sign, a blank or a fraction also gives an empty day, and CarRecordFor then leaves that
    // field out.
    if (seconds.empty() || seconds.size() > 12 || seconds.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const std::time_t time = static_cast<std::time_t>(std::stoll(seconds));
    std::tm day{};
    // The server's time zone decides the day: 1815512400 is 13 July 2027, 21:00 UTC, so UTC gives
    // 13.07.2027, while a zone three or more hours ahead gives 14.07.2027.
    localtime_r(&time, &day);
    // Sixteen bytes also hold the five-digit years that a twelve-digit stamp can reach.
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &day);
    return text;
}

}  // namespace

CCrsExportData::CCrsExportData(
    const CTestServer& server, std::string credential, std::shared_ptr<CMaskOfferPrices> maskPrices)
    : m_world(server)
    , m_credential(std::move(credential))
    , m_maskPrices(std::move(maskPrices))
{ }

// The hotel is looked up first because it supplies the place; its offers supply the price. Nothing
// is returned when either lookup misses.
std::optional<CCrsExportData::SOfferFacts> CCrsExportData::FindOffer(const httplib::Request& request) const
{
    const std::string market = Param(request, "country");
    const std::string travelType = Param(request, "port");
    // A missing or non-numeric IFF becomes 0 and does not throw; the hotel lookup then decides.
    const int iff = std::atoi(Param(request, "IFF").c_str());
    const std::optional<SSearchHotel> hotel = m_world.FindHotel(market, travelType, iff);
    if (!hotel)
        return std::nullopt;
    const std::string bookingId = Param(request, "Buchungs_ID");
    for (const SSearchOffer& offer : m_world.Offers(market, travelType, iff)) {
        // Compared as text, so a made-up id such as "abc" needs no conversion and just matches
        // nothing. Leading zeros count too: "0815" does not match offer 815.
        if (std::to_string(offer.bookingId) == bookingId)
            return SOfferFacts{offer.price, hotel->place};
    }
    return std::nullopt;
}

std::string CCrsExportData::CarRecordFor(const httplib::Request& request)
{
    const std::string crs = Param(request, "crs");
    // Each field that the booking named, in the client's form; none stands empty.
    const std::pair<const char*, std::string> fields[] = {
        {"VA", Param(request, "va")},
        {"LCODE", Param(request, "lcode")},
        {"WAGEN", Param(request, "car_desc")},
        {"PREIS", Param(request, "price")},
        {"FLUG", Param(request, "flight_no")},
        {"ANKUNFT", Param(request, "arrival_time")},
        {"VON", DayOfStamp(Param(request, "start_ts"))},
        {"BIS", DayOfStamp(Param(request, "end_ts"))},
    };
    // This client reads one line of query fields, so each value is percent-encoded; a bare &
    // inside a value would start a new field. With only va=AB and price=200 the record is
    // "fill=1&ziel=MW&VA=AB&PREIS=200".
    if (crs == "JackPlus") {
        std::string record = "fill=1&ziel=MW";
        for (const auto& [name, value] : fields) {
            if (!value.empty())
                record += "&" + std::string(name) + "=" + httplib::detail::encode_query_param(value);
        }
        return record;
    }
    // In the line format a line end closes each field, so the values go in as they came.
    std::string record = "KLEXPORT " + crs + " MW\r\n";
    for (const auto& [name, value] : fields) {
        if (!value.empty())
            record += std::string(name) + "=" + value + "\r\n";
    }
    return record;
}

// The order of the cases matters: a stored booking wins over every format, then the client named
// by crs, then the export target, and the line record takes whatever is left.
std::string CCrsExportData::RecordFor(
    const httplib::Request& request, const std::optional<SOfferFacts>& offer, const std::vector<int>& travellerPrices)
{
    const std::string crs = Param(request, "crs");
    const std::string target = Param(request, "exporttarget");
    const std::string bookingId = Param(request, "Buchungs_ID");
    const std::string tourOperator = Param(request, "veranstalter");
    const std::string persons = Param(request, "personen");
    const std::string port = Param(request, "port");
    // A booking loaded into the mask by its number.
    if (Param(request, "action") == "9") {
        // Only the booking number counts here. This case stands before the mask's own, so the
        // offer and the traveller prices passed in are ignored even for KL-Buchungsmaske.
        if (std::optional<std::string> booking = CBookingMaskDocument::ForStoredBooking(bookingId))
            return *booking;
        return "ERROR #41: Keine Buchung mit der Nummer " + bookingId;
    }
    // The program's own booking mask reads a mask document, not a client's record.
    if (crs == "KL-Buchungsmaske")
        return CBookingMaskDocument::ForExport(request.params, travellerPrices);
    const std::string price = offer ? std::to_string(offer->price) : std::string();
    // The total splits "personen" into travellers, prices each by age and adds them up. Without an
    // offer both texts stay empty, and each format below tests the offer again so that it omits
    // the price fields rather than writing them blank.
    const std::string total = offer ? std::to_string(CSearchOfferPrices::Total(CSearchOfferPrices::PricesByAge(
                                          offer->price, CSearchOfferPrices::SplitTravellers(persons))))
                                    : std::string();
    if (crs == "JackPlus") {
        std::string record =
            "fill=1&ziel=" + target + "&va=" + tourOperator + "&bid=" + bookingId + "&personen=" + persons;
        if (offer)
            record += "&preis=" + price + "&gesamtpreis=" + total +
                "&ort=" + httplib::detail::encode_query_param(offer->place);
        return record;
    }
    // Reached only when crs is not JackPlus; from here the target picks the format, not the
    // client.
    if (target == "IPL-Jack") {
        std::string record = "xml=<OFFER Lang=\"DE\"><VA>" + tourOperator + "</VA><BID>" + bookingId + "</BID>";
        // The place becomes element text, so characters such as & and < have to be escaped for the
        // XML to stay well formed.
        if (offer)
            record += "<PREIS>" + price + "</PREIS><GESAMTPREIS>" + total + "</GESAMTPREIS><ORT>" +
                HtmlEscaped(offer->place) + "</ORT>";
        return record + "</OFFER>";
    }
    // The reservation clients' record: one line per field, CR LF; the prices (per person, then
    // the travellers' total) with the euro sign and the place as the world writes it (UTF-8), so
    // the client's code page shows.
    std::string record = "KLEXPORT " + crs + " " + target + "\r\nVA=" + tourOperator + "\r\nBID=" + bookingId +
        "\r\nPORT=" + port + "\r\nPERSONEN=" + persons + "\r\n";
    // The euro sign is spelled as its three UTF-8 bytes, so it does not depend on the encoding the
    // compiler assumes for the source.
    if (offer)
        record += "PREIS=" + price + " \xE2\x82\xAC\r\nGESAMTPREIS=" + total + " \xE2\x82\xAC\r\nORT=" + offer->place +
            "\r\n";
    return record;
}

void CCrsExportData::Handle(const httplib::Request& request, httplib::Response& response)
{
    // A refused request returns before the log and the error countdown, so it neither shows up in
    // the control path's list nor uses up an armed error.
    if (!CarriesBasicCredential(request, m_credential)) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"velmora\"");
        return;
    }
    // An empty answer means that nothing has settled the request yet; each later step runs only
    // while it is still empty.
    std::string answer;
    {
        // The lock covers just the log and the error state and is released before the record is
        // built.
        std::lock_guard lock(m_mutex);
        m_received.push_back({"export", request.target});
        if (m_errorNumber != 0) {
            answer = "ERROR #" + std::to_string(m_errorNumber) + ": " + m_errorText;
            // With count=2 the first request leaves 1, the second leaves 0 and disarms the error,
            // and the third is answered normally. A count that is already 0 is not lowered, so
            // that error stays until it is cleared.
            if (m_errorCount > 0 && --m_errorCount == 0)
                m_errorNumber = 0;
        }
    }
    if (answer.empty() && Param(request, "SID").empty())
        answer = "ERROR #2: Keine gueltige Session";
    // A car has no offer in the search world, so this case skips both the lookup and the price
    // hand-over.
    if (answer.empty() && Param(request, "exportsource") == "MW") {
        answer = CarRecordFor(request);
    } else if (answer.empty()) {
        // The mask's travellers come with the offer's prices, and the gateway charges them so.
        const std::vector<int> travellerPrices = Param(request, "crs") == "KL-Buchungsmaske"
            ? m_maskPrices->HandOver(Param(request, "country"), Param(request, "port"), Param(request, "Buchungs_ID"),
                  CSearchOfferPrices::SplitTravellers(Param(request, "personen")))
            : std::vector<int>();
        answer = RecordFor(request, FindOffer(request), travellerPrices);
    }
    response.set_content(answer, kTextType);
}

void CCrsExportData::HandleExportLog(const httplib::Request& request, httplib::Response& response)
{
    {
        // Logged before the credential is checked, unlike in Handle, so tests also see the jobs
        // that are answered with ERROR:0403.
        std::lock_guard lock(m_mutex);
        m_received.push_back({"exportlog", request.target});
    }
    response.set_content(CarriesBasicCredential(request, m_credential) ? "OK" : "ERROR:0403", kTextType);
}

void CCrsExportData::HandleControl(const httplib::Request& request, httplib::Response& response)
{
    // Held for the whole call, so a list or a change of the error is never mixed with a request
    // being logged.
    std::lock_guard lock(m_mutex);
    if (request.method == "GET") {
        Json::Value list(Json::arrayValue);
        for (const SReceived& received : m_received) {
            Json::Value entry;
            entry["kind"] = received.kind;
            entry["target"] = received.target;
            list.append(entry);
        }
        response.set_content(Json::writeString(Json::StreamWriterBuilder(), list), "application/json");
        return;
    }
    if (request.method == "DELETE") {
        // The error text may stay, because Handle reads it only while the number is not 0.
        m_received.clear();
        m_errorNumber = 0;
        m_errorCount = 0;
    } else if (request.method == "POST") {
        const std::string number = Param(request, "error");
        const std::string count = Param(request, "count");
        const auto isNumber = [](const std::string& text) {
            return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos;
        };
        // Six digits at most keep stoi in range. The check comes before any assignment, so a
        // refused POST leaves the armed error as it was.
        if (!isNumber(number) || (!count.empty() && !isNumber(count))) {
            response.status = 400;
            response.set_content("error (and count) must be numbers\n", kTextType);
            return;
        }
        // error=0 disarms, because Handle takes 0 as no error. A missing count and count=0 both
        // mean until cleared.
        m_errorNumber = std::stoi(number);
        m_errorText = Param(request, "text");
        m_errorCount = count.empty() ? 0 : std::stoi(count);
    } else {
        response.status = 405;
        return;
    }
    response.set_content("OK\n", kTextType);
}

std::shared_ptr<CCrsExportData> RegisterCrsExportEndpoints(
    CTestServer& server, std::shared_ptr<CLoginServerData> login, std::shared_ptr<CMaskOfferPrices> maskPrices)
{
    // The credential is read once, at registration; both route handlers share ownership of the
    // data.
    auto data = std::make_shared<CCrsExportData>(server, server.BasicCredential(), std::move(maskPrices));
    server.OnGet(CCrsExportData::kPath,
        [data](const httplib::Request& request, httplib::Response& response) { data->Handle(request, response); });
    server.OnAny(CCrsExportData::kControlPath, [data](const httplib::Request& request, httplib::Response& response) {
        data->HandleControl(request, response);
    });
    // The export-log job shares the little jobs' path with the ServiceCenter's jobs.
    login->SetJobForward([previous = login->GetJobForward(), weak = std::weak_ptr<CCrsExportData>(data)](
                             const std::string& job, const httplib::Request& request, httplib::Response& response) {
        if (job == "WriteExportLog") {
            // The login data holds only a weak reference, so its job chain does not keep the
            // export data alive. If that is gone, the job passes on like any other.
            if (const std::shared_ptr<CCrsExportData> exports = weak.lock()) {
                exports->HandleExportLog(request, response);
                return true;
            }
        }
        // The earlier forward was captured before this one replaced it, so jobs it handled still
        // reach it. With no earlier forward the result is false, meaning the job was not taken.
        return previous && previous(job, request, response);
    });
    return data;
}
