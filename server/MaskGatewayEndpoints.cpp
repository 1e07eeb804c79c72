/*
 * Plays the gateway behind a booking mask for tests: it takes an XML request from a posted form
 * field and answers with XML. Handle decodes the document, records it in a journal, compares user
 * and password, and then lets Answer choose between canned texts and an answer that echoes the
 * request with prices of its own. The helpers read the parsed request and return finished XML
 * fragments, or an empty string where a block is to be left out. The journal is the only state
 * that changes, guarded by a mutex; a control path lists and clears it.
 */
#include "server/MaskGatewayEndpoints.h"

#include <json/json.h>

#include "export/MaskAnswer.h"
#include "platform/CodePage.h"
#include "server/BookingMaskDocument.h"
#include "server/MaskOfferPrices.h"
#include "server/TestServer.h"

namespace {

using Doc = CBookingMaskDocument;

constexpr const char* kXmlType = "text/xml; charset=utf-8";

// Returns -1 for anything but a hex digit, which lets DecodeFormBytes recognise a "%" that starts
// no escape.
int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// A form value's bytes: "%HH" decoded, "+" a blank.
std::string DecodeFormBytes(const std::string& raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '+') {
            out += ' ';
        } else if (raw[i] == '%' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 && HexValue(raw[i + 2]) >= 0) {
            // "%3C" gives 3 * 16 + 12 = 60, the byte of "<". A "%" without two hex digits after it
            // is copied as it stands.
            out += static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
            i += 2;
        } else {
            out += raw[i];
        }
    }
    return out;
}

std::string FormField(const std::string& form, const std::string& name)
{
    std::size_t start = 0;
    while (start <= form.size()) {
        std::size_t end = form.find('&', start);
        if (end == std::string::npos)
            end = form.size();
        // Returns the value still escaped. For "xml" in "a=1&xml=%3C" the field starts at 4 and
        // ends at 11, and 11 - 4 - 3 - 1 leaves the three characters "%3C".
        if (form.compare(start, name.size() + 1, name + "=") == 0)
            return form.substr(start + name.size() + 1, end - start - name.size() - 1);
        start = end + 1;
    }
    return {};
}

// ISO-8859-1 bytes as characters.
std::wstring Latin1(const std::string& bytes)
{
    std::wstring text;
    // ISO-8859-1 bytes equal their Unicode numbers, so widening is enough. The unsigned step
    // matters where char is signed: 0xFC would otherwise widen from a negative value to a wrong
    // character.
    for (const char ch : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return text;
}

// A missing element and an empty one both read as empty text, so callers need no null check.
std::wstring TextOf(const CMaskAnswer& document, const wchar_t* name, int index = 0)
{
    const CMaskXmlElement* element = document.Find(name, index);
    return element != nullptr ? element->text : std::wstring();
}

// The session's header; the booking id is the one the request brought (an offer handed over to
// the mask), else the gateway's own.
std::string Header(const std::string& terminal, const std::wstring& bookingId = {})
{
    // A booking id from the request is escaped because it is foreign text; the terminal goes in
    // unescaped, so callers must pass plain text.
    return "<SystemHeader>" + Doc::Element("TerminalID", terminal) + Doc::Element("ComputerID", "7") +
        Doc::Element("KLBUCHID", bookingId.empty() ? std::string("B4711") : Doc::Escape(bookingId)) +
        Doc::Element("RSystemName", "MERLINX") + "</SystemHeader>";
}

// Used both for wrong credentials and for the action "RJ".
std::string Rejection()
{
    return std::string(CBookingMaskDocument::kDeclaration) +
        "<MerlinxResponse><Rejection>Zugang abgelehnt</Rejection></MerlinxResponse>";
}

// The traveller rows of the request's person block.
std::vector<const CMaskXmlElement*> TravellerRows(const CMaskAnswer& request)
{
    // The pointers lead into the request document and are valid only as long as it lives.
    std::vector<const CMaskXmlElement*> rows;
    const CMaskXmlElement* block = request.Find(L"PersonBlock");
    // Rows are fetched by index until one is missing; a request without the block gives an empty
    // list.
    for (int i = 0; block != nullptr; ++i) {
        const CMaskXmlElement* row = block->Find(L"Row", i);
        if (row == nullptr)
            break;
        rows.push_back(row);
    }
    return rows;
}

std::wstring FieldOf(const CMaskXmlElement& row, const wchar_t* name)
{
    const CMaskXmlElement* field = row.Find(name);
    return field != nullptr ? field->text : std::wstring();
}

// The travellers of the request, echoed into the answer's person block, each priced as the
// world prices the booked offer for that age (not what the mask sent).
std::string Travellers(const CMaskAnswer& request, const CMaskOfferPrices& prices, int& total)
{
    // Rows, ages and charged prices share one index, so ForBooking has to return a price for each
    // age, in the same order.
    const std::vector<const CMaskXmlElement*> rows = TravellerRows(request);
    std::vector<std::string> ages;
    for (const CMaskXmlElement* row : rows)
        ages.push_back(WideToUtf8(FieldOf(*row, L"Age")));
    const std::vector<int> charged = prices.ForBooking(WideToUtf8(TextOf(request, L"KLBUCHID")), ages);
    total = CSearchOfferPrices::Total(charged);
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += "<Row>" + Doc::Element("Address", "H") + Doc::Element("Name", Doc::Escape(FieldOf(*rows[i], L"Name"))) +
            Doc::Element("Age", Doc::Escape(FieldOf(*rows[i], L"Age"))) +
            Doc::Element("Price", std::to_string(charged[i])) + "</Row>";
    }
    // Without travellers there is no block at all, and Answer takes the empty string as the sign
    // to leave out the total as well.
    return out.empty() ? std::string() : "<PersonBlock><Data>" + out + "</Data></PersonBlock>";
}

