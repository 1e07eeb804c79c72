/*
 * Serves HTML pages by filling the {{...}} placeholders of template files, and records what
 * reached each page so that tests can ask for it. A request goes from its route to
 * CPageServer::Serve, which reads the template, logs the request, picks the language and replaces
 * the placeholders. The shared state is one CWebPagesData, holding the log, the service center
 * count and the auto-click switch behind a mutex; page handlers and the control paths under
 * "/test/" work on the same object. RegisterWebPagesEndpoints creates it, binds all paths and
 * returns it to the caller.
 */
#include "server/WebPages.h"

#include <array>
#include <cctype>
#include <ctime>
#include <utility>

#include "platform/CodePage.h"
#include "server/HtmlText.h"
#include "server/LoginEndpoints.h"
#include "server/RequestLog.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kPageLogPath = "/test/pagelog";
constexpr const char* kPageLogScriptPath = "/test/pagelog.js";
constexpr const char* kInfoPath = "/vr-scripts/pages/info.php";
constexpr const char* kForwardPath = "/vr-scripts/pages/forward.php";
constexpr const char* kServiceCenterPath = "/dmc/";
constexpr const char* kTemplateFolder = "pages/";

// A page at its own path: the log's name of the page and its template.
struct SPageRoute
{
    const char* path;
    const char* page;
};

// The paths are those of the URL directory's rows (klurls.ini moves the rows of
// data/klurls-pages.txt here; the others follow the back end's base), the splash, and the
// static tabs of the web fixtures and of the demo login.
const std::array<SPageRoute, 26> kPages{{
    {"/velmora/news/index2.php", "infocenter"},             // 0
    {kServiceCenterPath, "servicecenter"},                  // 1
    {"/kartensuche/v2/ortauswahlkarte.php", "karte"},       // 2
    {"/fewo_karte/index.php", "fewokarte"},                 // 3
    {"/veq/index.php3", "veq"},                             // 4
    {"/velmora/VTS/start.php", "vts"},                      // 7
    {"/taq/booking/services.seam", "taq"},                  // 11
    {"/vr_settings/public", "settings"},                    // 12
    {"/orvado/buchungsmaske2/", "webmask"},                 // 13
    {"/booking/velmoraIBE/city/index.php", "cities"},       // 15
    {"/vr-scripts/pages/farewizard.php", "farewizard"},     // 24
    {"/orvado/marketplace/index.php", "marketplace"},       // 22
    {"/klvelmoapplications/se3flight/public/", "flights"},  // 25
    {"/klvelmoapplications/se3family/public/", "family"},   // 26
    {"/vr-scripts/api/services/sid.php", "sidlook"},        // 36
    {"/orvado/rentalCar/rcIndex.php", "rentalcar"},         // 47
    {"/vr-scripts/kalender/kalender.html", "kalender"},     // 51
    {"/orvado/uspWidget/", "uspwidget"},                    // 17
    {"/vr-scripts/pages/websplash.php", "websplash"},
    {"/vr-scripts/pages/popup.php", "popup"},
    {"/vr-scripts/pages/fenster.php", "fenster"},
    {"/velmora/hotels/index.php", "hotels"},
    {"/velmora/agentur/index.php", "agencytab"},
    {"/velmora/agentur/extern.php", "agencytab"},
    {"/partner/angebote.php", "partner"},
    {"/vr-scripts/pages/widget.php", "widget"},
}};

// The views that ServeInfo accepts. Each is also a template name, "news" reading
// "pages/news.html", so a new view needs an entry here and a file of that name.
const std::array<const char*, 10> kInfoViews{"news", "ow_info", "notepad", "maskerror", "updatecheck", "hotel_info",
    "hotel_rating", "faq", "giata_hotel_video", "dyn_paus_price_calc"};

// The accepted "target" values with the title each shows. The comparison is exact, including case:
// "Remote" matches, "remote" does not. ForwardTitle reports an unknown target as an empty title,
// so no title here may be empty.
const std::array<std::pair<const char*, const char*>, 8> kForwardTargets{{
    {"admintool", "Admintool"},
    {"Remote", "Remoteunterstützung"},
    {"vrhelp", "Handbuch"},
    {"hotelsuche", "Hotelsuche"},
    {"weltkarte", "Weltkarte"},
    {"OrderReview", "Hotelbewertungen bestellen"},
    {"StrgSupport", "Support"},
    {"vtoTransOnly", "Transfer buchen"},
}};

