#include "server/MaskGatewayEndpoints.h"

#include <json/json.h>

#include "export/MaskAnswer.h"
#include "platform/CodePage.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kXmlType = "text/xml; charset=utf-8";
constexpr const char* kDeclaration = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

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
    for (const char ch : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return text;
}

// Text for an answer: markup escaped, everything beyond ASCII as a character reference.
std::string Escape(const std::wstring& text)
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
            if (ch < 0x80)
                out += static_cast<char>(ch);
            else
                out += "&#" + std::to_string(static_cast<unsigned long>(ch)) + ";";
        }
    }
    return out;
}

std::wstring TextOf(const CMaskAnswer& document, const wchar_t* name, int index = 0)
{
    const CMaskXmlElement* element = document.Find(name, index);
    return element != nullptr ? element->text : std::wstring();
}

std::string Element(const char* name, const std::string& text)
{
    return std::string("<") + name + ">" + text + "</" + name + ">";
}

std::string Header(const std::string& terminal)
{
    return "<SystemHeader>" + Element("TerminalID", terminal) + Element("ComputerID", "7") +
        Element("KLBUCHID", "B4711") + Element("RSystemName", "MERLINX") + "</SystemHeader>";
}

std::string Response(const std::string& header, const std::string& merlin, const std::string& extra = {})
{
    return std::string(kDeclaration) + "<MerlinxResponse>" + header + "<MERLIN>" + merlin + "</MERLIN>" + extra +
        "</MerlinxResponse>";
}

std::string Rejection()
{
    return std::string(kDeclaration) + "<MerlinxResponse><Rejection>Zugang abgelehnt</Rejection></MerlinxResponse>";
}

// The travellers of the request, echoed into the answer's person block.
std::string Travellers(const CMaskAnswer& request)
{
    std::string rows;
    const CMaskXmlElement* block = request.Find(L"PersonBlock");
    for (int i = 0; block != nullptr; ++i) {
        const CMaskXmlElement* row = block->Find(L"Row", i);
        if (row == nullptr)
            break;
        const CMaskXmlElement* name = row->Find(L"Name");
        const CMaskXmlElement* age = row->Find(L"Age");
        rows += "<Row>" + Element("Address", "H") + Element("Name", Escape(name != nullptr ? name->text : L"")) +
            Element("Age", Escape(age != nullptr ? age->text : L"")) + Element("Price", "499") + "</Row>";
    }
    return rows.empty() ? std::string() : "<PersonBlock><Data>" + rows + "</Data></PersonBlock>";
}

// The customer of the request, echoed.
std::string Customer(const CMaskAnswer& request)
{
    const CMaskXmlElement* customer = request.Find(L"Customer");
    if (customer == nullptr)
        return {};
    std::string fields;
    for (const auto& child : customer->children)
        fields += Element(WideToUtf8(child->name).c_str(), Escape(child->text));
    return "<Customer>" + fields + "</Customer>";
}

