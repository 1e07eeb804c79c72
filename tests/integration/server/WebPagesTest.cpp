// The stand-ins of the program's web pages on the test server: every page answers with the page
// functions and commands the program's bridge uses, the page log tells a test what happened to a
// page (never a credential), the same server answers on the foreign address 127.0.0.2, and the
// web agency's login answer points its tabs and splash at this server.
#include <json/json.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/Endpoints.h"
#include "server/TestServer.h"
#include "support/RunPageRows.h"

namespace {

using namespace std::chrono_literals;

// Sent after "Basic " as the Authorization header. The log test then searches every log line for
// this same text, so the sent and the searched value must stay one constant.
constexpr const char* kCredential = "Qm9uuFGyXpv6xGNgsBd=";
// Holds no double quote on purpose of the comparisons: the server writes the agent between quotes
// and replaces a quote inside it, so only an agent without one can be looked up in the logs
// unchanged.
constexpr const char* kAgent = "Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0), Korvell Velmora 5.5.9.1937";
constexpr const char* kFormType = "application/x-www-form-urlencoded";

// The whole server as the program meets it, with the request log kept in memory.
class WebPagesServer : public ::testing::Test
{
protected:
    // Googletest builds a new fixture for each test, so each one starts with its own server and an
    // empty m_log. Checks such as "exactly one line for this path" rest on that.
    void SetUp() override
    {
        CTestServer::SOptions options;
        // Runs on the server's worker threads while the test thread may be reading, so each access
        // to m_log takes m_logMutex. The lambda keeps `this`, which ties it to the life of the
        // fixture.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
        };
        m_server = std::make_unique<CTestServer>(options);
        // The endpoints are registered before Start(), so no request can meet a server that lacks
        // them.
        RegisterAllEndpoints(*m_server);
        m_server->Start();
    }

    // Makes a new client for each call. The base URL is scheme, host and port only; the path and
    // query come with the request, which is why tests cut the base off an absolute URL before they
    // fetch it.
    std::unique_ptr<httplib::Client> Client(const std::string& baseUrl) const
    {
        auto client = std::make_unique<httplib::Client>(baseUrl);
        // A server that never answers ends as an empty result after this time, which the callers'
        // checks on the result report, instead of blocking the test run.
        client->set_read_timeout(10s);
        return client;
    }

    std::unique_ptr<httplib::Client> Client() const { return Client(m_server->BaseUrl()); }

    // Asks the server for the log of one page. `page` goes into the query as it is, so it must
    // need no URL encoding.
    std::string PageLog(const std::string& page) const
    {
        const auto result = Client()->Get(("/test/pagelog?page=" + page).c_str());
        // The text for a failed request differs from an empty log, so a test that expects ""
        // cannot pass merely because the server did not answer.
        return result ? result->body : "(no answer)";
    }

    // The request log once the server wrote the line of `path` (lines follow their answers).
    std::vector<std::string> LogLinesOf(const std::string& path) const
    {
        // Polls until at least one line matches or five seconds have passed, then returns the
        // matches of that one pass. An empty vector therefore means a timeout, and callers assert
        // the size before they index.
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (lines.empty() && std::chrono::steady_clock::now() < deadline) {
            {
                // The inner block gives the lock back before the sleep below. Held through the
                // wait, it would keep out the very worker whose line is awaited.
                std::lock_guard lock(m_logMutex);
                for (const std::string& line : m_log) {
                    // The space in front makes the path match only where a word of the line
                    // begins. Its end is open, so a line with a query behind the path matches, and
                    // so would a longer path with the same beginning.
                    if (line.find(' ' + path) != std::string::npos)
                        lines.push_back(line);
                }
            }
            if (lines.empty())
                std::this_thread::sleep_for(10ms);
        }
        return lines;
    }

    // `query`: more of the login's query ("&lang2=pl").
    Json::Value LogIn(const std::string& agency, const std::string& user, const std::string& password,
        const std::string& query = {}) const
    {
        // The agency travels in the query as `agent`, while user and password go in the Basic
        // header. `query` is appended as it stands, so it must start with "&" and be URL-encoded
        // already.
        auto client = Client();
        client->set_basic_auth(user.c_str(), password.c_str());
        const auto result =
            client->Get(("/vr-scripts/api/login.php?version=5.5.9.1937&agent=" + agency + query).c_str());
        Json::Value answer;
        if (!result) {
            // ADD_FAILURE is used because the fatal ASSERT macros work only in functions that
            // return void. The caller goes on with a null value, whose members read as null.
            ADD_FAILURE() << "no login answer";
            return answer;
        }
        std::string errors;
        // newCharReader() hands over ownership of a raw pointer, hence the unique_ptr. A body that
        // does not parse fails the test softly and is shown in the message.
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(result->body.data(), result->body.data() + result->body.size(), &answer, &errors))
            << result->body;
        return answer;
    }

    // The log outlives the server: its workers write a request's line after the answer is out.
    mutable std::mutex m_logMutex;
    // Guarded by m_logMutex. Lines are only appended, in the order in which the workers report
    // them.
    std::vector<std::string> m_log;
    // Must stay the last member: members are destroyed in reverse order, so the server goes first,
    // while the mutex and the lines its log callback writes to still exist.
    std::unique_ptr<CTestServer> m_server;
};