using Fields = std::vector<std::pair<std::string, std::string>>;

// Form values leave the program one byte per character (Windows-1252); query values are
// mostly UTF-8. Either way the page shows UTF-8.
std::string ReadableText(const std::string& bytes)
{
    // A lone byte E4, "ä" in Windows-1252, is not valid UTF-8 and is converted to C3 A4. Plain
    // ASCII is valid UTF-8 and passes unchanged, and bytes that are valid in both readings count
    // as UTF-8.
    return IsValidUtf8(bytes) ? bytes : WideToUtf8(AnsiToWide(bytes));
}

// Adds to `fields` without clearing it, so a query and a body can be read one after the other.
// "a=1&&b&c=x=y" gives a with "1", b with an empty value and c with "x=y": empty pieces are
// dropped and only the first "=" separates.
void AppendFields(std::string_view encoded, Fields& fields)
{
    std::size_t start = 0;
    while (start < encoded.size()) {
        std::size_t end = encoded.find('&', start);
        if (end == std::string_view::npos)
            end = encoded.size();
        const std::string pair(encoded.substr(start, end - start));
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string name = pair.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            // Decoding comes after the split, so an encoded "%26" or "%3D" stays part of its value
            // instead of cutting it. The flag turns "+" into a space. The character set is judged
            // last, on the decoded bytes.
            fields.emplace_back(ReadableText(httplib::detail::decode_url(name, true)),
                ReadableText(httplib::detail::decode_url(value, true)));
        }
        // After the last pair this is one past the size, which ends the loop.
        start = end + 1;
    }
}

// The query's fields, then a form body's, each in the order sent.
Fields FieldsOf(const httplib::Request& request)
{
    Fields fields;
    const std::size_t queryStart = request.target.find('?');
    // The raw target is parsed here because httplib's own parameter map does not keep the order in
    // which fields were sent.
    if (queryStart != std::string::npos)
        AppendFields(std::string_view(request.target).substr(queryStart + 1), fields);
    // rfind with position 0 is a prefix test, so a type followed by "; charset=..." still counts
    // as a form.
    const bool form = request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
    if (request.method == "POST" && form)
        AppendFields(request.body, fields);
    return fields;
}

// The first field of a name wins, and as FieldsOf puts the query first, a query value beats a form
// value of the same name. A missing field and an empty one both give an empty string.
std::string FieldValue(const Fields& fields, const std::string& name)
{
    for (const auto& [field, value] : fields) {
        if (field == name)
            return value;
    }
    return {};
}

// A session id is a secret of the agent's login: the page says that one came, never which. A
// placeholder the program left unfilled ("%KLPARAM_SESSION%") is no session and shows as it came.
std::string ShownValue(const std::string& name, const std::string& value)
{
    // The size test keeps a single "%" from counting as both the opening and the closing sign.
    const bool placeholder = value.size() > 1 && value.front() == '%' && value.back() == '%';
    if ((name == "SID" || name == "bst") && !value.empty() && !placeholder)
        return "Sitzung erhalten";
    return value;
}

// Names and values come from the request, so both are escaped before they enter the table. Without
// any field a row saying "(keine)" keeps the table from being empty.
std::string FieldRows(const Fields& fields)
{
    std::string rows;
    for (const auto& [name, value] : fields)
        rows += "<tr><th>" + HtmlEscaped(name) + "</th><td>" + HtmlEscaped(ShownValue(name, value)) + "</td></tr>\n";
    return rows.empty() ? "<tr><td>(keine)</td></tr>" : rows;
}

// "name=value&..." as the page got them (decoded): the test sees which session reached a page.
std::string FieldList(const Fields& fields)
{
    std::string list;
    for (const auto& [name, value] : fields)
        list += (list.empty() ? "" : "&") + name + "=" + value;
    return list;
}