// An element's children as they came, escaped again.
std::string ChildElements(const CMaskXmlElement& element)
{
    std::string fields;
    // Goes one level deep: each child gives its name and its text. The text was unescaped by
    // parsing, so it has to be escaped again.
    for (const auto& child : element.children)
        fields += Doc::Element(WideToUtf8(child->name).c_str(), Doc::Escape(child->text));
    return fields;
}

// The elements of each row of a block of the request, echoed.
std::string BlockRows(const CMaskAnswer& request, const wchar_t* block)
{
    const CMaskXmlElement* element = request.Find(block);
    const CMaskXmlElement* data = element != nullptr ? element->Find(L"Data") : nullptr;
    std::string rows;
    for (int i = 0; data != nullptr; ++i) {
        const CMaskXmlElement* row = data->Find(L"Row", i);
        if (row == nullptr)
            break;
        rows += "<Row>" + ChildElements(*row) + "</Row>";
    }
    // The same name serves for finding the block and for its tags in the answer. A block that is
    // missing or has no rows is left out.
    const std::string name = WideToUtf8(block);
    return rows.empty() ? std::string() : "<" + name + "><Data>" + rows + "</Data></" + name + ">";
}

// The customer of the request, echoed.
std::string Customer(const CMaskAnswer& request)
{
    // A customer element without children is still echoed as an empty element; only a missing one
    // is left out.
    const CMaskXmlElement* customer = request.Find(L"Customer");
    if (customer == nullptr)
        return {};
    return "<Customer>" + ChildElements(*customer) + "</Customer>";
}