// One page request and what its answer must contain. The request method follows from `form`, so a
// page that is to be POSTed needs at least one field here.
struct SPageCase
{
    const char* name;
    std::string target;  // path and query
    std::string form;    // empty = GET, else POSTed as a form
    // Each text must occur somewhere in the body, compared byte for byte. Their order and number
    // are not checked.
    std::vector<std::string> hooks;
};

// Asks for each page over one client and checks the frame they share, then the texts special to
// the page. A request without an answer ends the test; a wrong answer is recorded and the next
// page still gets its turn.
TEST_F(WebPagesServer, EveryPageAnswersUtf8HtmlWithTheHooksOfTheProgramsBridge)
{
    // Many pages list the request's fields as table rows, which shows that the query arrived and
    // was decoded: IFF=123%3BAB must appear as "123;AB". Several of them show "Sitzung erhalten"
    // in place of the session id. The partner page shows its SID field as received, so
    // %25KLPARAM_SESSION%25 must appear as %KLPARAM_SESSION%.
    const std::vector<SPageCase> cases{
        {"InfoCenter", "/velmora/news/index2.php?VERSION=5.5.9.1937&SID=abc&lang=de&country=DE&KID=1", "",
            {"var KLVRRESULT = programmFunktion", "target=\"_browser\""}},
        {"ServiceCenter", "/dmc/", "SID=abc&agent=BRISE&lang=de&country=DE",
            {"getCountOffers", "showWiedervorlageByVR", "toggleWiedervorlageByVR", "generalWidgetRefresh", "addOffer",
                "getBID", "getVA", "GetVakanzString", "KLVRTRANSFER", "KLVM_NEWOFFERCOUNT#",
                "KLM_PROFIPACKTAB#Profi-Paket#", "KLVM_RELOADOFFERS#SC-Count:", "PrayerSCHandover"}},
        {"TAQ mask", "/taq/booking/services.seam?Region=Mallorca&hotelName=Sonnenhof", "",
            {"<th>Region</th><td>Mallorca</td>"}},
        {"settings", "/vr_settings/public?SID=abc", "", {"KL_SETTINGS_CLOSE", "KLVRRESULT"}},
        {"place map", "/kartensuche/v2/ortauswahlkarte.php?IFF=123&SID=abc", "",
            {"KLVRRESULT", "<th>IFF</th><td>123</td>"}},
        {"holiday-home map", "/fewo_karte/index.php?SID=abc", "",
            {"KLVRRESULT", "<th>SID</th><td>Sitzung erhalten</td>"}},
        {"hotel information", "/veq/index.php3?IFF=123&SID=abc", "", {"KLVRRESULT", "<th>IFF</th><td>123</td>"}},
        {"hotel search", "/velmora/VTS/start.php?SID=abc", "", {"KLVRRESULT", "<th>SID</th><td>Sitzung erhalten</td>"}},
        {"hotels tab", "/velmora/hotels/index.php", "", {"KLVRRESULT", "<title>Hotels</title>"}},
        {"web booking mask", "/orvado/buchungsmaske2/?Identification=x&VRSID=abc", "",
            {"KLVRTRANSFER2BM", "KLVRONFOCUS", "GETFLIGHTID", "GETSESSIONID", "GETVELMOVACANCYDATA",
                "GETVELMORAWVACANCYDATA", "externUpdateAfterAvailabilityCheck", "KLM_KLWEBMASK#"}},
        {"market place", "/orvado/marketplace/index.php", "",
            {"NotifySelectedOffer", "ShowMarketPlace", "HideMarketPlace", "KLVRRequestMarketPlace", "offerIndex",
                "KLVM_MARKETPLACE_BEICHTE"}},
        {"city trips", "/booking/velmoraIBE/city/index.php?VERSION=5.5.9.1937&agent=SONNE&SID=abc", "",
            {"angebotGemerkt", "KLVM_RELOADOFFERS", "HideMarketPlace", "<th>agent</th><td>SONNE</td>"}},
        {"scheduled flights", "/vr-scripts/pages/farewizard.php?token=abc", "",
            {"angebotGemerkt", "KLVM_RELOADOFFERS", "HideMarketPlace", "<th>token</th><td>abc</td>"}},
        {"flights", "/klvelmoapplications/se3flight/public/?SID=abc", "", {"getFlyString", "KLVM_FLYTAB"}},
        {"family", "/klvelmoapplications/se3family/public/?SID=abc", "", {"getFamilyString"}},
        {"news", "/vr-scripts/pages/info.php?view=news&VERSION=5.5.9.1937&KID=1&SID=abc", "",
            {"KLVM_NEWSVIEW_HOTELVORSCHLAG#", "KLM_NEWSVIEW_HITAB#OPEN", "window.open(", "target=\"_browser\"",
                "KLVRRESULT"}},
        {"one-way info", "/vr-scripts/pages/info.php?view=ow_info&VERSION=5.5.9.1937&SID=abc", "", {"KLVRRESULT"}},
        {"notepad", "/vr-scripts/pages/info.php?view=notepad&BarTyp=tr&CustomerTabId=3", "",
            {"generalWidgetRefresh", "<th>CustomerTabId</th><td>3</td>"}},
        {"mask error", "/vr-scripts/pages/info.php?view=maskerror", "", {"Fehler in der Buchungsmaske"}},
        {"update check", "/vr-scripts/pages/info.php?view=updatecheck&SID=abc", "", {"Auf Updates prüfen"}},
        {"admin tool", "/vr-scripts/pages/forward.php?target=admintool&KID=1&BuchungsID=7", "",
            {"<title>Admintool</title>"}},
        {"remote support", "/vr-scripts/pages/forward.php?target=Remote&SID=abc", "",
            {"<title>Remoteunterstützung</title>"}},
        {"world map", "/vr-scripts/pages/forward.php?target=weltkarte&SID=abc&IFF=123%3BAB", "",
            {"<title>Weltkarte</title>", "<td>123;AB</td>"}},
        {"hotel rating", "/vr-scripts/pages/info.php?view=hotel_rating&KID=1&HBewertung=12_3_85&SID=abc", "",
            {"KLVRRESULT", "<th>HBewertung</th><td>12_3_85</td>"}},
        {"review order", "/vr-scripts/pages/forward.php?target=OrderReview&SID=abc", "",
            {"<title>Hotelbewertungen bestellen</title>"}},
        {"support", "/vr-scripts/pages/forward.php?target=StrgSupport&App=Velmora&SID=abc", "",
            {"<title>Support</title>"}},
        {"transfer only", "/vr-scripts/pages/forward.php?target=vtoTransOnly&SID=abc", "",
            {"<title>Transfer buchen</title>"}},
        {"FAQ", "/vr-scripts/pages/info.php?view=faq&SID=abc&AppTyp=VR", "",
            {"KLVRRESULT", "<title>Häufige Fragen</title>"}},
        {"hotel video", "/vr-scripts/pages/info.php?view=giata_hotel_video&velmora=1&SID=abc", "", {"KLVRRESULT"}},
        {"price calculator", "/vr-scripts/pages/info.php?view=dyn_paus_price_calc&VERSION=5", "", {"KLVRRESULT"}},
        {"selling points", "/orvado/uspWidget/", "", {"KLVRTRANSFER = programmFunktion", "UspRequestData"}},
        {"SID look", "/vr-scripts/api/services/sid.php?SID=abc", "", {"<th>SID</th><td>Sitzung erhalten</td>"}},
        {"rental car", "/orvado/rentalCar/rcIndex.php", "SID=abc&mietwagen=HOLA;SIXT&dlc=PMI",
            {"KLVM_MIETWAGEN_BUCHEN#", "<th>dlc</th><td>PMI</td>"}},
        {"web splash", "/vr-scripts/pages/websplash.php", "", {"SetRequiredSize", "SetTitle", "CloseWindow"}},
        {"start popup", "/vr-scripts/pages/popup.php", "", {"<title>Willkommen</title>"}},
        {"new window", "/vr-scripts/pages/fenster.php?von=news", "", {"<title>KL-Velmora2</title>"}},
        {"partner", "/partner/angebote.php?SID=%25KLPARAM_SESSION%25", "",
            {"KLVM_NEWOFFERCOUNT#99", "SendMessage", "<td>%KLPARAM_SESSION%</td>"}},
    };
    const auto client = Client();
    for (const SPageCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The ServiceCenter and rental car rows carry a form and are POSTed; the rows with an
        // empty form are fetched with GET.
        const auto result = test.form.empty() ? client->Get(test.target.c_str())
                                              : client->Post(test.target.c_str(), test.form, kFormType);
        // Must be fatal, because the lines below read through `result`, which holds no response
        // when the request failed.
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
        const std::string& body = result->body;
        // rfind with position 0 looks only at the start of the body, so this is a "starts with"
        // check. The tag is left open after lang="de" so that further attributes may follow.
        EXPECT_EQ(body.rfind("<!DOCTYPE html>\n<html lang=\"de\"", 0), 0u);
        EXPECT_NE(body.find("<meta charset=\"utf-8\">"), std::string::npos);
        // This script is how a page reports to the page log; without the tag a page would load but
        // leave no events of its own there.
        EXPECT_NE(body.find("<script src=\"/test/pagelog.js\"></script>"), std::string::npos);
        EXPECT_EQ(body.find("{{"), std::string::npos) << "a placeholder is left";
        for (const std::string& hook : test.hooks)
            EXPECT_NE(body.find(hook), std::string::npos) << hook;
    }
    // The pages only name the script, so it is fetched once by itself, to prove that it exists and
    // that it reports to the log's address.
    const auto script = client->Get("/test/pagelog.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    EXPECT_NE(script->body.find("/test/pagelog"), std::string::npos);
}

// The run and the gui tests move each row of this list to the server (scripts/run, WriteKlurls):
// every one of its pages is here, asked as the program asks (a page, or the form post of the
// flight booking form).
TEST_F(WebPagesServer, EveryPageTheRunMovesHereIsServed)
{
    // Each row is a key and a path on this server. The key serves only to name the row in a
    // failure.
    const auto rows = vel::test::RunPageRows(m_server->DataDir() / "klurls-pages.txt");
    const auto client = Client();
    for (const auto& [key, path] : rows) {
        SCOPED_TRACE(key + " " + path);
        // The query is simply added, so the listed paths are expected to have none of their own.
        auto result = client->Get((path + "?SID=abc").c_str());
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        // Only a 404 leads to the second attempt with a POST. Any other error stays as it is and
        // fails the status check, and so does a path that neither method knows.
        if (result->status == 404)
            result = client->Post(path.c_str(), "SID=abc", kFormType);
        // Checked again because the POST above may have replaced the result with a failed one.
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200) << result->body;
        const std::string type = result->get_header_value("Content-Type");
        // The prefix check lets a charset follow "text/html", while a PDF must have exactly its
        // plain type.
        EXPECT_TRUE(type.starts_with("text/html") || type == "application/pdf") << type;
        EXPECT_FALSE(result->body.empty());
    }
    // With an empty or missing list the loop would check nothing and the test would pass, so a
    // minimum number of rows is required.
    EXPECT_GE(rows.size(), 10u) << "no page list in " << m_server->DataDir();
}