// Replaces every occurrence and continues behind the inserted value, so a value that contains the
// same placeholder is not expanded again and cannot loop forever. Text without the placeholder
// stays as it is, which lets Serve run the same calls on every template.
void Fill(std::string& text, const std::string& placeholder, const std::string& value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// The rental-car form's "mietwagen" value: the agencies (";"-separated), then "&tsvon=<s>&tsbis=<s>".
struct SRentalCarAsk
{
    std::string agency;    // the first one, letters and digits only
    std::string from, to;  // the time stamps, digits only
};

// The cast matters: the character tests of the C library are undefined for negative values, which
// a plain char above 127 can have.
std::string OnlyOf(const std::string& text, bool (*keep)(unsigned char))
{
    std::string kept;
    for (const char c : text) {
        if (keep(static_cast<unsigned char>(c)))
            kept += c;
    }
    return kept;
}

// "AG1;AG2&tsvon=100&tsbis=200" gives agency "AG1", from "100" and to "200". A missing part gives
// an empty string, which DayOf later shows as "?".
SRentalCarAsk RentalCarAskOf(const std::string& value)
{
    // Returns the text between the key and the next "&". For the last key there is no "&", and the
    // huge count that results makes substr take the rest of the string.
    const auto after = [&value](const std::string& key) {
        const std::size_t at = value.find(key);
        return at == std::string::npos ? std::string()
                                       : value.substr(at + key.size(), value.find('&', at + 1) - at - key.size());
    };
    SRentalCarAsk ask;
    ask.agency =
        OnlyOf(value.substr(0, value.find_first_of(";&")), [](unsigned char c) { return std::isalnum(c) != 0; });
    ask.from = OnlyOf(after("tsvon="), [](unsigned char c) { return std::isdigit(c) != 0; });
    ask.to = OnlyOf(after("tsbis="), [](unsigned char c) { return std::isdigit(c) != 0; });
    return ask;
}

// Expects digits only, as RentalCarAskOf leaves them; other text would make stoll throw. The limit
// of 12 digits keeps the number within a long long. The day is that of the server's local time
// zone, so a time stamp near midnight can show a different date on another machine.
std::string DayOf(const std::string& seconds)
{
    if (seconds.empty() || seconds.size() > 12)
        return "?";
    const std::time_t time = static_cast<std::time_t>(std::stoll(seconds));
    std::tm day{};
    localtime_r(&time, &day);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &day);
    return text;
}

// The partner's cars for the place and days the program asked for; its button books the car the
// agent picked through the page command, so the export carries that car and the offer's own
// place and days.
void FillRentalCar(std::string& html, const Fields& fields)
{
    // Agency and time stamps are already reduced to letters and digits here, so they can go into
    // the HTML unescaped; the place is free text and needs escaping.
    const SRentalCarAsk ask = RentalCarAskOf(FieldValue(fields, "mietwagen"));
    Fill(html, "{{ORT}}", HtmlEscaped(FieldValue(fields, "dlc")));
    Fill(html, "{{ZEITRAUM}}", DayOf(ask.from) + " - " + DayOf(ask.to));
    // The partner's cars for those days; the agent picks one (the first is picked), and the
    // button books the picked one.
    const struct
    {
        const char* group;
        const char* name;
        const char* price;
    } cars[] = {
        {"CDMR", "Kompaktwagen VW Golf", "189,00"},
        {"EDMR", "Kleinwagen Fiat Panda", "149,00"},
        {"IDAR", "Mittelklasse Opel Astra Automatik", "259,00"},
    };
    std::string rows;
    for (const auto& car : cars) {
        // With agency "AG1" and days 100 to 200 the first car gives
        // "KLVM_MIETWAGEN_BUCHEN#AG1~CDMR~(name)~189,00~-~~~100~200#1". The separators are "#" and
        // "~", and quotes would end the HTML attribute, so car names and prices in the table must
        // contain none of them.
        const std::string command = "KLVM_MIETWAGEN_BUCHEN#" + ask.agency + "~" + car.group + "~" + car.name + "~" +
            car.price + "~-~~~" + ask.from + "~" + ask.to + "#1";
        const std::string id = std::string("wagen-") + car.group;
        // `rows` is still empty for the first car only, so exactly one radio button starts
        // checked. The id built from the group ties the label to its button, so the groups must
        // differ.
        rows += "<tr><td><input type=\"radio\" name=\"wagen\" id=\"" + id + "\" value=\"" + command + "\"" +
            (rows.empty() ? " checked" : "") + "></td><td><label for=\"" + id + "\">" + car.name + "</label></td><td>" +
            car.group + "</td><td>" + car.price + " EUR</td></tr>\n";
    }
    Fill(html, "{{WAGEN}}", rows);
}