// The order of the cases matters: filled-in fields and paging are recognised before the action, so
// such requests are answered the same way whatever action they name.
std::string Answer(const CMaskAnswer& request, const std::string& host, const CMaskOfferPrices& prices)
{
    const std::wstring action = TextOf(request, L"Action");
    const std::wstring paging = TextOf(request, L"BlaetterCode");
    const std::string terminal = "T0815";
    // The answer to "SB" below hands out variable fields; a request that brings some back is taken
    // as the filled-in form and confirmed with the text of its first field.
    if (request.Find(L"VariableFields") != nullptr) {
        return Doc::Response(Header(terminal),
            Doc::Element("Action", "DI") + Doc::Element("TourOperator", Doc::Escape(TextOf(request, L"TourOperator"))) +
                Doc::Element("MessageCode", "350") +
                Doc::Element(
                    "MessageTourOperator", "DATEN UEBERNOMMEN: " + Doc::Escape(TextOf(request, L"FieldEntry"))));
    }
    // Paging forward gives page 2 with page code 3, and paging back gives page 1 with page code 2.
    if (paging == L"+") {
        return Doc::Response(Header(terminal),
            "<MerlinSentence_51/>" + Doc::Element("TourOperator", Doc::Escape(TextOf(request, L"TourOperator"))) +
                Doc::Element("MessageTourOperator", "SEITE 2") + "<Information>" +
                Doc::Element("InfoBlock", "SEITE 2 ZEILE 1") + Doc::Element("InfoBlock", "SEITE 2 ZEILE 2") +
                "</Information>" + Doc::Element("PageCode", "3"));
    }
    if (paging == L"-") {
        return Doc::Response(Header(terminal),
            "<MerlinSentence_51/>" + Doc::Element("TourOperator", Doc::Escape(TextOf(request, L"TourOperator"))) +
                Doc::Element("MessageTourOperator", "SEITE 1") + "<Information>" +
                Doc::Element("InfoBlock", "SEITE 1 ZEILE 1") + "</Information>" + Doc::Element("PageCode", "2"));
    }
    // The field entries point into the three text lines above them, counting from 1. In the first
    // line "MUSTERMANN" starts at column 15 and is 10 long; in the third "4711" starts at column
    // 16 and is 4 long. Changing a text means adjusting Col and Len.
    if (action == L"SB") {
        return Doc::Response(Header(terminal),
            Doc::Element("TourOperator", Doc::Escape(TextOf(request, L"TourOperator"))) +
                Doc::Element("MessageTourOperator", "BITTE DATEN ERGAENZEN") + Doc::Element("ProcessNo", "123456"),
            "<jTableInfo mode='append'>" + Doc::Element("Zusatzinfo", "KUNDE   NAME: MUSTERMANN   ") +
                Doc::Element("Zusatzinfo", "        TEL.: ..........") +
                Doc::Element("Zusatzinfo", "        KONTO: 4711") +
                "</jTableInfo><VariableFields><FieldEntry Row='1' Col='15' Dis='0' Len='10' Mark=''/>"
                "<FieldEntry Row='2' Col='15' Dis='0' Len='10' Mark=''/>"
                "<FieldEntry Row='3' Col='16' Dis='1' Len='4' Mark=''/></VariableFields>");
    }
    if (action == L"SS") {
        return Doc::Response(Header(terminal), "<MerlinSentence_50/>" + Doc::Element("MessageTourOperator", "HINWEIS"),
            "<jTableInfo>" + Doc::Element("Zusatzinfo", "REISEHINWEISE ZUM ANGEBOT") +
                Doc::Element("Zusatzinfo", "EINREISE NUR MIT REISEPASS") + "</jTableInfo>");
    }
    // Lets a request with valid credentials provoke the rejection document.
    if (action == L"RJ")
        return Rejection();
    // The document address uses the Host header of the request, so it leads back to the host the
    // client addressed.
    if (action == L"DR") {
        return Doc::Response("<SystemHeader>" + Doc::Element("TerminalID", terminal) +
                Doc::Element("DRDocument", "http://" + host + "/pages/commands") + "</SystemHeader>",
            Doc::Element("Action", "DR") + Doc::Element("MessageTourOperator", "DOKUMENT"));
    }
    int total = 0;
    // Called before the answer is put together because it also fills `total`; inside the
    // expression below, the order of evaluation would not be certain.
    const std::string travellers = Travellers(request, prices, total);
    return Doc::Response(Header(terminal, TextOf(request, L"KLBUCHID")),
        Doc::Element("Action", Doc::Escape(action)) +
            Doc::Element("TourOperator", Doc::Escape(TextOf(request, L"TourOperator"))) +
            Doc::Element("TravelType", Doc::Escape(TextOf(request, L"TravelType"))) +
            Doc::Element("NumberOfPersons", Doc::Escape(TextOf(request, L"NumberOfPersons"))) +
            Doc::Element("ProcessNo", "123456") + Doc::Element("MessageCode", "000") +
            Doc::Element("MessageTourOperator", "BUCHUNG MOEGLICH") + Doc::Element("MultiFunctionLine", "") +
            BlockRows(request, L"ServicesBlock") + travellers +
            (travellers.empty() ? std::string() : Doc::Element("TotalAmount", std::to_string(total))) +
            Customer(request) + Doc::Element("PageCode", "2"));
}