// The run points the pages of its deployment settings here (scripts/run, deployment.ini): each
// of them is served, asked as the program asks (a base gets the program's own ending).
TEST_F(WebPagesServer, EveryDeploymentPageTheRunMovesHereIsServed)
{
    const auto rows = vel::test::RunPageRows(m_server->DataDir() / "deployment-pages.txt");
    // Keyed by the name of the setting. For status_page_base with a path P the request is
    // P/?app=VR1&version=5.5.9.1937&lang=de; a key that is not in this map is asked with its path
    // alone.
    const std::map<std::string, std::string> endings = {{"status_page_base", "/?app=VR1&version=5.5.9.1937&lang=de"},
        {"agency_administration_server", "/agenturen/?lang=de"}};
    const auto client = Client();
    for (const auto& [key, path] : rows) {
        const auto ending = endings.find(key);
        const std::string asked = path + (ending != endings.end() ? ending->second : std::string());
        SCOPED_TRACE(key + " " + asked);
        const auto result = client->Get(asked.c_str());
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200) << result->body;
        const std::string type = result->get_header_value("Content-Type");
        EXPECT_TRUE(type.starts_with("text/html") || type == "application/pdf") << type;
    }
    // An exact number, unlike the minimum for the other list: whoever adds a row to the file or
    // takes one out must change it here too.
    EXPECT_EQ(rows.size(), 6u) << "no page list in " << m_server->DataDir();
}