// Serves two purposes: ServeForward takes an empty result as an unknown target, and Serve writes
// the title into {{ZIEL}}.
std::string ForwardTitle(const std::string& target)
{
    for (const auto& [name, title] : kForwardTargets) {
        if (target == name)
            return title;
    }
    return {};
}

// Turns a page name and a request into the finished HTML. Its methods are const and keep nothing
// in the object itself; whatever a request leaves behind goes into CWebPagesData, which does its
// own locking.
class CPageServer
{
public:
    CPageServer(const CTestServer& server, std::shared_ptr<CWebPagesData> data)
        : m_server(server)
        , m_data(std::move(data))
    { }

    void Serve(const std::string& page, const httplib::Request& request, httplib::Response& response) const
    {
        // The German template decides whether a page exists: without it the answer is 404 even if
        // a translation is there, and nothing is logged.
        const std::optional<std::string> text = m_server.ReadDataFile(kTemplateFolder + page + ".html");
        if (!text) {
            response.status = 404;
            response.set_content("no page " + page + "\n", kTextType);
            return;
        }
        // Each served page adds two log entries, first "served" with the method and header
        // summary, then "fields" with the decoded values.
        m_data->Add({page, "served", request.method + CRequestLog::HeaderSummary(request)});
        const Fields fields = FieldsOf(request);
        m_data->Add({page, "fields", FieldList(fields)});
        // The dereference relies on TranslatedTemplate returning a text on every path; it falls
        // back to the German one passed in.
        std::string html = *TranslatedTemplate(page, fields, *text);
        Fill(html, "{{FELDER}}", FieldRows(fields));
        // The information page tells a region's request from a hotel's.
        Fill(html, "{{ART}}", HtmlEscaped(FieldValue(fields, "RequestArt")));
        if (page == "rentalcar")
            FillRentalCar(html, fields);
        if (page == "servicecenter") {
            // The session may come as "SID" or "bst"; "SID" is preferred when both are filled.
            const std::string session =
                FieldValue(fields, "SID").empty() ? FieldValue(fields, "bst") : FieldValue(fields, "SID");
            Fill(html, "{{ANZAHL}}", std::to_string(m_data->ServiceCenterCount(session)));
        }
        // The remaining placeholders are filled for every page. A request without a known "target"
        // leaves {{ZIEL}} empty, and {{AUTOKLICK}} becomes the bare word true or false.
        Fill(html, "{{ZIEL}}", HtmlEscaped(ForwardTitle(FieldValue(fields, "target"))));
        Fill(html, "{{AUTOKLICK}}", m_data->AutoClick() ? "true" : "false");
        response.set_content(html, kHtmlType);
    }

    // A page in the agent's language where the fixtures have one ("news.pl.html"): the language
    // a static tab's address names ("lang=pl"), else the one the session switched to.
    std::optional<std::string> TranslatedTemplate(
        const std::string& page, const Fields& fields, const std::string& german) const
    {
        // The order is the "lang" field, then the session's language, then German. With "pl" the
        // page "news" is looked up as "pages/news.pl.html"; if that file is missing, the German
        // text is used rather than a 404.
        std::string language = CLoginServerData::LanguageCode(FieldValue(fields, "lang"));
        if (language.empty())
            language = m_data->SessionLanguage(FieldValue(fields, "SID"));
        if (language.empty() || language == "de")
            return german;
        const std::optional<std::string> translated =
            m_server.ReadDataFile(kTemplateFolder + page + "." + language + ".html");
        return translated ? translated : german;
    }