// Works on its own copy of the text. The 10 is the length of "<Password>", so both tags stay and
// only what lies between them becomes "***".
std::string MaskPassword(std::string document)
{
    const std::size_t open = document.find("<Password>");
    const std::size_t close = document.find("</Password>");
    if (open != std::string::npos && close != std::string::npos && close > open)
        document.replace(open + 10, close - open - 10, "***");
    return document;
}

}  // namespace

void CMaskGatewayData::Handle(const httplib::Request& request, httplib::Response& response)
{
    const std::string raw = FormField(request.body, "xml");
    const CMaskAnswer document{CString(Latin1(DecodeFormBytes(raw)))};
    // A missing field or a text that is no XML document gets a 400 and is not entered in the
    // journal.
    if (raw.empty() || !document.IsDocument()) {
        response.status = 400;
        response.set_content("no request document", "text/plain");
        return;
    }
    const std::wstring action = TextOf(document, L"Action");
    {
        // Recorded before the credentials are compared, so refused requests appear in the journal
        // too. The lock covers only this entry, not the building of the answer.
        std::lock_guard lock(m_mutex);
        m_journal.push_back(SEntry{WideToUtf8(action), MaskPassword(WideToUtf8(document.Text().Std()))});
    }
    const bool admitted =
        TextOf(document, L"User") == Utf8ToWide(kUser) && TextOf(document, L"Password") == Utf8ToWide(kPassword);
    // The refusal is an XML document with the normal HTTP status, unlike the 400 above.
    if (!admitted) {
        response.set_content(Rejection(), kXmlType);
        return;
    }
    // Once the credentials have passed, "CC" gets a response with an empty header and body and
    // does not reach Answer.
    if (action == L"CC") {
        response.set_content(Doc::Response({}, {}), kXmlType);
        return;
    }
    response.set_content(Answer(document, request.get_header_value("Host"), *m_prices), kXmlType);
}

// Returns a copy, so the control path can write its list while new requests come in.
std::vector<CMaskGatewayData::SEntry> CMaskGatewayData::Journal() const
{
    std::lock_guard lock(m_mutex);
    return m_journal;
}

void CMaskGatewayData::ClearJournal()
{
    std::lock_guard lock(m_mutex);
    m_journal.clear();
}

// Handle dereferences the prices without a check, so they must not be null.
CMaskGatewayData::CMaskGatewayData(std::shared_ptr<const CMaskOfferPrices> prices)
    : m_prices(std::move(prices))
{ }

std::shared_ptr<CMaskGatewayData> RegisterMaskGatewayEndpoints(
    CTestServer& server, std::shared_ptr<const CMaskOfferPrices> prices)
{
    auto data = std::make_shared<CMaskGatewayData>(std::move(prices));
    server.OnPost(CMaskGatewayData::kPath,
        [data](const httplib::Request& request, httplib::Response& response) { data->Handle(request, response); });
    // GET lists the entries in order of arrival, DELETE empties the journal with a 204, and any
    // other method gets a 405.
    server.OnAny(CMaskGatewayData::kControlPath, [data](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET") {
            Json::Value list(Json::arrayValue);
            for (const CMaskGatewayData::SEntry& entry : data->Journal()) {
                Json::Value item;
                item["action"] = entry.action;
                item["document"] = entry.document;
                list.append(item);
            }
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            response.set_content(Json::writeString(builder, list), "application/json");
        } else if (request.method == "DELETE") {
            data->ClearJournal();
            response.status = 204;
        } else {
            response.status = 405;
        }
    });
    return data;
}