// The demo login of the local run opens its static tabs here, not at a port nothing listens on.
TEST_F(WebPagesServer, TheDemoLoginsStaticTabsAreServedHere)
{
    const Json::Value answer = LogIn("SONNE", "mia.demo", "Demo-Reise-1");
    // `answer` is const, so reading a missing member yields null and adds nothing to it. The
    // reference points into `answer` and is valid only as long as that lives.
    const Json::Value& tabs = answer["static_websites"];
    ASSERT_TRUE(tabs.isArray());
    int titled = 0;
    const auto client = Client();
    for (const Json::Value& tab : tabs) {
        const std::string url = tab["url"].asString();
        SCOPED_TRACE(url);
        // Fatal, because the substr below cuts off the length of the base URL without looking. The
        // added "/" also keeps a longer port number with the same first digits from passing.
        ASSERT_EQ(url.rfind(m_server->BaseUrl() + "/", 0), 0u);
        titled += tab.isMember("title") ? 1 : 0;
        // A tab without a title must still point at this server, but its page is not fetched.
        if (!tab.isMember("title"))
            continue;  // the program shows no tab for it
        // The client is already bound to the base URL, so only the rest, from the "/" on, is
        // asked.
        const auto result = client->Get(url.substr(m_server->BaseUrl().size()).c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    }
    // Makes sure that the loop really fetched pages: with no titled tab it would have passed
    // without a single request.
    EXPECT_EQ(titled, 2);
}

// The demo agent meets the news tab in the language the program logs in with, whichever way the
// program names it (a login's code, Dutch as its profile key) or an InfoCenter address does.
TEST_F(WebPagesServer, TheDemoLoginsNewsTabFollowsTheLoginsLanguage)
{
    struct Case
    {
        const char* lang2;
        const char* title;
        const char* pageLanguage;
        const char* sentence;  // of the page the tab shows
    };
    // The codes of the login and of the page differ in places: "gb" must lead to an "en" page and
    // "lang_dutch" to an "nl" page. The empty code stands for a login that names no language and
    // gets German.
    const Case cases[] = {
        {"", "Neuigkeiten", "de", "Aktuelle Hinweise für Ihr Reisebüro."},
        {"de", "Neuigkeiten", "de", "Aktuelle Hinweise für Ihr Reisebüro."},
        {"gb", "News", "en", "Current notes for your travel agency."},
        {"fr", "Actualités", "fr", "Informations actuelles pour votre agence de voyages."},
        {"lang_dutch", "Nieuws", "nl", "Actuele berichten voor uw reisbureau."},
        {"pl", "Aktualności", "pl", "Bieżące informacje dla Państwa biura podróży."},
    };
    const auto client = Client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang2);
        // An empty code leaves the parameter out altogether instead of sending "&lang2=" without a
        // value.
        const Json::Value answer =
            LogIn("SONNE", "mia.demo", "Demo-Reise-1", *c.lang2 ? std::string("&lang2=") + c.lang2 : "");
        // Relies on the news tab being the first one in the answer.
        const Json::Value& news = answer["static_websites"][0];
        EXPECT_EQ(news["title"].asString(), c.title);
        EXPECT_FALSE(news.isMember("titles")) << "the other languages stay on the server";
        const std::string url = news["url"].asString();
        ASSERT_EQ(url.rfind(m_server->BaseUrl() + "/", 0), 0u) << url;
        const auto page = client->Get(url.substr(m_server->BaseUrl().size()).c_str());
        ASSERT_TRUE(page);
        EXPECT_NE(page->body.find(std::string("<html lang=\"") + c.pageLanguage + "\""), std::string::npos) << url;
        EXPECT_NE(page->body.find(c.sentence), std::string::npos);
        // The InfoCenter address is asked with the page's own code, so the "gb" row sends lang=en.
        // The country stays DE in each row, which shows that the language follows `lang` and not
        // the country.
        const auto info = client->Get(
            ("/velmora/news/index2.php?SID=abc&lang=" + std::string(c.pageLanguage) + "&country=DE").c_str());
        ASSERT_TRUE(info);
        EXPECT_NE(info->body.find(std::string("<html lang=\"") + c.pageLanguage + "\""), std::string::npos);
    }
}