std::string Answer(const CMaskAnswer& request, const std::string& host)
{
    const std::wstring action = TextOf(request, L"Action");
    const std::wstring paging = TextOf(request, L"BlaetterCode");
    const std::string terminal = "T0815";
    if (request.Find(L"VariableFields") != nullptr) {
        return Response(Header(terminal),
            Element("Action", "DI") + Element("TourOperator", Escape(TextOf(request, L"TourOperator"))) +
                Element("MessageCode", "350") +
                Element("MessageTourOperator", "DATEN UEBERNOMMEN: " + Escape(TextOf(request, L"FieldEntry"))));
    }
    if (paging == L"+") {
        return Response(Header(terminal),
            "<MerlinSentence_51/>" + Element("TourOperator", Escape(TextOf(request, L"TourOperator"))) +
                Element("MessageTourOperator", "SEITE 2") + "<Information>" + Element("InfoBlock", "SEITE 2 ZEILE 1") +
                Element("InfoBlock", "SEITE 2 ZEILE 2") + "</Information>" + Element("PageCode", "3"));
    }
    if (paging == L"-") {
        return Response(Header(terminal),
            "<MerlinSentence_51/>" + Element("TourOperator", Escape(TextOf(request, L"TourOperator"))) +
                Element("MessageTourOperator", "SEITE 1") + "<Information>" + Element("InfoBlock", "SEITE 1 ZEILE 1") +
                "</Information>" + Element("PageCode", "2"));
    }
    if (action == L"SB") {
        return Response(Header(terminal),
            Element("TourOperator", Escape(TextOf(request, L"TourOperator"))) +
                Element("MessageTourOperator", "BITTE DATEN ERGAENZEN") + Element("ProcessNo", "123456"),
            "<jTableInfo mode='append'>" + Element("Zusatzinfo", "KUNDE   NAME: MUSTERMANN   ") +
                Element("Zusatzinfo", "        TEL.: ..........") + Element("Zusatzinfo", "        KONTO: 4711") +
                "</jTableInfo><VariableFields><FieldEntry Row='1' Col='15' Dis='0' Len='10' Mark=''/>"
                "<FieldEntry Row='2' Col='15' Dis='0' Len='10' Mark=''/>"
                "<FieldEntry Row='3' Col='16' Dis='1' Len='4' Mark=''/></VariableFields>");
    }
    if (action == L"SS") {
        return Response(Header(terminal), "<MerlinSentence_50/>" + Element("MessageTourOperator", "HINWEIS"),
            "<jTableInfo>" + Element("Zusatzinfo", "REISEHINWEISE ZUM ANGEBOT") +
                Element("Zusatzinfo", "EINREISE NUR MIT REISEPASS") + "</jTableInfo>");
    }
    if (action == L"RJ")
        return Rejection();
    if (action == L"DR") {
        return Response("<SystemHeader>" + Element("TerminalID", terminal) +
                Element("DRDocument", "http://" + host + "/pages/commands") + "</SystemHeader>",
            Element("Action", "DR") + Element("MessageTourOperator", "DOKUMENT"));
    }
    return Response(Header(terminal),
        Element("Action", Escape(action)) + Element("TourOperator", Escape(TextOf(request, L"TourOperator"))) +
            Element("ProcessNo", "123456") + Element("MessageCode", "000") +
            Element("MessageTourOperator", "BUCHUNG MOEGLICH") + Element("MultiFunctionLine", "") +
            Travellers(request) + Customer(request) + Element("PageCode", "2"));
}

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
    if (raw.empty() || !document.IsDocument()) {
        response.status = 400;
        response.set_content("no request document", "text/plain");
        return;
    }
    const std::wstring action = TextOf(document, L"Action");
    {
        std::lock_guard lock(m_mutex);
        m_journal.push_back(SEntry{WideToUtf8(action), MaskPassword(WideToUtf8(document.Text().Std()))});
    }
    const bool admitted =
        TextOf(document, L"User") == Utf8ToWide(kUser) && TextOf(document, L"Password") == Utf8ToWide(kPassword);
    if (!admitted) {
        response.set_content(Rejection(), kXmlType);
        return;
    }
    if (action == L"CC") {
        response.set_content(Response({}, {}), kXmlType);
        return;
    }
    response.set_content(Answer(document, request.get_header_value("Host")), kXmlType);
}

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

std::string CMaskGatewayData::OfferAnswer(const std::string& offerParameters)
{
    const auto value = [&](const std::string& name) {
        const std::string key = "&" + name + "=";
        const std::size_t at = offerParameters.find(key);
        if (at == std::string::npos)
            return std::string();
        const std::size_t start = at + key.size();
        return offerParameters.substr(start, offerParameters.find('&', start) - start);
    };
    const std::wstring operatorCode = Utf8ToWide(value("veranstalter"));
    const std::wstring persons = Utf8ToWide(value("personen"));
    return Response(std::string(),
        Element("Action", "BA") + Element("TourOperator", Escape(operatorCode)) + Element("TravelType", "PAUS") +
            Element("NumberOfPersons", Escape(persons)) + "<ServicesBlock><Data><Row>" + Element("Request", "H") +
            Element("Service", Escape(Utf8ToWide(value("hotel")))) + Element("Accomodation", "DZ") +
            Element("Count", Escape(persons)) + Element("DateOfDeparture", Escape(Utf8ToWide(value("von")))) +
            Element("DateOfReturn", Escape(Utf8ToWide(value("bis")))) + "</Row></Data></ServicesBlock>");
}

std::shared_ptr<CMaskGatewayData> RegisterMaskGatewayEndpoints(CTestServer& server)
{
    auto data = std::make_shared<CMaskGatewayData>();
    server.OnPost(CMaskGatewayData::kPath,
        [data](const httplib::Request& request, httplib::Response& response) { data->Handle(request, response); });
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
