/*
 * Builds the XML of a booking mask from string fragments, either for an export request or for a
 * stored booking. Both paths split the travellers text, count the persons and add the rows for the
 * service and the travellers; Response then wraps header and body into one document. A stored
 * booking is first turned into request parameters, so that it shares the service row with the
 * export. Element inserts its text unchanged, which lets elements nest, so request values must be
 * escaped before they get there.
 */
#include "server/BookingMaskDocument.h"

#include <ctime>
#include <vector>

#include "platform/CodePage.h"
#include "server/SearchOfferPrices.h"

namespace {

std::string Param(const httplib::Params& params, const char* name)
{
    const auto found = params.find(name);
    return found != params.end() ? found->second : std::string();
}

bool IsNumber(const std::string& text)
{
    // At most 18 digits always fit a long long, so std::stoll cannot throw on a text that passed.
    // Signs and blanks are refused.
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

// An element only for a value the request had.
std::string Present(const char* name, const std::string& text)
{
    return text.empty() ? std::string() : CBookingMaskDocument::Element(name, text);
}

// The hotel of the offer as the tour operators' systems name it: destination airport and the
// last four digits of its number.
std::string ServiceCode(const std::string& destination, const std::string& iff)
{
    if (!IsNumber(iff))
        return destination;
    // PMI with 71001 gives PMI1001; without a numeric hotel number the destination stands alone.
    return destination + std::to_string(std::stoll(iff) % 10000);
}

// The end of the stay. A window of one day or less is the offers grid's search window around
// the departure, not a return: the mask then leaves the date to the gateway.
std::string ReturnDate(const std::string& departure, const std::string& end)
{
    constexpr long long kDay = 24 * 60 * 60;
    // An end before the departure is dropped as well, since the difference is then negative.
    // 1814400000 to 1815004800 is 604800 seconds, seven days, so that end is kept. With an
    // unreadable departure the window can't be measured and the end is used as it is.
    if (IsNumber(departure) && IsNumber(end) && std::stoll(end) - std::stoll(departure) <= kDay)
        return {};
    return CBookingMaskDocument::MaskDate(end);
}

std::string ServiceRow(const httplib::Params& request, const std::string& persons)
{
    const std::string port = Param(request, "port");
    // Port 652 passes no hotel number, so its service is the destination only, and its row is
    // marked F instead of H.
    const std::string service =
        ServiceCode(Param(request, "OfferDestination"), port == "652" ? "" : Param(request, "IFF"));
    const std::string row = Present("Request", port == "652" ? "F" : "H") +
        Present("Service", CBookingMaskDocument::EscapeUtf8(service)) + Present("Count", persons) +
        Present("DateOfDeparture", CBookingMaskDocument::MaskDate(Param(request, "termin"))) +
        Present("DateOfReturn", ReturnDate(Param(request, "termin"), Param(request, "ruecktermin")));
    return "<ServicesBlock><Data><Row>" + row + "</Row></Data></ServicesBlock>";
}

// One row per traveller; each with its price when the prices name every traveller.
std::string PersonRows(const std::vector<std::string>& ages, const std::vector<int>& prices = {})
{
    if (ages.empty())
        return {};
    // All or nothing: with two ages and one price no row gets a price, as the amounts couldn't be
    // matched to travellers.
    const bool priced = prices.size() == ages.size();
    std::string rows;
    for (std::size_t i = 0; i < ages.size(); ++i) {
        rows += "<Row>" + CBookingMaskDocument::Element("Age", CBookingMaskDocument::EscapeUtf8(ages[i])) +
            (priced ? CBookingMaskDocument::Element("Price", std::to_string(prices[i])) : std::string()) + "</Row>";
    }
    return "<PersonBlock><Data>" + rows + "</Data></PersonBlock>";
}

// The bookings the demo world holds, as the export request of each would have named it.
struct SStoredBooking
{
    const char* bookingId;
    const char* tourOperator;
    const char* port;
    const char* destination;
    const char* iff;
    const char* departure;  // seconds since 1970
    const char* end;
    const char* travellers;
};

constexpr SStoredBooking kStoredBookings[] = {
    {"4711", "FTI", "654", "PMI", "1001", "1814400000", "1815004800", "25;25"},
    {"4712", "TUI", "652", "HRG", "", "1820707200", "", "30"},
};

}  // namespace

std::optional<std::string> CBookingMaskDocument::ForStoredBooking(const std::string& bookingId)
{
    for (const SStoredBooking& booking : kStoredBookings) {
        if (bookingId != booking.bookingId)
            continue;
        // Uses the parameter names of an export request, because ServiceRow reads its values by
        // them. An empty value, such as the missing end of 4712, then leaves its element out.
        const httplib::Params request = {{"port", booking.port}, {"OfferDestination", booking.destination},
            {"IFF", booking.iff}, {"termin", booking.departure}, {"ruecktermin", booking.end},
            {"personen", booking.travellers}};
        const std::vector<std::string> ages = CSearchOfferPrices::SplitTravellers(booking.travellers);
        const std::string persons = std::to_string(ages.size());
        // No prices are passed to PersonRows, so these rows carry ages only.
        return Response("<SystemHeader>" + Element("KLBUCHID", EscapeUtf8(bookingId)) + "</SystemHeader>",
            Element("Action", "DI") + Element("TourOperator", booking.tourOperator) +
                Element("TravelType", TravelTypeCode(booking.port)) + Element("NumberOfPersons", persons) +
                ServiceRow(request, persons) + PersonRows(ages));
    }
    return std::nullopt;
}

std::string CBookingMaskDocument::Escape(const std::wstring& text)
{
    std::string out;
    for (const wchar_t ch : text) {
        switch (ch) {
        case L'&':
            out += "&amp;";
            break;
        case L'<':
            out += "&lt;";
            break;
        case L'>':
            out += "&gt;";
            break;
        default:
            // Output is pure ASCII whatever the input: character 252 becomes &#252;. Quotes pass
            // unchanged, so the result fits element content, not attribute values.
            if (ch < 0x80)
                out += static_cast<char>(ch);
            else
                out += "&#" + std::to_string(static_cast<unsigned long>(ch)) + ";";
        }
    }
    return out;
}

std::string CBookingMaskDocument::EscapeUtf8(const std::string& text)
{
    return Escape(Utf8ToWide(text));
}

std::string CBookingMaskDocument::Element(const char* name, const std::string& text)
{
    return std::string("<") + name + ">" + text + "</" + name + ">";
}

// The three parts are inserted as they are and must already be well-formed XML; an empty header or
// extra leaves no trace.
std::string CBookingMaskDocument::Response(
    const std::string& header, const std::string& merlin, const std::string& extra)
{
    return std::string(kDeclaration) + "<MerlinxResponse>" + header + "<MERLIN>" + merlin + "</MERLIN>" + extra +
        "</MerlinxResponse>";
}

std::string CBookingMaskDocument::TravelTypeCode(const std::string& port)
{
    if (port == "651" || port == "654")
        return "PAUS";
    if (port == "652")
        return "FLUG";
    if (port == "653")
        return "HOTL";
    if (port == "655")
        return "FEWO";
    if (port == "650" || port == "657")
        return "KREU";
    // An unknown port is handed back unchanged, which is why ForExport escapes the result.
    return port;
}

std::string CBookingMaskDocument::MaskDate(const std::string& seconds)
{
    if (!IsNumber(seconds))
        return {};
    const std::time_t when = static_cast<std::time_t>(std::stoll(seconds));
    std::tm parts{};
    // Zero counts as no date, and the empty result makes Present drop the element. The day is
    // taken in UTC, so the server's time zone doesn't shift it: 1814400000 gives 010727.
    if (when <= 0 || gmtime_r(&when, &parts) == nullptr)
        return {};
    char text[16];
    std::strftime(text, sizeof text, "%d%m%y", &parts);
    return text;
}

std::string CBookingMaskDocument::ForExport(const httplib::Params& request, const std::vector<int>& travellerPrices)
{
    const std::vector<std::string> ages = CSearchOfferPrices::SplitTravellers(Param(request, "personen"));
    // Without travellers the count is empty rather than "0", so neither the person count nor the
    // service count is written.
    const std::string persons = ages.empty() ? std::string() : std::to_string(ages.size());
    const std::string bookingId = Param(request, "Buchungs_ID");
    const std::string header = bookingId.empty()
        ? std::string()
        : "<SystemHeader>" + Element("KLBUCHID", EscapeUtf8(bookingId)) + "</SystemHeader>";
    // The total follows the same rule as the row prices: it appears only when there is one price
    // per traveller. The extra test for ages is needed because two empty lists also have equal
    // sizes and would otherwise give a total for nobody.
    return Response(header,
        Element("Action", "BA") + Present("TourOperator", EscapeUtf8(Param(request, "veranstalter"))) +
            Present("TravelType", EscapeUtf8(TravelTypeCode(Param(request, "port")))) +
            Present("NumberOfPersons", persons) + ServiceRow(request, persons) + PersonRows(ages, travellerPrices) +
            (travellerPrices.size() == ages.size() && !ages.empty()
                    ? Element("TotalAmount", std::to_string(CSearchOfferPrices::Total(travellerPrices)))
                    : std::string()));
}