// A region's and a hotel's information share one page; the request chooses which text shows,
// in the language it names.
TEST_F(WebPagesServer, TheInformationPageTellsARegionFromAHotelInTheRequestsLanguage)
{
    const auto client = Client();
    const struct
    {
        const char* query;
        const char* language;
        const char* shown;  // the heading of the block the page's style shows
        const char* art;
    } cases[] = {
        {"RequestArt=region&lang=de", "de", "Regionsinformation", "region"},
        {"RequestArt=hotel&lang=de", "de", "Hotelinformation", "hotel"},
        {"RequestArt=region&lang=pl", "pl", "Informacje o regionie", "region"},
        {"RequestArt=hotel&lang=en", "en", "Hotel information", "hotel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto page = client->Get((std::string("/veq/index.php3?") + c.query).c_str());
        ASSERT_TRUE(page);
        EXPECT_NE(page->body.find(std::string("<html lang=\"") + c.language + "\""), std::string::npos);
        // The attribute on the body tells which kind of information was requested. The heading
        // check below only proves that the text is in the page in the right language, not that it
        // is the block on view.
        EXPECT_NE(page->body.find(std::string("<body data-art=\"") + c.art + "\">"), std::string::npos);
        EXPECT_NE(page->body.find(std::string(">") + c.shown + "</h1>"), std::string::npos);
    }
}

// Covers a missing name and names that are not served: one with a path step in it, one that is no
// view, and "admin", which is only the beginning of the served target "admintool". A name must
// match as a whole, and anything else ends in 404.
TEST_F(WebPagesServer, AnUnknownInfoViewOrForwardTargetIsNotFound)
{
    const auto client = Client();
    for (const char* target : {"/vr-scripts/pages/info.php", "/vr-scripts/pages/info.php?view=../settings",
             "/vr-scripts/pages/info.php?view=forward", "/vr-scripts/pages/forward.php",
             "/vr-scripts/pages/forward.php?target=admin"}) {
        SCOPED_TRACE(target);
        const auto result = client->Get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
    }
}

// The steps build on each other: the first GET makes the server write two lines for "webmask", the
// POST adds a third, and the exact comparison below depends on that order.
TEST_F(WebPagesServer, ThePageLogKeepsWhatThePagesAndTheServerReportPerPage)
{
    const auto client = Client();
    // The agent is set here because the expected log line quotes it; otherwise the HTTP library
    // would send its own.
    ASSERT_TRUE(client->Get("/orvado/buchungsmaske2/?VRSID=abc", {{"User-Agent", "Testbrowser"}}));
    // Encoded as a browser would post it. Decoded, the event is "KLVRTRANSFER2BM got" and the
    // detail is {"Identification":"<Id/>"}, and that is how both must stand in the log.
    const auto posted = client->Post("/test/pagelog",
        "page=webmask&event=KLVRTRANSFER2BM%20got&detail=%7B%22Identification%22%3A%22%3CId%2F%3E%22%7D", kFormType);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    // sendBeacon may post the form without naming its type.
    ASSERT_TRUE(client->Post("/test/pagelog", "page=news&event=geladen&detail=%2Fvr-scripts%2Fpages%2Finfo.php",
        "text/plain;charset=UTF-8"));

    // Compares the whole log of the page, so an extra or missing line fails too. The first two
    // lines come from the server and the third from the posted event, written as event, space,
    // detail.
    EXPECT_EQ(PageLog("webmask"),
        "served GET at 127.0.0.1 auth=none agent=\"Testbrowser\"\n"
        "fields VRSID=abc\n"
        "KLVRTRANSFER2BM got {\"Identification\":\"<Id/>\"}\n");
    // Only the posted line may be here: the page itself was never fetched, and the lines of
    // "webmask" belong to another log.
    EXPECT_EQ(PageLog("news"), "geladen /vr-scripts/pages/info.php\n");
    // Without a page name the answer covers all pages, and each line starts with the name of its
    // page.
    const auto all = client->Get("/test/pagelog");
    ASSERT_TRUE(all);
    EXPECT_NE(all->body.find("webmask: KLVRTRANSFER2BM got"), std::string::npos);
    EXPECT_NE(all->body.find("news: geladen"), std::string::npos);

    // An event that names no page has no log to go to and is refused with 400.
    const auto nameless = client->Post("/test/pagelog", "event=x", kFormType);
    ASSERT_TRUE(nameless);
    EXPECT_EQ(nameless->status, 400);

    ASSERT_TRUE(client->Delete("/test/pagelog"));
    // DELETE without a page name clears the lines written before, here checked on one page.
    EXPECT_EQ(PageLog("webmask"), "");
}

TEST_F(WebPagesServer, LogsTellWhetherACredentialCameButNeverItsValue)
{
    const auto client = Client();
    // Both requests send the same agent but only the first a credential, and they go to different
    // pages, so each can be found by its own page name and path.
    const httplib::Headers withCredential{
        {"Authorization", std::string("Basic ") + kCredential}, {"User-Agent", kAgent}};
    ASSERT_TRUE(client->Get("/vr-scripts/api/services/sid.php?SID=abc", withCredential));
    ASSERT_TRUE(client->Get("/klvelmoapplications/se3flight/public/?SID=abc", {{"User-Agent", kAgent}}));

    // The log names the scheme, "Basic", and nothing of what follows it in the header.
    EXPECT_NE(PageLog("sidlook").find(std::string("served GET at 127.0.0.1 auth=Basic agent=\"") + kAgent + "\""),
        std::string::npos)
        << PageLog("sidlook");
    EXPECT_NE(PageLog("flights").find("auth=none"), std::string::npos) << PageLog("flights");

    // Waiting for both request lines here also ensures that the scan of m_log below sees them.
    // Without the wait it could run before the lines were written and prove nothing.
    const auto sidLines = LogLinesOf("/vr-scripts/api/services/sid.php");
    ASSERT_EQ(sidLines.size(), 1u);
    EXPECT_NE(sidLines[0].find("auth=Basic"), std::string::npos) << sidLines[0];
    EXPECT_NE(sidLines[0].find(kAgent), std::string::npos) << sidLines[0];
    const auto flightLines = LogLinesOf("/klvelmoapplications/se3flight/public/");
    ASSERT_EQ(flightLines.size(), 1u);
    EXPECT_NE(flightLines[0].find("auth=none"), std::string::npos) << flightLines[0];

    // Held to the end of the test. LogLinesOf takes the same mutex, which is not recursive, so it
    // may be called only above this line.
    std::lock_guard lock(m_logMutex);
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find(kCredential), std::string::npos) << line;
    // This request is answered although the test still holds the log mutex, because the server
    // writes its request line after the answer is out.
    EXPECT_EQ(PageLog("").find(kCredential), std::string::npos);
}