    // The view becomes part of a file name in Serve, so it is passed on only after it equals a
    // listed one.
    void ServeInfo(const httplib::Request& request, httplib::Response& response) const
    {
        const std::string view = request.get_param_value("view");
        for (const char* known : kInfoViews) {
            if (view == known) {
                Serve(view, request, response);
                return;
            }
        }
        response.status = 404;
        response.set_content("unknown view\n", kTextType);
    }

    // All targets share the one template "forward"; the target only changes the title that Serve
    // fills in.
    void ServeForward(const httplib::Request& request, httplib::Response& response) const
    {
        if (ForwardTitle(request.get_param_value("target")).empty()) {
            response.status = 404;
            response.set_content("unknown target\n", kTextType);
            return;
        }
        Serve("forward", request, response);
    }

private:
    // A reference, not a copy: the server must outlive this object and the handlers that hold it.
    const CTestServer& m_server;
    std::shared_ptr<CWebPagesData> m_data;
};

// One line per entry: page "news", event "served" and detail "x" give "news: served x", or "served
// x" without the page. An empty detail leaves no trailing space.
std::string FormatEntries(const std::vector<CWebPagesData::SEntry>& entries, bool withPage)
{
    std::string text;
    for (const auto& entry : entries) {
        if (withPage)
            text += entry.page + ": ";
        text += entry.event;
        if (!entry.detail.empty())
            text += " " + entry.detail;
        text += "\n";
    }
    return text;
}

// Form fields of a control request, from the body or the query.
std::string ControlField(const httplib::Request& request, const std::string& name)
{
    // FieldsOf reads the body only under the form type, so this adds a POST body sent with no type
    // at all and never reads the same body twice.
    Fields fields = FieldsOf(request);
    if (request.method == "POST" && request.get_header_value("Content-Type").empty())
        AppendFields(request.body, fields);
    return FieldValue(fields, name);
}

void RegisterControlPaths(CTestServer& server, const std::shared_ptr<CWebPagesData>& data)
{
    server.OnPost(kPageLogPath, [data](const httplib::Request& request, httplib::Response& response) {
        // sendBeacon's body is a form even where the browser names another type.
        Fields fields;
        AppendFields(request.body, fields);
        const std::string page = FieldValue(fields, "page");
        if (page.empty()) {
            response.status = 400;
            response.set_content("page missing\n", kTextType);
            return;
        }
        // Only the page name is required; a missing event or detail is logged as an empty text.
        data->Add({page, FieldValue(fields, "event"), FieldValue(fields, "detail")});
        response.set_content("OK\n", kTextType);
    });
    // Without "page" the whole log comes back and each line names its page; with it, only that
    // page's entries, where the name would be redundant.
    server.OnGet(kPageLogPath, [data](const httplib::Request& request, httplib::Response& response) {
        const std::string page = request.get_param_value("page");
        response.set_content(FormatEntries(data->Entries(page), page.empty()), kTextType);
    });
    server.OnAny(kPageLogPath, [data](const httplib::Request& request, httplib::Response& response) {
        // Only DELETE empties the log; any other method that reaches this handler gets 405.
        if (request.method != "DELETE") {
            response.status = 405;
            return;
        }
        data->Clear();
        response.set_content("OK\n", kTextType);
    });
    server.OnPost("/test/servicecenter", [data](const httplib::Request& request, httplib::Response& response) {
        const std::string count = ControlField(request, "count");
        // An empty or missing count removes the fixed number, so the page goes back to counting
        // the session's offers.
        if (count.empty()) {
            data->SetServiceCenterCount(std::nullopt);
        } else if (count.find_first_not_of("0123456789") != std::string::npos || count.size() > 6) {
            response.status = 400;
            response.set_content("count must be a number\n", kTextType);
            return;
        } else {
            data->SetServiceCenterCount(std::stoi(count));
        }
        response.set_content("OK\n", kTextType);
    });
    server.OnPost("/test/pageoptions", [data](const httplib::Request& request, httplib::Response& response) {
        // Only the exact value "1" switches it on; anything else, a missing field included,
        // switches it off.
        data->SetAutoClick(ControlField(request, "autoclick") == "1");
        response.set_content("OK\n", kTextType);
    });
}

}  // namespace

// `login` may be null: both methods that use it check first and then answer as if there were no
// session.
CWebPagesData::CWebPagesData(std::shared_ptr<const CLoginServerData> login)
    : m_login(std::move(login))
{ }