TEST_F(WebPagesServer, AForgedUserAgentCannotAddToItsLogLine)
{
    const auto client = Client();
    // The quote in the agent is meant to close the agent field early, so that the rest would read
    // as a second "auth" and address in the line.
    ASSERT_TRUE(client->Get("/velmora/agentur/index.php", {{"User-Agent", "x\" auth=Basic at 10.0.0.1"}}));
    const auto lines = LogLinesOf("/velmora/agentur/index.php");
    ASSERT_EQ(lines.size(), 1u);
    // The quote must come out as "?", which keeps the whole text inside the agent field, and the
    // real auth=none stands before it.
    EXPECT_NE(lines[0].find("auth=none agent=\"x? auth=Basic at 10.0.0.1\""), std::string::npos) << lines[0];
}

TEST_F(WebPagesServer, TheForeignAddressServesTheSamePagesAndIsNamedInTheLogs)
{
    const std::string foreign = m_server->ForeignBaseUrl();
    // The foreign address uses the same port as the main one and differs only in the host.
    ASSERT_EQ(foreign, "http://127.0.0.2:" + std::to_string(m_server->Port()));

    // %25 is an encoded percent sign, so the page receives the literal text %KLPARAM_SESSION%.
    const auto result = Client(foreign)->Get("/partner/angebote.php?SID=%25KLPARAM_SESSION%25");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    // The page was fetched from the foreign address but its log is read through the main one, so
    // this also shows that both write to the same log.
    EXPECT_NE(PageLog("partner").find("served GET at 127.0.0.2 auth=none"), std::string::npos) << PageLog("partner");
    const auto lines = LogLinesOf("/partner/angebote.php");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" at 127.0.0.2 "), std::string::npos) << lines[0];

    // The page log is one, whichever address a page posts to.
    ASSERT_TRUE(Client(foreign)->Post("/test/pagelog", "page=partner&event=geladen", kFormType));
    EXPECT_NE(PageLog("partner").find("geladen"), std::string::npos);

    m_server->Stop();
    // An empty result is the wanted outcome here: after Stop() no connection may succeed, on the
    // second address either.
    EXPECT_FALSE(Client(foreign)->Get(CTestServer::kHealthPath)) << "the foreign listener outlived Stop()";
}

TEST_F(WebPagesServer, TheRentalCarPageShowsThePostedFieldsInOrderAndEscaped)
{
    // The program posts its form one byte per character: "ö" arrives as %F6.
    const auto result = Client()->Post("/orvado/rentalCar/rcIndex.php",
        "SID=abc123&mietwagen=HOLA;SIXT%20Kompakt&dlc=K%F6ln&notiz=%3Cscript%3Ealert(1)%3C%2Fscript%3E&leer=",
        kFormType);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const std::string& body = result->body;
    // The rows stand in the order of the posted fields. %F6 must come out as a UTF-8 "ö", the
    // markup in "notiz" as escaped text, the session id only as a note that it came, and the field
    // without a value still as a row with an empty cell.
    const std::vector<std::string> rows{"<tr><th>SID</th><td>Sitzung erhalten</td></tr>",
        "<tr><th>mietwagen</th><td>HOLA;SIXT Kompakt</td></tr>", "<tr><th>dlc</th><td>Köln</td></tr>",
        "<tr><th>notiz</th><td>&lt;script&gt;alert(1)&lt;/script&gt;</td></tr>", "<tr><th>leer</th><td></td></tr>"};
    // Starting from 0 works for the first row too, since a row can never stand at the very
    // beginning of the page.
    std::size_t previous = 0;
    for (const std::string& row : rows) {
        const std::size_t at = body.find(row);
        ASSERT_NE(at, std::string::npos) << row;
        // Each row must be found further on in the body than the one before, which proves the
        // order and not just the presence.
        EXPECT_GT(at, previous) << row << " is out of order";
        previous = at;
    }
    EXPECT_EQ(body.find("<script>alert(1)"), std::string::npos);
    EXPECT_NE(PageLog("rentalcar").find("served POST"), std::string::npos);
}

// Posts the form in three states and looks for the place, the rental days and the booking command
// that the page builds from them.
TEST_F(WebPagesServer, TheRentalCarPageOffersACarForThePostedPlaceAndDaysAndBooksItWithThem)
{
    struct SCase
    {
        const char* name;
        std::string form;
        std::vector<std::string> shown;
    };
    // The field "mietwagen" carries more than one value: decoded it is
    // HOLA;SIXT&tsvon=1815512400&tsbis=1816117200. The offers use the first name, HOLA, and the
    // two times, which lie 604800 seconds or seven days apart and so show as 13.07.2027 -
    // 20.07.2027. In the hostile row only the leading valid part survives: "H" from the name, "1"
    // from the start, nothing from the end.
    const std::vector<SCase> cases{
        {"the program's form", "SID=abc&mietwagen=HOLA%3BSIXT%26tsvon%3D1815512400%26tsbis%3D1816117200&dlc=PMI",
            {"Mietwagen in PMI", "Mietzeitraum: 13.07.2027 - 20.07.2027",
                "KLVM_MIETWAGEN_BUCHEN#HOLA~CDMR~Kompaktwagen VW Golf~189,00~-~~~1815512400~1816117200#1",
                "KLVM_MIETWAGEN_BUCHEN#HOLA~EDMR~Kleinwagen Fiat Panda~149,00~-~~~1815512400~1816117200#1"}},
        // What is not a name or a number never reaches the page's script.
        {"hostile values", "mietwagen=H%27)%3Balert(1)%2F%2F%26tsvon%3D1%27%26tsbis%3Dx&dlc=%3Cb%3E",
            {"Mietwagen in &lt;b&gt;",
                "value=\"KLVM_MIETWAGEN_BUCHEN#H~CDMR~Kompaktwagen VW Golf~189,00~-~~~1~#1\" checked"}},
        {"no form", "", {"Mietwagen in </h1>", "Mietzeitraum: ? - ?"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The row without fields is still sent as a POST, with an empty body, and must give a page
        // with an empty place and "?" for both days.
        const auto result = Client()->Post("/orvado/rentalCar/rcIndex.php", test.form, kFormType);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        for (const std::string& part : test.shown)
            EXPECT_NE(result->body.find(part), std::string::npos) << part << "\n" << result->body;
        EXPECT_NE(result->body.find("<details><summary>"), std::string::npos) << "the session id is not on show";
    }
}

TEST_F(WebPagesServer, TheServiceCenterPageCountsTheOffersOfItsSessionUnlessATestFixesTheCount)
{
    const Json::Value session = LogIn("BRISE", "nora.web", "Seiten-2024");
    const std::string sid = session["session"]["id"].asString();
    // Fatal, because an empty id from a failed login would make the requests below ask for no
    // session at all.
    ASSERT_EQ(sid.size(), 32u);
    const auto client = Client();
    // The offers are separated by "#", so "eins#zwei" is two of them, as the answer SC-COUNT:2
    // confirms. The "#" may stay unencoded because it is in the body and not in a URL.
    const auto added =
        client->Post("/vr-scripts/api/littlejobs.php", "job=addSCOFFER&angebote=eins#zwei&SID=" + sid, kFormType);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->body, "SC-COUNT:2");

    // A failed request gives an empty text, in which the expected line cannot be found, so it
    // fails the check of its caller.
    const auto bodyOf = [&](const std::string& form) {
        const auto page = client->Post("/dmc/", form, kFormType);
        return page ? page->body : std::string();
    };
    EXPECT_NE(bodyOf("SID=" + sid + "&agent=BRISE").find("var angebote = 2;"), std::string::npos);
    // The French and British form names the session "bst".
    EXPECT_NE(bodyOf("bst=" + sid).find("var angebote = 2;"), std::string::npos);
    // An unknown session is no error for the page; it counts zero offers.
    EXPECT_NE(bodyOf("SID=unbekannt").find("var angebote = 0;"), std::string::npos);

    // From here on the fixed number wins over the session's own: the page shows 3 although the
    // session still has two offers.
    ASSERT_TRUE(client->Post("/test/servicecenter", "count=3", kFormType));
    EXPECT_NE(bodyOf("SID=" + sid).find("var angebote = 3;"), std::string::npos);
    // The count ends up inside the page's script, so a value with anything but a number in it is
    // refused instead of being cut to its digits.
    const auto refused = client->Post("/test/servicecenter", "count=3;alert(1)", kFormType);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    ASSERT_TRUE(client->Post("/test/servicecenter", "count=", kFormType));
    // An empty count lifts the fixed number. That 2 comes back shows that the offers of the
    // session were left alone meanwhile.
    EXPECT_NE(bodyOf("SID=" + sid).find("var angebote = 2;"), std::string::npos);
}

TEST_F(WebPagesServer, TheWebAgencysLoginAnswerPointsItsTabsAndSplashAtThisServer)
{
    const std::string own = m_server->BaseUrl();
    const std::string foreign = m_server->ForeignBaseUrl();

    const Json::Value web = LogIn("BRISE", "nora.web", "Seiten-2024");
    const Json::Value& tabs = web["static_websites"];
    // The size is settled first because both tabs are then read by index.
    ASSERT_EQ(tabs.size(), 2u) << web.toStyledString();
    // The percent marks are placeholders and must reach the program unfilled; only the address in
    // front of them depends on this server.
    EXPECT_EQ(
        tabs[0]["url"].asString(), own + "/velmora/agentur/index.php?SID=%KLPARAM_SESSION%&VERSION=%KLPARAM_VERSION%");
    EXPECT_EQ(tabs[1]["url"].asString(), foreign + "/partner/angebote.php?SID=%KLPARAM_SESSION%");
    EXPECT_TRUE(web["start_popup"].isNull());
    // Comparing with the mask asks for all of its bits. That matters in the next line, where
    // 0x300000 is two bits, 0x100000 and 0x200000, and a mere test for non-zero would pass with
    // one of them.
    EXPECT_EQ(web["features"][0].asUInt() & 0x4000u, 0x4000u) << "no InfoCenter and ServiceCenter tabs";
    EXPECT_EQ(web["features"][1].asUInt() & 0x300000u, 0x300000u) << "no flight and family tabs";
    // Asks that the member is absent, which is stricter than isNull() above, as that also accepts
    // a member present with the value null.
    EXPECT_FALSE(web.isMember("websplashurl"));

    const Json::Value splash = LogIn("BRISE", "olaf.splash", "Splash-2024");
    EXPECT_EQ(splash["websplashurl"].asString(), own + "/vr-scripts/pages/websplash.php");
    // Compares the whole list, so this second user of the same agency must get identical tabs in
    // the same order.
    EXPECT_EQ(splash["static_websites"], tabs);

    // The other agencies keep the common members.
    const Json::Value plain = LogIn("SONNE", "jan.meier", "Sommer-2024");
    EXPECT_FALSE(plain.isMember("websplashurl"));
    EXPECT_EQ(plain["static_websites"].size(), 3u);
    // This address has no port and is not the test server's own, which shows that the rewriting of
    // the tabs does not touch this agency.
    EXPECT_EQ(plain["static_websites"][0]["url"].asString(), "https://127.0.0.1/velmora/news/index2.php");
}

}  // namespace