void CWebPagesData::Add(SEntry entry)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

// Returns a copy made under the lock, so the caller can format or search the entries while other
// requests go on logging. An empty page name selects all entries in the order they were added.
std::vector<CWebPagesData::SEntry> CWebPagesData::Entries(const std::string& page) const
{
    std::lock_guard lock(m_mutex);
    std::vector<SEntry> entries;
    for (const SEntry& entry : m_entries) {
        if (page.empty() || entry.page == page)
            entries.push_back(entry);
    }
    return entries;
}

void CWebPagesData::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

// Searches event and detail joined by a space, so a text such as "served GET" can match across the
// two. It takes no lock itself because Entries does, and works on that copy.
bool CWebPagesData::Contains(const std::string& page, const std::string& text) const
{
    for (const SEntry& entry : Entries(page)) {
        if ((entry.event + " " + entry.detail).find(text) != std::string::npos)
            return true;
    }
    return false;
}

void CWebPagesData::SetServiceCenterCount(std::optional<int> count)
{
    std::lock_guard lock(m_mutex);
    m_serviceCenterCount = count;
}

// A number set by a test wins over everything, even without a session. Otherwise it is the number
// of offers in the session, or 0 when the login data, the id or the session is missing.
int CWebPagesData::ServiceCenterCount(const std::string& sessionId) const
{
    {
        // The inner block ends the lock before the login data is asked, so this mutex is not held
        // during that call.
        std::lock_guard lock(m_mutex);
        if (m_serviceCenterCount)
            return *m_serviceCenterCount;
    }
    if (m_login == nullptr || sessionId.empty())
        return 0;
    const auto session = m_login->Session(sessionId);
    return session ? static_cast<int>(session->offers.size()) : 0;
}

// Reads only `m_login`, none of the members behind the mutex, so it needs no lock. An empty result
// makes TranslatedTemplate use German.
std::string CWebPagesData::SessionLanguage(const std::string& sessionId) const
{
    if (m_login == nullptr || sessionId.empty())
        return {};
    const auto session = m_login->Session(sessionId);
    return session ? CLoginServerData::LanguageCode(session->language) : std::string();
}

void CWebPagesData::SetAutoClick(bool on)
{
    std::lock_guard lock(m_mutex);
    m_autoClick = on;
}

bool CWebPagesData::AutoClick() const
{
    std::lock_guard lock(m_mutex);
    return m_autoClick;
}

std::shared_ptr<CWebPagesData> RegisterWebPagesEndpoints(
    CTestServer& server, std::shared_ptr<const CLoginServerData> login)
{
    // The data must exist before the page server, which shares it. The handlers hold both through
    // shared_ptr, so neither depends on the caller keeping the returned pointer.
    auto data = std::make_shared<CWebPagesData>(std::move(login));
    auto pages = std::make_shared<const CPageServer>(server, data);
    for (const SPageRoute& route : kPages) {
        // The name is copied into a string that each handler owns, and from there it selects the
        // template and labels the log entries.
        const std::string page = route.page;
        server.OnAny(route.path, [pages, page](const httplib::Request& request, httplib::Response& response) {
            pages->Serve(page, request, response);
        });
    }
    server.OnAny(kInfoPath,
        [pages](const httplib::Request& request, httplib::Response& response) { pages->ServeInfo(request, response); });
    server.OnAny(kForwardPath, [pages](const httplib::Request& request, httplib::Response& response) {
        pages->ServeForward(request, response);
    });
    // The server is captured by reference and the script is read when a request comes in, so a
    // missing file shows as 404 then and not at registration.
    server.OnGet(kPageLogScriptPath, [&server](const httplib::Request&, httplib::Response& response) {
        const auto script = server.ReadDataFile(std::string(kTemplateFolder) + "pagelog.js");
        if (!script) {
            response.status = 404;
            return;
        }
        response.set_content(*script, "text/javascript; charset=utf-8");
    });
    RegisterControlPaths(server, data);
    // This is the same object the handlers write to, so the caller sees page visits and can change
    // the options directly, without the control paths.
    return data;
}