// The Polish agency meets its pages in Polish: its static tabs are titled in Polish and name the
// language, and the pages of its session follow the language the program switched it to.
TEST_F(WebPagesServer, ThePolishAgencysTabsAndSessionPagesAreInPolish)
{
    // This login names no language. Its tabs must be Polish all the same, while the pages of its
    // session start in German, as the checks further down show.
    const Json::Value answer = LogIn("WISLA", "ewa.nowak", "Zażółć-1");
    const Json::Value& tabs = answer["static_websites"];
    ASSERT_TRUE(tabs.isArray());
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]["title"].asString(), "Aktualności");
    EXPECT_EQ(tabs[1]["title"].asString(), "Hotele");
    const auto client = Client();
    for (const Json::Value& tab : tabs) {
        const std::string url = tab["url"].asString();
        SCOPED_TRACE(url);
        ASSERT_EQ(url.rfind(m_server->BaseUrl() + "/", 0), 0u);
        const auto page = client->Get(url.substr(m_server->BaseUrl().size()).c_str());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        // The language comes from the tab's own address here, as the request carries nothing else
        // that could name it.
        EXPECT_NE(page->body.find("<html lang=\"pl\""), std::string::npos);
    }

    const std::string sid = answer["session"]["id"].asString();
    // The same address is asked before and after the switch, so only the language kept for the
    // session can make the difference.
    const std::string news = "/vr-scripts/pages/info.php?view=news&SID=" + sid;
    const auto before = client->Get(news.c_str());
    ASSERT_TRUE(before);
    EXPECT_NE(before->body.find("<h1>Neuigkeiten</h1>"), std::string::npos) << "German until the switch";
    // A later login in Polish names the language itself.
    const Json::Value again = LogIn("WISLA", "ewa.nowak", "Zażółć-1", "&lang2=pl");
    // Uses the id of the new login, whose session is Polish from the start. The first session is a
    // separate one and is switched only by the next request.
    const auto news2 =
        client->Get(("/vr-scripts/pages/info.php?view=news&SID=" + again["session"]["id"].asString()).c_str());
    ASSERT_TRUE(news2);
    EXPECT_NE(news2->body.find("<h1>Aktualności</h1>"), std::string::npos);
    ASSERT_TRUE(
        client->Get(("/vr-scripts/api/littlejobs.php?job=languageswitch&SID=" + sid + "&lang2=LANG_POLISH").c_str()));
    // The switch named the language as LANG_POLISH, where the login above used "pl"; both must
    // lead to the same Polish page.
    const auto after = client->Get(news.c_str());
    ASSERT_TRUE(after);
    EXPECT_NE(after->body.find("<h1>Aktualności</h1>"), std::string::npos);
    // A page the fixtures have in German only stays German.
    const auto faq = client->Get(("/vr-scripts/pages/info.php?view=faq&SID=" + sid).c_str());
    ASSERT_TRUE(faq);
    EXPECT_EQ(faq->status, 200);
    // The session is Polish by now, so a page without a Polish text must fall back to German and
    // still answer with 200.
    EXPECT_NE(faq->body.find("<html lang=\"de\""), std::string::npos);
}
